// Fuzz target of the u2b2_module_disable value: the bytes as the ini value,
// split into keys and then used by the registry over family 8. The keys are
// the trimmed, non-empty comma-separated pieces; a crash, hang or leak is a
// fault, and the registry must load the family's modules minus those keys.
#include <cstddef>
#include <cstdint>
#include <string>

#include "startupopts.h"
#include "u2b2_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    if (value.find('\0') != std::string::npos) return 0;  // an ini value holds no NUL
    const std::set<BCM_SYMBOL> keys = U2B2_MODULE_REGISTRY::parse_disabled_keys(value);
    for (const BCM_SYMBOL& key : keys) {
        const std::string text = key.cname();
        if (text.empty() || text.find(',') != std::string::npos || text.front() == ' ' || text.back() == ' ')
            __builtin_trap();
    }
    cfg_test_set_value("u2b2_module_disable", value.c_str());
    U2B2_MODULE_REGISTRY* registry = U2B2_MODULE_REGISTRY::get_or_create_instance();
    registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8));
    for (auto it = registry->module_begin(); it != registry->module_end(); ++it)
        if (keys.count(it->first)) __builtin_trap();
    registry->unregister_modules();
    return 0;
}
