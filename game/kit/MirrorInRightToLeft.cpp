/*
 * Flips a node's layout when it is enabled in Hebrew or Arabic, and puts it back when it is
 * enabled in another language. OnEnable takes one of two ways: a horizontal LinearLayoutGroup
 * reverses its arrangement, while another node has its whole placement mirrored. A pointing icon
 * is swapped in either case.
 */
#include "game/kit/MirrorInRightToLeft.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "game/kit/KitArt.h"
#include "game/services/Languagecontroller.h"
#include "game/services/ServicesProfile.h"

namespace game {

bool MirrorInRightToLeft::RightToLeft() {
    const int slot = ServicesProfile::CurrentLanguage();
    return slot == Languagecontroller::HebrewSlot || slot == Languagecontroller::ArabicSlot;
}

engine::RectTransform MirrorInRightToLeft::Mirrored(const engine::RectTransform& t) {
    engine::RectTransform m = t;
    // Each new minimum comes from the old maximum, which keeps them in order: anchors 0.1 to 0.4
    // become 0.6 to 0.9.
    m.anchorMin.x = 1 - t.anchorMax.x;
    m.anchorMax.x = 1 - t.anchorMin.x;
    m.pivot.x = 1 - t.pivot.x;
    m.anchoredPosition.x = -t.anchoredPosition.x;
    return m;
}

void MirrorInRightToLeft::OnEnable() {
    engine::Node& node = GetNode();
    const bool rtl = RightToLeft();
    if (auto* row = node.GetComponent<engine::LinearLayoutGroup>();
        row != nullptr && row->axis == engine::LinearLayoutGroup::Axis::Horizontal) {
        if (row->reverseArrangement != rtl) {
            row->reverseArrangement = rtl;
            MarkLayoutDirty();
        }
    } else if (rtl != mirrored) {
        // Captured at the first flip, so placement changes made before it are kept; later ones are
        // overwritten by the next flip.
        if (!leftToRight) leftToRight = node.Transform();
        node.SetTransform(rtl ? Mirrored(*leftToRight) : *leftToRight);
    }
    if (auto* image = node.GetComponent<engine::Image>(); icons && image != nullptr) {
        // The tint is put back after the swap, so the new icon keeps the colour of the old one.
        const engine::Color tint = image->GetColor();
        KitArt::Apply(*image, rtl ? icons->rightToLeft : icons->leftToRight);
        image->SetColor(tint);
    }
    mirrored = rtl;
}

}  // namespace game
