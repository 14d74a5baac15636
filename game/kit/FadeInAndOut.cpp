/*
 * Runs the fades as routines on the component, each starting from a fixed alpha.
 */
#include "game/kit/FadeInAndOut.h"

#include "engine/ui/OpacityGroup.h"
#include "game/kit/Utilities.h"

namespace game {

FadeInAndOut::FadeInAndOut(engine::OpacityGroup& opacityGroup) : group(opacityGroup) {}

void FadeInAndOut::OnEnable() {
    if (!fadeIn) return;
    group.SetAlpha(0);
    StartRoutine(Utilities::FadeIn(group, fadeInTime, fadeInTime, 1));
}

void FadeInAndOut::FadeOut(bool hideAtEnd) {
    if (!fadeOut) return;
    group.SetAlpha(1);
    // A fade-in still running would keep writing the same alpha, so it is stopped before the
    // fade-out starts.
    StopAllRoutines();
    StartRoutine(Utilities::FadeOut(group, fadeOutTime, fadeOutTime, hideAtEnd, 0));
}

}  // namespace game
