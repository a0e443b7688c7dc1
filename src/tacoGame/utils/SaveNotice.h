#pragma once
// Tells the player on screen that the game could not save: a banner over everything, gone with
// a click or after a few seconds. The debug log holds the reason; the game keeps running.
#include <string>

namespace tacoGame {

class GameModule;

struct SaveNotice {
    static constexpr const char* saveFailed =
        "Your game could not be saved. Your last save is kept as it was.";
    static constexpr const char* slotNotCreated =
        "This save slot could not be created, so this game will not be saved.";
    static constexpr const char* unreadableSlot = "Unreadable Slot";
    // The unreadable slot's second line, before the reason ("permission denied").
    static constexpr const char* cannotBeRead = "Cannot be read: ";
    static constexpr int shownFrames = 300;

    // Shows `message` (replacing one already shown) as the game's top child "saveNotice",
    // text field "message_txt".
    static void show(GameModule& game, const std::string& message);
};

}  // namespace tacoGame
