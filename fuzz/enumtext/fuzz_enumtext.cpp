// Arbitrary bytes, as a NUL-terminated name, through the name lookups of the
// translator singleton.  A name is either unknown (end sentinel, exists is
// false) or known (a valid value whose strings can be read back); an internal
// error from a lookup by name is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dstr_translator.h"

namespace {

template <class E>
void check(bool exists, E value, bool valid, const char* (*debug)(E)) {
    if (exists != valid) std::abort();
    if (valid && debug(value) == nullptr) std::abort();
}

}  // namespace

#define DSTR_FUZZ(e, E)                                                                         \
    check<E>(dstr_exists_##e##_by_string(name), dstr_get_##e##_by_string(name),                \
             dstr_is_valid_##e(dstr_get_##e##_by_string(name)),                                  \
             static_cast<const char* (*)(E)>(&dstr_get_debug_string))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes up to the first zero form the name, as a C caller would pass it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* name = text.c_str();
    DSTR_FUZZ(dev_ace_template_enum, DEV_ACE_TEMPLATE_ENUM);
    DSTR_FUZZ(dev_current_strength_enum, DEV_CURRENT_STRENGTH_ENUM);
    DSTR_FUZZ(dev_device_enum, DEV_DEVICE_ENUM);
    DSTR_FUZZ(dev_device_trait_enum, DEV_DEVICE_TRAIT_ENUM);
    DSTR_FUZZ(dev_direction_enum, DEV_DIRECTION_ENUM);
    DSTR_FUZZ(dev_edge_enum, DEV_EDGE_ENUM);
    DSTR_FUZZ(dev_element_category_enum, DEV_ELEMENT_CATEGORY_ENUM);
    DSTR_FUZZ(dev_element_enum, DEV_ELEMENT_ENUM);
    DSTR_FUZZ(dev_element_port_enum, DEV_ELEMENT_PORT_ENUM);
    DSTR_FUZZ(dev_family_enum, DEV_FAMILY_ENUM);
    DSTR_FUZZ(dev_family_trait_enum, DEV_FAMILY_TRAIT_ENUM);
    DSTR_FUZZ(dev_family_variant_enum, DEV_FAMILY_VARIANT_ENUM);
    DSTR_FUZZ(dev_grade_revision_enum, DEV_GRADE_REVISION_ENUM);
    DSTR_FUZZ(dev_io_standard_enum, DEV_IO_STANDARD_ENUM);
    DSTR_FUZZ(dev_location_enum, DEV_LOCATION_ENUM);
    DSTR_FUZZ(dev_memip_speed_enum, DEV_MEMIP_SPEED_ENUM);
    DSTR_FUZZ(dev_migration_enum, DEV_MIGRATION_ENUM);
    DSTR_FUZZ(dev_oct_impedance_matching_enum, DEV_OCT_IMPEDANCE_MATCHING_ENUM);
    DSTR_FUZZ(dev_operating_conditions_enum, DEV_OPERATING_CONDITIONS_ENUM);
    DSTR_FUZZ(dev_orientation_enum, DEV_ORIENTATION_ENUM);
    DSTR_FUZZ(dev_output_duty_cycle_enum, DEV_OUTPUT_DUTY_CYCLE_ENUM);
    DSTR_FUZZ(dev_part_enum, DEV_PART_ENUM);
    DSTR_FUZZ(dev_part_trait_enum, DEV_PART_TRAIT_ENUM);
    DSTR_FUZZ(dev_phys_impl_enum, DEV_PHYS_IMPL_ENUM);
    DSTR_FUZZ(dev_pin_migration_status_enum, DEV_PIN_MIGRATION_STATUS_ENUM);
    DSTR_FUZZ(dev_pkg_enum, DEV_PKG_ENUM);
    DSTR_FUZZ(dev_power_model_status_enum, DEV_POWER_MODEL_STATUS_ENUM);
    DSTR_FUZZ(dev_rotation_enum, DEV_ROTATION_ENUM);
    DSTR_FUZZ(dev_route_type_enum, DEV_ROUTE_TYPE_ENUM);
    DSTR_FUZZ(dev_speed_enum, DEV_SPEED_ENUM);
    DSTR_FUZZ(dev_temperature_enum, DEV_TEMPERATURE_ENUM);
    DSTR_FUZZ(dev_timing_model_enum, DEV_TIMING_MODEL_ENUM);
    DSTR_FUZZ(dev_voltage_enum, DEV_VOLTAGE_ENUM);
    DSTR_FUZZ(dev_voltage_source_enum, DEV_VOLTAGE_SOURCE_ENUM);
    return 0;
}
