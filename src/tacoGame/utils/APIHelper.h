#pragma once
// The game's glue to the menu library: makes the one library object on the overlay layer,
// defines the game's six menu screens, hands the sound manager to the library's mute relay and
// opens and closes the high-score panel.
#include <functional>
#include <memory>
#include <string>

#include "host/Value.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace quendral {
class QuendralAPI;
class SmartButton;
}  // namespace quendral

namespace tacoGame {

class GameModule;
class SoundManager;

class APIHelper {
  public:
    static constexpr const char* leaderboardName = "zanbostaqueria_leaderboard";
    // Settings; links open nothing, so these only make the logos and link buttons clickable.
    static constexpr const char* quendralURL = "https://quendral.example/";
    static constexpr const char* licenseURL = "https://fiesta.example/";
    static constexpr const char* tipsURL = "https://quendral.example/zanbos-taqueria/tips";
    static constexpr const char* getThisGameURL = "https://fiesta.example/zanbos-taqueria";
    static constexpr const char* noticeText = "Zanbo's Taqueria, a Quendral game, with salsa.";
    static constexpr double analyticsId = 0;
    static constexpr const char* analyticsKey = "";

    explicit APIHelper(GameModule& game);
    ~APIHelper();
    APIHelper(const APIHelper&) = delete;
    APIHelper& operator=(const APIHelper&) = delete;

    void initAPI();
    void initMuteListeners(SoundManager& soundManager);

    void submitScore(double score, std::string playerName = "Anonymous",
                     std::function<void()> closeCallback = nullptr,
                     host::Value customData = nullptr);
    void showLeaderboard(std::function<void()> closeCallback = nullptr);
    void closeLeaderboard();

    // A small menu button of a fixed width that sends `eventLabel` when clicked, for the
    // screens' own buttons beside the menu panels' ones.
    std::shared_ptr<quendral::SmartButton> makeButton(std::string label, std::string eventLabel,
                                                      double width) const;

    // The menu screens' content classes by the class paths the definitions use.
    static void registerContentClasses(quendral::ContentRegistry& registry);

    GameModule& gameObj;
    std::unique_ptr<quendral::QuendralAPI> api;

  private:
    void initPortalServices();
    void defineScreens();
};

}  // namespace tacoGame
