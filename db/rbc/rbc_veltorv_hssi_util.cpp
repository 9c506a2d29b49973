// The device gates of the Veltor V transceiver rules.
#include "rbc_veltorv_hssi_util.h"

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "familyhelper.h"

DEV_FAMILY_VARIANT_ENUM rbc_get_current_family_variant() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    if (!basic) return static_cast<DEV_FAMILY_VARIANT_ENUM>(0);
    const DEV_PART_ENUM part = basic->get_part_enum();
    // A part that is not orderable has no variant (the catalogue would refuse it).
    if (static_cast<int32_t>(part) <= static_cast<int32_t>(DEV_PART_INVALID) ||
        static_cast<int32_t>(part) >= static_cast<int32_t>(DEV_PART_GENERIC))
        return static_cast<DEV_FAMILY_VARIANT_ENUM>(0);
    return DEV_PART_MANAGER().get_family_variant_of(part);
}
