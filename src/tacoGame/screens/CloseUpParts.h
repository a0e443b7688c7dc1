#pragma once
// The parts the two counter close-ups share: the customer's name, five stars, the seal and the
// award, and the background that follows the time of day. Looked up once, when the station is
// made.
#include <array>
#include <string>

namespace host {
class DisplayObjectContainer;
class MovieClip;
class TextField;
}  // namespace host

namespace tacoGame {

class CloseUpParts {
  public:
    explicit CloseUpParts(const host::DisplayObjectContainer& clip);

    // The customer's name, glowing red for a closer and green otherwise, the stars and the seal
    // as they stand, and the award at rest.
    void showStanding(const std::string& name, bool closer, int stars, int seal) const;
    // The background for the cycle frame.
    void showTimeOfDay(int gameplayTimer) const;
    // Star 1 to 5.
    host::MovieClip& star(int number) const;

    host::TextField* customerName = nullptr;
    std::array<host::MovieClip*, 5> stars{};
    host::MovieClip* currentSeal = nullptr;
    host::MovieClip* award = nullptr;
    host::MovieClip* bg = nullptr;
    // Where the customer stands at this counter.
    host::DisplayObjectContainer* customerHolder = nullptr;
};

}  // namespace tacoGame
