#include "dev_part_manager.h"

#include <algorithm>
#include <cstdlib>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "diagpost.h"

namespace {

DEV_FAMILY_INFO_MGR_BODY* s_body = nullptr;

const int32_t k_generic_device = DEV_CATALOGUE_NUM_DEVICES + 1;
const int32_t k_generic_family = DEV_CATALOGUE_NUM_FAMILIES + 1;
const DEV_PART_TRAIT_ENUM k_not_listed = static_cast<DEV_PART_TRAIT_ENUM>(7);
const DEV_PART_TRAIT_ENUM k_engineering_sample = static_cast<DEV_PART_TRAIT_ENUM>(13);
const DEV_PART_TRAIT_ENUM k_no_data_files = static_cast<DEV_PART_TRAIT_ENUM>(15);
const DEV_FAMILY_TRAIT_ENUM k_uses_dev = static_cast<DEV_FAMILY_TRAIT_ENUM>(10);

void check_part(DEV_PART_ENUM part) {
    const int32_t p = dev_part_number(part);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC) && p > dev_part_number(DEV_PART_INVALID),
                   "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)");
}

void check_part_trait(DEV_PART_TRAIT_ENUM trait) {
    const int32_t t = static_cast<int32_t>(trait);
    VX_ASSERT_TEXT(t < DEV_CATALOGUE_NUM_PART_TRAITS + 1 && t > 0,
                   "(trait < DEV_PART_TRAIT_GENERIC) && (trait > DEV_PART_TRAIT_INVALID)");
}

const std::string& any_device_string() {
    static const std::string* const s_any = new std::string("any");
    return *s_any;
}

// Whether the family of a device uses the device files; loads its descriptor.
bool family_uses_dev(DEV_DEVICE_ENUM device) {
    const int32_t f = static_cast<int32_t>(s_body->get_external_family_view()->get_external_family_of(device));
    VX_ASSERT_TEXT(f < k_generic_family && f > 0, "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)");
    s_body->load_family_data(static_cast<DEV_FAMILY_ENUM>(f));
    return dev_enum_flag_test(s_body->get_desc_of(static_cast<DEV_FAMILY_ENUM>(f))->traits, k_uses_dev);
}

}  // namespace

DEV_PART_MANAGER::DEV_PART_MANAGER() { s_body = DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

bool DEV_PART_MANAGER::exists_part_enum_by_string(const std::string& name) const {
    return dstr_exists_dev_part_enum_by_string(name.c_str());
}
DEV_PART_ENUM DEV_PART_MANAGER::get_part_enum_by_string(const std::string& name) const {
    return dstr_get_dev_part_enum_by_string(name.c_str());
}
const char* DEV_PART_MANAGER::get_user_string_name(DEV_PART_ENUM part) const { return dstr_get_user_string(part); }

DEV_DEVICE_ENUM DEV_PART_MANAGER::get_device_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->device; }
DEV_PKG_ENUM DEV_PART_MANAGER::get_pkg_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->package; }
DEV_SPEED_ENUM DEV_PART_MANAGER::get_speed_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->speed_grade; }
DEV_SPEED_ENUM DEV_PART_MANAGER::get_fast_corner_speed_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->fast_corner_grade;
}
DEV_POWER_MODEL_STATUS_ENUM DEV_PART_MANAGER::get_power_model_status(DEV_PART_ENUM part) const {
    check_part(part);
    return s_body->get_desc_of(part)->power_model_status;
}
DEV_TEMPERATURE_ENUM DEV_PART_MANAGER::get_temperature_grade_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->temperature_grade;
}
DEV_TEMPERATURE_ENUM DEV_PART_MANAGER::get_max_power_characteristics_temperature_grade_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->max_power_characteristics_temp_grade;
}
DEV_GRADE_REVISION_ENUM DEV_PART_MANAGER::get_grade_revision_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->grade_revision;
}
DEV_GRADE_REVISION_ENUM DEV_PART_MANAGER::get_fast_grade_revision_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->fast_grade_revision;
}
DEV_FAMILY_VARIANT_ENUM DEV_PART_MANAGER::get_family_variant_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->family_variant;
}
int DEV_PART_MANAGER::get_pin_count_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->pin_count; }
int DEV_PART_MANAGER::get_io_count_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->num_of_io; }
int DEV_PART_MANAGER::get_lcell_count_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->num_of_lcells; }
int DEV_PART_MANAGER::get_pof_id_of(DEV_PART_ENUM part) const { return s_body->get_desc_of(part)->pof_id; }

int DEV_PART_MANAGER::get_device_resource_count_of(DEV_PART_ENUM part, int32_t resource) const {
    VX_ASSERT_TEXT(static_cast<uint32_t>(resource) < static_cast<uint32_t>(DEV_CATALOGUE_NUM_RESOURCES),
                   "(resource < DEV_RESOURCE_MAX) && (resource > DEV_RESOURCE_INVALID)");
    const DEV_PART_DESC* d = s_body->get_desc_of(part);
    return static_cast<std::size_t>(resource) < d->dev_resources.size() ? d->dev_resources[resource] : -1;
}

std::string DEV_PART_MANAGER::get_ordering_code_of(DEV_PART_ENUM part) const {
    const DEV_PART_DESC* d = s_body->get_desc_of(part);
    if (d->ordering_code.empty()) return dstr_get_user_string(part);
    return d->ordering_code.c_str();
}

std::string DEV_PART_MANAGER::get_ddb_package_file_suffix_of(DEV_PART_ENUM part) const {
    return s_body->get_desc_of(part)->package_ddb_file_name_suffix.c_str();
}

DEV_FAMILY_ENUM DEV_PART_MANAGER::get_family_of(DEV_PART_ENUM part) const {
    return s_body->get_internal_family_view()->get_internal_family_of(part);
}
DEV_FAMILY_ENUM DEV_PART_MANAGER::get_family_of(DEV_DEVICE_ENUM device) const {
    return s_body->get_internal_family_view()->get_internal_family_of(device);
}
uint8_t DEV_PART_MANAGER::get_bak_version_of(DEV_DEVICE_ENUM device) const {
    return s_body->get_desc_of(device)->bak_version;
}
DEV_DEVICE_ENUM DEV_PART_MANAGER::get_base_device_of(DEV_DEVICE_ENUM device) const {
    return s_body->get_desc_of(device)->base_device;
}
bool DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait) const {
    return dev_enum_flag_test(s_body->get_desc_of(device)->traits, trait);
}

const DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW* DEV_PART_MANAGER::get_internal_family_view() const {
    return s_body->get_internal_family_view();
}
const DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW* DEV_PART_MANAGER::get_external_family_view() const {
    return s_body->get_external_family_view();
}

bool DEV_PART_MANAGER::device_is_installed(DEV_DEVICE_ENUM device, DEV_PART_ENUM part) const {
    FIO_PATH path;
    bool installed = DEV_PATH::get_existing_device_file_path(device, "device", &path, nullptr);
    if (family_uses_dev(device)) {
        installed = installed && DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr);
        if (dev_part_number(part) != dev_part_number(DEV_PART_INVALID)) {
            installed = installed && DEV_PATH::get_existing_device_file_path(part, "pad", &path, false, false);
            installed = installed && DEV_PATH::get_existing_device_file_path(part, "pkg", &path, false, false);
        }
    }
    return installed;
}

bool DEV_PART_MANAGER::device_pgm_basic_info_exist(DEV_DEVICE_ENUM device) const {
    if (!family_uses_dev(device)) return false;
    FIO_PATH path;
    return DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr);
}

int DEV_PART_MANAGER::get_pof_id_of(DEV_DEVICE_ENUM device, bool engineering_sample) const {
    const int32_t d = static_cast<int32_t>(device);
    VX_ASSERT_TEXT(d < k_generic_device && d > 0, "(device < DEV_DEVICE_GENERIC) && (device > DEV_DEVICE_INVALID)");
    std::vector<DEV_PART_ENUM> parts;
    filter_part_list(&parts, dstr_get_debug_string(get_family_of(device)), dstr_get_debug_string(device), "", "", "",
                     true, false);
    DEV_PART_ENUM found = DEV_PART_INVALID;
    for (DEV_PART_ENUM p : parts)
        if (test_part_trait_of(p, k_engineering_sample) == engineering_sample) {
            found = p;
            break;
        }
    VX_ASSERT_TEXT(dev_part_number(found) != dev_part_number(DEV_PART_INVALID), "part != DEV_PART_INVALID");
    return s_body->get_desc_of(found)->pof_id;
}

bool DEV_PART_MANAGER::test_part_trait_of(DEV_PART_ENUM part, DEV_PART_TRAIT_ENUM trait) const {
    check_part(part);
    check_part_trait(trait);
    return dev_enum_flag_test(s_body->get_desc_of(part)->traits, trait);
}

bool DEV_PART_MANAGER::trait_matches_test_value_for_all_parts_in_list(DEV_PART_TRAIT_ENUM trait, bool value,
                                                                      const std::vector<DEV_PART_ENUM>& parts) const {
    check_part_trait(trait);
    for (DEV_PART_ENUM p : parts)
        if (test_part_trait_of(p, trait) != value) return false;
    return true;
}

bool DEV_PART_MANAGER::trait_matches_test_value_for_any_part_in_list(DEV_PART_TRAIT_ENUM trait, bool value,
                                                                     const std::vector<DEV_PART_ENUM>& parts) const {
    check_part_trait(trait);
    for (DEV_PART_ENUM p : parts)
        if (test_part_trait_of(p, trait) == value) return true;
    return false;
}

bool DEV_PART_MANAGER::filter_part_list(std::vector<DEV_PART_ENUM>* list, const std::string& family,
                                        const std::string& package, const std::string& pin_count,
                                        const std::string& speed, bool exclude_not_listed, bool installed_only) const {
    return filter_part_list(list, family, any_device_string(), package, pin_count, speed, exclude_not_listed,
                            installed_only);
}

bool DEV_PART_MANAGER::filter_part_list(std::vector<DEV_PART_ENUM>* list, const std::string& family,
                                        const std::string& device, const std::string& package,
                                        const std::string& pin_count, const std::string& speed, bool exclude_not_listed,
                                        bool installed_only) const {
    VX_ASSERT_TEXT(list != NULL, "list != NULL");
    dev_debug_printf("==> FILTER: family = %s, device = %s, package = %s, pin_count = %s, speed = %s", family.c_str(),
                     device.c_str(), package.c_str(), pin_count.c_str(), speed.c_str());
    const int32_t first = dev_part_number(DEV_PART_INVALID) + 1;
    const int32_t last = dev_part_number(DEV_PART_GENERIC) - 1;

    int32_t device_filter = 0;
    if (!device.empty()) {
        if (dstr_exists_dev_device_enum_by_string(device.c_str()))
            device_filter = static_cast<int32_t>(dstr_get_dev_device_enum_by_string(device.c_str()));
        else if (gen_stricmp(device.c_str(), "any") == 0)
            device_filter = k_generic_device;
    }

    bool appended = false;
    if (family.empty()) {
        for (int32_t p = first; p <= last; ++p) {
            const DEV_PART_ENUM part = dev_make_part(p);
            if (device_filter == k_generic_device ||
                (device_filter != 0 && static_cast<int32_t>(s_body->get_desc_of(part)->device) == device_filter))
                list->push_back(part);
        }
        appended = true;
    } else {
        int32_t family_filter = 0;
        if (dstr_exists_dev_family_enum_by_string(family.c_str()))
            family_filter = static_cast<int32_t>(dstr_get_dev_family_enum_by_string(family.c_str()));
        else if (gen_stricmp(family.c_str(), "any") == 0)
            family_filter = k_generic_family;
        int32_t package_filter = 0, package_trait = 0, speed_filter = 0, speed_trait = 0;
        if (dstr_exists_dev_pkg_enum_by_string(package.c_str()))
            package_filter = static_cast<int32_t>(dstr_get_dev_pkg_enum_by_string(package.c_str()));
        else if (dstr_exists_dev_part_trait_enum_by_string(package.c_str()))
            package_trait = static_cast<int32_t>(dstr_get_dev_part_trait_enum_by_string(package.c_str()));
        if (dstr_exists_dev_speed_enum_by_string(speed.c_str()))
            speed_filter = static_cast<int32_t>(dstr_get_dev_speed_enum_by_string(speed.c_str()));
        else if (dstr_exists_dev_part_trait_enum_by_string(speed.c_str()))
            speed_trait = static_cast<int32_t>(dstr_get_dev_part_trait_enum_by_string(speed.c_str()));
        const int pins = gen_stricmp(pin_count.c_str(), "any") == 0 ? 0 : std::atoi(pin_count.c_str());

        if (family_filter != 0) {
            const DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW* view = s_body->get_external_family_view();
            int32_t last_device = -1;
            bool last_installed = false;
            for (int32_t p = first; p <= last; ++p) {
                const DEV_PART_ENUM part = dev_make_part(p);
                if (family_filter != k_generic_family &&
                    static_cast<int32_t>(view->get_external_family_of(part)) != family_filter)
                    continue;
                if (device_filter == 0) continue;
                const DEV_PART_DESC* d = s_body->get_desc_of(part);
                const int32_t part_device = static_cast<int32_t>(d->device);
                if (device_filter != k_generic_device && part_device != device_filter) continue;
                if (installed_only) {
                    if (part_device != last_device) {
                        last_device = part_device;
                        last_installed = part_device > 0 && part_device < k_generic_device &&
                                         device_is_installed(d->device, DEV_PART_INVALID);
                    }
                    if (!last_installed || dev_enum_flag_test(d->traits, k_no_data_files)) continue;
                }
                if (pins > 0 && d->pin_count != pins) continue;
                if (package_filter && static_cast<int32_t>(d->package) != package_filter) continue;
                if (package_trait && !dev_enum_flag_test(d->traits, static_cast<DEV_PART_TRAIT_ENUM>(package_trait))) continue;
                if (speed_filter && static_cast<int32_t>(d->speed_grade) != speed_filter) continue;
                if (speed_trait && !dev_enum_flag_test(d->traits, static_cast<DEV_PART_TRAIT_ENUM>(speed_trait))) continue;
                if (exclude_not_listed && dev_enum_flag_test(d->traits, k_not_listed)) continue;
                list->push_back(part);
                appended = true;
            }
        }
    }

    // Sort by (internal family, device, package, pin count, speed grade, part).
    struct SORT_KEY {
        int32_t family, device, package, pins, speed, part;
        bool operator<(const SORT_KEY& o) const {
            if (family != o.family) return family < o.family;
            if (device != o.device) return device < o.device;
            if (package != o.package) return package < o.package;
            if (pins != o.pins) return pins < o.pins;
            if (speed != o.speed) return speed < o.speed;
            return part < o.part;
        }
    };
    std::vector<SORT_KEY> keys;
    keys.reserve(list->size());
    const DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW* internal = s_body->get_internal_family_view();
    for (DEV_PART_ENUM part : *list) {
        const DEV_PART_DESC* d = s_body->get_desc_of(part);
        keys.push_back({static_cast<int32_t>(internal->get_internal_family_of(part)), static_cast<int32_t>(d->device),
                        static_cast<int32_t>(d->package), d->pin_count, static_cast<int32_t>(d->speed_grade),
                        dev_part_number(part)});
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i) (*list)[i] = dev_make_part(keys[i].part);
    return appended;
}
