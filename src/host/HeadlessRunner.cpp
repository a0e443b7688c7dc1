/*
 * Plays a parsed script against a stage: pointer, keyboard and frame steps change it, and
 * expectation steps read it back. run hands each step to runStep, which looks objects up by path
 * from the stage's first child at the moment the step runs. A failed lookup, press or check throws
 * a Failure from fail, and run turns that into a printed report and a false result. Pixels,
 * sounds, save data and screenshots come through hooks that must be set before a step needs them.
 * While frame timing is on, the cost of input is held until the next tick and counted in that
 * frame.
 */
#include "host/HeadlessRunner.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "host/HostInternal.h"
#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/SimpleButton.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace host {
namespace {

// Cuts a path at its slashes and drops empty and "." segments, so "a//./b" and "/a/b/" both give
// a, b. An empty path gives no segments, which PathFinder takes as the starting object itself.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> segs;
    std::size_t start = 0;
    // The bound is inclusive so that start may sit just past the final slash. For "hud/score" (9
    // characters) start goes 0, 4, then 10, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string seg(path.substr(start, end - start));
        if (!seg.empty() && seg != ".") {
            segs.push_back(std::move(seg));
        }
        start = end + 1;
    }
    return segs;
}

bool segmentMatches(const DisplayObject& obj, const std::string& seg) {
    // A lone "@" is too short to name a symbol, so it is compared as an instance name.
    if (seg.size() > 1 && seg[0] == '@') {
        return std::string_view(obj.symbolName()) == std::string_view(seg).substr(1);
    }
    return obj.name() == seg;
}

// Backtracking matcher for one search. While trying branches it records the furthest point
// reached, so whyNot is only meaningful after match has returned null on the same instance.
class PathFinder {
  public:
    explicit PathFinder(std::vector<std::string> segs) : segs_(std::move(segs)) {}

    // Matches segments from index i on against what lies below obj; obj itself has already been
    // accepted by the caller. When a child fits but the rest of the path fails beneath it, the
    // loop goes on to its siblings, so two children with the same name are both tried.
    DisplayObject* match(DisplayObject& obj, std::size_t i) {
        if (i == segs_.size()) {
            return &obj;
        }
        // A trailing "**" is satisfied by obj itself. Otherwise the segment after it is searched
        // among the descendants of obj, never obj itself.
        if (segs_[i] == "**") {
            if (i + 1 == segs_.size()) {
                return &obj;
            }
            if (auto* r = descend(obj, i + 1)) {
                return r;
            }
            note(obj, i);
            return nullptr;
        }
        if (auto* c = obj.asContainer()) {
            for (const auto& child : c->children()) {
                if (segmentMatches(*child, segs_[i])) {
                    if (auto* r = match(*child, i + 1)) {
                        return r;
                    }
                }
            }
        }
        // Recorded on failure only. Deeper calls have already recorded their own misses, and note
        // keeps the larger index, so this does not overwrite a better clue.
        note(obj, i);
        return nullptr;
    }

    std::string whyNot(const DisplayObject& from) const {
        if (deepest_ == nullptr) {
            return "not found";
        }
        std::string where =
            deepestSeg_ == 0
                ? std::string("the document")
                : std::string("\"").append(describePath(*deepest_, &from)).append("\"");
        // The index is in range because match records a miss only after ruling out i ==
        // segs_.size().
        std::string msg = "no \"" + segs_[deepestSeg_] + "\" under " + where;
        if (segs_[deepestSeg_] == "**" && deepestSeg_ + 1 < segs_.size()) {
            msg = "no \"" + segs_[deepestSeg_ + 1] + "\" at any depth under " + where;
        }
        if (const auto* c = deepest_->asContainer()) {
            std::string kids;
            int shown = 0;
            for (const auto& child : c->children()) {
                // Twelve children are listed in full; a thirteenth is replaced by ", ..." to keep
                // the message short.
                if (shown++ == 12) {
                    kids += ", ...";
                    break;
                }
                kids += (kids.empty() ? "" : ", ") + describePath(*child, deepest_);
            }
            msg += kids.empty() ? " (it has no children)" : " (its children: " + kids + ")";
        } else {
            msg += " (it holds no children)";
        }
        return msg;
    }

  private:
    // Searches the subtree below obj for segment j in preorder: a child is tried before its own
    // descendants, and those before the next sibling. If a child matches but the remaining
    // segments fail under it, the search still goes down into that child, so a nested object of
    // the same name can succeed.
    DisplayObject* descend(DisplayObject& obj, std::size_t j) {
        auto* c = obj.asContainer();
        if (c == nullptr) {
            return nullptr;
        }
        for (const auto& child : c->children()) {
            if (segmentMatches(*child, segs_[j])) {
                if (auto* r = match(*child, j + 1)) {
                    return r;
                }
            }
            if (auto* r = descend(*child, j)) {
                return r;
            }
        }
        return nullptr;
    }

    void note(DisplayObject& obj, std::size_t i) {
        // The strict comparison keeps the first object that reached a given depth when several get
        // equally far.
        if (deepest_ == nullptr || i > deepestSeg_) {
            deepest_ = &obj;
            deepestSeg_ = i;
        }
    }

    std::vector<std::string> segs_;
    // Points into the tree being searched and owns nothing, so the tree must not change between
    // match and whyNot.
    DisplayObject* deepest_ = nullptr;
    std::size_t deepestSeg_ = 0;
};

std::string num(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) {
        return std::to_string(static_cast<long long>(std::llround(v)));
    }
    std::ostringstream os;
    os.precision(6);
    os << v;
    return os.str();
}

// Compares exact dynamic types, so a class derived from MovieClip is reported under its own name
// and not as "clip". The checks and the dump use dynamic_cast instead and still treat it as a
// clip.
std::string className(const DisplayObject& obj) {
    if (typeid(obj) == typeid(MovieClip)) {
        return "clip";
    }
    if (typeid(obj) == typeid(SimpleButton)) {
        return "button";
    }
    if (typeid(obj) == typeid(TextField)) {
        return "text";
    }
    if (typeid(obj) == typeid(Shape)) {
        return "shape";
    }
    if (typeid(obj) == typeid(Sprite)) {
        return "sprite";
    }
    if (typeid(obj) == typeid(Stage)) {
        return "stage";
    }
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(obj).name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && demangled ? demangled.get() : typeid(obj).name();
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    if (n.rfind("host::", 0) == 0) {
        n = n.substr(6);
    }
    return n;
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Line breaks are written as an escape so that a text value stays on one line of a dump or
        // message. A "\r\n" pair therefore shows as two escapes.
        if (c == '\n' || c == '\r') {
            out += "\\n";
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string hexColour(std::uint32_t rgb) {
    static const char* digits = "0123456789abcdef";
    std::string out = "#";
    // Takes six hex digits from bit 20 downwards, so 0xff8000 gives "#ff8000". Bits above the low
    // 24 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4) {
        out += digits[(rgb >> shift) & 0xF];
    }
    return out;
}

// True when the object is on a stage and neither it nor an ancestor has visible set to false.
// Alpha, position and overlap play no part, so a fully transparent object still counts as visible.
bool visibleUpTheChain(const DisplayObject& obj) {
    if (obj.stage() == nullptr) {
        return false;
    }
    for (const DisplayObject* o = &obj; o != nullptr; o = o->parent()) {
        if (!o->visible()) {
            return false;
        }
    }
    return true;
}

// Walks the same chain as visibleUpTheChain, so the two must change together. The nearest hidden
// object is named, starting with obj itself; an empty string means nothing hides it.
std::string whyHidden(const DisplayObject& obj) {
    if (obj.stage() == nullptr) {
        return "it is not on the display list";
    }
    for (const DisplayObject* o = &obj; o != nullptr; o = o->parent()) {
        if (!o->visible()) {
            return o == &obj ? "its visible is false"
                             : "its ancestor \"" + describePath(*o, nullptr) + "\" is hidden";
        }
    }
    return "";
}

// Writes one line for obj and then recurses into its children with two more spaces of indent.
// Scale, rotation, alpha, visibility and mouse state appear only when they differ from the usual
// value, so their absence on a line has a meaning.
void dumpInto(std::ostringstream& os, const DisplayObject& obj, int depth, int index) {
    os << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    // An unnamed object is shown by its position among its siblings, counted from 0; the root of a
    // dump is given index 0.
    if (obj.name().empty()) {
        os << '#' << index;
    } else {
        os << obj.name();
    }
    if (!obj.symbolName().empty()) {
        os << " @" << obj.symbolName();
    }
    os << "  " << className(obj);
    if (const auto* mc = dynamic_cast<const MovieClip*>(&obj)) {
        os << " frame " << mc->currentFrame() << "/" << mc->totalFrames();
        const std::string label = mc->currentLabel();
        if (!label.empty()) {
            os << " " << quote(label);
        }
        os << (mc->isPlaying() ? " playing" : " stopped");
    }
    if (const auto* b = dynamic_cast<const SimpleButton*>(&obj)) {
        os << (b->state() == SimpleButton::State::Up     ? " up"
               : b->state() == SimpleButton::State::Over ? " over"
                                                         : " down");
    }
    os << " at " << num(obj.x()) << "," << num(obj.y());
    if (obj.scaleX() != 1 || obj.scaleY() != 1) {
        os << " scale " << num(obj.scaleX()) << "," << num(obj.scaleY());
    }
    if (obj.rotation() != 0) {
        os << " rotation " << num(obj.rotation());
    }
    if (obj.alpha() != 1) {
        os << " alpha " << num(obj.alpha());
    }
    if (!obj.visible()) {
        os << " HIDDEN";
    }
    if (const auto* io = obj.asInteractive(); io != nullptr && !io->mouseEnabled()) {
        os << " no-mouse";
    }
    if (const auto* tf = dynamic_cast<const TextField*>(&obj)) {
        os << " text " << quote(tf->text());
    }
    os << "\n";
    if (const auto* c = obj.asContainer()) {
        int i = 0;
        for (const auto& child : c->children()) {
            dumpInto(os, *child, depth + 1, i++);
        }
    }
}

}  // namespace

DisplayObject* findPath(DisplayObject& from, std::string_view path, std::string* whyNot) {
    PathFinder finder(splitPath(path));
    DisplayObject* found = finder.match(from, 0);
    if (found == nullptr && whyNot != nullptr) {
        *whyNot = finder.whyNot(from);
    }
    return found;
}

// Collects segments from obj upwards and then reverses them. The walk stops below from, which gets
// no segment; with a null from it stops at the object directly under the Stage, so that object is
// described as ".". A parentless root gets no segment either.
std::string describePath(const DisplayObject& obj, const DisplayObject* from) {
    std::vector<std::string> segs;
    for (const DisplayObject* o = &obj; o != nullptr && o != from; o = o->parent()) {
        const DisplayObjectContainer* p = o->parent();
        if (p == nullptr || (from == nullptr && dynamic_cast<const Stage*>(p) != nullptr)) {
            break;
        }
        if (!o->name().empty()) {
            segs.push_back(o->name());
        } else if (!o->symbolName().empty()) {
            segs.push_back(std::string("@").append(o->symbolName()));
        } else {
            // An object with neither name nor symbol can only be told apart by its index in the
            // parent, so the text changes if its siblings are reordered.
            segs.push_back(std::string("#").append(std::to_string(p->getChildIndex(*o))));
        }
    }
    std::string out;
    for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
        out += (out.empty() ? "" : "/") + *it;
    }
    return out.empty() ? "." : out;
}

std::string dumpTree(const DisplayObject& obj) {
    std::ostringstream os;
    dumpInto(os, obj, 0, 0);
    return os.str();
}

// Both arguments are kept as references, so the stage and the stream must outlive the runner.
HeadlessRunner::HeadlessRunner(Stage& stage, std::ostream& out) : stage_(stage), out_(out) {}

namespace {

using FrameClock = std::chrono::steady_clock;

double microsSince(FrameClock::time_point start, FrameClock::time_point end) {
    return std::chrono::duration<double, std::micro>(end - start).count();
}

}  // namespace

void HeadlessRunner::tick() {
    // Without timing the clock is never read. Both branches must keep the same order: stage,
    // after-tick hook, draw hook, then the frame count, so that timing a run does not change what
    // it does.
    if (!timing_) {
        stage_.tick();
        if (afterTick_) {
            afterTick_();
        }
        if (draw_) {
            draw_();
        }
        ++frames_;
        return;
    }
    const auto start = FrameClock::now();
    stage_.tick();
    if (afterTick_) {
        afterTick_();
    }
    const auto ticked = FrameClock::now();
    if (draw_) {
        draw_();
    }
    const auto drawn = FrameClock::now();
    ++frames_;
    // The count has already gone up, so the first recorded frame of a fresh runner is 1. With 120
    // µs of input and 300 µs of logic, logicUs is 420. Without a draw hook the draw time is set to
    // exactly 0 instead of the small gap between two clock reads.
    times_.push_back(
        {frames_, inputUs_ + microsSince(start, ticked), draw_ ? microsSince(ticked, drawn) : 0.0});
    // Cleared so that the same input is not charged to the next frame as well.
    inputUs_ = 0;
}

// Runs the callable at once; only its cost is deferred. Several inputs between two frames add up
// in inputUs_, and input given after the last tick appears in no record.
template <class Input>
void HeadlessRunner::input(const Input& give) {
    if (!timing_) {
        give();
        return;
    }
    const auto start = FrameClock::now();
    give();
    inputUs_ += microsSince(start, FrameClock::now());
}

bool HeadlessRunner::writeFrameTimes(const std::filesystem::path& file, std::string& why) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        why = "cannot be written";
        return false;
    }
    out << "# frame logic_us draw_us\n";
    out.setf(std::ios::fixed);
    out.precision(1);
    for (const FrameTime& t : times_) {
        out << t.frame << ' ' << t.logicUs << ' ' << t.drawUs << '\n';
    }
    // Buffered data may fail to reach the disk only when flushed, so the flush has to come before
    // the final stream check.
    out.flush();
    if (!out) {
        why = "could not be written whole";
        return false;
    }
    return true;
}

void HeadlessRunner::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        tick();
    }
}

// Looked up afresh on each call, since the first child may be replaced while a script runs.
// Returns null for an empty stage, which callers must handle.
DisplayObject* HeadlessRunner::document() const {
    return stage_.numChildren() > 0 ? stage_.getChildAt(0) : nullptr;
}

// Throwing lets a check give up from any depth of a step. Failure does not derive from
// std::exception, so run needs its own handler for it. Since this never returns, callers may use a
// pointer right after testing it for null.
void HeadlessRunner::fail(const std::string& message) const {
    throw Failure{message};
}

bool HeadlessRunner::run(const Script& script, const std::filesystem::path& scriptFolder) {
    for (const auto& step : script.steps) {
        try {
            runStep(step, scriptFolder);
        } catch (const Failure& f) {
            out_ << "script:" << step.line << ": " << step.source << "\n  " << f.message
                 << "\n  (after " << frames_ << " frames)\n";
            return false;
        } catch (const std::exception& e) {
            out_ << "script:" << step.line << ": " << step.source
                 << "\n  the game threw: " << e.what() << "\n  (after " << frames_ << " frames)\n";
            return false;
        }
    }
    return true;
}

// Never returns without an object: an empty stage or an unmatched path ends the step through fail.
// The reference describes the tree as it is now, so it should not be kept across a tick.
DisplayObject& HeadlessRunner::resolve(const ScriptStep& step) {
    DisplayObject* doc = document();
    if (doc == nullptr) {
        fail("there is no document on the stage");
    }
    std::string why;
    DisplayObject* obj = findPath(*doc, step.path, &why);
    if (obj == nullptr) {
        fail(step.path + ": " + why);
    }
    return *obj;
}

// Chooses the centre of the part of the object that lies on the stage, then asks the stage what a
// press there would hit. The tests run from the most basic cause to the most specific, so the
// message names the real obstacle.
std::pair<double, double> HeadlessRunner::pressPoint(const ScriptStep& step, DisplayObject& obj) {
    if (obj.stage() == nullptr) {
        fail(step.path + " is not on the display list");
    }
    if (!visibleUpTheChain(obj)) {
        fail(step.path + " cannot be pressed: " + whyHidden(obj));
    }
    const Rect stageRect{0, 0, stage_.stageWidth(), stage_.stageHeight()};
    Rect b = obj.getBounds(&stage_);
    // The visible part: what lies on the stage.
    if (b.width > 0 && b.height > 0) {
        const Rect onStage = b.intersection(stageRect);
        if (onStage.isEmpty()) {
            fail(step.path + " lies off the stage (bounds " + num(b.x) + "," + num(b.y) + " " +
                 num(b.width) + "x" + num(b.height) + ")");
        }
        b = onStage;
    }
    const double px = b.x + b.width / 2;
    const double py = b.y + b.height / 2;
    InteractiveObject* target = stage_.hitTarget(px, py);
    const DisplayObject* under = stage_.objectUnder(px, py);
    auto inside = [&](const DisplayObject* o) {
        const auto* c = obj.asContainer();
        return o == &obj || (o != nullptr && c != nullptr && c->contains(*o));
    };
    bool ok = false;
    if (target != nullptr) {
        const auto* tc = target->asContainer();
        // Two outcomes count as reaching obj: the mouse target is obj or something inside it, or
        // the target is a container around obj while the object under the point belongs to obj.
        // The second case allows pressing a picture inside a button that takes the mouse for its
        // contents.
        ok = inside(target) || (tc != nullptr && tc->contains(obj) && inside(under));
    }
    if (!ok) {
        std::string at = " at " + num(px) + "," + num(py);
        if (target == nullptr) {
            // Nothing accepts the mouse here. The object found at the point is named only when it
            // lies outside obj, since otherwise it would not be an obstacle.
            fail(step.path + ": nothing that takes the mouse is" + at +
                 (under != nullptr && !inside(under)
                      ? " (on top there: \"" + describePath(*under, document()) + "\")"
                      : ""));
        }
        fail(step.path + " is covered" + at + ": the press would reach \"" +
             describePath(*target, document()) + "\"" +
             (target->symbolName().empty() ? "" : " (@" + target->symbolName() + ")"));
    }
    return {px, py};
}

// Reads the named save through the hook, follows step.names down through objects and arrays, and
// compares the value it ends on. With no names the entire save is compared.
void HeadlessRunner::checkSaved(const ScriptStep& step) const {
    if (!saved_) {
        fail("saved checks need the save folder");
    }
    std::string why;
    const std::optional<Value> stored = saved_(step.saveName, why);
    if (!stored) {
        fail("saved " + quote(step.saveName) + " cannot be read: " + why);
    }
    // at points into stored, which therefore has to stay alive until the comparison is done.
    const Value* at = &*stored;
    std::string walked;
    for (const std::string& key : step.names) {
        const Value* next = nullptr;
        if (at->is_object()) {
            if (auto it = at->find(key); it != at->end()) {
                next = &*it;
            }
        } else if (at->is_array()) {
            // Only plain decimal digits are taken as an array index. The limit of nine characters
            // keeps std::stoul in range, and the size test rejects an index past the end: "3"
            // fails on an array of three.
            const bool digits = key.size() <= 9 && std::all_of(key.begin(), key.end(), [](char c) {
                                    return c >= '0' && c <= '9';
                                });
            if (digits && std::stoul(key) < at->size()) {
                next = &(*at)[std::stoul(key)];
            }
        }
        if (next == nullptr) {
            const std::string where = walked.empty() ? std::string("the save") : walked;
            fail("saved " + quote(step.saveName) + ": no " + quote(key) + " in " + where +
                 (at->is_array()    ? " (" + std::to_string(at->size()) + " entries)"
                  : at->is_object() ? std::string()
                                    : std::string(" (a ") + at->type_name() + ")"));
        }
        walked += (walked.empty() ? "" : "/") + key;
        at = next;
    }
    // Numbers compare by value: a saved 7.0 is 7.
    if (*at != step.value) {
        fail("saved " + quote(step.saveName) + ": " + walked + " is " + at->dump() + ", expected " +
             step.value.dump());
    }
}

// Works on decoded code points, so a character of several UTF-8 bytes still makes one key down,
// one text input and one key up.
void HeadlessRunner::typeText(const std::string& text) {
    for (const char32_t c : detail::decodeUtf8(text)) {
        std::string ch;
        detail::appendUtf8(ch, c);
        unsigned code = 0;
        if (c >= U'a' && c <= U'z') {
            // Lower-case letters share the key code of their capitals: 'a' and 'A' both give 65,
            // while the character code passed along keeps the case. Characters outside letters,
            // digits and space keep key code 0 but still arrive as text.
            code = static_cast<unsigned>(c - U'a' + 65);
        }
        if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ') {
            code = static_cast<unsigned>(c);
        }
        stage_.keyDown(code, c);
        stage_.textInput(ch);
        stage_.keyUp(code, c);
    }
}

// Action steps finish inside the first switch, and only Expect falls out of it to the checks
// below. Time passes only in Wait and Drag; the other steps act between frames.
void HeadlessRunner::runStep(const ScriptStep& step, const std::filesystem::path& folder) {
    using Op = ScriptStep::Op;
    using Check = ScriptStep::Check;
    switch (step.op) {
        case Op::Wait:
            runFrames(step.count);
            return;
        case Op::Move:
            input([&] { stage_.mouseMove(step.x, step.y); });
            return;
        case Op::Press:
        case Op::Click: {
            double px = step.x;
            double py = step.y;
            if (!step.path.empty()) {
                // A path takes precedence over coordinates. The reachability test runs before any
                // input is sent, so a covered target fails without moving the pointer.
                std::tie(px, py) = pressPoint(step, resolve(step));
            }
            input([&] {
                stage_.mouseMove(px, py);
                stage_.mouseDown();
                // Press leaves the button down for a later Release, while a click goes down and up
                // with no frame between.
                if (step.op == Op::Click) {
                    stage_.mouseUp();
                }
            });
            return;
        }
        case Op::Release:
            input([&] { stage_.mouseUp(); });
            return;
        case Op::Drag: {
            // The start point is worked out once, so the drag keeps its straight line even if the
            // object moves along with the pointer.
            const auto [sx, sy] = pressPoint(step, resolve(step));
            input([&] {
                stage_.mouseMove(sx, sy);
                stage_.mouseDown();
            });
            for (int i = 1; i <= step.count; ++i) {
                // Spreads the way evenly, one move and one frame at a time: from 100 to 200 in 4
                // steps the pointer visits 125, 150, 175 and 200. The cast avoids integer
                // division, which would give 0 until the last step. The release follows the last
                // frame, so its effects on later frames need a Wait.
                const double t = static_cast<double>(i) / step.count;
                input([&] { stage_.mouseMove(sx + (step.x - sx) * t, sy + (step.y - sy) * t); });
                tick();
            }
            input([&] { stage_.mouseUp(); });
            return;
        }
        case Op::Key:
            input([&] {
                stage_.keyDown(step.key.keyCode, step.key.charCode);
                stage_.keyUp(step.key.keyCode, step.key.charCode);
            });
            return;
        case Op::Type:
            input([&] { typeText(step.text); });
            return;
        case Op::Dump: {
            DisplayObject* doc = document();
            if (doc == nullptr) {
                fail("there is no document on the stage");
            }
            DisplayObject& obj = step.path.empty() ? *doc : resolve(step);
            out_ << "--- dump " << (step.path.empty() ? "document" : step.path) << " (frame "
                 << frames_ << ")\n"
                 << dumpTree(obj) << "---\n";
            return;
        }
        case Op::Shot: {
            if (!shot_) {
                fail("screenshots need the renderer");
            }
            std::filesystem::path file = step.text;
            // Relative files go beside the script. With no script folder the path is passed on
            // unchanged.
            if (file.is_relative() && !folder.empty()) {
                file = folder / file;
            }
            if (auto err = shot_(file)) {
                fail("shot " + file.string() + ": " + *err);
            }
            return;
        }
        case Op::Expect:
            break;
    }

    // Expectations.
    if (step.check == Check::Saved) {
        checkSaved(step);
        return;
    }
    if (step.check == Check::Pixel) {
        if (!pixel_) {
            fail("pixel checks need the renderer");
        }
        // Written as a negated range test so that a NaN coordinate is refused too. The far edges
        // are excluded: on an 800 wide stage x may be 799.5 but not 800.
        if (!(step.x >= 0 && step.y >= 0 && step.x < stage_.stageWidth() &&
              step.y < stage_.stageHeight())) {
            fail("the point " + num(step.x) + "," + num(step.y) + " lies outside the stage");
        }
        const std::uint32_t got = pixel_(step.x, step.y) & 0xFFFFFFu;
        auto channel = [](std::uint32_t c, int shift) {
            return static_cast<int>((c >> shift) & 0xFF);
        };
        // Each colour channel is held to the tolerance on its own, because a difference between
        // the packed numbers would weigh red far above blue. With tolerance 2, 0x828080 passes for
        // 0x808080 and 0x838080 fails.
        for (int shift : {16, 8, 0}) {
            if (std::abs(channel(got, shift) - channel(step.color, shift)) > step.tolerance) {
                fail(
                    "the pixel at " + num(step.x) + "," + num(step.y) + " is " + hexColour(got) +
                    ", expected " + hexColour(step.color) +
                    (step.tolerance > 0 ? " (within " + std::to_string(step.tolerance) + ")" : ""));
            }
        }
        return;
    }
    if (step.check == Check::Sound) {
        if (!sounds_) {
            fail("sound checks need the sound system");
        }
        // Called once for the entire step because the log covers the time since its previous call;
        // a second call would miss sounds the first one returned. Other names in the log are
        // accepted, and neither order nor repeat count matters.
        const std::vector<std::string> started = sounds_();
        for (const auto& want : step.names) {
            if (std::find(started.begin(), started.end(), want) == started.end()) {
                std::string list;
                for (const auto& n : started) {
                    list += (list.empty() ? "" : ", ") + quote(n);
                }
                fail("sound " + quote(want) + " was not started since the last sound check (" +
                     (list.empty() ? std::string("none was") : "started: " + list) + ")");
            }
        }
        return;
    }
    DisplayObject* doc = document();
    if (doc == nullptr) {
        fail("there is no document on the stage");
    }
    std::string why;
    DisplayObject* obj = findPath(*doc, step.path, &why);
    // Must come before the null test below, since for this check a failed lookup is the success.
    if (step.check == Check::Missing) {
        if (obj != nullptr) {
            fail(step.path + " exists (it is \"" + describePath(*obj, doc) + "\", a " +
                 className(*obj) + ")");
        }
        return;
    }
    // The remaining checks need an object, so expecting a missing object to be hidden fails here
    // instead of passing.
    if (obj == nullptr) {
        fail(step.path + ": " + why);
    }
    switch (step.check) {
        case Check::Exists:
        case Check::Missing:
            return;
        case Check::Visible:
            if (!visibleUpTheChain(*obj)) {
                fail(step.path + " is hidden: " + whyHidden(*obj));
            }
            return;
        case Check::Hidden:
            if (visibleUpTheChain(*obj)) {
                fail(step.path + " is visible");
            }
            return;
        case Check::Frame:
        case Check::Label: {
            const auto* mc = dynamic_cast<const MovieClip*>(obj);
            if (mc == nullptr) {
                fail(step.path + " is a " + className(*obj) + ", not a clip");
            }
            if (step.check == Check::Frame && mc->currentFrame() != step.count) {
                fail(step.path + " is on frame " + std::to_string(mc->currentFrame()) +
                     (mc->currentLabel().empty() ? ""
                                                 : " (label " + quote(mc->currentLabel()) + ")") +
                     ", expected frame " + std::to_string(step.count));
            }
            if (step.check == Check::Label && mc->currentLabel() != step.text) {
                fail(step.path + " is on frame " + std::to_string(mc->currentFrame()) +
                     " with label " +
                     (mc->currentLabel().empty() ? "none" : quote(mc->currentLabel())) +
                     ", expected " + quote(step.text));
            }
            return;
        }
        case Check::Text: {
            const auto* tf = dynamic_cast<const TextField*>(obj);
            if (tf == nullptr) {
                fail(step.path + " is a " + className(*obj) + ", not a text field");
            }
            if (tf->text() != step.text) {
                fail(step.path + " shows " + quote(tf->text()) + ", expected " + quote(step.text));
            }
            return;
        }
        case Check::X:
        case Check::Y: {
            const double v = step.check == Check::X ? obj->x() : obj->y();
            // Allows for rounding in computed positions. This is tighter than num prints, so a
            // failure may show two equal-looking numbers.
            if (std::fabs(v - step.number) > 1e-6) {
                fail(step.path + (step.check == Check::X ? " x is " : " y is ") + num(v) +
                     ", expected " + num(step.number));
            }
            return;
        }
        case Check::Alpha:
        case Check::Scale:
        case Check::ScaleX:
        case Check::ScaleY:
        case Check::Rotation:
        case Check::Width:
        case Check::Height: {
            // Within 0.001: what a player could tell apart, and what a dump prints.
            struct Measure {
                const char* what;
                double value;
            };
            // Gathers one or two named values so that a single loop can compare and report them.
            // Scale puts in both axes, and each must match the same expected number.
            std::vector<Measure> measures;
            switch (step.check) {
                case Check::Alpha:
                    measures = {{"alpha", obj->alpha()}};
                    break;
                case Check::Scale:
                    measures = {{"scaleX", obj->scaleX()}, {"scaleY", obj->scaleY()}};
                    break;
                case Check::ScaleX:
                    measures = {{"scaleX", obj->scaleX()}};
                    break;
                case Check::ScaleY:
                    measures = {{"scaleY", obj->scaleY()}};
                    break;
                case Check::Rotation:
                    measures = {{"rotation", obj->rotation()}};
                    break;
                case Check::Width:
                    measures = {{"width", obj->width()}};
                    break;
                // Only Height can arrive here, as the outer case labels admit no other check.
                default:
                    measures = {{"height", obj->height()}};
                    break;
            }
            for (const auto& m : measures) {
                // The negated form makes NaN fail, since its comparisons are false. For an
                // expected 0.5, 0.5009 passes and 0.502 does not.
                if (!(std::fabs(m.value - step.number) <= 1e-3)) {
                    fail(step.path + " " + m.what + " is " + num(m.value) + ", expected " +
                         num(step.number));
                }
            }
            return;
        }
        // These three were handled before the object lookup and are listed to complete the switch.
        case Check::Pixel:
        case Check::Sound:
        case Check::Saved:
            return;
    }
}

}  // namespace host
