/*
 * Builds the gallery screen as a tree of nodes: a fixed header above a scrolling column, with one
 * section per widget. BuildGallery prepares the shared sprites and the frame, then calls the Build
 * functions, which get their panel and body from Section and fill the body. Button slots capture
 * references to the nodes or components they animate, so those must live as long as the button can
 * be tapped. The screen is switched on only after the whole tree stands.
 */
#include "engine/gallery/Gallery.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "engine/text/ArabicShaping.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"

namespace engine {
namespace {

const Color kBackground = Color::Hex(0x0E1A2B);
const Color kPanel = Color::Hex(0x1B2B44);
const Color kAccent = Color::Hex(0x2ECC71);
const Color kGold = Color::Hex(0xF5C542);
const Color kInk = Color::Hex(0xF4F6FA);
const Color kMuted = Color::Hex(0x8FA3BF);

// A white rounded rectangle drawn once, sliced so panels of any size keep round corners.
Sprite RoundedSprite(Renderer& renderer, int radius) {
    // Two pixels remain between the borders for stretching: radius 24 gives a 50 x 50 texture,
    // radius 40 gives 82 x 82.
    const int size = radius * 2 + 2;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The nearest point of the inner square that spans radius to size - radius on both
            // axes. Measuring from it rounds the corners and keeps the sides straight. For radius
            // 24, pixel (0, 0) is about 33.2 away from (24, 24) and gets coverage 0, while pixel
            // (0, 24) is 23.5 away and gets 1.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius),
                                        static_cast<float>(size - radius));
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius),
                                        static_cast<float>(size - radius));
            const float distance = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // The edge fades over one pixel: a pixel centre exactly radius away gets 0.5, stored
            // as alpha 127.
            const float coverage = std::clamp(static_cast<float>(radius) - distance + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
            // Transparent pixels are white too, so the shape lives in alpha alone and no dark
            // fringe is mixed in at the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(coverage * 255);
        }
    }
    Sprite sprite;
    sprite.texture = renderer.CreateTexture(size, size, pixels.data());
    sprite.region = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    // Borders as wide as the radius keep the curved corners out of the stretched middle.
    sprite.borderLeft = sprite.borderTop = sprite.borderRight = sprite.borderBottom = static_cast<float>(radius);
    return sprite;
}

// The sprites the builders share. GalleryRows keeps a reference to the kit, so it has to outlive
// the list.
struct Kit {
    Sprite rounded;
    Sprite ball;
};

// Sliced drawing relies on the borders set in RoundedSprite; kit.ball has its borders cleared and
// would not suit this. The returned image lets MakeButton hand it to its Button.
Image& Panel(Node& node, const Kit& kit, Color color) {
    Image& image = node.AddComponent<Image>(kit.rounded, color);
    image.SetType(Image::Type::Sliced);
    return image;
}

// The text sits on a child node of its own, inset 16 at the left and right. Callers that need
// other margins replace the transform through GetNode().
Text& Label(Node& parent, const std::string& name, const std::string& text, float size, Color color,
            TextAlign align = TextAlign::Center) {
    Node& node = parent.CreateChild(name);
    node.SetTransform(RectTransform::Stretch(16, 0, 16, 0));
    Text& label = node.AddComponent<Text>(text, size);
    label.SetColor(color);
    label.SetAlignment(align);
    return label;
}

// The columns that hold sections and language rows control their children's height, so a height is
// asked for through a layout element instead of being set on the transform.
void PreferHeight(Node& node, float height) { node.AddComponent<LayoutElement>().preferredSize = {-1, height}; }

// A section: a rounded panel with a heading, its body laid out below.
Node& Section(Node& content, const Kit& kit, const std::string& name, const std::string& heading, float height) {
    Node& section = content.CreateChild(name);
    Panel(section, kit, kPanel);
    // The height is that of the whole panel, heading included. Callers write it as 90 + 30 + body:
    // 90 + 30 + 110 asks for 230 and leaves 110 for the content.
    PreferHeight(section, height);
    Node& title = section.CreateChild("Heading");
    Text& text = title.AddComponent<Text>(heading, 40);
    text.SetColor(kGold);
    text.SetBold(true);
    text.SetAlignment(TextAlign::Left);
    // The 30 offset and the -60 width leave 30 free on both sides. The heading ends at 16 + 60 =
    // 76, clear of the body that starts at 90.
    title.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                     .anchoredPosition = {30, 16}, .sizeDelta = {-60, 60}});
    Node& body = section.CreateChild("Body");
    // The top inset of 90 and the bottom inset of 30 are the numbers callers add to their body
    // height; change them together.
    body.SetTransform(RectTransform::Stretch(30, 90, 30, 30));
    return body;
}

// The button comes back unplaced, so each caller sets its node's transform. The background image
// must exist first because the Button is built on it. A caption too long for size 38 may shrink
// down to 20.
Button& MakeButton(Node& parent, const Kit& kit, const std::string& name, const std::string& caption, Color color) {
    Node& node = parent.CreateChild(name);
    Image& image = Panel(node, kit, color);
    Button& button = node.AddComponent<Button>(&image);
    Text& label = Label(node, "Label", caption, 38, kInk);
    label.SetBold(true);
    label.SetAutoSize(20, 38);
    return button;
}

void BuildLanguages(Node& content, const Kit& kit) {
    struct Line {
        const char* code;
        std::string text;
        bool rightToLeft;      // laid out from the right edge
        bool alignRight = false;
    };
    // Hebrew is held with its digit run reversed and drawn right to left; Arabic is shaped into
    // display order before it reaches the label, so it is drawn as held, against the right edge.
    const std::vector<Line> lines = {
        {"en", "Guess the player! Level 12", false},
        {"fr", "Devine le joueur ! Niveau 12", false},
        {"de", "Errate den Spieler! Level 12", false},
        {"es", "¡Adivina el jugador! Nivel 12", false},
        {"pt", "Adivinhe o jogador! Nível 12", false},
        {"ru", "Угадай игрока! Уровень 12", false},
        {"pl", "Zgadnij piłkarza! Poziom 12", false},
        {"it", "Indovina il giocatore! Livello 12", false},
        {"he", "נחש את השחקן! שלב 21", true, true},
        {"ar", ShapeArabic("خمن اللاعب! المستوى 12"), false, true},
        {"ja", "選手を当てよう！レベル12", false},
        {"id", "Tebak pemainnya! Level 12", false},
        {"emoji", "Goal! ⚽🏆🔥", false},
    };
    // Each line takes 74: a row of 64 and the spacing of 10. The 13 lines make 962, and the
    // section 1082 with heading and margins. A new entry in the list grows the section by itself.
    Node& body = Section(content, kit, "Languages", "Twelve languages", 90 + 30 + 74.0f * static_cast<float>(lines.size()));
    auto& column = body.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    column.controlChildWidth = column.forceExpandWidth = true;
    column.controlChildHeight = true;
    column.spacing = 10;
    for (const Line& line : lines) {
        Node& row = body.CreateChild(line.code);
        PreferHeight(row, 64);
        Node& code = row.CreateChild("Code");
        // The code column is 110 wide and the sample starts at 120, which leaves a gap of 10.
        code.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f},
                                        .anchoredPosition = {0, 0}, .sizeDelta = {110, 0}});
        Text& codeText = code.AddComponent<Text>(line.code, 30);
        codeText.SetColor(kMuted);
        codeText.SetAlignment(TextAlign::Left);
        Node& sample = row.CreateChild("Text");
        sample.SetTransform(RectTransform::Stretch(120, 0, 0, 0));
        Text& text = sample.AddComponent<Text>(line.text, 44);
        text.SetColor(kInk);
        // With wrapping off, a long sample shrinks from 44 towards 24 instead of breaking into a
        // second line that the 64 high row has no room for.
        text.SetAutoSize(24, 44);
        text.SetWrap(false);
        text.SetAlignment(line.alignRight ? TextAlign::Right : TextAlign::Left);
        text.SetRightToLeft(line.rightToLeft);
    }
}

void BuildGrid(Node& content, const Kit& kit) {
    // Three rows of 110 plus a gap of 14 each. The 18 letters fit these rows only if six tiles go
    // side by side, which takes 6 * 110 + 5 * 14 = 730 of width; a narrower body would need a
    // taller section.
    Node& body = Section(content, kit, "Grid", "Grid layout", 90 + 30 + 3 * 124.0f);
    auto& grid = body.AddComponent<GridLayoutGroup>();
    grid.cellSize = {110, 110};
    grid.cellSpacing = {14, 14};
    grid.childAlignment = ChildAlignment::UpperCenter;
    const std::string letters = "BREVANTAGOALSTRIKE";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        Node& tile = body.CreateChild("Tile " + std::to_string(i));
        Panel(tile, kit, i % 3 == 0 ? kAccent : (i % 3 == 1 ? kGold : Color::Hex(0x4A5D7A)));
        // Every third tile, starting with index 1, is gold and takes a dark letter; the light ink
        // would be hard to read on it.
        Label(tile, "Letter", std::string(1, letters[i]), 64, i % 3 == 1 ? Color::Hex(0x1B2B44) : kInk).SetBold(true);
    }
}

void BuildShrinkingRow(Node& content, const Kit& kit) {
    Node& body = Section(content, kit, "Shrink", "Row that shrinks to fit", 90 + 30 + 110);
    auto& row = body.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Horizontal);
    row.controlChildWidth = row.controlChildHeight = true;
    row.forceExpandHeight = true;
    row.spacing = 12;
    for (int i = 1; i <= 9; ++i) {
        Node& cell = body.CreateChild("Cell " + std::to_string(i));
        Panel(cell, kit, Color::Hex(0x3C6E9F));
        auto& element = cell.AddComponent<LayoutElement>();
        // Nine cells want 9 * 160 + 8 * 12 = 1536 of width and can go down to 9 * 40 + 96 = 456.
        // Between the two they shrink alike: a body 906 wide gives each (906 - 96) / 9 = 90.
        element.preferredSize = {160, 100};
        element.minSize = {40, 100};
        Label(cell, "Number", std::to_string(i), 48, kInk);
    }
}

void BuildInput(Node& content, const Kit& kit) {
    Node& body = Section(content, kit, "Input", "Input field (12 characters)", 90 + 30 + 110);
    Node& field = body.CreateChild("Field");
    field.SetTransform(RectTransform::Stretch());
    Panel(field, kit, Color::Hex(0x0E1A2B));
    Text& placeholder = Label(field, "Placeholder", "Type your name", 42, kMuted, TextAlign::Left);
    Text& display = Label(field, "Text", "", 42, kInk, TextAlign::Left);
    // Both labels get the same insets, so typed text starts exactly where the placeholder did.
    display.GetNode().SetTransform(RectTransform::Stretch(24, 0, 24, 0));
    placeholder.GetNode().SetTransform(RectTransform::Stretch(24, 0, 24, 0));
    // The limit is also written in the section's heading.
    field.AddComponent<InputField>(display, &placeholder).characterLimit = 12;
}

// Plays a fade or a flight a few times when its button is tapped, then rests, so an untouched
// gallery is still.
void BuildFade(Node& content, const Kit& kit) {
    Node& body = Section(content, kit, "Fade", "Fading panel", 90 + 30 + 140);
    Node& panel = body.CreateChild("Panel");
    // The panel covers the left 62% of the body and the button starts at 66%, so the gap between
    // them scales with the width.
    panel.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {0.62f, 1}, .pivot = {0, 0},
                                     .anchoredPosition = {0, 0}, .sizeDelta = {0, 0}});
    Panel(panel, kit, kAccent);
    // The group sits on the panel and the button is the panel's sibling, so the button stays fully
    // visible while the panel and its label fade.
    auto& group = panel.AddComponent<OpacityGroup>();
    Label(panel, "Label", "Now you see me", 40, Color::Hex(0x0E1A2B)).SetBold(true);
    Button& play = MakeButton(body, kit, "Play", "Fade", Color::Hex(0x3C6E9F));
    play.GetNode().SetTransform(RectTransform{.anchorMin = {0.66f, 0}, .anchorMax = {1, 1}, .pivot = {0, 0},
                                              .anchoredPosition = {0, 0}, .sizeDelta = {0, 0}});
    play.onClick.Connect([&group] {
        // One tap fades the panel to 0.1 and then back to 1, about 1.6 s in all. The way back
        // starts from onComplete, so the two halves do not fight over the opacity, and nothing
        // starts them again until the next tap.
        FadeTo(group, 0.1f, {.duration = 0.8, .ease = Ease::InOutQuad, .onComplete = [&group] {
                                 FadeTo(group, 1, {.duration = 0.8, .ease = Ease::InOutQuad});
                             }});
    });
}

void BuildTween(Node& content, const Kit& kit) {
    Node& body = Section(content, kit, "Tween", "Tween along a path", 90 + 30 + 200);
    Node& ball = body.CreateChild("Ball");
    // The start position (60, 100) is also the first point of the path and the target of the
    // flight back. Change all three together, or the ball jumps on a tap or comes to rest
    // elsewhere.
    ball.SetTransform(RectTransform::Fixed({0, 0}, {60, 100}, {90, 90}));
    ball.AddComponent<Image>(kit.ball, kInk);
    Button& play = MakeButton(body, kit, "Play", "Fly", Color::Hex(0x3C6E9F));
    play.GetNode().SetTransform(RectTransform::Fixed({1, 0.5f}, {0, 0}, {200, 110}, {1, 0.5f}));
    play.onClick.Connect([&ball] {
        Path path({{60, 100}, {250, 20}, {450, 180}, {650, 40}, {740, 100}}, PathKind::CatmullRom);
        // The flight along the path takes 1.6 s and ends at (740, 100); its onComplete then brings
        // the ball straight home in 0.6 s.
        MoveAlong(ball, path, {.duration = 1.6, .ease = Ease::SmoothStep, .onComplete = [&ball] {
                                   MoveTo(ball, {60, 100}, {.duration = 0.6, .ease = Ease::OutQuad});
                               }});
        // The target is relative to the current rotation, so each tap adds two full turns. A fixed
        // 720 would leave the ball without spin from the second tap on. The spin lasts as long as
        // the flight out, not the return.
        RotateTo(ball, ball.Transform().rotation + 720, {.duration = 1.6, .ease = Ease::SmootherStep});
    });
}

void BuildOverlay(Node& content, Node& screen, const Kit& kit) {
    Node& body = Section(content, kit, "Overlay", "Overlay", 90 + 30 + 110);
    Button& open = MakeButton(body, kit, "Open", "Open overlay", kAccent);
    open.GetNode().SetTransform(RectTransform::Stretch());

    // A child of the screen and not of the content: it covers the header as well and does not move
    // when the gallery scrolls. It starts hidden until the open button activates it.
    Node& overlay = screen.CreateChild("Overlay", false);
    overlay.SetTransform(RectTransform::Stretch());
    overlay.AddComponent<Image>(Color{0, 0, 0, 0.65f});  // blocks by covering
    Node& dialog = overlay.CreateChild("Dialog");
    dialog.SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {820, 520}));
    Panel(dialog, kit, kPanel);
    Text& message = Label(dialog, "Message", "Everything below is blocked.\nTap Close to go back.", 44, kInk);
    // The bottom inset of 200 keeps the message off the Close button, which is 120 high and ends
    // 50 above the dialog's edge. That takes 170 and leaves 30 between them.
    message.GetNode().SetTransform(RectTransform::Stretch(40, 40, 40, 200));
    Button& close = MakeButton(dialog, kit, "Close", "Close", Color::Hex(0xE74C3C));
    close.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -50}, {360, 120}, {0.5f, 1}));
    open.onClick.Connect([&overlay] { overlay.SetActive(true); });
    close.onClick.Connect([&overlay] { overlay.SetActive(false); });
}

// Rows of the long list: built once per cell, filled per index.
class GalleryRows : public Component, public ListDataSource {
public:
    explicit GalleryRows(const Kit& shared) : kit(shared) {}
    int ItemCount() const override { return 1000; }
    // BindCell finds these children by name, so "Background" and "Label" must stay the same in
    // both methods. The background comes first so that the label is drawn over it.
    void CreateCell(Node& cell) override {
        Node& background = cell.CreateChild("Background");
        background.SetTransform(RectTransform::Stretch(0, 4, 0, 4));
        Panel(background, kit, kPanel);
        Label(cell, "Label", "", 38, kInk, TextAlign::Left).GetNode().SetTransform(RectTransform::Stretch(30, 0, 30, 0));
    }
    // Cells are reused for other rows, so everything that depends on the index is set on each
    // call; a colour left out would stay from the row shown before. Index 0 reads "Row 1 of 1000"
    // and gets the lighter shade.
    void BindCell(Node& cell, int index) override {
        cell.Find("Label")->GetComponent<Text>()->SetText("Row " + std::to_string(index + 1) + " of 1000");
        cell.Find("Background")->GetComponent<Image>()->SetColor(index % 2 == 0 ? Color::Hex(0x24385A)
                                                                               : Color::Hex(0x1B2B44));
    }

private:
    const Kit& kit;
};

// A scroll view inside the gallery's own scroll view. The rows node and the ScrollView are made
// first because the RecyclingList is built on them.
void BuildList(Node& content, const Kit& kit) {
    Node& body = Section(content, kit, "List", "Recycling list of 1,000 rows", 90 + 30 + 640);
    Node& viewport = body.CreateChild("Rows");
    viewport.SetTransform(RectTransform::Stretch());
    Node& rows = viewport.CreateChild("Content");
    auto& scroll = viewport.AddComponent<ScrollView>(&rows);
    // The data source is a component on the same node as the list that reads it, so the node keeps
    // it alive after this function returns.
    auto& source = viewport.AddComponent<GalleryRows>(kit);
    viewport.AddComponent<RecyclingList>(scroll, 90, 0).SetDataSource(&source);
}

}  // namespace

void BuildGallery(Application& app, Node& sceneRoot) {
    // Shared by every widget of the screen; the sprites live as long as the renderer.
    static Kit kit;
    // Each call makes new textures and assigns them into the same static kit, so the reference
    // held by GalleryRows stays valid after the function returns.
    kit.rounded = RoundedSprite(app.GetRenderer(), 24);
    kit.ball = RoundedSprite(app.GetRenderer(), 40);
    // Without borders the ball is drawn as one whole picture, with no part kept at a fixed size.
    kit.ball.borderLeft = kit.ball.borderTop = kit.ball.borderRight = kit.ball.borderBottom = 0;

    Node& screen = sceneRoot.CreateChild("Gallery", false);
    screen.SetTransform(RectTransform::Stretch());
    // The backdrop only paints; as a raycast target it would take part in hit tests over the whole
    // screen.
    screen.AddComponent<Image>(kBackground).SetRaycastTarget(false);

    Node& header = screen.CreateChild("Header");
    // The header is 170 high, and the scroll area below starts at the same 170.
    header.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                      .anchoredPosition = {0, 0}, .sizeDelta = {0, 170}});
    header.AddComponent<Image>(Color::Hex(0x13233A));
    Text& title = Label(header, "Title", "Brevanta · widget gallery", 58, kInk);
    title.SetBold(true);

    Node& viewport = screen.CreateChild("Scroll");
    viewport.SetTransform(RectTransform::Stretch(0, 170, 0, 0));
    Node& content = viewport.CreateChild("Content");
    // Pinned to the top at full width with a height of 0; the ContentSizeFitter added below sets
    // the height from the column, which gives the ScrollView its range.
    content.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                       .anchoredPosition = {0, 0}, .sizeDelta = {0, 0}});
    auto& column = content.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    column.padding = {40, 40, 40, 60};
    column.spacing = 36;
    column.controlChildWidth = column.forceExpandWidth = true;
    column.controlChildHeight = true;
    content.AddComponent<ContentSizeFitter>();
    viewport.AddComponent<ScrollView>(&content);

    // The column stacks sections in the order they are created, so the order of these calls is the
    // order on screen.
    BuildLanguages(content, kit);
    BuildInput(content, kit);
    BuildOverlay(content, screen, kit);
    BuildGrid(content, kit);
    BuildShrinkingRow(content, kit);
    BuildFade(content, kit);
    BuildTween(content, kit);
    BuildList(content, kit);

    screen.SetActive(true);
}

}  // namespace engine
