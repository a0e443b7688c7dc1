#include "tacoGame/data/UserData.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"

namespace tacoGame {

UserData::UserData(GameModule& game) : gameObj(game) {}

int UserData::customerTotal() const {
    return gameObj.customerData ? gameObj.customerData->getCustomerTotal() : finalCustomer;
}

std::string UserData::slotName(int slot) const {
    return std::string(saveSlotPrefix) + std::to_string(slot);
}

}  // namespace tacoGame
