#pragma once
// The display tree's base: transform, visibility, bounds and hit tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/EventDispatcher.h"
#include "host/Filter.h"
#include "host/Geometry.h"

namespace host {

class DisplayObjectContainer;
class InteractiveObject;
class Stage;
class Graphics;
class Sprite;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The library symbol this object was made from; "" for objects made in code.
    const std::string& symbolName() const { return symbolName_; }
    void setSymbolName(std::string name) { symbolName_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);  // negative mirrors
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    double rotation() const { return rotation_; }  // degrees, in (-180, 180]
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v) {
        alpha_ = v;
        noteCodeSet(kTransformByCode);
    }
    bool visible() const { return visible_; }
    void setVisible(bool v) {
        visible_ = v;
        noteCodeSet(kVisibilityByCode);
    }

    // Once code has set a timeline child's transform (x, y, scale, rotation, alpha, matrix,
    // width, height) or its visibility, the timeline that placed it stops driving that part.
    bool transformSetByCode() const { return (codeSet_ & kTransformByCode) != 0; }
    bool visibilitySetByCode() const { return (codeSet_ & kVisibilityByCode) != 0; }

    // Bounds in the parent's space. The setters change the scale so the unrotated size is met
    // (exact when the rotation is 0); no effect on an object without content.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Local transform (to the parent's space). setMatrix takes x, y, scale and rotation from it.
    const Matrix& matrix() const;
    void setMatrix(const Matrix& m);
    // To document (stage) space, through every ancestor.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Bounds of this object's content (hidden children included, masks ignored) in `space`'s
    // coordinates; nullptr means this object's own. An object without content gives an empty
    // rectangle at its registration point.
    Rect getBounds(const DisplayObject* space) const;
    Rect getRect(const DisplayObject* space) const { return getBounds(space); }
    // Own-space content bounds; none when nothing is drawn (hidden children included).
    virtual std::optional<Rect> contentBounds() const;

    // A point in document coordinates: against the bounds, or the drawn shapes (shapeFlag).
    // Hidden objects still answer; masks are not applied.
    bool hitTestPoint(double px, double py, bool shapeFlag = false) const;
    // Do the two objects' document-space bounds overlap?
    bool hitTestObject(const DisplayObject& other) const;
    // A point in own coordinates against the drawn content (shapes), hidden parts excluded
    // when visibleOnly.
    virtual bool hitTestLocal(Point p, bool visibleOnly) const;

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;  // null when not on the display list
    // The top of this object's tree (the document object on the list; itself when alone).
    DisplayObject* root() const;
    // Takes the object off its parent, if it has one.
    void removeFromParent();
    std::shared_ptr<DisplayObject> shared() { return shared_from_this(); }

    // The pointer in own coordinates (the last pointer position the stage saw).
    double mouseX() const;
    double mouseY() const;

    // A mask is never drawn and never takes the mouse; it only limits what it masks.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return maskUsers_ > 0; }
    const std::vector<Filter>& filters() const { return filters_; }
    void setFilters(std::vector<Filter> f) { filters_ = std::move(f); }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m) { blendMode_ = m; }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

    // The object's own drawing, if it has one (Shape, Sprite).
    virtual Graphics* graphicsIfAny() { return nullptr; }
    virtual const Graphics* graphicsIfAny() const { return nullptr; }

    // Added to the x a timeline key gives this object (an auto-sized text keeps its anchor).
    virtual double timelineXOffset() const { return 0; }

    // Cheap kind checks for the tree walks.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    virtual InteractiveObject* asInteractive() { return nullptr; }
    virtual Sprite* asSprite() { return nullptr; }
    virtual const InteractiveObject* asInteractive() const { return nullptr; }

    // Used by sprites' hitArea: an object serving as a hit area is never a mouse target.
    bool isHitArea() const { return hitAreaUsers_ > 0; }

  protected:
    // Host moves that are not code's (an auto-sized text field keeping its anchor).
    void shiftXKeepingTimeline(double v);
    EventDispatcher* eventParent() const override;
    std::shared_ptr<const void> keepAlive() const override;
    // Content changed: cached bounds of this object and its ancestors are out of date.
    void invalidateBounds();
    // A transform field changed.
    void transformChanged();
    // Called when the object joins or leaves a stage's tree.
    virtual void onStageChanged(Stage* /*stage*/) {}

  private:
    friend class DisplayObjectContainer;
    friend class DrawingHide;
    friend class Graphics;
    friend class MovieClip;
    friend class Sprite;
    friend class Stage;

    static constexpr std::uint8_t kTransformByCode = 1, kVisibilityByCode = 2;
    void noteCodeSet(std::uint8_t what) {
        if (!timelineWrites_) {
            codeSet_ |= what;
        }
    }
    // True while a timeline applies a keyframe: its writes are not code's.
    static inline bool timelineWrites_ = false;

    std::string name_, symbolName_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    mutable bool matrixDirty_ = false;
    mutable Matrix matrix_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    std::vector<Filter> filters_;
    BlendMode blendMode_ = BlendMode::Normal;
    int hitAreaUsers_ = 0;
    int maskUsers_ = 0;
    std::uint8_t codeSet_ = 0;

  protected:
    // Cache of contentBounds(), cleared by invalidateBounds().
    mutable bool boundsValid_ = false;
    mutable std::optional<Rect> boundsCache_;
};

// Objects that take part in mouse and keyboard input.
class InteractiveObject : public DisplayObject {
  public:
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    // Focus highlight for this object: none = follow the stage's setting.
    std::optional<bool> focusRect() const { return focusRect_; }
    void setFocusRect(std::optional<bool> v) { focusRect_ = v; }

    InteractiveObject* asInteractive() override { return this; }
    const InteractiveObject* asInteractive() const override { return this; }

  private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
    std::optional<bool> focusRect_;
};

// Hides an object while the handle lives, for drawing the stage without it (checks that compare
// frames with parts left out). The visibility comes back as it was, and the hiding never counts
// as code's word on a timeline child, so the game goes on as if nothing had looked.
class DrawingHide {
  public:
    explicit DrawingHide(DisplayObject& obj) : obj_(&obj), was_(obj.visible_) {
        obj.visible_ = false;
    }
    ~DrawingHide() {
        if (obj_) {
            obj_->visible_ = was_;
        }
    }
    DrawingHide(DrawingHide&& other) noexcept : obj_(other.obj_), was_(other.was_) {
        other.obj_ = nullptr;
    }
    DrawingHide(const DrawingHide&) = delete;
    DrawingHide& operator=(const DrawingHide&) = delete;
    DrawingHide& operator=(DrawingHide&&) = delete;

  private:
    DisplayObject* obj_;
    bool was_;
};

}  // namespace host
