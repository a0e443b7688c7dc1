#include "tacoGame/core/GameModule.h"

#include "quendral/api/utils/Tracer.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/MeatManager.h"

namespace tacoGame {

GameModule::GameModule(host::Runtime& runtime) : runtime_(runtime) {
    quendral::Tracer::setOutput(&runtime_.debug());
}

GameModule::~GameModule() {
    meatManager.reset();
    challengeManager.reset();
    gameData.reset();
    userData.reset();
    customerData.reset();
    quendral::Tracer::clearOutput(&runtime_.debug());
}

void GameModule::createDataObjects() {
    customerData = std::make_unique<CustomerData>(*this);
    userData = std::make_unique<UserData>(*this);
    gameData = std::make_unique<GameData>(*this);
    challengeManager = std::make_unique<ChallengeManager>(*this);
}

}  // namespace tacoGame
