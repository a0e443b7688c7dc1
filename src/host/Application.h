#pragma once
// The application loop: command line -> runtime -> art -> document on the stage -> run,
// headless (frames or a script) or in a window.
#include <functional>
#include <iosfwd>
#include <memory>

#include "host/AppIdentity.h"
#include "host/HeadlessRunner.h"

namespace host {

class DisplayObject;
class Runtime;
class Stage;
struct LaunchOptions;

// Makes the document object (the game) once the runtime and its art are ready.
using DocumentFactory = std::function<std::shared_ptr<DisplayObject>(Runtime&)>;

// Exit codes: 0 done, 1 a run that failed (script step, game error, bad art), 2 a bad command
// line or a mode this build cannot run. `app` names the application in messages, the window
// title, the help text and the default save folder.
int runApplication(int argc, char** argv, const AppIdentity& app, DocumentFactory makeDocument);

// What a run mode works with.
struct AppContext {
    const AppIdentity& identity;
    Runtime& runtime;
    Stage& stage;
    const LaunchOptions& options;
    std::ostream& out;  // the runner's messages (stdout)
    std::ostream& err;  // errors (stderr)
};

// Gives a runner what the game's run has: shots, pixels, the saves on disk, the sounds started,
// and the runtime's work after every frame (Runtime::afterFrame: sound time, finished saves).
// Tools that play the game use it too; `alsoAfterFrame`, if given, runs after that work each
// frame (a tool's own look at the frame), so the runner keeps one per-frame path.
void connectRunner(HeadlessRunner& runner, Runtime& runtime, Stage& stage,
                   std::function<void()> alsoAfterFrame = {});

// --headless: --frames N ticks, or the --script (then up to --frames in all, if given).
int runHeadless(AppContext& app);

// The window mode, and the stage PNG that "shot" steps and --screenshot write
// (src/host/ApplicationWindow.cpp).
int runWindow(AppContext& app);
HeadlessRunner::ShotHook makeShotHook(Stage& stage);

}  // namespace host
