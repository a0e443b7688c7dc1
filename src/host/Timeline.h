#pragma once
// A clip's timeline as the art library describes it: shared by every instance of a symbol.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Graphics.h"

namespace host {

class DisplayObject;

struct FrameLabel {
    std::string name;
    int frame = 1;  // 1-based
    bool operator==(const FrameLabel&) const = default;
};

// The child's transform from `frame` on (until the next keyframe of the same placement).
struct Keyframe {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    std::optional<bool> visible;  // applied only where a key states it
    bool tween = false;           // interpolate linearly towards the next keyframe
};

// One child on the timeline: present on frames [firstFrame, lastFrame]. Either `factory`
// makes it (a library symbol or a text field), or it is a shape holding `graphics`.
struct Placement {
    std::string instanceName;  // "" for unnamed content
    int firstFrame = 1;
    int lastFrame = 1;
    std::vector<Keyframe> keyframes;  // sorted by frame; none: the identity transform
    std::function<std::shared_ptr<DisplayObject>()> factory;
    std::shared_ptr<const Graphics> graphics;
    // Index of the placement whose instance masks this one (-1: none).
    int maskPlacement = -1;
};

struct TimelineDef {
    int frameCount = 1;
    std::vector<FrameLabel> labels;  // sorted by frame
    std::vector<int> stopFrames;     // frames that stop the clip when it enters them
    // Bottom first: the order of placements is the children's depth order.
    std::vector<Placement> placements;
    // Index of the placement whose instance is the clip's hit area (-1: none).
    int hitAreaPlacement = -1;

    std::optional<int> frameOfLabel(std::string_view label) const;
    bool isStopFrame(int frame) const;
};

}  // namespace host
