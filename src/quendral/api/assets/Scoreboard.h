#pragma once
// The high-score panel. The score service behind it is never switched on, so it sends and lists
// nothing: submitting offers the name step, and every road ends on the not-available message.
#include <functional>
#include <memory>
#include <string>

#include "host/ScopedListener.h"
#include "host/Value.h"

namespace host {
class MovieClip;
class TextField;
}  // namespace host

namespace quendral {

class QuendralAPI;
class SmartButton;

class Scoreboard {
  public:
    static constexpr const char* scoreboardClassName = "quendral_highscoresMC";
    static constexpr double largeScoreboardY = 47;
    static constexpr double smallScoreboardY = 75;
    static constexpr const char* notAvailableMessage =
        "Sorry, Leaderboards are not available for this game.";
    static constexpr int nameMaxChars = 16;
    // Digits, letters, space, apostrophe and hyphen.
    static constexpr const char* nameRestrict = "0-9A-Za-z '\\-";

    // Throws host::MissingArt when the panel art or one of its parts is missing.
    Scoreboard(QuendralAPI& api, std::string tableName, std::function<void()> closeCallback,
               bool submit = false, bool requireName = false, bool showPlace = false,
               std::string playerName = "Anonymous", double playerScore = 0,
               host::Value customData = nullptr);
    ~Scoreboard();
    Scoreboard(const Scoreboard&) = delete;
    Scoreboard& operator=(const Scoreboard&) = delete;

    void closeScoreboard();
    void clickEnterNameOK();
    void loadScores();
    void destroy();

    host::MovieClip* clip() const { return clip_.get(); }
    host::TextField* nameField() const { return inputTxt_; }
    SmartButton* enterNameButton() const { return enterNameButton_.get(); }
    const std::string& playerName() const { return playerName_; }

  private:
    void setupScoreboard();
    void showEnterName();
    void submitScore();
    void showMessage(const std::string& text, bool spinner = false);
    void listen(host::EventDispatcher& target, const char* type, std::function<void()> fn);

    QuendralAPI& api_;
    std::string scoreTableName_;
    std::function<void()> closeCallback_;
    bool submittingScore_;
    bool requireName_;
    bool showPlace_;
    std::string playerName_;
    double playerScore_;
    host::Value playerCustomData_;
    std::shared_ptr<host::MovieClip> clip_;
    host::TextField* inputTxt_ = nullptr;
    std::shared_ptr<SmartButton> enterNameButton_;
    host::ListenerGroup listeners_;
    bool destroyed_ = false;
};

}  // namespace quendral
