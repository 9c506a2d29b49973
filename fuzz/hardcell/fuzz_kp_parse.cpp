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
    // Groups that share a type leave a one-sided partner, which the text of
    // pairs cannot hold: only a map whose pairs are mutual reads back alike.
    const auto mutual = [](const DEV_KP_LIB_DATA& d) {
        const std::vector<DB_INPUT_PORT_TYPE>& m = *d.m_iport_map;
        for (std::size_t i = 0; i < m.size(); ++i)
            if (m[i] != DB_MAX_INPUT_PORT_TYPE && m[static_cast<std::size_t>(m[i])] != static_cast<int>(i)) return false;
        return true;
    };
    if (data.parse_iport_map(text) && mutual(data)) {
        std::string written, again;
        if (data.write_iport_map(&written)) {
            DEV_KP_LIB_DATA copy;
            if (!copy.parse_iport_map(written) || !copy.write_iport_map(&again) || again != written) std::abort();
        }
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
