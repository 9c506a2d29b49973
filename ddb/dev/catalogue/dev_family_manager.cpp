#include "dev_family_manager.h"

#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "dev_utility.h"
#include "diagpost.h"

namespace {

DEV_FAMILY_INFO_MGR_BODY* s_body = nullptr;

const int32_t k_generic_family = DEV_CATALOGUE_NUM_FAMILIES + 1;
const DEV_FAMILY_TRAIT_ENUM k_not_listed = static_cast<DEV_FAMILY_TRAIT_ENUM>(4);
const DEV_FAMILY_TRAIT_ENUM k_installed = static_cast<DEV_FAMILY_TRAIT_ENUM>(9);
const DEV_FAMILY_TRAIT_ENUM k_uses_dev = static_cast<DEV_FAMILY_TRAIT_ENUM>(10);

// Range check of the family facade itself.
void check_family_b(DEV_FAMILY_ENUM family) {
    VX_ASSERT_TEXT(static_cast<int32_t>(family) < k_generic_family, "family < DEV_FAMILY_GENERIC");
    VX_ASSERT_TEXT(static_cast<int32_t>(family) > 0, "family > DEV_FAMILY_INVALID");
}

bool hdr_installed(DEV_FAMILY_ENUM family) {
    FIO_PATH path;
    return DEV_PATH::get_existing_device_file_path(family, family, "hdr", &path, false, false, nullptr, nullptr);
}

}  // namespace

DEV_FAMILY_MANAGER::DEV_FAMILY_MANAGER() { s_body = DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

bool DEV_FAMILY_MANAGER::exists_family_enum_by_string(const std::string& name) const {
    return dstr_exists_dev_family_enum_by_string(name.c_str());
}

DEV_FAMILY_ENUM DEV_FAMILY_MANAGER::get_family_enum_by_string(const std::string& name) const {
    return dstr_get_dev_family_enum_by_string(name.c_str());
}

const char* DEV_FAMILY_MANAGER::get_user_string_name(DEV_FAMILY_ENUM family) const {
    return dstr_get_user_string(family);
}

uint8_t DEV_FAMILY_MANAGER::get_encryption_id_of(DEV_FAMILY_ENUM family) const {
    return s_body->get_desc_of(family)->encryption_id;
}

uint8_t DEV_FAMILY_MANAGER::get_bak_version_of(DEV_FAMILY_ENUM family) const {
    return s_body->get_desc_of(family)->bak_version;
}

int32_t DEV_FAMILY_MANAGER::get_max_temperature_of(DEV_FAMILY_ENUM family, DEV_TEMPERATURE_ENUM grade) const {
    const int32_t g = static_cast<int32_t>(grade);
    if (g < 1 || g > 5)
        VX_INTERNAL_ERRORF("Illegal value (%d) of temprerature grade argument in get_max_temperature_of", g);
    const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
    switch (g) {
        case 1: return d->max_commercial_temp;
        case 2: return d->max_industrial_temp;
        case 3: return d->max_extended_temp;
        case 4: return d->max_automotive_temp;
        default: return d->max_military_temp;
    }
}

int32_t DEV_FAMILY_MANAGER::get_min_temperature_of(DEV_FAMILY_ENUM family, DEV_TEMPERATURE_ENUM grade) const {
    const int32_t g = static_cast<int32_t>(grade);
    if (g < 1 || g > 5)
        VX_INTERNAL_ERRORF("Illegal value (%d) of temprerature grade argument in get_min_temperature_of", g);
    const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
    switch (g) {
        case 1: return d->min_commercial_temp;
        case 2: return d->min_industrial_temp;
        case 3: return d->min_extended_temp;
        case 4: return d->min_automotive_temp;
        default: return d->min_military_temp;
    }
}

DEV_FAMILY_ENUM DEV_FAMILY_MANAGER::get_base_family_enum(DEV_FAMILY_ENUM family) const {
    const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
    return static_cast<int32_t>(d->base_family_id) != 0 ? d->base_family_id : family;
}

DEV_FAMILY_ENUM DEV_FAMILY_MANAGER::get_kp_library_family_of(DEV_FAMILY_ENUM family) const {
    return s_body->get_desc_of(family)->kp_library_family;
}

DEV_PART_ENUM DEV_FAMILY_MANAGER::get_auto_default_part_of(DEV_FAMILY_ENUM family) const {
    const std::string part_name(s_body->get_desc_of(family)->autoselected_part.c_str());
    if (part_name.empty()) return DEV_PART_INVALID;
    VX_ASSERT_TEXT(dstr_exists_dev_part_enum_by_string(part_name.c_str()),
                   "::dstr_exists_dev_part_enum_by_string(part_name.c_str())");
    return dstr_get_dev_part_enum_by_string(part_name.c_str());
}

bool DEV_FAMILY_MANAGER::get_tech_migration_families_of(DEV_FAMILY_ENUM family,
                                                         std::vector<DEV_FAMILY_ENUM>* families) const {
    VX_ASSERT_TEXT(families != NULL, "NULL family vector passed to get_tech_migration_families_of");
    families->clear();
    const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
    if (d->migration_families.empty()) return false;
    DEV_TOKENIZER tokenizer;
    tokenizer.init(d->migration_families, " ");
    DEV_STRING name;
    while (tokenizer.get_token(name)) {
        if (!dstr_exists_dev_family_enum_by_string(name.c_str()))
            VX_INTERNAL_ERRORF("Encountered illegal family %s in MIGRATION_FAMILIES list", name.c_str());
        const DEV_FAMILY_ENUM mig_family = dstr_get_dev_family_enum_by_string(name.c_str());
        VX_ASSERT_TEXT(static_cast<int32_t>(mig_family) > 0 && static_cast<int32_t>(mig_family) < k_generic_family,
                       "mig_family > DEV_FAMILY_INVALID && mig_family < DEV_FAMILY_GENERIC");
        families->push_back(mig_family);
    }
    if (families->empty())
        VX_INTERNAL_ERRORF("Found no valid families in non-empty MIGRATION_FAMILIES list %s", d->migration_families.c_str());
    return true;
}

bool DEV_FAMILY_MANAGER::has_new_ddb_support(DEV_FAMILY_ENUM family) const {
    check_family_b(family);
    return dev_enum_flag_test(s_body->get_desc_of(family)->traits, k_uses_dev);
}

bool DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_ENUM family, DEV_FAMILY_TRAIT_ENUM trait) const {
    check_family_b(family);
    VX_ASSERT_TEXT(static_cast<int32_t>(trait) < DEV_CATALOGUE_NUM_FAMILY_TRAITS + 1, "trait < DEV_FAMILY_TRAIT_GENERIC");
    VX_ASSERT_TEXT(static_cast<int32_t>(trait) > 0, "trait > DEV_FAMILY_TRAIT_INVALID");
    const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
    if (trait == k_installed) {
        if (dev_enum_flag_test(d->traits, k_uses_dev) && !hdr_installed(family)) return false;
        return true;
    }
    return dev_enum_flag_test(d->traits, trait);
}

bool DEV_FAMILY_MANAGER::filter_family_list(std::vector<DEV_FAMILY_ENUM>* family_list, DEV_FAMILY_ENUM selected_family,
                                            const std::vector<DEV_FAMILY_TRAIT_ENUM>* traits,
                                            bool skip_not_listed) const {
    VX_ASSERT_TEXT(family_list != 0, "family_list != 0");
    bool appended = false;
    for (int32_t f = 1; f <= DEV_CATALOGUE_NUM_FAMILIES; ++f) {
        const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(f);
        const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
        const bool listed = family == selected_family || !dev_enum_flag_test(d->traits, k_not_listed);
        if (dev_enum_flag_test(d->traits, k_uses_dev) && !hdr_installed(family)) continue;
        if (!listed && skip_not_listed) continue;
        bool keep = true;
        if (traits)
            for (DEV_FAMILY_TRAIT_ENUM trait : *traits)
                if (!test_trait_of(family, trait)) {
                    keep = false;
                    break;
                }
        if (!keep) continue;
        family_list->push_back(family);
        appended = true;
    }
    return appended;
}

void DEV_FAMILY_MANAGER::get_ddb_fullpath_of(DEV_FAMILY_ENUM family, std::string& path) const {
    s_body->get_ddb_fullpath_of(family, &path);
}

void DEV_FAMILY_MANAGER::get_ddb_fullpath_of(DEV_DEVICE_ENUM device, std::string& path) const {
    s_body->get_ddb_fullpath_of(device, &path);
}

bool DEV_FAMILY_MANAGER::get_unified_suffix_of(DEV_FAMILY_ENUM family, std::string& suffix) const {
    suffix = s_body->get_desc_of(family)->unified_suffix.c_str();
    return !suffix.empty();
}

bool DEV_FAMILY_MANAGER::add_configuration_devices_of(DEV_FAMILY_ENUM family,
                                                       std::vector<DEV_DEVICE_ENUM>* devices) const {
    const DEV_FAMILY_DESC* d = s_body->get_desc_of(family);
    VX_ASSERT_TEXT(devices != NULL, "devices != NULL");
    const std::size_t before = devices->size();
    if (!d->config_devices.empty()) {
        for (int32_t v = 1; v <= DEV_CATALOGUE_NUM_DEVICES; ++v) {
            std::string needle = dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(v));
            needle += ' ';
            if (d->config_devices.find(needle.c_str()) != DEV_DESC_STRING::npos)
                devices->push_back(static_cast<DEV_DEVICE_ENUM>(v));
        }
    }
    return devices->size() > before;
}
