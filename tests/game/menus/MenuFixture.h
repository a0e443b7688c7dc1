#pragma once
// The menu library on a headless stage with the menu art and a fixed-advance text measurer, so
// layouts come out in exact numbers: a character is size / 2 + letter spacing wide.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ArtLibrary.h"
#include "host/DebugOutput.h"
#include "host/Event.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "quendral/api/assets/MenuScreenContent.h"
#include "quendral/api/utils/Tracer.h"

namespace menutest {

// A content that records what it saw, with a hook run inside its constructor.
struct ProbeContent : quendral::MenuScreenContent {
    static inline std::function<void(host::Sprite&, const host::Value&)> onConstruct;
    static inline std::vector<std::string>* log = nullptr;

    ProbeContent(host::DisplayObject&, host::Sprite& container, const host::Value& params) {
        if (log) {
            log->push_back("construct " + params.dump());
        }
        if (onConstruct) {
            onConstruct(container, params);
        }
    }
    void destroy() override {
        if (log) {
            log->push_back("destroy");
        }
    }
};

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        host::setTextMeasurer(std::make_shared<host::FixedAdvanceMeasurer>());
        for (const char* file : {"workers.json", "menus.json", "startup.json", "intro.json"}) {
            art.loadFile(std::string(TAQUERIA_ASSETS_DIR) + "/art/" + file);
        }
        stage = std::make_unique<host::Stage>(640, 480, 30);
        document = std::make_shared<host::Sprite>();
        overlay = std::make_shared<host::Sprite>();
        stage->addChild(document);
        document->addChild(overlay);
        debug = host::DebugOutput::capturing(debugLines);
        quendral::Tracer::setOutput(&debug);
        quendral::Tracer::setLevel(quendral::Tracer::ALL);
        api = std::make_unique<quendral::QuendralAPI>(art, *document, *overlay, 640, 480);
        api->util.classes().add<ProbeContent>("test.Probe");
        ProbeContent::log = &contentLog;
        ProbeContent::onConstruct = nullptr;
    }

    void TearDown() override {
        ProbeContent::log = nullptr;
        ProbeContent::onConstruct = nullptr;
        api.reset();
        quendral::Tracer::clearOutput(&debug);
        host::setTextMeasurer(nullptr);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage->tick();
        }
    }

    static void click(host::EventDispatcher& target) {
        host::MouseEvent e(host::ev::click);
        target.dispatchEvent(e);
    }

    // Width of one line of `n` characters at `size` with letter spacing `ls`.
    static double fixedWidth(int n, double size, double ls) { return n * (size / 2 + ls) - ls; }

    host::ArtLibrary art;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<host::Sprite> document, overlay;
    std::vector<std::string> debugLines;
    host::DebugOutput debug;
    std::vector<std::string> contentLog;
    std::unique_ptr<quendral::QuendralAPI> api;
};

}  // namespace menutest
