/*
 * Runs an application from its command line to its exit code. The developer options are taken off
 * first, the rest is parsed and checked for combinations that cannot work, then the data folder,
 * runtime, art, stage and document are made in that order, each step ending the run with a message
 * on stderr when it fails. The finished pieces are handed on by reference in an AppContext, either
 * to the headless runner or to the window. In headless mode connectRunner fills the runner's hooks
 * before any script or frame runs, because script steps reach screenshots, pixels, saves and
 * sounds through them.
 */
#include "host/Application.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/ArtLibrary.h"
#include "host/CairoHandles.h"
#include "host/CommandLine.h"
#include "host/DataFolder.h"
#include "host/DisplayObject.h"
#include "host/InputFile.h"
#include "host/Png.h"
#include "host/Printable.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/Stage.h"
#include "host/StageView.h"
#include "host/TextField.h"
#include "host/TextLayout.h"

namespace host {
namespace {

// Developer options, taken off the command line before the rest is parsed:
//   --document SYMBOL   the document is made from this art symbol instead of the game
//   --art FILE          load this art file too (repeatable), after assets/art
struct DeveloperOptions {
    // Unset means the application's own document factory is used.
    std::optional<std::string> document;
    std::vector<std::filesystem::path> artFiles;
    // Empty when the options were well formed; runApplication tests this before using the other
    // fields.
    std::string error;
};

// Splits args into developer options and the rest, and accepts both "--art FILE" and "--art=FILE".
// Only on success is args replaced by what is left, in its old order. A repeated --document keeps
// the last value, while each --art adds a file.
DeveloperOptions takeDeveloperOptions(std::vector<std::string_view>& args) {
    DeveloperOptions dev;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        std::string_view opt;
        if (a == "--document" || a.starts_with("--document=")) {
            opt = "--document";
        } else if (a == "--art" || a.starts_with("--art=")) {
            opt = "--art";
        } else {
            rest.push_back(a);
            continue;
        }
        std::string value;
        if (a == opt) {
            if (i + 1 >= args.size()) {
                dev.error = std::string(opt) + " needs a value";
                return dev;
            }
            // Steps over the value as well, so the next round does not take it for an option of
            // its own.
            value = args[++i];
        } else {
            // Skips the option and its "=": for "--art=x.json" the option has 5 characters, so the
            // value starts at index 6.
            value = a.substr(opt.size() + 1);
        }
        if (opt == "--document") {
            dev.document = value;
        } else {
            dev.artFiles.emplace_back(value);
        }
    }
    args = std::move(rest);
    return dev;
}

// Deletes the save files (*.json) directly in the folder, nothing else: the folder given on
// the command line must never lose anything but saves.
void resetSaves(const std::filesystem::path& dir) {
    // The error_code overloads keep an absent or unreadable folder from throwing. The iterator
    // does not go into subfolders, and the extension test is exact, so "A.JSON" stays.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

}  // namespace

// The hooks hold runtime and stage by reference, so both must outlive the runner's last frame.
void connectRunner(HeadlessRunner& runner, Runtime& runtime, Stage& stage,
                   std::function<void()> alsoAfterFrame) {
    runner.setShotHook(makeShotHook(stage));
    runner.setPixelHook([&stage](double x, double y) { return stagePixel(stage, x, y); });
    // The sound log hook below takes the started sounds from this record, so recording is on
    // before the first frame.
    runtime.sound().setRecordStarts(true);
    runner.setSavedReader([&runtime](const std::string& name, std::string& why) {
        return runtime.storage().readStored(name, &why);
    });
    runner.setSoundLog([&runtime] { return runtime.sound().takeStarted(); });
    runner.setAfterTick([&runtime, &stage, also = std::move(alsoAfterFrame)] {
        runtime.afterFrame(1000.0 / stage.frameRate());
        if (also) {
            also();
        }
    });
}

// Plays the script first, then tops up to --frames, then writes the times and the screenshot.
// Returns 1 at the first failure and prints the closing "ok" line only when everything asked for
// was done.
int runHeadless(AppContext& app) {
    HeadlessRunner runner(app.stage, app.out);
    connectRunner(runner, app.runtime, app.stage);
    const LaunchOptions& o = app.options;
    // --draw-size: every frame drawn as a window of that size would draw it.
    StageView view;
    cairo::Surface canvas;
    if (o.drawSize) {
        canvas = cairo::imageSurface(CAIRO_FORMAT_RGB24, o.drawSize->width, o.drawSize->height);
        runner.setDrawHook([&] { view.draw(app.stage, canvas.get(), false); });
        view.drawAheadNow(app.stage, o.drawSize->width, o.drawSize->height);
    }
    if (o.frameTimes) {
        runner.recordFrameTimes();
    }
    // The times so far, also of a run that failed.
    auto writeTimes = [&]() {
        // True also when no times were asked for, so callers can treat false as a real write
        // failure.
        std::string why;
        if (o.frameTimes && !runner.writeFrameTimes(*o.frameTimes, why)) {
            app.err << "--frame-times " << printable(o.frameTimes->string()) << ": " << why << "\n";
            return false;
        }
        return true;
    };
    try {
        if (o.script) {
            // Read once ahead of Script::load so that a missing or unreadable file gets its own
            // message on stderr. Faults inside the script go to the runner's output instead.
            const InputFile in = readInputFile(*o.script, kMaxScriptBytes);
            if (!in.ok()) {
                app.err << printable(o.script->string()) << ": "
                        << (in.status == InputFile::Status::Missing ? "script not found" : in.why)
                        << "\n";
                return 1;
            }
            Script script;
            try {
                script = Script::load(*o.script);
            } catch (const ScriptError& e) {
                app.out << e.what() << "\n";
                return 1;
            }
            if (!runner.run(script, o.script->parent_path())) {
                app.out << "FAILED " << printable(o.script->string()) << "\n";
                // The result is ignored because the run already ends with 1.
                writeTimes();
                return 1;
            }
        }
        // --frames is a total that includes the script's own frames: with --frames 300, a script
        // that ran 120 leaves 180 to run, and one that ran 400 leaves none.
        if (o.frames && runner.frames() < *o.frames) {
            // Both are within int: the option is range-checked, the runner counts in int.
            runner.runFrames(static_cast<int>(*o.frames - runner.frames()));
        }
    } catch (const std::exception& e) {
        app.err << "error after " << runner.frames() << " frames: " << e.what() << "\n";
        writeTimes();
        return 1;
    }
    if (!writeTimes()) {
        return 1;
    }
    // Taken after the last frame, so the picture shows the final stage.
    if (o.screenshot) {
        const auto hook = makeShotHook(app.stage);
        if (!hook) {
            app.err << "--screenshot: screenshots need the renderer\n";
            return 1;
        }
        if (auto err = hook(*o.screenshot)) {
            app.err << "--screenshot " << printable(o.screenshot->string()) << ": " << *err << "\n";
            return 1;
        }
    }
    app.out << "ok: " << runner.frames() << " frames\n";
    return 0;
}

// Usage faults return kUsageExitCode before any art is loaded; failures after that return 1.
int runApplication(int argc, char** argv, const AppIdentity& identity,
                   DocumentFactory makeDocument) {
    const std::string prefix = identity.program + ": ";
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    const DeveloperOptions dev = takeDeveloperOptions(args);
    if (!dev.error.empty()) {
        std::cerr << prefix << dev.error << "\n";
        return kUsageExitCode;
    }
    const CommandLineResult parsed = parseCommandLine(std::span<const std::string_view>(args));
    if (!parsed.ok()) {
        std::cerr << prefix << parsed.error << "\n";
        return kUsageExitCode;
    }
    const LaunchOptions& o = parsed.options;
    // Answered before the mode checks, so --help works beside options that would otherwise be
    // refused.
    if (o.help) {
        std::cout << helpText(identity) << "Developer options:\n"
                  << "  --document SYMBOL    make the document from an art symbol, not the game\n"
                  << "  --art FILE           load an extra art file (repeatable)\n";
        return 0;
    }
    // A headless run has no window to close, so it needs a frame count or a script to end it.
    if (o.headless && !o.frames && !o.script) {
        std::cerr << prefix << "--headless needs --frames N or --script FILE\n";
        return kUsageExitCode;
    }
    if (!o.headless && (o.frameTimes || o.drawSize)) {
        std::cerr << prefix << "--frame-times and --draw-size only work with --headless\n";
        return kUsageExitCode;
    }
    // Needs an explicit folder, so the default save folder is never emptied. It runs before the
    // runtime is built with that folder.
    if (o.resetSaves) {
        if (!o.saveDir) {
            std::cerr << prefix << "--reset-saves only works with --save-dir DIR\n";
            return kUsageExitCode;
        }
        resetSaves(*o.saveDir);
    }

    const DataFolderSearch data =
        findDataFolder(o.dataDir, identity.dataFolders, executableFolder());
    if (!data.folder) {
        std::string tried;
        for (const auto& folder : data.tried) {
            tried += (tried.empty() ? "" : ", ") + printable(folder.string());
        }
        std::cerr << prefix << "no data folder: no art/ in " << (tried.empty() ? "any" : tried)
                  << (o.dataDir ? "\n" : " (install the game, or give --data-dir DIR)\n");
        return 1;
    }

    RuntimeConfig config;
    config.dataFolder = *data.folder;
    config.saveDirectory =
        o.saveDir ? *o.saveDir
                  : Storage::defaultDirectory(identity.saveDirVariable, identity.saveFolder);
    config.seed = o.seed;
    config.params = o.params;
    // Opened before the runtime exists because the config, with its debug output, is moved into
    // the runtime's constructor.
    if (o.traceFile) {
        std::string error;
        auto file = DebugOutput::toFile(*o.traceFile, &error);
        if (!file) {
            std::cerr << prefix << "cannot write the trace file "
                      << printable(o.traceFile->string()) << ": " << error << "\n";
            return 1;
        }
        config.debug = std::move(*file);
    }
    Runtime runtime(std::move(config));

    try {
        // Built-in art goes in first, then the --art files in command-line order.
        runtime.art().loadBuiltInArt(runtime.dataFolder());
        for (const auto& f : dev.artFiles) {
            runtime.art().loadFile(f);
        }
    } catch (const ArtLoadError& e) {
        std::cerr << prefix << "bad art: " << e.what() << "\n";
        return 1;
    }

    runtime.art().warmBitmaps();
    // Declared after the runtime, and the document after the stage, so on return they are
    // destroyed in reverse and the runtime goes last.
    Stage stage;
    // The art's fonts and glyphs load now, at the size frames will be drawn, not in the first
    // frame that shows a text.
    detail::warmText(runtime.art().textFormats(),
                     o.drawSize ? o.drawSize->width / stage.stageWidth() : 1.0,
                     o.drawSize ? o.drawSize->height / stage.stageHeight() : 1.0);
    std::shared_ptr<DisplayObject> document;
    try {
        // With --document the factory is not called at all, so a single symbol can be shown
        // without starting the game.
        document = dev.document ? runtime.art().create(*dev.document) : makeDocument(runtime);
    } catch (const MissingArt& e) {
        std::cerr << prefix << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << prefix << "the document could not be made: " << e.what() << "\n";
        return 1;
    }
    if (!document) {
        std::cerr << prefix << "no document\n";
        return 1;
    }
    try {
        // Kept apart from the creation step so the message tells whether making the document or
        // joining the stage failed.
        stage.addChild(document);
    } catch (const std::exception& e) {
        std::cerr << prefix << "error when the document joined the stage: " << e.what() << "\n";
        return 1;
    }

    // Holds references to locals of this function, which stay alive until the chosen run mode
    // returns.
    AppContext app{identity, runtime, stage, o, std::cout, std::cerr};
    return o.headless ? runHeadless(app) : runWindow(app);
}

}  // namespace host
