#pragma once

// Tweens: easing curves, paths to move along, and the runner that drives them each frame.
#include "engine/core/Ease.h"
#include "engine/core/Path.h"
#include "engine/core/TweenRunner.h"
