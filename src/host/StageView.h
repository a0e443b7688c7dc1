#pragma once
// Draws a stage frame after frame into one target, as a window shows it: only the areas where
// something changed since the frame before are redrawn, and a frame where nothing did is
// skipped. In what is left of a short frame it draws the drawings the stage was asked to draw
// ahead into its cache.
#include <cairo.h>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "host/Renderer.h"
#include "host/Stage.h"

namespace host {

class StageView {
  public:
    StageView();
    ~StageView();
    StageView(const StageView&) = delete;
    StageView& operator=(const StageView&) = delete;

    using Area = Renderer::DrawResult;
    // Draws the stage stretched to the target image surface, which holds the frame drawn
    // before unless `repaint` (it is new or lost what was drawn into it). Returns the device
    // areas redrawn: none when the frame would be the same. Then draws ahead until the frame,
    // the stage's tick before it included, has taken `aheadUntil` of the target's size.
    std::vector<Area> draw(Stage& stage, cairo_surface_t* target, bool repaint);
    // Draws all that the stage was asked to draw ahead now, for a target of width x height:
    // before the first frame (what the first screen shows, while the program starts).
    void drawAheadNow(Stage& stage, int width, int height);
    // Frames actually drawn so far.
    long framesDrawn() const { return framesDrawn_; }

    // A frame's tick, its own drawing and drawing ahead stay within this (give or take one
    // band of one image), well inside the frame budget: 1.5 ms at 640 by 480, more for more
    // pixels (a larger view's drawings cost as much more), at most 3 ms.
    static std::chrono::microseconds aheadUntil(int width, int height);

  private:
    void takeDrawingsAhead(Stage& stage);

    std::unique_ptr<Renderer> renderer_;
    std::deque<DrawingAhead> ahead_;
    std::deque<std::weak_ptr<const DisplayObject>> layersAhead_;  // made after the drawings
    long framesDrawn_ = 0;
    std::uint64_t ticksSeen_ = 0;
};

}  // namespace host
