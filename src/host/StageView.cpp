#include "host/StageView.h"

#include <algorithm>
#include <iterator>

namespace host {

StageView::StageView() : renderer_(std::make_unique<Renderer>()) {}
StageView::~StageView() = default;

std::chrono::microseconds StageView::aheadUntil(int width, int height) {
    // (At most 3 ms: at 1280 by 960 that leaves over half the 8 ms a frame has to a frame
    // that a loaded machine makes twice as slow.)
    constexpr double kAtVga = 1500, kAtMost = 3000, kVgaPixels = 640.0 * 480.0;
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    return std::chrono::microseconds(
        static_cast<long>(std::clamp(kAtVga * pixels / kVgaPixels, kAtVga, kAtMost)));
}

// What was asked for last goes first, in its own order: the screen asked for last is the one
// about to show, while what waits behind it (the title, in case of a quit) may never be needed.
void StageView::takeDrawingsAhead(Stage& stage) {
    std::vector<DrawingAhead> asked = stage.takeDrawingsAhead();
    ahead_.insert(ahead_.begin(), std::make_move_iterator(asked.begin()),
                  std::make_move_iterator(asked.end()));
    std::vector<std::weak_ptr<const DisplayObject>> layers = stage.takeLayersAhead();
    layersAhead_.insert(layersAhead_.begin(), std::make_move_iterator(layers.begin()),
                        std::make_move_iterator(layers.end()));
}

std::vector<StageView::Area> StageView::draw(Stage& stage, cairo_surface_t* target, bool repaint) {
    using Clock = std::chrono::steady_clock;
    // The frame began with the stage's tick, when one ran since the last draw.
    auto start = Clock::now();
    if (stage.tickCount() != ticksSeen_) {
        ticksSeen_ = stage.tickCount();
        start -= stage.lastTickTook();
    }
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    if (w <= 0 || h <= 0) {
        return {};
    }
    std::vector<Area> drawn = renderer_->renderStageChanges(stage, target, w, h, repaint);
    if (!drawn.empty()) {
        ++framesDrawn_;
    }
    takeDrawingsAhead(stage);
    if (!ahead_.empty() || !layersAhead_.empty()) {
        const auto more = [start, until = aheadUntil(w, h)] {
            return Clock::now() - start < until;
        };
        if (renderer_->drawAhead(ahead_, stage, w, h, more)) {
            renderer_->drawLayersAhead(layersAhead_, stage, w, h, more);
        }
    }
    return drawn;
}

void StageView::drawAheadNow(Stage& stage, int width, int height) {
    takeDrawingsAhead(stage);
    if (width > 0 && height > 0) {
        renderer_->drawAhead(ahead_, stage, width, height, [] { return true; });
        renderer_->drawLayersAhead(layersAhead_, stage, width, height, [] { return true; });
    }
}

}  // namespace host
