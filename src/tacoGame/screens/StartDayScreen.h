#pragma once
// The start-of-day animation: the day number, the worker walking in in the worn hat, and up to
// three customers (the lineup's first two and one other of the roster) or a car. At its last
// frame it starts the day and asks for its own removal.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/ScopedListener.h"
#include "tacoGame/screens/HatDressing.h"

namespace host {
class DisplayObject;
class MovieClip;
}  // namespace host

namespace tacoGame {

class GameModule;

class StartDayScreen {
  public:
    static constexpr const char* artSymbol = "startDayMC";
    static constexpr int standFrame = 66;      // the crossing customer stops
    static constexpr int overjoyedFrame = 72;  // and is delighted

    explicit StartDayScreen(GameModule& game);
    ~StartDayScreen();
    StartDayScreen(const StartDayScreen&) = delete;
    StartDayScreen& operator=(const StartDayScreen&) = delete;

    void setupScreen();
    void updateScreen();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    HatClips hat;                // hatClipFront, hatClipBack
    int foregroundCustomer = 0;  // the roster number drawn for customerfg

  private:
    void placeCustomers();
    // Leaves the named figure (or the car) out of the scene.
    void leaveOut(const std::string& name);
    host::ScopedListener frameListener_;
    std::vector<std::string> hidden_;
    // Looked up once, when the scene is set up.
    struct Figure {
        std::string name;
        host::MovieClip* clip = nullptr;
    };
    std::array<Figure, 3> figures_{};
    host::DisplayObject* car_ = nullptr;
    std::vector<host::DisplayObject*> hiddenParts_;
};

}  // namespace tacoGame
