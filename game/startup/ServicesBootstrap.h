#pragma once

#include <filesystem>
#include <string_view>

namespace game {

// The start of the hosted services: our own dependency check (the data folder takes files, the
// analytics file opens). Available: crash reports and analytics are switched on and the cloud
// content load starts; anything else goes to the offline loader. Analytics sends nothing until
// `isServicesInit` is set.
class ServicesBootstrap {
public:
    enum class DependencyStatus { Available, DataFolderNotWritable, AnalyticsUnavailable };

    static inline bool isServicesInit = false;

    // The check runs at the end of the frame (a service's answer never arrives inside the call).
    static void InitializeServices();
    static DependencyStatus CheckDependencies(const std::filesystem::path& dataFolder);
    static std::string_view StatusName(DependencyStatus status);

private:
    static void OnChecked(DependencyStatus status);
};

}  // namespace game
