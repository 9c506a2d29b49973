// A structural comparison of two basic-data bodies: every typed value with
// its validity bit, the locations and elements in order (with their ids,
// kinds, values, locations and ports by name), the ports by name, the kind
// lists and the name and routing-element-type tables. Gives the first
// difference found, "" when the bodies are equal.
#pragma once

#include <string>

#include "dev_basic_info.h"

namespace devtest {

template <class E, class T>
std::string typed_differences(const char* what, const T& a, const T& b) {
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k) {
        const E key = static_cast<E>(k);
        const std::string where = std::string(what) + " key " + std::to_string(k);
        if constexpr (std::is_same<E, DEV_BASIC_INFO_BOOL_DATA_ENUM>::value ||
                      std::is_same<E, DEV_LOCATION_DESC_BOOL_DATA_ENUM>::value ||
                      std::is_same<E, DEV_PORT_DESC_BOOL_DATA_ENUM>::value ||
                      std::is_same<E, DEV_ELEMENT_DESC_BOOL_DATA_ENUM>::value) {
            if (a.is_valid_bool_enum(key) != b.is_valid_bool_enum(key)) return where + " validity";
            if (a.is_valid_bool_enum(key) && a.get_bool_data(key) != b.get_bool_data(key)) return where;
        } else if constexpr (std::is_same<E, DEV_BASIC_INFO_ENUM_DATA_ENUM>::value) {
            if (a.is_valid_enum_enum(key) != b.is_valid_enum_enum(key)) return where + " validity";
            if (a.is_valid_enum_enum(key) && a.get_enum_data(key) != b.get_enum_data(key)) return where;
        } else if constexpr (std::is_same<E, DEV_BASIC_INFO_STRING_DATA_ENUM>::value ||
                             std::is_same<E, DEV_LOCATION_DESC_STRING_DATA_ENUM>::value ||
                             std::is_same<E, DEV_PORT_DESC_STRING_DATA_ENUM>::value ||
                             std::is_same<E, DEV_ELEMENT_DESC_STRING_DATA_ENUM>::value) {
            if (a.is_valid_string_enum(key) != b.is_valid_string_enum(key)) return where + " validity";
            if (a.is_valid_string_enum(key) && a.get_string_data(key) != b.get_string_data(key)) return where;
        } else if constexpr (std::is_same<E, DEV_BASIC_INFO_2D_INT_DATA_ENUM>::value ||
                             std::is_same<E, DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>::value) {
            if (a.is_valid_2d_int_enum(key) != b.is_valid_2d_int_enum(key)) return where + " validity";
            if (a.is_valid_2d_int_enum(key) && a.get_2d_int_data(key) != b.get_2d_int_data(key)) return where;
        } else {
            if (a.is_valid_int_enum(key) != b.is_valid_int_enum(key)) return where + " validity";
            if (a.is_valid_int_enum(key) && a.get_int_data(key) != b.get_int_data(key)) return where;
        }
    }
    return "";
}

#define DEVTEST_CHECK(expr)               \
    do {                                  \
        std::string d_ = (expr);          \
        if (!d_.empty()) return d_;       \
    } while (0)

// The name of a descriptor (STRING key 0); "" for one without a name, which
// an archive may hold.
inline std::string name_of(const DEV_LOCATION_DESC* d) {
    const auto key = static_cast<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0);
    return d->is_valid_string_enum(key) ? d->get_string_data(key).c_str() : "";
}
inline std::string name_of(const DEV_PORT_DESC* d) {
    const auto key = static_cast<DEV_PORT_DESC_STRING_DATA_ENUM>(0);
    return d->is_valid_string_enum(key) ? d->get_string_data(key).c_str() : "";
}
inline std::string name_of(const DEV_ELEMENT_DESC* d) {
    const auto key = static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(0);
    return d->is_valid_string_enum(key) ? d->get_string_data(key).c_str() : "";
}

inline std::string port_differences(const DEV_PORT_DESC* a, const DEV_PORT_DESC* b, const std::string& what) {
    if (!a || !b) return what + " missing";
    DEVTEST_CHECK(typed_differences<DEV_PORT_DESC_BOOL_DATA_ENUM>(what.c_str(), *a, *b));
    DEVTEST_CHECK(typed_differences<DEV_PORT_DESC_INT_DATA_ENUM>(what.c_str(), *a, *b));
    DEVTEST_CHECK(typed_differences<DEV_PORT_DESC_STRING_DATA_ENUM>(what.c_str(), *a, *b));
    return "";
}

inline std::string basic_info_differences(const DEV_BASIC_INFO_BODY& a, const DEV_BASIC_INFO_BODY& b) {
    DEVTEST_CHECK(typed_differences<DEV_BASIC_INFO_BOOL_DATA_ENUM>("bool", a, b));
    DEVTEST_CHECK(typed_differences<DEV_BASIC_INFO_INT_DATA_ENUM>("int", a, b));
    DEVTEST_CHECK(typed_differences<DEV_BASIC_INFO_ENUM_DATA_ENUM>("enum", a, b));
    DEVTEST_CHECK(typed_differences<DEV_BASIC_INFO_STRING_DATA_ENUM>("string", a, b));
    DEVTEST_CHECK(typed_differences<DEV_BASIC_INFO_2D_INT_DATA_ENUM>("2d_int", a, b));
    if (a.get_total_locations() != b.get_total_locations()) return "location count";
    if (a.get_total_elements() != b.get_total_elements()) return "element count";
    if (a.get_location_enums() != b.get_location_enums()) return "location kinds";
    if (a.get_element_enums() != b.get_element_enums()) return "element kinds";
    for (int id = 0; id < a.get_total_locations(); ++id) {
        const DEV_LOCATION_DESC* la = a.get_location_by_id(id);
        const DEV_LOCATION_DESC* lb = b.get_location_by_id(id);
        const std::string what = "location " + name_of(la);
        if (!(*la == *lb)) return what;
        // The name finds the same location (by id) in both, or none in both.
        const DEV_LOCATION_DESC* na = a.get_location_by_string(name_of(la).c_str());
        const DEV_LOCATION_DESC* nb = b.get_location_by_string(name_of(la).c_str());
        if ((na == nullptr) != (nb == nullptr) || (na && na->get_body()->get_id() != nb->get_body()->get_id()))
            return what + " by name";
    }
    if (a.get_port_hash().size() != b.get_port_hash().size()) return "port count";
    for (auto it = a.get_port_hash().begin(); it != a.get_port_hash().end(); ++it)
        DEVTEST_CHECK(port_differences(it.get_value(), b.get_port_by_string(it.get_key().c_str()),
                                       "port " + it.get_key()));
    for (int id = 0; id < a.get_total_elements(); ++id) {
        const DEV_ELEMENT_DESC* ea = a.get_element_by_id(id);
        const DEV_ELEMENT_DESC* eb = b.get_element_by_id(id);
        const std::string what = "element " + name_of(ea);
        if (ea->get_body()->get_id() != eb->get_body()->get_id()) return what + " id";
        DEVTEST_CHECK(typed_differences<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(what.c_str(), *ea, *eb));
        DEVTEST_CHECK(typed_differences<DEV_ELEMENT_DESC_INT_DATA_ENUM>(what.c_str(), *ea, *eb));
        DEVTEST_CHECK(typed_differences<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(what.c_str(), *ea, *eb));
        DEVTEST_CHECK(typed_differences<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(what.c_str(), *ea, *eb));
        if (ea->get_location_descs().size() != eb->get_location_descs().size()) return what + " location count";
        for (std::size_t i = 0; i < ea->get_location_descs().size(); ++i)
            if (name_of(ea->get_location_descs()[i]) != name_of(eb->get_location_descs()[i]))
                return what + " locations";
        if (ea->get_location_enums() != eb->get_location_enums()) return what + " location kinds";
        if (ea->get_port_descs().size() != eb->get_port_descs().size()) return what + " port count";
        for (std::size_t i = 0; i < ea->get_port_descs().size(); ++i) {
            if (name_of(ea->get_port_descs()[i]) != name_of(eb->get_port_descs()[i])) return what + " ports";
            // Shared ports: an element's port is one of the port table's.
            bool shared = false;
            for (auto it = b.get_port_hash().begin(); it != b.get_port_hash().end() && !shared; ++it)
                shared = it.get_value() == eb->get_port_descs()[i];
            if (!shared) return what + " port not shared";
        }
    }
    for (int re = 0; re < CDB_RE_ILLEGAL_TYPE; ++re) {
        const DEV_ELEMENT_DESC* ea = a.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(re));
        const DEV_ELEMENT_DESC* eb = b.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(re));
        if ((ea == nullptr) != (eb == nullptr) || (ea && ea->get_body()->get_id() != eb->get_body()->get_id()))
            return "routing-element type " + std::to_string(re);
    }
    return "";
}

#undef DEVTEST_CHECK

}  // namespace devtest
