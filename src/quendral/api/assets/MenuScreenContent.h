#pragma once
// What the menu library asks of a menu screen's content object.
#include <memory>

#include "host/ClassRegistry.h"
#include "host/Value.h"

namespace host {
class DisplayObject;
class Sprite;
}  // namespace host

namespace quendral {

class MenuScreenContent {
  public:
    virtual ~MenuScreenContent() = default;
    // Removes the content's listeners and art; the screen calls it first when it goes away.
    virtual void destroy() = 0;
};

// Content classes by class path, made with (game root, screen container, parameter object).
using ContentRegistry =
    host::ClassRegistry<MenuScreenContent, host::DisplayObject&, host::Sprite&, const host::Value&>;

}  // namespace quendral
