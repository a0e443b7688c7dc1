// The pause menu's badge pages, manual and credits.
#include <algorithm>
#include <string>

#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/utils/StringUtility.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/MainMenuScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

namespace {

// Where the credits' link group goes once the partner button is hidden.
constexpr double creditLinksX = 238;

}  // namespace

// --- Badge pages -------------------------------------------------------------------------

int MainMenuScreen::earnedBadgeCount() const {
    int earned = 0;
    // Badge ids run from 0 to the count minus one, without gaps.
    for (int id = 0; id < gameObj.challengeManager->getNumberOfBadges(); ++id) {
        earned += gameObj.userData->hasBadge(id) ? 1 : 0;
    }
    return earned;
}

void MainMenuScreen::setupMedals(bool build) {
    // The page state is reset on opening and closing alike. The transition flag starts as true
    // because the panel is about to animate in, and page clicks are ignored until that has
    // finished.
    medalsPage = 0;
    medalsDirection = "next";
    medalsTransitioning = true;
    if (!build) {
        medalsListeners_.clear();
        medalsFrames_.reset();
        return;
    }
    host::MovieClip& medals = section("medals");
    auto& next = host::requirePart(medals, "next_btn");
    auto& prev = host::requirePart(medals, "prev_btn");
    medalsListeners_.add(next, host::ev::click, [this](host::Event&) { clickNextMedals(); });
    medalsListeners_.add(prev, host::ev::click, [this](host::Event&) { clickPrevMedals(); });
    prev.setVisible(false);
    host::requirePart<host::TextField>(medals, "total_txt")
        .setText(std::to_string(earnedBadgeCount()) + "/" +
                 std::to_string(gameObj.challengeManager->getNumberOfBadges()));
    populateMedals();
    auto& panel = host::requirePart<host::MovieClip>(medals, "panel");
    // populateMedals has just started the "in" animation; this listener waits for its end and then
    // frees the page buttons.
    medalsFrames_ = host::ScopedListener(panel, host::ev::enterFrame,
                                         [this](host::Event&) { animateMedalsTransition(); });
}

// Fills the panel's fixed slots with the current page's badges, sets the page buttons and starts
// the "in" animation. It runs while the panel is out of the way, between the "out" and "in" halves
// of a page turn.
void MainMenuScreen::populateMedals() {
    const ChallengeManager& badges = *gameObj.challengeManager;
    const int total = badges.getNumberOfBadges();
    const int first = medalsPage * medalsPerPage;
    // The last page may be short. With 10 badges and 4 to a page, page index 2 has first = 8, last
    // = min(9, 11) = 9 and count = 2, so the other two slots are hidden.
    const int last = std::min(total - 1, first + medalsPerPage - 1);
    const int count = last - first + 1;
    host::MovieClip& medals = section("medals");
    auto& panel = host::requirePart<host::MovieClip>(medals, "panel");
    for (int k = 0; k < medalsPerPage; ++k) {
        auto& badge = host::requirePart<host::MovieClip>(panel, "panel" + std::to_string(k + 1));
        if (k >= count) {
            badge.setVisible(false);
            continue;
        }
        badge.setVisible(true);
        const int id = first + k;
        host::requirePart<host::TextField>(badge, "title_txt")
            .setText(badges.getChallengeTitle(id));
        host::requirePart<host::TextField>(badge, "description_txt")
            .setText(badges.getChallengeDescription(id) + " " + badges.getBadgeTallyString(id));
        // Rewards are stored in hundredths. The cast keeps the fraction: 250 becomes 2.5, where
        // whole-number division would give 2.
        host::requirePart<host::TextField>(badge, "reward_txt")
            .setText("+ $" + quendral::StringUtility::addCommasToNumber(
                                 static_cast<double>(badges.getChallengeRewardAmount(id)) / 100));
        auto& thumb = host::requirePart<host::MovieClip>(badge, "thumb");
        // Frames count from 1 and badge ids from 0.
        thumb.gotoAndStop(id + 1);
        const bool earned = gameObj.userData->hasBadge(id);
        host::requirePart(badge, "earned").setVisible(earned);
        if (earned) {
            // Slots are reused from page to page, so an earned badge must clear the grey filter an
            // unearned one may have left there.
            thumb.setFilters({});
        } else {
            thumb.setFilters({getDesaturatedFilter()});
        }
    }
    const int pages = (total + medalsPerPage - 1) / medalsPerPage;
    // These two lines keep medalsPage in range, since turnMedalsPage adds its step without a
    // check.
    host::requirePart(medals, "prev_btn").setVisible(medalsPage > 0);
    host::requirePart(medals, "next_btn").setVisible(medalsPage < pages - 1);
    host::requirePart<host::TextField>(medals, "page_txt")
        .setText(std::to_string(medalsPage + 1) + " / " + std::to_string(pages));
    panel.gotoAndPlay(medalsDirection == "next" ? "innext" : "inprev");
}

host::ColorMatrixFilter MainMenuScreen::getDesaturatedFilter() {
    // Each colour channel gets the same weighted sum, which makes the picture grey. The weights
    // add up to 1, so white stays white, while pure red at 255 becomes about 54 in all three
    // channels. The last row leaves alpha as it is.
    constexpr double r = 0.212671, g = 0.71516, b = 0.072169;
    return host::ColorMatrixFilter{{r, g, b, 0, 0,  //
                                    r, g, b, 0, 0,  //
                                    r, g, b, 0, 0,  //
                                    0, 0, 0, 1, 0}};
}

// Starts a page turn. The page number changes at once, but the slots keep the old badges until the
// "out" animation ends and animateMedalsTransition refills them.
void MainMenuScreen::turnMedalsPage(int step, std::string_view direction, const char* outLabel) {
    gameObj.soundManager->playSound("buttonclick.wav");
    // A second click during a turn would move the page number again before the panel had caught
    // up, so it only makes the sound.
    if (medalsTransitioning) {
        return;
    }
    medalsPage += step;
    medalsDirection = direction;
    medalsTransitioning = true;
    auto& panel = host::requirePart<host::MovieClip>(section("medals"), "panel");
    panel.gotoAndPlay(outLabel);
    medalsFrames_ = host::ScopedListener(panel, host::ev::enterFrame,
                                         [this](host::Event&) { animateMedalsTransition(); });
}

void MainMenuScreen::clickNextMedals() {
    turnMedalsPage(1, "next", "outnext");
}

void MainMenuScreen::clickPrevMedals() {
    turnMedalsPage(-1, "prev", "outprev");
}

// Polls the panel's label on each frame to step through a turn: the end of "out" refills the
// slots, which sends the panel into "in", and the end of "in" closes the turn.
void MainMenuScreen::animateMedalsTransition() {
    const std::string label =
        host::requirePart<host::MovieClip>(section("medals"), "panel").currentLabel();
    if (label == "outnextframe" || label == "outprevframe") {
        populateMedals();
    } else if (label == "innextframe" || label == "inprevframe") {
        // The listener is needed only during a turn; turnMedalsPage makes a new one for the next.
        medalsFrames_.reset();
        medalsTransitioning = false;
    }
}

// --- Help --------------------------------------------------------------------------------

void MainMenuScreen::setupHelp(bool build) {
    if (!build) {
        helpListeners_.clear();
        return;
    }
    host::MovieClip& help = section("help");
    auto& inside = host::requirePart<host::MovieClip>(help, "inside");
    // Done before the topic buttons are looked up below, since they are parts of the menu frame.
    inside.gotoAndStop("menu");
    // Gives each help button the click sound before its own action. The action is copied into the
    // handler, because this lambda and its arguments are gone by the time of a click.
    auto listen = [this](host::DisplayObject& target, auto fn) {
        helpListeners_.add(target, host::ev::click, [this, fn](host::Event&) {
            gameObj.soundManager->playSound("buttonclick.wav");
            fn();
        });
    };
    listen(host::requirePart(help, "panel/next_btn"), [this] { clickHelpNext(); });
    listen(host::requirePart(help, "panel/prev_btn"), [this] { clickHelpPrevious(); });
    listen(host::requirePart(help, "panel/main_btn"), [this] { clickHelpMain(); });
    for (std::string_view topic : helpTopics) {
        const std::string button = std::string(topic) + "_btn";
        // The name is captured by value: the handler outlives the loop's string.
        listen(host::requirePart(inside, button), [this, button] { clickHelpSection(button); });
    }
}

// The name must end in the four characters "_btn". With fewer than four, the unsigned subtraction
// would wrap and the whole name would be used as the label.
void MainMenuScreen::clickHelpSection(std::string_view topicButton) {
    // The topic's first page carries the button's name without "_btn".
    const std::string_view label = topicButton.substr(0, topicButton.size() - 4);
    host::requirePart<host::MovieClip>(section("help"), "inside").gotoAndStop(std::string(label));
}

void MainMenuScreen::clickHelpNext() {
    auto& inside = host::requirePart<host::MovieClip>(section("help"), "inside");
    // Steps through the frames of the whole manual, not of one topic, so it runs on from one topic
    // into the next and from the last frame back to the first.
    inside.gotoAndStop(inside.currentFrame() >= inside.totalFrames() ? 1
                                                                     : inside.currentFrame() + 1);
}

void MainMenuScreen::clickHelpPrevious() {
    auto& inside = host::requirePart<host::MovieClip>(section("help"), "inside");
    // The mirror of clickHelpNext: from frame 1 it goes round to the last frame.
    inside.gotoAndStop(inside.currentFrame() <= 1 ? inside.totalFrames()
                                                  : inside.currentFrame() - 1);
}

void MainMenuScreen::clickHelpMain() {
    host::requirePart<host::MovieClip>(section("help"), "inside").gotoAndStop("menu");
}

// --- Credits -----------------------------------------------------------------------------

void MainMenuScreen::setupCredits(bool build) {
    if (!build) {
        creditsListeners_.clear();
        return;
    }
    host::MovieClip& credits = section("credits");
    for (std::string_view path : creditButtons) {
        // Keeps the part after the last slash: "links/a_btn" gives "a_btn". With no slash, rfind
        // returns npos, adding 1 wraps it to 0, and the whole path is the name.
        const std::string name(path.substr(path.rfind('/') + 1));
        creditsListeners_.add(host::requirePart(credits, path), host::ev::click,
                              [this, name](host::Event&) {
                                  gameObj.soundManager->playSound("buttonclick.wav");
                                  // Opens nothing in this game.
                                  gameObj.apiHelper->api->goToLink("", name, "Credits");
                              });
    }
    host::requirePart(credits, "tesk_btn").setVisible(false);
    // A fixed position, not a shift, so opening the page again does not move the group further.
    host::requirePart(credits, "links").setX(creditLinksX);
}

}  // namespace tacoGame
