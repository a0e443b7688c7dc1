/*
 * Builds one table of frame cues for the whole customer timeline and attaches each cue to the rig
 * as a frame script. When the playhead reaches a cued frame, runCue sets the listed parts to their
 * frames and then lets the timeline run on, stop or loop. setupCustomerModel puts a customer's
 * parts into the holders that those scripts look up by name, and destroyCustomerModel takes them
 * out again. The table is shared and holds nothing about a particular customer, so filling a rig
 * with other parts needs no change to the scripts.
 */
#include "top/customerMC.h"

#include <initializer_list>
#include <string>

#include "host/ArtLibrary.h"
#include "host/DisplayObjectContainer.h"
#include "quendral/api/utils/Tracer.h"

namespace {

using Cues = std::map<int, CustomerCue>;
using Flow = CustomerCue::Flow;

// A segment's first frame: the parts it resets (shoes and hands count for both).
struct Reset {
    // Empty by default, so a reset names just the parts it changes and the others keep their
    // frame.
    std::optional<int> mouth = std::nullopt;
    std::optional<int> eyes = std::nullopt;
    std::optional<int> shoes = std::nullopt;
    std::optional<int> hands = std::nullopt;
    std::optional<int> frontHand = std::nullopt;
    std::optional<int> backHand = std::nullopt;
};

// Merges into whatever the frame's cue already holds: fields that the reset leaves empty are not
// cleared, so several calls can build up one frame.
void apply(Cues& cues, int frame, const Reset& r) {
    CustomerCue& c = cues[frame];
    if (r.mouth) {
        c.mouth = r.mouth;
    }
    if (r.eyes) {
        c.eyes = r.eyes;
    }
    if (r.shoes) {
        c.frontShoe = r.shoes;
        c.backShoe = r.shoes;
    }
    if (r.hands) {
        c.frontHand = r.hands;
        c.backHand = r.hands;
    }
    // Comes after the pair, so a single hand given together with hands wins for its own side.
    if (r.frontHand) {
        c.frontHand = r.frontHand;
    }
    if (r.backHand) {
        c.backHand = r.backHand;
    }
}

void mouth(Cues& cues, int frame, int m) {
    cues[frame].mouth = m;
}
void eyes(Cues& cues, int frame, int e) {
    cues[frame].eyes = e;
}

// Eyes go to 2, 3, 2 and then to the end frame. blink(78) sets frames 78, 79, 81 and 82; a long
// one at 966 sets 966, 967, 970 and 971, holding frame 3 two frames longer for the wait before
// reopening.
void blink(Cues& cues, int b, bool longBlink, int end = 1) {
    eyes(cues, b, 2);
    eyes(cues, b + 1, 3);
    eyes(cues, b + (longBlink ? 4 : 3), 2);
    eyes(cues, b + (longBlink ? 5 : 4), end);
}

// One foot's stride, with the shoe going 2, 3, 2, 1. Starting at 15 it sets frames 15, 20, 22 and
// 23.
void step(Cues& cues, int t, bool front) {
    auto set = [&](int f, int v) { (front ? cues[f].frontShoe : cues[f].backShoe) = v; };
    set(t, 2);
    set(t + 5, 3);
    set(t + 7, 2);
    set(t + 8, 1);
}

// The cue stores a view, not a copy, so the label must outlive the table; the string literals
// passed here do.
void loopTo(Cues& cues, int frame, std::string_view label) {
    cues[frame].flow = Flow::loop;
    cues[frame].loopLabel = label;
}
void stopAt(Cues& cues, int frame) {
    cues[frame].flow = Flow::stop;
}

// Later calls overwrite the same part on the same frame, so order matters where they meet. Each
// segment opens with a reset because the parts keep their frames from whatever segment played
// before.
Cues buildTable() {
    Cues c;
    const Reset all1{.mouth = 1, .eyes = 1, .shoes = 1, .hands = 1};
    const Reset react{.mouth = 3, .eyes = 1, .hands = 1};

    // frames 1 to 9: frame 1's script does nothing
    c[1];

    // "walk" 10-40
    apply(c, 10, all1);
    step(c, 15, false);
    // The front foot starts 15 frames after the back one, whose stride has ended at frame 23.
    step(c, 30, true);
    loopTo(c, 40, "walk");

    // "stand" 45-322
    apply(c, 45, all1);
    apply(c, 55, all1);
    blink(c, 78, false);
    mouth(c, 217, 2);
    mouth(c, 219, 3);
    blink(c, 227, false);
    blink(c, 263, false);
    mouth(c, 306, 2);
    mouth(c, 311, 1);
    loopTo(c, 322, "stand");

    // "takeorder" 323-394
    apply(c, 323, {.eyes = 1, .hands = 1});
    blink(c, 325, false);
    // Pairs of timeline frame and mouth frame, making up the talking.
    for (const auto& [f, m] : std::initializer_list<std::pair<int, int>>{
             {328, 15}, {329, 15}, {331, 16}, {333, 16}, {334, 21}, {335, 20},
             {336, 15}, {341, 1},  {343, 3},  {345, 8},  {347, 15}, {350, 16},
             {354, 15}, {358, 18}, {360, 20}, {366, 3},  {370, 3},  {373, 19},
             {376, 15}, {381, 16}, {383, 21}, {386, 20}, {389, 5},  {392, 3}}) {
        mouth(c, f, m);
    }
    // Closes the mouth on the same frame that loops; both calls write to one cue.
    mouth(c, 394, 1);
    loopTo(c, 394, "takeorder");

    // "look" 395-434
    apply(c, 395, {.mouth = 1, .eyes = 1, .hands = 1});
    mouth(c, 408, 3);
    stopAt(c, 434);

    // "overjoyed" 435-481
    apply(c, 435, {.mouth = 3, .eyes = 1, .shoes = 1, .hands = 1});
    apply(c, 437, {.mouth = 1, .eyes = 3});
    mouth(c, 440, 16);
    apply(c, 442, {.hands = 2});
    mouth(c, 443, 12);
    apply(c, 445, {.mouth = 11, .eyes = 8});
    // Restates the pose built up at frames 442 and 445, on the frame where the segment stops.
    apply(c, 481, {.mouth = 11, .eyes = 8, .hands = 2});
    stopAt(c, 481);

    // "happy" 482-528
    apply(c, 482, react);
    mouth(c, 488, 16);
    apply(c, 491, {.backHand = 2});
    apply(c, 494, {.backHand = 3});
    blink(c, 500, false);
    stopAt(c, 528);

    // "decent" 529-588
    apply(c, 529, react);
    mouth(c, 554, 7);
    mouth(c, 559, 8);
    mouth(c, 573, 7);
    stopAt(c, 588);

    // "worried" 589-666
    apply(c, 589, react);
    mouth(c, 596, 8);
    // Ends on eyes 9 instead of 1: frames 599, 600, 602 and 603 get 2, 3, 2 and 9, and that look
    // stays until the next blink at 628.
    blink(c, 599, false, 9);
    mouth(c, 601, 9);
    blink(c, 628, false, 5);
    mouth(c, 633, 8);
    stopAt(c, 666);

    // "upset" 667-761
    apply(c, 667, react);
    eyes(c, 671, 2);
    apply(c, 672, {.mouth = 8, .eyes = 3});
    eyes(c, 676, 7);
    mouth(c, 679, 3);
    eyes(c, 718, 3);
    apply(c, 721, {.mouth = 20, .eyes = 10});
    mouth(c, 722, 19);
    mouth(c, 740, 3);
    stopAt(c, 761);

    // "pissed" 762-816
    apply(c, 762, react);
    apply(c, 767, {.mouth = 6, .eyes = 6});
    eyes(c, 805, 7);
    eyes(c, 806, 3);
    eyes(c, 808, 6);
    stopAt(c, 816);

    // "chewgum" 817-904: three chews, then the bubble
    for (int chew : {817, 832, 851}) {
        // The first round sets the mouth to 3 at 817, 4 at 819, and 3 at 825 and 828. Each round
        // repeats the full reset.
        apply(c, chew, {.mouth = 3, .eyes = 1, .shoes = 1, .hands = 1});
        mouth(c, chew + 2, 4);
        mouth(c, chew + 8, 3);
        mouth(c, chew + 11, 3);
    }
    mouth(c, 867, 22);
    blink(c, 892, false);
    mouth(c, 895, 18);
    mouth(c, 899, 21);
    mouth(c, 901, 3);
    loopTo(c, 904, "chewgum");

    // "watchtv" 905-990
    apply(c, 905, {.mouth = 16, .eyes = 1, .shoes = 1, .hands = 1});
    blink(c, 966, true);
    loopTo(c, 990, "watchtv");

    // "readpaper" 991-1176
    apply(c, 991, {.mouth = 4, .eyes = 1, .shoes = 1, .hands = 1});
    blink(c, 1095, true);
    blink(c, 1160, true);
    loopTo(c, 1176, "readpaper");

    // "playgame" 1177-1252
    apply(c, 1177, {.mouth = 16, .eyes = 1, .shoes = 1, .hands = 1});
    // The eyes stay on 7 from frame 1230 until the loop returns to 1177, where the reset puts them
    // back to 1.
    blink(c, 1226, false, 7);
    mouth(c, 1227, 3);
    mouth(c, 1228, 4);
    mouth(c, 1250, 3);
    loopTo(c, 1252, "playgame");

    // "dance" 1253-1293
    apply(c, 1253, {.mouth = 16, .eyes = 1, .shoes = 1, .hands = 2});
    // Set directly because the foot stays up from 1270 to 1290, which the fixed spacing of step
    // cannot give.
    c[1269].frontShoe = 2;
    c[1270].frontShoe = 3;
    mouth(c, 1277, 11);
    mouth(c, 1280, 11);
    mouth(c, 1284, 16);
    c[1290].frontShoe = 2;
    c[1291].frontShoe = 1;
    loopTo(c, 1293, "dance");

    // "drinkcoffee" 1294-1510
    apply(c, 1294, {.mouth = 1, .eyes = 1, .shoes = 1, .frontHand = 1, .backHand = 2});
    blink(c, 1355, true);
    blink(c, 1414, true);
    apply(c, 1490, {.mouth = 5, .eyes = 8});
    apply(c, 1498, {.mouth = 4, .eyes = 1});
    apply(c, 1504, {.mouth = 1, .eyes = 1});
    loopTo(c, 1510, "drinkcoffee");

    // The stills: "portrait" shows the whole face of frame 55, "overjoyedposter" that of 481.
    apply(c, 1511, all1);
    stopAt(c, 1511);
    // A still has no earlier frames to inherit from, so it also sets the shoes, which frame 481
    // leaves to the reset at 435.
    apply(c, 1512, {.mouth = 11, .eyes = 8, .shoes = 1, .hands = 2});
    stopAt(c, 1512);
    return c;
}

constexpr std::string_view kRemoveError = "Error removing parts of customer";

}  // namespace

customerMC::customerMC() {
    for (const auto& [frame, cue] : scriptTable()) {
        if (frame == 1) {
            continue;  // frame 1 may show an unfilled rig
        }
        // The cue is captured by reference, which holds because the table is static and never
        // changes once built. A copied table would leave the scripts with dangling references.
        addFrameScript(frame, [this, &c = cue] { runCue(c); });
    }
}

void customerMC::bindTo(host::ArtLibrary& art) {
    art.bindClass("customerMC", [] { return std::make_shared<customerMC>(); });
}

const std::map<int, CustomerCue>& customerMC::scriptTable() {
    // Built on the first call and reused by every later one.
    static const Cues table = buildTable();
    return table;
}

// A missing or empty holder is passed over quietly, so the scripts can run on a rig that is not
// filled. Only the child at index 0 is driven, and a part that is not a MovieClip has no frame to
// set.
void customerMC::setPart(std::string_view holder, int frame) {
    auto* box = child<host::DisplayObjectContainer>(holder);
    if (box == nullptr || box->numChildren() == 0) {
        return;
    }
    if (auto* part = dynamic_cast<host::MovieClip*>(box->getChildAt(0))) {
        part->gotoAndStop(frame);
    }
}

// Parts are set before the flow, so a loop's last frame cannot overwrite what the frame it jumps
// to sets.
void customerMC::runCue(const CustomerCue& cue) {
    if (cue.mouth) {
        setPart("mouth", *cue.mouth);
    }
    if (cue.eyes) {
        setPart("eyes", *cue.eyes);
    }
    if (cue.frontShoe) {
        setPart("front_shoe", *cue.frontShoe);
    }
    if (cue.backShoe) {
        setPart("back_shoe", *cue.backShoe);
    }
    if (cue.frontHand) {
        setPart("fronthand", *cue.frontHand);
    }
    if (cue.backHand) {
        setPart("backhand", *cue.backHand);
    }
    switch (cue.flow) {
        case Flow::none:
            break;
        case Flow::stop:
            stop();
            break;
        case Flow::loop:
            gotoAndPlay(cue.loopLabel);
            break;
    }
}

// Adds parts without removing old ones. Empty a filled rig first, since setPart and the removal
// both work on the child at index 0 and a second part would sit behind it in the list.
void setupCustomerModel(const host::ArtLibrary& art, host::MovieClip& rig,
                        std::string_view clipName) {
    const std::string prefix = "customer_" + std::string(clipName);
    for (const CustomerHolder& h : customerHolders) {
        auto* holder = rig.child<host::DisplayObjectContainer>(h.holder);
        const std::string name = prefix + std::string(h.suffix);
        // Only the hair parts may be skipped; for the others the create call below runs even when
        // the art is absent.
        if (h.optional && !art.has(name)) {
            continue;
        }
        // Created before the holder is checked, so missing art is reported even if the rig lacks
        // that holder.
        auto part = art.create(name);
        part->setName("clip");
        if (holder != nullptr) {
            holder->addChild(part);
        }
    }
}

void destroyCustomerModel(host::MovieClip& rig) {
    // Stops the timeline first, so it does not play on through an emptied rig.
    rig.stop();
    for (const CustomerHolder& h : customerHolders) {
        // Hair is left to the second loop, since a customer without it would otherwise end this
        // one early.
        if (h.optional) {
            continue;
        }
        auto* holder = rig.child<host::DisplayObjectContainer>(h.holder);
        if (holder == nullptr || holder->numChildren() == 0) {
            quendral::Tracer::error(kRemoveError);
            // If "neck" is empty, the body, head, eyes and mouth are already out and the later
            // holders keep their parts. The hair loop below still runs.
            break;
        }
        holder->removeChildAt(0);
    }
    for (std::string_view hair : {"hair", "back_hair"}) {
        auto* holder = rig.child<host::DisplayObjectContainer>(hair);
        if (holder != nullptr && holder->numChildren() > 0) {
            holder->removeChildAt(0);
        }
    }
}
