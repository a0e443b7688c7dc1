#pragma once
// Deferred release: keeps an object alive until the outermost running dispatch or tick step
// returns, so a screen can ask for its own removal from inside its own handler.
#include <memory>

namespace host {

void releaseLater(std::shared_ptr<void> object);

template <class T>
void releaseLater(std::unique_ptr<T> object) {
    releaseLater(std::shared_ptr<void>(std::shared_ptr<T>(std::move(object))));
}

// True while a dispatch or a tick step runs (releases are then held back).
bool insideDispatch();

namespace detail {
// Marks a dispatch or tick step; releases held back are freed when the outermost one ends.
class DispatchScope {
  public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
}  // namespace detail

}  // namespace host
