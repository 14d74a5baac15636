/*
 * Paints a head-and-shoulders picture of a person as SVG text. Draw stacks the background, the
 * body and the head, applies the framing to the figure alone, ages the result for retro art, and
 * lays the position and flag cards on top. Small variations come from hashing the art's seed with
 * fixed salts, so the same art gives the same face. Each part returns a layer whose defs are
 * referenced from its body through ids that start with context.id, and within a part the order of
 * appends decides what covers what.
 */
#include "content/art/generator/Portrait.h"

#include <cmath>

#include "content/art/generator/Fabric.h"
#include "content/art/generator/Svg.h"

namespace content::art {

namespace {

// Hashes the pair into a repeatable number from 0 to 0.9999. Unsigned arithmetic wraps by
// definition, so the result is the same on every platform. A different salt gives another value
// for the same seed; changing a salt changes existing pictures.
double Unit(std::uint32_t seed, std::uint32_t salt) {
    std::uint32_t x = seed * 747796405u + salt * 2891336453u;
    x ^= x >> 16;
    x *= 2246822519u;
    x ^= x >> 13;
    return (x % 10000) / 10000.0;
}

bool IsRetro(const ArtSpec& art) { return art.kind == "retro"; }
bool IsCoach(const ArtSpec& art) { return art.kind == "coach"; }

}  // namespace

Layer Portrait::Draw(const PaintContext& context) {
    Layer layer = Background(context);
    Layer figure = Body(context);
    // The head is added after the body so that the chin and jaw cover the top of the neck.
    figure.Add(Head(context));
    // Only the shapes go through the framing; the definitions are kept outside it, and the
    // background is left unmoved.
    layer.defs += figure.defs;
    // Two people in one shirt still make two different photographs.
    layer.body += Svg::Framed(context.art.framing, figure.body);
    if (IsRetro(context.art)) {
        // Age the whole photograph: tone by decade, grain, and a vignette.
        const std::string& id = context.id;
        // The tone weakens in steps: a 1965 picture is fully sepia, 1966 to 1985 gets 0.55, and
        // 1986 onwards gets 0.3.
        double sepia = context.art.era < 1966 ? 1.0 : context.art.era < 1986 ? 0.55 : 0.3;
        double keep = 1 - sepia;
        // Mix of the identity and the classic sepia matrix.
        auto m = [&](double identity, double s) { return keep * identity + sepia * s; };
        // Three rows of colour weights, then a row that leaves alpha alone. For 1970, keep is
        // 0.45, so the first weight is 0.45 * 1 + 0.55 * 0.393 = 0.666 and the second is 0.55 *
        // 0.769 = 0.423.
        std::string matrix = Svg::F("{} {} {} 0 0 {} {} {} 0 0 {} {} {} 0 0 0 0 0 1 0",
                                    m(1, 0.393), m(0, 0.769), m(0, 0.189), m(0, 0.349), m(1, 0.686),
                                    m(0, 0.168), m(0, 0.272), m(0, 0.534), m(1, 0.131));
        // The composite adds 0.16 times the grey noise and takes off 0.08, so mid-grey noise of
        // 0.5 changes nothing, and lighter or darker grain shifts the tone evenly to both sides.
        // The seed picks one of 100 grain patterns.
        layer.defs += Svg::F(
            "<filter id=\"{}old\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
            "<feColorMatrix type=\"matrix\" values=\"{}\" result=\"toned\"/>"
            "<feTurbulence type=\"fractalNoise\" baseFrequency=\"0.8\" numOctaves=\"2\" seed=\"{}\" result=\"noise\"/>"
            "<feColorMatrix in=\"noise\" type=\"saturate\" values=\"0\" result=\"grey\"/>"
            "<feComposite in=\"toned\" in2=\"grey\" operator=\"arithmetic\" k1=\"0\" k2=\"1\" k3=\"0.16\" k4=\"-0.08\"/>"
            "</filter>"
            "<radialGradient id=\"{}vig\" cx=\"50%\" cy=\"45%\" r=\"65%\"><stop offset=\"60%\" stop-color=\"#000\" stop-opacity=\"0\"/>"
            "<stop offset=\"100%\" stop-color=\"#2a1a08\" stop-opacity=\"0.55\"/></radialGradient>",
            id, matrix, context.art.seed % 100, id);
        // The old body is formatted into the new string before the assignment replaces it. The
        // vignette lies inside the filtered group and is toned with the photograph, while the
        // paper border is drawn outside the filter and keeps its own colours.
        layer.body = Svg::F(
            "<rect width=\"512\" height=\"512\" fill=\"#efe6d2\"/>"
            "<g filter=\"url(#{}old)\">{}<rect width=\"512\" height=\"512\" fill=\"url(#{}vig)\"/></g>"
            "<rect x=\"9\" y=\"9\" width=\"494\" height=\"494\" fill=\"none\" stroke=\"#f4ecd8\" stroke-width=\"18\"/>"
            "<rect x=\"18\" y=\"18\" width=\"476\" height=\"476\" fill=\"none\" stroke=\"#000\" stroke-opacity=\"0.25\" stroke-width=\"2\"/>",
            id, layer.body, id);
    }
    // Added after the ageing and the framing, so the cards keep their colours and their fixed
    // place in the corners.
    layer.Add(Badges(context));
    return layer;
}

Layer Portrait::Background(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    // The backdrop takes one of the team's colours, or the gold of the legends,
    // the dark of the coaches' boards, or a night blue.
    static const Rgb kNight = {30, 44, 84};
    // All three team colours are read here, so the art has to carry them; a legend has gold in
    // place of the first.
    const Rgb kinds[] = {art.kind == "legend" ? Rgb{196, 150, 58} : art.colors[0], art.colors[1], art.colors[2], kNight};
    // Five framings in a row share a backdrop and the cycle repeats after 20: framing 12 gives 12
    // / 5 = 2, the third colour, and framing 15 gives the night blue.
    Rgb base = kinds[(art.framing / 5) % 4];
    if (IsCoach(art)) base = Palette::Mix(base, {30, 40, 60}, 0.5);
    // The beams and dots are white and would vanish on a very bright backdrop. White mixed half
    // and half with {200, 0, 0} becomes {228, 128, 128}. The mix is done once, so a bright second
    // colour still leaves a bright result.
    if (Palette::Luma(base) > 0.8) base = Palette::Mix(base, art.colors[1], 0.5);
    layer.defs += Svg::F(
        "<radialGradient id=\"{}bg\" cx=\"50%\" cy=\"38%\" r=\"75%\">"
        "<stop offset=\"0%\" stop-color=\"{}\"/><stop offset=\"100%\" stop-color=\"{}\"/></radialGradient>",
        id, Palette::Lighter(base, 0.35), Palette::Darker(base, 0.55));
    layer.body += Svg::F("<rect width=\"512\" height=\"512\" fill=\"url(#{}bg)\"/>", id);
    // Light beams from the upper left, as from the stadium roof.
    layer.body += "<g fill=\"#ffffff\" opacity=\"0.08\">"
                  "<path d=\"M-20 0 L120 0 L300 512 L140 512 Z\"/>"
                  "<path d=\"M170 0 L230 0 L420 512 L350 512 Z\"/></g>";
    if (art.kind == "legend") {
        // Laurel wreath behind the head.
        std::string leaves;
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 9; ++i) {
                // The angles run from 200 to 336 degrees, where the sine is negative, so each leaf
                // sits above y 215. For side 1 the run starts near (416, 164), passes the top near
                // (262, 65) and ends near (101, 154); side -1 mirrors it about x 256, so the two
                // runs cross at the crown.
                double a = (200 + i * 17) * M_PI / 180.0;
                double x = 256 + side * std::cos(a) * -170;
                double y = 215 - std::sin(a) * -150;
                // The tilt grows by the same 17 degrees per leaf as the position, from -20 to 116,
                // which turns the leaves along the arc; the sign of side mirrors it.
                double rot = side * (i * 17 - 20);
                leaves += Svg::F("<ellipse cx=\"{}\" cy=\"{}\" rx=\"12\" ry=\"26\" transform=\"rotate({} {} {})\"/>",
                                 x, y, rot, x, y);
            }
        }
        layer.body += "<g fill=\"#7a5a14\" opacity=\"0.45\">" + leaves + "</g>";
    } else if (IsCoach(art)) {
        // A tactics board behind the coach.
        layer.body += "<g stroke=\"#ffffff\" stroke-opacity=\"0.18\" stroke-width=\"5\" fill=\"none\" stroke-linecap=\"round\">"
                      "<rect x=\"40\" y=\"40\" width=\"432\" height=\"300\" rx=\"10\"/><path d=\"M256 40 V340\"/>"
                      "<circle cx=\"256\" cy=\"190\" r=\"50\"/><path d=\"M70 100 l24 24 m0 -24 l-24 24 M400 260 l24 24 m0 -24 l-24 24\"/>"
                      "<path d=\"M90 150 Q150 80 220 120\" stroke-dasharray=\"10 12\"/><circle cx=\"420\" cy=\"110\" r=\"14\"/></g>";
    } else {
        std::string dots;
        // The salts for x, y and radius lie in separate ranges, 0 to 13, 50 to 63 and 90 to 103,
        // so the three values of a dot do not move together. Centres fall within x 20 to 492 and y
        // 20 to 280, and radii run from 6 to 22.
        for (int i = 0; i < 14; ++i) {
            dots += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"{}\"/>", 20 + Unit(art.seed, i) * 472,
                           20 + Unit(art.seed, i + 50) * 260, 6 + Unit(art.seed, i + 90) * 16);
        }
        layer.body += "<g fill=\"#ffffff\" opacity=\"0.12\">" + dots + "</g>";
    }
    return layer;
}

// Paints the neck first so that the clothes cover its base, then takes one of three paths. Coaches
// in anything but a suit and coaches in a suit each return early, without crest or number;
// everyone else goes on to the patterned shirt.
Layer Portrait::Body(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    // The outline spans x 40 to 472 and y 356 to 512. It is reused for the cloth and for the
    // shading over it, and the box given to Fabric::Defs below has the same bounds, so they have
    // to change together.
    const std::string torso =
        "M40 512 C48 430 104 378 196 356 L316 356 C408 378 464 430 472 512 Z";
    Rgb skin = art.skin;
    layer.defs += Svg::F(
        "<linearGradient id=\"{}shade\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"
        "<stop offset=\"0%\" stop-color=\"#fff\" stop-opacity=\"0.18\"/><stop offset=\"45%\" stop-color=\"#fff\" stop-opacity=\"0\"/>"
        "<stop offset=\"100%\" stop-color=\"#000\" stop-opacity=\"0.3\"/></linearGradient>",
        id);
    // Neck, with the shadow of the chin.
    layer.body += Svg::F("<path d=\"M218 270 L218 362 Q256 388 294 362 L294 270 Z\" fill=\"{}\"/>"
                         "<path d=\"M218 290 Q256 320 294 290 L294 270 L218 270 Z\" fill=\"{}\" opacity=\"0.6\"/>",
                         Palette::Hex(skin), Palette::Darker(skin, 0.25));
    if (IsCoach(art) && art.attire != "suit") {
        // A tracksuit takes the first team colour. The others take the second if it is darker than
        // 0.45, or else a dark blue, so a white second colour does not give a white coat.
        Rgb cloth = art.attire == "tracksuit" ? art.colors[0] : Palette::Luma(art.colors[1]) < 0.45 ? art.colors[1] : Rgb{34, 40, 58};
        // A sweater overrides whatever the line above chose.
        if (art.attire == "sweater") cloth = {40, 44, 52};
        layer.body += Svg::F("<path d=\"{}\" fill=\"{}\"/>", torso, Palette::Hex(cloth));
        if (art.attire == "tracksuit") {
            // A zipped training top with stripes down the sleeves.
            layer.body += Svg::F("<path d=\"M228 350 L256 372 L284 350 L284 330 L228 330 Z\" fill=\"{}\"/>"
                                 "<path d=\"M256 372 V512\" stroke=\"{}\" stroke-width=\"5\"/>"
                                 "<path d=\"M60 512 C66 450 100 400 170 372 M452 512 C446 450 412 400 342 372\" fill=\"none\" stroke=\"{}\" stroke-width=\"12\"/>",
                                 Palette::Darker(cloth, 0.2), Palette::Darker(cloth, 0.45), Palette::Hex(art.colors[1]));
        } else if (art.attire == "coat") {
            // A long padded coat, collar up, quilted.
            layer.body += Svg::F("<path d=\"M184 366 L214 318 L256 360 L298 318 L328 366 L300 400 L256 372 L212 400 Z\" fill=\"{}\"/>"
                                 "<g stroke=\"{}\" stroke-width=\"4\" fill=\"none\"><path d=\"M70 450 Q256 420 442 450 M50 500 Q256 470 462 500\"/></g>",
                                 Palette::Lighter(cloth, 0.12), Palette::Darker(cloth, 0.4));
        } else {
            // A round-necked sweater over a shirt collar.
            layer.body += Svg::F("<path d=\"M204 352 Q256 410 308 352\" fill=\"none\" stroke=\"{}\" stroke-width=\"14\"/>"
                                 "<path d=\"M222 354 L256 384 L290 354 Z\" fill=\"#f4f4f6\"/>",
                                 Palette::Darker(cloth, 0.3));
        }
        // The shading goes over the finished garment, so collars, zips and quilting are lit from
        // the same side as the cloth.
        layer.body += Svg::F("<path d=\"{}\" fill=\"url(#{}shade)\"/>", torso, id);
        return layer;
    }
    if (IsCoach(art)) {
        Rgb jacket = Palette::Luma(art.colors[1]) < 0.45 ? art.colors[1] : Rgb{34, 40, 58};
        // The order matters: the shirt front lies on the jacket, the tie and its knot on the
        // shirt, and the lapels come after them to cover the edges of the shirt front. The knot is
        // the tie colour darkened by a fifth, which sets it apart from the tie.
        layer.body += Svg::F(
            "<path d=\"{}\" fill=\"{}\"/>"
            "<path d=\"M212 356 L256 470 L300 356 Z\" fill=\"#f4f4f6\"/>"
            "<path d=\"M246 372 L266 372 L272 470 L256 500 L240 470 Z\" fill=\"{}\"/>"
            "<path d=\"M244 360 L268 360 L262 378 L250 378 Z\" fill=\"{}\"/>"
            "<path d=\"M196 356 L256 480 L222 420 L170 372 Z M316 356 L256 480 L290 420 L342 372 Z\" fill=\"{}\"/>"
            "<path d=\"{}\" fill=\"url(#{}shade)\"/>",
            torso, Palette::Hex(jacket), Palette::Hex(art.colors[0]), Palette::Darker(art.colors[0], 0.2),
            Palette::Darker(jacket, 0.3), torso, id);
        return layer;
    }
    Rgb shirt = art.colors[0];
    Rgb trim = art.colors[1];
    // The id built here has to match the url in the fill below. The box is 432 wide and 156 high,
    // from the shoulders to the bottom of the picture.
    layer.defs += Fabric::Defs(id + "cloth", art.pattern, shirt, trim, art.colors[2], 40, 356, 432, 156);
    layer.body += Svg::F("<path d=\"{}\" fill=\"url(#{}cloth)\"/><path d=\"{}\" fill=\"url(#{}shade)\"/>", torso,
                         id, torso, id);
    // Legends and retro players always get the open collar; the rest get it when the seed divides
    // by 3, so seed 9 has it and seed 10 a round neck.
    bool polo = art.kind == "legend" || IsRetro(art) || (art.seed % 3 == 0);
    if (polo) {
        layer.body += Svg::F(
            "<path d=\"M206 352 L256 392 L306 352 L300 346 L256 376 L212 346 Z\" fill=\"{}\"/>"
            "<path d=\"M200 350 L256 392 L226 410 L184 362 Z M312 350 L256 392 L286 410 L328 362 Z\" fill=\"{}\" stroke=\"{}\" stroke-width=\"2\"/>",
            Palette::Darker(shirt, 0.3), Palette::Hex(trim), Palette::Darker(trim, 0.3));
    } else {
        layer.body += Svg::F("<path d=\"M208 354 Q256 400 304 354\" fill=\"none\" stroke=\"{}\" stroke-width=\"13\" stroke-linecap=\"round\"/>",
                             Palette::Hex(trim));
    }
    // Club crest on the left chest (blank: the shape alone tells nothing away).
    layer.body += Svg::F(
        "<path d=\"M166 420 h34 v18 q0 18 -17 26 q-17 -8 -17 -26 Z\" fill=\"{}\" stroke=\"{}\" stroke-width=\"3\"/>",
        Palette::Hex(art.colors[2]), Palette::Hex(trim));
    if (art.number > 0) {
        Rgb ink = Palette::Luma(shirt) > 0.55 ? Palette::Mix(trim, {0, 0, 0}, 0.2) : Rgb{255, 255, 255};
        // White on a shirt of at most 0.55 already has a gap of 0.45 or more, so this replaces
        // only the darkened trim used on bright shirts. On white with yellow trim {255, 255, 0}
        // the ink is {204, 204, 0}, about 0.71, which is less than 0.3 away from 1, so it becomes
        // {20, 20, 30}.
        if (std::abs(Palette::Luma(ink) - Palette::Luma(shirt)) < 0.3) ink = Palette::Luma(shirt) > 0.5 ? Rgb{20, 20, 30} : Rgb{255, 255, 255};
        layer.body += Svg::F(
            "<text x=\"338\" y=\"470\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
            "font-size=\"54\" fill=\"{}\" stroke=\"{}\" stroke-width=\"2\">{}</text>",
            Palette::Hex(ink), Palette::Darker(shirt, 0.35), std::to_string(art.number));
    }
    return layer;
}

// Builds the head from back to front around x 256. Hair behind the head and the ears come before
// the face, which covers their inner parts; the beard comes before the mouth, and the top hair and
// glasses come last. Most widths are offsets from r, so hair, ears and beard follow a wider or
// narrower face.
Layer Portrait::Head(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    const double cx = 256;
    // Gives 72 up to just under 84, so the face is at most 168 wide.
    const double r = 72 + Unit(art.seed, 11) * 12;  // face half-width
    const double top = 104;
    // Lies between 300 and 308; the beard is measured from it and follows a longer face.
    const double chin = 300 + Unit(art.seed, 12) * 8;
    const Rgb skin = art.skin;
    const std::string hair = Palette::Hex(art.hairColor);
    const std::string hairDark = Palette::Darker(art.hairColor, 0.3);

    layer.defs += Svg::F(
        "<radialGradient id=\"{}skin\" cx=\"40%\" cy=\"35%\" r=\"70%\">"
        "<stop offset=\"0%\" stop-color=\"{}\"/><stop offset=\"70%\" stop-color=\"{}\"/><stop offset=\"100%\" stop-color=\"{}\"/></radialGradient>",
        id, Palette::Lighter(skin, 0.18), Palette::Hex(skin), Palette::Darker(skin, 0.22));

    // Hair that falls behind the head.
    if (art.hair == "long") {
        // Down to the jaw, with a ragged end: a footballer's long hair, not a wig.
        layer.body += Svg::F("<path d=\"M{} 190 C{} 70 {} 70 {} 190 L{} 284 L{} 270 L{} 290 L{} 272 L{} 292 L{} 272 L{} 286 Z\" fill=\"{}\"/>",
                             cx - r - 10, cx - r - 20, cx + r + 20, cx + r + 10, cx + r + 12, cx + r - 2, cx + r - 10, cx - r + 10,
                             cx - r + 2, cx - r - 8, cx - r - 12, hairDark);
    } else if (art.hair == "ponytail") {
        // The tail hangs on the right side only, starting 20 inside the face edge so that the face
        // hides where it begins. It uses the darker hair tone, as hair behind the head lies in
        // shade.
        layer.body += Svg::F("<path d=\"M{} 150 Q{} 200 {} 300 Q{} 260 {} 150 Z\" fill=\"{}\"/>", cx + r - 20,
                             cx + r + 60, cx + r + 26, cx + r + 10, cx + r, hairDark);
    }
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        // The centre is 2 inside the face edge, at 186 and 326 for r 72, so the face painted next
        // hides the inner half of each ear.
        double ex = cx + side * (r - 2);
        layer.body += Svg::F("<ellipse cx=\"{}\" cy=\"214\" rx=\"15\" ry=\"25\" fill=\"{}\"/>"
                             "<ellipse cx=\"{}\" cy=\"214\" rx=\"7\" ry=\"14\" fill=\"{}\"/>",
                             ex, Palette::Hex(skin), ex + side * 2, Palette::Darker(skin, 0.2));
    }
    // Face.
    std::string face = Svg::F("M{} 190 C{} 128 {} {} 256 {} C{} {} {} 128 {} 190 C{} 252 {} {} 256 {} C{} {} {} 252 {} 190 Z",
                              cx - r, cx - r, cx - r * 0.6, top, top, cx + r * 0.6, top, cx + r, cx + r,
                              cx + r, cx + r * 0.52, chin - 4, chin, cx - r * 0.52, chin - 4, cx - r, cx - r);
    // The outline is closed and runs from the left edge at y 190 over the crown at 104, down the
    // right edge and round the chin. For r 72 those edges are x 184 and 328.
    layer.body += Svg::F("<path d=\"{}\" fill=\"url(#{}skin)\"/>", face, id);
    // Cheeks.
    layer.body += Svg::F("<g fill=\"#ff6f61\" opacity=\"0.14\"><ellipse cx=\"{}\" cy=\"244\" rx=\"18\" ry=\"11\"/>"
                         "<ellipse cx=\"{}\" cy=\"244\" rx=\"18\" ry=\"11\"/></g>",
                         cx - r * 0.55, cx + r * 0.55);
    // Beard under the features.
    if (art.beard) {
        // The outer edge reaches 12 below the chin, so no skin shows under the beard. The inner
        // edge returns at y 262, just above the mouth, which is painted later and stays visible.
        layer.body += Svg::F(
            "<path d=\"M{} 212 C{} 276 {} {} 256 {} C{} {} {} 276 {} 212 C{} 250 {} 262 256 262 C{} 262 {} 250 {} 212 Z\" fill=\"{}\" opacity=\"0.92\"/>",
            cx - r + 2, cx - r + 6, cx - r * 0.5, chin + 10, chin + 12, cx + r * 0.5, chin + 10, cx + r - 6,
            cx + r - 2, cx + r - 14, cx + 36, cx - 36, cx - r + 14, cx - r + 2, hair);
        layer.body += Svg::F("<path d=\"M228 262 Q256 248 284 262 Q256 258 228 262 Z\" fill=\"{}\" stroke=\"{}\" stroke-width=\"8\" stroke-linejoin=\"round\"/>",
                             hair, hair);
    }
    // Eyes and brows.
    const double eyeY = 204 + Unit(art.seed, 13) * 6;
    const double eyeDx = 28 + Unit(art.seed, 14) * 5;
    const char* irises[] = {"#4a2e1a", "#2f5d8a", "#3b6e3a", "#6b4423", "#1e1a18"};
    // Seed 7 leaves 2 and takes the third colour; the divisor has to match the length of the list.
    std::string iris = irises[art.seed % 5];
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * eyeDx;
        // The iris and pupil are shifted 1 outwards on each side. The white glint is not mirrored
        // but sits at the same offset in both eyes, as one light source would leave it.
        layer.body += Svg::F(
            "<ellipse cx=\"{}\" cy=\"{}\" rx=\"13\" ry=\"8.5\" fill=\"#fdfdfb\"/>"
            "<circle cx=\"{}\" cy=\"{}\" r=\"6.5\" fill=\"{}\"/><circle cx=\"{}\" cy=\"{}\" r=\"3\" fill=\"#111\"/>"
            "<circle cx=\"{}\" cy=\"{}\" r=\"1.8\" fill=\"#fff\"/>"
            "<path d=\"M{} {} Q{} {} {} {}\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\" stroke-linecap=\"round\"/>",
            ex, eyeY, ex + side * 1, eyeY + 0.5, iris, ex + side * 1, eyeY + 0.5, ex + 2, eyeY - 2, ex - 14,
            eyeY - 2, ex, eyeY - 12, ex + 14, eyeY - 2, Palette::Darker(skin, 0.45));
        // The salt does not depend on the side, so both brows rise by the same amount, from 0 to
        // just under 5.
        double lift = Unit(art.seed, 15) * 5;
        // Multiplying by side mirrors the brow: its inner end sits 16 above the eye and its outer
        // end 20. Bald people other than players get brows in darkened skin; bald players keep the
        // dark hair colour.
        layer.body += Svg::F("<path d=\"M{} {} Q{} {} {} {}\" fill=\"none\" stroke=\"{}\" stroke-width=\"6.5\" stroke-linecap=\"round\"/>",
                             ex - side * 16, eyeY - 16, ex, eyeY - 26 - lift, ex + side * 16, eyeY - 20,
                             art.hair == "bald" && art.kind != "player" ? Palette::Darker(skin, 0.5) : hairDark);
    }
    // Nose and mouth.
    layer.body += Svg::F("<path d=\"M256 214 Q249 236 244 246 Q256 254 268 246\" fill=\"none\" stroke=\"{}\" stroke-width=\"3.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>",
                         Palette::Darker(skin, 0.3));
    // An even seed gives an open smile with teeth, an odd one a closed line.
    if (art.seed % 2 == 0) {
        layer.body += "<path d=\"M230 268 Q256 296 282 268 Q256 276 230 268 Z\" fill=\"#fff\" stroke=\"#7a3325\" stroke-width=\"3\" stroke-linejoin=\"round\"/>";
    } else {
        layer.body += "<path d=\"M232 270 Q256 286 280 270\" fill=\"none\" stroke=\"#7a3325\" stroke-width=\"4\" stroke-linecap=\"round\"/>";
    }
    // Hair on top.
    if (art.hair == "short" || art.hair == "long" || art.hair == "ponytail") {
        // Three cuts share this cap; a long cut or a ponytail adds its length behind the head
        // earlier. The path goes over the crown and returns along an uneven hairline, and it is 4
        // wider than the face on each side, so no skin shows at the temples.
        layer.body += Svg::F(
            "<path d=\"M{} 200 C{} 110 {} 78 256 80 C{} 78 {} 110 {} 200 C{} 160 {} 132 {} 134 C{} 118 {} 152 {} 200 Z\" fill=\"{}\"/>",
            cx - r - 4, cx - r - 10, cx - r * 0.5, cx + r * 0.5, cx + r + 10, cx + r + 4, cx + r - 8, cx + r * 0.5,
            cx + 14, cx - r * 0.3, cx - r + 8, cx - r - 4, hair);
        // Uses a higher bit than the even and odd test for the mouth, so the two vary
        // independently: seeds 8 to 15 get the quiff with either mouth, while 0 to 7 do not.
        if (art.hair == "short" && (art.seed >> 3) % 2 == 1) {
            // A swept-up quiff for half of the short cuts.
            layer.body += Svg::F("<path d=\"M{} 118 C{} 80 {} 64 {} 82 C{} 80 {} 90 {} 106 C{} 96 {} 98 {} 118 Z\" fill=\"{}\"/>",
                                 cx - r * 0.75, cx - r * 0.6, cx - 6, cx + r * 0.55, cx + r * 0.8, cx + r * 0.9, cx + r * 0.85,
                                 cx + r * 0.3, cx - r * 0.3, cx - r * 0.75, hair);
        }
        layer.body += Svg::F("<path d=\"M{} 110 Q256 92 {} 112\" fill=\"none\" stroke=\"#fff\" stroke-opacity=\"0.22\" stroke-width=\"6\" stroke-linecap=\"round\"/>",
                             cx - r * 0.5, cx + r * 0.3);
    } else if (art.hair == "curly") {
        std::string curls;
        for (int i = 0; i <= 12; ++i) {
            // Thirteen curls run from 190 to about 350 degrees, an arch over the head. With r 72
            // the first sits near (181, 154) and the middle one near (256, 86). Radii repeat as
            // 20, 23 and 26, which keeps the edge uneven.
            double a = (190 + i * 13.3) * M_PI / 180.0;
            double x = cx + std::cos(a) * (r + 4);
            double y = 168 + std::sin(a) * 82;
            curls += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"{}\"/>", x, y, 20 + (i % 3) * 3);
        }
        // The ellipse fills the space between the ring of curls and the forehead, where skin would
        // otherwise show through.
        layer.body += Svg::F("<g fill=\"{}\"><ellipse cx=\"256\" cy=\"128\" rx=\"{}\" ry=\"42\"/>{}</g>", hair, r, curls);
        layer.body += Svg::F("<g fill=\"none\" stroke=\"{}\" stroke-width=\"3\" opacity=\"0.6\">"
                             "<path d=\"M210 100 q10 -10 20 0 M250 92 q10 -10 20 0 M290 104 q10 -10 20 0\"/></g>",
                             Palette::Lighter(art.hairColor, 0.3));
    } else {
        // Bald: a shine on the crown, and a little hair left at the sides for the older faces.
        layer.body += "<ellipse cx=\"232\" cy=\"128\" rx=\"30\" ry=\"14\" fill=\"#fff\" opacity=\"0.25\" transform=\"rotate(-18 232 128)\"/>";
        // Players stay fully bald; any other kind keeps a strip above each ear.
        if (art.kind != "player") {
            layer.body += Svg::F("<g fill=\"{}\"><path d=\"M{} 214 Q{} 170 {} 150 L{} 196 Z\"/><path d=\"M{} 214 Q{} 170 {} 150 L{} 196 Z\"/></g>",
                                 hair, cx - r - 2, cx - r - 6, cx - r + 14, cx - r + 10, cx + r + 2, cx + r + 6, cx + r - 14,
                                 cx + r - 10);
        }
    }
    if (art.glasses) {
        // Each lens is 38 by 26 and centred on its eye by subtracting 19 and 13. The bridge spans
        // the gap between the lenses: eyeDx 28 gives 2 * 28 - 38 = 18. It stays positive because
        // eyeDx is never below 28.
        layer.body += Svg::F("<g fill=\"none\" stroke=\"#1c1c22\" stroke-width=\"4\"><rect x=\"{}\" y=\"{}\" width=\"38\" height=\"26\" rx=\"9\"/>"
                             "<rect x=\"{}\" y=\"{}\" width=\"38\" height=\"26\" rx=\"9\"/><path d=\"M{} {} h{}\"/></g>",
                             cx - eyeDx - 19, eyeY - 13, cx + eyeDx - 19, eyeY - 13, cx - eyeDx + 19, eyeY - 4,
                             2 * eyeDx - 38);
    }
    return layer;
}

Layer Portrait::Badges(const PaintContext& context) {
    const ArtSpec& art = context.art;
    Layer layer;
    // An empty position leaves the left card out altogether.
    if (!art.position.empty()) {
        layer.body += Svg::F(
            "<g><rect x=\"28\" y=\"30\" width=\"100\" height=\"58\" rx=\"16\" fill=\"#000\" opacity=\"0.25\" transform=\"translate(3 4)\"/>"
            "<rect x=\"28\" y=\"30\" width=\"100\" height=\"58\" rx=\"16\" fill=\"#ffffff\"/>"
            "<text x=\"78\" y=\"71\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"32\" fill=\"#1b2340\">{}</text></g>",
            art.position);
    }
    // The callback is a std::function and may be unset; calling it then would throw, so it is
    // tested first.
    if (!art.flag.empty() && context.flag) {
        std::string flag = context.flag(art.flag, 386, 34, 96, 72);
        // The card is painted only if a flag came back, so an unknown code leaves no blank card.
        // The card is 108 by 84 around a flag box of 96 by 72, which leaves a white margin of 6 on
        // each side.
        if (!flag.empty()) {
            layer.body += "<rect x=\"381\" y=\"33\" width=\"106\" height=\"82\" rx=\"10\" fill=\"#000\" opacity=\"0.25\" transform=\"translate(3 4)\"/>"
                          "<rect x=\"380\" y=\"28\" width=\"108\" height=\"84\" rx=\"10\" fill=\"#ffffff\"/>" +
                          flag;
        }
    }
    return layer;
}

}  // namespace content::art
