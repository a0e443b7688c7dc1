/*
 * Keeps the grill's pans, burners and shells, and makes the tacos that the build station queues.
 * The constructor stacks the drawing layers, puts a pan out for each meat the user has and makes
 * the two tools; afterwards each update runs the pans and fits the sizzling sound to how many are
 * grilling. Pans may remove themselves through removePan during their own update, so the list is
 * copied before it is walked. Burner bonuses are read again on each activation.
 */
#include "tacoGame/screens/GrillScreen.h"

#include <algorithm>
#include <iterator>

#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/ItemTable.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/GrillTools.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

GrillScreen::GrillScreen(GameModule& game) : StationScreen(game, StationId::grill) {
    backpansMC = std::make_shared<host::Sprite>();
    backburnersMC = std::make_shared<host::Sprite>();
    frontburnersMC = std::make_shared<host::Sprite>();
    tacoholderMC = std::make_shared<host::Sprite>();
    movingMC = std::make_shared<host::Sprite>();
    backpansMC->setName("backpansMC");
    backburnersMC->setName("backburnersMC");
    frontburnersMC->setName("frontburnersMC");
    tacoholderMC->setName("tacoholderMC");
    movingMC->setName("movingMC");
    auto& holder = host::requirePart<host::DisplayObjectContainer>(*clip, "panholder");
    // Slots are stored at the same index as their shell in kShells, which shellSlot relies on.
    for (std::size_t i = 0; i < kShells.size(); ++i) {
        shellSlots_[i] =
            &host::requirePart<host::MovieClip>(*clip, "taco_" + std::string(kShells[i]));
    }
    fastCover_ = &host::requirePart(*clip, "fast_cover");
    slowCover_ = &host::requirePart(*clip, "slow_cover");
    // Children added later are drawn on top, so this order puts the pans at the bottom and
    // movingMC above the rest.
    for (const auto& layer : {backpansMC, backburnersMC, frontburnersMC, tacoholderMC, movingMC}) {
        holder.addChild(layer);
    }
    for (const Meat& meat : kMeats) {
        if (gameObj.userData->hasTopping(meat.id)) {
            addPan(std::string(meat.id));
        }
    }
    // The flames start out of step with each other.
    for (int i = 1; i <= flameCount; ++i) {
        // Flames 1, 2 and 3 start at those frames. Flame 4 gives 0, which is not a frame, so it is
        // raised to 1.
        host::requirePart<host::MovieClip>(*clip, "flame" + std::to_string(i))
            .gotoAndPlay(std::max(1, i % 4));
    }
    checkBurners();
    spatula = std::make_unique<Spatula>(gameObj, *backpansMC);
    knife = std::make_unique<Knife>(gameObj, *backpansMC);
    for (std::string_view shell : kShells) {
        shellSlot(shell)->setVisible(gameObj.userData->hasTopping(shell));
    }
    if (gameObj.soundManager) {
        grillSound = gameObj.soundManager->playSound("grillburger.wav", true, 0);
    }
}

// Defined here, where the pan and tool headers are included, so the members are destroyed with
// their full types known.
GrillScreen::~GrillScreen() = default;

// Gives null for a name that is not in kShells.
host::MovieClip* GrillScreen::shellSlot(std::string_view shell) const {
    for (std::size_t i = 0; i < kShells.size(); ++i) {
        if (kShells[i] == shell) {
            return shellSlots_[i];
        }
    }
    return nullptr;
}

// Only turns burners on, so calling it again is harmless. The flags decide in isBurnerFree; the
// covers are just the picture.
void GrillScreen::checkBurners() {
    if (gameObj.userData->hasBonus("topburner")) {
        hasTopBurner = true;
        fastCover_->setVisible(false);
    }
    if (gameObj.userData->hasBonus("bottomburner")) {
        hasBottomBurner = true;
        slowCover_->setVisible(false);
    }
}

void GrillScreen::onActivate() {
    if (gameObj.hud) {
        gameObj.hud->hideTimerAlerts();
    }
    for (host::MovieClip* slot : shellSlots_) {
        slot->gotoAndPlay("refill");
    }
    checkBurners();
    spatula->checkForGold();
    knife->checkForGold();
    // Gives each visit a new chance to switch after a taco; canSwitchAfterTaco can only take it
    // away.
    switchAfterTaco = true;
}

void GrillScreen::updateScreen() {
    // A pan may leave the list during its own update; every pan there at the start is updated
    // once, and one removed meanwhile is skipped.
    const std::vector<std::shared_ptr<Pan>> snapshot = pans;
    int grilling = 0;
    for (const auto& pan : snapshot) {
        if (!pan->clip) {
            continue;
        }
        pan->updatePan();
        // The clip is checked again because updatePan may have destroyed this pan.
        if (pan->clip && pan->isGrilling) {
            ++grilling;
        }
    }
    if (!grillSound) {
        return;
    }
    const double target = grilling / fullVolumePans;
    double level = grillVolume;
    // The volume moves one step per update towards the target, so a pan set down or taken off
    // fades in or out instead of jumping.
    if (target > level) {
        level += volumeStep;
    } else if (target < level) {
        level -= volumeStep;
    }
    if (isActive()) {
        grillVolume = level;
        grillSound->setVolume(grillVolume);
    } else {
        // grillVolume is left alone while another station shows, so the fade goes on from its old
        // level on return.
        grillSound->setVolume(grilling > 0 ? hiddenVolume : 0);
    }
}

// Silences the channel but keeps grillVolume, so the next updateScreen brings the sound back.
void GrillScreen::quietSoundWhenPaused() {
    if (grillSound) {
        grillSound->setVolume(0);
    }
}

// Also called from the constructor, so the HUD is checked for null before its tip is touched.
void GrillScreen::addPan(const std::string& meat) {
    pans.push_back(std::make_shared<Pan>(gameObj, meat, *backpansMC));
    if (gameObj.training && gameObj.trainingStep == 10) {
        gameObj.nextTrainingStep();
    }
    if (gameObj.hud && gameObj.hud->whichContextTraining == "chicken" && meat == "chicken") {
        gameObj.hud->removeContextTraining();
    }
}

// Takes the pan off the list and destroys it; a pan that is not listed is still destroyed.
void GrillScreen::removePan(Pan& pan) {
    const auto it = std::find_if(pans.begin(), pans.end(),
                                 [&](const std::shared_ptr<Pan>& p) { return p.get() == &pan; });
    std::shared_ptr<Pan> keep;
    if (it != pans.end()) {
        keep = *it;  // alive until this returns, also when removed from its own update
        pans.erase(it);
    }
    pan.destroy();
}

// The pan passed in does not block its own spot, so it can be put back where it stands. Null makes
// every grilling pan count.
bool GrillScreen::isBurnerFree(int column, int row, const Pan* pan) const {
    bool free = true;
    for (const auto& p : pans) {
        if (p->isGrilling && p->grillSpotX == column && p->grillSpotY == row && p.get() != pan) {
            free = false;
        }
    }
    // Spots (2, 0) and (2, 1) need their bonus burner and are refused without it, even when empty.
    if (column == 2 && row == 0 && !hasTopBurner) {
        return false;
    }
    if (column == 2 && row == 1 && !hasBottomBurner) {
        return false;
    }
    return free;
}

// The taco is shared with the build station's queue, which is where it goes on from here. Both the
// build screen and the HUD must exist already.
std::shared_ptr<Taco> GrillScreen::createTaco(const std::string& shell,
                                              std::shared_ptr<MeatData> meat, double x, double y) {
    auto taco = std::make_shared<Taco>(gameObj, shell, std::move(meat), *tacoholderMC,
                                       x + shellNudgeX, y + shellNudgeY);
    gameObj.buildScreen->tacoQueue.push_back(taco);
    GameHUD& hud = *gameObj.hud;
    // During a change of station the tabs are left as they are.
    if (hud.currentStation == StationId::grill && !hud.duringTransition) {
        hud.disableStationButtons();
    }
    return taco;
}

// Once a grilling pan is found waiting to be cut, flipped or removed, the answer stays false until
// the next activation, even after that pan has been seen to.
bool GrillScreen::canSwitchAfterTaco() {
    if (!switchAfterTaco) {
        return false;
    }
    for (const auto& pan : pans) {
        if (pan->isGrilling && (pan->readyToCut || pan->readyToFlip || pan->readyToRemove)) {
            switchAfterTaco = false;
            return false;
        }
    }
    return true;
}

void GrillScreen::resetShells() {
    for (host::MovieClip* slot : shellSlots_) {
        // Refills only the slots that were taken; activation refills all of them.
        if (slot->currentFrameLabel() == "gone") {
            slot->gotoAndPlay("refill");
        }
    }
}

void GrillScreen::onDestroy() {
    if (grillSound) {
        grillSound->stop();
        grillSound.reset();
    }
    for (const auto& pan : pans) {
        // Calls destroy directly because removePan would erase from the list while it is being
        // walked.
        pan->destroy();
    }
    pans.clear();
    for (const auto& layer : {backpansMC, backburnersMC, frontburnersMC, tacoholderMC, movingMC}) {
        layer->removeFromParent();
    }
    if (spatula) {
        spatula->destroy();
    }
    if (knife) {
        knife->destroy();
    }
}

}  // namespace tacoGame
