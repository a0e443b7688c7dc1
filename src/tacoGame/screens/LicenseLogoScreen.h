#pragma once
// The licensee logo: plays "licenseLogoMC" on the document object and at its last frame hands
// over to the maker logo.
#include <memory>

#include "host/ScopedListener.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class LicenseLogoScreen {
  public:
    explicit LicenseLogoScreen(GameModule& game);
    ~LicenseLogoScreen();
    LicenseLogoScreen(const LicenseLogoScreen&) = delete;
    LicenseLogoScreen& operator=(const LicenseLogoScreen&) = delete;

    void destroy();
    std::shared_ptr<host::MovieClip> clip;

  private:
    void updateScreen();

    GameModule& gameObj;
    host::ScopedListener frameListener_;
};

}  // namespace tacoGame
