// Fuzz target: the first byte selects a translator, the next four a value, the
// rest is a name. The name goes through the name lookups; the value, reduced
// into the enumeration's range, through the value lookups. The answers must
// agree with each other; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basicutil.h"
#include "translator_registry.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// True when `name` is, letter case ignored, the debug or the user string of
// `value`.
bool names_value(const TRANSLATOR_API& api, const char* name, int value) {
    if (gen_stricmp(name, api.debug(value)) == 0) return true;
    const char* user = api.user(value);
    return user != nullptr && gen_stricmp(name, user) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& apis = all_translators();
    if (size < 5) return 0;
    const TRANSLATOR_API& api = apis[data[0] % apis.size()];
    uint32_t raw;
    std::memcpy(&raw, data + 1, sizeof raw);
    // The name ends at the first zero byte, as a C string would.
    std::string name(reinterpret_cast<const char*>(data + 5), size - 5);
    const char* cname = name.c_str();

    const int found = api.lookup(cname);
    check(api.exists(cname) == (found >= 0));
    check(found >= -1 && found < api.count);
    if (found >= 0) {
        // A name answers a value whose strings it spells, or it is one of the
        // few names a translator adds after its tables.
        check(names_value(api, cname, found) || std::strcmp(api.type, "DEV_ROUTING_SWITCH_ENUM") == 0 ||
              std::strcmp(api.type, "GEN_TYPE_ENUM") == 0);
    }

    const int value = static_cast<int>(raw % static_cast<uint32_t>(api.count));
    const char* debug = api.debug(value);
    check(debug != nullptr && *debug != '\0');
    const int back = api.lookup(debug);
    check(back >= 0 && names_value(api, debug, back));
    const char* user = api.user(value);
    check(api.has_user || user == nullptr);
    if (user != nullptr) {
        const int from_user = api.lookup(user);
        check(from_user >= 0 && names_value(api, user, from_user));
    }
    return 0;
}
