/*
 * Keeps the single mutable record, built with its defaults on first use.
 */
#include "game/startup/RunServices.h"

namespace game {

RunServices& RunServices::Current() {
    static RunServices services;
    return services;
}

}  // namespace game
