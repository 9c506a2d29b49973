// What the tests of the QVR getters bound by name share: records of given
// kinds with values set by position, the call through the harness, the
// answers as plain lists and texts, migration lists and sample parts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dev_migration_info.h"
#include "rbc_catalogue_device.h"
#include "rbc_harness.h"
#include "rbc_hssi_util.h"

namespace rbctest {

inline LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

using INTS = std::vector<int32_t>;
using BOOLS = RBC_LEGAL_VALUES<bool>;
using RANGES = RBC_TIME_RANGES;

// A record of the kinds ("int", "bool", "time") with values set by position.
struct REC {
    explicit REC(const std::vector<std::string>& kinds) : kinds(kinds), r(kinds) {}
    REC(const REC& o) : kinds(o.kinds), r(o.kinds) { std::memcpy(r.data(), o.r.data(), r.size()); }
    REC& i(std::size_t k, int32_t v) {
        r.set_int(k, v);
        r.set_valid(k, 1);
        return *this;
    }
    REC& b(std::size_t k, bool v) {
        r.set_byte(k, v);
        r.set_valid(k, 1);
        return *this;
    }
    REC& t(std::size_t k, const char* text) {
        const BIG_TIME v(text, true);
        std::memcpy(r.data() + r.offset(k), &v, sizeof v);
        r.set_valid(k, 1);
        return *this;
    }
    std::vector<std::string> kinds;
    RECORD r;
};

inline std::vector<std::string> ints(int n) { return std::vector<std::string>(n, "int"); }

template <class C>
inline bool call(const std::string& name, int32_t flow, const REC& rec, const FLAGS& flags, C* out) {
    GETTER g = library().getter(name);
    EXPECT_NE(nullptr, g) << name;
    if (!g) return false;
    return g(flow, rec.r.data(), nullptr, nullptr, flags.bytes, nullptr, out);
}

inline INTS values(const RBC_INT_VALUES& v) { return INTS(v.begin(), v.end()); }

inline std::string text(const RANGES& ranges) {
    std::string out;
    for (const auto& r : ranges)
        out += "[" + std::string(r.first.to_string_without_unit(BIG_TIME::MEGABPS, 3, true).c_str()) + ", " +
               r.second.to_string_without_unit(BIG_TIME::MEGABPS, 3, true).c_str() + "]";
    return out;
}

inline const std::string Q = "rbc_get_qvr_hssi_";
inline const std::string S = "_qvr_hssi_config_legal_values";

// A device whose migration list holds the given parts.
class TEST_MIGRATION_BODY : public DEV_MIGRATION_INFO_BODY {
public:
    void fill_migration_chain() override {}
};

inline void set_migration(std::initializer_list<DEV_PART_ENUM> parts) {
    auto* body = new TEST_MIGRATION_BODY;
    for (DEV_PART_ENUM p : parts) body->add_part_data(p, nullptr, nullptr, DEV_PART_INVALID, nullptr, nullptr);
    DMGR_UTILITY::get_current_device()->get_device_body()->set_migration_info(new DEV_MIGRATION_INFO(body));
}

inline DEV_PART_ENUM part_with_variant(int32_t family, int32_t variant) {
    const DEV_PART_ENUM p = part_of_family(family, false, variant);
    EXPECT_NE(DEV_PART_INVALID, p) << "no part of family " << family << " variant " << variant;
    return p;
}

}  // namespace rbctest
