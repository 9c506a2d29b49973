// Part migration: whether and by which kinds (vertical 1, technology 2,
// diagonal 4, non-socket technology 8) a part migrates to others, migration
// paths, checks of migration lists and the unreachable parts of a migration
// group, decided from the catalogue alone.
#include <set>
#include <string>
#include <vector>

#include "dev_debug.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_operating_conditions.h"
#include "dev_part_manager.h"
#include "dev_part_migration.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

const char k_source[] = "ddb/dev/dev_part_manager";

[[noreturn]] void mig_error(const std::string& text) {
    MSG_INTERNAL_ERROR::report(text.c_str(), "DEV", k_source, __LINE__);
}

enum : int { MIG_VERTICAL = 1, MIG_TECHNOLOGY = 2, MIG_DIAGONAL = 4, MIG_NONSOCKET = 8, MIG_ANY = 16 };

const auto k_vertical_support = static_cast<DEV_FAMILY_TRAIT_ENUM>(25);
const auto k_diagonal_support = static_cast<DEV_FAMILY_TRAIT_ENUM>(26);
const auto k_technology_support = static_cast<DEV_FAMILY_TRAIT_ENUM>(27);
const auto k_nonsocket_support = static_cast<DEV_FAMILY_TRAIT_ENUM>(28);
const auto k_variant_support = static_cast<DEV_FAMILY_TRAIT_ENUM>(29);
const auto k_not_migratable = static_cast<DEV_PART_TRAIT_ENUM>(18);
const auto k_engineering_sample = static_cast<DEV_PART_TRAIT_ENUM>(13);
const auto k_forbid_es_with_production = static_cast<DEV_DEVICE_TRAIT_ENUM>(12);
const int k_fbga = 5;

bool debug_migration() {
    static const bool on = cfg_is_on("dev_debug_migration", false);
    return on;
}

bool core_voltage_check() {
    static const bool on = cfg_is_on("dev_part_manager_enable_vertical_migration_core_voltage_check", true);
    return on;
}

// A message with its "%s" places filled in order (names from files are
// never used as a format).
std::string fill(std::string text, const std::string& a, const std::string& b = std::string()) {
    for (const std::string* arg : {&a, &b}) {
        const std::size_t p = text.find("%s");
        if (p == std::string::npos) break;
        text.replace(p, 2, *arg);
    }
    return text;
}

#define MIG_DEBUG(...)                                   \
    do {                                                 \
        if (debug_migration()) dev_debug_printf(__VA_ARGS__); \
    } while (0)

bool valid_part(DEV_PART_ENUM p) {
    return dev_part_number(p) > dev_part_number(DEV_PART_INVALID) &&
           dev_part_number(p) < dev_part_number(DEV_PART_GENERIC);
}

DEV_FAMILY_INFO_MGR_BODY* body() { return DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

const DEV_PART_DESC* part_desc(DEV_PART_ENUM part) {
    const DEV_PART_DESC* d = body()->get_desc_of(part);
    if (d == nullptr) mig_error("CURRENT_PART_DESC != NULL");
    return d;
}

bool family_trait(DEV_FAMILY_ENUM family, DEV_FAMILY_TRAIT_ENUM trait) {
    const DEV_FAMILY_DESC* d = body()->get_desc_of(family);
    return d != nullptr && dev_enum_flag_test(d->traits, trait);
}

bool part_trait(const DEV_PART_DESC* d, DEV_PART_TRAIT_ENUM trait) { return dev_enum_flag_test(d->traits, trait); }

bool device_trait(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait) {
    const int32_t d = static_cast<int32_t>(device);
    if (d <= 0 || d > DEV_CATALOGUE_NUM_DEVICES) return false;
    const DEV_DEVICE_DESC* desc = body()->get_desc_of(device);
    return desc != nullptr && dev_enum_flag_test(desc->traits, trait);
}

std::vector<std::string> words_of(const DEV_DESC_STRING& text) { return dev_name_list_words(text.data(), text.size()); }

// A device name list; the texts name the list in the errors.
bool read_device_list(const DEV_DESC_STRING& text, std::vector<DEV_DEVICE_ENUM>* out, const std::string& unknown,
                      const std::string& only_blanks) {
    if (out == nullptr) mig_error("NULL device vector passed to get_explicit_tech_migration_device_list_for");
    out->clear();
    for (const std::string& name : words_of(text)) {
        if (!dstr_exists_dev_device_enum_by_string(name.c_str())) mig_error(fill(unknown, name));
        out->push_back(dstr_get_dev_device_enum_by_string(name.c_str()));
    }
    if (out->empty() && !text.empty()) mig_error(fill(only_blanks, std::string(text.c_str())));
    return !out->empty();
}

bool device_migration_devices(DEV_DEVICE_ENUM device, std::vector<DEV_DEVICE_ENUM>* out) {
    const DEV_DEVICE_DESC* d = body()->get_desc_of(device);
    if (out == nullptr) mig_error("NULL device vector passed to get_explicit_tech_migration_device_list_for");
    if (d == nullptr) {
        out->clear();
        return false;
    }
    return read_device_list(d->migration_devices, out, "Encountered illegal device %s in MIGRATION_DEVICES list",
                            "Found no valid devices in non-empty MIGRATION_DEVICES list %s");
}

bool device_excludes(DEV_DEVICE_ENUM device, DEV_DEVICE_ENUM other) {
    const DEV_DEVICE_DESC* d = body()->get_desc_of(device);
    if (d == nullptr) return false;
    std::vector<DEV_DEVICE_ENUM> list;
    read_device_list(d->migration_devices_exclude, &list,
                     "Encountered illegal device %s in MIGRATION_DEVICES_EXCLUDE list",
                     "Found no valid devices in non-empty MIGRATION_DEVICES_EXCLUDE list %s");
    for (DEV_DEVICE_ENUM e : list)
        if (e == other) return true;
    return false;
}

bool part_migration_devices(DEV_PART_ENUM part, const DEV_PART_DESC* d, std::vector<DEV_DEVICE_ENUM>* out) {
    // The part's debug name fills the second place of the texts.
    const std::string name = dstr_get_debug_string(part);
    out->clear();
    for (const std::string& w : words_of(d->migration_devices)) {
        if (!dstr_exists_dev_device_enum_by_string(w.c_str()))
            mig_error(fill("Encountered illegal device %s in %s MIGRATION_DEVICES list", w, name));
        out->push_back(dstr_get_dev_device_enum_by_string(w.c_str()));
    }
    if (out->empty() && !d->migration_devices.empty())
        mig_error(fill("Found no valid devices in non-empty %s MIGRATION_DEVICES list %s", name,
                       std::string(d->migration_devices.c_str())));
    return !out->empty();
}

bool part_migration_parts(const DEV_PART_DESC* d, std::vector<DEV_PART_ENUM>* out) {
    if (out == nullptr) mig_error("NULL part vector passed to dev_explicit_migration_part_list_for_part");
    out->clear();
    for (const std::string& w : words_of(d->migration_parts)) {
        if (!dstr_exists_dev_part_enum_by_string(w.c_str()))
            mig_error(fill("Encountered illegal device %s in MIGRATION_PARTS list", w));
        out->push_back(dstr_get_dev_part_enum_by_string(w.c_str()));
    }
    if (out->empty() && !d->migration_parts.empty())
        mig_error(fill("Found no valid parts in non-empty MIGRATION_PARTS list %s", std::string(d->migration_parts.c_str())));
    return !out->empty();
}

template <class T>
bool contains(const std::vector<T>& v, T x) {
    for (const T& e : v)
        if (e == x) return true;
    return false;
}

// Production state in internal family 50: a sample unless device 443 in
// speed grade 12 or 16.
bool is_engineering_sample(DEV_PART_ENUM part) {
    const DEV_PART_DESC* d = part_desc(part);
    if (static_cast<int32_t>(d->device) == 443 &&
        (static_cast<int32_t>(d->speed_grade) == 12 || static_cast<int32_t>(d->speed_grade) == 16))
        return false;
    return part_trait(d, k_engineering_sample);
}

bool same_production_state(DEV_PART_ENUM part1, DEV_PART_ENUM part2) {
    if (!valid_part(part1)) mig_error("(part1 < DEV_PART_GENERIC) && (part1 > DEV_PART_INVALID)");
    if (!valid_part(part2)) mig_error("(part2 < DEV_PART_GENERIC) && (part2 > DEV_PART_INVALID)");
    return is_engineering_sample(part1) == is_engineering_sample(part2);
}

void check_family(DEV_FAMILY_ENUM family) {
    const int32_t f = static_cast<int32_t>(family);
    if (f <= 0 || f > DEV_CATALOGUE_NUM_FAMILIES)
        mig_error("CURRENT_PART_DESC->family > DEV_FAMILY_INVALID && CURRENT_PART_DESC->family < DEV_FAMILY_GENERIC");
}

// The kinds by which the ini lists make `part` reach `q` (2 technology, 1
// vertical), 0 when they do not.
int ini_kinds(DEV_PART_ENUM part, DEV_PART_ENUM q) {
    int kinds = 0;
    const char* q_name = dstr_get_user_string(q);
    const struct {
        const char* key;
        int kind;
    } lists[] = {{"dev_add_to_tech_mig_path", MIG_TECHNOLOGY}, {"dev_add_to_vert_mig_path", MIG_VERTICAL}};
    for (const auto& list : lists) {
        std::string source;
        std::vector<std::string> targets;
        if (!dev_parse_migration_path_value(cfg_get_value(list.key), &source, &targets)) continue;
        if (dstr_get_dev_part_enum_by_string(source.c_str()) != part) continue;
        for (const std::string& t : targets)
            if (t == q_name) kinds |= list.kind;
    }
    return kinds;
}

}  // namespace

std::vector<std::string> dev_name_list_words(const char* text, std::size_t size) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word.push_back(text[i]);
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

bool dev_parse_migration_path_value(const std::string& value, std::string* source, std::vector<std::string>* targets) {
    source->clear();
    targets->clear();
    // The value splits at its first "->" only, so names holding '-' or '>'
    // can be listed.
    const std::size_t arrow = value.find("->");
    if (arrow == std::string::npos) return false;
    const std::string first = value.substr(0, arrow);
    const std::string second = value.substr(arrow + 2);
    const std::size_t begin = first.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    *source = first.substr(begin, first.find(' ', begin) - begin);
    std::string name;
    for (char c : second + ",") {
        if (c == ',' || c == ' ') {
            if (!name.empty()) targets->push_back(name);
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    if (targets->empty()) {
        source->clear();
        return false;
    }
    return true;
}

bool DEV_PART_MANAGER::get_explicit_tech_migration_device_list_for(DEV_DEVICE_ENUM device,
                                                                  std::vector<DEV_DEVICE_ENUM>* devices) const {
    return device_migration_devices(device, devices);
}

int DEV_PART_MANAGER::get_migration_status(DEV_PART_ENUM part, const std::vector<DEV_PART_ENUM>& mig_parts) const {
    if (!valid_part(part)) mig_error("(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)");
    if (mig_parts.empty()) mig_error("Empty mig_parts list passed to get_migration_status");
    const DEV_PART_DESC* pd = part_desc(part);
    check_family(pd->family);
    const bool voltage_check = core_voltage_check();
    int mask = 0;
    if (family_trait(pd->family, k_vertical_support)) mask |= MIG_VERTICAL;
    if (family_trait(pd->family, k_technology_support)) mask |= MIG_TECHNOLOGY;
    if (family_trait(pd->family, k_diagonal_support)) mask |= MIG_DIAGONAL;
    if (family_trait(pd->family, k_nonsocket_support)) mask |= MIG_NONSOCKET;
    const bool variant_support = family_trait(pd->family, k_variant_support);
    if (part_trait(pd, k_not_migratable) || mask == 0) return 0;

    int status = 0;
    for (DEV_PART_ENUM q : mig_parts) {
        MIG_DEBUG("get_migration_status: checking migration %s.", valid_part(q) ? dstr_get_user_string(q) : "");
        if (!valid_part(q)) mig_error("(compared_part_enum < DEV_PART_GENERIC) && (compared_part_enum > DEV_PART_INVALID)");
        const DEV_PART_DESC* qd = part_desc(q);
        const DEV_FAMILY_ENUM compared_family = get_internal_family_view()->get_internal_family_of(q);
        const DEV_DEVICE_ENUM compared_device = qd->device;
        bool reachable = false;
        // Same family: by the part's internal family or its own listed one
        // (a family-13 part compared with itself).
        if (compared_family == pd->family || qd->family == pd->family) {
            if (!part_trait(qd, k_not_migratable) && !device_excludes(pd->device, compared_device)) {
                std::vector<DEV_DEVICE_ENUM> own_devices;
                bool admission = true;
                if (compared_device != pd->device && part_migration_devices(part, pd, &own_devices))
                    admission = contains(own_devices, compared_device);
                if ((mask & MIG_DIAGONAL) && admission && static_cast<int>(pd->package) == k_fbga &&
                    static_cast<int>(qd->package) == k_fbga) {
                    reachable = true;
                    status |= MIG_DIAGONAL;
                }
                bool sample_restriction = device_trait(pd->device, k_forbid_es_with_production) ||
                                          device_trait(compared_device, k_forbid_es_with_production);
                if (static_cast<int>(compared_family) == 50) {
                    if (same_production_state(part, q)) {
                        sample_restriction = false;
                    } else {
                        admission = false;
                    }
                }
                if ((mask & MIG_VERTICAL) && admission) {
                    bool ok = (variant_support || pd->family_variant == qd->family_variant) &&
                              pd->package == qd->package && pd->pin_count == qd->pin_count &&
                              pd->package_ddb_file_name_suffix == qd->package_ddb_file_name_suffix;
                    if (ok && voltage_check) {
                        DEV_OPERATING_CONDITIONS oc;
                        ok = oc.get_default_voltage(part) == oc.get_default_voltage(q);
                    }
                    if (ok && sample_restriction)
                        ok = part_trait(pd, k_engineering_sample) == part_trait(qd, k_engineering_sample);
                    if (ok) {
                        reachable = true;
                        status |= MIG_VERTICAL;
                    }
                }
            }
        } else if (mask & MIG_TECHNOLOGY) {
            std::vector<DEV_FAMILY_ENUM> families;
            if (!DEV_FAMILY_MANAGER().get_tech_migration_families_of(pd->family, &families) || families.empty())
                MSG_INTERNAL_ERROR::reportf("DEV", k_source, __LINE__,
                                            "get_migration_status: Tech migr. supported for %s, but found no tech "
                                            "migr. families marked for it (MIGRATION_DEVICES list).",
                                            dstr_get_user_string(pd->family));
            if (contains(families, compared_family)) {
                MIG_DEBUG("get_migration_status: checking tech migration %s.", dstr_get_user_string(q));
                std::vector<DEV_DEVICE_ENUM> device_list;
                std::vector<DEV_DEVICE_ENUM> own_devices;
                std::vector<DEV_PART_ENUM> own_parts;
                const bool has_device_list = device_migration_devices(pd->device, &device_list);
                const bool excluded = device_excludes(pd->device, compared_device);
                const bool in_parts = part_migration_parts(pd, &own_parts) && contains(own_parts, q);
                const bool admitted =
                    (has_device_list && contains(device_list, compared_device) && !excluded) ||
                    (!has_device_list && pd->num_of_lcells == qd->num_of_lcells && pd->num_of_lcells != 0 &&
                     !excluded) ||
                    (compared_device != pd->device && part_migration_devices(part, pd, &own_devices) &&
                     contains(own_devices, compared_device)) ||
                    in_parts;
                if (admitted && !part_trait(qd, k_not_migratable) &&
                    family_trait(compared_family, k_technology_support) && pd->package == qd->package) {
                    if (pd->pin_count == qd->pin_count) {
                        reachable = true;
                        status |= MIG_TECHNOLOGY;
                    } else if ((mask & MIG_NONSOCKET) && family_trait(compared_family, k_nonsocket_support) &&
                               in_parts) {
                        reachable = true;
                        status |= MIG_NONSOCKET;
                    }
                }
            }
        }
        if (!reachable) {
            const int kinds = ini_kinds(part, q);
            if (kinds == 0) return 0;
            status |= kinds;
        }
    }
    return status;
}

int DEV_PART_MANAGER::get_migration_path(DEV_PART_ENUM part, std::vector<DEV_PART_ENUM>& mig_parts, bool installed,
                                         const std::vector<DEV_FAMILY_ENUM>* to_families, int mig_filter,
                                         bool exclude_not_listed) const {
    if (!valid_part(part)) mig_error("part_enum > DEV_PART_INVALID && part_enum < DEV_PART_GENERIC");
    if (!mig_parts.empty()) mig_error("mig_parts list passed to get_migration_path must be empty");
    const DEV_PART_DESC* pd = part_desc(part);
    const int32_t f = static_cast<int32_t>(pd->family);
    if (f <= 0 || f > DEV_CATALOGUE_NUM_FAMILIES)
        mig_error("CURRENT_FAMILY > DEV_FAMILY_INVALID && CURRENT_FAMILY < DEV_FAMILY_GENERIC");
    int mask = 0;
    if (family_trait(pd->family, k_vertical_support)) mask |= MIG_VERTICAL;
    if (family_trait(pd->family, k_technology_support)) mask |= MIG_TECHNOLOGY;
    if (family_trait(pd->family, k_diagonal_support)) mask |= MIG_DIAGONAL;
    int result = 0;
    if (!part_trait(pd, k_not_migratable) && mask != 0) {
        std::vector<DEV_FAMILY_ENUM> families;
        if (to_families != nullptr) {
            families = *to_families;
        } else if (mask & MIG_TECHNOLOGY) {
            if (!DEV_FAMILY_MANAGER().get_tech_migration_families_of(pd->family, &families) || families.empty())
                MSG_INTERNAL_ERROR::reportf("DEV", k_source, __LINE__,
                                            "get_migration_path: Tech migr. supported for %s, but found no tech "
                                            "migr. families marked for it (MIGRATION_DEVICES list).",
                                            dstr_get_user_string(pd->family));
            families.push_back(pd->family);
        } else {
            families.push_back(pd->family);
        }
        if (families.empty()) mig_error("Empty to_families list passed to get_migration_path");
        std::vector<DEV_PART_ENUM> candidates;
        std::set<int32_t> accepted;
        for (DEV_FAMILY_ENUM family : families) {
            if (!filter_part_list(&candidates, dstr_get_debug_string(family), "any", "", "", "", exclude_not_listed,
                                  installed)) {
                MIG_DEBUG("Warning, no parts available for family %s", dstr_get_user_string(family));
                continue;
            }
            for (DEV_PART_ENUM p : candidates) {
                const int s = get_migration_status(part, std::vector<DEV_PART_ENUM>(1, p));
                if (s == 0) continue;
                if (device_is_installed(part_desc(p)->device, DEV_PART_INVALID) != installed) {
                    MIG_DEBUG("get_migration_path() rejected %s", dstr_get_debug_string(p));
                    continue;
                }
                if (mig_filter != MIG_ANY && (mig_filter & s) == 0) {
                    MIG_DEBUG("get_migration_path() rejected %s because it failed mig_filter", dstr_get_debug_string(p));
                    continue;
                }
                MIG_DEBUG("get_migration_path() adding mig part %s to return returned list", dstr_get_debug_string(p));
                result |= s;
                if (accepted.insert(dev_part_number(p)).second) mig_parts.push_back(p);
            }
        }
    }
    if (debug_migration())
        for (std::size_t i = 0; i < mig_parts.size(); ++i)
            dev_debug_printf("get_migration_path()'s resulting mig_part[%d] =  %s", static_cast<int>(i),
                             dstr_get_debug_string(mig_parts[i]));
    return result;
}

bool DEV_PART_MANAGER::migration_is_valid(DEV_PART_ENUM part, const std::vector<DEV_PART_ENUM>& mig_parts,
                                          std::vector<DEV_PART_ENUM>* nonmigratable,
                                          std::vector<DEV_PART_ENUM>* conflicts) const {
    if (!valid_part(part)) mig_error("(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)");
    bool result = true;
    if (nonmigratable != nullptr) nonmigratable->clear();
    std::set<int32_t> conflicting;
    for (std::size_t i = 0; i < mig_parts.size(); ++i) {
        const DEV_PART_ENUM p = mig_parts[i];
        if (get_migration_status(part, std::vector<DEV_PART_ENUM>(1, p)) == 0) {
            if (nonmigratable != nullptr) nonmigratable->push_back(p);
            result = false;
            continue;
        }
        for (std::size_t j = i + 1; j < mig_parts.size(); ++j) {
            const DEV_PART_ENUM q = mig_parts[j];
            if (get_migration_status(part, std::vector<DEV_PART_ENUM>(1, q)) != 0 &&
                get_migration_status(p, std::vector<DEV_PART_ENUM>(1, q)) == 0) {
                conflicting.insert(dev_part_number(p));
                conflicting.insert(dev_part_number(q));
                result = false;
            }
        }
    }
    if (conflicts != nullptr && !conflicting.empty()) {
        conflicts->clear();
        for (int32_t n : conflicting) conflicts->push_back(dev_make_part(n));
    }
    return result;
}

void DEV_PART_MANAGER::get_nonmigratable_parts_within_migration_group(DEV_PART_ENUM part,
                                                                      std::vector<DEV_PART_ENUM>& out, bool installed,
                                                                      const std::vector<DEV_FAMILY_ENUM>* to_families) const {
    out.clear();
    if (!valid_part(part)) mig_error("part_enum > DEV_PART_INVALID && part_enum < DEV_PART_GENERIC");
    const DEV_PART_DESC* pd = part_desc(part);
    const int32_t d = static_cast<int32_t>(pd->device);
    if (d <= 0 || d > DEV_CATALOGUE_NUM_DEVICES)
        mig_error("CURRENT_DEVICE > DEV_DEVICE_INVALID && CURRENT_DEVICE < DEV_DEVICE_GENERIC");
    const int32_t f = static_cast<int32_t>(pd->family);
    if (f <= 0 || f > DEV_CATALOGUE_NUM_FAMILIES)
        mig_error("CURRENT_FAMILY > DEV_FAMILY_INVALID && CURRENT_FAMILY < DEV_FAMILY_GENERIC");
    std::vector<DEV_PART_ENUM> reachable_list;
    get_migration_path(part, reachable_list, installed, to_families, MIG_ANY, true);
    std::set<int32_t> reachable;
    for (DEV_PART_ENUM m : reachable_list) {
        reachable.insert(dev_part_number(m));
        MIG_DEBUG("nonmigratable_group of %s preexisting migratable inserted %s", dstr_get_user_string(part),
                  dstr_get_user_string(m));
    }
    std::vector<DEV_PART_ENUM> group;
    filter_part_list(&group, dstr_get_debug_string(pd->family), dstr_get_debug_string(pd->device), "", "", "", true,
                     installed);
    for (DEV_PART_ENUM g : group) {
        if (g == part) continue;
        std::vector<DEV_PART_ENUM> companions;
        get_migration_path(g, companions, installed, to_families, MIG_ANY, true);
        for (DEV_PART_ENUM m : companions) {
            if (reachable.count(dev_part_number(m))) {
                MIG_DEBUG("nonmigratable_group of %s rejecting %s companion of %s because it migrates",
                          dstr_get_user_string(part), dstr_get_user_string(m), dstr_get_user_string(g));
                break;
            }
            if (contains(out, m)) {
                MIG_DEBUG("nonmigratable_group of %s rejecting %s companion of %s because it's already in return list",
                          dstr_get_user_string(part), dstr_get_user_string(m), dstr_get_user_string(g));
                break;
            }
            out.push_back(m);
        }
    }
}
