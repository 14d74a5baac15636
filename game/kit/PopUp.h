#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace game {

// The base of every popup: the optional tap-outside-to-close backdrop, the click sound, the hide
// animation that ends by destroying the popup, and the hand-over to the next queued popup.
//
// A popup's node carries an Animator with the clips "Show" and "Hide" (BuildPopupFrame makes
// them); without one it is destroyed as soon as it closes. A subclass that refreshes itself each
// time it is shown overrides OnEnable and calls this base first (it plays "Show").
//
// A popup is registered with the manager as a builder:
//     manager.RegisterPopup("out_of_hearts", [](engine::Node& node) -> PopUp& {
//         PopupFrame frame = BuildPopupFrame(node, {.title = &Languagecontroller::out_of_hearts_title});
//         auto& popup = node.AddComponent<PopUpOutOfHearts>(...);
//         popup.closePopUpBlackButton = &frame.backdrop;
//         frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
//         ... fill frame.body ...
//         return popup;
//     });
class PopUp : public engine::Component {
public:
    ~PopUp() override;

    // A tap on the backdrop closes the popup.
    bool canClosePopUp = true;
    // The dark full-screen button behind the dialog; may be absent.
    engine::Button* closePopUpBlackButton = nullptr;

    // Closes the popup: touches off, "click", the hide animation, and the next popup of the queue
    // shows at once. Overrides call this base. A second call does nothing.
    virtual void ClosePopUp();
    // Ends the popup: called by the hide animation when it ends.
    void DestroyPopUp();
    // Makes the closing popup ignore touches: the backdrop, cleared and put on top of the dialog,
    // swallows them.
    void TouchDisable();

    bool IsClosing() const { return closing; }

protected:
    // The first-shown step of a subclass: runs once, the first time the popup is visible, after
    // the base's own (so values set right after Show are there).
    virtual void OnFirstShown() {}

    void Start() final;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool closing = false;
    bool shown = false;
};

}  // namespace game
