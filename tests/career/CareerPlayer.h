#pragma once
// A player of whole careers for the tests: the game on a headless stage, played from the title
// through as many days as asked. It reads what it needs from the display list and the game's
// objects, acts only through the headless runner's input steps at stage points (presses, moves,
// releases, typing), and keeps every step it ran as a script the runner replays.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/Geometry.h"

namespace host {
class DisplayObject;
class HeadlessRunner;
class Runtime;
class Stage;
}  // namespace host

namespace tacoGame {
class GameModule;
class Pan;
class Taco;
class Ticket;
enum class StationId;
}  // namespace tacoGame

namespace career {

enum class Skill { careful, sloppy };
// "careful", "sloppy"; none for any other text.
std::optional<Skill> skillFromText(std::string_view text);

// What the results screen of one day showed, and what the serves of the day graded.
struct DayReport {
    std::int64_t day = 0;
    int customers = 0;
    std::vector<int> grades;  // each serve's total grade, in serving order
    std::int64_t pointsToday = 0;
    std::int64_t totalPoints = 0;
    int rank = 0;
    std::int64_t moneyCents = 0;  // the money in hand the screen showed
    int badges = 0;
};

struct Summary {
    int days = 0;
    int rank = 0;
    std::int64_t score = 0;
    std::int64_t moneyCents = 0;
    int badges = 0;
    int customersMet = 0;
    int items = 0;
    int stuck = 0;
};

// "day 3: customers 4, grades 95 91 90 88, points 364, rank 2, money $12.34, badges 3"
std::string dayLine(const DayReport& day);
// "career: N days, rank R, score P, money M, badges B, customers met C, items I, stuck K"
std::string summaryLine(const Summary& summary);
// "$1,234.56" as cents; none when the text is no money.
std::optional<std::int64_t> parseMoney(std::string_view text);

class CareerPlayer {
  public:
    struct Options {
        Skill skill = Skill::careful;
        std::uint64_t seed = 1;
        std::filesystem::path saveDir;
        // The game's start parameters, as `--param key=value` would give them.
        std::vector<std::pair<std::string, std::string>> params;
        // Runs after every frame, after the sound has moved on (a window shows the frame).
        std::function<void()> afterFrame;
        // Also gets every script line as it is run (a run that dies leaves its steps there).
        std::ostream* scriptCopy = nullptr;
        // Frames without a serve, a change of screen or station or a training step.
        int stuckFrames = 3000;
    };

    explicit CareerPlayer(Options options);
    ~CareerPlayer();
    CareerPlayer(const CareerPlayer&) = delete;
    CareerPlayer& operator=(const CareerPlayer&) = delete;

    // Plays on until `days` more results screens have been left (a new career from the title,
    // or the slot stored in the save folder when there is one in slot 1). `onDay` hears each
    // day as its results are read. False when the player got stuck: `failure()` says where.
    bool play(int days, const std::function<void(const DayReport&)>& onDay = {});

    // The runner's check of the slot's save file on disk (`expect saved`, which waits for a
    // write in flight): the value at `keys` equals `json`. Kept in the script like every step;
    // throws with the runner's message when it fails.
    void expectSaved(const std::string& keys, const std::string& json);

    // The whole run as a script of the runner's steps.
    std::string script() const { return script_.str(); }
    const std::string& failure() const { return failure_; }
    Summary summary() const;
    int frames() const;
    tacoGame::GameModule& game() { return *game_; }
    host::Stage& stage() { return *stage_; }
    host::Runtime& runtime() { return *runtime_; }

  private:
    struct Job;
    // --- Input, run through the runner and written down ------------------------------------
    void step(const std::string& line);
    void emit(const std::string& line);
    void wait(int frames = 1);
    void move(host::Point p);
    void press(host::Point p);
    void release();
    void typeText(const std::string& text);
    void key(const std::string& name);
    // A point of the object's on-stage bounds whose press reaches the object.
    std::optional<host::Point> hitPoint(host::DisplayObject& obj);
    bool click(host::DisplayObject& obj);
    bool clickPath(const std::string& path);
    // Press on the object, move to `to` over `frames` frames, release there.
    bool drag(host::DisplayObject& obj, host::Point to, int frames = 5);
    // Ticks until `done` holds, at most `limit` frames; whether it holds.
    bool waitFor(const std::function<bool()>& done, int limit);
    host::DisplayObject* find(const std::string& path) const;
    bool shown(const std::string& path) const;

    // --- Screens --------------------------------------------------------------------------
    void act();
    bool actOnMenus();
    void readResults();
    void actInShop();
    bool wearNewHat();
    void actInPauseMenu();

    // --- The kitchen ----------------------------------------------------------------------
    void actInKitchen();
    void actInTraining();
    bool goTo(tacoGame::StationId station);
    void noteTickets();
    void noteServe();
    bool takeOrder();
    bool tendGrill(bool onlyDue);
    bool startPan(Job& job);
    bool useTool(tacoGame::Pan& pan, bool knife);
    bool pour(tacoGame::Pan& pan, const std::string& shell);
    bool buildStep();
    bool pourItem(const std::string& item);
    bool finishAndServe(Job& job);
    bool ticketToRail(tacoGame::Ticket& ticket, double railX);
    bool ticketToHanger(tacoGame::Ticket& ticket);
    Job* jobOfTaco(const tacoGame::Taco* taco);
    host::Point gameToStage(const host::DisplayObject& space, host::Point p) const;

    // --- Progress -------------------------------------------------------------------------
    std::string progressKey() const;
    std::string whereNow() const;
    // The orders in hand, the build station and the burners, for a stuck run's message.
    std::string kitchenState() const;
    void checkProgress();

    Options options_;
    std::unique_ptr<host::Runtime> runtime_;
    std::unique_ptr<host::Stage> stage_;
    std::shared_ptr<tacoGame::GameModule> game_;
    std::ostringstream runnerOut_;
    std::unique_ptr<host::HeadlessRunner> runner_;
    std::ostringstream script_;
    int pendingWait_ = 0;
    std::mt19937_64 dice_;

    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<int> gradesToday_;
    std::optional<int> bubbleSince_;
    std::map<const tacoGame::Pan*, int> dueSince_;
    bool serving_ = false;
    int railSlot_ = 0;
    bool shopVisited_ = false;
    bool resultsRead_ = false;
    bool hatPending_ = false;
    std::string wantedHat_;
    int hatTurns_ = 0;
    std::int64_t dayShown_ = 0;
    int daysLeft_ = 0;
    int daysPlayed_ = 0;
    std::function<void(const DayReport&)> onDay_;
    std::string lastKey_;
    int lastChange_ = 0;
    int stuck_ = 0;
    std::string failure_;
};

}  // namespace career
