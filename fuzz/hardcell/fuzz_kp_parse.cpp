// The port map parser and the typed values' text parsers over arbitrary
// text: no crash, and a parsed map or value writes text that parses back to
// the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dev_kp_info.h"
#include "diagpost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    DEV_KP_LIB_DATA data;
    // Whatever groups the text held (a refused text keeps the groups before
    // the bad one), the written map reads back to the same map and text.
    data.parse_iport_map(text);
    std::string written, again;
    if (data.write_iport_map(&written)) {
        DEV_KP_LIB_DATA copy;
        if (!copy.parse_iport_map(written) || *copy.m_iport_map != *data.m_iport_map) std::abort();
        if (!copy.write_iport_map(&again) || again != written) std::abort();
    }
    DEV_STRING_VALUE s;
    DEV_INT_VALUE i;
    DEV_QWORD_VALUE q;
    DEV_BOOL_VALUE b;
    for (DEV_SMART_VALUE* v : {static_cast<DEV_SMART_VALUE*>(&s), static_cast<DEV_SMART_VALUE*>(&i),
                               static_cast<DEV_SMART_VALUE*>(&q), static_cast<DEV_SMART_VALUE*>(&b)}) {
        if (!v->set_value_from_string(text)) continue;
        std::string first, second;
        v->get_value_as_string(&first);
        if (!v->set_value_from_string(first)) std::abort();
        v->get_value_as_string(&second);
        if (first != second) std::abort();
    }
    return 0;
}
