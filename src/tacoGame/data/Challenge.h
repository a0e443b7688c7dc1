#pragma once
// One badge: its kind, goal, running tally, reward, texts and the parameters of its kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Value.h"

namespace tacoGame {

class Challenge {
  public:
    static constexpr std::string_view RANK = "rank";
    static constexpr std::string_view UPGRADES = "upgrades";
    static constexpr std::string_view SEALS = "seals";
    static constexpr std::string_view USETOPPING = "usetopping";
    static constexpr std::string_view SCORE = "score";
    static constexpr std::string_view RIBBON = "ribbon";
    static constexpr std::string_view SERVICEQUALITY = "servicequality";
    static constexpr std::string_view SERVECUSTOMERS = "servecustomers";
    static constexpr std::string_view PAYDAY = "payday";
    static constexpr std::string_view UNLOCKTOPPING = "unlocktopping";
    static constexpr std::string_view HAT = "hat";

    // `params` holds targetAmount, title, description, rewardMoney, showTally and the keys of
    // the kind. Lists are copied, so later changes to `params` leave the record alone.
    Challenge(std::string_view kind, const host::Value& params);

    // Both return whether the goal is reached; the tally is never capped.
    bool addToTally(std::int64_t amount = 1);
    bool setTally(std::int64_t value);
    void clearTally(bool really = false);

    std::string title;
    std::string description;
    std::int64_t rewardMoney = 0;  // cents
    std::string challengeType;
    std::int64_t targetAmount = 0;
    std::int64_t tally = 0;
    host::Value upgrades;  // list of shop tags, or "any"
    std::string sealType = "bronze";
    std::string topping = "soft";
    std::string customer = "any";
    double score = 0;
    std::string scoreType = "Waiting";
    double percentQuality = 100;
    host::Value customers;  // list of shown names, or "all"
    host::Value toppings;   // list of item ids, or "all"
    std::string hat = "tacohat";
    bool showTally = false;
    host::Value params;
};

}  // namespace tacoGame
