/*
 * Compares a symbol built from an ArtLibrary with an expected ArtContract and turns the outcome
 * into one GoogleTest result. artContractHolds creates the symbol, settles whether it has to be a
 * clip, then checks the frame count, the labels and the children in that order. Mismatches gather
 * in one string, so a single run reports them together, while a symbol that can't be created, or
 * isn't the clip it has to be, ends the check at once. The two macros at the end wrap that result
 * for use in a test body.
 */
#pragma once
// GoogleTest helper: asserts that a library symbol keeps the contract code relies on (frame
// count, labels, named children and their kinds on given frames). Test-only; include from
// tests that link gtest.
//
//   host::test::ArtContract hud;
//   hud.frames = 3;
//   hud.labels = {{"order", 1}, {"grill", 2}};
//   hud.children = {{"score", host::test::ArtKindOf::Text}, {"tabs/grillBtn", Button, 2}};
//   EXPECT_ART_CONTRACT(lib, "hudMC", hud);
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ArtLibrary.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/SimpleButton.h"
#include "host/TextField.h"

namespace host::test {

enum class ArtKindOf { Any, Clip, Text, Button, Shape };

struct ChildContract {
    std::string path;  // instance names joined by "/"
    ArtKindOf kind = ArtKindOf::Any;
    int frame = 1;  // the frame of the symbol on which the child must be there
};

struct ArtContract {
    // Unset leaves the frame count unchecked. A symbol that isn't a clip can then still pass,
    // provided there are no labels and the children are all expected on frame 1.
    std::optional<int> frames;
    // Each label must exist; with a frame above 0, on exactly that frame.
    std::vector<std::pair<std::string, int>> labels;
    std::vector<ChildContract> children;
};

inline const char* kindText(ArtKindOf k) {
    switch (k) {
        case ArtKindOf::Any:
            return "anything";
        case ArtKindOf::Clip:
            return "a clip";
        case ArtKindOf::Text:
            return "a text field";
        case ArtKindOf::Button:
            return "a state button";
        case ArtKindOf::Shape:
            return "a shape";
    }
    return "?";
}

// dynamic_cast also accepts derived classes, so an instance of a class derived from MovieClip
// counts as a clip.
inline bool isKind(const DisplayObject& obj, ArtKindOf k) {
    switch (k) {
        case ArtKindOf::Any:
            return true;
        case ArtKindOf::Clip:
            return dynamic_cast<const MovieClip*>(&obj) != nullptr;
        case ArtKindOf::Text:
            return dynamic_cast<const TextField*>(&obj) != nullptr;
        case ArtKindOf::Button:
            return dynamic_cast<const SimpleButton*>(&obj) != nullptr;
        case ArtKindOf::Shape:
            return dynamic_cast<const Shape*>(&obj) != nullptr;
    }
    return false;
}

inline ::testing::AssertionResult artContractHolds(const ArtLibrary& lib, const std::string& name,
                                                   const ArtContract& contract) {
    std::string faults;
    auto fault = [&](const std::string& f) { faults += "\n  - " + f; };
    std::shared_ptr<DisplayObject> obj;
    try {
        obj = lib.create(name);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "art \"" << name << "\": " << e.what();
    }
    auto* clip = dynamic_cast<MovieClip*>(obj.get());
    // Frame counts, labels and frames other than 1 make sense only for a clip. The early return
    // below is also what lets the frame and label checks use clip without testing it for null.
    const bool needsClip = contract.frames || !contract.labels.empty() ||
                           std::any_of(contract.children.begin(), contract.children.end(),
                                       [](const ChildContract& c) { return c.frame != 1; });
    if (clip == nullptr && needsClip) {
        return ::testing::AssertionFailure() << "art \"" << name << "\" is not a clip";
    }
    if (contract.frames && clip->totalFrames() != *contract.frames) {
        fault("has " + std::to_string(clip->totalFrames()) + " frames, expected " +
              std::to_string(*contract.frames));
    }
    // A wanted frame of 0 or less accepts the label wherever it is: with "grill" on frame 3,
    // {"grill", 2} is a fault and {"grill", 0} is not.
    for (const auto& [label, frame] : contract.labels) {
        const auto& labels = clip->labels();
        auto it = std::find_if(labels.begin(), labels.end(),
                               [&](const FrameLabel& l) { return l.name == label; });
        if (it == labels.end()) {
            fault("has no label \"" + label + "\"");
        } else if (frame > 0 && it->frame != frame) {
            fault("label \"" + label + "\" is on frame " + std::to_string(it->frame) +
                  ", expected frame " + std::to_string(frame));
        }
    }
    for (const auto& c : contract.children) {
        // A fresh instance per child: frame scripts of bound classes may change the tree.
        std::shared_ptr<DisplayObject> inst = clip != nullptr ? lib.create(name) : obj;
        auto* mc = dynamic_cast<MovieClip*>(inst.get());
        if (mc != nullptr) {
            // Tested before gotoAndStop so that a bad frame number becomes a reported fault: on a
            // clip of 3 frames, 0 and 4 both end here and the loop moves on to the next child.
            if (c.frame < 1 || c.frame > mc->totalFrames()) {
                fault("child \"" + c.path + "\": frame " + std::to_string(c.frame) +
                      " does not exist");
                continue;
            }
            mc->gotoAndStop(c.frame);
        }
        const auto* container = inst->asContainer();
        // An object that can't hold children is reported the same way as a container that lacks
        // the child.
        const DisplayObject* found = container != nullptr ? container->find(c.path) : nullptr;
        const std::string on = " on frame " + std::to_string(c.frame);
        if (found == nullptr) {
            fault("no child \"" + c.path + "\"" + on);
        } else if (!isKind(*found, c.kind)) {
            fault("child \"" + c.path + "\"" + on + " is not " + kindText(c.kind));
        }
    }
    if (faults.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "art \"" << name << "\" breaks its contract:" << faults;
}

}  // namespace host::test

// EXPECT lets the test go on after a broken contract; ASSERT returns from the current function, so
// it fits only functions returning void.
#define EXPECT_ART_CONTRACT(lib, name, contract) \
    EXPECT_TRUE(::host::test::artContractHolds((lib), (name), (contract)))
#define ASSERT_ART_CONTRACT(lib, name, contract) \
    ASSERT_TRUE(::host::test::artContractHolds((lib), (name), (contract)))
