#include "game/startup/LoadingFaderTranslate.h"

#include "engine/ui/Text.h"
#include "game/services/Languagecontroller.h"
#include "game/services/ServicesProfile.h"

namespace game {

void LoadingFaderTranslate::OnEnable() {
    Languagecontroller::Show(caption, Languagecontroller::Localize(Languagecontroller::loading_splash_screen));
    // After the language's own direction: the fade screen's caption is always laid out left to right.
    caption.SetRightToLeft(false);
    caption.SetBold(ServicesProfile::CurrentLanguage() != kArabicSlot);
}

}  // namespace game
