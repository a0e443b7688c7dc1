// Fuzzes the save-file reader: any bytes must give an object or a refusal, never a crash, and
// whatever is accepted must survive the save format's round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto value = host::parseStoredObject(bytes);
    if (!value) {
        return 0;
    }
    if (!value->is_object()) {
        std::abort();
    }
    // The form flush writes must read back to the same value.
    const auto again =
        host::parseStoredObject(value->dump(-1, ' ', false, host::Value::error_handler_t::replace));
    if (!again || *again != *value) {
        std::abort();
    }
    return 0;
}
