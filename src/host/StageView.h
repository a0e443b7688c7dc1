#pragma once
// Draws a stage frame after frame into one target, as a window shows it: only the areas where
// something changed since the frame before are redrawn, and a frame where nothing did is
// skipped.
#include <cairo.h>

#include <memory>
#include <vector>

#include "host/Renderer.h"

namespace host {

class Stage;

class StageView {
  public:
    StageView();
    ~StageView();
    StageView(const StageView&) = delete;
    StageView& operator=(const StageView&) = delete;

    using Area = Renderer::DrawResult;
    // Draws the stage stretched to the target image surface, which holds the frame drawn
    // before unless `repaint` (it is new or lost what was drawn into it). Returns the device
    // areas redrawn: none when the frame would be the same.
    std::vector<Area> draw(const Stage& stage, cairo_surface_t* target, bool repaint);
    // Frames actually drawn so far.
    long framesDrawn() const { return framesDrawn_; }

  private:
    std::unique_ptr<Renderer> renderer_;
    long framesDrawn_ = 0;
};

}  // namespace host
