#pragma once
// The customer figure: one rig for every customer, whose timeline carries all body animation.
// Its frame scripts send the expression parts (mouth, eyes, shoes, hands) in the fifteen
// holders to their frames, so one timeline drives the faces of all 54 customers.
// setupCustomerModel fills a rig with one customer's parts; destroyCustomerModel empties it.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/MovieClip.h"

namespace host {
class ArtLibrary;
}

// What one frame script does: the part frames it sets (none: the part keeps its frame), then
// the timeline's flow.
struct CustomerCue {
    std::optional<int> mouth;
    std::optional<int> eyes;
    std::optional<int> frontShoe;
    std::optional<int> backShoe;
    std::optional<int> frontHand;
    std::optional<int> backHand;
    enum class Flow { none, stop, loop } flow = Flow::none;
    std::string_view loopLabel;  // the label a loop's last frame plays on from
};

class customerMC : public host::MovieClip {
  public:
    static constexpr int totalFrameCount = 1512;
    // A rig between these frames is inside its standing loop.
    static constexpr int standLoopFirst = 45;
    static constexpr int standLoopLast = 320;

    customerMC();

    // Makes this class the class of the library symbol "customerMC", so rigs placed inside
    // other art run the scripts too.
    static void bindTo(host::ArtLibrary& art);

    // Frame -> script, the whole timeline's table (shared by every rig).
    static const std::map<int, CustomerCue>& scriptTable();

  private:
    void runCue(const CustomerCue& cue);
    void setPart(std::string_view holder, int frame);
};

// The holders in fill order, and the library part suffix each takes.
struct CustomerHolder {
    std::string_view holder;
    std::string_view suffix;
    bool optional;  // the hair holders stay empty for a customer without that part
};
inline constexpr std::array<CustomerHolder, 15> customerHolders = {{
    {"body", "_body", false},
    {"head", "_head", false},
    {"eyes", "_eyes", false},
    {"mouth", "_mouth", false},
    {"neck", "_neck", false},
    {"hair", "_hair", true},
    {"back_hair", "_back_hair", true},
    {"front_shoe", "_foot", false},
    {"back_shoe", "_foot", false},
    {"fronthand", "_hand", false},
    {"backhand", "_hand2", false},
    {"front_upperarm", "_upperarm", false},
    {"back_upperarm", "_upperarm", false},
    {"front_forearm", "_forearm", false},
    {"back_forearm", "_forearm", false},
}};

// Fills the rig's holders with the parts "customer_" + clipName + suffix, each named "clip".
// Does not move, start or stop the rig. A missing mandatory part throws host::MissingArt.
void setupCustomerModel(const host::ArtLibrary& art, host::MovieClip& rig,
                        std::string_view clipName);
// Stops the rig and takes its parts out. The first mandatory holder found empty ends the
// removal with the error line "Error removing parts of customer"; the hair holders are
// emptied on their own, silently.
void destroyCustomerModel(host::MovieClip& rig);
