/*
 * Builds the pause menu's art, shows one of its sections at a time and takes it all apart again.
 * Button events arrive on the container and lead either to setSection or to closeMainMenuScreen,
 * which resumes the day or drops it for the title. The setup methods for the sections and the quit
 * panel take a flag, true to build and false to undo, so the constructor and destroy run through
 * the same list. The static drawAhead prepares drawings before a menu exists; drawSectionsAhead
 * and drawQuitAhead do so for the open one, on set frames after it appears.
 */
#include "tacoGame/screens/MainMenuScreen.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "quendral/api/assets/SmartButton.h"
#include "quendral/api/utils/StringUtility.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/StationScreen.h"
#include "tacoGame/screens/Stations.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

namespace {

using quendral::StringUtility;

constexpr double confirmButtonWidth = 80;
constexpr double confirmButtonGap = 20;

// The value passes through a double, which holds whole numbers exactly up to 2^53; a larger total
// could be shown slightly off.
std::string commas(std::int64_t value) {
    return StringUtility::addCommasToNumber(static_cast<double>(value));
}

// The information page's values, read once, when the menu opens.
void showInfoValues(const UserData& user, host::MovieClip& info) {
    // Paths are relative to info, so the same code fills the open menu's page and the separate
    // clip that drawAhead makes.
    const auto text = [&info](std::string_view path) -> host::TextField& {
        return host::requirePart<host::TextField>(info, path);
    };
    text("day/inside/day_txt").setText("Day " + commas(user.currentDay));
    text("tips/today_txt").setText(UserData::moneyText(user.getTipsToday()));
    text("tips/total_txt").setText(user.getTipsTotalText(true));
    text("tips/wage_txt").setText(user.getWeeklyWageText());
    text("tips/payday_txt").setText(user.getPaydayMessage());
    text("points/today_txt").setText(commas(user.getTodayTotalScore()));
    text("points/total_txt").setText(commas(user.getTotalPoints(true)));
    text("points/rank_txt").setText(std::to_string(user.getRank()));
    text("points/rank_title").setText(user.getRankTitle());
    // The next rank is awarded only when the day ends, so today's points may pass it.
    text("points/nextrank/nextrank_txt")
        .setText(commas(std::max<std::int64_t>(0, user.getPointsUntilNextRank(true))));
    host::requirePart<host::MovieClip>(info, "points/fireworks").gotoAndStop(1);
    playWorkers(info, "stand");
}

}  // namespace

// Queues two steps with the game. Each looks up the stage and its data when it runs, not when it
// is queued, and gives up quietly if something is absent by then. The steps hold game by
// reference, so it has to outlive them.
void MainMenuScreen::drawAhead(GameModule& game) {
    if (game.training) {
        return;  // the HUD's pause does nothing then
    }
    // The menu library's panels and buttons a step, then the menu's own art.
    game.drawAhead([&game] {
        const auto* menu = game.apiHelper->api->getScreenData(screenName);
        host::Stage* stage = game.stage();
        if (stage == nullptr || menu == nullptr) {
            return;
        }
        for (const auto& part : quendral::MenuScreen::partsAhead(*game.apiHelper->api, *menu)) {
            stage->drawAhead(*part);
        }
    });
    game.drawAhead([&game] {
        host::Stage* stage = game.stage();
        // This clip is separate from any open menu: it is never added to a container, and this
        // step's pointer to it ends with the step.
        const auto art = game.runtime().art().tryCreateClip(artSymbol);
        if (stage == nullptr || !art) {
            return;
        }
        // The clip is brought to the state the menu opens in: information shown, the other
        // sections and the quit panel hidden, the day's values filled in. Drawings made from
        // another state would not match the first view.
        for (const MenuSection& s : menuSections) {
            host::requirePart(*art, s.id).setVisible(s.id == "info");
        }
        host::requirePart(*art, "confirmquit").setVisible(false);
        showInfoValues(*game.userData, host::requirePart<host::MovieClip>(*art, "info"));
        stage->drawAhead(*art);
    });
}

MainMenuScreen::MainMenuScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    // The clip has to exist before the rest of the constructor runs, because section() looks its
    // parts up in it.
    clip = gameObj.runtime().art().createClip(artSymbol);
    container.addChild(clip);

    for (const MenuSection& s : menuSections) {
        const std::string id(s.id);
        // One handler for each row of the table. A new row therefore gets its event handled here,
        // but the art must then hold a movie clip named by the row's id.
        listeners_.add(container, std::string(s.eventType), [this, id](host::Event&) {
            if (id == "credits") {
                // The two figures start again on every click, even with the credits already open,
                // because this runs before setSection and its early return for the current
                // section.
                for (const char* figure : {"dovan", "barlo"}) {
                    host::requirePart<host::MovieClip>(section("credits"), figure)
                        .gotoAndPlay("lookatcredits");
                }
            }
            gameObj.soundManager->playSound("buttonclick.wav");
            setSection(id);
        });
    }
    listeners_.add(container, "clickBackToGame", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        closeMainMenuScreen(false);
    });
    // The library's buttons are disabled while the question is up. NO enables them again in
    // setupConfirmQuit; YES goes on to close the menu instead.
    listeners_.add(container, "clickQuit", [this](host::Event&) {
        host::requirePart(*clip, "confirmquit").setVisible(true);
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.apiHelper->api->disableButtons();
    });

    setupInfo(true);
    setupCustomers(true);
    setupMedals(true);
    setupHelp(true);
    setupCredits(true);
    setupConfirmQuit(true);
    // currentSection starts out empty, so "info" counts as a change and the whole switch is made:
    // visibility, title, fade and metric.
    setSection("info");
    gameObj.soundManager->switchMusic(Music::None);
    // The other sections and the quit panel are built: their drawings are made in the frames'
    // spare time, from the menu's second frame on (its first has its own to draw). What QUIT
    // leads to is asked for a second later, as what is asked for last is made first.
    sectionsAhead_ = host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) {
        // The count is raised before it is compared, so the first frame is number 1. The sections
        // are asked for on frame 2 and the quit drawings on frame 24, 22 frames later.
        ++framesShown_;
        if (framesShown_ == sectionsAheadFrame) {
            drawSectionsAhead();
        } else if (framesShown_ == quitAheadFrame) {
            sectionsAhead_.reset();
            drawQuitAhead();
        }
    });
}

MainMenuScreen::~MainMenuScreen() {
    destroy();
}

// An empty clip marks a menu already taken down, so an explicit call followed by the destructor's
// does the work once.
void MainMenuScreen::destroy() {
    if (!clip) {
        return;
    }
    // Listeners go first, so no button or frame event reaches a half-dismantled menu. The clip
    // goes last, since the setup methods still find their parts in it when undoing their work.
    listeners_.clear();
    sectionsAhead_.reset();
    setupInfo(false);
    setupCustomers(false);
    setupMedals(false);
    setupHelp(false);
    setupCredits(false);
    setupConfirmQuit(false);
    clip->removeFromParent();
    clip.reset();
}

// Works on the open menu's own sections, not on a separate clip. The current section is left out
// because it is already on show.
void MainMenuScreen::drawSectionsAhead() {
    host::Stage* s = clip->stage();
    if (s == nullptr) {
        return;
    }
    for (const MenuSection& m : menuSections) {
        if (m.id != currentSection) {
            s->drawAheadInPlace(section(m.id));
            s->drawLayersAheadInPlace(section(m.id));
        }
    }
    // Their titles in the menu library's title line.
    const quendral::QuendralAPI& api = *gameObj.apiHelper->api;
    for (const MenuSection& m : menuSections) {
        if (m.id != currentSection) {
            s->drawAhead(*quendral::MenuScreen::titleAhead(api, std::string(m.title)));
        }
    }
}

void MainMenuScreen::drawQuitAhead() {
    host::Stage* s = clip->stage();
    if (s == nullptr) {
        return;
    }
    s->drawAheadInPlace(host::requirePart(*clip, "confirmquit"));
    // The confirmation shows over the menu's buttons, disabled; YES leads to the title.
    const quendral::QuendralAPI& api = *gameObj.apiHelper->api;
    // Without screen data for the menu the disabled buttons are skipped, but the title is still
    // asked for.
    if (const auto* menu = api.getScreenData(screenName)) {
        for (const auto& button : quendral::MenuScreen::disabledButtonsAhead(api, *menu)) {
            s->drawAhead(*button);
        }
    }
    gameObj.drawTitleAhead();
}

// Gives a reference, not a pointer, so callers do not check for null: the id must name a movie
// clip in the menu's art.
host::MovieClip& MainMenuScreen::section(std::string_view id) const {
    return host::requirePart<host::MovieClip>(*clip, id);
}

// --- Frame -------------------------------------------------------------------------------

void MainMenuScreen::setSection(std::string_view id) {
    // Choosing the section already shown changes nothing: no new fade and no second metric.
    if (id == currentSection) {
        return;
    }
    // Set before getSectionTitle is called below, as that method reads the title from
    // currentSection.
    currentSection = id;
    for (const MenuSection& s : menuSections) {
        section(s.id).setVisible(s.id == id);
    }
    gameObj.apiHelper->api->setScreenTitle(getSectionTitle());
    host::requirePart<host::MovieClip>(*clip, "fader").gotoAndPlay("fadein");
    gameObj.apiHelper->api->trackCustomMetric(currentSection, "Main Menu");
    // The visit is noted in the user data rather than in this object, since a new menu is made at
    // each opening.
    if (id == "medals" && !gameObj.userData->hasVisitedBadgesScreen) {
        gameObj.userData->hasVisitedBadgesScreen = true;
    }
}

// The table decides the title, which need not be the id in capitals: "medals" gives "BADGES". An
// id outside the table falls back to its own capitals.
std::string MainMenuScreen::getSectionTitle() const {
    for (const MenuSection& s : menuSections) {
        if (s.id == currentSection) {
            return std::string(s.title);
        }
    }
    std::string title = currentSection;
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return title;
}

void MainMenuScreen::closeMainMenuScreen(bool quit) {
    // Kept as a local because the menu, with its gameObj member, can be gone before the last use
    // of game below.
    GameModule& game = gameObj;
    if (quit) {
        // Nothing is saved: the day is played again from the last save. This object is
        // destroyed inside showSplashScreen.
        game.removeGame();
        game.showSplashScreen();
        return;
    }
    // The shown station's music comes back; the serving station has none.
    try {
        for (const StationRow& row : stationTable()) {
            const StationScreen* station = stationScreen(game, row.id);
            if (station && station->isActive()) {
                // The constructor switched the music off, so a station without music is just left
                // silent. The break applies in both cases: the first active station found ends the
                // search.
                if (row.music != Music::None) {
                    game.soundManager->switchMusic(row.music);
                }
                break;
            }
        }
    } catch (const std::exception&) {
        // Asking the stations never keeps the menu open.
    }
    game.removeMenuScreen();
}

// --- Information page --------------------------------------------------------------------

void MainMenuScreen::setupInfo(bool build) {
    host::MovieClip& info = section("info");
    if (!build) {
        // Undoing removes the hat and the arrow handlers only; the texts go with the clip.
        removeHat(hat);
        infoListeners_.clear();
        return;
    }
    const UserData& user = *gameObj.userData;
    showInfoValues(user, info);

    auto& right = host::requirePart(info, "hat_right_btn");
    auto& left = host::requirePart(info, "hat_left_btn");
    infoListeners_.add(right, host::ev::click, [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        changeHat(1);
    });
    infoListeners_.add(left, host::ev::click, [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        changeHat(-1);
    });

    hatsOwned.clear();
    // hatNames and hatShopIDs are read with the same index, so they must keep the same order and
    // length. hatsOwned has no gaps: owning items 0 and 3 puts them at positions 0 and 1.
    for (std::size_t i = 0; i < GameData::hatNames.size(); ++i) {
        // The visor (item 0) is everyone's.
        if (GameData::hatShopIDs[i] == 0 || user.hasBonus(GameData::hatShopIDs[i])) {
            hatsOwned.emplace_back(GameData::hatNames[i]);
        }
    }
    const auto worn = std::find(hatsOwned.begin(), hatsOwned.end(), user.wearingHat);
    // With three hats owned and the third worn, the index is 2 and the tally reads "3/3". A worn
    // hat that is not in the list counts as index 0 here, without wearingHat being rewritten by
    // this method.
    currentHatIndex = worn == hatsOwned.end() ? 0 : static_cast<int>(worn - hatsOwned.begin());
    showHatTally();
    // With a single hat a step would only wrap back to it, so the arrows are hidden.
    if (hatsOwned.size() <= 1) {
        right.setVisible(false);
        left.setVisible(false);
    }
    setupHat();
}

void MainMenuScreen::showHatTally() {
    host::requirePart<host::TextField>(section("info"), "hat_tally_txt")
        .setText(std::to_string(currentHatIndex + 1) + "/" + std::to_string(hatsOwned.size()));
}

// Steps through the owned hats and wraps at both ends: with three hats, +1 from index 2 gives 3
// and so 0, and -1 from index 0 gives 2. The wrap jumps to the far end instead of taking a
// remainder, so step is meant to be 1 or -1.
void MainMenuScreen::changeHat(int step) {
    if (hatsOwned.empty()) {
        return;
    }
    const int count = static_cast<int>(hatsOwned.size());
    int next = currentHatIndex + step;
    if (next < 0) {
        next = count - 1;
    } else if (next >= count) {
        next = 0;
    }
    // Stored before the setupHat calls below, which are given no hat name and have to find the
    // choice through the game.
    gameObj.userData->wearingHat = hatsOwned[static_cast<std::size_t>(next)];
    currentHatIndex = next;
    showHatTally();
    setupHat();
    // The worker wears the new hat everywhere at once.
    for (const StationRow& row : stationTable()) {
        if (!row.showsWorker) {
            continue;
        }
        // A station that gives no screen is skipped.
        if (StationScreen* station = stationScreen(gameObj, row.id)) {
            station->setupHat();
        }
    }
}

// The tacoGame:: prefix picks the shared function; without it the name would find this method,
// which takes no arguments, and the call would not compile.
void MainMenuScreen::setupHat() {
    tacoGame::setupHat(gameObj, section("info"), hat);
}

// --- Quitting ----------------------------------------------------------------------------

void MainMenuScreen::setupConfirmQuit(bool build) {
    auto& panel = host::requirePart<host::MovieClip>(*clip, "confirmquit");
    if (!build) {
        // The handlers are dropped while the buttons they listen to still exist.
        quitListeners_.clear();
        // The loop goes over the members' addresses, so reset empties the members themselves and a
        // second undo finds nothing to do.
        for (auto* button : {&confirmYesButton, &confirmNoButton}) {
            if (*button) {
                (*button)->removeFromParent();
                (*button)->destroy();
                button->reset();
            }
        }
        return;
    }
    confirmYesButton = gameObj.apiHelper->makeButton("YES", "clickYesQuit", confirmButtonWidth);
    confirmNoButton = gameObj.apiHelper->makeButton("NO", "clickNoQuit", confirmButtonWidth);
    auto& holder = host::requirePart<host::DisplayObjectContainer>(panel, "buttons");
    holder.addChild(confirmYesButton);
    holder.addChild(confirmNoButton);
    confirmYesButton->setPosition(0, 0);
    // Placed from the real width of YES: if that is the 80 asked for, NO stands at 80 + 20 = 100.
    confirmNoButton->setPosition(confirmYesButton->width() + confirmButtonGap, 0);
    quitListeners_.add(*confirmYesButton, "clickYesQuit", [this](host::Event&) {
        host::requirePart(*clip, "confirmquit").setVisible(false);
        gameObj.soundManager->playSound("buttonclick.wav");
        // Has to stay the last statement, as the menu is destroyed before this call returns and no
        // member may be used afterwards.
        closeMainMenuScreen(true);
    });
    // Reverses what the QUIT handler in the constructor did: the panel is hidden and the menu's
    // buttons work again.
    quitListeners_.add(*confirmNoButton, "clickNoQuit", [this](host::Event&) {
        host::requirePart(*clip, "confirmquit").setVisible(false);
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.apiHelper->api->enableButtons();
    });
    panel.setVisible(false);
}

}  // namespace tacoGame
