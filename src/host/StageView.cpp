#include "host/StageView.h"

#include "host/Renderer.h"

namespace host {

StageView::StageView() : renderer_(std::make_unique<Renderer>()) {}
StageView::~StageView() = default;

bool StageView::draw(const Stage& stage, cairo_surface_t* target, bool repaint) {
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    if (w <= 0 || h <= 0) {
        return false;
    }
    const std::uint64_t print = renderer_->fingerprint(stage);
    if (drawnOnce_ && !repaint && print == drawnPrint_ && w == drawnW_ && h == drawnH_) {
        return false;
    }
    drawnOnce_ = true;
    drawnPrint_ = print;
    drawnW_ = w;
    drawnH_ = h;
    ++framesDrawn_;
    renderer_->renderStage(stage, target, w, h);
    return true;
}

}  // namespace host
