// DEV_PATH: candidate names of the device-database files, tried in order
// with one existence test each; the first existing candidate ends a search.
#include "dev_path.h"

#include <sys/stat.h>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_debug.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

// Read once from the configuration during static initialisation, off by default; it controls the
// trace lines of the searches below.
bool s_debug_path = cfg_is_on("dev_debug_path", false);

// One past the last catalogue entry, used as an exclusive upper bound: the checks accept 1 up to
// the catalogue count and reject 0 and the generic value.
const int k_generic_family = DEV_CATALOGUE_NUM_FAMILIES + 1;
const int k_generic_device = DEV_CATALOGUE_NUM_DEVICES + 1;
const DEV_FAMILY_TRAIT_ENUM k_use_base_family_ddb_path = static_cast<DEV_FAMILY_TRAIT_ENUM>(46);
const DEV_DEVICE_TRAIT_ENUM k_use_virtual_dev_name_for_fdi = static_cast<DEV_DEVICE_TRAIT_ENUM>(15);
const DEV_PART_TRAIT_ENUM k_engineering_sample = static_cast<DEV_PART_TRAIT_ENUM>(13);
const DEV_PART_TRAIT_ENUM k_uses_part_specific_dev_files = static_cast<DEV_PART_TRAIT_ENUM>(22);
const DEV_PART_TRAIT_ENUM k_is_low_power_part = static_cast<DEV_PART_TRAIT_ENUM>(28);
const DEV_BASIC_INFO_STRING_DATA_ENUM k_power_name_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14);

DEV_FAMILY_INFO_MGR_BODY* body() { return DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

std::string lower(std::string text) {
    gen_tolower(text);
    return text;
}

// Ignores case, so "HDR" and "hdr" take the same branches. The spelling still matters in
// extension_name, which uses the kind as the caller wrote it.
bool is_kind(const char* kind, const char* name) { return gen_stricmp(kind, name) == 0; }

bool is_one_of(const char* kind, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (is_kind(kind, name)) return true;
    return false;
}

// A path whose status cannot be read counts as no directory; the mode is looked at after the
// status call has succeeded.
bool is_directory(const std::string& path) {
    FIO_FILE_STATUS status;
    return FIO_FILE_SYSTEM::status(FIO_PATH(path), &status) && S_ISDIR(status.mode);
}

// A result of 0 means the device has no base; callers test for it before using the value.
DEV_DEVICE_ENUM base_device_of(DEV_DEVICE_ENUM device) { return body()->get_desc_of(device)->base_device; }

bool is_real_device(DEV_DEVICE_ENUM device) {
    const int d = static_cast<int>(device);
    return d >= 1 && d <= DEV_CATALOGUE_NUM_DEVICES;
}

// One search: the directory it set, the candidates it tries and its default.
class CANDIDATES {
public:
    // File names are appended to the directory as it stands, so it must already end in a
    // separator. The kind is kept as a pointer and must outlive this object.
    CANDIDATES(FIO_PATH* ret_path, const std::string& directory, const char* kind)
        : m_ret_path(ret_path), m_directory(directory), m_kind(kind) {}

    // "<base><pieces>_<kind>.ddb", lower case.
    std::string database_name(const std::string& base) const { return lower(base + "_" + m_kind) + ".ddb"; }
    // "<base><pieces>.<kind>", the kind unchanged.
    std::string extension_name(const std::string& base) const { return base + "." + m_kind; }

    bool try_name(const std::string& file_name) {
        const FIO_PATH candidate(m_directory + file_name);
        if (s_debug_path)
            dev_debug_printf("Checking if %s exists for %s-type file", candidate.fullpath().c_str(), m_kind);
        // A miss leaves the result path untouched, so a chain of tries writes it at the first hit
        // or in fail_with.
        if (!FIO_FILE_SYSTEM::exists(candidate)) return false;
        *m_ret_path = candidate;
        return true;
    }
    bool try_database(const std::string& base) { return try_name(database_name(base)); }
    bool try_extension(const std::string& base) { return try_name(extension_name(base)); }
    // The database spelling wins when both files exist. For base "ddb_x" and kind "pad" the order
    // is "ddb_x_pad.ddb", then "ddb_x.pad".
    bool try_both(const std::string& base) { return try_database(base) || try_extension(base); }

    // Leaves the default name in the result path; the search's false.
    bool fail_with(const std::string& file_name) {
        *m_ret_path = FIO_PATH(m_directory + file_name);
        return false;
    }

private:
    FIO_PATH* m_ret_path;
    std::string m_directory;
    const char* m_kind;
};

// Gives the stem of a family's file names. A family with the trait borrows the name of its base
// family, but keeps its own name when the manager reports no base (0).
std::string family_base_of(DEV_FAMILY_ENUM family) {
    DEV_FAMILY_ENUM named = family;
    if (dev_enum_flag_test(body()->get_desc_of(family)->traits, k_use_base_family_ddb_path)) {
        const DEV_FAMILY_ENUM base = DEV_FAMILY_MANAGER().get_base_family_enum(family);
        if (static_cast<int>(base) != 0) named = base;
    }
    return lower(std::string("ddb_") + dstr_get_debug_string(named));
}

std::string family_directory_of(DEV_FAMILY_ENUM family) {
    std::string dir;
    body()->get_ddb_fullpath_of(family, &dir);
    return dir;
}

void check_common(const FIO_PATH* ret_path, const char* file_type_str) {
    VX_ASSERT_TEXT(ret_path != nullptr, "ret_path != NULL");
    VX_ASSERT_TEXT(file_type_str != nullptr, "file_type_str != NULL");
}

void check_device(DEV_DEVICE_ENUM device) {
    const int d = static_cast<int>(device);
    VX_ASSERT_TEXT(d < k_generic_device, "device < DEV_DEVICE_GENERIC");
    VX_ASSERT_TEXT(d > 0, "device > DEV_DEVICE_INVALID");
}

}  // namespace

void DEV_PATH::set_debug_path_for_test(bool on) { s_debug_path = on; }

bool DEV_PATH::is_pdb_file(const FIO_PATH& path) { return gen_stricmp(path.extension().c_str(), "ddb") == 0; }

void DEV_PATH::get_ddb_path_of(DEV_FAMILY_ENUM family, FIO_PATH* ret_path) {
    VX_ASSERT_TEXT(ret_path != nullptr, "ret_path != NULL");
    *ret_path = FIO_PATH(family_directory_of(family));
}

// Picks the subfolder of the family directory that holds the data. A real device with a real base
// looks in the base's folder, so devices sharing a base share a folder; otherwise the folder is
// `name`. When that subfolder does not exist, the family directory itself is returned.
std::string DEV_PATH::get_data_directory_of(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device,
                                            const std::string& name) {
    const int f = static_cast<int>(family);
    VX_ASSERT_TEXT(f < k_generic_family, "external_family_enum < DEV_FAMILY_GENERIC");
    VX_ASSERT_TEXT(f > 0, "external_family_enum > DEV_FAMILY_INVALID");
    std::string folder = name;
    if (is_real_device(device)) {
        const DEV_DEVICE_ENUM base = base_device_of(device);
        if (is_real_device(base)) folder = dstr_get_debug_string(base);
    }
    const std::string dir = family_directory_of(family);
    const std::string sub = dir + lower(folder);
    // An empty folder name would make `sub` equal to the family directory, which would pass the
    // directory test and gain a second slash.
    if (!folder.empty() && is_directory(sub)) return sub + "/";
    return dir;
}

// Composes a name without testing that the file exists. Device 0 makes the folder come from
// `name`: "ABC" gives "abc/ddb_abc.ddb" under the family directory if folder "abc" exists, else
// "ddb_abc.ddb" directly in it.
void DEV_PATH::build_family_level_file_path(DEV_FAMILY_ENUM family, const std::string& name, FIO_PATH* ret_path,
                                            bool with_extension) {
    VX_ASSERT_TEXT(ret_path != nullptr, "ret_path != NULL");
    std::string path = get_data_directory_of(family, static_cast<DEV_DEVICE_ENUM>(0), name);
    path += lower("ddb_" + name);
    if (with_extension) path += ".ddb";
    *ret_path = FIO_PATH(path);
}

// For a real device the folder follows the device, or its base, while the file name still comes
// from `name`. No extension is added and existence is not tested.
void DEV_PATH::build_device_level_file_path(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device,
                                            const std::string& name, FIO_PATH* ret_path) {
    VX_ASSERT_TEXT(ret_path != nullptr, "ret_path != NULL");
    std::string path = is_real_device(device)
                           ? get_data_directory_of(family, device, dstr_get_debug_string(device))
                           : get_data_directory_of(family, static_cast<DEV_DEVICE_ENUM>(0), name);
    path += lower("ddb_" + name);
    *ret_path = FIO_PATH(path);
}

// The family-level search, also the last resort of the device-level one for part_info and rsi.
// Pieces and flags affect part_info alone; the other kinds go straight to the plain family name.
// `first` and `second` may be null, which skips their candidates.
bool DEV_PATH::get_existing_device_file_path(DEV_FAMILY_ENUM external_family, DEV_FAMILY_ENUM internal_family,
                                             const char* file_type_str, FIO_PATH* ret_path, bool hhp,
                                             bool transceiver, const char* first, const char* second) {
    const int ef = static_cast<int>(external_family);
    const int inf = static_cast<int>(internal_family);
    VX_ASSERT_TEXT(ef < k_generic_family, "external_family < DEV_FAMILY_GENERIC");
    VX_ASSERT_TEXT(ef > 0, "external_family > DEV_FAMILY_INVALID");
    VX_ASSERT_TEXT(inf < k_generic_family, "internal_family < DEV_FAMILY_GENERIC");
    VX_ASSERT_TEXT(inf > 0, "internal_family > DEV_FAMILY_INVALID");
    check_common(ret_path, file_type_str);

    const bool part_info = is_kind(file_type_str, "part_info");
    if (!part_info && !is_one_of(file_type_str, {"hdr", "pad", "rsi", "lei", "net", "pwr", "blkrba"}))
        VX_INTERNAL_ERRORF("%s device file type not supported by get_existing_device_file_path for family",
                           file_type_str);

    // The two families play different roles: the external one decides the directory, the internal
    // one the file names inside it.
    CANDIDATES c(ret_path, family_directory_of(external_family), file_type_str);
    const std::string base = family_base_of(internal_family);
    // The order is the priority, so moving a line changes which file wins. With transceiver on,
    // hhp off, first "a" and second "b", the suffixes tried are _a_hs_xcvr, _a, _b_hs_xcvr, _b,
    // _hs_xcvr and then none, each in both spellings.
    if (part_info) {
        if (transceiver && first && c.try_both(base + "_" + first + "_hs_xcvr")) return true;
        if (first && c.try_both(base + "_" + first)) return true;
        if (hhp && transceiver && c.try_both(base + "_hhp_hs_xcvr")) return true;
        if (hhp && c.try_both(base + "_hhp")) return true;
        if (transceiver && second && c.try_both(base + "_" + second + "_hs_xcvr")) return true;
        if (second && c.try_both(base + "_" + second)) return true;
        if (transceiver && c.try_both(base + "_hs_xcvr")) return true;
    }
    if (c.try_both(base)) return true;
    if (s_debug_path)
        dev_debug_printf("None of the legal %s files for %s is installed", file_type_str,
                         dstr_get_user_string(internal_family));
    // Whatever more specific names were tried, the path left behind on failure is the plain
    // database name of the family.
    return c.fail_with(c.database_name(base));
}

// With both flags off, part_info still tries the names with `first` and `second` before the plain
// one.
bool DEV_PATH::get_existing_device_file_path(DEV_FAMILY_ENUM external_family, DEV_FAMILY_ENUM internal_family,
                                             const char* file_type_str, FIO_PATH* ret_path, const char* first,
                                             const char* second) {
    return get_existing_device_file_path(external_family, internal_family, file_type_str, ret_path, false, false,
                                         first, second);
}

// Searches for one device without falling back to its base; the callers do that by calling again.
// The names go from specific to general: the piece, the speed grade, the plain device name, the
// power name for pwr, then the family level for part_info and rsi.
bool DEV_PATH::search_device_files(DEV_DEVICE_ENUM device, const char* file_type_str, FIO_PATH* ret_path,
                                   DEV_SPEED_ENUM speed_grade, bool hhp, bool transceiver, const char* piece,
                                   const DEV_BASIC_INFO* basic_info) {
    check_device(device);
    check_common(ret_path, file_type_str);
    const bool is_device = is_kind(file_type_str, "device");
    const bool part_info = is_kind(file_type_str, "part_info");
    const bool pwr = is_kind(file_type_str, "pwr");
    if (!is_device && !is_one_of(file_type_str, {"hdr", "pad", "pwr", "rsi", "part_info"}))
        VX_INTERNAL_ERRORF("%s device file type not supported by get_existing_device_file_path for device",
                           file_type_str);

    const DEV_FAMILY_ENUM external = DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW().get_external_family_of(device);
    CANDIDATES c(ret_path, get_data_directory_of(external, device, dstr_get_debug_string(device)), file_type_str);
    const std::string base = lower(std::string("ddb_") + dstr_get_debug_string(device));

    std::string power_base;
    // The pwr kind needs the basic info, because a second stem can come from a name stored there.
    // The other kinds do not read it, so the part search can pass null.
    if (pwr) {
        VX_ASSERT_TEXT(basic_info != nullptr, "basic_info");
        std::string power_name;
        if (basic_info->get_string_data(k_power_name_key, &power_name)) power_base = lower("ddb_" + power_name);
    }
    std::string speed_piece;
    // Speed grade 0 means none given; the empty piece then drops the speed candidate here and
    // becomes null for the family search.
    if (static_cast<int>(speed_grade) != 0) speed_piece = lower(dstr_get_user_string(speed_grade));

    // The device kind has a single candidate, the file name recorded in the descriptor, so neither
    // the stem nor the kind takes part in its name.
    if (is_device) {
        const std::string file_name = body()->get_desc_of(device)->file_name.c_str();
        if (c.try_name(file_name)) return true;
        return c.fail_with(file_name);
    }
    if (part_info && piece && c.try_both(base + "_" + piece)) return true;
    if (part_info && !speed_piece.empty() && c.try_both(base + "_" + speed_piece)) return true;
    if (c.try_both(base)) return true;
    if (!power_base.empty() && c.try_both(power_base)) return true;
    if (part_info || is_kind(file_type_str, "rsi")) {
        // part_info uses the external family for both directory and names, while rsi takes its
        // names from the internal family.
        const DEV_FAMILY_ENUM internal =
            part_info ? external : DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW().get_internal_family_of(device);
        // On failure this call has already written the family's default name to ret_path; the
        // fail_with below replaces it with the device's.
        if (get_existing_device_file_path(external, internal, file_type_str, ret_path, hhp, transceiver, piece,
                                          speed_piece.empty() ? nullptr : speed_piece.c_str()))
            return true;
    }
    return c.fail_with(c.database_name(base));
}

// Searches for one part, with names built for `device`; 0 selects the part's own device, and the
// caller passes the base device for a second round. Kinds other than pkg go on to the device-level
// files when no part-level file exists.
bool DEV_PATH::search_part_files(DEV_PART_ENUM part, const char* file_type_str, FIO_PATH* ret_path, bool hhp,
                                 bool transceiver, DEV_DEVICE_ENUM device) {
    const int p = dev_part_number(part);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC), "part < DEV_PART_GENERIC");
    VX_ASSERT_TEXT(p > dev_part_number(DEV_PART_INVALID), "part > DEV_PART_INVALID");
    check_common(ret_path, file_type_str);
    const bool hdr = is_kind(file_type_str, "hdr");
    const bool part_info = is_kind(file_type_str, "part_info");
    const bool pkg = is_kind(file_type_str, "pkg");
    if (!hdr && !part_info && !pkg && !is_kind(file_type_str, "pad"))
        VX_INTERNAL_ERRORF("%s device file type not supported by get_existing_device_file_path for part",
                           file_type_str);

    const DEV_PART_DESC* desc = body()->get_desc_of(part);
    if (static_cast<int>(device) == 0) device = desc->device;
    // HDR files belong to devices, so the request goes to the device search. On failure the path
    // is left empty, unlike the other kinds, which leave a default name.
    if (hdr) {
        if (get_existing_device_file_path(device, file_type_str, ret_path, nullptr)) return true;
        *ret_path = FIO_PATH();
        return false;
    }
    DEV_PART_MANAGER parts;
    const DEV_FAMILY_ENUM external = DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW().get_external_family_of(part);
    CANDIDATES c(ret_path, get_data_directory_of(external, device, dstr_get_debug_string(device)), file_type_str);
    std::string base;
    // Either the part names the file, or device, package and pin count together do, so parts
    // agreeing in those three share files. Device "D", package "P" and 100 pins give "ddb_dp100".
    if (part_info || parts.test_part_trait_of(part, k_uses_part_specific_dev_files)) {
        base = lower(std::string("ddb_") + dstr_get_debug_string(part));
    } else {
        // The longest int in decimal takes 11 characters and a terminator, so 16 bytes are enough.
        char pins[16];
        std::snprintf(pins, sizeof pins, "%d", desc->pin_count);
        base = lower(std::string("ddb_") + dstr_get_debug_string(device) + dstr_get_debug_string(desc->package) +
                     pins);
        // Appended after the lower-casing, so the suffix keeps its case in the extension spelling;
        // database_name lowers the whole name again.
        if (pkg) base += desc->package_ddb_file_name_suffix.c_str();
    }

    // Gives part_info its plain name ahead of the ES one. For the other kinds the ES name comes
    // first.
    if (part_info && c.try_both(base)) return true;
    const bool es = parts.test_part_trait_of(part, k_engineering_sample);
    // An engineering sample tries its own file in the database spelling alone: stem "ddb_dp100"
    // and kind "pad" give "ddb_dp100es_pad.ddb".
    if (es && c.try_database(base + "es")) {
        dev_debug_printf("Using ES modifier for %s file", file_type_str);
        return true;
    }
    if (c.try_both(base)) return true;
    // A pkg search ends at the part level; search_device_files does not accept that kind and would
    // raise an internal error.
    if (!pkg) {
        // Only part_info makes use of this piece, at device level and again at family level, where
        // it arrives as `first` and ranks above the speed grade.
        const char* piece = parts.test_part_trait_of(part, k_is_low_power_part) ? "lp" : nullptr;
        if (search_device_files(device, file_type_str, ret_path, desc->speed_grade, hhp, transceiver, piece,
                                nullptr))
            return true;
    }
    // Replaces any default the device search left. An engineering sample reports its ES name, even
    // though the plain one was tried as well.
    return c.fail_with(c.database_name(es ? base + "es" : base));
}

// Runs the part search for the part's own device, then for its base device if it has one. A true
// result leaves the existing file in ret_path.
bool DEV_PATH::get_existing_device_file_path(DEV_PART_ENUM part, const char* file_type_str, FIO_PATH* ret_path,
                                             bool hhp, bool transceiver) {
    if (search_part_files(part, file_type_str, ret_path, hhp, transceiver, static_cast<DEV_DEVICE_ENUM>(0)))
        return true;
    const DEV_DEVICE_ENUM base = base_device_of(body()->get_desc_of(part)->device);
    // HDR files are not taken from the base device, so a device without one fails instead of
    // getting the base's.
    if (!is_kind(file_type_str, "hdr") && static_cast<int>(base) != 0) {
        if (s_debug_path) dev_debug_printf("Trying base device %s", dstr_get_debug_string(base));
        // Stems made from the device now carry the base's name, while stems made from the part
        // stay the same. If this round fails too, ret_path holds the default name of the base
        // round.
        if (search_part_files(part, file_type_str, ret_path, hhp, transceiver, base)) return true;
    }
    if (s_debug_path)
        dev_debug_printf("None of the legal %s files for %s is installed", file_type_str, dstr_get_user_string(part));
    return false;
}

// The same two rounds for a bare device, with no speed grade, flags or piece. `basic_info` may be
// null except for the pwr kind.
bool DEV_PATH::get_existing_device_file_path(DEV_DEVICE_ENUM device, const char* file_type_str, FIO_PATH* ret_path,
                                             const DEV_BASIC_INFO* basic_info) {
    check_device(device);
    check_common(ret_path, file_type_str);
    const DEV_SPEED_ENUM no_speed = static_cast<DEV_SPEED_ENUM>(0);
    if (search_device_files(device, file_type_str, ret_path, no_speed, false, false, nullptr, basic_info))
        return true;
    const DEV_DEVICE_ENUM base = base_device_of(device);
    if (!is_kind(file_type_str, "hdr") && static_cast<int>(base) != 0) {
        if (s_debug_path) dev_debug_printf("Trying base device %s", dstr_get_debug_string(base));
        // The same basic info is passed again, so for pwr the stored power name is tried in this
        // round as well, after the base device's own name.
        if (search_device_files(base, file_type_str, ret_path, no_speed, false, false, nullptr, basic_info))
            return true;
    }
    if (s_debug_path)
        dev_debug_printf("None of the legal %s files for %s is installed", file_type_str,
                         dstr_get_user_string(device));
    // ret_path still holds a default name that was not found: the base device's if the second
    // round ran, otherwise the device's own.
    return false;
}

// Devices with a common base share one cache name unless the trait asks for their own. With base
// B, device D gives "B" when the trait is off and "D" when it is on; without a base it is "D"
// either way.
std::string DEV_PATH::get_device_name_for_fdi_cache(DEV_DEVICE_ENUM device) {
    VX_ASSERT_TEXT(static_cast<int>(device) != 0, "DEVICE_ENUM != DEV_DEVICE_INVALID");
    const DEV_DEVICE_DESC* desc = body()->get_desc_of(device);
    if (static_cast<int>(desc->base_device) != 0 &&
        !dev_enum_flag_test(desc->traits, k_use_virtual_dev_name_for_fdi))
        return dstr_get_debug_string(desc->base_device);
    return dstr_get_debug_string(device);
}
