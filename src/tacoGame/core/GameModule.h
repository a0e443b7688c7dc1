#pragma once
// The game module: the hub through whose fields every part reaches the others.
// This is the data core of it (runtime access, the long-lived data objects, the day's meat table
// and the training flags); the display layers, screens and day set-up are added on top of it.
#include <memory>

#include "host/Runtime.h"

namespace tacoGame {

class CustomerData;
class UserData;
class GameData;
class ChallengeManager;
class MeatManager;

class GameModule {
public:
    explicit GameModule(host::Runtime& runtime);
    ~GameModule();
    GameModule(const GameModule&) = delete;
    GameModule& operator=(const GameModule&) = delete;

    host::Runtime& runtime() { return runtime_; }

    // Creates CustomerData, UserData, GameData and ChallengeManager, in that order (the data
    // steps of the start-up).
    void createDataObjects();

    // Long-lived objects, made at start-up and kept for the whole run.
    std::unique_ptr<CustomerData> customerData;
    std::unique_ptr<UserData> userData;
    std::unique_ptr<GameData> gameData;
    std::unique_ptr<ChallengeManager> challengeManager;

    // The day's objects; empty outside a working day.
    std::unique_ptr<MeatManager> meatManager;

    static constexpr int timePerDay = 9000;
    bool training = false;
    int trainingStep = 1;

private:
    host::Runtime& runtime_;
};

}  // namespace tacoGame
