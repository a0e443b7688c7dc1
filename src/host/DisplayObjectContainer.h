#pragma once
// Ordered children with instance names; index 0 is drawn first (bottom).
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/DisplayObject.h"

namespace host {

// Bad index, or a child that is not this container's.
class DisplayListError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

class DisplayObjectContainer : public InteractiveObject {
  public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Adding a child that has a parent moves it (to the top, or to `index`). Adding the
    // container to itself or to one of its descendants throws DisplayListError.
    DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Returns the removed child (still alive through the returned pointer).
    std::shared_ptr<DisplayObject> removeChild(DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    DisplayObject* getChildAt(int index) const;
    std::shared_ptr<DisplayObject> childPtrAt(int index) const;
    // The first child with that instance name (bottom first), or null.
    DisplayObject* getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject& child) const;
    void setChildIndex(DisplayObject& child, int index);
    void swapChildren(DisplayObject& a, DisplayObject& b);
    void swapChildrenAt(int a, int b);
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    // Self counts.
    bool contains(const DisplayObject& obj) const;

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    // Instance names joined by "/" ("a/b/c"), each level by getChildByName. Null when missing.
    DisplayObject* find(std::string_view path) const;

    template <class T>
    T* child(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T>
    T* findAs(std::string_view path) const {
        return dynamic_cast<T*>(find(path));
    }

    std::optional<Rect> contentBounds() const override;
    bool hitTestLocal(Point p, bool visibleOnly) const override;

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }

  private:
    friend class DisplayObject;
    friend class MovieClip;
    void attach(std::shared_ptr<DisplayObject> child, std::size_t index);
    std::shared_ptr<DisplayObject> detach(std::size_t index);
    static void setStageTree(DisplayObject& o, Stage* s);
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

}  // namespace host
