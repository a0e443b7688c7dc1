/*
 * Builds the score panel from library art, wires its parts and switches between three panes:
 * content, entername and message. The constructor does the whole setup, which ends in the name
 * step or directly in the message pane. The name step's button reads the field and goes on to
 * submitting, and both submitting and loading end in showMessage. The pane switches look parts up
 * by name, so they rely on setup having required those parts first. Closing goes through the API
 * object, while destroy() takes the panel down and then runs the close callback.
 */
#include "quendral/api/assets/Scoreboard.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/SmartButton.h"
#include "quendral/api/utils/Tracer.h"

namespace quendral {

// An empty closeCallback is replaced by a function that does nothing, so destroy() can call it
// without a test; calling an empty std::function would throw.
Scoreboard::Scoreboard(QuendralAPI& api, std::string tableName, std::function<void()> closeCallback,
                       bool submit, bool requireName, bool showPlace, std::string playerName,
                       double playerScore, host::Value customData)
    : api_(api),
      scoreTableName_(std::move(tableName)),
      closeCallback_(closeCallback ? std::move(closeCallback) : [] {}),
      submittingScore_(submit),
      requireName_(requireName),
      showPlace_(showPlace),
      playerName_(std::move(playerName)),
      playerScore_(playerScore),
      playerCustomData_(std::move(customData)) {
    setupScoreboard();
}

// Without an earlier destroy() the panel is only taken off its parent here, and the close callback
// does not run.
Scoreboard::~Scoreboard() {
    if (!destroyed_ && clip_) {
        clip_->removeFromParent();
    }
}

void Scoreboard::listen(host::EventDispatcher& target, const char* type, std::function<void()> fn) {
    listeners_.add(target, type, [fn = std::move(fn)](host::Event&) { fn(); });
}

void Scoreboard::setupScoreboard() {
    // 1. The panel, centred across the game area.
    clip_ = api_.util.getNewClip(scoreboardClassName);
    // Equal margins on both sides: a 400 wide panel in a 640 wide game area starts at 120.
    clip_->setX((api_.gameWidth - clip_->width()) / 2);
    clip_->setY(showPlace_ ? largeScoreboardY : smallScoreboardY);

    auto& bg = host::requirePart<host::MovieClip>(*clip_, "bg");
    auto& closeButton = host::requirePart<host::DisplayObject>(*clip_, "close_btn");
    auto& entername = host::requirePart<host::MovieClip>(*clip_, "entername");
    // These three results are dropped on purpose: the calls prove the parts exist, because
    // showMessage later uses find() results without a null test. A part that is absent throws
    // here, before the panel has joined the container.
    host::requirePart<host::MovieClip>(*clip_, "message");
    host::requirePart<host::TextField>(*clip_, "message/message_txt");
    host::requirePart<host::DisplayObject>(*clip_, "message/spinner");
    auto& content = host::requirePart<host::MovieClip>(*clip_, "content");

    // 2. Close.
    listen(closeButton, host::ev::click, [this] { closeScoreboard(); });

    // 3. The name field.
    inputTxt_ = &host::requirePart<host::TextField>(entername, "input_txt");
    host::TextFormat format;
    format.font = "Arial";
    format.size = 24;
    format.bold = true;
    format.align = host::TextAlign::Center;
    inputTxt_->setDefaultTextFormat(format);
    inputTxt_->setTextFormat(format);
    inputTxt_->setType(host::TextFieldType::Input);
    inputTxt_->setMaxChars(nameMaxChars);
    inputTxt_->setRestrict(std::string(nameRestrict));

    // 4. Its own submit button.
    SmartButton::Fields fields;
    fields.label = "SUBMIT SCORE";
    fields.eventLabel = "clickNameOK";
    fields.fixedWidth = 180;
    enterNameButton_ = SmartButton::create(api_.util, std::move(fields));
    enterNameButton_->setPosition(57, 46);
    entername.addChild(enterNameButton_);
    // The listener's string has to equal the eventLabel above, since SmartButton builds the event
    // it dispatches from that label.
    listen(*enterNameButton_, "clickNameOK", [this] { clickEnterNameOK(); });

    // 5.
    inputTxt_->setText(playerName_);

    // 6. Period tabs and page buttons of the (always hidden) list.
    for (const char* tab : {"today_btn", "weekly_btn", "monthly_btn", "alltime_btn"}) {
        auto& button = host::requirePart<host::DisplayObject>(content, tab);
        // Button mode belongs to Sprite, so a tab of another display type skips this and still
        // gets its listeners.
        if (auto* sprite = dynamic_cast<host::Sprite*>(&button)) {
            sprite->setButtonMode(true);
            sprite->setUseHandCursor(true);
        }
        listen(button, host::ev::click, [this] { loadScores(); });
        // The capture refers to the part itself, not to a loop variable, so it stays valid while
        // the panel holds the part. destroy() clears the listeners before letting go of the panel.
        listen(button, host::ev::rollOver, [&button] { button.setAlpha(0.8); });
        listen(button, host::ev::rollOut, [&button] { button.setAlpha(1); });
    }
    host::requirePart<host::DisplayObject>(content, "next_btn").setVisible(false);
    host::requirePart<host::DisplayObject>(content, "prev_btn").setVisible(false);

    // 8 before 7: a background without the label throws before the panel shows.
    bg.gotoAndStop(showPlace_ ? "large" : "small");
    api_.container.addChild(clip_);

    // 9.
    if (submittingScore_ && requireName_) {
        // requireName counts only together with submit; alone it falls through to loadScores().
        showEnterName();
    } else if (submittingScore_) {
        submitScore();
    } else {
        loadScores();
    }
}

// Shows the name pane alone. It runs after the panel has joined the container, because the field
// has a stage to take focus on only once it is in the display tree; with no stage the focus step
// is skipped.
void Scoreboard::showEnterName() {
    clip_->find("content")->setVisible(false);
    clip_->find("message")->setVisible(false);
    clip_->find("entername")->setVisible(true);
    inputTxt_->setText(playerName_);
    if (host::Stage* stage = inputTxt_->stage()) {
        stage->setFocus(inputTxt_);
    }
}

// Keeps the text exactly as typed, even when empty.
void Scoreboard::clickEnterNameOK() {
    playerName_ = inputTxt_->text();
    submitScore();
}

void Scoreboard::submitScore() {
    showMessage(notAvailableMessage);
}

void Scoreboard::loadScores() {
    showMessage(notAvailableMessage);
}

// Leaves message as the one visible pane of the three. After destroy() the clip is null and the
// call does nothing.
void Scoreboard::showMessage(const std::string& text, bool spinner) {
    if (!clip_) {
        return;
    }
    clip_->find("content")->setVisible(false);
    clip_->find("entername")->setVisible(false);
    clip_->find("message")->setVisible(true);
    host::requirePart<host::TextField>(*clip_, "message/message_txt").setText(text);
    clip_->find("message/spinner")->setVisible(spinner);
}

void Scoreboard::closeScoreboard() {
    api_.removeScoreboard();
}

// Runs once. The flag is set before anything else, so a callback that calls back into destroy()
// returns at once. The callback comes last, when the panel is already detached, and an exception
// from it is traced and goes no further.
void Scoreboard::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    listeners_.clear();
    if (enterNameButton_) {
        enterNameButton_->destroy();
        enterNameButton_.reset();
    }
    if (clip_) {
        clip_->removeFromParent();
    }
    clip_.reset();
    // This raw pointer refers to a part inside the panel, so it is dropped together with the clip.
    inputTxt_ = nullptr;
    try {
        closeCallback_();
    } catch (...) {
        Tracer::error("Error with close callback.");
    }
}

}  // namespace quendral
