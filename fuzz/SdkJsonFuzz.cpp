// Feeds arbitrary bytes to the SDK layer's strict JSON reader. Whatever parses must
// write a canonical text that parses again to the same text, and the reader must
// never crash, hang or run past the nesting limit on hostile input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/StrictJsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    gv::StrictJsonPtr value;
    if (gv::StrictJsonValue::TryParse(input, value)) {
        const std::string text = value->ToJson();
        gv::StrictJsonPtr again;
        if (!gv::StrictJsonValue::TryParse(text, again) || again->ToJson() != text) __builtin_trap();
        if (again->Type() != value->Type()) __builtin_trap();
    }
    return 0;
}
