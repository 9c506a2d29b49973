// A current device for getters that ask the device-status gates: the sample
// catalogue's parts found by property, set as the outside device manager's
// current device with basic data (family, device, part) and part information,
// and the caller's timing limits when it gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "timingdata.h"

namespace rbctest {

// The kinds of current device the gated rules tell apart.
enum class DEVICE_KIND { NONE, ES_48, PRODUCTION_48, ES_9, PRODUCTION_9, OTHER_FAMILY, NO_PART_INFO_48 };

inline DEVICE_KIND device_kind(const std::string& word) {
    static const std::pair<const char*, DEVICE_KIND> kinds[] = {
        {"none", DEVICE_KIND::NONE},           {"es", DEVICE_KIND::ES_48},
        {"prod", DEVICE_KIND::PRODUCTION_48},  {"es9", DEVICE_KIND::ES_9},
        {"prod9", DEVICE_KIND::PRODUCTION_9},  {"other", DEVICE_KIND::OTHER_FAMILY},
        {"nopartinfo", DEVICE_KIND::NO_PART_INFO_48}};
    for (const auto& k : kinds)
        if (word == k.first) return k.second;
    throw std::runtime_error("unknown device kind " + word);
}

// The first part of the sample catalogue of the family (any family but 9 and
// 48 for -1) that is or is not an engineering sample.
inline DEV_PART_ENUM sample_part(int32_t family, bool es) {
    static const bool loaded =
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO));
    if (!loaded) throw std::runtime_error("the sample catalogue did not load");
    const DEV_PART_MANAGER m;
    for (int32_t p = 1; p < static_cast<int32_t>(DEV_PART_GENERIC); ++p) {
        const DEV_PART_ENUM part = static_cast<DEV_PART_ENUM>(p);
        const int32_t f = static_cast<int32_t>(m.get_family_of(part));
        const bool family_fits = family < 0 ? (f != 9 && f != 48 && f > 0) : f == family;
        if (family_fits && m.test_part_trait_of(part, static_cast<DEV_PART_TRAIT_ENUM>(13)) == es) return part;
    }
    throw std::runtime_error("no part of family " + std::to_string(family) + " in the sample catalogue");
}

// Sets the current device of the kind while it lives; none for NONE.
class CURRENT_DEVICE {
public:
    // `timing`, when given, must outlive the device.
    explicit CURRENT_DEVICE(DEVICE_KIND kind, DTM_TIMING_INFO* timing = nullptr) {
        if (kind == DEVICE_KIND::NONE) return;
        const bool es = kind == DEVICE_KIND::ES_48 || kind == DEVICE_KIND::ES_9 || kind == DEVICE_KIND::NO_PART_INFO_48;
        const int32_t family = kind == DEVICE_KIND::OTHER_FAMILY                                 ? -1
                               : (kind == DEVICE_KIND::ES_9 || kind == DEVICE_KIND::PRODUCTION_9) ? 9
                                                                                                  : 48;
        const DEV_PART_ENUM part = sample_part(family, kind == DEVICE_KIND::OTHER_FAMILY ? true : es);
        const DEV_PART_MANAGER m;
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), static_cast<int32_t>(m.get_family_of(part)));
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), static_cast<int32_t>(m.get_device_of(part)));
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), static_cast<int32_t>(part));
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        if (kind != DEVICE_KIND::NO_PART_INFO_48) body->set_part_info(new DEV_PART_INFO());
        if (timing) body->set_timing_info(timing);
        m_device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(m_device.get());
    }
    ~CURRENT_DEVICE() { DMGR_UTILITY::set_current_device(nullptr); }
    CURRENT_DEVICE(const CURRENT_DEVICE&) = delete;
    CURRENT_DEVICE& operator=(const CURRENT_DEVICE&) = delete;

private:
    std::unique_ptr<DEV_DEVICE> m_device;
};

}  // namespace rbctest
