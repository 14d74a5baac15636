/*
 * Turns the database number stored in the profile into its name through the enum.
 */
#include "game/services/GameDataServicesProfile.h"

#include "game/state/ModelEnums.h"

namespace game {

std::string GameDataServicesProfile::CurrentDataBaseName() const {
    return std::string(DataBaseName(static_cast<DataBase>(data.currentDataBase)));
}

}  // namespace game
