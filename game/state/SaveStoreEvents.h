#pragma once

#include <string_view>

namespace game {

// The analytics events of the save store, one call per event. The store does not
// know about the analytics service; the app hands it an implementation that
// forwards these calls to EventsManager. Calls arrive on the main thread.
class ISaveStoreEvents {
public:
    virtual ~ISaveStoreEvents() = default;

    // "error_while_saving": writing a record failed; `from` is the failure's message.
    virtual void ErrorWhileSaving(std::string_view from) = 0;
    // "error_load_from_new_file": the main file was missing or unreadable and the
    // temporary file was read instead.
    virtual void ErrorLoadFromNewFile() = 0;
    // "error_load_from_extra_file": neither the main nor the temporary file could be
    // read and the backup copy was read instead.
    virtual void ErrorLoadFromExtraFile() = 0;
    // "error_files_not_found": no copy exists, but the primary save folder does.
    virtual void ErrorFilesNotFound() = 0;
};

}  // namespace game
