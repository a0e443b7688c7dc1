#pragma once
// One pan of one meat at the grill: it drops onto the shelf, is dragged onto a burner, cooks its
// piece tick by tick, calls for the flips, cuts and removal of the meat's schedule, is flipped
// and cut by the tools, and pours into a shell (making a taco) or into the trash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ScopedListener.h"

namespace host {
class DisplayObjectContainer;
class MovieClip;
class SoundChannel;
class Sprite;
}  // namespace host

namespace tacoGame {

class GameModule;
class GrillScreen;
class MeatData;
class Taco;
struct MeatAction;
enum class CookAction;

// What the meat art shows: plain cooking, or a tool's action running. The texts are the middle
// of the meat art's names ("meat_" + meat + "_cook" + k).
enum class MeatAnimation { cook, flip, cut };
std::string_view meatAnimationName(MeatAnimation a);

class Pan {
  public:
    Pan(GameModule& game, std::string meat, host::Sprite& container);
    ~Pan();
    Pan(const Pan&) = delete;
    Pan& operator=(const Pan&) = delete;

    // --- Cooking and actions ------------------------------------------------------------------
    void updatePan();
    bool canUseUtensil() const;
    void flipMeat(bool gold = false);
    void cutMeat(bool gold = false);
    void showRollover();
    void hideRollover();
    void setupAlarm();
    void stopAlarm();
    void refillMeat();
    void destroy();

    // --- Dragging, burners and pouring ----------------------------------------------------------
    void clickPan();
    void releasePan();
    void rolloverPan();
    void rolloutPan();
    bool canClickDuringTraining() const;
    void startPouring(bool intoShell = true, const std::string& shell = "");
    void returnPan();
    void sendPanOffscreen(int direction);
    void checkForShellRollover();

    // The drop box's centre, from the clip's position.
    double centreX() const;
    double centreY() const;

    GameModule& gameObj;
    std::string whichTopping;
    std::shared_ptr<host::MovieClip> clip;
    host::Sprite* container = nullptr;  // the grill layer holding the clip now
    std::shared_ptr<host::MovieClip> meatClip;
    MeatAnimation meatClipAnimation = MeatAnimation::cook;
    std::shared_ptr<MeatData> meatData;

    int totalGrillTime = 0;
    const std::vector<MeatAction>* actionTriggers = nullptr;
    std::size_t whichAction = 0;
    bool readyToFlip = false;
    bool readyToCut = false;
    bool readyToRemove = false;
    int totalFlips = 0;  // passes of the running flip's animation, not the record's flips
    bool isUsingGolden = false;
    bool hasAlarm = false;
    std::shared_ptr<host::SoundChannel> alarmSound;
    std::vector<std::shared_ptr<host::MovieClip>> timerSymbols;

    bool isDragging = false;
    bool isReturning = false;
    bool isRemoving = false;
    bool isDropping = false;
    bool isMovingToGrill = false;
    bool isPouring = false;
    bool pouringToBin = false;
    bool isGrilling = false;
    int grillSpotX = -1;
    int grillSpotY = -1;
    double targetX = 0;
    double targetY = 0;
    std::shared_ptr<Taco> activeTaco;
    double panWaitX = 0;

    static constexpr double collisionWidth = 140;
    static constexpr double collisionHeight = 102;
    static constexpr int pouringNoMeatFrame = 10;
    static constexpr int pouringFinishFrame = 25;
    static constexpr double panWaitY = 108;
    static constexpr double offScreenTop = -60;
    static constexpr double offScreenLeft = -150;
    static constexpr double offScreenRight = 670;
    static constexpr double panPourNudgeX = 30;
    static constexpr double panPourNudgeY = -80;
    static constexpr double returnSpeed = 4;
    static constexpr double moveSpeed = 2;
    static constexpr double snapDistance = 2;
    static constexpr double shelfScale = 0.85;
    // The held pan stays within this rectangle of the grill's layers.
    static constexpr double dragRight = 640;
    static constexpr double dragBottom = 350;

    // The dial: a disc of this radius around (dialRadius, dialRadius) of its surfaces.
    static constexpr double dialRadius = 53;
    static constexpr int dialSegments = 20;
    static constexpr std::uint32_t dialTargetColour = 0x504441;
    static constexpr std::uint32_t dialElapsedColour = 0xFFFFFF;
    // Draws a wedge from 12 o'clock clockwise through `fraction` of a turn.
    static void drawDialWedge(host::Sprite& surface, double fraction, std::uint32_t colour);

  private:
    // The parts of the pan's art the code drives, looked up once when the pan is made.
    struct Parts {
        host::MovieClip* meatholder = nullptr;
        host::MovieClip* timer = nullptr;
        host::Sprite* dialInside = nullptr;
        host::Sprite* dialTarget = nullptr;
        host::DisplayObject* dialMask = nullptr;
        host::DisplayObject* dialTargetMask = nullptr;
        host::Sprite* dialSymbols = nullptr;
        host::DisplayObject* alarm = nullptr;
        host::MovieClip* bells = nullptr;
        host::DisplayObject* hilite = nullptr;
        host::DisplayObject* flames = nullptr;
        host::MovieClip* flipBubble = nullptr;
        host::MovieClip* cutBubble = nullptr;
        host::MovieClip* doneBubble = nullptr;
    };

    GrillScreen& grill() const;
    void lookUpParts();
    void hideBubbles() const;
    static void playBubble(host::MovieClip& bubble);
    void replaceMeatClip(MeatAnimation kind);
    void setSizzleVisible(bool visible) const;
    void cook();
    void comeDue();
    void soundAlarm();
    void stepAnimation();
    void endAction();
    // The action of the current schedule entry (none past its end).
    std::optional<CookAction> currentAction() const;
    void markDialMarker() const;
    void buildDial();
    void redrawDial() const;
    // One step of the one motion running; true when the pan left the day during it.
    bool move();
    bool easeTo(double divisor);
    void putOnBurner();
    void pourFrameTests();
    void endPour();
    void moveToLayer(host::Sprite& layer);
    void playSound(std::string_view name) const;
    bool toolBusy() const;

    Parts parts_;
    host::ListenerGroup listeners_;
    host::ScopedListener release_;
    int pourStartFrame_ = 1;
};

}  // namespace tacoGame
