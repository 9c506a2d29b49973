// DEV_FAMILY_MANAGER: the stateless facade for questions about a whole device
// family. Every answer comes from the catalogue body, which loads a family's
// data on the first question about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dev_catalogue_enums.h"
#include "vx_export.h"

class VX_EXPORT DEV_FAMILY_MANAGER {
public:
    DEV_FAMILY_MANAGER();

    bool exists_family_enum_by_string(const std::string& name) const;
    DEV_FAMILY_ENUM get_family_enum_by_string(const std::string& name) const;
    const char* get_user_string_name(DEV_FAMILY_ENUM family) const;
    uint8_t get_encryption_id_of(DEV_FAMILY_ENUM family) const;
    uint8_t get_bak_version_of(DEV_FAMILY_ENUM family) const;
    int32_t get_max_temperature_of(DEV_FAMILY_ENUM family, DEV_TEMPERATURE_ENUM grade) const;
    int32_t get_min_temperature_of(DEV_FAMILY_ENUM family, DEV_TEMPERATURE_ENUM grade) const;
    DEV_FAMILY_ENUM get_base_family_enum(DEV_FAMILY_ENUM family) const;
    DEV_FAMILY_ENUM get_kp_library_family_of(DEV_FAMILY_ENUM family) const;
    DEV_PART_ENUM get_auto_default_part_of(DEV_FAMILY_ENUM family) const;
    bool get_tech_migration_families_of(DEV_FAMILY_ENUM family, std::vector<DEV_FAMILY_ENUM>* families) const;
    bool has_new_ddb_support(DEV_FAMILY_ENUM family) const;
    bool test_trait_of(DEV_FAMILY_ENUM family, DEV_FAMILY_TRAIT_ENUM trait) const;
    bool filter_family_list(std::vector<DEV_FAMILY_ENUM>* family_list, DEV_FAMILY_ENUM selected_family,
                            const std::vector<DEV_FAMILY_TRAIT_ENUM>* traits, bool skip_not_listed) const;
    void get_ddb_fullpath_of(DEV_FAMILY_ENUM family, std::string& path) const;
    void get_ddb_fullpath_of(DEV_DEVICE_ENUM device, std::string& path) const;
    bool get_unified_suffix_of(DEV_FAMILY_ENUM family, std::string& suffix) const;
    bool add_configuration_devices_of(DEV_FAMILY_ENUM family, std::vector<DEV_DEVICE_ENUM>* devices) const;
};
