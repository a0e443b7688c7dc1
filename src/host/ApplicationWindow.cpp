// Window mode and stage screenshots.
#include <exception>
#include <ostream>

#include "host/Application.h"
#include "host/AudioDevice.h"
#include "host/Png.h"
#include "host/Runtime.h"
#include "host/Sound.h"
#include "host/Stage.h"
#include "host/Window.h"

namespace host {

// Returns 1 when no display can be opened or a frame throws, and 0 when the window's loop ends
// normally.
int runWindow(AppContext& app) {
    std::unique_ptr<Window> window;
    try {
        window =
            std::make_unique<Window>(app.stage, Window::Options{.title = app.identity.windowTitle});
    } catch (const NoDisplayError& e) {
        app.err << app.identity.program << ": " << e.what() << "\n";
        return 1;
    }
    // No audio device is fine: the silent backend then keeps sound time moving.
    const auto audio = AudioDevice::attach(app.runtime.sound());
    // Each frame ticks the stage first and then does the runtime's after-frame work with the
    // frame's length in milliseconds, the same order the headless runner's after-tick hook gives.
    try {
        window->run([&app] {
            app.stage.tick();
            app.runtime.afterFrame(1000.0 / app.stage.frameRate());
        });
    } catch (const std::exception& e) {
        app.err << app.identity.program << ": error after " << app.stage.tickCount()
                << " frames: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The hook turns an exception into its text and returns nothing on success. It keeps a reference
// to the stage, which must outlive it.
HeadlessRunner::ShotHook makeShotHook(Stage& stage) {
    return [&stage](const std::filesystem::path& file) -> std::optional<std::string> {
        try {
            writeStagePng(stage, file);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    };
}

}  // namespace host
