/*
 * Plays the taco game as a person would, sending mouse and key lines to a headless runner and
 * reading the game's own objects to choose the next move. play() repeats act(), which answers an
 * open menu first, then the training or the kitchen, and otherwise lets a frame pass. Kitchen work
 * is kept in jobs_, one Job a ticket, and goes from grill to build station to tray. Idle frames
 * pass through wait(), which also notes serves and looks for stalls; a stall sets failure_ and so
 * ends the run.
 */
#include "CareerPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime counts the heap itself (malloc's own figures say nothing then).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "host/Application.h"
#include "host/ArtLibrary.h"
#include "host/DisplayObject.h"
#include "host/DisplayObjectContainer.h"
#include "host/HeadlessRunner.h"
#include "host/HostInternal.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "quendral/api/assets/SmartButton.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/data/Challenge.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/models/GrillTools.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/models/SauceBottle.h"
#include "tacoGame/models/Spoon.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/models/TicketTray.h"
#include "tacoGame/models/toppings/ToppingTable.h"
#include "tacoGame/screens/BadgeBanner.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/ServeGrading.h"
#include "tacoGame/screens/Stations.h"
#include "tacoGame/screens/UpgradeScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace career {

using host::DisplayObject;
using host::Point;
using tacoGame::StationId;

namespace {

// The name the player gives every career it starts.
constexpr const char* kPlayerName = "Tess";
// The slot a new career goes into, and the one a stored career is read from.
constexpr int kSlot = 1;

// Null for an id the table lacks; pourItem() then takes the item as nothing to pour.
const tacoGame::toppingTable::ToppingRow* itemRow(std::string_view id) {
    for (const auto& row : tacoGame::toppingTable::toppingRows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// The first id of entry i, or an empty string when the order is shorter than that or the entry is
// empty.
std::string itemOf(const tacoGame::Order& order, std::size_t i) {
    return i < order.size() && !order[i].empty() ? order[i].front() : std::string();
}

// Walks up from obj, so a hit on a part nested inside a button counts as a hit on the button.
bool isAncestorOrSelf(const DisplayObject* ancestor, const DisplayObject* obj) {
    for (; obj != nullptr; obj = obj->parent()) {
        if (obj == ancestor) {
            return true;
        }
    }
    return false;
}

// On the list and visible up the chain.
bool isShown(const DisplayObject* obj) {
    if (obj == nullptr || obj->stage() == nullptr) {
        return false;
    }
    for (; obj != nullptr; obj = obj->parent()) {
        if (!obj->visible()) {
            return false;
        }
    }
    return true;
}

std::string number(std::int64_t n) {
    return std::to_string(n);
}

// "1,234" as a number; none when there is no digit.
std::optional<std::int64_t> parseCount(std::string_view text) {
    // Whatever is not a digit is skipped, so "$1,234" builds up 1, 12, 123, 1234.
    std::int64_t n = 0;
    bool any = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            any = true;
        }
    }
    return any ? std::optional<std::int64_t>(n) : std::nullopt;
}

}  // namespace

std::optional<Skill> skillFromText(std::string_view text) {
    if (text == "careful") {
        return Skill::careful;
    }
    if (text == "sloppy") {
        return Skill::sloppy;
    }
    return std::nullopt;
}

// Reads the dollars between the first '$' and the last '.', then two characters of cents:
// "$1,234.05" gives 1234 and 5, so 123405. Text around the amount is ignored.
std::optional<std::int64_t> parseMoney(std::string_view text) {
    const auto dollar = text.find('$');
    const auto dot = text.rfind('.');
    // The last test asks for two characters after the dot: in "$5.7" the dot is at 2, and 2 + 3 is
    // more than the size of 4, so it is refused.
    if (dollar == std::string_view::npos || dot == std::string_view::npos || dot < dollar ||
        dot + 3 > text.size()) {
        return std::nullopt;
    }
    const auto dollars = parseCount(text.substr(dollar, dot - dollar));
    const auto cents = parseCount(text.substr(dot + 1, 2));
    if (!dollars || !cents) {
        return std::nullopt;
    }
    return *dollars * 100 + *cents;
}

std::string moneyText(std::int64_t cents) {
    return tacoGame::UserData::moneyText(cents);
}

// A day without a serve shows "-" for its grades; a figure that readResults() could not read shows
// as -1.
std::string dayLine(const DayReport& d) {
    std::string grades;
    for (const int g : d.grades) {
        grades += (grades.empty() ? "" : " ") + std::to_string(g);
    }
    return "day " + number(d.day) + ": customers " + std::to_string(d.customers) + ", grades " +
           (grades.empty() ? "-" : grades) + ", points " + number(d.pointsToday) + ", rank " +
           std::to_string(d.rank) + ", money " + moneyText(d.moneyCents) + ", badges " +
           std::to_string(d.badges);
}

std::string summaryLine(const Summary& s) {
    return "career: " + std::to_string(s.days) + " days, rank " + std::to_string(s.rank) +
           ", score " + number(s.score) + ", money " + moneyText(s.moneyCents) + ", badges " +
           std::to_string(s.badges) + ", customers met " + std::to_string(s.customersMet) +
           ", items " + std::to_string(s.items) + ", stuck " + std::to_string(s.stuck);
}

// One order the player works on, from its ticket to its serve.
struct CareerPlayer::Job {
    std::shared_ptr<tacoGame::Ticket> ticket;
    // Copied from the ticket when the job is made; entry 0 is the shell and entry 1 the meat.
    tacoGame::Order order;
    std::vector<std::string> plan;  // the toppings and sauces to pour, bottom first
    tacoGame::Pan* pan = nullptr;   // on a burner for this order
    bool poured = false;
    // Weak, so the job does not keep a taco alive that the game has dropped. Empty until
    // noteTickets() pairs a taco with this order.
    std::weak_ptr<tacoGame::Taco> taco;
    // How many entries of plan are dealt with, poured or skipped, and so also the index of the
    // next one.
    std::size_t itemsDone = 0;
    bool onTray = false;
    std::optional<int> bubbleSeen;  // the frame its customer's bubble was first seen
    std::string shell() const { return itemOf(order, 0); }
    std::string meat() const { return itemOf(order, 1); }
};

// Builds runtime, game, stage and runner so that each exists before something refers to it. dice_
// reads the seed from options_, not from the moved parameter, which needs options_ to be declared
// before dice_.
CareerPlayer::CareerPlayer(Options options)
    : options_(std::move(options)), dice_(options_.seed * 2654435761u + 17) {
    host::RuntimeConfig config;
    config.saveDirectory = options_.saveDir;
    config.seed = options_.seed;
    for (const auto& [key, value] : options_.params) {
        config.params.set(key, value);
    }
    config.debug = host::DebugOutput([](std::string_view) {});
    config.dataFolder = TAQUERIA_GENERATED_DIR;
    runtime_ = std::make_unique<host::Runtime>(std::move(config));
    runtime_->art().loadBuiltInArt(runtime_->dataFolder());
    runtime_->art().warmBitmaps();
    // As the application makes them: the stage's own frame rate, the game as its document.
    stage_ = std::make_unique<host::Stage>();
    game_ = std::make_shared<tacoGame::GameModule>(*runtime_);
    stage_->addChild(game_);
    runner_ = std::make_unique<host::HeadlessRunner>(*stage_, runnerOut_);
    // The game's own per-frame work (sound time, finished saves and their notices), then the
    // caller's.
    host::connectRunner(*runner_, *runtime_, *stage_, options_.afterFrame);
}

// The order matters: the runner refers to the stage and the game to the runtime, so each user goes
// before what it uses. The game is taken off the stage before its pointer is released.
CareerPlayer::~CareerPlayer() {
    jobs_.clear();
    runner_.reset();
    stage_->removeChildren();
    game_.reset();
    stage_.reset();
    runtime_.reset();
}

int CareerPlayer::frames() const {
    return runner_->frames();
}

// --- Input -----------------------------------------------------------------------------------

void CareerPlayer::step(const std::string& line) {
    // Frames are only counted by wait() and written here as one line, so thirty calls of wait(1)
    // become "wait 30". This must come before the new line, or a replay would send the input too
    // early.
    if (pendingWait_ > 0) {
        emit("wait " + std::to_string(pendingWait_));
        pendingWait_ = 0;
    }
    // The line is recorded only after it ran, so a refused one throws without entering the script.
    if (!runner_->run(host::Script::parse(line))) {
        throw std::runtime_error("the runner refused \"" + line + "\": " + runnerOut_.str());
    }
    emit(line);
}

// The script kept in memory and the caller's stream are served independently. The stream is
// flushed at each line, so a run that breaks off still leaves its last input there.
void CareerPlayer::emit(const std::string& line) {
    if (options_.keepScript) {
        script_ << line << "\n";
    }
    if (options_.scriptCopy != nullptr) {
        *options_.scriptCopy << line << std::endl;
    }
}

// Goes frame by frame, even for a large n, so that a serve or a stall is noticed on the frame it
// shows.
void CareerPlayer::wait(int n) {
    for (int i = 0; i < n; ++i) {
        runner_->tick();
        ++pendingWait_;
        noteServe();
        // Copied only while the HUD exists, so the copy keeps the last medals seen with it.
        // readResults() tells from it which badges came later.
        if (game_->hud && game_->userData) {
            badgesAtLastServe_ = game_->userData->medalsEarned;
        }
        checkProgress();
    }
}

namespace {
std::string pointText(Point p) {
    return std::to_string(static_cast<long>(std::lround(p.x))) + " " +
           std::to_string(static_cast<long>(std::lround(p.y)));
}
// hitPoint() must test the same whole pixel that the script line will name, so points are rounded
// before the hit test.
Point rounded(Point p) {
    return {std::round(p.x), std::round(p.y)};
}
}  // namespace

void CareerPlayer::move(Point p) {
    step("move " + pointText(p));
}

void CareerPlayer::press(Point p) {
    step("press " + pointText(p));
}

void CareerPlayer::release() {
    step("release");
}

// The text goes between the quotes as it stands, so it must not contain a quote itself.
void CareerPlayer::typeText(const std::string& text) {
    step("type \"" + text + "\"");
}

// The check is itself a script line, so a replay makes it too; if the runner refuses it, step()
// throws.
void CareerPlayer::expectSaved(const std::string& keys, const std::string& json) {
    step("expect saved " + std::string(tacoGame::UserData::saveSlotPrefix) + std::to_string(kSlot) +
         " " + keys + " " + json);
}

void CareerPlayer::key(const std::string& name) {
    step("key " + name);
}

// Finds a pixel where a press really lands on obj or something inside it, since other objects may
// lie on top. Gives nothing for a hidden object, an empty box or one covered at each point tried.
// The box is measured in game_'s space but tested in the stage's, so game_ has to stay unmoved and
// unscaled on the stage.
std::optional<Point> CareerPlayer::hitPoint(DisplayObject& obj) {
    if (!isShown(&obj)) {
        return std::nullopt;
    }
    const host::Rect box = obj.getBounds(game_.get());
    if (box.isEmpty()) {
        return std::nullopt;
    }
    // The centre first, then a widening grid over the box.
    const Point centre = rounded({box.x + box.width / 2, box.y + box.height / 2});
    std::vector<Point> tries{centre};
    // n = 3 gives the points at 1/3 and 2/3 of each side, 4 in all; 5 gives 16 and 9 gives 64.
    // With the centre that makes at most 85 tries, none on the box's edge.
    for (const int n : {3, 5, 9}) {
        for (int i = 1; i < n; ++i) {
            for (int j = 1; j < n; ++j) {
                tries.push_back(rounded({box.x + box.width * i / n, box.y + box.height * j / n}));
            }
        }
    }
    for (const Point p : tries) {
        if (p.x < 0 || p.y < 0 || p.x >= stage_->stageWidth() || p.y >= stage_->stageHeight()) {
            continue;
        }
        if (isAncestorOrSelf(&obj, stage_->hitTarget(p.x, p.y))) {
            return p;
        }
    }
    return std::nullopt;
}

// False means that no point could be reached and nothing was sent. True says that the click was
// sent, not that the game acted on it.
bool CareerPlayer::click(DisplayObject& obj) {
    const auto p = hitPoint(obj);
    if (!p) {
        return false;
    }
    press(*p);
    release();
    return true;
}

// A path that matches nothing gives null, which shown() and clickPath() take as "not there".
DisplayObject* CareerPlayer::find(const std::string& path) const {
    return host::findPath(*game_, path);
}

bool CareerPlayer::shown(const std::string& path) const {
    return isShown(find(path));
}

bool CareerPlayer::clickPath(const std::string& path) {
    DisplayObject* obj = find(path);
    return obj != nullptr && click(*obj);
}

// Moves in equal steps, a frame after each: with 6 frames they lie at 1/6, 2/6 and so on to the
// goal itself, then the button is let go. The grip is wherever hitPoint() found the object, often
// not its centre, so a caller that needs the object itself to land on a spot must shift the goal
// by that offset.
bool CareerPlayer::drag(DisplayObject& obj, Point to, int frames) {
    const auto from = hitPoint(obj);
    if (!from) {
        return false;
    }
    press(*from);
    for (int i = 1; i <= frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        move({from->x + (to.x - from->x) * t, from->y + (to.y - from->y) * t});
        wait(1);
    }
    release();
    return true;
}

// Tests before each frame and once more after the last, so a condition already met costs no frame.
// With a limit of 60, done() may run 61 times, which matters to a predicate that also acts, as in
// pourItem().
bool CareerPlayer::waitFor(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        wait(1);
    }
    return done();
}

// Turns a point of space into game_'s coordinates, the ones hitPoint() answers in and the input
// lines are given in.
Point CareerPlayer::gameToStage(const DisplayObject& space, Point p) const {
    const Point global = space.localToGlobal(p);
    return game_->globalToLocal(global);
}

// --- Progress --------------------------------------------------------------------------------

std::string CareerPlayer::progressKey() const {
    // Any change in this string counts as progress. Day 3 with two grades, no training and two
    // days played starts it as "3/2/0/2". A pan that is merely cooking does not alter it, so
    // stuckFrames must be longer than the longest such quiet stretch.
    std::string key = std::to_string(game_->userData ? game_->userData->currentDay : 0) + "/" +
                      std::to_string(gradesToday_.size()) + "/" +
                      std::to_string(game_->training ? game_->trainingStep : 0) + "/" +
                      std::to_string(daysPlayed_);
    if (game_->hud) {
        key += "/" + std::string(tacoGame::stationText(game_->hud->currentStation));
    }
    if (game_->gameOverlay) {
        for (int i = 0; i < game_->gameOverlay->numChildren(); ++i) {
            key += "/" + game_->gameOverlay->getChildAt(i)->name();
        }
    }
    if (game_->gameStage) {
        for (int i = 0; i < game_->gameStage->numChildren(); ++i) {
            key += "/" + game_->gameStage->getChildAt(i)->symbolName();
        }
    }
    return key;
}

std::string CareerPlayer::whereNow() const {
    std::string where = "day " + std::to_string(game_->userData ? game_->userData->currentDay : 0);
    if (game_->hud) {
        where += ", station " + std::string(tacoGame::stationText(game_->hud->currentStation));
    }
    if (game_->training) {
        where += ", training step " + std::to_string(game_->trainingStep);
    }
    // The screen on top and its display path.
    for (host::Sprite* layer : {game_->gameOverlay.get(), game_->gameStage.get()}) {
        // The overlay is looked at first, so the game stage is named only when the overlay is
        // missing or empty. The last child is the one drawn on top.
        if (layer != nullptr && layer->numChildren() > 0) {
            DisplayObject* top = layer->getChildAt(layer->numChildren() - 1);
            where += ", screen " + host::describePath(*top, game_.get());
            break;
        }
    }
    return where;
}

void CareerPlayer::checkProgress() {
    std::string key = progressKey();
    if (key != lastKey_) {
        lastKey_ = std::move(key);
        lastChange_ = frames();
        return;
    }
    // With the last change at frame 1000 and a limit of 500, this fires at frame 1500. Setting
    // failure_ ends the loop in play() and keeps later frames from counting the same stall again
    // or replacing its text.
    if (frames() - lastChange_ >= options_.stuckFrames && failure_.empty()) {
        ++stuck_;
        failure_ = "stuck for " + std::to_string(options_.stuckFrames) + " frames at frame " +
                   std::to_string(frames()) + ": " + whereNow() + kitchenState();
    }
}

std::string CareerPlayer::kitchenState() const {
    // Detail for the stall message: a line for each open order, for the build station and for each
    // pan on a burner. "?" stands for an empty order entry.
    std::string out;
    for (const auto& j : jobs_) {
        out += "\n  ticket " + std::to_string(j->ticket->ticketNumber) + ":";
        for (const auto& entry : j->order) {
            out += " " + (entry.empty() ? std::string("?") : entry.front());
        }
        out += "; poured " + std::string(j->poured ? "yes" : "no") + ", items " +
               std::to_string(j->itemsDone) + "/" + std::to_string(j->plan.size()) +
               (j->onTray ? ", on its tray" : "");
    }
    if (const tacoGame::BuildScreen* build = game_->buildScreen.get()) {
        out += "\n  build: " + std::string(build->currentTaco ? "a taco" : "no taco") + ", " +
               std::to_string(build->tacoQueue.size()) + " queued, selected " +
               build->selectedTopping;
    }
    if (const tacoGame::GrillScreen* grill = game_->grillScreen.get()) {
        for (const auto& p : grill->pans) {
            if (p->isGrilling) {
                out += "\n  pan of " + p->whichTopping + " on burner " +
                       std::to_string(p->grillSpotX) + "," + std::to_string(p->grillSpotY) +
                       (p->readyToFlip     ? ", to flip"
                        : p->readyToCut    ? ", to cut"
                        : p->readyToRemove ? ", done"
                                           : "");
            }
        }
    }
    return out;
}

namespace {
// Adds obj and all below it to c, so the caller has to start from a zeroed Census.
void countTree(const DisplayObject& obj, Census& c) {
    ++c.displayObjects;
    c.listeners += obj.listenerCount();
    if (const auto* box = dynamic_cast<const host::DisplayObjectContainer*>(&obj)) {
        for (int i = 0; i < box->numChildren(); ++i) {
            countTree(*box->getChildAt(i), c);
        }
    }
}

std::size_t memoryInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // glibc keeps large blocks outside its arenas and counts them in hblkhd only, so both figures
    // are needed for the total.
    const struct mallinfo2 heap = ::mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}
}  // namespace

Census CareerPlayer::census() const {
    Census c;
    countTree(*stage_, c);
    // Per-frame listeners are counted where they are kept, on the list or not.
    for (const auto& record : host::detail::frameListeners().list) {
        const auto* owner = dynamic_cast<const DisplayObject*>(record->owner);
        // countTree() has already counted the listeners of objects on the stage. Only live records
        // whose owner is off the list, or is no display object, are added here, so none counts
        // twice.
        if (!record->removed && (owner == nullptr || owner->stage() == nullptr)) {
            ++c.listeners;
        }
    }
    c.soundChannels = runtime_->sound().mixer().activeChannels();
    c.memoryBytes = memoryInUse();
    c.bannerShown = game_->badgeBanner && game_->badgeBanner->badgeDropdown;
    return c;
}

Summary CareerPlayer::summary() const {
    Summary s;
    s.days = daysPlayed_;
    s.stuck = stuck_;
    // Before a career is loaded there is no user data, and the figures below keep their defaults.
    if (const tacoGame::UserData* u = game_->userData.get()) {
        s.rank = u->getRank();
        s.score = u->totalScore;
        s.moneyCents = u->totalTips;
        s.badges = u->getTotalBadgesEarned();
        // Counts customers with at least one visit, not visits: {2, 0, 1} gives 2.
        s.customersMet =
            static_cast<int>(std::count_if(u->customerVisits.begin(), u->customerVisits.end(),
                                           [](int visits) { return visits > 0; }));
        s.items =
            static_cast<int>(std::count(u->toppingsUnlocked.begin(), u->toppingsUnlocked.end(), 1));
    }
    return s;
}

// --- The run ---------------------------------------------------------------------------------

bool CareerPlayer::play(int days, const std::function<void(const DayReport&)>& onDay) {
    // daysLeft_ falls only in readResults(), so a day counts as played once its results have been
    // read.
    daysLeft_ = days;
    onDay_ = onDay;
    failure_.clear();
    // With an empty last key the check below sees a change and restarts the stall clock, so a
    // second call of play() is not charged for frames before it.
    lastKey_.clear();
    checkProgress();
    while (daysLeft_ > 0 && failure_.empty()) {
        act();
    }
    // Frames that no input followed would otherwise be missing from the end of the script.
    if (pendingWait_ > 0) {
        emit("wait " + std::to_string(pendingWait_));
        pendingWait_ = 0;
    }
    return failure_.empty();
}

// Takes one turn. Stalls are noticed only inside wait(), so a branch that neither lets a frame
// pass nor changes the game would be repeated here without end.
void CareerPlayer::act() {
    if (actOnMenus()) {
        return;
    }
    // The kitchen is played only when its parts exist and none of these panels is up; a day still
    // opening or closing falls through to the wait.
    if (game_->hud && game_->controls && !game_->dayIsOver && game_->orderScreen &&
        !game_->startDayScreen && !game_->paydayScreen && !game_->newCustomerScreen &&
        !game_->newToppingScreen) {
        if (game_->training) {
            actInTraining();
        } else {
            actInKitchen();
        }
        return;
    }
    wait(1);
}

namespace {
// Gives null for a null obj as well as for another class, so the result of find() can go straight
// in.
quendral::SmartButton* smartButton(DisplayObject* obj) {
    return dynamic_cast<quendral::SmartButton*>(obj);
}
}  // namespace

// True means that a menu was up and has had its turn, even if that was just a frame of waiting;
// act() then leaves the kitchen alone. The first match wins.
bool CareerPlayer::actOnMenus() {
    if (find("gameOverlay/SplashScreen") != nullptr) {
        if (clickPath("gameOverlay/SplashScreen/**/Start Game!")) {
            waitFor([this] { return find("gameOverlay/SplashScreen") == nullptr; }, 120);
        } else {
            wait(1);
        }
        return true;
    }
    if (find("gameOverlay/SlotSelect") != nullptr) {
        const std::string slot = "gameOverlay/SlotSelect/**/slot" + std::to_string(kSlot) + "MC/";
        const auto reachable = [this](const std::string& path) {
            DisplayObject* obj = find(path);
            return obj != nullptr && hitPoint(*obj).has_value();
        };
        // Tested with a hit point, since a button can be on the list yet hidden or covered. When
        // both slot buttons can be reached, select_btn goes before new_btn.
        if (reachable("gameOverlay/SlotSelect/**/input_holder/CONTINUE >")) {
            typeText(kPlayerName);
            key("Enter");
            wait(30);
        } else if (reachable("gameOverlay/SlotSelect/**/pelton_panel/select_btn")) {
            clickPath("gameOverlay/SlotSelect/**/pelton_panel/select_btn");
            wait(30);
        } else if (reachable(slot + "select_btn")) {
            clickPath(slot + "select_btn");
            wait(30);
        } else if (reachable(slot + "new_btn")) {
            clickPath(slot + "new_btn");
            wait(30);
        } else {
            wait(1);
        }
        return true;
    }
    if (find("gameStage/@introMC") != nullptr) {
        if (!clickPath("gameStage/@introMC/skip_btn")) {
            wait(1);
        } else {
            wait(1);
        }
        return true;
    }
    if (find("gameOverlay/EndOfDay") != nullptr) {
        auto* next = smartButton(find("gameOverlay/EndOfDay/bottomPanel/Continue"));
        if (next != nullptr && next->isEnabled() && isShown(next)) {
            if (!resultsRead_) {
                readResults();
                resultsRead_ = true;
                // The last day asked for ends with the panel still open. The next play() finds
                // resultsRead_ set and goes straight to the click, so no day is read twice.
                if (daysLeft_ <= 0) {
                    return true;
                }
            }
            click(*next);
        }
        wait(1);
        return true;
    }
    // Reached only with no EndOfDay panel up, which makes the next one count as unread.
    resultsRead_ = false;
    if (find("gameOverlay/UpgradeScreen") != nullptr) {
        actInShop();
        return true;
    }
    if (find("gameOverlay/MainMenu") != nullptr) {
        actInPauseMenu();
        return true;
    }
    if (find("gameOverlay/StartDayPanel") != nullptr) {
        auto* next = smartButton(find("gameOverlay/StartDayPanel/bottomPanel/Continue"));
        auto* shop =
            smartButton(find("gameOverlay/StartDayPanel/bottomPanel/buttonStrip/Upgrade Shop"));
        if (next != nullptr && next->isEnabled() && isShown(next)) {
            // shopVisited_ is set before the click and cleared by readResults(), so after the shop
            // closes the other button is pressed instead of opening it again.
            if (!shopVisited_ && shop != nullptr && shop->isEnabled() && isShown(shop)) {
                shopVisited_ = true;
                click(*shop);
            } else {
                click(*next);
            }
        }
        wait(1);
        return true;
    }
    return false;
}

// Fills the report from the panel's texts and the user data, then clears what belonged to the day.
// A field that is missing or holds no digit gives -1, which stands apart from a true 0.
void CareerPlayer::readResults() {
    DayReport d;
    const auto text = [this](const std::string& part) {
        auto* field = dynamic_cast<host::TextField*>(find("gameOverlay/EndOfDay/**/" + part));
        return field ? field->text() : std::string();
    };
    const tacoGame::UserData& user = *game_->userData;
    // The save has moved the slot on to the next day.
    d.day = user.currentDay - 1;
    d.customers = static_cast<int>(parseCount(text("customers_txt")).value_or(-1));
    d.grades = gradesToday_;
    d.pointsToday = parseCount(text("points/today_txt")).value_or(-1);
    d.totalPoints = parseCount(text("points/total_txt")).value_or(-1);
    d.rank = static_cast<int>(parseCount(text("points/rank_txt")).value_or(-1));
    d.rankTitle = text("points/rank_title");
    d.moneyCents = parseMoney(text("tips/total_txt")).value_or(-1);
    d.badges = user.getTotalBadgesEarned();
    // Badges of the service quality are paid before the total is shown, the rest by the save.
    const auto& table = game_->challengeManager->badges;
    for (std::size_t id = 0; id < table.size() && id < user.medalsEarned.size(); ++id) {
        // A badge counts as new when it is set now but was not in wait()'s last copy; an id past
        // the end of that copy counts as not earned before.
        const bool before = id < badgesAtLastServe_.size() && badgesAtLastServe_[id] != 0;
        if (user.medalsEarned[id] != 0 && !before &&
            table[id].challengeType != tacoGame::Challenge::SERVICEQUALITY) {
            d.savedRewardCents += table[id].rewardMoney;
        }
    }
    // The report already holds its own copy of the grades. All of this is reset before the
    // callback, which thus sees the finished day counted.
    gradesToday_.clear();
    jobs_.clear();
    railSlot_ = 0;
    shopVisited_ = false;
    ++daysPlayed_;
    --daysLeft_;
    if (onDay_) {
        onDay_(d);
    }
}

// Does one thing a call: buys, turns a page or leaves. The shop is read afresh each time, so
// nothing has to be remembered about a page turn under way.
void CareerPlayer::actInShop() {
    auto* screen = game_->apiHelper->api->getScreen("UpgradeScreen");
    auto* shop = screen ? dynamic_cast<tacoGame::UpgradeScreen*>(screen->content()) : nullptr;
    DisplayObject* back = find("gameOverlay/UpgradeScreen/bottomPanel/Back to Game");
    if (shop == nullptr || !shop->panelsAtRest()) {
        wait(1);
        return;
    }
    const tacoGame::UserData& user = *game_->userData;
    // The cheapest entry not bought yet that the money pays for.
    std::optional<std::size_t> best;
    std::int64_t bestPrice = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < shop->workingArray.size(); ++i) {
        if (shop->purchasedToday[i] == 1) {
            continue;
        }
        const auto item = game_->gameData->getUpgradeFromBonusIndex(shop->workingArray[i]);
        // The strict comparison keeps the first of equal prices: with 1000 to spend, entries of
        // 1200, 800 and 800 give index 1.
        if (item && item->price <= user.getTipsTotal() && item->price < bestPrice) {
            best = i;
            bestPrice = item->price;
        }
    }
    const bool boughtToday = std::find(shop->purchasedToday.begin(), shop->purchasedToday.end(),
                                       1) != shop->purchasedToday.end();
    // One purchase ends the visit, even if the money would pay for more.
    if (!best || boughtToday) {
        if (back == nullptr || !click(*back)) {
            wait(1);
        }
        wait(1);
        return;
    }
    // Pages and panels count from 1. With four panels a page, for example, entry 6 is on page 6 /
    // 4 + 1 = 2, panel 6 % 4 + 1 = 3.
    const int page = static_cast<int>(*best / tacoGame::UpgradeScreen::panelsPerSet) + 1;
    const int panel = static_cast<int>(*best % tacoGame::UpgradeScreen::panelsPerSet) + 1;
    // Turns a single page; the next call waits for the panels to rest and compares again, so a
    // distant page is reached step by step.
    if (page != shop->whichSet) {
        const char* turn = page > shop->whichSet ? "next_btn" : "prev_btn";
        if (!clickPath(std::string("gameOverlay/UpgradeScreen/**/") + turn)) {
            wait(1);
        }
        wait(1);
        return;
    }
    const int item = shop->workingArray[*best];
    if (clickPath("gameOverlay/UpgradeScreen/**/panels/panel" + std::to_string(panel) +
                  "/purchase_btn")) {
        const auto& hats = tacoGame::GameData::hatShopIDs;
        // Asked after the click, so the hat is noted only if it is really owned now.
        // actInKitchen() puts it on once it has nothing better to do.
        if (std::find(hats.begin(), hats.end(), item) != hats.end() && user.hasBonus(item)) {
            hatPending_ = true;
        }
    }
    wait(1);
}

// Chooses the hat and opens the pause menu, where actInPauseMenu() does the turning. True only if
// the menu's button was clicked.
bool CareerPlayer::wearNewHat() {
    const tacoGame::UserData& user = *game_->userData;
    // The newest hat owned is the one to wear.
    wantedHat_.clear();
    // There is no break: a later match replaces an earlier one, so the last owned hat in table
    // order wins. Entries with id 0 are passed over.
    for (std::size_t i = 0; i < tacoGame::GameData::hatNames.size(); ++i) {
        const int id = tacoGame::GameData::hatShopIDs[i];
        if (id != 0 && user.hasBonus(id)) {
            wantedHat_ = tacoGame::GameData::hatNames[i];
        }
    }
    hatPending_ = false;
    if (wantedHat_.empty() || user.wearingHat == wantedHat_) {
        return false;
    }
    return clickPath("gameOverlay/@hudMC/pause_btn");
}

void CareerPlayer::actInPauseMenu() {
    // The worker's hats turn on the info page, the one the menu opens on.
    static constexpr int hatTurns = 12;
    // One turn a call and at most twelve in all, so a hat that does not come up cannot hold the
    // player in the menu.
    if (!wantedHat_.empty() && game_->userData->wearingHat != wantedHat_ && hatTurns_ < hatTurns) {
        if (clickPath("gameOverlay/MainMenu/**/info/hat_right_btn")) {
            ++hatTurns_;
        }
        wait(1);
        return;
    }
    // With wantedHat_ empty, a further call goes straight to the way out if the click below finds
    // no button.
    hatTurns_ = 0;
    wantedHat_.clear();
    if (!clickPath("gameOverlay/MainMenu/bottomPanel/Back to Game")) {
        wait(1);
    }
    wait(1);
}

// --- The kitchen -----------------------------------------------------------------------------

bool CareerPlayer::goTo(StationId station) {
    // False means that the player is not there: a transition is running, the station has no tab,
    // or the change took more than 60 frames. Callers then drop the step and it is tried again on
    // a later turn.
    tacoGame::GameHUD& hud = *game_->hud;
    if (hud.currentStation == station && !hud.duringTransition) {
        return true;
    }
    const tacoGame::StationRow* row = tacoGame::findStation(station);
    if (row == nullptr || row->tab.empty() || hud.duringTransition) {
        return false;
    }
    auto* tab = hud.clip->getChildByName(row->tab);
    if (tab == nullptr || !click(*tab)) {
        return false;
    }
    return waitFor(
        [this, station] {
            // Asks game_ for the HUD on each frame instead of using hud, which would dangle if the
            // game dropped the HUD meanwhile.
            return game_->hud && game_->hud->currentStation == station &&
                   !game_->hud->duringTransition;
        },
        60);
}

void CareerPlayer::noteTickets() {
    // Brings jobs_ in line with the game: drops served orders, adds new tickets, then pairs new
    // tacos with orders. Jobs can be destroyed here, so a Job pointer must not be kept across a
    // call.
    if (!game_->ticketManager) {
        return;
    }
    // Orders whose ticket has gone (served) are done.
    std::erase_if(jobs_, [](const auto& j) { return j->ticket->clip == nullptr; });
    for (const auto& ticket : game_->ticketManager->tickets) {
        // Left for a later call, when the drawing is over and the order can be copied.
        if (ticket->isDrawingOrder) {
            continue;
        }
        const bool known = std::any_of(jobs_.begin(), jobs_.end(),
                                       [&](const auto& j) { return j->ticket == ticket; });
        if (known) {
            continue;
        }
        auto job = std::make_unique<Job>();
        job->ticket = ticket;
        job->order = ticket->order;
        // Shell and meat are handled at the grill, so an order of five entries leaves a plan of
        // three.
        for (std::size_t i = 2; i < job->order.size(); ++i) {
            job->plan.push_back(itemOf(job->order, i));
        }
        // A sloppy hand takes the wrong bin now and then.
        if (options_.skill == Skill::sloppy && !job->plan.empty() && !game_->training &&
            std::uniform_int_distribution<int>(0, 3)(dice_) == 0) {
            // One order in four on average, a 0 out of 0 to 3, gets one entry swapped for the
            // first owned topping that differs from it. The dice are seeded from the options, so
            // equal runs make equal mistakes.
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, job->plan.size() - 1)(dice_);
            for (const std::string_view other : tacoGame::BuildScreen::toppingTypes) {
                if (other != job->plan[at] && game_->userData->hasTopping(other)) {
                    job->plan[at] = std::string(other);
                    break;
                }
            }
        }
        jobs_.push_back(std::move(job));
    }
    // Tacos met for the first time belong to the oldest order poured without one.
    tacoGame::BuildScreen& build = *game_->buildScreen;
    // The taco in hand comes before the queue, so tacos are paired in the order they are built.
    std::vector<std::shared_ptr<tacoGame::Taco>> tacos;
    if (build.currentTaco) {
        tacos.push_back(build.currentTaco);
    }
    for (const auto& t : build.tacoQueue) {
        tacos.push_back(t);
    }
    for (const auto& taco : tacos) {
        if (jobOfTaco(taco.get()) != nullptr) {
            continue;
        }
        for (auto& job : jobs_) {
            // expired() holds for a job never paired as well as for one whose taco is gone. Once
            // the first taco is given to the first such job, the next taco finds the next job.
            if (job->poured && job->taco.expired()) {
                job->taco = taco;
                break;
            }
        }
    }
}

CareerPlayer::Job* CareerPlayer::jobOfTaco(const tacoGame::Taco* taco) {
    for (auto& job : jobs_) {
        // Without the expired() test, a job that has no taco would match a null argument.
        if (!job->taco.expired() && job->taco.lock().get() == taco) {
            return job.get();
        }
    }
    return nullptr;
}

// Answers a raised bubble and stays until the order is taken. True once the button was clicked,
// even if the waits after it run out.
bool CareerPlayer::takeOrder() {
    tacoGame::OrderScreen& counter = *game_->orderScreen;
    // The bubble is read off the counter's clip, shown or not: the player looks over there.
    const auto raised = [&](const std::string& path) {
        // Visibility is checked only below the counter's clip. While the player is at another
        // station that clip may itself be hidden, and isShown() would miss the bubble.
        DisplayObject* obj = host::findPath(*counter.clip, path);
        for (DisplayObject* o = obj; o != nullptr && o != counter.clip.get(); o = o->parent()) {
            if (!o->visible()) {
                return false;
            }
        }
        return obj != nullptr;
    };
    std::string button;
    for (const char* name : {"takeorder_btn", "takeorder_closer_btn"}) {
        const std::string path = std::string("takeorder_bubble/clip/") + name;
        if (raised(path)) {
            button = path;
        }
    }
    if (button.empty()) {
        return false;
    }
    if (options_.skill == Skill::sloppy && !game_->training) {
        // Customers left waiting: the bubble is answered late.
        static constexpr int lateBy = 1500;
        // The clock starts when the bubble is first noticed: seen at frame 2000, it is not
        // answered before frame 3500. Only a click clears it, so a failed walk to the counter does
        // not start the delay again.
        if (!bubbleSince_) {
            bubbleSince_ = frames();
        }
        if (frames() - *bubbleSince_ < lateBy) {
            return false;
        }
    }
    if (!goTo(StationId::order)) {
        return false;
    }
    // Looked up again, since frames passed on the way and the button may have gone.
    DisplayObject* face = host::findPath(*counter.clip, button);
    if (face == nullptr || !waitFor([&] { return hitPoint(*face).has_value(); }, 30) ||
        !click(*face)) {
        return false;
    }
    bubbleSince_.reset();
    // The recital, then back at the counter.
    waitFor([this] { return game_->hud && game_->hud->currentStation == StationId::takeOrder; },
            60);
    // The wait above is needed first: until the HUD has left the counter, this condition could
    // hold at once and the recital would be missed.
    waitFor(
        [this] {
            return game_->hud && game_->hud->currentStation == StationId::order &&
                   !game_->hud->duringTransition;
        },
        1500);
    noteTickets();
    return true;
}

namespace {
// The pan in the grill's list, or null once it has left it.
tacoGame::Pan* livePan(tacoGame::GrillScreen& grill, tacoGame::Pan* pan) {
    // Only compares addresses and does not read through pan, which may point to a pan the grill
    // has already let go.
    for (const auto& p : grill.pans) {
        if (p.get() == pan) {
            return pan;
        }
    }
    return nullptr;
}
}  // namespace

bool CareerPlayer::tendGrill(bool onlyDue) {
    (void)onlyDue;
    // Serves the first order whose pan is due and stops after that one action; the rest wait for
    // the next call. False when nothing is due or the grill cannot be reached.
    tacoGame::GrillScreen& grill = *game_->grillScreen;
    for (auto& job : jobs_) {
        if (job->pan == nullptr || job->poured) {
            continue;
        }
        tacoGame::Pan* pan = livePan(grill, job->pan);
        if (pan == nullptr) {
            // The pan has left the grill unpoured. With pan null again, actInKitchen() starts
            // another for this order.
            job->pan = nullptr;
            continue;
        }
        const bool due = pan->readyToFlip || pan->readyToCut || pan->readyToRemove;
        if (!due || !pan->canUseUtensil()) {
            continue;
        }
        if (options_.skill == Skill::sloppy && !pan->readyToRemove && !game_->training) {
            // Late flips and cuts: past the grill's allowance.
            static constexpr int lateBy = 750;
            // A clock for each pan, with 0 for not started: due at frame 100, it is flipped or cut
            // from frame 850 on. The entry is erased then, so the next stage gets a delay of its
            // own. Pans ready to come off are not held back.
            auto& since = dueSince_[pan];
            if (since == 0) {
                since = frames();
            }
            if (frames() - since < lateBy) {
                continue;
            }
            dueSince_.erase(pan);
        }
        if (!goTo(StationId::grill)) {
            return false;
        }
        if (pan->readyToRemove) {
            if (pour(*pan, job->shell())) {
                // Both change together: the order gives up its pan and from now on may be paired
                // with a new taco. After a failed pour neither changes, and the pan is tried
                // again.
                job->poured = true;
                job->pan = nullptr;
            }
            return true;
        }
        useTool(*pan, pan->readyToCut);
        return true;
    }
    return false;
}

// True means that a drag was tried. job.pan is set only if the pan is cooking a frame after the
// release; otherwise the order still has no pan and gets another try.
bool CareerPlayer::startPan(Job& job) {
    tacoGame::GrillScreen& grill = *game_->grillScreen;
    const std::string meat = job.meat();
    tacoGame::Pan* shelfPan = nullptr;
    for (const auto& p : grill.pans) {
        // Only a pan at rest on the shelf will do. Of several, the last in the list is taken.
        if (p->whichTopping == meat && !p->isGrilling && !p->isDropping() && !p->isDragging() &&
            !p->isReturning() && !p->isMovingToGrill() && !p->isPouring() && !p->isRemoving() &&
            p->container == grill.backpansMC.get()) {
            shelfPan = p.get();
        }
    }
    std::optional<std::pair<int, int>> burner;
    // Goes from the bottom row up and from left to right: on a grill three wide and two high,
    // (0,1), (1,1), (2,1), then (0,0). Both loops stop at the first free burner.
    for (int r = grill.grillAmountHigh - 1; r >= 0 && !burner; --r) {
        for (int c = 0; c < grill.grillAmountWide && !burner; ++c) {
            if (grill.isBurnerFree(c, r)) {
                burner = {c, r};
            }
        }
    }
    if (game_->training) {
        burner = {1, 1};
    }
    if (!burner) {
        return false;
    }
    if (!goTo(StationId::grill)) {
        return false;
    }
    if (shelfPan == nullptr) {
        return false;
    }
    const auto [c, r] = *burner;
    const host::Sprite& space = *grill.movingMC;
    const Point now = gameToStage(space, {shelfPan->centreX(), shelfPan->centreY()});
    // A burner's centre lies half a cell in: with a start of 100 and cells of 60, column 1 is at
    // 100 + 60 * 1.5 = 190.
    const Point goal = gameToStage(space, {grill.grillStartX + grill.grillSizingX * (c + 0.5),
                                           grill.grillStartY + grill.grillSizingY * (r + 0.5)});
    const auto from = hitPoint(*shelfPan->clip);
    if (!from) {
        return false;
    }
    // Moves the pointer as far as the pan's centre has to go, because the grip is not the centre.
    // With the centre at 50, the grip at 58 and the goal at 200, the pointer goes to 208.
    drag(*shelfPan->clip, {from->x + goal.x - now.x, from->y + goal.y - now.y}, 6);
    wait(1);
    if (shelfPan->isGrilling) {
        job.pan = shelfPan;
    }
    return true;
}

bool CareerPlayer::useTool(tacoGame::Pan& pan, bool knife) {
    tacoGame::GrillScreen& grill = *game_->grillScreen;
    // The casts give ?: one common type for two different tool classes.
    tacoGame::GrillTool* tool = knife ? static_cast<tacoGame::GrillTool*>(grill.knife.get())
                                      : static_cast<tacoGame::GrillTool*>(grill.spatula.get());
    if (!waitFor([tool] { return !tool->isActing && !tool->isReturning && !tool->isDragging; },
                 150)) {
        return false;
    }
    // Up to 150 frames may have passed while the tool was busy, so the pan is checked again before
    // the drag.
    if (!pan.meatClip || !pan.canUseUtensil()) {
        return false;
    }
    const host::Rect meat = pan.meatClip->getBounds(game_.get());
    const Point goal = rounded({meat.x + meat.width / 2, meat.y + meat.height / 2});
    drag(*tool->clip, goal, 6);
    wait(1);
    return true;
}

bool CareerPlayer::pour(tacoGame::Pan& pan, const std::string& wanted) {
    tacoGame::GrillScreen& grill = *game_->grillScreen;
    std::string shell = wanted;
    // A shell that is not owned, or has no slot at the grill, is replaced by "hard"; if that has
    // no slot either, nothing is poured.
    if (!game_->userData->hasTopping(shell) || grill.shellSlot(shell) == nullptr) {
        shell = "hard";
    }
    host::MovieClip* slot = grill.shellSlot(shell);
    if (slot == nullptr) {
        return false;
    }
    const host::Sprite& space = *grill.movingMC;
    // The lower edge of the burners; the drop goes 18 below it. Two rows of 60 from 40 end at 160,
    // so the pan's centre is aimed at 178.
    const double shellLine = grill.grillStartY + grill.grillSizingY * grill.grillAmountHigh;
    const Point now = gameToStage(space, {pan.centreX(), pan.centreY()});
    const Point goal = gameToStage(space, {slot->x() + slot->width() / 2, shellLine + 18});
    const auto from = hitPoint(*pan.clip);
    if (!from) {
        return false;
    }
    drag(*pan.clip, {from->x + goal.x - now.x, from->y + goal.y - now.y}, 6);
    wait(1);
    // After a drop that missed, the pan is still in the list and not pouring, so the result is
    // false.
    return pan.isPouring() || livePan(grill, &pan) == nullptr;
}

// Takes the build station one step on: fetches a queued taco, pours one item, or finishes and
// serves. False means that there was nothing to do or the station was not ready, and the caller
// may turn to other work.
bool CareerPlayer::buildStep() {
    tacoGame::BuildScreen& build = *game_->buildScreen;
    if (!build.currentTaco) {
        // The station takes the next queued taco when it is shown.
        if (build.tacoQueue.empty() || build.isActive()) {
            return false;
        }
        return goTo(StationId::build);
    }
    tacoGame::Taco& taco = *build.currentTaco;
    Job* job = jobOfTaco(&taco);
    if (job == nullptr || job->onTray) {
        return false;
    }
    if (!goTo(StationId::build)) {
        return false;
    }
    if (job->itemsDone < job->plan.size()) {
        if (!waitFor([&] { return !taco.isSliding && !build.binsAreHidden; }, 120)) {
            return false;
        }
        // Moves on only when the item is reported done, so the plan is poured strictly from the
        // bottom up.
        if (pourItem(job->plan[job->itemsDone])) {
            ++job->itemsDone;
        }
        return true;
    }
    return finishAndServe(*job);
}

// Carries the bin or bottle over the shell, lets go, then sweeps the pointer until the portion has
// fallen. True also for an item that cannot be had, so the plan goes on without it; false when the
// source cannot be gripped or 1200 frames were not enough.
bool CareerPlayer::pourItem(const std::string& item) {
    tacoGame::BuildScreen& build = *game_->buildScreen;
    tacoGame::Taco& taco = *build.currentTaco;
    const auto* row = itemRow(item);
    if (row == nullptr) {
        return true;  // nothing to pour
    }
    DisplayObject* source = nullptr;
    if (row->isSauce) {
        if (tacoGame::SauceBottle* bottle = build.getSauceBottle(item)) {
            source = bottle->clip.get();
        }
    } else {
        source = build.bin(item);
    }
    if (source == nullptr || !isShown(source)) {
        return true;  // not in the kitchen: skipped
    }
    // Across the shell's four middle bins, above the pile wherever it stands highest.
    const double left = tacoGame::Taco::distributionStartingX + 14;
    const double right =
        tacoGame::Taco::distributionStartingX +
        (tacoGame::Taco::distributionAreas - 2) * tacoGame::Taco::distributionWidth - 14;
    // Finds the pile's highest point and goes 40 above it. Columns 8 apart are scanned from the
    // top down, each only as far as the best height so far. With the floor at 200, an empty shell
    // gives 160; a pile reaching up to 50 gives 10, which is held at 20. The clamp needs a floor
    // of at least 40.
    const auto above = [&] {
        const double floor = taco.clip->y();
        double top = floor;
        for (double x = left; x <= right; x += 8) {
            for (double y = 0; y < top; y += 2) {
                if (taco.hitsPile(x, y)) {
                    top = y;
                    break;
                }
            }
        }
        return std::clamp(top - 40, 20.0, floor - 20);
    };
    const auto from = hitPoint(*source);
    if (!from) {
        return false;
    }
    const double startY = above();
    press(*from);
    for (int i = 1; i <= 4; ++i) {
        move(rounded({from->x + (left - from->x) * i / 4, from->y + (startY - from->y) * i / 4}));
        wait(2);
    }
    // The button is let go before the sweep, which moves the pointer with nothing pressed.
    release();
    const double interval =
        game_->training && (item == "cheese" || item == "onions") ? 2 : row->dropRate;
    // Frames for one sweep there and back, at least 20: a capacity of 15 at a rate of 4 gives 60,
    // which spreads the portion over the whole width.
    const double period = std::max(20.0, row->capacity * interval);
    int t = 0;
    double y = startY;
    const bool done = waitFor(
        [&] {
            // This predicate also does the sweeping: waitFor() calls it once a frame, and t counts
            // the calls. It is done when the item is no longer selected and coords is empty.
            if (build.selectedTopping != item && taco.coords.empty()) {
                return true;
            }
            if (t % 2 == 0) {
                if (t % 16 == 0) {
                    // Measured again every 16 frames as the pile grows. min() lets the pointer go
                    // only up, since a smaller y is higher.
                    y = std::min(y, above());
                }
                // One sweep there and back over the portion.
                const double phase = std::fmod(t / period, 1.0);
                // Rises from 0 to 1 in the first half and falls back in the second: with a period
                // of 60, t = 15 gives 0.5, t = 30 gives 1 and t = 45 gives 0.5 again.
                const double across = phase < 0.5 ? phase * 2 : 2 - phase * 2;
                move(rounded({left + (right - left) * across, y}));
            }
            ++t;
            return false;
        },
        1200);
    return done;
}

// Works over several calls: first the finish button until the taco has its tray clip, then the
// ticket onto the tray. It returns true throughout, as the turn is spent either way.
bool CareerPlayer::finishAndServe(Job& job) {
    tacoGame::BuildScreen& build = *game_->buildScreen;
    // A shared copy keeps the taco alive through the waits below, even if the station lets go of
    // it.
    auto taco = build.currentTaco;
    if (!taco->trayClip) {
        host::MovieClip* finish = build.finishButton();
        if (finish == nullptr || !isShown(finish)) {
            wait(1);
            return true;
        }
        click(*finish);
        waitFor([&] { return taco->trayClip && !taco->animatingTrayIn; }, 120);
        return true;
    }
    const auto tray = tacoGame::currentTray(*game_);
    if (!tray || tray->slidingIn || tray->taken || job.ticket->isMoving ||
        job.ticket->isDrawingOrder || job.ticket->container == nullptr) {
        wait(1);
        return true;
    }
    // The middle of the tray's bounds, 60 below their top: edges at 400 and 600 give an x of 500.
    const Point goal = rounded(
        gameToStage(*job.ticket->container,
                    {(tacoGame::Ticket::trayBoundsLeftX + tacoGame::Ticket::trayBoundsRightX) / 2,
                     tacoGame::Ticket::trayBoundsTopY + 60}));
    drag(*job.ticket->clip, goal, 8);
    wait(1);
    // Follows the game's own flag, so a ticket that missed the tray is dragged again on the next
    // turn.
    if (job.ticket->isOnTray) {
        job.onTray = true;
    }
    return true;
}

// railX is in the space of the ticket's container, like lineY; without a container there is
// nothing to measure from and nothing is moved.
bool CareerPlayer::ticketToRail(tacoGame::Ticket& ticket, double railX) {
    if (ticket.container == nullptr) {
        return false;
    }
    const Point goal =
        rounded(gameToStage(*ticket.container, {railX, tacoGame::Ticket::lineY + 20}));
    return drag(*ticket.clip, goal, 6);
}

bool CareerPlayer::ticketToHanger(tacoGame::Ticket& ticket) {
    if (ticket.container == nullptr) {
        return false;
    }
    const Point goal = rounded(
        gameToStage(*ticket.container, {tacoGame::Ticket::hangerX, tacoGame::Ticket::hangerY}));
    return drag(*ticket.clip, goal, 6);
}

void CareerPlayer::noteServe() {
    tacoGame::GameHUD* hud = game_->hud.get();
    const bool atServe = hud != nullptr && hud->currentStation == StationId::giveOrder &&
                         !hud->duringTransition && game_->giveOrderScreen;
    // serving_ makes one event of a stay at the station: the grade is taken on the first settled
    // frame, and later frames of the same serve add none. A visit that served nobody sets the flag
    // but gives no grade.
    if (atServe && !serving_) {
        serving_ = true;
        if (!game_->giveOrderScreen->servedNobody) {
            // The grade of the serve, before a seal's or a fifth star's bonus points.
            const tacoGame::GiveOrderScreen& serve = *game_->giveOrderScreen;
            const bool closer = serve.currentCustomer && serve.currentCustomer->isCloser;
            gradesToday_.push_back(tacoGame::grading::totalScore(serve.buildScore, serve.grillScore,
                                                                 serve.waitScore, closer));
        }
    } else if (!atServe && hud != nullptr && hud->currentStation != StationId::giveOrder) {
        // Cleared only when a HUD shows another station. A missing HUD or a transition leaves the
        // flag as it was, so the same serve is not graded twice.
        serving_ = false;
    }
}

// Does the first thing that needs doing, in a fixed order: due pans, a raised bubble, a pan for an
// order without one, the taco being built, then tickets and hats. It returns after one of them, so
// due pans are looked at again between steps.
void CareerPlayer::actInKitchen() {
    noteTickets();
    tacoGame::GameHUD& hud = *game_->hud;
    if (hud.duringTransition || hud.currentStation == StationId::takeOrder ||
        hud.currentStation == StationId::giveOrder || hud.currentStation == StationId::none ||
        game_->isPaused) {
        wait(1);
        return;
    }
    if (tendGrill(true) || takeOrder()) {
        return;
    }
    for (auto& job : jobs_) {
        // An order that finds no free pan or burner does not hold up the ones after it.
        if (job->pan == nullptr && !job->poured && startPan(*job)) {
            return;
        }
    }
    if (buildStep()) {
        return;
    }
    // A ticket left on the hanger goes to a place of its own on the rail.
    if (auto hanging = game_->ticketManager->hangerTicket;
        hanging && !hanging->isDrawingOrder && !hanging->isMoving && !hanging->isDragging) {
        // Eight places, 20 in from either end, taken in turn: a rail from 0 to 320 has them at 20,
        // 60, 100 and so on to 300. The ninth ticket gets the first place again; readResults()
        // restarts the count.
        const double span = tacoGame::Ticket::lineEndX - tacoGame::Ticket::lineStartX;
        const double x = tacoGame::Ticket::lineStartX + 20 + (railSlot_++ % 8) * (span - 40) / 7;
        ticketToRail(*hanging, x);
        wait(1);
        return;
    }
    if (hatPending_ && wearNewHat()) {
        return;
    }
    wait(1);
}

// Follows the game's trainingStep and keeps no plan of its own. Steps marked byTab need only the
// tab; the cases below act, and any other step lets a frame pass.
void CareerPlayer::actInTraining() {
    noteTickets();
    tacoGame::GameHUD& hud = *game_->hud;
    if (hud.duringTransition || hud.currentStation == StationId::none) {
        wait(1);
        return;
    }
    const int stepNow = game_->trainingStep;
    if (const tacoGame::TrainingRow* row = tacoGame::trainingRow(stepNow);
        row != nullptr && row->byTab) {
        if (!goTo(row->station)) {
            wait(1);
        }
        return;
    }
    // The training works on the first order alone, and there is none until the first ticket is
    // drawn.
    Job* job = jobs_.empty() ? nullptr : jobs_.front().get();
    bool acted = false;
    switch (stepNow) {
        case 5:
            acted = takeOrder();
            break;
        case 7:
            if (auto hanging = game_->ticketManager->hangerTicket;
                hanging && !hanging->isDrawingOrder && !hanging->isMoving) {
                acted = ticketToRail(
                    *hanging, (tacoGame::Ticket::lineStartX + tacoGame::Ticket::lineEndX) / 2);
            }
            break;
        case 9:
            if (job != nullptr && !job->ticket->isMoving) {
                acted = ticketToHanger(*job->ticket);
            }
            break;
        case 10:
            acted = job != nullptr && startPan(*job);
            break;
        case 12:
        case 14:
            acted = tendGrill(true);
            break;
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
            acted = buildStep();
            break;
        default:
            break;
    }
    // What could not be done yet costs a frame and is tried again with the step read afresh; the
    // frame also keeps the stall check running.
    if (!acted) {
        wait(1);
    }
}

}  // namespace career
