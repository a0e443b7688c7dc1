/*
 * Builds a taco's display tree and moves it from the grill through the build station to the
 * serving place, or throws it away. Boolean flags say which move is on, and two per-frame
 * callbacks, animateSliding and animateTray, read them, ease a position toward its target and
 * clear the flag on arrival. The meat layer made by moveToBuildScreen has to exist before a pour,
 * because later layers stack on it and falling pieces collide with the composite it is drawn into.
 * The tray comes with closing, the delivery slide waits for the tray to settle, and destroy ends
 * each path by dropping handlers, bitmaps and tickets.
 */
#include "tacoGame/models/Taco.h"

#include <algorithm>
#include <cmath>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/events/FrameHandler.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/CounterPlaces.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

namespace {

// Compares the id with the first element of each entry; an empty entry is skipped, since front()
// on it would be undefined.
bool orderHolds(const Order& order, std::string_view id) {
    return std::any_of(order.begin(), order.end(),
                       [&](const auto& entry) { return !entry.empty() && entry.front() == id; });
}

}  // namespace

Taco::Taco(GameModule& game, std::string shell, std::shared_ptr<MeatData> meat,
           host::DisplayObjectContainer& into, double x, double y)
    : gameObj(game), shellType(std::move(shell)), meatData(std::move(meat)) {
    setupTaco(into, x, y);
}

// An earlier explicit destroy makes this call do nothing, because destroyed_ is already set.
Taco::~Taco() {
    destroy();
}

// The order of the addChild calls is the stacking order: shell first, then the landed layers, then
// the pieces still falling. All of them are children of holderClip, so moving or scaling the
// holder carries the whole taco.
void Taco::setupTaco(host::DisplayObjectContainer& into, double x, double y) {
    clip = gameObj.runtime().art().createClip("taco_" + shellType);
    clip->gotoAndStop("closedempty");
    holderClip = std::make_shared<host::Sprite>();
    holderClip->setMouseEnabled(false);
    holderClip->setMouseChildren(false);
    container = &into;
    into.addChild(holderClip);
    holderClip->addChild(clip);
    holderClip->setX(x);
    holderClip->setY(y);
    clip->setX(BuildScreen::tacoX);
    clip->setY(BuildScreen::tacoY);
    tacoTrayTargetY = BuildScreen::tacoY;

    bakedBlobs = std::make_shared<host::Sprite>();
    fallingBlobs = std::make_shared<host::Sprite>();
    fallingBlobsHolder = std::make_shared<host::Sprite>();
    for (const auto& s : {bakedBlobs, fallingBlobs, fallingBlobsHolder}) {
        s->setMouseEnabled(false);
        s->setMouseChildren(false);
    }
    fallingBlobsHolder->addChild(fallingBlobs);
    holderClip->addChild(bakedBlobs);
    holderClip->addChild(fallingBlobsHolder);

    bakedBMP = std::make_shared<host::BitmapData>(compositeWidth, compositeHeight, true, 0);
    // Nothing has been poured yet, so these filters come from the plain Topping record;
    // adjustFallingLayer replaces them when the falling pieces return from a layer for another
    // item.
    fallingBlobs->setFilters(layerFilters());
    sauceNodeDistributions = {};
    sauceNodeTally = 0;
    holderClip->setScale(grillScale);
}

void Taco::sendOffGrill() {
    isGrillSliding = true;
    // A handler that is still running reads the flag by itself; a second one is not needed.
    if (!sliding_.active()) {
        sliding_ =
            frameHandler(gameObj, *holderClip, WhilePaused::moves, [this] { animateSliding(); });
    }
}

// One step of whichever slide is on. The flags are tested in a fixed order, grill, then build
// station, then throw-away, so a throw-away asked for during an earlier slide starts once that
// slide has cleared its flag.
void Taco::animateSliding() {
    double x = holderClip->x();
    if (isGrillSliding) {
        const bool arrived = easeToward(x, offGrillX, grillSlideEase);
        holderClip->setX(x);
        if (arrived) {
            isGrillSliding = false;
            sliding_.reset();
        }
    } else if (isSliding) {
        const bool arrived = easeToward(x, 0, slideEase);
        holderClip->setX(x);
        if (arrived) {
            isSliding = false;
            // Shell and lid play "open" together, and not before the taco has come to rest at x 0.
            clip->gotoAndPlay("open");
            if (topClip) {
                topClip->gotoAndPlay("open");
            }
        }
    } else if (isThrowingAway) {
        const bool arrived = easeToward(x, offGrillX, grillSlideEase);
        holderClip->setX(x);
        if (arrived) {
            sliding_.reset();
            destroy();
            // Lets go of this taco (released once the running tick returns); touch nothing after.
            if (gameObj.buildScreen) {
                gameObj.buildScreen->forgetThrownTaco(*this);
            }
        }
    }
}

void Taco::moveToBuildScreen() {
    BuildScreen& station = *gameObj.buildScreen;
    container = &station.tacoholder();
    container->addChild(holderClip);
    holderClip->setScale(1);
    holderClip->setX(offBuildX);
    holderClip->setY(0);
    // Both flags matter: animateSliding tests the grill flag first, so leaving it set would pull
    // the taco toward x 640 instead of 0.
    isSliding = true;
    isGrillSliding = false;
    createMeatLayer();
    // From here screenUpdate drives the slide by calling animateSliding itself; a grill handler
    // left running would step the taco twice in a frame.
    sliding_.reset();
    gameObj.soundManager->playSound("trayslide.wav");
}

// Makes layer 0 out of ready-made meat art, chosen by the cuts (which clip) and the grill time
// (which frame). The drawing adds nothing to the layer's tally or bins, which stay at zero.
void Taco::createMeatLayer() {
    const std::string& meat = meatData->meatType;
    addLayer(meat);
    const MeatManager& meats = *gameObj.meatManager;
    const int k = meats.cutArtIndex(meat, meatData->getCuts());
    auto art = gameObj.runtime().art().createClip("meat_" + meat + "_intaco" + std::to_string(k));
    art->gotoAndStop(meats.donenessFrame(meat, meatData->totalGrillTime));
    // Layer bitmaps share the holder's origin, so the art is drawn at the shell's offset to line
    // up with the shell clip.
    layerBMPs[0]->draw(*art,
                       host::Matrix::compose(BuildScreen::tacoX, BuildScreen::tacoY, 1, 1, 0));
    // The composite needs the meat before the first pour, or pieces would fall through it to the
    // floor.
    redrawMainBitmap();

    topClip = gameObj.runtime().art().createClip("taco_" + shellType + "_close");
    topClip->setX(clip->x());
    topClip->setY(clip->y());
    // Added after bakedBlobs and the falling pieces, so it covers them; later layers go inside
    // bakedBlobs and therefore stay under the lid.
    holderClip->addChild(topClip);
    topClip->gotoAndStop("closed");
}

// Pushes one entry onto each of the six parallel lists, so the returned index is valid in all of
// them. Any change that adds to or removes from one list must do the same to the others.
std::size_t Taco::addLayer(const std::string& id) {
    auto bmp = std::make_shared<host::BitmapData>(compositeWidth, compositeHeight, true, 0);
    auto shown = std::make_shared<host::Bitmap>(bmp, false);
    auto holder = std::make_shared<host::Sprite>();
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    holder->addChild(shown);
    holder->setFilters(layerFilters());
    layerTypes.push_back(id);
    layerBMPs.push_back(bmp);
    layerBitmapHolders.push_back(shown);
    layerMCHolders.push_back(holder);
    layerNodeTallies.push_back(0);
    layerNodeDistributions.push_back(Bins{});
    bakedBlobs->addChild(holder);
    return layerTypes.size() - 1;
}

std::vector<host::Filter> Taco::layerFilters() {
    // The huge strength with a blur of barely a pixel turns the glow into a thin hard edge.
    const host::GlowFilter outline{.color = 0x000000,
                                   .alpha = 1,
                                   .blurX = 1.2,
                                   .blurY = 1.2,
                                   .strength = 1000,
                                   .quality = 1,
                                   .inner = false,
                                   .knockout = false};
    if (!toppingIsSauce()) {
        return {outline};
    }
    // A sauce keeps the outline's shape and changes just its colour, then adds the inner shadow.
    host::GlowFilter glow = outline;
    glow.color = getToppingData().sauceGlowColor;
    return {glow, host::DropShadowFilter{.distance = 5,
                                         .angle = 282,
                                         .color = 0x000000,
                                         .alpha = 1,
                                         .blurX = 12,
                                         .blurY = 12,
                                         .strength = 0.26,
                                         .quality = 1,
                                         .inner = true,
                                         .knockout = false,
                                         .hideObject = false}};
}

void Taco::finishTaco() {
    closeTaco();
    isClosed = true;
}

void Taco::closeTaco() {
    if (topClip) {
        topClip->gotoAndPlay("close");
    }
    clip->gotoAndPlay("close");
    addTray();
}

// One tray per taco: a second call finds trayClip set and returns, so the slide and its sound do
// not restart.
void Taco::addTray() {
    if (trayClip) {
        return;
    }
    host::ArtLibrary& art = gameObj.runtime().art();
    trayClip = art.createClip("foodtrayMC");
    trayClip->setX(trayStartX);
    trayClip->setY(trayTargetY);
    // Index 0 puts the tray under the shell, while the ticket clip is appended last and lies above
    // the lid.
    holderClip->addChildAt(trayClip, 0);
    trayTicketClip = art.createClip("foodtrayticketMC");
    trayTicketClip->setX(trayClip->x());
    trayTicketClip->setY(trayClip->y());
    holderClip->addChild(trayTicketClip);
    // First target of the bounce: 0 - 50 = -50, above the resting height of -30.
    tacoTrayTargetY = 0 - tacoTrayBounceDistY;
    animatingTrayIn = true;
    tray_ = frameHandler(gameObj, *trayClip, WhilePaused::moves, [this] { animateTray(); });
    gameObj.soundManager->playSound("trayslide.wav");
}

// Tray in, tray out, then the request for the next station. The incoming phase is tested first, so
// a delivery started early waits until the tray has settled.
void Taco::animateTray() {
    if (animatingTrayIn) {
        double trayX = trayClip->x();
        const bool trayArrived = easeToward(trayX, trayTargetX, trayEase);
        trayClip->setX(trayX);
        double y = holderClip->y();
        const bool holderArrived = easeToward(y, tacoTrayTargetY, trayEase);
        holderClip->setY(y);
        // The tray is a child of the holder, so the holder's rise is subtracted to keep it level:
        // with the holder at -50 the tray sits at 242 + 50 = 292, which is still 242 outside.
        trayClip->setY(trayTargetY - y);
        bool settled = false;
        if (holderArrived) {
            // Reaching -50 only swaps the target to -30; the taco counts as settled on a later
            // arrival there.
            if (tacoTrayTargetY != tacoOnTrayTargetY) {
                tacoTrayTargetY = tacoOnTrayTargetY;  // drop back 20 pixels
            } else {
                settled = true;
            }
        }
        if (trayArrived && settled) {
            animatingTrayIn = false;
            // If delivery was asked for meanwhile, the handler must live on to run the outgoing
            // phase.
            if (!animatingTrayOut) {
                quendral::Tracer::debug("FIX for early attachment of ticket.");
                tray_.reset();
            }
        }
    } else if (animatingTrayOut) {
        double x = holderClip->x();
        // The holder moves by 720 - 90 = 630, which brings the tray, resting at 90 inside it, back
        // to 720.
        const bool arrived = easeToward(x, trayStartX - trayTargetX, trayEase);
        holderClip->setX(x);
        if (arrived) {
            animatingTrayOut = false;
            askingForServing = true;
        }
    }
    // A change of station that still runs drops the request, and the customer would never be
    // served: ask on every frame until the HUD has taken it.
    if (askingForServing) {
        GameHUD* hud = gameObj.hud.get();
        // With no HUD there is nobody to ask, so the request is dropped and the handler ends.
        if (!hud) {
            askingForServing = false;
            tray_.reset();
        } else if (!hud->duringTransition) {
            hud->startTransition(StationId::giveOrder);
        }
        if (hud && hud->changeRunningTo(StationId::giveOrder)) {
            askingForServing = false;
            tray_.reset();
        }
    }
    // The ticket clip is a sibling of the tray, so its position is copied on each tick to make it
    // ride along.
    if (trayTicketClip) {
        trayTicketClip->setX(trayClip->x());
        trayTicketClip->setY(trayClip->y());
    }
}

void Taco::acceptTicket(std::shared_ptr<Ticket> ticket) {
    incomingTicket = std::move(ticket);
}

void Taco::attachTicket(std::shared_ptr<Ticket> ticket) {
    if (gameObj.hud) {
        gameObj.hud->disableStationButtons();
    }
    // The ticket is stored before incomingTicket is cleared, so holdsTicket stays true throughout
    // the handover.
    attachedTicket = std::move(ticket);
    incomingTicket.reset();
}

void Taco::startDeliveringTray() {
    animatingTrayOut = true;
    // The handler usually ended when the tray settled and is made anew here; if it still runs, the
    // flag alone is enough. Without a tray nothing moves.
    if (trayClip && !tray_.active()) {
        tray_ = frameHandler(gameObj, *trayClip, WhilePaused::moves, [this] { animateTray(); });
    }
    gameObj.soundManager->playSound("trayslide.wav");
}

void Taco::moveToGiveOrder() {
    const auto at = servingTrayPlace(gameObj);
    // Without a serving place the taco keeps its present parent and position.
    if (!at) {
        return;
    }
    container = at->holder;
    container->addChild(holderClip);
    holderClip->setScale(at->scale);
    holderClip->setX(at->x);
    holderClip->setY(at->y);
}

void Taco::startThrowingAway() {
    isThrowingAway = true;
    if (!sliding_.active()) {
        sliding_ =
            frameHandler(gameObj, *holderClip, WhilePaused::moves, [this] { animateSliding(); });
    }
}

// Sets destroyed_ before anything else, so a call back into destroy during the teardown returns at
// once. Handlers go before the clips and bitmaps they use. The layer types, tallies and bins are
// kept, so getValidToppings still answers afterwards.
void Taco::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    stopPouringSound();
    sliding_.reset();
    tray_.reset();
    if (bakedBMP) {
        bakedBMP->dispose();
        // With the composite gone, hitsPile answers false and both redraws return early.
        bakedBMP.reset();
    }
    // A failure in here is logged and the teardown goes on, so the lists are still emptied and the
    // ticket is still removed.
    try {
        for (std::size_t i = 0; i < layerMCHolders.size(); ++i) {
            layerMCHolders[i]->removeFromParent();
            layerBitmapHolders[i]->removeFromParent();
            layerBMPs[i]->dispose();
        }
    } catch (const std::exception&) {
        quendral::Tracer::error("Error cleaning up Taco clips and bitmaps.");
    }
    layerMCHolders.clear();
    layerBitmapHolders.clear();
    layerBMPs.clear();
    coords.clear();
    if (fallingBlobs) {
        fallingBlobs->removeChildren();
        fallingBlobs->graphics().clear();
    }
    if (holderClip) {
        holderClip->removeFromParent();
    }
    clip.reset();
    if (attachedTicket) {
        if (gameObj.ticketManager) {
            gameObj.ticketManager->removeTicket(*attachedTicket);
        }
        attachedTicket.reset();
    }
    incomingTicket.reset();
}

// Goes through the layers, not the distinct items: with cheese, onions, cheese stacked and cheese
// ordered, it returns cheese twice. Layer 0 is included, so an ordered meat is listed too.
std::vector<std::string> Taco::getValidToppings(const Order& order) const {
    std::vector<std::string> valid;
    for (const std::string& id : layerTypes) {
        if (orderHolds(order, id)) {
            valid.push_back(id);
        }
    }
    return valid;
}

// An empty string means that the order does not hold this shell; getValidMeat answers in the same
// way.
std::string Taco::getValidShell(const Order& order) const {
    return orderHolds(order, shellType) ? shellType : std::string();
}

std::string Taco::getValidMeat(const Order& order) const {
    return orderHolds(order, meatData->meatType) ? meatData->meatType : std::string();
}

}  // namespace tacoGame
