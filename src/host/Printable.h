#pragma once
// Input quoted in a message (an art symbol's name, a save's path, an option) may hold control
// characters: raw, an ESC or BEL would reach the terminal and a NUL would cut the message off.
#include <string>
#include <string_view>

namespace host {

// `text` with every control character (C0, DEL and the C1 range U+0080 to U+009F) as one `?`.
std::string printable(std::string_view text);

}  // namespace host
