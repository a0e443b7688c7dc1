#pragma once
// Draws a stage frame after frame into one target, as a window shows it: a frame drawn from
// exactly what the last one was drawn from, into the same unchanged target, is skipped.
#include <cairo.h>

#include <cstdint>
#include <memory>

namespace host {

class Renderer;
class Stage;

class StageView {
  public:
    StageView();
    ~StageView();
    StageView(const StageView&) = delete;
    StageView& operator=(const StageView&) = delete;

    // Draws the stage stretched to the target image surface. `repaint`: the target is new or
    // lost what was drawn into it. False when nothing was drawn (the frame would be the same).
    bool draw(const Stage& stage, cairo_surface_t* target, bool repaint);
    // Frames actually drawn so far.
    long framesDrawn() const { return framesDrawn_; }

  private:
    std::unique_ptr<Renderer> renderer_;
    std::uint64_t drawnPrint_ = 0;
    int drawnW_ = 0, drawnH_ = 0;
    bool drawnOnce_ = false;
    long framesDrawn_ = 0;
};

}  // namespace host
