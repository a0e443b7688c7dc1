#include "host/Release.h"

#include <vector>

namespace host {
namespace {
int depth = 0;
std::vector<std::shared_ptr<void>>& held() {
    static std::vector<std::shared_ptr<void>> list;
    return list;
}
}  // namespace

void releaseLater(std::shared_ptr<void> object) {
    if (depth > 0) {
        held().push_back(std::move(object));
    }
    // Outside any dispatch nothing can be running on it: it goes now.
}

bool insideDispatch() {
    return depth > 0;
}

namespace detail {
DispatchScope::DispatchScope() {
    ++depth;
}
DispatchScope::~DispatchScope() {
    if (--depth > 0) {
        return;
    }
    // Destructors may release more; keep going until nothing is held.
    while (!held().empty()) {
        std::vector<std::shared_ptr<void>> now;
        now.swap(held());
        now.clear();
    }
}
}  // namespace detail

}  // namespace host
