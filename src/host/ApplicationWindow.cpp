// Window mode and stage screenshots: placeholders until the renderer and the window arrive.
#include <ostream>

#include "host/Application.h"

namespace host {

int runWindow(AppContext& app) {
    app.err << "no window yet; use --headless\n";
    return 2;
}

HeadlessRunner::ShotHook makeShotHook(Stage& /*stage*/) {
    return {};
}

}  // namespace host
