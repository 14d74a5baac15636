/*
 * Paints a shirt on a hanger as SVG text, back to front: wall, slats, lamp glow, hanger, shadow,
 * cloth, trim, fold shading, collar, crest and number. Gradients, the blur filter and the cloth
 * fill go into the layer's defs and the shapes into its body, tied together by ids that start with
 * context.id. SVG paints in document order, so moving an append changes what covers what.
 */
#include "content/art/generator/Jersey.h"

#include <cmath>

#include "content/art/generator/Fabric.h"
#include "content/art/generator/Svg.h"

namespace content::art {

Layer Jersey::Draw(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    // Three colours are read without a check, so the art has to carry at least three.
    const Rgb main = art.colors[0];
    const Rgb trim = art.colors[1];
    const Rgb third = art.colors[2];
    // The wall keeps 22 percent of the shirt colour and takes 78 percent of a dark slate, which
    // holds it darker than a bright shirt: pure red {255, 0, 0} gives {84, 34, 48}.
    Rgb wall = Palette::Mix(main, {36, 44, 62}, 0.78);
    layer.defs += Svg::F(
        "<linearGradient id=\"{}wall\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" stop-color=\"{}\"/>"
        "<stop offset=\"100%\" stop-color=\"{}\"/></linearGradient>"
        "<radialGradient id=\"{}lamp\" cx=\"50%\" cy=\"30%\" r=\"60%\"><stop offset=\"0%\" stop-color=\"#fff\" stop-opacity=\"0.35\"/>"
        "<stop offset=\"100%\" stop-color=\"#fff\" stop-opacity=\"0\"/></radialGradient>"
        "<linearGradient id=\"{}fold\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"
        "<stop offset=\"0%\" stop-color=\"#000\" stop-opacity=\"0.28\"/><stop offset=\"18%\" stop-color=\"#000\" stop-opacity=\"0\"/>"
        "<stop offset=\"40%\" stop-color=\"#fff\" stop-opacity=\"0.16\"/><stop offset=\"60%\" stop-color=\"#fff\" stop-opacity=\"0\"/>"
        "<stop offset=\"84%\" stop-color=\"#000\" stop-opacity=\"0\"/><stop offset=\"100%\" stop-color=\"#000\" stop-opacity=\"0.3\"/></linearGradient>"
        "<filter id=\"{}soft\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"130%\"><feGaussianBlur stdDeviation=\"8\"/></filter>",
        id, Palette::Lighter(wall, 0.12), Palette::Darker(wall, 0.35), id, id, id);
    layer.body += Svg::F("<rect width=\"512\" height=\"512\" fill=\"url(#{}wall)\"/>", id);
    // Wooden locker slats.
    std::string slats;
    for (int x = 0; x < 512; x += 64) slats += Svg::F("<rect x=\"{}\" y=\"0\" width=\"3\" height=\"512\"/>", x);
    layer.body += "<g fill=\"#000\" opacity=\"0.18\">" + slats + "</g>";
    // The glow comes after the slats so that it lights them along with the wall.
    layer.body += Svg::F("<rect width=\"512\" height=\"512\" fill=\"url(#{}lamp)\"/>", id);
    layer.body += "<rect x=\"0\" y=\"470\" width=\"512\" height=\"42\" fill=\"#000\" opacity=\"0.25\"/>";

    // One outline serves the shadow, the cloth and the fold shading, so the three stay aligned
    // when it is edited.
    const std::string shirt =
        "M178 92 L124 110 L50 178 L94 270 L140 240 L140 448 Q256 470 372 448 L372 240 L418 270 L462 178 L388 110 L334 92 Q256 142 178 92 Z";
    // Hanger.
    layer.body += "<path d=\"M256 60 Q256 36 272 36 Q288 36 286 52\" fill=\"none\" stroke=\"#c9ced8\" stroke-width=\"7\" stroke-linecap=\"round\"/>"
                  "<path d=\"M256 62 L150 104 H362 Z\" fill=\"none\" stroke=\"#b0764a\" stroke-width=\"10\" stroke-linejoin=\"round\"/>";
    // Painted before the cloth, so only the part pushed out by the shift of 8 right and 12 down,
    // and the blur around it, stays visible.
    layer.body += Svg::F("<path d=\"{}\" fill=\"#000\" opacity=\"0.4\" transform=\"translate(8 12)\" filter=\"url(#{}soft)\"/>", shirt, id);
    // The box encloses the outline: x runs from 50 to 462, which is 412 wide, and y from 92 to the
    // hem's control point at 470, which is 378 high. The id passed here has to match the url in
    // the fill below.
    layer.defs += Fabric::Defs(id + "cloth", art.pattern, main, trim, third, 50, 92, 412, 378);
    layer.body += Svg::F("<path d=\"{}\" fill=\"url(#{}cloth)\"/>", shirt, id);
    // These two patterns need shapes that follow the cut of the shirt, so they are painted over
    // the cloth fill.
    if (art.pattern == "sleeves") {
        layer.body += Svg::F("<path d=\"M124 110 L50 178 L94 270 L140 240 L140 150 Z M388 110 L462 178 L418 270 L372 240 L372 150 Z\" fill=\"{}\"/>",
                             Palette::Hex(trim));
    } else if (art.pattern == "chevron") {
        // The scapular: a V from the shoulders to the chest.
        layer.body += Svg::F("<path d=\"M150 104 L256 250 L362 104 L334 92 L256 200 L178 92 Z\" fill=\"{}\"/>", Palette::Hex(trim));
    }
    // Sleeve ends and side panels in the trim colour.
    layer.body += Svg::F(
        "<path d=\"M50 178 L94 270 L110 260 L66 168 Z M462 178 L418 270 L402 260 L446 168 Z\" fill=\"{}\"/>"
        "<path d=\"M140 250 V448 L156 450 V250 Z M372 250 V448 L356 450 V250 Z\" fill=\"{}\" opacity=\"0.7\"/>",
        Palette::Hex(trim), Palette::Hex(trim));
    // Shading follows the patterns and trim so that they take the folds too; the collar, crest and
    // number come later and stay flat.
    layer.body += Svg::F("<path d=\"{}\" fill=\"url(#{}fold)\"/>", shirt, id);
    // Collar: round, V or a buttoned polo, as shirts of different years have.
    switch (art.seed % 3) {
        // The seed fixes the collar, so the same art gets the same one each time: seed 7 leaves 1,
        // the V, and seed 8 leaves 2, the polo under default.
        case 0:
            layer.body += Svg::F("<path d=\"M178 92 Q256 142 334 92 Q256 124 178 92 Z\" fill=\"{}\"/>"
                                 "<path d=\"M182 94 Q256 142 330 94\" fill=\"none\" stroke=\"{}\" stroke-width=\"12\" stroke-linecap=\"round\"/>",
                                 Palette::Darker(main, 0.45), Palette::Hex(trim));
            break;
        case 1:
            layer.body += Svg::F("<path d=\"M184 94 L256 170 L328 94 Z\" fill=\"{}\"/>"
                                 "<path d=\"M184 94 L256 170 L328 94\" fill=\"none\" stroke=\"{}\" stroke-width=\"12\" stroke-linejoin=\"round\"/>",
                                 Palette::Darker(main, 0.45), Palette::Hex(trim));
            break;
        default:
            layer.body += Svg::F("<path d=\"M200 100 L256 150 L312 100 Z\" fill=\"{}\"/>"
                                 "<path d=\"M176 92 L256 152 L226 178 L160 118 Z M336 92 L256 152 L286 178 L352 118 Z\" fill=\"{}\" stroke=\"{}\" stroke-width=\"3\"/>"
                                 "<path d=\"M256 152 V214\" stroke=\"{}\" stroke-width=\"3\"/>"
                                 "<g fill=\"{}\"><circle cx=\"256\" cy=\"176\" r=\"5\"/><circle cx=\"256\" cy=\"200\" r=\"5\"/></g>",
                                 Palette::Darker(main, 0.45), Palette::Hex(trim), Palette::Darker(trim, 0.3), Palette::Darker(main, 0.3),
                                 Palette::Hex(trim));
    }
    // Blank crest and maker's mark.
    layer.body += Svg::F(
        "<path d=\"M316 186 h46 v26 q0 24 -23 34 q-23 -10 -23 -34 Z\" fill=\"{}\" stroke=\"{}\" stroke-width=\"4\"/>"
        "<path d=\"M156 196 q18 -14 36 -4 q-20 4 -36 14 Z\" fill=\"{}\"/>",
        Palette::Hex(third), Palette::Hex(trim), Palette::Hex(trim));
    // Zero or less means the shirt carries no number.
    if (art.number > 0) {
        Rgb ink = Palette::Luma(main) > 0.6 ? Palette::Mix(trim, {0, 0, 0}, 0.1) : trim;
        // Ink closer than 0.3 in brightness to the shirt gives way to near-black or white. On
        // white with trim {250, 220, 0} the ink is {225, 198, 0}, about 0.72 against 1, so {20,
        // 20, 30} replaces it. The split at 0.5 leaves a gap above 0.4 either way.
        if (std::abs(Palette::Luma(ink) - Palette::Luma(main)) < 0.3)
            ink = Palette::Luma(main) > 0.5 ? Rgb{20, 20, 30} : Rgb{255, 255, 255};
        layer.body += Svg::F("<text x=\"256\" y=\"380\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
                             "font-size=\"120\" fill=\"{}\" stroke=\"{}\" stroke-width=\"3\">{}</text>",
                             Palette::Hex(ink), Palette::Darker(main, 0.4), std::to_string(art.number));
    }
    return layer;
}

}  // namespace content::art
