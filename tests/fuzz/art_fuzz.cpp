// Fuzzes the art file reader: any bytes must give symbols or one ArtError, never a crash, a
// hang or another exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/ArtFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto symbols = host::art::parseArtFile(text, "fuzz.json", "/nonexistent");
        for (const auto& s : symbols) {
            (void)host::art::referencedSymbols(s);
        }
    } catch (const host::art::ArtError&) {
    } catch (...) {
        std::abort();
    }
    return 0;
}
