// DEV_PART_MANAGER: the stateless catalogue facade for parts and devices:
// attributes, traits, installation state and filtered, sorted part lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dev_catalogue_enums.h"
#include "vx_export.h"

class DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW;
class DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW;

class VX_EXPORT DEV_PART_MANAGER {
public:
    DEV_PART_MANAGER();

    bool exists_part_enum_by_string(const std::string& name) const;
    DEV_PART_ENUM get_part_enum_by_string(const std::string& name) const;
    const char* get_user_string_name(DEV_PART_ENUM part) const;

    DEV_DEVICE_ENUM get_device_of(DEV_PART_ENUM part) const;
    DEV_PKG_ENUM get_pkg_of(DEV_PART_ENUM part) const;
    DEV_SPEED_ENUM get_speed_of(DEV_PART_ENUM part) const;
    DEV_SPEED_ENUM get_fast_corner_speed_of(DEV_PART_ENUM part) const;
    DEV_POWER_MODEL_STATUS_ENUM get_power_model_status(DEV_PART_ENUM part) const;
    DEV_TEMPERATURE_ENUM get_temperature_grade_of(DEV_PART_ENUM part) const;
    DEV_TEMPERATURE_ENUM get_max_power_characteristics_temperature_grade_of(DEV_PART_ENUM part) const;
    DEV_GRADE_REVISION_ENUM get_grade_revision_of(DEV_PART_ENUM part) const;
    DEV_GRADE_REVISION_ENUM get_fast_grade_revision_of(DEV_PART_ENUM part) const;
    DEV_FAMILY_VARIANT_ENUM get_family_variant_of(DEV_PART_ENUM part) const;
    int get_pin_count_of(DEV_PART_ENUM part) const;
    int get_io_count_of(DEV_PART_ENUM part) const;
    int get_lcell_count_of(DEV_PART_ENUM part) const;
    int get_pof_id_of(DEV_PART_ENUM part) const;
    int get_device_resource_count_of(DEV_PART_ENUM part, int32_t resource) const;
    std::string get_ordering_code_of(DEV_PART_ENUM part) const;
    std::string get_ddb_package_file_suffix_of(DEV_PART_ENUM part) const;
    DEV_FAMILY_ENUM get_family_of(DEV_PART_ENUM part) const;

    DEV_FAMILY_ENUM get_family_of(DEV_DEVICE_ENUM device) const;
    uint8_t get_bak_version_of(DEV_DEVICE_ENUM device) const;
    DEV_DEVICE_ENUM get_base_device_of(DEV_DEVICE_ENUM device) const;
    bool test_device_trait_of(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait) const;

    const DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW* get_internal_family_view() const;
    const DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW* get_external_family_view() const;

    bool device_is_installed(DEV_DEVICE_ENUM device, DEV_PART_ENUM part) const;
    bool device_pgm_basic_info_exist(DEV_DEVICE_ENUM device) const;
    int get_pof_id_of(DEV_DEVICE_ENUM device, bool engineering_sample) const;

    bool test_part_trait_of(DEV_PART_ENUM part, DEV_PART_TRAIT_ENUM trait) const;
    bool trait_matches_test_value_for_all_parts_in_list(DEV_PART_TRAIT_ENUM trait, bool value,
                                                        const std::vector<DEV_PART_ENUM>& parts) const;
    bool trait_matches_test_value_for_any_part_in_list(DEV_PART_TRAIT_ENUM trait, bool value,
                                                       const std::vector<DEV_PART_ENUM>& parts) const;

    bool filter_part_list(std::vector<DEV_PART_ENUM>* list, const std::string& family, const std::string& device,
                          const std::string& package, const std::string& pin_count, const std::string& speed,
                          bool exclude_not_listed, bool installed_only) const;
    // Part migration (dev_part_migration.cpp).
    int get_migration_status(DEV_PART_ENUM part, const std::vector<DEV_PART_ENUM>& mig_parts) const;
    int get_migration_path(DEV_PART_ENUM part, std::vector<DEV_PART_ENUM>& mig_parts, bool installed,
                           const std::vector<DEV_FAMILY_ENUM>* to_families, int mig_filter,
                           bool exclude_not_listed) const;
    bool migration_is_valid(DEV_PART_ENUM part, const std::vector<DEV_PART_ENUM>& mig_parts,
                            std::vector<DEV_PART_ENUM>* nonmigratable, std::vector<DEV_PART_ENUM>* conflicts) const;
    void get_nonmigratable_parts_within_migration_group(DEV_PART_ENUM part, std::vector<DEV_PART_ENUM>& out,
                                                        bool installed,
                                                        const std::vector<DEV_FAMILY_ENUM>* to_families) const;
    bool get_explicit_tech_migration_device_list_for(DEV_DEVICE_ENUM device,
                                                     std::vector<DEV_DEVICE_ENUM>* devices) const;
    bool filter_part_list(std::vector<DEV_PART_ENUM>* list, const std::string& family, const std::string& package,
                          const std::string& pin_count, const std::string& speed, bool exclude_not_listed,
                          bool installed_only) const;
};
