// A current device of a transceiver family over a part of the sample
// catalogue (or none), with fixture timing limits, for the tests that call the
// transceiver utilities or the getters over them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "rulecasts.h"
#include "timingdata.h"

namespace rbctest {

// The text of the internal error that `f` ends in, "" when it returns.
inline std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// The text and the source of the internal error that `f` ends in, both ""
// when it returns.
inline std::pair<std::string, std::string> error_and_source_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return {e.text(), e.file()};
    }
    return {"", ""};
}

inline void load_catalogue() {
    static const bool loaded =
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO));
    ASSERT_TRUE(loaded);
}

// The first part of the catalogue that the predicate accepts.
inline DEV_PART_ENUM find_part(const std::function<bool(const DEV_PART_MANAGER&, DEV_PART_ENUM)>& accept) {
    load_catalogue();
    const DEV_PART_MANAGER m;
    for (int32_t p = 1; p < static_cast<int32_t>(DEV_PART_GENERIC); ++p)
        if (accept(m, static_cast<DEV_PART_ENUM>(p))) return static_cast<DEV_PART_ENUM>(p);
    return DEV_PART_INVALID;
}

inline bool is_es(const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
    return m.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(13));
}

inline DEV_PART_ENUM part_of_device(int32_t device, bool es) {
    return find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
        return static_cast<int32_t>(m.get_device_of(p)) == device && is_es(m, p) == es;
    });
}

constexpr int32_t OTHER_VARIANT = -2;  // a variant outside 13 to 17 other than 0

inline DEV_PART_ENUM part_of_family(int32_t family, bool es, int32_t variant = -1) {
    return find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
        const int32_t v = static_cast<int32_t>(m.get_family_variant_of(p));
        return (family < 0 || static_cast<int32_t>(m.get_family_of(p)) == family) && is_es(m, p) == es &&
               (variant == -1 || v == variant || (variant == OTHER_VARIANT && v != 0 && (v < 13 || v > 17)));
    });
}

// A current device of the family with basic data naming the part (none for
// DEV_PART_INVALID), part information when asked, and fixture limits.
class FIXTURE {
public:
    explicit FIXTURE(int32_t family, DEV_PART_ENUM part = DEV_PART_INVALID, bool with_part_info = true,
                     bool with_timing = true) {
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0),
                             part != DEV_PART_INVALID ? static_cast<int32_t>(DEV_PART_MANAGER().get_device_of(part))
                                                      : static_cast<int32_t>(DEV_DEVICE_GENERIC));
        if (part != DEV_PART_INVALID)
            basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), static_cast<int32_t>(part));
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        if (with_part_info) body->set_part_info(new DEV_PART_INFO());
        if (with_timing) body->set_timing_info(&timing);
        device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    ~FIXTURE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    }
    void micro(int32_t kind, std::initializer_list<int32_t> after_20, int32_t value) {
        timing.set_micro_node_delay(static_cast<DTM_ENUM>(kind), nodes(after_20), value);
    }
    void integer(int32_t kind, int32_t index, std::initializer_list<int32_t> after_20, int32_t value) {
        timing.set_integer_node_delay(static_cast<DTM_ENUM>(kind), index, nodes(after_20), value);
    }
    DTM_TIMING_INFO timing;

private:
    static const int32_t (&nodes(std::initializer_list<int32_t> after_20))[DTM_NODE_COUNT] {
        static thread_local int32_t n[DTM_NODE_COUNT];
        for (int32_t& x : n) x = 0;
        n[0] = 20;
        int k = 1;
        for (int32_t x : after_20) n[k++] = x;
        return n;
    }
    std::unique_ptr<DEV_DEVICE> device;
};

}  // namespace rbctest
