/*
 * The version is fixed at build time by BREVANTA_VERSION, the package identifier by a literal.
 */
#include "engine/platform/AppInfo.h"

#ifndef BREVANTA_VERSION
#error "BREVANTA_VERSION is set by engine/CMakeLists.txt from the project version"
#endif

namespace engine {

std::string AppVersion() { return BREVANTA_VERSION; }

std::string PackageId() { return "com.brevanta.game"; }

}  // namespace engine
