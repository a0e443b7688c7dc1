#pragma once
// The two workers a career can be played as: the id saved as "character", which is also the name
// of the worker's clip in every screen that shows the worker, and the name a nameless slot gets.
#include <array>
#include <string_view>

namespace tacoGame {

struct WorkerRow {
    std::string_view id;     // "pelton" or "nolla"
    std::string_view name;   // a nameless slot's name; the twin customer's when the other is chosen
    std::string_view panel;  // the worker's panel on the choose screen
};

inline constexpr std::array<WorkerRow, 2> workerRows{{
    {.id = "pelton", .name = "Corvin", .panel = "character/pelton_panel"},
    {.id = "nolla", .name = "Wynna", .panel = "character/nolla_panel"},
}};

inline constexpr std::string_view firstWorker = workerRows[0].id;

// The worker of a stored or chosen id: "nolla" is itself, anything else is "pelton".
constexpr const WorkerRow& workerRow(std::string_view id) {
    return id == workerRows[1].id ? workerRows[1] : workerRows[0];
}

// 1 for the first worker, 2 for the second: the frame of art drawn per worker.
constexpr int workerNumber(std::string_view id) {
    return &workerRow(id) == &workerRows[0] ? 1 : 2;
}

// The worker the player did not choose.
constexpr const WorkerRow& otherWorker(std::string_view id) {
    return &workerRow(id) == &workerRows[0] ? workerRows[1] : workerRows[0];
}

}  // namespace tacoGame
