// Fuzzes the headless script reader: any bytes must give steps or one ScriptError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)host::Script::parse(text);
    } catch (const host::ScriptError&) {
    } catch (...) {
        std::abort();
    }
    return 0;
}
