#pragma once

#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class Image;

// Clicks when pressed and released on its node, while interactable (itself and every opacity group
// above it). Tints its target graphic for the pressed and disabled looks.
class Button : public Component {
public:
    explicit Button(Image* targetGraphic = nullptr) : target(targetGraphic) {}

    Signal<> onClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable and not inside a non-interactable opacity group.
    bool IsInteractable() const;
    void SetTargetGraphic(Image* graphic);
    Image* TargetGraphic() const { return target; }

    // Tints multiplied into the target graphic per state.
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // A click from code, as a tap would give: only while live and interactable.
    void Click();

    unsigned PointerHandling() const override { return HandlesPress; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel() override;
    void OnPointerClick(const PointerEvent& event) override;
    bool DebugInteractable() const override { return IsInteractable(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTint();

    Image* target;
    bool interactable = true;
    bool pressed = false;
};

}  // namespace engine
