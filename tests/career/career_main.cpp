// Plays a career from the title, headless (or shown in a window), and prints one line per day
// and a summary line. Exit 1 when the player got stuck, 2 for a command line not understood.
//   career --days N --seed S --skill careful|sloppy [--save-dir DIR] [--window]
//          [--script-out FILE] [--param key=value]...
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "CareerPlayer.h"
#include "host/Stage.h"
#include "host/Window.h"

namespace {

// Hands back the exit code so that main can return the call itself. Every call comes before the
// save folder is created, so a refused command line leaves nothing on disk.
int usage(const std::string& why) {
    std::cerr << "career: " << why
              << "\nusage: career --days N --seed S --skill careful|sloppy [--save-dir DIR] "
                 "[--window] [--script-out FILE] [--param key=value]\n";
    return 2;
}

// Digits only, so "-5", "+5" and " 7" give none. Eighteen digits stay below the long long limit of
// about 9.2e18, so stoll cannot throw out of range.
std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

}  // namespace

int main(int argc, char** argv) {
    career::CareerPlayer::Options options;
    int days = 1;
    bool window = false;
    std::optional<std::string> scriptOut;
    options.saveDir =
        std::filesystem::temp_directory_path() / ("taqueria_career_" + std::to_string(::getpid()));
    // True only while the folder is the per-process one under the temp directory; decides whether
    // it is deleted at the end.
    bool ownSaveDir = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own index past the value it takes, so it may run only once per option.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // Tested before a value is fetched, since this flag has none and would otherwise swallow
        // the next argument.
        if (a == "--window") {
            window = true;
            continue;
        }
        const auto v = value();
        if (!v) {
            return usage(a + " needs a value");
        }
        if (a == "--days" || a == "--seed") {
            const auto n = wholeNumber(*v);
            // The bounds on days also keep the narrowing to int exact.
            if (!n || (a == "--days" && (*n < 1 || *n > 100000))) {
                return usage(a + " needs a whole number, not \"" + *v + "\"");
            }
            if (a == "--days") {
                days = static_cast<int>(*n);
            } else {
                options.seed = static_cast<std::uint64_t>(*n);
            }
        } else if (a == "--skill") {
            const auto skill = career::skillFromText(*v);
            if (!skill) {
                return usage("--skill is careful or sloppy, not \"" + *v + "\"");
            }
            options.skill = *skill;
        } else if (a == "--save-dir") {
            options.saveDir = *v;
            ownSaveDir = false;
        } else if (a == "--script-out") {
            scriptOut = *v;
        } else if (a == "--param") {
            // Splits at the first '=', so "a=b=c" is key "a" with value "b=c", and "a=" passes an
            // empty value; "=x" is refused.
            const auto eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                return usage("--param needs key=value");
            }
            options.params.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    std::filesystem::create_directories(options.saveDir);

    // Both are filled in after the player exists, yet the frame callback must be in the options
    // before it is built, so the callback captures them by reference.
    std::unique_ptr<host::Window> shown;
    host::Stage* stage = nullptr;
    if (window) {
        // Shown at the game's own pace, one frame a period.
        options.afterFrame = [&shown, &stage, next = std::chrono::steady_clock::now()]() mutable {
            // Also guards the stage pointer, which is set before the window is made.
            if (!shown) {
                return;
            }
            shown->pumpEvents();
            shown->present();
            // Counts from the last deadline rather than from now, so sleep overruns do not add up;
            // at 30 frames a second each step is 33333 microseconds.
            next += std::chrono::microseconds(static_cast<long>(1e6 / stage->frameRate()));
            const auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_for(next - now);
            } else {
                // A late frame restarts the schedule, so there is no burst of unpaced frames to
                // catch up.
                next = now;
            }
        };
    }
    // Declared outside the player's block because the player writes to it through a raw pointer.
    std::ofstream scriptFile;
    if (scriptOut) {
        scriptFile.open(*scriptOut);
        scriptFile << "#! args: --seed " << options.seed << "\n";
        options.scriptCopy = &scriptFile;
    }
    int status = 0;
    {
        career::CareerPlayer player(options);
        stage = &player.stage();
        if (window) {
            try {
                shown = std::make_unique<host::Window>(player.stage(),
                                                       host::Window::Options{.title = "Taqueria"});
            } catch (const host::NoDisplayError& e) {
                std::cerr << "career: " << e.what() << "\n";
                return 1;
            }
        }
        bool ok = false;
        try {
            ok = player.play(days, [](const career::DayReport& d) {
                std::cout << career::dayLine(d) << std::endl;
            });
        } catch (const std::exception& e) {
            std::cerr << "career: error after " << player.frames() << " frames: " << e.what()
                      << "\n";
            status = 1;
        }
        std::cout << career::summaryLine(player.summary()) << std::endl;
        // A thrown error has already been reported and set the status, so only a stuck run prints
        // its failure here.
        if (!ok && status == 0) {
            std::cerr << "career: " << player.failure() << "\n";
            status = 1;
        }
        // The window was built on the player's stage, so it goes before the player does at the end
        // of this block.
        shown.reset();
    }
    // A folder given with --save-dir is kept, so a later run can carry on from its slot.
    if (ownSaveDir) {
        // With an error code the removal does not throw on a file system error, and the exit
        // status still tells how the career went.
        std::error_code ignored;
        std::filesystem::remove_all(options.saveDir, ignored);
    }
    return status;
}
