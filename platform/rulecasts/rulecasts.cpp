// The rulecasts stand-in over the current device.
#include "rulecasts.h"

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "familyhelper.h"

namespace {
int32_t s_family_for_test = -1;
}

int32_t RBC_DEVICE_UTILITY::get_family_enum() {
    if (s_family_for_test >= 0) return s_family_for_test;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    if (!basic || !basic->get_body()->is_valid_enum_enum(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0)))
        return RBC_NO_FAMILY;
    return static_cast<int32_t>(basic->get_family_enum());
}

void RBC_DEVICE_UTILITY::set_family_enum_for_test(int32_t family) { s_family_for_test = family; }
