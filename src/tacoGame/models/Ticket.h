#pragma once
// One order ticket: written during the recital, then hung on the hanger or the rail of the
// HUD's ticket holder, dragged by the player, and dropped onto a finished taco's tray, where it
// rides to the serving station and names the customer served.
#include <memory>
#include <string>

#include "host/ScopedListener.h"
#include "tacoGame/data/CustomerDataFile.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class DisplayObjectContainer;
class MovieClip;
}  // namespace host

namespace tacoGame {

class GameModule;
class Taco;

class Ticket : public std::enable_shared_from_this<Ticket> {
  public:
    static constexpr const char* artSymbol = "ticketMC";

    // Made by the ticket manager only: set-up eases the ticket down onto the hanger, which
    // needs the ticket to be shared already.
    static std::shared_ptr<Ticket> create(GameModule& game, int customerType, int ticketNumber);
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    // Shows order item i on slot i.
    void drawTicketDetails(std::size_t i);
    // The order is written: the ticket can be picked up.
    void finishDrawingTicket();

    void moveToHanger();
    // Somewhere near the rail's end without x; clamped to the rail with one.
    void moveToLine();
    void moveToLine(double x);
    void moveToTray();

    void clickTicket();
    void releaseTicket();
    void updateTicketPosition();
    bool canClickInTraining() const;

    void destroy();

    // Position and scale in the holder's coordinates.
    double x() const;
    double y() const;
    double scale() const;

    GameModule& gameObj;
    const int customerType;
    const int ticketNumber;
    Order order;
    std::shared_ptr<host::MovieClip> clip;
    host::DisplayObjectContainer* container = nullptr;

    double targetX = 0;
    double targetY = 0;
    double targetScale = 0;
    bool isDragging = false;
    bool isMoving = false;
    bool isDrawingOrder = false;
    bool isOnTray = false;

    static constexpr double hangerX = 558;
    static constexpr double hangerY = 58;
    static constexpr double hangerScale = 1;
    static constexpr double startingY = -242;
    static constexpr double lineStartX = 22;
    static constexpr double lineEndX = 433;
    static constexpr double lineY = 20;
    static constexpr double lineScale = 0.25;
    static constexpr double trayX = -22;
    static constexpr double trayY = -12;
    static constexpr double trayScale = 0.3;
    static constexpr double minGrabScale = 0.25;
    static constexpr double maxGrabScale = 1;
    static constexpr double minGrabY = 15;
    static constexpr double maxGrabY = 180;
    static constexpr double minGrabZoomX = 458;
    static constexpr double minGrabX = 22;
    static constexpr double maxGrabX = 544;        // width of the drag bounds
    static constexpr double maxGrabBoundsY = 320;  // height of the drag bounds
    static constexpr double trayBoundsLeftX = 40;
    static constexpr double trayBoundsRightX = 120;
    static constexpr double trayBoundsTopY = 200;
    static constexpr double trayShrinkDistance = 150;
    static constexpr double tweenSpeed = 2;
    // Each of x, y and the scale lands on its own once its gap is under this.
    static constexpr Ease moveEase{.divisor = tweenSpeed, .within = 1, .strictly = true};
    static constexpr Ease scaleEase{.divisor = tweenSpeed, .within = 0.05, .strictly = true};
    static constexpr int slotCount = 7;

  private:
    Ticket(GameModule& game, int customerType, int ticketNumber);
    void setupTicket();
    void startFrameHandler();
    void easeStep();
    void dragStep();

    // The taco whose tray took this ticket's drop: the one it attaches to and delivers.
    std::weak_ptr<Taco> trayTaco_;
    host::ScopedListener press_;
    host::ScopedListener release_;
    host::ScopedListener frame_;
};

// "01" to "09", then the number as it is.
std::string ticketNumberText(int number);

}  // namespace tacoGame
