// Fuzz target of the Tcl packages' interpreters: sequences of creating and
// deleting child interpreters, package requires and command calls. A crash,
// a leak, a sanitizer report or an interpreter that holds a package without
// working commands is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tcl/vx_interp_sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    vxfuzz::INTERP_SEQUENCE sequence;
    if (!sequence.run(data, size, &why)) __builtin_trap();
    return 0;
}
