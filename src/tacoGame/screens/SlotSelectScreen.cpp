/*
 * Runs the save-slot menu as one clip with a slots, a character and an entername panel, where
 * currentMode_ names the step in use. Clicks reach their handlers through listen(), and each show
 * method sends the other panels out if they are up and plays its own in. A new career goes from
 * slot to worker to name, filling selectedSlot_ and selectedCharacter_ on the way, and is written
 * only when the name is confirmed; an existing slot is loaded at once. Both paths call
 * startClosingScreen(), after which animateScreen() waits for the panel's last frame, opens the
 * intro or the day and removes this screen.
 */
#include "tacoGame/screens/SlotSelectScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/SmartButton.h"
#include "quendral/api/utils/StringUtility.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/Workers.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/IntroScreen.h"
#include "tacoGame/utils/APIHelper.h"
#include "tacoGame/utils/SaveNotice.h"

namespace tacoGame {

namespace {

constexpr const char* artSymbol = "slotSelectMC";

}  // namespace

SlotSelectScreen::SlotSelectScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    // 1.
    clip = gameObj.runtime().art().createClip(artSymbol);

    // 2. The slots' buttons and confirmations.
    for (int n = 1; n <= 3; ++n) {
        host::MovieClip& slot = slotClip(n);
        auto& newButton = host::requirePart<host::MovieClip>(slot, "new_btn");
        auto& selectButton = host::requirePart<host::MovieClip>(slot, "select_btn");
        auto& deleteButton = host::requirePart<host::MovieClip>(slot, "delete_btn");
        auto& yesButton = host::requirePart<host::MovieClip>(slot, "confirmMC/yes_btn");
        auto& noButton = host::requirePart<host::MovieClip>(slot, "confirmMC/no_btn");
        for (host::MovieClip* button :
             {&newButton, &selectButton, &deleteButton, &yesButton, &noButton}) {
            makeButton(*button);
        }
        // n is captured by value, so each handler keeps its own slot number; a reference to the
        // loop variable would dangle once the loop ends.
        listen(newButton, host::ev::click, [this, n] { clickNewSlot(n); });
        listen(selectButton, host::ev::click, [this, n] { clickExistingSlot(n); });
        listen(deleteButton, host::ev::click, [this, n] { clickDeleteSlot(n); });
        listen(yesButton, host::ev::click, [this, n] { clickDeleteYes(n); });
        listen(noButton, host::ev::click, [this] { clickDeleteNo(); });
        host::requirePart<host::MovieClip>(slot, "confirmMC").setVisible(false);
    }

    // 3. The name step's own two buttons, side by side under the field.
    auto& holder = part("entername/input_holder");
    nameBackButton_ = gameObj.apiHelper->makeButton("< BACK", "clickNameCancel", ownButtonWidth);
    nameContinueButton_ =
        gameObj.apiHelper->makeButton("CONTINUE >", "clickNameOK", ownButtonWidth);
    const double gap = 12;
    // Centres the pair: both widths and the gap take 2 * 112 + 12 = 236, so a holder 300 wide
    // gives left = 32 and the second button starts at 32 + 112 + 12 = 156. The holder is measured
    // before the buttons are added, so they cannot count towards its size.
    const double left = (holder.width() - 2 * ownButtonWidth - gap) / 2;
    nameBackButton_->setPosition(left, holder.height() + 8);
    nameContinueButton_->setPosition(left + ownButtonWidth + gap, holder.height() + 8);
    holder.addChild(nameBackButton_);
    holder.addChild(nameContinueButton_);
    listen(*nameBackButton_, "clickNameCancel", [this] { clickEnterNameCancel(); });
    listen(*nameContinueButton_, "clickNameOK", [this] { clickEnterNameOK(); });

    // 4. The two workers.
    for (const WorkerRow& w : workerRows) {
        host::MovieClip& panel = part(std::string(w.panel));
        auto& select = host::requirePart<host::MovieClip>(panel, "select_btn");
        makeButton(select);
        // Compares addresses, so w has to stay a reference into the table. A copy would never
        // match the first row, and both panels would then pick the second worker.
        const bool first = &w == &workerRows[0];
        listen(select, host::ev::click, [this, first] { first ? clickPelton() : clickNolla(); });
        host::requirePart<host::TextField>(panel, "name_txt").setText(std::string(w.name));
        host::requirePart<host::MovieClip>(panel, std::string(w.id)).gotoAndStop("slotpose");
        // Each panel holds a figure for both workers, so the one that does not belong to it is
        // hidden.
        host::requirePart<host::MovieClip>(panel, std::string(otherWorker(w.id).id))
            .setVisible(false);
    }

    // 5. The name field.
    host::TextField& input = inputField();
    host::TextFormat format;
    format.font = "Arial";
    format.size = 24;
    format.bold = true;
    format.align = host::TextAlign::Center;
    input.setDefaultTextFormat(format);
    input.setTextFormat(format);
    input.setType(host::TextFieldType::Input);
    input.setMaxChars(nameMaxChars);
    input.setRestrict(std::string(nameRestrict));

    // 6.
    listen(container, "clickBack", [this] { clickBack(); });
    container.addChild(clip);
    // Kept apart from listeners_ so that closing can stop it alone. It also bypasses listen(),
    // whose guard would silence it just when the hide animation has to be watched.
    frameListener_ = host::ScopedListener(*clip, host::ev::enterFrame,
                                          [this](host::Event&) { animateScreen(); });
    // Added directly because the handler needs the key code, which listen() does not pass on. That
    // also skips the closing guard, so keyListener() makes the check itself.
    listeners_.add(*clip, host::ev::keyDown, [this](host::Event& e) {
        if (auto* key = e.as<host::KeyboardEvent>()) {
            keyListener(key->keyCode);
        }
    });

    // 7.
    for (const char* panel : {"entername", "slots", "character"}) {
        // Frame 1 counts as out of view in onScreen(), so this has to come before showSlots(),
        // which would otherwise send out panels that never came in.
        part(panel).gotoAndStop(1);
    }

    // 8.
    showSlots();
}

SlotSelectScreen::~SlotSelectScreen() {
    destroy();
}

// Looks the part up afresh on each call and dereferences clip, so it must not be used after
// destroy() has reset it.
host::MovieClip& SlotSelectScreen::part(std::string_view path) const {
    return host::requirePart<host::MovieClip>(*clip, path);
}

// Slots are numbered from 1 to 3, not from 0: slot 2 gives the path "slots/slot2MC".
host::MovieClip& SlotSelectScreen::slotClip(int slot) const {
    return part("slots/slot" + std::to_string(slot) + "MC");
}

host::TextField& SlotSelectScreen::inputField() const {
    return host::requirePart<host::TextField>(*clip, "entername/input_holder/input_txt");
}

// Both ends of a panel's timeline count as out of view: with 20 frames, 1 and 20 give false and 2
// to 19 give true. The show methods ask this first, so a panel that has already left does not play
// its hide again.
bool SlotSelectScreen::onScreen(const host::MovieClip& panel) const {
    return panel.currentFrame() > 1 && panel.currentFrame() < panel.totalFrames();
}

void SlotSelectScreen::makeButton(host::MovieClip& button) {
    button.setButtonMode(true);
    button.setUseHandCursor(true);
    button.setMouseChildren(false);
    button.setTabEnabled(false);
}

void SlotSelectScreen::listen(host::EventDispatcher& target, const char* type,
                              std::function<void()> fn) {
    listeners_.add(target, type, [this, fn = std::move(fn)](host::Event&) {
        // Once closing has begun, a second confirmation, a delete or a step change must not
        // touch the slot just loaded or made.
        if (!isClosing_) {
            fn();
        }
    });
}

void SlotSelectScreen::playSound(const char* name) {
    gameObj.soundManager->playSound(name);
}

void SlotSelectScreen::setTitle(const char* title) {
    gameObj.apiHelper->api->setScreenTitle(title, "SlotSelect");
}

// Sorts each slot into one of three states: labels mean a career to show, no labels but a reason
// mean a save that cannot be read, and neither means an empty slot. The texts and buttons follow
// from that state.
void SlotSelectScreen::getSlotData() {
    for (int n = 1; n <= 3; ++n) {
        host::MovieClip& slot = slotClip(n);
        const auto labels = gameObj.userData->loadLabelsForSlot(n);
        auto& name = host::requirePart<host::TextField>(slot, "name_txt");
        auto& textclip = host::requirePart<host::MovieClip>(slot, "textclip");
        // The reason is asked for only when there are no labels, so the two are never both set and
        // the branches below can test them in turn.
        const auto unreadable = labels ? std::nullopt : gameObj.userData->slotUnreadableReason(n);
        // Written on every pass, with an empty text when there is no reason, so an earlier message
        // does not stay on the slot.
        host::requirePart<host::TextField>(slot, "why_txt")
            .setText(unreadable ? SaveNotice::cannotBeRead + *unreadable : "");
        if (labels) {
            name.setText(labels->name);
            host::requirePart<host::TextField>(textclip, "points_txt")
                .setText(
                    quendral::StringUtility::addCommasToNumber(static_cast<double>(labels->score)) +
                    " POINTS");
            host::requirePart<host::TextField>(textclip, "rank_txt")
                .setText(std::to_string(labels->rank));
            host::requirePart<host::TextField>(textclip, "rank_title").setText(labels->title);
            textclip.setVisible(true);
        } else if (unreadable) {
            // Nothing may replace, move or delete it: no button at all. The log names the file.
            name.setText(SaveNotice::unreadableSlot);
            textclip.setVisible(false);
            for (const char* button : {"new_btn", "select_btn", "delete_btn"}) {
                host::requirePart<host::MovieClip>(slot, button).setVisible(false);
            }
            // Skips the button lines below. With no labels they would turn new_btn back on and let
            // a new career be started over the unreadable save.
            continue;
        } else {
            name.setText("Empty Slot");
            textclip.setVisible(false);
        }
        // A filled slot offers select and delete, an empty one only new, so a career has to be
        // deleted before its slot can be used again.
        host::requirePart<host::MovieClip>(slot, "new_btn").setVisible(!labels);
        host::requirePart<host::MovieClip>(slot, "select_btn").setVisible(labels.has_value());
        host::requirePart<host::MovieClip>(slot, "delete_btn").setVisible(labels.has_value());
    }
}

// Serves the first opening, a cancelled name and a finished delete alike. Open confirmations are
// closed and the slots read again, so the rows match the saves after an erase.
void SlotSelectScreen::showSlots() {
    currentMode_ = "slots";
    for (int n = 1; n <= 3; ++n) {
        host::requirePart<host::MovieClip>(slotClip(n), "confirmMC").setVisible(false);
    }
    getSlotData();
    for (const char* other : {"entername", "character"}) {
        host::MovieClip& panel = part(other);
        if (onScreen(panel)) {
            panel.gotoAndPlay("hide");
        }
    }
    playSound("trayslide.wav");
    part("slots").gotoAndPlay("show");
    setTitle("CHOOSE A SLOT");
}

void SlotSelectScreen::showCharacter() {
    currentMode_ = "character";
    for (const char* other : {"entername", "slots"}) {
        host::MovieClip& panel = part(other);
        if (onScreen(panel)) {
            panel.gotoAndPlay("hide");
        }
    }
    part("character").gotoAndPlay("show");
    setTitle("CHOOSE YOUR CHARACTER");
}

void SlotSelectScreen::showEnterName() {
    currentMode_ = "entername";
    host::TextField& input = inputField();
    // Emptied on each entry, so a name typed before a cancel does not carry over to the next
    // career.
    input.setText("");
    // A field that is not on display has no stage, so the focus is set only when there is one;
    // with it the player can type at once.
    if (host::Stage* stage = input.stage()) {
        stage->setFocus(&input);
    }
    for (const char* other : {"slots", "character"}) {
        host::MovieClip& panel = part(other);
        if (onScreen(panel)) {
            panel.gotoAndPlay("hide");
        }
    }
    part("entername").gotoAndPlay("show");
    setTitle("ENTER YOUR NAME");
}

void SlotSelectScreen::clickBack() {
    quendral::QuendralAPI& api = *gameObj.apiHelper->api;
    api.showScreen("SplashScreen");
    // Comes last because it takes this screen down; no member may be used after it.
    api.removeScreen("SlotSelect");
}

// Only notes the choice. Nothing is saved before clickEnterNameOK(), so backing out of the later
// steps leaves the slot as it was.
void SlotSelectScreen::clickNewSlot(int slot) {
    playSound("buttonclick.wav");
    selectedSlot_ = slot;
    isNewSlot_ = true;
    // A new career opens with the intro film: its first frame is drawn while the player
    // chooses.
    gameObj.drawScreenAhead(IntroScreen::artSymbol);
    showCharacter();
}

void SlotSelectScreen::clickPelton() {
    playSound("buttonclick.wav");
    // Row 0 here and row 1 in clickNolla() have to agree with the address test in the constructor,
    // which decides which of the two handlers a panel gets.
    selectedCharacter_ = std::string(workerRows[0].id);
    showEnterName();
}

void SlotSelectScreen::clickNolla() {
    playSound("buttonclick.wav");
    selectedCharacter_ = std::string(workerRows[1].id);
    showEnterName();
}

void SlotSelectScreen::clickEnterNameOK() {
    playSound("buttonclick.wav");
    // Comes before opensIntro() is asked below, so that the day tested there is read after the new
    // career has been made.
    gameObj.userData->createNewSlot(selectedSlot_, inputField().text(), selectedCharacter_);
    part("entername").gotoAndPlay("hide");
    startClosingScreen();
    if (opensIntro()) {
        // Captures the game module itself and not this, so the queued work does not depend on a
        // screen that may be gone by the time it runs.
        gameObj.drawAhead([&game = gameObj] { IntroScreen::drawFirstSceneAhead(game); });
    }
}

void SlotSelectScreen::clickEnterNameCancel() {
    playSound("buttonclick.wav");
    showSlots();
}

void SlotSelectScreen::clickExistingSlot(int slot) {
    gameObj.userData->loadData(slot);
    // The flag may still be set from a new career that was cancelled. Left on, it would send a
    // loaded career on day 1 into the intro.
    isNewSlot_ = false;
    playSound("dropticket.wav");
    part("slots").gotoAndPlay("hide");
    startClosingScreen();
}

void SlotSelectScreen::clickDeleteSlot(int slot) {
    host::requirePart<host::MovieClip>(slotClip(slot), "confirmMC").setVisible(true);
}

void SlotSelectScreen::clickDeleteYes(int slot) {
    playSound("droptopping.wav");
    gameObj.userData->eraseSlot(slot);
    showSlots();
}

// Closes all three confirmations, since the handler is not told which slot was answered.
void SlotSelectScreen::clickDeleteNo() {
    for (int n = 1; n <= 3; ++n) {
        host::requirePart<host::MovieClip>(slotClip(n), "confirmMC").setVisible(false);
    }
    playSound("buttonclick.wav");
}

void SlotSelectScreen::keyListener(unsigned keyCode) {
    // Without this check a second Enter during the hide animation would create the slot again and
    // restart the animation.
    if (isClosing_) {
        return;
    }
    if (keyCode == host::key::Enter && currentMode_ == "entername") {
        clickEnterNameOK();
    }
}

// The flag does two jobs: it shuts out further input and lets animateScreen() start watching.
// currentMode_ stays as it is, since it names the panel to wait for.
void SlotSelectScreen::startClosingScreen() {
    isClosing_ = true;
    gameObj.apiHelper->api->transitionScreenOut();
}

void SlotSelectScreen::animateScreen() {
    // Closing waits for the panel of the step it started from to finish its hide animation.
    if (!isClosing_ || (currentMode_ != "entername" && currentMode_ != "slots")) {
        return;
    }
    const host::MovieClip& panel = part(currentMode_);
    // Relies on the hide animation running through to the clip's last frame; if it stopped
    // earlier, the screen would never close.
    if (panel.currentFrame() == panel.totalFrames()) {
        closeSlotSelectScreen();
    }
}

// The new-slot flag is tested first, so a loaded career goes to the day even if it is still on day
// 1.
bool SlotSelectScreen::opensIntro() const {
    return isNewSlot_ && gameObj.userData->currentDay == 1;
}

void SlotSelectScreen::closeSlotSelectScreen() {
    // Stopped first, so that another frame on the panel's last frame cannot open the next screen
    // twice.
    frameListener_.reset();
    if (opensIntro()) {
        gameObj.showIntroScreen();
    } else {
        gameObj.setupGame();
    }
    gameObj.apiHelper->api->removeScreen("SlotSelect");
}

// Can run twice, from the menu's removal and again from the destructor; the reset clip marks the
// first run as done. Listeners are dropped while the buttons and the clip they hang on still
// exist.
void SlotSelectScreen::destroy() {
    if (!clip) {
        return;
    }
    frameListener_.reset();
    listeners_.clear();
    for (auto* button : {&nameBackButton_, &nameContinueButton_}) {
        if (*button) {
            (*button)->destroy();
            button->reset();
        }
    }
    clip->removeFromParent();
    clip.reset();
}

}  // namespace tacoGame
