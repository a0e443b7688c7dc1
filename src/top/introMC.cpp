/*
 * Hangs one script on the first frame of each listed scene and one on the last frame, looking a
 * scene up by name only when its frame is reached.
 */
#include "top/introMC.h"

#include <utility>

#include "host/ArtLibrary.h"

namespace {

// Frame -> the scene clip that starts there and shows the worker.
constexpr std::pair<int, const char*> kWorkerScenes[] = {
    {2, "introframe1"},       {257, "intro_screen02"},  {341, "intro_screen03"},
    {397, "intro_screen04"},  {447, "intro_screen05"},  {494, "intro_screen06"},
    {599, "intro_screen08"},  {649, "intro_screen09"},  {705, "intro_screen10"},
    {884, "intro_screen11c"}, {948, "intro_screen12"},  {1038, "intro_screen13"},
    {1137, "intro_screen14"}, {1191, "intro_screen15"}, {1237, "intro_screen16"},
    {1296, "intro_screen17"}};

}  // namespace

introMC::introMC() {
    for (const auto& [frame, scene] : kWorkerScenes) {
        // The script holds its own copy of the pointer; characterFrame is read when it runs, so it
        // can still be set after construction.
        addFrameScript(frame, [this, name = scene] { showWorker(name); });
    }
    addFrameScript(lastFrame, [this] { stop(); });
}

void introMC::bindTo(host::ArtLibrary& art) {
    art.bindClass("introMC", [] { return std::make_shared<introMC>(); });
}

void introMC::showWorker(const char* scene) {
    if (auto* clip = child<host::MovieClip>(scene)) {
        clip->gotoAndStop(characterFrame);
    }
}
