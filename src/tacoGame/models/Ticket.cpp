/*
 * Moves an order ticket between the hanger, the rail and a taco's tray through flags, target
 * values and one frame handler. A press starts a drag, and the release picks a destination, whose
 * moveTo method sets the targets and isMoving. The frame handler then follows the drag or eases
 * toward the targets, and removes itself on arrival. Tickets share the manager's hangerTicket,
 * which says who occupies the hanger. A tray drop reserves the taco at once, but attaching and
 * delivery wait until the glide ends.
 */
#include "tacoGame/models/Ticket.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/events/FrameHandler.h"

#include <algorithm>
#include <cmath>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Event.h"
#include "host/Geometry.h"
#include "host/MovieClip.h"
#include "host/Random.h"
#include "host/TextField.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/TicketTray.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

namespace {

constexpr double stageWidth = 640;
constexpr double stageHeight = 480;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The HUD's shown station is the build station and its taco can take a ticket now.
bool trayTakesTicket(const GameModule& game, const TrayView& tray) {
    return game.hud && game.hud->currentStation == StationId::build && tray.ticketClip &&
           !tray.taken;
}

// The tray's ticket column is marked only while the held ticket would be taken there.
void showTrayColumn(const GameModule& game, bool shown) {
    if (game.hud) {
        host::requirePart(*game.hud->clip, "tray_column").setVisible(shown);
    }
}

}  // namespace

// Pads only 0 to 9: 7 gives "07", 12 gives "12", and a negative number keeps its sign without
// padding.
std::string ticketNumberText(int number) {
    std::string text = number >= 0 && number < 10 ? "0" : "";
    text += std::to_string(number);
    return text;
}

std::shared_ptr<Ticket> Ticket::create(GameModule& game, int customerType, int ticketNumber) {
    std::shared_ptr<Ticket> ticket(new Ticket(game, customerType, ticketNumber));
    ticket->setupTicket();
    return ticket;
}

Ticket::Ticket(GameModule& game, int type, int number)
    : gameObj(game), customerType(type), ticketNumber(number) {}

Ticket::~Ticket() = default;

void Ticket::setupTicket() {
    clip = gameObj.runtime().art().createClip(artSymbol);
    for (int i = 0; i < slotCount; ++i) {
        host::requirePart(*clip, "topping" + std::to_string(i)).setVisible(false);
    }
    host::requirePart<host::TextField>(*clip, "number_txt").setText(ticketNumberText(ticketNumber));
    order = gameObj.customerData->getCustomerOrder(customerType);
    container =
        &host::requirePart<host::DisplayObjectContainer>(*gameObj.hud->clip, "ticket_holder");
    container->addChild(clip);
    clip->setScale(1);
    clip->setX(hangerX);
    clip->setY(startingY);
    press_ =
        host::ScopedListener(*clip, host::ev::mouseDown, [this](host::Event&) { clickTicket(); });
    clip->setButtonMode(true);
    clip->setUseHandCursor(true);
    clip->setMouseChildren(false);
    // Set before the ticket starts moving: until finishDrawingTicket() clears it, clicks are
    // refused and no other ticket can displace this one from the hanger.
    isDrawingOrder = true;
    moveToHanger();
}

// These getters read the clip directly, so they must not be called after destroy(), which clears
// it.
double Ticket::x() const {
    return clip->x();
}
double Ticket::y() const {
    return clip->y();
}
double Ticket::scale() const {
    return clip->scaleX();
}

void Ticket::drawTicketDetails(std::size_t i) {
    // An index past the order or past the last slot, or an empty item, leaves the slot hidden as
    // setupTicket() left it.
    if (i >= order.size() || i >= static_cast<std::size_t>(slotCount) || order[i].empty()) {
        return;
    }
    auto& slot = host::requirePart<host::MovieClip>(*clip, "topping" + std::to_string(i));
    slot.setVisible(true);
    slot.gotoAndStop(order[i].front());
    host::requirePart<host::MovieClip>(slot, "extras").gotoAndStop(order[i].front());
}

void Ticket::finishDrawingTicket() {
    isDrawingOrder = false;
}

void Ticket::startFrameHandler() {
    // A running handler is kept, so a release followed by a move carries on with the handler that
    // served the drag.
    if (!frame_.active()) {
        frame_ =
            frameHandler(gameObj, *clip, WhilePaused::moves, [this] { updateTicketPosition(); });
    }
}

void Ticket::moveToHanger() {
    targetX = hangerX;
    targetY = hangerY;
    targetScale = hangerScale;
    isMoving = true;
    startFrameHandler();
    // Advances training only when it is waiting for this very step, so hanging a ticket at another
    // time changes nothing there.
    if (trainingAt(gameObj, TrainingStep::ticketToHanger)) {
        gameObj.nextTrainingStep();
    }
}

void Ticket::moveToLine() {
    const double r = gameObj.runtime().random().next();
    // With r from 0 up to 1 this lands between 404 and 433; r = 0.5 gives 433 - 15 = 418. The
    // spread keeps tickets from all stacking on one spot.
    moveToLine(lineEndX - std::floor(r * 30));
}

void Ticket::moveToLine(double x) {
    targetX = std::clamp(x, lineStartX, lineEndX);
    targetY = lineY;
    targetScale = lineScale;
    isMoving = true;
    startFrameHandler();
    if (trainingAt(gameObj, TrainingStep::ticketToRail)) {
        gameObj.nextTrainingStep();
    }
}

void Ticket::moveToTray() {
    const auto tray = currentTray(gameObj);
    // Without a tray the ticket goes to the rail at its present x, and isOnTray stays false so it
    // can be grabbed again.
    if (!tray || !tray->ticketClip) {
        moveToLine(x());
        return;
    }
    // The taco takes the ticket now, so no second drop takes its place while this one glides.
    trayTaco_ = tray->taco;
    acceptTicketOn(*tray->taco, shared_from_this());
    // Read before the clip changes parent, then reduced by the holder and tray offsets so the
    // ticket doesn't jump. For example, x 80 with holderX 50 and trayX 10 becomes 20 in the tray's
    // coordinates.
    const double onScreenX = x();
    const double onScreenY = y();
    // container must follow the new parent, because destroy() compares the two.
    container = tray->ticketClip;
    container->addChild(clip);
    clip->setX(onScreenX - (tray->holderX + tray->trayX));
    clip->setY(onScreenY - (tray->holderY + tray->trayY));
    targetX = trayX;
    targetY = trayY;
    targetScale = trayScale;
    isMoving = true;
    isOnTray = true;
    startFrameHandler();
    if (trainingAt(gameObj, TrainingStep::ticketOnTray)) {
        gameObj.nextTrainingStep();
    }
}

bool Ticket::canClickInTraining() const {
    return trainingAllows(gameObj, &TrainingRow::grabsTicket);
}

void Ticket::clickTicket() {
    if (gameObj.isPaused || isDragging || isMoving || isDrawingOrder || isOnTray ||
        !canClickInTraining()) {
        return;
    }
    TicketManager& manager = *gameObj.ticketManager;
    // Frees the hanger as soon as the drag begins; releaseTicket() claims it again if the ticket
    // is dropped back there.
    if (manager.hangerTicket.get() == this) {
        manager.hangerTicket.reset();
    }
    isDragging = true;
    isMoving = false;
    // The last two values are a width and a height, so the drag spans x 22 to 566 and y 15 to 335.
    clip->startDrag(true, host::Rect{minGrabX, minGrabY, maxGrabX, maxGrabBoundsY});
    startFrameHandler();
    if (container) {
        container->setChildIndex(*clip, container->numChildren() - 1);
    }
    // Listens on the game rather than the clip, so letting go counts even when the pointer is no
    // longer over the ticket.
    release_ =
        host::ScopedListener(gameObj, host::ev::mouseUp, [this](host::Event&) { releaseTicket(); });
    gameObj.soundManager->playSound("grabticket.wav");
}

void Ticket::releaseTicket() {
    isDragging = false;
    isMoving = false;
    clip->stopDrag();
    showTrayColumn(gameObj, false);
    gameObj.soundManager->playSound("dropticket.wav");
    release_.reset();

    const double px = x();
    const double py = y();
    TicketManager& manager = *gameObj.ticketManager;
    // The hanger zone is x between 468 and 628 and y above 285. It is tested first, then the tray,
    // and the rail takes whatever is left.
    if (px > hangerX - 90 && px < hangerX + 70 && py < hangerY + 227) {
        const auto& hanging = manager.hangerTicket;
        if (!hanging || !hanging->isDrawingOrder) {
            if (hanging && hanging.get() != this) {
                // hanging is a reference to the manager's slot, so the old ticket has to be sent
                // to the rail before the slot is overwritten below.
                hanging->moveToLine();
            }
            manager.hangerTicket = shared_from_this();
            moveToHanger();
        } else {
            // The ticket on the hanger is still being written and keeps its place, so this one
            // goes to the rail instead.
            moveToLine();
        }
        return;
    }
    const auto tray = currentTray(gameObj);
    if (tray && trayTakesTicket(gameObj, *tray) && !tray->slidingOut && px >= trayBoundsLeftX &&
        px <= trayBoundsRightX && py >= trayBoundsTopY) {
        moveToTray();
        return;
    }
    moveToLine(px);
}

void Ticket::updateTicketPosition() {
    if (isDragging) {
        dragStep();
    } else if (isMoving) {
        easeStep();
    } else {
        frame_.reset();
    }
}

void Ticket::dragStep() {
    const double px = x();
    const double py = y();
    // Scale grows with y from 0.25 at 15 to 1 at 180, and with x from 0.25 at 458 to 1 at 558; the
    // larger wins. At y 97.5 and x 300 that is 0.625.
    const double a = clamp01((py - minGrabY) / (maxGrabY - minGrabY));
    double s = minGrabScale + (maxGrabScale - minGrabScale) * a;
    const double b = clamp01((px - minGrabZoomX) / (hangerX - minGrabZoomX));
    s = std::max(s, minGrabScale + (maxGrabScale - minGrabScale) * b);
    const auto tray = currentTray(gameObj);
    const bool takes = tray && trayTakesTicket(gameObj, *tray) && !tray->slidingOut;
    showTrayColumn(gameObj, takes);
    // A tray sliding in already accepts a drop, but the shrink waits until it has settled.
    if (takes && !tray->slidingIn) {
        const double tx = tray->holderX + tray->trayX + trayX;
        const double ty = tray->holderY + tray->trayY + trayY;
        const double d = std::hypot(px - tx, py - ty);
        if (d < trayShrinkDistance) {
            // Caps the scale by distance to the ticket's resting place on the tray: 75 away allows
            // at most 0.625, and 0 away gives 0.25.
            s = std::min(s, minGrabScale + (maxGrabScale - minGrabScale) * d / trayShrinkDistance);
        }
    }
    clip->setScale(s);
    const double mx = gameObj.mouseX();
    const double my = gameObj.mouseY();
    // Leaving the stage counts as a drop at the ticket's last position, so a drag can't go on
    // waiting for a mouse-up outside it.
    if (mx < 0 || mx > stageWidth || my < 0 || my > stageHeight) {
        releaseTicket();
    }
}

void Ticket::easeStep() {
    double nx = clip->x();
    double ny = clip->y();
    double ns = clip->scaleX();
    const bool xArrived = easeToward(nx, targetX, moveEase);
    const bool yArrived = easeToward(ny, targetY, moveEase);
    easeToward(ns, targetScale, scaleEase);
    clip->setX(nx);
    clip->setY(ny);
    clip->setScale(ns);
    // Only x and y decide arrival; a scale still short of its target is snapped to it below.
    if (!xArrived || !yArrived) {
        return;
    }
    clip->setScale(targetScale);
    isMoving = false;
    frame_.reset();
    if (isOnTray) {
        // The taco stored at the drop is used, not the current one, which may have changed during
        // the glide. If it is gone, nothing is delivered.
        if (auto taco = trayTaco_.lock()) {
            attachAndDeliver(*taco, shared_from_this());
        }
    }
}

void Ticket::destroy() {
    if (isDragging) {
        showTrayColumn(gameObj, false);
    }
    // The listeners capture a bare this, so they are dropped first. A second call finds no clip
    // and returns.
    press_.reset();
    release_.reset();
    frame_.reset();
    if (!clip) {
        return;
    }
    if (clip->parent() != nullptr && clip->parent() == container) {
        container->removeChild(*clip);
    } else {
        quendral::Tracer::error("Error removing ticket from parent");
        clip->removeFromParent();
    }
    clip.reset();
    container = nullptr;
}

}  // namespace tacoGame
