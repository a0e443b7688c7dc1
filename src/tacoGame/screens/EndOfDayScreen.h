#pragma once
// The day results, content of the menu screen "EndOfDay": the day's averages, money and points,
// the day's service quality counted for the badges, the day saved, then the results revealed
// step by step (with a celebration when the save raised the rank). Continue sets up the next
// day, QUIT opens the title, each once the score clip has been raised.
#include <memory>
#include <string>

#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"
#include "tacoGame/screens/HatDressing.h"

namespace host {
class DisplayObject;
class MovieClip;
class Sprite;
class TextField;
}  // namespace host

namespace tacoGame {

class GameModule;

class EndOfDayScreen : public quendral::MenuScreenContent {
  public:
    static constexpr const char* artSymbol = "endOfDayMC";
    EndOfDayScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~EndOfDayScreen() override;

    void clickContinue();
    void clickQuit();
    void clickSubmitScore();
    void updateScreen();
    void destroy() override;

    enum class EndAction { none, continueGame, quit };

    std::shared_ptr<host::MovieClip> clip;
    int initialRank = 0;
    int newRank = 0;
    bool showRankUpgrade = false;
    std::int64_t scoreToday = 0;
    int customersToday = 0;
    static constexpr int scoreStopFrame = 34;
    int revealTimer = 0;
    // Values of revealTimer at which the next part of the results shows.
    static constexpr int revealTodayLabel = 5;
    static constexpr int revealTodayPoints = 45;
    static constexpr int revealTotalLabel = 60;
    static constexpr int revealTotalPoints = 100;
    static constexpr int revealRank = 140;
    static constexpr int revealMax = 200;
    EndAction endAction = EndAction::none;
    HatClips hat;

    // The worker's mood label for the day's points per customer.
    static const char* moodFor(std::int64_t points, int customers);

  private:
    void leave(EndAction action);
    void reveal();
    void startNextDay();
    void quitToTitle();

    GameModule& gameObj;
    host::Sprite& container;
    std::int64_t day_ = 0;
    bool titled_ = false;
    // Parts looked up once, when the screen is made.
    struct Parts {
        host::MovieClip* taco = nullptr;
        host::MovieClip* scoreclip = nullptr;
        host::MovieClip* points = nullptr;
        host::MovieClip* tips = nullptr;
        host::MovieClip* fader = nullptr;
        host::DisplayObject* todayLabel = nullptr;
        host::DisplayObject* todayPoints = nullptr;
        host::DisplayObject* totalLabel = nullptr;
        host::DisplayObject* totalPoints = nullptr;
        host::DisplayObject* nextRank = nullptr;
        host::TextField* rank = nullptr;
        host::TextField* rankTitle = nullptr;
        host::TextField* wage = nullptr;
        host::MovieClip* pointsFireworks = nullptr;
        host::MovieClip* tipsFireworks = nullptr;
    };
    void lookUpParts();
    Parts parts_;
    host::ListenerGroup listeners_;
    host::ScopedListener frameListener_;
};

}  // namespace tacoGame
