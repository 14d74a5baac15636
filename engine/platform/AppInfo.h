#pragma once

#include <string>

namespace engine {

// The app's version text ("0.1.0"), taken from the build's project version.
std::string AppVersion();

// The package identifier the app is known by in stores and on the studio's server.
std::string PackageId();

}  // namespace engine
