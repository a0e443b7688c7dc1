#pragma once
// Stored values: numbers, booleans, texts, arrays (null marks a hole), objects and null.
#include <nlohmann/json.hpp>

namespace host {

using Value = nlohmann::json;

}  // namespace host
