#pragma once
// A booted game on a headless stage with the runner's script steps, for the screens between two
// days: a slot with a finished day's sums, the screens' content objects and texts, and the slot
// as storage holds it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/support/StageFixture.h"
#include "host/HeadlessRunner.h"
#include "host/MovieClip.h"
#include "host/Script.h"
#include "host/Storage.h"
#include "host/TextField.h"
#include "quendral/api/assets/MenuScreen.h"
#include "tacoGame/managers/ChallengeManager.h"

namespace tacoGame::testing {

class CareerFixture : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        runner = std::make_unique<host::HeadlessRunner>(*stage, out);
        boot();
        user().createNewSlot(1, "Tess");
    }
    void TearDown() override {
        runner.reset();
        StageFixture::TearDown();
    }

    // Runs script steps; fails the test with the runner's message.
    void steps(const std::string& text) {
        out.str("");
        ASSERT_TRUE(runner->run(host::Script::parse(text))) << out.str();
    }

    tacoGame::UserData& user() { return *game->userData; }
    tacoGame::ChallengeManager& badges() { return *game->challengeManager; }
    quendral::QuendralAPI& api() { return *game->apiHelper->api; }

    // The content object of an open menu screen.
    template <class Content>
    Content* content(const char* label) {
        quendral::MenuScreen* screen = api().getScreen(label);
        return screen ? dynamic_cast<Content*>(screen->content()) : nullptr;
    }

    // Today's sums as a played day leaves them: `customers` serves, each with these scores.
    void finishDay(int customers, double waiting, double grilling, double building,
                   std::int64_t pointsEach, std::int64_t tipsEach) {
        for (int i = 0; i < customers; ++i) {
            user().addToDailyScore(waiting, grilling, building, pointsEach, tipsEach);
        }
        user().todayCustomers = customers;
    }

    static std::string textAt(const host::DisplayObjectContainer& root, const std::string& path) {
        const auto* field = dynamic_cast<const host::TextField*>(root.find(path));
        return field ? field->text() : "(no text field " + path + ")";
    }
    static bool visibleAt(const host::DisplayObjectContainer& root, const std::string& path) {
        const auto* part = root.find(path);
        return part != nullptr && part->visible();
    }

    // The slot's stored record.
    host::Value& stored(int slot = 1) {
        return runtime->storage().getLocal("zanbostaqueria_" + std::to_string(slot), "/")->data();
    }

    std::ostringstream out;
    std::unique_ptr<host::HeadlessRunner> runner;
};

}  // namespace tacoGame::testing
