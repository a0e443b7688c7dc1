#pragma once
// The grill's two tools: the spatula flips and the knife cuts the meat of a pan on a burner. The
// player drags a tool and lets go over the meat; the tool hides while the pan plays the action
// and glides back to its resting place when the pan reports the end. The two share one shape
// and differ only in their row of `toolRows`.
#include <memory>
#include <optional>
#include <string_view>

#include "host/ScopedListener.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class DisplayObject;
class MovieClip;
class Sprite;
}  // namespace host

namespace tacoGame {

class GameModule;
class GrillScreen;
class Pan;

enum class ToolKind { spatula, knife };

struct ToolRow {
    ToolKind kind;
    std::string_view art;       // the drawn clip
    double waitX, waitY;        // the resting place
    std::string_view goldItem;  // the shop item that turns it gold
    // While training runs, grabbed only from this step on (none: no limit).
    std::optional<TrainingStep> trainingFrom;
    double grabReach;   // grabbed only while x <= waitX + grabReach (< 0: anywhere)
    bool hideOnDayOne;  // hidden all of day 1
    bool clearHitclip;  // its inside/hitclip is made fully transparent
};

inline constexpr ToolRow toolRows[] = {
    {.kind = ToolKind::spatula,
     .art = "spatulaMC",
     .waitX = 70,
     .waitY = 300,
     .goldItem = "goldspatula",
     .trainingFrom = TrainingStep::flip,
     .grabReach = -1,
     .hideOnDayOne = false,
     .clearHitclip = true},
    {.kind = ToolKind::knife,
     .art = "knifeMC",
     .waitX = 24,
     .waitY = 280,
     .goldItem = "goldknife",
     .trainingFrom = std::nullopt,
     .grabReach = 5,
     .hideOnDayOne = true,
     .clearHitclip = false},
};

const ToolRow& toolRow(ToolKind kind);

class GrillTool {
  public:
    GrillTool(GameModule& game, host::Sprite& layer, ToolKind kind);
    virtual ~GrillTool();
    GrillTool(const GrillTool&) = delete;
    GrillTool& operator=(const GrillTool&) = delete;

    // The gold look, checked again on every arrival at the grill; it never turns back.
    void checkForGold();
    // The roll-over pass over the pans while the tool is dragged.
    void checkForPanRollover();
    void destroy();

    // The handlers, public for the tests and the per-tool names.
    void clickTool();
    void releaseTool();
    void rolloverTool();
    void rolloutTool();
    void updateTool();
    void returnTool();
    // The pan reports the end of the action.
    void stopActing();

    GameModule& gameObj;
    const ToolRow& row;
    std::shared_ptr<host::MovieClip> clip;
    host::Sprite* container = nullptr;
    bool isGold = false;
    bool isDragging = false;
    bool isReturning = false;
    bool isActing = false;  // isFlipping / isCutting: hidden while the pan plays the action
    double targetX = 0;
    double targetY = 0;
    double waitX = 0;
    double waitY = 0;

    static constexpr double returnSpeed = 4;
    static constexpr Ease returnEase{.divisor = returnSpeed, .within = 1};
    static constexpr double panBufferX = -60;
    static constexpr double panBufferY = 0;
    static constexpr double dragRight = 640;
    static constexpr double dragBottom = 390;

  private:
    GrillScreen& grill() const;
    // The first pan, in list order, that the tool can act on under the pointer.
    Pan* panUnderPointer() const;
    void setHighlight(bool visible) const;
    void startActing(Pan& pan);
    void moveToLayer(host::Sprite& layer);

    // Parts of the clip, looked up once.
    host::MovieClip* inside_ = nullptr;
    host::DisplayObject* hilite_ = nullptr;
    host::ListenerGroup listeners_;
    host::ScopedListener release_;
    host::ScopedListener frame_;
};

class Spatula : public GrillTool {
  public:
    Spatula(GameModule& game, host::Sprite& layer) : GrillTool(game, layer, ToolKind::spatula) {}
    bool isFlipping() const { return isActing; }
    void stopFlipping() { stopActing(); }
};

class Knife : public GrillTool {
  public:
    Knife(GameModule& game, host::Sprite& layer) : GrillTool(game, layer, ToolKind::knife) {}
    bool isCutting() const { return isActing; }
    void stopCutting() { stopActing(); }
};

}  // namespace tacoGame
