/*
 * Finds the level database a profile points at, detects that the app was updated since the profile
 * last recorded a version, and checks whether a required version has been reached. The short
 * overloads fetch the live profile or the app's version and forward to the ones that take them as
 * arguments, which do the work.
 */
#include "game/startup/VersionUtilities.h"

#include "engine/platform/AppInfo.h"
#include "game/startup/Version.h"
#include "game/state/LevelQueries.h"

namespace game::Utilities {

LevelsDataBase* GetCurrentDataBase() { return GetCurrentDataBase(GameData::Instance()); }

LevelsDataBase* GetCurrentDataBase(GameData& profile) {
    return FindDataBase(profile.levelsDataBase, profile.currentDataBase);
}

bool IsNeedsToUpdateVersion() { return IsNeedsToUpdateVersion(GameData::Instance(), engine::AppVersion()); }

bool IsNeedsToUpdateVersion(GameData& profile, std::string_view runningVersion) {
    const auto running = Version::Parse(runningVersion);
    if (!running) {
        // Our own build's version; unreadable only if the build is broken. Leave the profile alone.
        engine::Log::Error("the app version '" + std::string(runningVersion) + "' is not a version");
        return false;
    }
    const auto stored = Version::Parse(profile.gameVersion);
    if (!stored) {
        engine::Log::Warning("the stored game version '" + profile.gameVersion +
                             "' is not a version; taking it as older than " + running->ToString());
    }
    // The comparison below uses `stored`, parsed before this line; parsing after it would compare
    // the running version with itself.
    profile.gameVersion = running->ToString();
    return !stored || *running > *stored;
}

bool IsSmallerOrEqualThanCurrentVersion(std::string_view givenVersion) {
    return IsSmallerOrEqualThanCurrentVersion(givenVersion, engine::AppVersion());
}

bool IsSmallerOrEqualThanCurrentVersion(std::string_view givenVersion, std::string_view runningVersion) {
    const auto given = Version::Parse(givenVersion);
    const auto running = Version::Parse(runningVersion);
    // Either side can be the unreadable one, so the log names both.
    if (!given || !running) {
        engine::Log::Warning("cannot compare the version '" + std::string(givenVersion) + "' with the app version '" +
                             std::string(runningVersion) + "'");
        return false;
    }
    return *given <= *running;
}

}  // namespace game::Utilities
