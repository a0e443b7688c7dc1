#pragma once
// The intro film's clip class: as each scene that shows the worker begins, it sends that scene
// to the worker's frame (1 "pelton", 2 "nolla"); the last frame stops the film.
#include <memory>

#include "host/MovieClip.h"

namespace host {
class ArtLibrary;
}

class introMC : public host::MovieClip {
  public:
    static constexpr int lastFrame = 1423;

    introMC();

    // Makes this class the class of the library symbol "introMC".
    static void bindTo(host::ArtLibrary& art);

    // Set before the film plays.
    int characterFrame = 1;

  private:
    void showWorker(const char* scene);
};
