#include "host/StageView.h"

namespace host {

StageView::StageView() : renderer_(std::make_unique<Renderer>()) {}
StageView::~StageView() = default;

std::vector<StageView::Area> StageView::draw(const Stage& stage, cairo_surface_t* target,
                                             bool repaint) {
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    if (w <= 0 || h <= 0) {
        return {};
    }
    std::vector<Area> drawn = renderer_->renderStageChanges(stage, target, w, h, repaint);
    if (!drawn.empty()) {
        ++framesDrawn_;
    }
    return drawn;
}

}  // namespace host
