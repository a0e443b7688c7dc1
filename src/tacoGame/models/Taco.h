#pragma once
// One taco, from the pour at the grill until it is served or thrown away: its display (shell,
// pile layers, lid, tray), its layer stack with the per-layer tallies and bins that the serving
// station grades, the falling-piece pile that fills the layers, the sauce strokes, and its
// delivery with the ticket that rides on its tray.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Filter.h"
#include "host/ScopedListener.h"
#include "tacoGame/data/CustomerDataFile.h"
#include "tacoGame/models/toppings/Topping.h"

namespace host {
class Bitmap;
class BitmapData;
class DisplayObjectContainer;
class MovieClip;
class SoundChannel;
class Sprite;
struct Rect;
}  // namespace host

namespace tacoGame {

class GameModule;
class MeatData;
class Ticket;

// Pieces counted by landing x: bin 0 left of the shell, bins 1 to 4 across it, bin 5 right.
using Bins = std::array<int, 6>;

// One falling piece (for a sauce, one node of the stroke), in pile coordinates.
struct Piece {
    double x = 0;
    double y = 0;
    double speed = 0;
    std::shared_ptr<host::MovieClip> clip;
    bool end = false;   // ends a chain: no filler and no stroke to the next piece
    bool done = false;  // a sauce node that has landed and waits for the bake
};

class Taco {
  public:
    // The holder goes into `container` at (x, y) at the grill's scale; the shell waits on
    // "closedempty". The meat record is shared: it outlives the pan that poured it.
    Taco(GameModule& game, std::string shell, std::shared_ptr<MeatData> meat,
         host::DisplayObjectContainer& container, double x, double y);
    ~Taco();
    Taco(const Taco&) = delete;
    Taco& operator=(const Taco&) = delete;

    // --- Its life -------------------------------------------------------------------------
    // The pan's pour has ended: slide off the grill to the right and rest there.
    void sendOffGrill();
    // Taken by the build station: into its taco holder at (-640, 0), meat layer and lid added,
    // sliding in on the day cycle's frames.
    void moveToBuildScreen();
    // The build station's frame for its current taco: the slide in, then the pile.
    void screenUpdate();
    // Finish: closes the taco (no pour starts any more) and brings the tray.
    void finishTaco();
    // Slides out to the right and destroys itself on arrival (the build station lets go of it).
    void startThrowingAway();
    // The ticket's drop onto this taco's tray was taken: from now on the taco cannot be thrown
    // away, and only this ticket attaches to it.
    void acceptTicket(std::shared_ptr<Ticket> ticket);
    // The ticket has stopped on the tray: the station tabs hide and the ticket is kept.
    void attachTicket(std::shared_ptr<Ticket> ticket);
    // Tray, taco and ticket slide out; at the end the HUD is asked for "giveOrder".
    void startDeliveringTray();
    // Into the serving station's burger_holder at its tray scale and place.
    void moveToGiveOrder();
    // Frees bitmaps, clips, handlers and the pour sound; has the ticket manager remove the
    // attached ticket. Safe to call twice.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // A ticket has been accepted or attached: throw-away is refused.
    bool holdsTicket() const { return incomingTicket != nullptr || attachedTicket != nullptr; }

    // What of the taco the order holds (each order entry's first element counts).
    std::vector<std::string> getValidToppings(const Order& order) const;
    std::string getValidShell(const Order& order) const;
    std::string getValidMeat(const Order& order) const;

    // --- The layer stack and the pile -------------------------------------------------------
    // The bin of a landing x.
    static int binOf(double x);
    // Counts one landing: into the layer's tally and bin, or for a sauce into the pending ones.
    void saveNodeDistribution(std::size_t layer, double x, bool sauce);
    // Rebuilds the composite from every layer: all of it, or only the given rectangle.
    void redrawMainBitmap();
    void redrawMainBitmap(const host::Rect& area);
    // A point hits the pile when the composite pixel under it is fully opaque.
    bool hitsPile(double x, double y) const;
    // The record of the item being poured (a plain Topping before the first pour).
    const Topping& getToppingData(bool refresh = false);
    bool toppingIsSauce();

    void startPouring();
    void checkForStartPouring();
    void stopPouring(bool deselect = false);
    // One pour step at the pour point, or a filler piece at (x, y) with the given speed.
    void addBlob(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
                 std::optional<double> speed = std::nullopt);
    void adjustFallingLayer();
    // The colour of the next stroke segment of this frame.
    std::uint32_t changeSauceColor();

    GameModule& gameObj;
    std::string shellType;
    std::shared_ptr<MeatData> meatData;
    std::shared_ptr<Ticket> attachedTicket;
    std::shared_ptr<Ticket> incomingTicket;

    // Display, bottom to top inside holderClip: trayClip, clip, bakedBlobs,
    // fallingBlobsHolder (holding fallingBlobs), topClip, trayTicketClip.
    host::DisplayObjectContainer* container = nullptr;
    std::shared_ptr<host::Sprite> holderClip;
    std::shared_ptr<host::MovieClip> clip;
    std::shared_ptr<host::MovieClip> topClip;
    std::shared_ptr<host::Sprite> bakedBlobs;
    std::shared_ptr<host::Sprite> fallingBlobs;
    std::shared_ptr<host::Sprite> fallingBlobsHolder;
    std::shared_ptr<host::MovieClip> trayClip;
    std::shared_ptr<host::MovieClip> trayTicketClip;

    // The layers, bottom to top, as six parallel lists; layer 0 is the meat.
    std::vector<std::string> layerTypes;
    std::vector<std::shared_ptr<host::BitmapData>> layerBMPs;
    std::vector<std::shared_ptr<host::Bitmap>> layerBitmapHolders;
    std::vector<std::shared_ptr<host::Sprite>> layerMCHolders;
    std::vector<int> layerNodeTallies;
    std::vector<Bins> layerNodeDistributions;
    // Every layer merged, never shown: what falling pieces collide with.
    std::shared_ptr<host::BitmapData> bakedBMP;

    bool isGrillSliding = false;
    bool isSliding = false;
    bool isThrowingAway = false;
    bool allowedFinish = false;
    bool isClosed = false;
    bool animatingTrayIn = false;
    bool animatingTrayOut = false;
    // The tray has left; the request for the serving station waits for the HUD to take it.
    bool askingForServing = false;
    double tacoTrayTargetY = 0;

    std::string currentTopping = "none";
    bool isPouring = false;
    std::vector<Piece> coords;
    int rateTimer = 0;
    double squirtWaveAngle = 0;
    std::string fallingBlobLayerType = "none";
    std::shared_ptr<host::SoundChannel> pouringSound;
    int sauceNodeTally = 0;
    Bins sauceNodeDistributions{};
    int whichColor = 0;
    int whichColorDir = 1;

    static constexpr double grillSlideSpeed = 4;
    static constexpr double slideSpeed = 2;
    static constexpr double offGrillX = 640;
    static constexpr double offBuildX = -640;
    static constexpr double grillScale = 0.61;
    static constexpr double trayStartX = 720;
    static constexpr double trayTargetX = 90;
    static constexpr double trayTargetY = 242;
    static constexpr double trayTweenSpeed = 2;
    static constexpr double tacoTrayBounceDistY = 50;
    static constexpr double tacoOnTrayTargetY = -30;
    static constexpr int compositeWidth = 640;
    static constexpr int compositeHeight = 300;
    static constexpr double distributionStartingX = 120;
    static constexpr double distributionWidth = 62;
    static constexpr int distributionAreas = 6;
    static constexpr double gravity = 1;
    static constexpr double nudgeRotation = 2;
    static constexpr double shellBoundsLeft = 110;
    static constexpr double shellBoundsRight = 378;
    static constexpr double shellBoundsMargin = 25;
    static constexpr double squirtWaveRange = 2;
    static constexpr double squirtWaveSpeed = 0.3;
    static constexpr int meatLevels = 7;

  private:
    void setupTaco(host::DisplayObjectContainer& container, double x, double y);
    void createMeatLayer();
    void closeTaco();
    void addTray();
    void animateSliding();
    void animateTray();
    // Appends an empty layer for the item; its holder takes the filters of the item poured.
    std::size_t addLayer(const std::string& id);
    // The filters of a new layer holder: the dark outline, or for a sauce its glow and inner
    // shadow (decided by the item being poured).
    std::vector<host::Filter> layerFilters();
    bool pourConditionHolds() const;
    void moveFallingBlobsInto(host::Sprite& layerHolder);
    std::size_t targetLayer();
    // One piece's frame; true when it landed and left `coords`.
    bool stepPiece(std::size_t index, double floor, bool& allLandedBefore);
    void landPiece(std::size_t index);
    void bakeSauce();
    void drawSauceLine(const Piece& node, const Piece& before);
    void stopPouringSound();

    std::unique_ptr<Topping> currentToppingData;
    Topping noTopping_;
    host::ScopedListener sliding_;
    host::ScopedListener tray_;
    bool destroyed_ = false;
};

}  // namespace tacoGame
