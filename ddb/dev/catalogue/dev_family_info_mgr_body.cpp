// The catalogue body: construction, the fixed-table lookups, lazy descriptor
// lookups, archive paths with their fallback chain, adoption of loaded
// descriptors, output preparation and the fastest-part traits.
#include "dev_family_info_mgr_body.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string_view>
#include <new>
#include <vector>

#include "basicutil.h"
#include "dev_archive.h"
#include "dev_catalogue_pdb.h"
#include "dev_debug.h"
#include "dev_family_info_kinds.h"
#include "diagpost.h"
#include "regressmode.h"
#include "startupopts.h"

namespace {

// Read once when the library is loaded.
const bool s_debug_family_info = cfg_is_on("dev_debug_family_info");

// The regression-test key, a process-wide string that lives from library
// load to unload.
const std::string* const s_regression_key = new std::string("DEV_FAMILY_INFO_FILE");
// The key is held through a plain pointer, so nothing frees it by itself; this object's destructor
// does so along with the library's other statics. leave_regression_note dereferences the pointer
// and must not run after that.
struct REGRESSION_KEY_RELEASE {
    ~REGRESSION_KEY_RELEASE() { delete s_regression_key; }
} s_regression_key_release;
const char* const s_regression_section = "General Section";

// The body lives in static storage, built on first use.
bool s_body_built = false;
// Raw bytes with the body's alignment, so loading the library constructs nothing. get_instance
// builds the body in place, and its destructor has to be called by hand.
alignas(DEV_FAMILY_INFO_MGR_BODY) unsigned char s_body_storage[sizeof(DEV_FAMILY_INFO_MGR_BODY)];

// Registered by get_instance once the body stands. The flag is cleared before the destructor runs,
// so a repeated call returns at once.
void destroy_body_at_exit() {
    if (!s_body_built) return;
    s_body_built = false;
    reinterpret_cast<DEV_FAMILY_INFO_MGR_BODY*>(s_body_storage)->~DEV_FAMILY_INFO_MGR_BODY();
}

// Family values are handled as plain numbers here: 0 is the invalid value,
// 1..DEV_CATALOGUE_NUM_FAMILIES are the families, and the number after those is the generic value,
// which stands for all families together.
int32_t fam(DEV_FAMILY_ENUM f) { return static_cast<int32_t>(f); }

// Puts an adopted descriptor into its slot: an empty slot takes it; a filled
// slot takes it in place of the old one (deleted) when replacing, else keeps
// its own and the adopted one is deleted. True when the slot was empty, so the
// caller counts the new entry.
template <class DESC>
bool adopt_into_slot(DESC*& slot, DESC* d, bool replace) {
    // Ownership of the descriptor passes to this function in each case: afterwards it is either in
    // the slot or deleted, so the caller must read what it needs from it beforehand.
    if (!slot) {
        slot = d;
        return true;
    }
    if (replace) {
        // Pointers to the old descriptor that get_desc_of handed out earlier end here, so callers
        // must fetch them again after a replacing load.
        delete slot;
        slot = d;
    } else {
        delete d;
    }
    // The slot was already counted when it was first filled, so false keeps the per-family counts
    // from growing on a reload.
    return false;
}

// Accepts any number, so messages can pass the family unchecked; the generic value lies outside
// the range and reads as "all".
const char* family_user_name(int32_t family) {
    if (family > 0 && family <= DEV_CATALOGUE_NUM_FAMILIES) return dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(family));
    return "all";
}

bool has_ddb_extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory. For "/a.b/file" the dot is at 2 and the
    // slash at 4, so the path has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    // The comparison ignores letter case, so "x.DDB" passes as well.
    return gen_stricmp(path.c_str() + dot + 1, "ddb") == 0;
}

// Uses the same dot rule as has_ddb_extension: "d/ddb_x_parts.ddb" becomes "d/ddb_x_parts", while
// "/a.b/file" comes back unchanged.
std::string strip_extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

void leave_regression_note(const char* prefix, int32_t family) {
    std::string value;
    // Notes are written only when the test key already has a value; otherwise nothing is recorded.
    if (!tst_get_value(s_regression_section, s_regression_key->c_str(), value)) return;
    std::string note = prefix;
    if (family == DEV_CATALOGUE_NUM_FAMILIES + 1)
        note += "GENERIC_FAMILY";
    else if (family > 0 && family <= DEV_CATALOGUE_NUM_FAMILIES)
        note += dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(family));
    else
        note += "INVALID_FAMILY";
    // The note replaces the whole previous value, so after several notes only the last remains.
    // With the prefix "ASCII data loaded for " and the generic value it reads "ASCII data loaded
    // for GENERIC_FAMILY".
    tst_set_value(s_regression_section, s_regression_key->c_str(), note.c_str());
}

}  // namespace

// ---- construction -------------------------------------------------------------

DEV_FAMILY_INFO_MGR_BODY* DEV_FAMILY_INFO_MGR_BODY::get_instance() {
    if (!s_body_built) {
        // The flag goes up before construction, so a call of get_instance from within the
        // constructor would return the storage address and not start a second construction in the
        // same bytes.
        s_body_built = true;
        try {
            new (s_body_storage) DEV_FAMILY_INFO_MGR_BODY();
        } catch (...) {
            // Construction failed, so the storage holds no object; lowering the flag lets the next
            // call try again.
            s_body_built = false;
            throw;
        }
        // Registered only after a successful construction, so the exit handler never destroys a
        // half-built body.
        std::atexit(destroy_body_at_exit);
    }
    return reinterpret_cast<DEV_FAMILY_INFO_MGR_BODY*>(s_body_storage);
}

// The tables are indexed directly by enumeration value and have two entries beyond the real count:
// index 0 for the invalid value and the last index for the generic one. Descriptor slots start
// null and are filled on demand, whereas the family tables are set up here, so family lookups
// never load an archive.
DEV_FAMILY_INFO_MGR_BODY::DEV_FAMILY_INFO_MGR_BODY()
    : m_family_descriptors(DEV_CATALOGUE_NUM_FAMILIES + 2, nullptr),
      m_device_descriptors(DEV_CATALOGUE_NUM_DEVICES + 2, nullptr),
      m_part_descriptors(DEV_CATALOGUE_NUM_PARTS + 2, nullptr),
      m_operating_conditions_descriptors(DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 2, nullptr),
      m_num_devices_of_family(DEV_CATALOGUE_NUM_FAMILIES + 2, 0),
      m_num_parts_of_family(DEV_CATALOGUE_NUM_FAMILIES + 2, 0),
      m_num_operating_conditions_of_family(DEV_CATALOGUE_NUM_FAMILIES + 2, 0),
      m_last_data_type(NO_DATA),
      m_internal_family_view(new DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW()),
      m_external_family_view(new DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW()) {
    // Gives each family value, both end values included, an entry, so get_devices_folder_of can
    // index the table without a size check of its own.
    m_devices_folder_by_family.assign(DEV_CATALOGUE_NUM_FAMILIES + 2, std::string());
    init_family_by_part_enum();
    init_family_by_device_enum();
    init_family_by_operating_conditions_enum();
    init_devices_folder_by_family_enum();
}

// The slots own their descriptors, and empty slots are null, which delete accepts. Bundles filled
// by prepare_output only borrow these pointers, so they must not be used after the body is gone.
DEV_FAMILY_INFO_MGR_BODY::~DEV_FAMILY_INFO_MGR_BODY() {
    for (DEV_FAMILY_DESC* d : m_family_descriptors) delete d;
    for (DEV_DEVICE_DESC* d : m_device_descriptors) delete d;
    for (DEV_PART_DESC* d : m_part_descriptors) delete d;
    for (DEV_OPERATING_CONDITIONS_DESC* d : m_operating_conditions_descriptors) delete d;
    delete m_internal_family_view;
    delete m_external_family_view;
}

// ---- fixed tables ---------------------------------------------------------------

DEV_FAMILY_ENUM DEV_FAMILY_INFO_MGR_BODY::get_family_of(DEV_DEVICE_ENUM device) const {
    // Reads the fixed table and loads nothing, so it is cheap enough to call for each device in a
    // loop. The end values 0 and DEV_CATALOGUE_NUM_DEVICES + 1 are refused by the assertion.
    const int32_t d = static_cast<int32_t>(device);
    VX_ASSERT_TEXT(d < DEV_CATALOGUE_NUM_DEVICES + 1 && d > 0, "(device < DEV_DEVICE_GENERIC) && (device > DEV_DEVICE_INVALID)");
    return m_family_by_device[d];
}

DEV_FAMILY_ENUM DEV_FAMILY_INFO_MGR_BODY::get_family_of(DEV_PART_ENUM part) const {
    // Part values are turned into numbers by dev_part_number before they are compared or used as
    // an index. The invalid and the generic part are both refused.
    const int32_t p = dev_part_number(part);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC) && p > dev_part_number(DEV_PART_INVALID),
                   "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)");
    return m_family_by_part[p];
}

DEV_FAMILY_ENUM DEV_FAMILY_INFO_MGR_BODY::get_family_of(DEV_OPERATING_CONDITIONS_ENUM operating_conditions) const {
    // Like the other two lookups, this needs no loaded descriptor and refuses both end values.
    const int32_t o = static_cast<int32_t>(operating_conditions);
    VX_ASSERT_TEXT(o < DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 1 && o > 0,
                   "(operating_conditions < DEV_OPERATING_CONDITIONS_GENERIC) && (operating_conditions > "
                   "DEV_OPERATING_CONDITIONS_INVALID)");
    return m_family_by_operating_conditions[o];
}

int32_t DEV_FAMILY_INFO_MGR_BODY::get_num_devices_of_family(DEV_FAMILY_ENUM family) const {
    const int32_t f = fam(family);
    // These counts cover only descriptors adopted so far, so they are 0 before a load. A family
    // outside the table also answers 0, with no internal error.
    return (f >= 0 && f <= DEV_CATALOGUE_NUM_FAMILIES + 1) ? m_num_devices_of_family[f] : 0;
}
int32_t DEV_FAMILY_INFO_MGR_BODY::get_num_parts_of_family(DEV_FAMILY_ENUM family) const {
    const int32_t f = fam(family);
    return (f >= 0 && f <= DEV_CATALOGUE_NUM_FAMILIES + 1) ? m_num_parts_of_family[f] : 0;
}
int32_t DEV_FAMILY_INFO_MGR_BODY::get_num_operating_conditions_of_family(DEV_FAMILY_ENUM family) const {
    const int32_t f = fam(family);
    return (f >= 0 && f <= DEV_CATALOGUE_NUM_FAMILIES + 1) ? m_num_operating_conditions_of_family[f] : 0;
}
const std::string& DEV_FAMILY_INFO_MGR_BODY::get_devices_folder_of(DEV_FAMILY_ENUM family) const {
    const int32_t f = fam(family);
    // Unlike the get_family_of lookups, this accepts both end values, as the table has an entry
    // for them.
    VX_ASSERT_TEXT(f >= 0 && f <= DEV_CATALOGUE_NUM_FAMILIES + 1, "family <= DEV_FAMILY_GENERIC");
    return m_devices_folder_by_family[f];
}

const DEV_PART_DESC* DEV_FAMILY_INFO_MGR_BODY::peek_desc_of(int32_t part) const {
    // The peek lookups never trigger a load: they answer null for an empty slot as well as for a
    // number outside the table. The bound is the table size, so the two end slots can be read too,
    // which get_desc_of refuses.
    return (part >= 0 && part < static_cast<int32_t>(m_part_descriptors.size())) ? m_part_descriptors[part] : nullptr;
}
const DEV_DEVICE_DESC* DEV_FAMILY_INFO_MGR_BODY::peek_desc_of_device(int32_t device) const {
    return (device >= 0 && device < static_cast<int32_t>(m_device_descriptors.size())) ? m_device_descriptors[device]
                                                                                         : nullptr;
}
const DEV_FAMILY_DESC* DEV_FAMILY_INFO_MGR_BODY::peek_desc_of_family(int32_t family) const {
    return (family >= 0 && family < static_cast<int32_t>(m_family_descriptors.size())) ? m_family_descriptors[family]
                                                                                         : nullptr;
}
const DEV_OPERATING_CONDITIONS_DESC* DEV_FAMILY_INFO_MGR_BODY::peek_desc_of_operating_conditions(int32_t oc) const {
    return (oc >= 0 && oc < static_cast<int32_t>(m_operating_conditions_descriptors.size()))
               ? m_operating_conditions_descriptors[oc]
               : nullptr;
}

// ---- descriptor lookups -------------------------------------------------------------

const DEV_PART_DESC* DEV_FAMILY_INFO_MGR_BODY::get_desc_of(DEV_PART_ENUM part) {
    const int32_t p = dev_part_number(part);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC) && p > dev_part_number(DEV_PART_INVALID),
                   "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)");
    // The common case: once a descriptor is in its slot, no file is touched.
    if (const DEV_PART_DESC* d = m_part_descriptors[p]) return d;
    const int32_t family = fam(m_family_by_part[p]);
    // The archive name is built from the family, so a table entry that names no real family must
    // stop here.
    VX_ASSERT_TEXT(family < DEV_CATALOGUE_NUM_FAMILIES + 1 && family > 0,
                   "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)");
    // The result is not tested, because a load can succeed without bringing this part; the slot is
    // looked at again instead. The load may bring many other parts with it.
    load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(family), PART_DATA, nullptr);
    if (const DEV_PART_DESC* d = m_part_descriptors[p]) return d;
    VX_INTERNAL_ERRORF("Failed obtaining data for part %s", dstr_get_user_string(part));
}

const DEV_DEVICE_DESC* DEV_FAMILY_INFO_MGR_BODY::get_desc_of(DEV_DEVICE_ENUM device) {
    const int32_t d = static_cast<int32_t>(device);
    VX_ASSERT_TEXT(d < DEV_CATALOGUE_NUM_DEVICES + 1 && d > 0, "(device < DEV_DEVICE_GENERIC) && (device > DEV_DEVICE_INVALID)");
    if (const DEV_DEVICE_DESC* desc = m_device_descriptors[d]) return desc;
    const int32_t family = fam(m_family_by_device[d]);
    VX_ASSERT_TEXT(family < DEV_CATALOGUE_NUM_FAMILIES + 1 && family > 0,
                   "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)");
    // Asks for device data only, but the fallback chain of the load may end at an archive with all
    // kinds of data, in which case other slots are filled as well.
    load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(family), DEVICE_DATA, nullptr);
    if (const DEV_DEVICE_DESC* desc = m_device_descriptors[d]) return desc;
    VX_INTERNAL_ERRORF("Failed obtaining data for device %s", dstr_get_user_string(device));
}

const DEV_OPERATING_CONDITIONS_DESC* DEV_FAMILY_INFO_MGR_BODY::get_desc_of(
    DEV_OPERATING_CONDITIONS_ENUM operating_conditions) {
    const int32_t o = static_cast<int32_t>(operating_conditions);
    VX_ASSERT_TEXT(o < DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 1 && o > 0,
                   "(operating_conditions < DEV_OPERATING_CONDITIONS_GENERIC) && (operating_conditions > "
                   "DEV_OPERATING_CONDITIONS_INVALID)");
    if (const DEV_OPERATING_CONDITIONS_DESC* d = m_operating_conditions_descriptors[o]) return d;
    const int32_t family = fam(m_family_by_operating_conditions[o]);
    VX_ASSERT_TEXT(family < DEV_CATALOGUE_NUM_FAMILIES + 1 && family > 0,
                   "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)");
    // Operating conditions lie in the same archive as the parts, so this load can fill part slots
    // too, and a part lookup can fill these.
    load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(family), OPERATING_CONDITIONS_DATA, nullptr);
    if (const DEV_OPERATING_CONDITIONS_DESC* d = m_operating_conditions_descriptors[o]) return d;
    VX_INTERNAL_ERRORF("Failed obtaining data for operating conditions %s", dstr_get_user_string(operating_conditions));
}

const DEV_FAMILY_DESC* DEV_FAMILY_INFO_MGR_BODY::get_desc_of(DEV_FAMILY_ENUM family) {
    const int32_t f = fam(family);
    VX_ASSERT_TEXT(f < DEV_CATALOGUE_NUM_FAMILIES + 1 && f > 0,
                   "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)");
    if (const DEV_FAMILY_DESC* d = m_family_descriptors[f]) return d;
    // load_family_data raises an internal error when the slot stays empty, so the pointer returned
    // below is not null.
    load_family_data(family);
    return m_family_descriptors[f];
}

void DEV_FAMILY_INFO_MGR_BODY::load_family_data(DEV_FAMILY_ENUM family) {
    const int32_t f = fam(family);
    VX_ASSERT_TEXT(f < DEV_CATALOGUE_NUM_FAMILIES + 1 && f > 0,
                   "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)");
    // Makes direct calls cheap too: a family already in its slot is not loaded again.
    if (m_family_descriptors[f]) return;
    load_data_from_pdb(family, FAMILY_DATA, nullptr);
    // As in the other lookups, success is judged by the slot and not by the answer of the load.
    if (!m_family_descriptors[f]) VX_INTERNAL_ERRORF("Failed obtaining data for family %s", dstr_get_user_string(family));
}

// ---- setters -------------------------------------------------------------------------

void DEV_FAMILY_INFO_MGR_BODY::set_num_of_lcells_for_part(DEV_PART_ENUM part_enum, int32_t value) {
    const int32_t p = dev_part_number(part_enum);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC) && p > dev_part_number(DEV_PART_INVALID),
                   "(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)");
    // Called for its effect: it loads the descriptor if needed and raises an error when that
    // fails, so the slot below is not null. The new value lives in memory only, and a later load
    // that replaces the descriptor discards it.
    get_desc_of(part_enum);
    m_part_descriptors[p]->num_of_lcells = value;
}

void DEV_FAMILY_INFO_MGR_BODY::set_num_of_io_for_part(DEV_PART_ENUM part_enum, int32_t value) {
    const int32_t p = dev_part_number(part_enum);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC) && p > dev_part_number(DEV_PART_INVALID),
                   "(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)");
    // Fills the slot before it is written, as for the logic cell count.
    get_desc_of(part_enum);
    m_part_descriptors[p]->num_of_io = value;
}

void DEV_FAMILY_INFO_MGR_BODY::set_dev_resource_for_part(DEV_PART_ENUM part_enum, int32_t resource, int32_t value) {
    const int32_t p = dev_part_number(part_enum);
    VX_ASSERT_TEXT(p < dev_part_number(DEV_PART_GENERIC) && p > dev_part_number(DEV_PART_INVALID),
                   "(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)");
    // One unsigned comparison checks both bounds: -1 becomes 4294967295 and fails just like a
    // number that is too large, while 0 is accepted.
    VX_ASSERT_TEXT(static_cast<uint32_t>(resource) < static_cast<uint32_t>(DEV_CATALOGUE_NUM_RESOURCES),
                   "(resource < DEV_RESOURCE_MAX) && (resource > DEV_RESOURCE_INVALID)");
    get_desc_of(part_enum);
    DEV_RESOURCE_COUNTS& counts = m_part_descriptors[p]->dev_resources;
    // A list that is too short is padded with -1, "not given", so the write below stays in range
    // and the added entries do not look like real counts.
    if (counts.size() < static_cast<std::size_t>(DEV_CATALOGUE_NUM_RESOURCE_SLOTS))
        counts.resize(DEV_CATALOGUE_NUM_RESOURCE_SLOTS, -1);
    counts[resource] = value;
}

bool DEV_FAMILY_INFO_MGR_BODY::part_string_to_int(const std::string& text, int32_t* value) const {
    // When the text is not an integer, *value keeps what the caller had in it.
    if (!dev_string_is_integer(DEV_STRING(text.c_str()))) return false;
    *value = std::atoi(text.c_str());
    return true;
}

// ---- directories and archive paths ----------------------------------------------------

void DEV_FAMILY_INFO_MGR_BODY::get_ddb_fullpath_of(DEV_FAMILY_ENUM family, std::string* ret_path) const {
    // Replaces the contents of *ret_path with a directory that ends in a slash, so callers append
    // a file name directly. It does not check that the directory exists.
    const int32_t f = fam(family);
    VX_ASSERT_TEXT(f <= DEV_CATALOGUE_NUM_FAMILIES + 1, "family <= DEV_FAMILY_GENERIC");
    VX_ASSERT_TEXT(f > 0, "family > DEV_FAMILY_INVALID");
    VX_ASSERT_TEXT(ret_path != NULL, "ret_path != NULL");
    *ret_path = gen_get_device_db_fullpath();
    *ret_path += "/";
    // The generic value has no folder of its own and stays at the database root. With root "/d"
    // and family folder "f" the results are "/d/f/" for the family and "/d/" for the generic
    // value.
    if (f != DEV_CATALOGUE_NUM_FAMILIES + 1) {
        *ret_path += m_devices_folder_by_family[f];
        *ret_path += "/";
    }
}

void DEV_FAMILY_INFO_MGR_BODY::get_ddb_fullpath_of(DEV_DEVICE_ENUM device, std::string* ret_path) {
    const int32_t d = static_cast<int32_t>(device);
    VX_ASSERT_TEXT(d < DEV_CATALOGUE_NUM_DEVICES + 1 && d > 0, "(device < DEV_DEVICE_GENERIC) && (device > DEV_DEVICE_INVALID)");
    VX_ASSERT_TEXT(ret_path != NULL, "ret_path != NULL");
    const int32_t f = fam(m_family_by_device[d]);
    VX_ASSERT_TEXT(f <= DEV_CATALOGUE_NUM_FAMILIES + 1, "family <= DEV_FAMILY_GENERIC");
    VX_ASSERT_TEXT(f > 0, "family > DEV_FAMILY_INVALID");
    // May load the family's archive, since the trait tested next is part of the family descriptor.
    const DEV_FAMILY_DESC* family_desc = get_desc_of(static_cast<DEV_FAMILY_ENUM>(f));
    // The trait is looked up by name, and the name is checked first so that an unknown one counts
    // as not set. For a family with this trait the function returns with *ret_path untouched, so
    // the caller must give it a sensible value beforehand.
    if (dstr_exists_dev_family_trait_enum_by_string("FAMILY_LEVEL_INSTALLATION_ONLY") &&
        dev_enum_flag_test(family_desc->traits, dstr_get_dev_family_trait_enum_by_string("FAMILY_LEVEL_INSTALLATION_ONLY")))
        return;
    // As in the installation test, a device with a base device uses the folder of that base.
    const DEV_DEVICE_DESC* device_desc = get_desc_of(device);
    std::string name = static_cast<int32_t>(device_desc->base_device) != 0
                           ? dstr_get_debug_string(device_desc->base_device)
                           : dstr_get_debug_string(device);
    gen_tolower(name);
    get_ddb_fullpath_of(static_cast<DEV_FAMILY_ENUM>(f), ret_path);
    *ret_path += name;
    *ret_path += "/";
    // A missing directory is an internal error here. Code that merely asks whether something is
    // installed has to build the path another way, as device_directory in the file search does.
    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(*ret_path))) VX_INTERNAL_ERRORF("Directory not exist: %s", ret_path->c_str());
}

void DEV_FAMILY_INFO_MGR_BODY::generate_pdb_path(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type,
                                                 const FIO_PATH* given_path, FIO_PATH* pdb_path) const {
    const int32_t f = fam(family);
    VX_ASSERT_TEXT(f > 0 && f < DEV_CATALOGUE_NUM_FAMILIES + 2,
                   "(family > DEV_FAMILY_INVALID) && (family < DEV_FAMILY_MAX)");
    VX_ASSERT_TEXT(pdb_path != NULL, "pdb_path != NULL");
    // A path from the caller wins outright: family and type then play no part in the name, though
    // the family is still range-checked above.
    if (given_path) {
        *pdb_path = *given_path;
        return;
    }
    std::string path;
    get_ddb_fullpath_of(family, &path);
    std::string name = "ddb_";
    if (f == DEV_CATALOGUE_NUM_FAMILIES + 1)
        name += "cumulative";
    else
        name += dstr_get_debug_string(family);
    // Parts and operating conditions share one file; writing and loading both depend on that.
    // Types other than the four single kinds get the "_info" name. A family with debug name "ABC"
    // and DEVICE_DATA gives "ddb_abc_devices.ddb".
    switch (type) {
        case FAMILY_DATA: name += "_family.ddb"; break;
        case DEVICE_DATA: name += "_devices.ddb"; break;
        case PART_DATA:
        case OPERATING_CONDITIONS_DATA: name += "_parts.ddb"; break;
        default: name += "_info.ddb"; break;
    }
    // Only the file name is lowered; the directory keeps its letter case.
    gen_tolower(name);
    *pdb_path = FIO_PATH(path + name);
}

// ---- loading --------------------------------------------------------------------------

bool DEV_FAMILY_INFO_MGR_BODY::load_data_from_pdb(DEV_FAMILY_ENUM family, const FIO_PATH* given_path) {
    // A single file from the caller is taken to hold all kinds, so one load is enough.
    if (given_path) return load_data_from_pdb(family, ALL_DATA, given_path);
    // The inner load reports through this member which kind of archive it ended up using. It is
    // cleared first so that an old value cannot end the sequence early.
    m_last_data_type = NO_DATA;
    if (!load_data_from_pdb(family, FAMILY_DATA, nullptr)) return false;
    // The family load fell back to a source with all data, so device and part loads would only
    // read the same content again.
    if (m_last_data_type == ALL_DATA) return true;
    if (!load_data_from_pdb(family, DEVICE_DATA, nullptr)) return false;
    if (m_last_data_type == ALL_DATA) return true;
    // No separate load for operating conditions is needed, because they share the archive of the
    // parts.
    return load_data_from_pdb(family, PART_DATA, nullptr);
}

bool DEV_FAMILY_INFO_MGR_BODY::load_data_from_pdb(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type,
                                                  const FIO_PATH* given_path) {
    // The whole load runs in these steps: find an existing file, read it as text or as an archive,
    // adopt the descriptors, recompute the fastest-part traits and, if configured, dump the result
    // as text.
    const bool ascii_mode = cfg_is_on("dev_load_hdr_info_from_ascii");
    const std::time_t start = std::time(nullptr);
    const int32_t f = fam(family);
    const int32_t generic = DEV_CATALOGUE_NUM_FAMILIES + 1;
    // Set to the requested kind first; the fallback and the text mode below raise it to ALL_DATA
    // when they switch to a source with everything.
    m_last_data_type = type;
    FIO_PATH path;
    generate_pdb_path(family, type, given_path, &path);

    if (!FIO_FILE_SYSTEM::exists(path)) {
        if (given_path) {
            // A path from the caller has no fallback. The message is printed and the code goes on
            // with that path, so the failure shows in the result of the read.
            dev_debug_printf("ERROR: PDB file %s with the family info does not exist!", path.fullpath().c_str());
        } else {
            // First fallback: the archive of the same kind for all families. For parts of family
            // "ABC" the full order is ddb_abc_parts.ddb, ddb_cumulative_parts.ddb,
            // ddb_abc_info.ddb and ddb_cumulative_info.ddb.
            if (f != generic) generate_pdb_path(static_cast<DEV_FAMILY_ENUM>(generic), type, nullptr, &path);
            // A request for ALL_DATA has already tried both "_info" names at this point, so the
            // two further steps are only for the single kinds.
            if (!FIO_FILE_SYSTEM::exists(path) && type != ALL_DATA) {
                generate_pdb_path(family, ALL_DATA, nullptr, &path);
                m_last_data_type = ALL_DATA;
                if (!FIO_FILE_SYSTEM::exists(path)) {
                    generate_pdb_path(static_cast<DEV_FAMILY_ENUM>(generic), ALL_DATA, nullptr, &path);
                    m_last_data_type = ALL_DATA;
                    // Recorded when the last candidate is chosen, before it is known whether that
                    // file exists.
                    leave_regression_note("Full cumulative data loaded for ", f);
                }
            }
        }
    }
    // The chain is used up, and path holds the last candidate, so the messages name that file and
    // not the family's own.
    if (!given_path && !FIO_FILE_SYSTEM::exists(path)) {
        dev_debug_printf("Whoops, %s is not available! Trying to read from ASCII", path.fullpath().c_str());
        leave_regression_note("ASCII data loaded for ", f);
        VX_INTERNAL_ERRORF("Required file not installed, %s", path.fullpath().c_str());
    }

    if (f == generic)
        dev_debug_printf("Loading info for all families");
    else if (s_debug_family_info)
        dev_debug_printf("Loading info for %s family", family_user_name(f));

    if (ascii_mode) {
        // A path of the caller's is its text file; the database's archives
        // are binary, so their text is the family-information text they are
        // built from, which holds every family.
        if (!given_path) {
            path = FIO_PATH(default_family_text_path());
            // Tells the three-step load that this one read covered all kinds, so it stops after
            // the family step.
            m_last_data_type = ALL_DATA;
        }
        dev_debug_printf("ASCII mode. Reading from %s (assumed text file)", path.fullpath().c_str());
        return read_family_data(path);
    }

    // Checked only on the archive route; in text mode the function has already returned, so a text
    // file may have any extension.
    if (!has_ddb_extension(path.fullpath())) VX_INTERNAL_ERROR("PDB files must have extension \"ddb\"");
    // The archive is named by its path less the extension; the store opens
    // the file itself.
    const std::string archive_path = strip_extension(path.fullpath());
    DEV_FAMILY_INFO* info = dev_catalogue_read_archive(path.fullpath());
    // A null bundle is an ordinary failure answered with false, while damaged archives arrive as
    // exceptions from the read.
    if (!info) {
        dev_debug_printf("Failed loading family info from PDB: %s", archive_path.c_str());
        return false;
    }
    // A file named by the caller overrides what is loaded, whereas a load from the database only
    // fills empty slots and so keeps values changed through the setters.
    adopt(info, given_path != nullptr);
    // adopt has freed the lists and moved the descriptors, so this frees just the empty bundle.
    delete info;

    const std::time_t end = std::time(nullptr);
    if (s_debug_family_info) {
        if (f == generic)
            dev_debug_printf("Spent %.0f seconds loading all families info from PDB: %s", std::difftime(end, start),
                             archive_path.c_str());
        else
            dev_debug_printf("Spent %.0f seconds loading %s family info from PDB: %s", std::difftime(end, start),
                             family_user_name(f), archive_path.c_str());
    }

    // Has to follow the adoption and covers all loaded parts, because a newly loaded part may be
    // faster than the one that held the trait so far.
    generate_fastest_part_traits();

    if (cfg_is_on("dev_dump_part_data")) {
        FIO_PATH dump_path;
        // The path is made anew from the original request, so the dump is named after what was
        // asked for and not after a fallback file: "ddb_abc_parts.ddb" gives "ddb_abc_parts.txt".
        generate_pdb_path(family, type, given_path, &dump_path);
        write_family_data(family, type, FIO_PATH(strip_extension(dump_path.fullpath()) + ".txt"), 0);
    }

    if (s_debug_family_info) {
        if (f == generic)
            dev_debug_printf("Now maintaining info about all device families");
        else
            dev_debug_printf("Now maintaining info about %d devices and %d parts of %s", m_num_devices_of_family[f],
                             m_num_parts_of_family[f], family_user_name(f));
    }
    return true;
}

// Takes the descriptors of a loaded bundle into the slots; the bundle's lists
// are emptied (descriptors that are not adopted are deleted).
void DEV_FAMILY_INFO_MGR_BODY::adopt(DEV_FAMILY_INFO* info, bool replace) {
    // Checks every value before anything is stored, so that a bad archive
    // leaves the catalogue as it was.
    if (info->m_family_data)
        for (DEV_FAMILY_DESC* d : *info->m_family_data)
            if (d && (fam(d->family) < 0 || fam(d->family) > DEV_CATALOGUE_NUM_FAMILIES + 1)) {
                // No descriptor has reached a slot yet, so the bundle still holds the only
                // pointers and all of them can be freed. This must happen before the error, which
                // does not come back here.
                info->delete_descriptors_and_lists();
                VX_INTERNAL_ERROR("(family >= DEV_FAMILY_INVALID) && (family <= DEV_FAMILY_GENERIC)");
            }
    if (info->m_device_data)
        for (DEV_DEVICE_DESC* d : *info->m_device_data) {
            // Null entries are read as 0, which passes the range test; the storing loops below
            // skip them.
            const int32_t v = d ? static_cast<int32_t>(d->device) : 0;
            const int32_t df = d ? fam(d->family) : 0;
            if (v < 0 || v > DEV_CATALOGUE_NUM_DEVICES + 1 || df < 0 || df > DEV_CATALOGUE_NUM_FAMILIES + 1) {
                info->delete_descriptors_and_lists();
                VX_INTERNAL_ERROR("(device >= DEV_DEVICE_INVALID) && (device <= DEV_DEVICE_GENERIC)");
            }
        }
    if (info->m_operating_conditions_data)
        for (DEV_OPERATING_CONDITIONS_DESC* d : *info->m_operating_conditions_data) {
            // Both the own value and the family are checked, since the first is used as an index
            // when the descriptor is stored and the second is compared when output is prepared.
            const int32_t v = d ? static_cast<int32_t>(d->operating_conditions) : 0;
            const int32_t df = d ? fam(d->family) : 0;
            if (v < 0 || v > DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 1 || df < 0 ||
                df > DEV_CATALOGUE_NUM_FAMILIES + 1) {
                info->delete_descriptors_and_lists();
                VX_INTERNAL_ERROR(
                    "(operating_conditions >= DEV_OPERATING_CONDITIONS_INVALID) && (operating_conditions <= "
                    "DEV_OPERATING_CONDITIONS_GENERIC)");
            }
        }
    if (info->m_part_data) {
        // Archives list parts in ascending order: the part after the last one
        // found is tried first by its debug name (an exact match is what the
        // name lookup would answer, since debug names are unique in any
        // letter case); any other name goes through the lookup.
        int32_t next = dev_part_number(DEV_PART_INVALID) + 1;
        for (DEV_PART_DESC* d : *info->m_part_data) {
            if (!d) continue;
            const int32_t df = fam(d->family);
            if (df < 0 || df > DEV_CATALOGUE_NUM_FAMILIES + 1) {
                info->delete_descriptors_and_lists();
                VX_INTERNAL_ERROR("(family >= DEV_FAMILY_INVALID) && (family <= DEV_FAMILY_GENERIC)");
            }
            DEV_PART_ENUM part = DEV_PART_INVALID;
            // After part 41 has been found, the name of part 42 is compared directly, and only a
            // mismatch costs a lookup. The bound keeps the generic value from being tried as a
            // name.
            if (next < dev_part_number(DEV_PART_GENERIC) &&
                d->part_name.compare(dstr_get_debug_string(dev_make_part(next))) == 0)
                part = dev_make_part(next);
            else
                part = dstr_get_dev_part_enum_by_string(d->part_name.c_str());
            if (dev_part_number(part) == dev_part_number(DEV_PART_INVALID)) {
                // The name is copied first, because the descriptor that holds it is deleted on the
                // next line and the message still needs it.
                const std::string name(d->part_name.c_str());
                info->delete_descriptors_and_lists();
                VX_INTERNAL_ERRORF("Invalid part name %s", name.c_str());
            }
            // The storing loop below takes its index from this field, so it has to be set for each
            // part during the checks.
            d->part = part;
            // Continues after the part just found, so a gap in the archive costs one lookup and
            // the direct comparison works again from there.
            next = dev_part_number(part) + 1;
            // Fills missing counts with -1, so later code can index all resource slots.
            if (d->dev_resources.size() < static_cast<std::size_t>(DEV_CATALOGUE_NUM_RESOURCE_SLOTS))
                d->dev_resources.resize(DEV_CATALOGUE_NUM_RESOURCE_SLOTS, -1);
        }
    }

    // From here on descriptors move into the slots. A missing list is only reported, as archives
    // of a single kind lack the others.
    if (info->m_family_data) {
        for (DEV_FAMILY_DESC* d : *info->m_family_data) {
            if (!d) continue;
            // The answer is ignored because no count is kept for family descriptors.
            adopt_into_slot(m_family_descriptors[fam(d->family)], d, replace);
        }
    } else {
        dev_debug_printf("Family data is not available!");
    }
    if (info->m_device_data) {
        for (DEV_DEVICE_DESC* d : *info->m_device_data) {
            if (!d) continue;
            // The index is read before the call, since adopt_into_slot may delete the descriptor.
            // The count goes to the family that the fixed table gives for the device, not to the
            // family field of the descriptor.
            const int32_t v = static_cast<int32_t>(d->device);
            if (adopt_into_slot(m_device_descriptors[v], d, replace))
                ++m_num_devices_of_family[fam(m_family_by_device[v])];
        }
    } else {
        dev_debug_printf("Device data is not available!");
    }
    if (info->m_operating_conditions_data) {
        for (DEV_OPERATING_CONDITIONS_DESC* d : *info->m_operating_conditions_data) {
            if (!d) continue;
            const int32_t v = static_cast<int32_t>(d->operating_conditions);
            // A second descriptor for the same value never raises the count, whether it replaces
            // the first or is dropped.
            if (adopt_into_slot(m_operating_conditions_descriptors[v], d, replace))
                ++m_num_operating_conditions_of_family[fam(m_family_by_operating_conditions[v])];
        }
    } else {
        dev_debug_printf("Operating Conditions data is not available!");
    }
    if (info->m_part_data) {
        for (DEV_PART_DESC* d : *info->m_part_data) {
            if (!d) continue;
            // Uses the number that the checking loop derived from the part name.
            const int32_t v = dev_part_number(d->part);
            if (adopt_into_slot(m_part_descriptors[v], d, replace)) ++m_num_parts_of_family[fam(m_family_by_part[v])];
        }
    } else {
        dev_debug_printf("Part data is not available!");
    }
    // Frees the lists but not the descriptors, which now belong to the slots or are already
    // deleted.
    info->clean_up();
}

// ---- output -----------------------------------------------------------------------------

void DEV_FAMILY_INFO_MGR_BODY::prepare_output(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type,
                                              DEV_FAMILY_INFO* storage) {
    // Collects borrowed pointers into the bundle, which must be released with its destructor or
    // clean_up. delete_descriptors_and_lists would free descriptors that the catalogue still holds
    // in its slots.
    VX_ASSERT_TEXT(storage != NULL, "storage != NULL");
    const int32_t f = fam(family);
    VX_ASSERT_TEXT(f > 0 && f < DEV_CATALOGUE_NUM_FAMILIES + 2,
                   "(family > DEV_FAMILY_INVALID) && (family < DEV_FAMILY_MAX)");
    if (f == DEV_CATALOGUE_NUM_FAMILIES + 1) {
        // The lists are made up front so that the calls per family below append to them. They
        // begin with null entries, as do the lists made for a single family, so whoever walks them
        // must skip nulls the way adopt does.
        if (!storage->m_family_data) storage->m_family_data = new DEV_FAMILY_DESC_LIST(DEV_CATALOGUE_NUM_FAMILIES + 2, nullptr);
        if (!storage->m_device_data) storage->m_device_data = new DEV_DEVICE_DESC_LIST(DEV_CATALOGUE_NUM_DEVICES + 2, nullptr);
        if (!storage->m_part_data) storage->m_part_data = new DEV_PART_DESC_LIST(DEV_CATALOGUE_NUM_PARTS + 2, nullptr);
        if (!storage->m_operating_conditions_data)
            storage->m_operating_conditions_data =
                new DEV_OPERATING_CONDITIONS_DESC_LIST(DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 2, nullptr);
        // Each call takes the branch for a single family further down, so the recursion is one
        // level deep.
        for (int32_t g = 1; g <= DEV_CATALOGUE_NUM_FAMILIES; ++g)
            prepare_output(static_cast<DEV_FAMILY_ENUM>(g), type, storage);
        // Descriptors read under the end values (unknown names in a header)
        // whose family is none of the families: only this archive has them.
        const bool all = type != FAMILY_DATA && type != DEVICE_DATA && type != PART_DATA &&
                         type != OPERATING_CONDITIONS_DATA;
        // An end-slot descriptor whose family is a real one is left to that family's own pass,
        // which also looks at the end slot; adding it here too would list it twice.
        const auto unowned = [](DEV_FAMILY_ENUM owner) {
            const int32_t o = fam(owner);
            return o <= 0 || o > DEV_CATALOGUE_NUM_FAMILIES;
        };
        // Needs no such test: the passes per family read only the family slots
        // 1..DEV_CATALOGUE_NUM_FAMILIES and so never reach this one.
        if ((type == FAMILY_DATA || all) && m_family_descriptors[DEV_CATALOGUE_NUM_FAMILIES + 1])
            storage->m_family_data->push_back(m_family_descriptors[DEV_CATALOGUE_NUM_FAMILIES + 1]);
        const DEV_DEVICE_DESC* device = m_device_descriptors[DEV_CATALOGUE_NUM_DEVICES + 1];
        if ((type == DEVICE_DATA || all) && device && unowned(device->family))
            storage->m_device_data->push_back(m_device_descriptors[DEV_CATALOGUE_NUM_DEVICES + 1]);
        const DEV_PART_DESC* part = m_part_descriptors[DEV_CATALOGUE_NUM_PARTS + 1];
        if ((type == PART_DATA || all) && part && unowned(part->family))
            storage->m_part_data->push_back(m_part_descriptors[DEV_CATALOGUE_NUM_PARTS + 1]);
        const DEV_OPERATING_CONDITIONS_DESC* oc = m_operating_conditions_descriptors[DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 1];
        if ((type == OPERATING_CONDITIONS_DATA || all) && oc && unowned(oc->family))
            storage->m_operating_conditions_data->push_back(
                m_operating_conditions_descriptors[DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 1]);
        return;
    }
    const char* user = dstr_get_user_string(family);
    // Any type other than the four single kinds means all of them, which matches the default case
    // of generate_pdb_path.
    const bool all = type != FAMILY_DATA && type != DEVICE_DATA && type != PART_DATA && type != OPERATING_CONDITIONS_DATA;
    if (type == FAMILY_DATA || all) {
        if (s_debug_family_info) dev_debug_printf("Family info manager is preparing FAMILY DATA output for %s family", user);
        if (m_family_descriptors[f]) {
            // Created only if absent, so that several calls can fill the same bundle, as the
            // generic case and the writing of part data do.
            if (!storage->m_family_data) storage->m_family_data = new DEV_FAMILY_DESC_LIST(1, nullptr);
            storage->m_family_data->push_back(m_family_descriptors[f]);
        } else {
            // Missing data is reported and skipped, not treated as an error, and the bundle's list
            // stays as it was.
            dev_debug_printf("FAMILY_DATA_MGR no family information for %s family", user);
        }
    }
    if (type == DEVICE_DATA || all) {
        if (s_debug_family_info) dev_debug_printf("Family info manager is preparing DEVICE DATA output for %s family", user);
        // Nothing is loaded here: output covers what is in the slots at this moment, so the caller
        // has to load the family first.
        if (m_num_devices_of_family[f] < 1) {
            dev_debug_printf("FAMILY_DATA_MGR has no device information for %s family", user);
        } else {
            if (!storage->m_device_data) storage->m_device_data = new DEV_DEVICE_DESC_LIST(m_num_devices_of_family[f], nullptr);
            // The end slot holds a device read under an unknown name.
            for (int32_t d = 1; d <= DEV_CATALOGUE_NUM_DEVICES + 1; ++d)
                if (m_device_descriptors[d] && fam(m_device_descriptors[d]->family) == f)
                    storage->m_device_data->push_back(m_device_descriptors[d]);
        }
    }
    if (type == PART_DATA || all) {
        if (s_debug_family_info) dev_debug_printf("Family info manager is preparing PART DATA output for %s family", user);
        if (m_num_parts_of_family[f] < 1) {
            dev_debug_printf("FAMILY_DATA_MGR has no part information for %s family", user);
        } else {
            if (!storage->m_part_data) storage->m_part_data = new DEV_PART_DESC_LIST(m_num_parts_of_family[f], nullptr);
            // Goes through all part slots, the end slot included, and selects by the family field
            // of the descriptor. The count above decides only whether to look and how many null
            // entries the new list starts with.
            for (int32_t p = 1; p <= DEV_CATALOGUE_NUM_PARTS + 1; ++p)
                if (m_part_descriptors[p] && fam(m_part_descriptors[p]->family) == f)
                    storage->m_part_data->push_back(m_part_descriptors[p]);
        }
    }
    if (type == OPERATING_CONDITIONS_DATA || all) {
        if (s_debug_family_info)
            dev_debug_printf("Family info manager is preparing OPERATING_CONDITIONS DATA output for %s family", user);
        if (m_num_operating_conditions_of_family[f] < 1) {
            dev_debug_printf("FAMILY_DATA_MGR has no operating_conditions information for %s family", user);
        } else {
            if (!storage->m_operating_conditions_data)
                storage->m_operating_conditions_data =
                    new DEV_OPERATING_CONDITIONS_DESC_LIST(m_num_operating_conditions_of_family[f], nullptr);
            // The same selection as for devices and parts, again up to and including the end slot.
            for (int32_t o = 1; o <= DEV_CATALOGUE_NUM_OPERATING_CONDITIONS + 1; ++o)
                if (m_operating_conditions_descriptors[o] && fam(m_operating_conditions_descriptors[o]->family) == f)
                    storage->m_operating_conditions_data->push_back(m_operating_conditions_descriptors[o]);
        }
    }
}

bool DEV_FAMILY_INFO_MGR_BODY::write_data_to_pdb(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type,
                                                 const FIO_PATH* given_path, int32_t compression_level) {
    // The bundle is a plain pointer, so each way out below has to delete it, including the one
    // through an exception.
    DEV_FAMILY_INFO* storage = new (std::nothrow) DEV_FAMILY_INFO();
    VX_ASSERT_TEXT(storage != NULL, "storage != NULL");
    const std::time_t start = std::time(nullptr);
    FIO_PATH path;
    bool result = false;
    try {
        generate_pdb_path(family, type, given_path, &path);
        // Tested before the writer opens anything, so a wrong extension stops the call before the
        // path is touched.
        if (!has_ddb_extension(path.fullpath())) VX_INTERNAL_ERROR("PDB files must have extension \"ddb\"");
        DEV_CATALOGUE_ARCHIVE_WRITER writer;
        // A failed open is reported and leaves the result at false; the bundle is still freed at
        // the end.
        if (!writer.open(path.fullpath())) {
            dev_debug_printf("Failed opening %s", path.fullpath().c_str());
        } else {
            // Part and operating-condition data share one archive file, so
            // that file holds both lists: writing one kind alone would lose
            // the other.
            if (type == PART_DATA || type == OPERATING_CONDITIONS_DATA) {
                // Both calls fill the same bundle, each adding its own list, so a request for
                // either kind writes the same content.
                prepare_output(family, PART_DATA, storage);
                prepare_output(family, OPERATING_CONDITIONS_DATA, storage);
            } else {
                prepare_output(family, type, storage);
            }
            // A level of 0 is refused. The assertion stands inside the try block, so the bundle is
            // freed if it raises.
            VX_ASSERT_TEXT(compression_level != 0, "compression_level != 0");
            // The writer catches the persistence and message exceptions,
            // lets them post their message and answers false.
            result = writer.write(storage, compression_level);
        }
    } catch (...) {
        // Frees the bundle and its lists; the descriptors stay with the catalogue. The exception
        // then goes on to the caller.
        delete storage;
        throw;
    }
    const std::time_t end = std::time(nullptr);
    if (s_debug_family_info) {
        if (fam(family) == DEV_CATALOGUE_NUM_FAMILIES + 1)
            dev_debug_printf("Spent %.0f seconds writing combined info data to PDB: %s", std::difftime(end, start),
                             path.fullpath().c_str());
        else
            dev_debug_printf("Spent %.0f seconds writing %s family info data to PDB: %s", std::difftime(end, start),
                             family_user_name(fam(family)), path.fullpath().c_str());
    }
    // Deleting the bundle leaves the written descriptors in their slots, so the catalogue can be
    // used as before.
    delete storage;
    return result;
}

std::string DEV_FAMILY_INFO_MGR_BODY::default_family_text_path() {
    // The installation path comes without a trailing separator.
    std::string path = gen_get_vornexa_path();
    // Adds the separator only where it is lacking, so "/x" and "/x/" both lead to
    // "/x/h/dev_part_manager_auto.part".
    if (path.empty() || path.back() != '/') path += "/";
    path += "h";
    path += "/";
    path += "dev_part_manager_auto.part";
    return path;
}

bool DEV_FAMILY_INFO_MGR_BODY::read_default_family_data() {
    const std::string path = default_family_text_path();
    // A failed read ends in an internal error, so the function returns only with true.
    if (!read_family_data(FIO_PATH(path)))
        VX_INTERNAL_ERRORF("Failed reading ZBEX-generated ASCII family info data %s", path.c_str());
    m_last_data_type = ALL_DATA;
    // The traits are derived from the loaded parts, so this has to come after the read.
    generate_fastest_part_traits();
    return true;
}

// ---- fastest-part traits ---------------------------------------------------------------------

namespace {

// The grouping key of the fastest-part traits: fixed family, device, package,
// pin count, family variant (0 when outside 1..30) and package file suffix.
// User strings of distinct values differ, so comparing the values compares
// the strings.
struct FASTEST_KEY {
    int32_t family, device, package, pin_count, variant;
    // Points into the part descriptor and is not a copy, so a key is valid only while that
    // descriptor exists and its suffix is unchanged.
    const DEV_DESC_STRING* suffix;
    // Compares the suffix texts and not the pointers, since each descriptor has its own string.
    bool operator==(const FASTEST_KEY& o) const {
        return family == o.family && device == o.device && package == o.package && pin_count == o.pin_count &&
               variant == o.variant && *suffix == *o.suffix;
    }
    // Hashes the same six members that the comparison uses, with the suffix by its text, so equal
    // keys get equal hashes. A field added to one must be added to the other.
    std::size_t hash() const {
        std::size_t h = std::hash<std::string_view>()(std::string_view(suffix->data(), suffix->size()));
        for (int32_t v : {family, device, package, pin_count, variant})
            h = h * 1000003u ^ static_cast<std::size_t>(static_cast<uint32_t>(v));
        return h;
    }
};

// The groups of equal keys with their fastest (lowest) speed grade, in one
// open-addressed table of group numbers: a reload regroups all parts, and a
// table without a node per group costs no allocation per part.
class FASTEST_GROUPS {
public:
    explicit FASTEST_GROUPS(std::size_t max_groups) {
        // Takes the smallest power of two that is at least 16 and twice the number of groups: for
        // 10 groups 16 is less than 20, so the table gets 32 slots.
        std::size_t n = 16;
        while (n < 2 * max_groups) n *= 2;
        m_slots.assign(n, -1);
    }
    // The group of the key, made when new; its fastest grade becomes the
    // lower of its own and `speed`.
    int32_t add(const FASTEST_KEY& key, int32_t speed) {
        // Works as a remainder because the size is a power of two: with 32 slots the mask is 31,
        // and the step after slot 31 is 32 & 31 = 0.
        const std::size_t mask = m_slots.size() - 1;
        // Steps to the next slot on a collision. The loop has no end test of its own; it stops
        // because at least half of the slots stay free as long as no more groups are added than
        // the constructor was told.
        for (std::size_t i = key.hash() & mask;; i = (i + 1) & mask) {
            const int32_t g = m_slots[i];
            // A free slot proves that the key is new, as nothing is ever removed from the table.
            // The new group number is the current length of m_keys, which keeps m_keys and
            // m_fastest in step.
            if (g < 0) {
                m_slots[i] = static_cast<int32_t>(m_keys.size());
                m_keys.push_back(key);
                m_fastest.push_back(speed);
                return m_slots[i];
            }
            if (m_keys[g] == key) {
                if (speed < m_fastest[g]) m_fastest[g] = speed;
                return g;
            }
        }
    }
    int32_t fastest(int32_t group) const { return m_fastest[group]; }

private:
    std::vector<int32_t> m_slots;  // group numbers, -1 for a free slot; never more than half full
    // Indexed by group number, in parallel with m_fastest.
    std::vector<FASTEST_KEY> m_keys;
    std::vector<int32_t> m_fastest;
};

}  // namespace

void DEV_FAMILY_INFO_MGR_BODY::generate_fastest_part_traits() {
    const DEV_PART_TRAIT_ENUM fastest = static_cast<DEV_PART_TRAIT_ENUM>(14);
    const DEV_PART_TRAIT_ENUM not_listed = static_cast<DEV_PART_TRAIT_ENUM>(7);
    // There cannot be more groups than parts, so the table is large enough even if each part forms
    // its own group.
    FASTEST_GROUPS groups(DEV_CATALOGUE_NUM_PARTS);
    // Indexed by part number, with entry 0 unused; -1 marks a part that is not loaded or not
    // considered.
    std::vector<int32_t> group_of_part(DEV_CATALOGUE_NUM_PARTS + 1, -1);
    for (int32_t p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        DEV_PART_DESC* d = m_part_descriptors[p];
        if (!d) continue;
        // The old trait is cleared before the next test, so a part that is left out does not keep
        // it from an earlier run.
        dev_enum_flag_reset(d->traits, fastest);
        // Such a part neither gets the trait nor lowers the fastest grade of its group.
        if (dev_enum_flag_test(d->traits, not_listed)) continue;
        const int32_t variant = static_cast<int32_t>(d->family_variant);
        // The family comes from the fixed table and not from the descriptor's own field. Variants
        // outside the known range all become 0 and so fall together.
        const FASTEST_KEY key{fam(m_family_by_part[p]), static_cast<int32_t>(d->device), static_cast<int32_t>(d->package),
                              d->pin_count, (variant >= 1 && variant <= DEV_CATALOGUE_NUM_FAMILY_VARIANTS) ? variant : 0,
                              &d->package_ddb_file_name_suffix};
        group_of_part[p] = groups.add(key, static_cast<int32_t>(d->speed_grade));
    }
    // A second pass is needed because the lowest grade of a group is known only after all its
    // parts have been seen.
    for (int32_t p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        DEV_PART_DESC* d = m_part_descriptors[p];
        if (!d || group_of_part[p] < 0) continue;
        // All parts that share the lowest grade get the trait: in a group with grades 7, 6 and 6
        // the two parts with 6 are marked.
        if (static_cast<int32_t>(d->speed_grade) == groups.fastest(group_of_part[p])) dev_enum_flag_set(d->traits, fastest);
    }
}

// ---- family views ---------------------------------------------------------------------------------

DEV_FAMILY_ENUM DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW::get_internal_family_of(DEV_DEVICE_ENUM device) const {
    const DEV_FAMILY_ENUM f = DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(device);
    // The internal view reports family number 13 as 14 and leaves each other family as the fixed
    // table has it.
    return fam(f) == 13 ? static_cast<DEV_FAMILY_ENUM>(14) : f;
}

DEV_FAMILY_ENUM DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW::get_internal_family_of(DEV_PART_ENUM part) const {
    const DEV_FAMILY_ENUM f = DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(part);
    // Must map exactly as the device version does, or a part and its device could land in
    // different internal families.
    return fam(f) == 13 ? static_cast<DEV_FAMILY_ENUM>(14) : f;
}

DEV_FAMILY_ENUM DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW::get_external_family_of(DEV_DEVICE_ENUM device) const {
    // The external view has no mapping: family 13 stays 13 here. The range assertion of
    // get_family_of applies, so the end values are refused.
    return DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(device);
}

DEV_FAMILY_ENUM DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW::get_external_family_of(DEV_PART_ENUM part) const {
    // Like the other view functions, this reaches the body through get_instance, so the first call
    // may construct it.
    return DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(part);
}
