// The current device of the legalrules fuzz targets that pick a family.
#pragma once

#include <cstdint>
#include <memory>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "rulecasts.h"

namespace rbcfuzz {

// A current device of a family the rules see (with basic info when asked and
// the given timing limits, if any), or none for family 0; the rules see no
// device and no family again when it goes.
class CURRENT_DEVICE {
public:
    CURRENT_DEVICE(int32_t family, bool basic_info, DTM_TIMING_INFO* timing = nullptr) {
        if (family == 0) return;
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        if (basic_info) body->set_basic_info(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY()));
        if (timing) body->set_timing_info(timing);
        m_device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(m_device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    ~CURRENT_DEVICE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    }
    CURRENT_DEVICE(const CURRENT_DEVICE&) = delete;
    CURRENT_DEVICE& operator=(const CURRENT_DEVICE&) = delete;

    bool present() const { return m_device != nullptr; }

private:
    std::unique_ptr<DEV_DEVICE> m_device;
};

}  // namespace rbcfuzz
