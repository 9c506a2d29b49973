// Helpers of the pad tests: key names of the registry by placeholder, a
// device with basic data of a family with or without new-database support,
// and the text of an internal error (devtest's).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "../devcore/devcore_test_support.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_pad_info.h"
#include "diagpost.h"

namespace padtest {

using devtest::internal_error_of;
inline std::string error_of(const std::function<void()>& fn) { return internal_error_of(fn); }

// Placeholders of key names: @<record><kind><index>@ with the records i (pad
// information), p (pad), s (IO standard), r (IO rule) and the kinds B, I,
// S, T (2D_INT), H (STRING_HASH), V (VEC_STRING), W (VEC_INT); @IO5@ is the
// debug name of IO rule 5, @CS4@ that of current strength 4.
inline std::string names(std::string text) {
    std::map<std::string, std::string> m;
    auto put = [&m](const char* prefix, int k, const char* name) {
        m["@" + std::string(prefix) + std::to_string(k) + "@"] = name;
    };
    for (int k = 0; k < 60; ++k) {
        if (k < 25) put("iB", k, astr_get_debug_string(static_cast<DEV_PAD_INFO_BOOL_DATA_ENUM>(k)));
        if (k < 27) put("iI", k, astr_get_debug_string(static_cast<DEV_PAD_INFO_INT_DATA_ENUM>(k)));
        if (k < 10) put("iS", k, astr_get_debug_string(static_cast<DEV_PAD_INFO_STRING_DATA_ENUM>(k)));
        if (k < 13) put("iT", k, astr_get_debug_string(static_cast<DEV_PAD_INFO_2D_INT_DATA_ENUM>(k)));
        if (k < 5) put("iV", k, astr_get_debug_string(static_cast<DEV_PAD_INFO_VEC_STRING_DATA_ENUM>(k)));
        if (k < 4) put("iW", k, astr_get_debug_string(static_cast<DEV_PAD_INFO_VEC_INT_DATA_ENUM>(k)));
        if (k < 155) put("pB", k, astr_get_debug_string(static_cast<DEV_PAD_BOOL_DATA_ENUM>(k)));
        if (k < 53) put("pI", k, astr_get_debug_string(static_cast<DEV_PAD_INT_DATA_ENUM>(k)));
        if (k < 20) put("pS", k, astr_get_debug_string(static_cast<DEV_PAD_STRING_DATA_ENUM>(k)));
        if (k < 10) put("pT", k, astr_get_debug_string(static_cast<DEV_PAD_2D_INT_DATA_ENUM>(k)));
        if (k < 4) put("pH", k, astr_get_debug_string(static_cast<DEV_PAD_STRING_HASH_DATA_ENUM>(k)));
        if (k < 46) put("sB", k, astr_get_debug_string(static_cast<DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM>(k)));
        if (k < 32) put("sI", k, astr_get_debug_string(static_cast<DEV_IO_STANDARD_DESC_INT_DATA_ENUM>(k)));
        if (k < 27) put("sS", k, astr_get_debug_string(static_cast<DEV_IO_STANDARD_DESC_STRING_DATA_ENUM>(k)));
        if (k < 19) put("sT", k, astr_get_debug_string(static_cast<DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM>(k)));
        if (k < 3) put("rB", k, astr_get_debug_string(static_cast<DEV_IO_RULE_BOOL_DATA_ENUM>(k)));
        if (k < 5) put("rI", k, astr_get_debug_string(static_cast<DEV_IO_RULE_INT_DATA_ENUM>(k)));
        if (k < 3) put("rS", k, astr_get_debug_string(static_cast<DEV_IO_RULE_STRING_DATA_ENUM>(k)));
        if (k < 50) put("IO", k, dstr_get_debug_string(static_cast<DEV_IO_RULE_ENUM>(k)));
        if (dstr_is_valid_dev_current_strength_enum(static_cast<DEV_CURRENT_STRENGTH_ENUM>(k)))
            put("CS", k, dstr_get_debug_string(static_cast<DEV_CURRENT_STRENGTH_ENUM>(k)));
    }
    // Longest placeholders first, so that @pI1@ does not eat into @pI12@.
    for (auto it = m.rbegin(); it != m.rend(); ++it)
        for (std::size_t p; (p = text.find(it->first)) != std::string::npos;)
            text.replace(p, it->first.size(), it->second);
    return text;
}

// The last device of the catalogue whose family does (or does not) have
// new-database support; DEV_DEVICE_INVALID when there is none.
inline DEV_DEVICE_ENUM device_with_new_ddb(bool new_ddb) {
    DEV_FAMILY_MANAGER families;
    for (int d = DEV_DEVICE_GENERIC - 1; d > 0; --d) {
        const DEV_DEVICE_DESC* desc =
            DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_desc_of(static_cast<DEV_DEVICE_ENUM>(d));
        if (desc == nullptr) continue;
        if (families.has_new_ddb_support(desc->internal_family) == new_ddb) return static_cast<DEV_DEVICE_ENUM>(d);
    }
    return DEV_DEVICE_INVALID;
}

// A device with basic data naming `device`; the pad information is the
// test's own (linked, not owned).
class DEVICE {
public:
    explicit DEVICE(DEV_DEVICE_ENUM device) {
        auto* body = new DEV_DEVICE_BODY;
        auto* basic = new DEV_BASIC_INFO_BODY;
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        m_device = new DEV_DEVICE(body);
    }
    ~DEVICE() { delete m_device; }
    DEVICE(const DEVICE&) = delete;
    DEVICE& operator=(const DEVICE&) = delete;
    DEV_DEVICE* get() const { return m_device; }

private:
    DEV_DEVICE* m_device;
};

}  // namespace padtest
