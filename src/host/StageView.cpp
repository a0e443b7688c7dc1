#include "host/StageView.h"

namespace host {

StageView::StageView() : renderer_(std::make_unique<Renderer>()) {}
StageView::~StageView() = default;

void StageView::takeDrawingsAhead(Stage& stage) {
    for (DrawingAhead& d : stage.takeDrawingsAhead()) {
        ahead_.push_back(std::move(d));
    }
}

std::vector<StageView::Area> StageView::draw(Stage& stage, cairo_surface_t* target, bool repaint) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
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
    if (!ahead_.empty()) {
        renderer_->drawAhead(ahead_, stage, w, h,
                             [start] { return Clock::now() - start < kAheadUntil; });
    }
    return drawn;
}

void StageView::drawAheadNow(Stage& stage, int width, int height) {
    takeDrawingsAhead(stage);
    if (width > 0 && height > 0) {
        renderer_->drawAhead(ahead_, stage, width, height, [] { return true; });
    }
}

}  // namespace host
