/*
 * Gives the catalogue records their blank state and manages the memory of the bundle that carries
 * them. Zero stands for "not set" in the enumeration and number fields, which the text readers
 * rely on when they report overwritten values. The bundle frees its lists on destruction but
 * leaves the descriptors alone, because after adoption or during output they belong to the
 * catalogue body.
 */
#include "dev_family_info.h"

DEV_FAMILY_DESC::DEV_FAMILY_DESC()
    : family(static_cast<DEV_FAMILY_ENUM>(0)),
      bak_version(0),
      encryption_id(0),
      base_family_id(static_cast<DEV_FAMILY_ENUM>(0)),
      kp_library_family(static_cast<DEV_FAMILY_ENUM>(0)),
      max_automotive_temp(0),
      max_commercial_temp(0),
      max_extended_temp(0),
      max_industrial_temp(0),
      max_military_temp(0),
      min_automotive_temp(0),
      min_commercial_temp(0),
      min_extended_temp(0),
      min_industrial_temp(0),
      min_military_temp(0) {}

DEV_DEVICE_DESC::DEV_DEVICE_DESC()
    : device(static_cast<DEV_DEVICE_ENUM>(0)),
      bak_version(0),
      base_device(static_cast<DEV_DEVICE_ENUM>(0)),
      family(static_cast<DEV_FAMILY_ENUM>(0)),
      internal_family(static_cast<DEV_FAMILY_ENUM>(0)),
      voltage(static_cast<DEV_VOLTAGE_ENUM>(0)) {}

// Resource counts start at -1 and not 0, since 0 is a real count. The part number stays 0 until
// the catalogue derives it from the part name.
DEV_PART_DESC::DEV_PART_DESC()
    : part(dev_make_part(0)),
      device(static_cast<DEV_DEVICE_ENUM>(0)),
      family(static_cast<DEV_FAMILY_ENUM>(0)),
      family_variant(static_cast<DEV_FAMILY_VARIANT_ENUM>(0)),
      fast_grade_revision(static_cast<DEV_GRADE_REVISION_ENUM>(0)),
      grade_revision(static_cast<DEV_GRADE_REVISION_ENUM>(0)),
      operating_conditions(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(0)),
      package(static_cast<DEV_PKG_ENUM>(0)),
      power_model_status(static_cast<DEV_POWER_MODEL_STATUS_ENUM>(0)),
      fast_corner_grade(static_cast<DEV_SPEED_ENUM>(0)),
      speed_grade(static_cast<DEV_SPEED_ENUM>(0)),
      max_power_characteristics_temp_grade(static_cast<DEV_TEMPERATURE_ENUM>(0)),
      temperature_grade(static_cast<DEV_TEMPERATURE_ENUM>(0)),
      num_of_io(0),
      num_of_lcells(0),
      pin_count(0),
      pof_id(0),
      dev_resources(DEV_CATALOGUE_NUM_RESOURCE_SLOTS, -1) {}

DEV_OPERATING_CONDITIONS_DESC::DEV_OPERATING_CONDITIONS_DESC()
    : operating_conditions(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(0)),
      family(static_cast<DEV_FAMILY_ENUM>(0)) {}

DEV_FAMILY_INFO::DEV_FAMILY_INFO()
    : m_family_data(nullptr), m_device_data(nullptr), m_part_data(nullptr), m_operating_conditions_data(nullptr) {}

DEV_FAMILY_INFO::~DEV_FAMILY_INFO() { clean_up(); }

// Resetting each pointer makes a second call harmless, which matters because the destructor calls
// this again after an explicit clean-up.
void DEV_FAMILY_INFO::clean_up() {
    delete m_family_data;
    m_family_data = nullptr;
    delete m_device_data;
    m_device_data = nullptr;
    delete m_part_data;
    m_part_data = nullptr;
    delete m_operating_conditions_data;
    m_operating_conditions_data = nullptr;
}

// Meant for a bundle whose descriptors nobody else holds, such as one rejected before adoption.
// Null entries in a list are fine, as deleting null does nothing.
void DEV_FAMILY_INFO::delete_descriptors_and_lists() {
    if (m_family_data)
        for (DEV_FAMILY_DESC* d : *m_family_data) delete d;
    if (m_device_data)
        for (DEV_DEVICE_DESC* d : *m_device_data) delete d;
    if (m_part_data)
        for (DEV_PART_DESC* d : *m_part_data) delete d;
    if (m_operating_conditions_data)
        for (DEV_OPERATING_CONDITIONS_DESC* d : *m_operating_conditions_data) delete d;
    // The lists go last, since the loops above still walk them.
    clean_up();
}
