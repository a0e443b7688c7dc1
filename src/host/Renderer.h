#pragma once
// Draws display trees with cairo: vector drawings, text (Pango, laid out exactly as the text
// measurer measures it), bitmaps, transforms, alpha, visibility, masks, filters and blend modes.
//
// Alpha multiplies down the tree: a container's alpha multiplies into each
// drawing below it (overlapping children show through each other). Objects with filters, a mask
// or a blend mode other than normal are drawn into their own layer first, which is then filtered,
// masked and blended onto what lies below. Filter sizes are in stage pixels and follow the view's
// scale, not the object's own.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "host/Geometry.h"

namespace host {

class DisplayObject;
class Stage;
struct DrawingAhead;

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Drawings that change every frame are rasterised on this many worker threads while the
    // frame is drawn (0: all on the drawing thread). The pixels are the same either way. By
    // default one fewer than the machine's cores, at most 3.
    void setWorkerThreads(int threads);
    // How many drawings worker threads have made for the frames drawn so far (for tests).
    std::size_t drawingsMadeOnWorkers() const;

    // Draws the whole stage into an image surface of width x height: the stage is stretched to
    // fill it on both axes (exact fit) and drawn at that size, so it stays sharp. The stage
    // area is first filled with the background colour.
    void renderStage(const Stage& stage, cairo_surface_t* target, int width, int height,
                     std::uint32_t background = 0xFFFFFF);

    // The device pixels a draw may have touched (half-open, possibly empty).
    struct DrawResult {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Draws the stage as renderStage does into a target that still holds the frame this
    // renderer last drew into it this way, redrawing only the areas where something appeared,
    // went or changed its look, transform or place in the drawing order; the pixels are those
    // of a whole frame. `whole`: the target holds nothing of ours (new, or lost), draw it all.
    // Returns the areas redrawn, none when nothing changed.
    std::vector<DrawResult> renderStageChanges(const Stage& stage, cairo_surface_t* target,
                                               int width, int height, bool whole,
                                               std::uint32_t background = 0xFFFFFF);

    // Draws only `area` (device pixels) of the stage into a width x height target, exactly as
    // renderStage draws those pixels of a whole frame; the rest of the target is left as it was.
    void renderStageArea(const Stage& stage, cairo_surface_t* target, int width, int height,
                         const DrawResult& area, std::uint32_t background = 0xFFFFFF);

    // Draws one object (as the stage would: its own transform, alpha and visibility apply)
    // whose parent space maps to device pixels through parentToDevice. viewScale: device
    // pixels per stage pixel, for filter sizes.
    void renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& parentToDevice,
                      double viewScaleX = 1, double viewScaleY = 1);

    // Makes the cached images of the drawings and texts in `queue` ahead, as frames of `stage`
    // drawn at width x height would make them, a band of rows at a time while more() answers
    // true (asked before each band); those made, or needing none, leave the queue. The frames
    // drawn afterwards are the same pixels, only sooner. True when the queue is empty.
    bool drawAhead(std::deque<DrawingAhead>& queue, const Stage& stage, int width, int height,
                   const std::function<bool()>& more);
    // The same for the filtered and masked layers in `queue` (asked for in place, held
    // weakly), each made whole while more() answers true (asked before each); those still on
    // the stage, small enough and not kept already are made, the rest leave the queue.
    bool drawLayersAhead(std::deque<std::weak_ptr<const DisplayObject>>& queue, const Stage& stage,
                         int width, int height, const std::function<bool()>& more);

    // A hash of everything renderStage draws from the stage (the tree, its drawings, texts,
    // bitmaps, filters, masks, focus and caret): equal values, equal frames.
    std::uint64_t fingerprint(const Stage& stage) const;
    // The same for one object and what lies under it, placed where it stands on the stage.
    std::uint64_t fingerprint(const DisplayObject& object) const;

    // Draws an object into a bitmap's surface through `matrix`, which replaces the object's own
    // transform; its own alpha, visibility and blend mode are ignored. No antialiasing: a pixel
    // is covered when its centre lies inside a shape; bitmaps are sampled nearest.
    static DrawResult drawIntoBitmap(const DisplayObject& object, const Matrix& matrix,
                                     cairo_surface_t* target);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
