// Plays headless scripts as the game's player would and checks that every screen they reach can
// be read: each screen once it has settled, and again once it stands still (what the player
// stops to read), the close-ups at every time of day; each "shot NAME.png" step checks the stage
// as the screen NAME. With --shots DIR each screen's look is written to DIR/NAME.png: the
// contact sheet. Every training step a script goes through is checked on its own, at rest, with
// its target clear of the training card.
//
//   legibility [--shots DIR] [--faults FILE] [SCRIPT...]
//
// Without scripts it plays the ones that reach every screen (kScripts), from the repository root.
// A script's "#! args:" line (--seed, --param) and "#! saves:" folder are honoured as the script
// tests do. Prints one summary line and a line per fault; exits 1 when a script fails, a fault
// is found or a training step is never reached.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Legibility.h"
#include "host/Application.h"
#include "host/ArtLibrary.h"
#include "host/CommandLine.h"
#include "host/DisplayObjectContainer.h"
#include "host/HeadlessRunner.h"
#include "host/InputFile.h"
#include "host/MovieClip.h"
#include "host/Png.h"
#include "host/Renderer.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/Sound.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace {

namespace fs = std::filesystem;
using host::DisplayObject;
using host::Rect;
using tacoGame::GameModule;
using tacoGame::Ticket;

constexpr int kTrainingSteps = 25;
// A screen is looked at once it has been shown this long (its panels slid in) and its drawing
// has stood still for a few frames, or once it has been shown twice as long when it loops.
constexpr int kSettleFrames = 15;
constexpr int kStillFrames = 10;
constexpr int kLoopingFrames = 30;

// The objects the screens are made of: what a station or an overlay shows is one screen each,
// and the training card is a screen of its own over the HUD.
bool isScreenRoot(const DisplayObject& obj) {
    const auto* parent = obj.parent();
    if (parent && (parent->name() == "gameStage" || parent->name() == "gameOverlay")) {
        return true;
    }
    return obj.name() == "border_overlay" || obj.symbolName() == "trainingMC";
}

// Shown, and all of its parents too.
bool showsOnStage(const DisplayObject& obj) {
    for (const DisplayObject* o = &obj; o; o = o->parent()) {
        if (!o->visible()) {
            return false;
        }
    }
    return true;
}

// What moves over a station on its own or in the player's hand: the pans in motion (pouring,
// sliding, carried) and the holders of what the player carries.
std::vector<const DisplayObject*> partsInMotion(const GameModule& game) {
    std::vector<const DisplayObject*> parts;
    if (game.grillScreen) {
        for (const auto& pan : game.grillScreen->pans) {
            if (pan && pan->clip && pan->motion() != tacoGame::PanMotion::none) {
                parts.push_back(pan->clip.get());
            }
        }
        if (game.grillScreen->movingMC) {
            parts.push_back(game.grillScreen->movingMC.get());
        }
    }
    if (game.buildScreen && game.buildScreen->clip) {
        parts.push_back(&game.buildScreen->topholder());
    }
    return parts;
}

// What is in motion is drawn over its station as a menu is: a text it passes over is not
// covered by the station's layout.
bool inMotion(const GameModule& game, const DisplayObject& obj) {
    const auto parts = partsInMotion(game);
    return std::find(parts.begin(), parts.end(), &obj) != parts.end();
}

// What the game puts over its two layers (a badge banner) is a screen of its own; its frame is
// not.
bool overTheLayers(const GameModule& game, const DisplayObject& obj) {
    return obj.parent() == &game && &obj != game.gameStage.get() &&
           &obj != game.gameOverlay.get() && obj.name() != "border_overlay";
}

// The parts of the shown screens that moved since the last frame (a customer walking past):
// drawn over their screen as what is in motion is.
using Moving = std::set<const DisplayObject*>;

legibility::Checker::IsScreenRoot screenRoots(const GameModule& game, const Moving& moving) {
    return [&game, &moving](const DisplayObject& obj) {
        return isScreenRoot(obj) || overTheLayers(game, obj) || inMotion(game, obj) ||
               moving.contains(&obj);
    };
}

std::vector<const DisplayObject*> shownScreens(const GameModule& game) {
    std::vector<const DisplayObject*> out;
    for (const auto* layer : {game.gameStage.get(), game.gameOverlay.get()}) {
        if (!layer) {
            continue;
        }
        for (const auto& child : layer->children()) {
            if (child->visible()) {
                out.push_back(child.get());
            }
        }
    }
    for (const auto& child : game.children()) {
        if (child->visible() && overTheLayers(game, *child)) {
            out.push_back(child.get());
        }
    }
    return out;
}

// What the screens on top show, from the top down to the first that fills the view (the HUD
// and a banner lie over a station or a card): a menu's look, not the counter moving under it.
std::uint64_t topLook(const host::Renderer& renderer, const GameModule& game) {
    const auto screens = shownScreens(game);
    std::uint64_t h = 0;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        h = h * 0x9E3779B97F4A7C15ull + renderer.fingerprint(**it);
        if ((*it)->symbolName() != "hudMC" && !overTheLayers(game, **it)) {
            break;
        }
    }
    return h;
}

// What the shown texts say, when no station is shown (between days, the title and its menus):
// none while a station is (its tickets and scores change all day long).
std::optional<std::uint64_t> textsSaid(const GameModule& game) {
    if (game.gameStage &&
        std::any_of(game.gameStage->children().begin(), game.gameStage->children().end(),
                    [](const auto& child) { return child->visible(); })) {
        return std::nullopt;
    }
    std::uint64_t h = 0;
    // A text counts once it shows: not faded out, not shrunk to nothing.
    const std::function<void(const DisplayObject&, double)> walk = [&](const DisplayObject& obj,
                                                                       double alpha) {
        alpha *= obj.alpha();
        if (!obj.visible() || alpha <= 0.01) {
            return;
        }
        if (const auto* text = dynamic_cast<const host::TextField*>(&obj)) {
            const Rect shown = obj.getBounds(obj.stage());
            if (shown.width >= 1 && shown.height >= 1) {
                h = h * 0x9E3779B97F4A7C15ull + std::hash<std::string>()(text->text());
            }
        }
        if (const auto* container = obj.asContainer()) {
            for (const auto& child : container->children()) {
                walk(*child, alpha);
            }
        }
    };
    for (const DisplayObject* screen : shownScreens(game)) {
        walk(*screen, 1);
    }
    return h;
}

// A clip whose frames are all looks of the screen shown: a close-up's background, which
// follows the time of day by its frame alone, or the manual, whose frames are its pages.
host::MovieClip* pagesShown(GameModule& game) {
    if (game.gameStage) {
        for (const auto& child : game.gameStage->children()) {
            auto* clip = dynamic_cast<host::MovieClip*>(child.get());
            if (auto* bg = clip && clip->visible() ? clip->child<host::MovieClip>("bg") : nullptr;
                bg && bg->totalFrames() > 1) {
                return bg;
            }
        }
    }
    if (game.gameOverlay) {
        for (const auto& child : game.gameOverlay->children()) {
            auto* manual = dynamic_cast<host::MovieClip*>(host::findPath(*child, "**/help/inside"));
            if (manual && showsOnStage(*manual)) {
                return manual;
            }
        }
    }
    return nullptr;
}

// Looks at the screen shown at every time of day, or at every page of the manual: once with
// each frame of that clip, which is then put back.
void atEveryFrame(GameModule& game, const std::function<void()>& look) {
    host::MovieClip* pages = pagesShown(game);
    if (!pages) {
        look();
        return;
    }
    const int shown = pages->currentFrame();
    for (int frame = 1; frame <= pages->totalFrames(); ++frame) {
        pages->gotoAndStop(frame);
        look();
    }
    pages->gotoAndStop(shown);
}

// A screen stands still when its clip is not playing through frames (a one-frame clip counts).
bool settled(const GameModule& game) {
    const auto standsStill = [](const DisplayObject& obj) {
        const auto* clip = dynamic_cast<const host::MovieClip*>(&obj);
        return !clip || clip->totalFrames() <= 1 || !clip->isPlaying();
    };
    const auto screens = shownScreens(game);
    if (game.hud && game.hud->duringTransition) {
        return false;
    }
    if (game.hud && game.hud->trainingClip && game.hud->trainingClip->stage()) {
        if (const auto* warning = game.hud->trainingClip->child<host::MovieClip>("warningMC");
            warning && !standsStill(*warning)) {
            return false;
        }
    }
    return std::all_of(screens.begin(), screens.end(),
                       [&](const DisplayObject* s) { return standsStill(*s); });
}

// True while a clip plays toward a stop frame ahead: an animation that ends (a sign lifting, a
// bubble popping up) is still under way. Clips that loop do not count.
bool endingAnimationPlays(const DisplayObject& obj) {
    if (!obj.visible()) {
        return false;
    }
    if (const auto* clip = dynamic_cast<const host::MovieClip*>(&obj);
        clip && clip->isPlaying() && clip->timeline()) {
        const auto& stops = clip->timeline()->stopFrames;
        if (std::any_of(stops.begin(), stops.end(),
                        [&](int f) { return f > clip->currentFrame(); })) {
            return true;
        }
    }
    if (const auto* container = obj.asContainer()) {
        for (const auto& child : container->children()) {
            if (endingAnimationPlays(*child)) {
                return true;
            }
        }
    }
    return false;
}

// True while the player holds a tool or a pan, or a pan moves on its own (pouring, sliding).
bool handsBusy(const GameModule& game) {
    const auto parts = partsInMotion(game);
    return std::any_of(parts.begin(), parts.end(), [](const DisplayObject* part) {
        const auto* container = part->asContainer();
        return container && container->numChildren() > 0;
    });
}

// The page a screen of pages shows: the badge pages by their number, the shop by its first
// entry, the manual by its frame; "" for any other screen.
std::string pageOf(const DisplayObject& screen) {
    auto& root = const_cast<DisplayObject&>(screen);
    if (const auto* page =
            dynamic_cast<const host::TextField*>(host::findPath(root, "**/medals/page_txt"));
        page && showsOnStage(*page)) {
        return page->text();
    }
    if (const auto* first = dynamic_cast<const host::TextField*>(
            host::findPath(root, "**/@upgradeShopMC/panels/panel1/title_txt"));
        first && showsOnStage(*first)) {
        return first->text();
    }
    if (const auto* manual =
            dynamic_cast<const host::MovieClip*>(host::findPath(root, "**/help/inside"));
        manual && showsOnStage(*manual)) {
        return "page " + std::to_string(manual->currentFrame());
    }
    return "";
}

// The screens shown, bottom first, as one name: each by its symbol (or name) and label; a
// background that follows the time of day adds its frame.
std::string screenKey(const GameModule& game) {
    std::string key;
    for (const DisplayObject* s : shownScreens(game)) {
        std::string token = s->symbolName().empty() ? s->name() : s->symbolName();
        if (const auto* clip = dynamic_cast<const host::MovieClip*>(s)) {
            if (const std::string label = clip->currentLabel(); !label.empty()) {
                token += "-" + label;
            }
            if (const auto* bg = clip->child<host::MovieClip>("bg"); bg && bg->totalFrames() > 1) {
                token += "-bg" + std::to_string(bg->currentFrame());
            }
        }
        // The film's scenes are its children, one over the other.
        if (s->symbolName() == "introMC") {
            const auto& children = s->asContainer()->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if ((*it)->visible() && (*it)->name().starts_with("intro")) {
                    token += "-" + (*it)->name();
                    break;
                }
            }
        }
        // A screen of pages names the page shown.
        if (const std::string page = pageOf(*s); !page.empty()) {
            token += "-" + page;
        }
        // A menu screen says which one it is in its title.
        if (const auto* title = dynamic_cast<const host::TextField*>(
                host::findPath(const_cast<DisplayObject&>(*s), "topPanel/titleField"));
            title && !title->text().empty()) {
            token += "-" + title->text();
        }
        key += (key.empty() ? "" : "+") + token;
    }
    for (char& c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') {
            c = '_';
        }
    }
    return key.empty() ? "empty" : key;
}

// What a training step asks the player to aim at: objects by path, or areas nothing draws.
struct Aim {
    std::string name;
    std::function<std::optional<Rect>(GameModule&)> area;  // an area, when not an object
};

std::vector<Aim> objects(std::initializer_list<const char*> paths) {
    std::vector<Aim> out;
    for (const char* p : paths) {
        out.push_back({p, nullptr});
    }
    return out;
}

// The ticket's look placed at a spot of the ticket holder, in stage space.
std::optional<Rect> ticketAt(GameModule& game, double x, double y, double scale) {
    if (!game.ticketManager || game.ticketManager->tickets.empty()) {
        return std::nullopt;
    }
    const auto& clip = game.ticketManager->tickets.front()->clip;
    if (!clip || !clip->parent()) {
        return std::nullopt;
    }
    const Rect own = clip->getBounds(clip.get());
    const Rect placed{x + own.x * scale, y + own.y * scale, own.width * scale, own.height * scale};
    return clip->parent()->concatenatedMatrix().transformRect(placed);
}

std::vector<Aim> rail() {
    return {{"the ticket rail", [](GameModule& g) -> std::optional<Rect> {
                 const auto start =
                     ticketAt(g, Ticket::lineStartX, Ticket::lineY, Ticket::lineScale);
                 const auto end = ticketAt(g, Ticket::lineEndX, Ticket::lineY, Ticket::lineScale);
                 if (!start || !end) {
                     return std::nullopt;
                 }
                 return start->unite(*end);
             }}};
}

std::vector<Aim> hanger() {
    return {{"the hanger", [](GameModule& g) {
                 return ticketAt(g, Ticket::hangerX, Ticket::hangerY, Ticket::hangerScale);
             }}};
}

std::vector<Aim> trayColumn() {
    return {{"the tray's ticket column", [](GameModule&) -> std::optional<Rect> {
                 return Rect{Ticket::trayBoundsLeftX, Ticket::trayBoundsTopY,
                             Ticket::trayBoundsRightX - Ticket::trayBoundsLeftX,
                             480 - Ticket::trayBoundsTopY};
             }}};
}

std::vector<Aim> taco() {
    return {{"the taco", [](GameModule& g) -> std::optional<Rect> {
                 if (!g.buildScreen || !g.buildScreen->currentTaco ||
                     !g.buildScreen->currentTaco->clip) {
                     return std::nullopt;
                 }
                 return legibility::shownBounds(*g.buildScreen->currentTaco->clip);
             }}};
}

std::vector<Aim> operator+(std::vector<Aim> a, const std::vector<Aim>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const kTicket = "gameOverlay/@hudMC/ticket_holder/@ticketMC";
const char* const kPanOnBurner = "gameStage/**/frontburnersMC/@pan_beef";

// Step by step, what the card must leave in sight.
std::map<int, std::vector<Aim>> trainingAims() {
    const auto burners =
        objects({"gameStage/@grillScreenMC/flame1", "gameStage/@grillScreenMC/flame2",
                 "gameStage/@grillScreenMC/flame3", "gameStage/@grillScreenMC/flame4",
                 "gameStage/@grillScreenMC/flame5", "gameStage/@grillScreenMC/flame6"});
    const auto shells =
        objects({"gameStage/@grillScreenMC/taco_hard", "gameStage/@grillScreenMC/taco_pita",
                 "gameStage/@grillScreenMC/taco_soft"});
    return {
        {1, objects({"gameOverlay/@hudMC/grill_btn"})},
        {2, objects({"gameOverlay/@hudMC/build_btn"})},
        {3, objects({"gameOverlay/@hudMC/order_btn"})},
        {5, objects({"gameStage/@orderScreenMC/takeorder_bubble"})},
        {7, rail() + objects({kTicket})},
        {8, objects({"gameOverlay/@hudMC/grill_btn"})},
        {9, hanger() + objects({kTicket})},
        {10, objects({"gameStage/**/backpansMC/@pan_beef"}) + burners},
        {11, objects({"gameStage/**/frontburnersMC/@pan_beef/flipbubble"})},
        {12, objects({"gameStage/**/frontburnersMC/@pan_beef/flipbubble"})},
        {13, objects({"gameStage/**/frontburnersMC/@pan_beef/donebubble"})},
        {14, objects({kPanOnBurner}) + shells},
        {16, objects({"gameStage/@buildScreenMC/bin_cheese"})},
        {17, taco()},
        {18, objects({"gameStage/@buildScreenMC/bin_onions"})},
        {19, taco()},
        {20, objects({"gameStage/@buildScreenMC/bottleholder/@sauce_mild"})},
        {21, taco()},
        {22, objects({"gameStage/@buildScreenMC/finish_btn"})},
        {23, objects({kTicket}) + trayColumn()},
        {25, objects({"gameOverlay/@hudMC/order_btn"})},
    };
}

// What each screen was found to show, over all the scripts: a screen is first looked at once it
// is settled, and looked at again, in place of that, each time it comes to rest showing
// something new (a page of panels that faded in), or, between days, once new texts have stood
// for a while (the pay cheque after the title, while its starburst spins on): the last look is
// what the player stops to read.
class Sampler {
  public:
    explicit Sampler(std::optional<fs::path> shots) : shots_(std::move(shots)) {}

    // `settled`: the screens' own clips have stopped (a looping screen is looked at without);
    // `still`: and the screens on top drew the same for a while; `look`: what the screen shows
    // (equal values, the same look); `texts`: what its texts say, when they have stood long
    // enough to be read again.
    void look(host::Stage& stage, const legibility::Checker::IsScreenRoot& roots,
              const std::string& screen, bool settled, bool still, std::uint64_t look,
              std::optional<std::uint64_t> texts = std::nullopt) {
        if (const auto it = looks_.find(screen); it != looks_.end()) {
            const Look& was = it->second;
            const bool stopped = settled && !was.settled;
            const bool rests = still && !(was.still && was.look == look);
            const bool reworded = texts && *texts != was.said;
            if (!stopped && !rests && !reworded) {
                return;
            }
        }
        legibility::Checker checker(stage, roots);
        checker.checkScreen(screen);
        looks_[screen] = {settled,          still,          look, texts.value_or(0),
                          checker.faults(), checker.texts()};
        if (shots_) {
            host::writeStagePng(stage, *shots_ / (screen + ".png"));
        }
    }

    int screens() const { return static_cast<int>(looks_.size()); }
    int texts() const {
        int n = 0;
        for (const auto& [name, look] : looks_) {
            n += look.texts;
        }
        return n;
    }
    std::vector<legibility::Fault> faults() const {
        std::vector<legibility::Fault> out;
        for (const auto& [name, look] : looks_) {
            out.insert(out.end(), look.faults.begin(), look.faults.end());
        }
        return out;
    }

  private:
    struct Look {
        bool settled = false;
        bool still = false;
        std::uint64_t look = 0;
        std::uint64_t said = 0;
        std::vector<legibility::Fault> faults;
        int texts = 0;
    };
    std::optional<fs::path> shots_;
    std::map<std::string, Look> looks_;
};

// Follows the training card frame by frame.
class TrainingWatch {
  public:
    TrainingWatch(legibility::Checker& checker, Sampler& sampler, host::Stage& stage,
                  GameModule& game, const Moving& moving)
        : checker_(checker),
          sampler_(sampler),
          stage_(stage),
          game_(game),
          moving_(moving),
          aims_(trainingAims()) {}

    void afterTick() {
        const auto* card = trainingCard();
        if (!card) {
            step_ = 0;
            return;
        }
        const int step = card->currentFrame();
        if (step != step_) {
            step_ = step;
        }
        if (step < 1 || step > kTrainingSteps) {
            return;
        }
        const std::string screen = "training step " + std::to_string(step);
        seen_.insert(step);
        if (settled(game_)) {
            sampler_.look(stage_, screenRoots(game_, moving_), screen, true, still, look);
        }
        const auto it = aims_.find(step);
        if (it == aims_.end()) {
            return;
        }
        for (const Aim& aim : it->second) {
            checkAim(screen, step, aim, *card);
        }
    }

    // Whether the screens on top drew the same for the last few frames, and what they drew; set
    // before each afterTick.
    bool still = false;
    std::uint64_t look = 0;

    // Training steps gone through, and the faults of aims never seen during their step.
    const std::set<int>& finish() {
        for (const auto& [step, aims] : aims_) {
            if (!seen_.contains(step)) {
                continue;
            }
            for (const Aim& aim : aims) {
                if (!aimed_.contains({step, aim.name})) {
                    checker_.addFault({"training step " + std::to_string(step), aim.name,
                                       "never on the stage during its step"});
                }
            }
        }
        return seen_;
    }

  private:
    const host::MovieClip* trainingCard() const {
        if (!game_.training || !game_.hud || !game_.hud->trainingClip) {
            return nullptr;
        }
        const auto& clip = game_.hud->trainingClip;
        return clip->stage() && clip->visible() ? clip.get() : nullptr;
    }

    void checkAim(const std::string& screen, int step, const Aim& aim, const DisplayObject& card) {
        const std::pair<int, std::string> key{step, aim.name};
        const std::size_t before = checker_.faults().size();
        if (aim.area) {
            const auto area = aim.area(game_);
            if (!area) {
                return;
            }
            aimed_.insert(key);
            if (!faulted_.contains(key)) {
                checker_.checkClear(screen, aim.name, *area, card);
            }
        } else {
            auto* doc = game_.stage() ? game_.stage()->getChildAt(0) : nullptr;
            const DisplayObject* target = doc ? host::findPath(*doc, aim.name) : nullptr;
            if (!target || !target->stage()) {
                return;
            }
            aimed_.insert(key);
            if (!faulted_.contains(key)) {
                checker_.checkClear(screen, *target, card);
            }
        }
        if (checker_.faults().size() > before) {
            faulted_.insert(key);
        }
    }

    legibility::Checker& checker_;
    Sampler& sampler_;
    host::Stage& stage_;
    GameModule& game_;
    const Moving& moving_;
    std::map<int, std::vector<Aim>> aims_;
    std::set<int> seen_;
    std::set<std::pair<int, std::string>> aimed_, faulted_;
    int step_ = 0;
};

// The runs that reach every screen, from the repository root: the new career and its training
// day, a day of four and a day 6 with a rank-up through the shop, pay day and both cards into
// day 7, every section and page of the pause menu, and every page of the shop.
const char* const kScripts[] = {
    "tests/scripts/menus_new_career_full.script", "tests/scripts/service_training_whole_day.script",
    "tests/scripts/career_day6_to_day7.script",   "tests/scripts/game_pause_menu_sections.script",
    "tests/scripts/service_day_of_four.script",   "tests/scripts/career_day7_chain.script",
    "tests/scripts/career_shop_pages.script",
};

struct ScriptRun {
    fs::path script;
    host::LaunchOptions options;
    std::optional<fs::path> saves;
    host::Script steps;
};

// Reads a script and its "#! args:" / "#! saves:" lines; prints why and answers none when it
// cannot.
std::optional<ScriptRun> readScript(const fs::path& file) {
    const host::InputFile in = host::readInputFile(file, host::kMaxScriptBytes);
    if (!in.ok()) {
        std::cerr << file.string() << ": cannot read the script\n";
        return std::nullopt;
    }
    ScriptRun run{file, {}, std::nullopt, {}};
    std::istringstream lines(in.bytes);
    std::string line;
    std::vector<std::string> args{"legibility"};
    while (std::getline(lines, line) && line.starts_with("#!")) {
        if (line.starts_with("#! args:")) {
            std::istringstream words(line.substr(8));
            for (std::string w; words >> w;) {
                args.push_back(w);
            }
        } else if (line.starts_with("#! saves:")) {
            std::string dir = line.substr(9);
            dir.erase(0, dir.find_first_not_of(' '));
            run.saves = dir;
        }
    }
    std::vector<std::string_view> views(args.begin() + 1, args.end());
    const auto parsed = host::parseCommandLine(views);
    if (!parsed.ok()) {
        std::cerr << file.string() << ": " << parsed.error << "\n";
        return std::nullopt;
    }
    run.options = parsed.options;
    try {
        run.steps = host::Script::load(file);
    } catch (const host::ScriptError& e) {
        std::cerr << file.string() << ": " << e.what() << "\n";
        return std::nullopt;
    }
    return run;
}

void fillSaves(const fs::path& folder, const std::optional<fs::path>& fixture) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!fixture) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(*fixture)) {
        if (entry.path().extension() == ".json") {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
}

// Plays one script; false when a step failed.
bool play(const ScriptRun& run, const fs::path& saves, Sampler& sampler,
          std::vector<legibility::Fault>& faults, std::set<int>& steps) {
    fillSaves(saves, run.saves);
    host::RuntimeConfig config;
    config.saveDirectory = saves;
    config.seed = run.options.seed;
    config.params = run.options.params;
    config.debug = host::DebugOutput([](std::string_view) {});
    config.dataFolder = TAQUERIA_GENERATED_DIR;
    host::Runtime runtime(std::move(config));
    runtime.art().loadBuiltInArt(runtime.dataFolder());
    runtime.art().warmBitmaps();
    host::Stage stage;
    auto game = std::make_shared<GameModule>(runtime);
    stage.addChild(game);

    // The training card's aims; the screens' own looks go to the sampler.
    Moving moving;
    std::map<const DisplayObject*, host::Matrix> placed;
    legibility::Checker checker(stage, screenRoots(*game, moving));
    TrainingWatch training(checker, sampler, stage, *game, moving);
    host::HeadlessRunner runner(stage, std::cout);
    const host::Renderer renderer;
    // A script's shots are where its author stopped to look.
    runner.setShotHook([&](const fs::path& file) -> std::optional<std::string> {
        sampler.look(stage, screenRoots(*game, moving), file.stem().string(), true, true,
                     renderer.fingerprint(stage));
        return std::nullopt;
    });
    std::string shownKey;
    int framesShown = 0;
    // Frames in a row in which the screens on top drew exactly what they drew the frame before:
    // their nested clips (a page of panels fading in, the pay cheque) have come to rest. What
    // lies under a menu may go on moving. The same for the training card over a station whose
    // figures idle on.
    std::uint64_t lastLook = 0, lastCard = 0;
    int framesStill = 0, framesCardStill = 0;
    std::optional<std::uint64_t> lastTexts;
    int framesTextsSaid = 0;
    // Every frame where the screens stand still (each stop frame) is looked at, once a screen,
    // after the game's own work of the frame.
    const auto lookAtFrame = [&] {
        std::map<const DisplayObject*, host::Matrix> now;
        moving.clear();
        for (const DisplayObject* screen : shownScreens(*game)) {
            if (const auto* container = screen->asContainer()) {
                for (const auto& part : container->children()) {
                    now[part.get()] = part->matrix();
                    if (const auto was = placed.find(part.get());
                        was != placed.end() && !(was->second == part->matrix())) {
                        moving.insert(part.get());
                    }
                }
            }
        }
        placed = std::move(now);
        const std::uint64_t look = topLook(renderer, *game);
        framesStill = look == lastLook ? framesStill + 1 : 0;
        lastLook = look;
        const auto& card = game->hud ? game->hud->trainingClip : nullptr;
        const std::uint64_t cardLook = card && card->stage() ? renderer.fingerprint(*card) : 0;
        framesCardStill = cardLook == lastCard ? framesCardStill + 1 : 0;
        lastCard = cardLook;
        // A training step is at rest once its card is, nothing that ends is still playing and
        // the player's hands are free: what the step shows while the player reads it.
        training.still =
            framesCardStill >= kStillFrames && !endingAnimationPlays(stage) && !handsBusy(*game);
        training.look = cardLook;
        training.afterTick();
        const auto said = textsSaid(*game);
        framesTextsSaid = said == lastTexts ? framesTextsSaid + 1 : 0;
        lastTexts = said;
        std::string key = screenKey(*game);
        framesShown = key == shownKey ? framesShown + 1 : 0;
        shownKey = key;
        const bool standing = framesShown >= kSettleFrames && settled(*game);
        if (standing ||
            (framesShown >= kLoopingFrames && !(game->hud && game->hud->duringTransition))) {
            atEveryFrame(*game, [&] {
                sampler.look(stage, screenRoots(*game, moving), screenKey(*game), standing,
                             framesStill >= kStillFrames, look,
                             framesTextsSaid >= kSettleFrames ? said : std::nullopt);
            });
        }
    };
    host::connectRunner(runner, runtime, stage, lookAtFrame);
    const bool ok = runner.run(run.steps, run.script.parent_path());
    const auto& seen = training.finish();
    steps.insert(seen.begin(), seen.end());
    faults.insert(faults.end(), checker.faults().begin(), checker.faults().end());
    stage.removeChildren();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> shots;
    std::optional<fs::path> faultFile;
    std::vector<fs::path> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if ((a == "--shots" || a == "--faults") && i + 1 < argc) {
            (a == "--shots" ? shots : faultFile) = fs::path(argv[++i]);
        } else if (a.starts_with("--")) {
            std::cerr << "usage: legibility [--shots DIR] [--faults FILE] SCRIPT...\n";
            return 2;
        } else {
            scripts.emplace_back(a);
        }
    }
    if (scripts.empty()) {
        scripts.assign(std::begin(kScripts), std::end(kScripts));
    }
    if (shots) {
        fs::create_directories(*shots);
    }
    const fs::path work = fs::temp_directory_path() / ("legibility-" + std::to_string(::getpid()));
    Sampler sampler(shots);
    std::vector<legibility::Fault> faults;
    std::set<int> steps;
    bool ok = true;
    for (const auto& file : scripts) {
        const auto run = readScript(file);
        if (!run) {
            ok = false;
            continue;
        }
        if (!play(*run, work / file.stem(), sampler, faults, steps)) {
            std::cout << "FAILED " << file.string() << "\n";
            ok = false;
        }
    }
    fs::remove_all(work);
    const auto looked = sampler.faults();
    faults.insert(faults.begin(), looked.begin(), looked.end());
    std::cout << "legibility: " << sampler.screens() << " screens, " << sampler.texts()
              << " texts, " << steps.size() << " training steps checked, " << faults.size()
              << " faults\n";
    std::ostringstream list;
    for (const auto& f : faults) {
        list << legibility::describe(f) << "\n";
    }
    std::cout << list.str();
    if (faultFile) {
        std::ofstream(*faultFile) << list.str();
    }
    return ok && faults.empty() ? 0 : 1;
}
