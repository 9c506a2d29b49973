// The part-information body and the power-supply records: typed tables, the
// supply list and table, and the one-object archive of a body.
#include <chrono>
#include <cstring>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_part_info.h"
#include "dev_part_info_parser.h"
#include "dev_pdb_archive.h"
#include "diagpost.h"
#include "pdb_sys.h"

namespace {

const char k_body_source[] = "ddb/dev/dev_part_info_body";

// Does not return, so the code after a failed check may rely on the condition it tested. The text
// names that condition and is what tells the callers apart, since __LINE__ expands here and is the
// same for each of them.
[[noreturn]] void body_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_body_source, __LINE__); }

// One comparison covers both ends of the range: a negative value turns into a huge unsigned one,
// so -1 becomes 4294967295 and fails the test just as DEV_POWER_SUPPLY_MAX itself does.
bool supply_in_range(DEV_POWER_SUPPLY_ENUM supply) {
    return static_cast<unsigned>(supply) < static_cast<unsigned>(DEV_POWER_SUPPLY_MAX);
}

// The steady clock is not moved by changes to the system time, so the difference cannot be
// negative. The callers print it with %.0f, so 0.4 seconds shows as 0.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The extension is compared without a leading dot; gen_stricmp answers 0 for a match.
bool has_ddb_extension(const FIO_PATH& path) {
    return gen_stricmp("ddb", path.extension().c_str()) == 0;
}

}  // namespace

// ---- DEV_POWER_SUPPLY_DESC_BODY ---------------------------------------------

DEV_POWER_SUPPLY_DESC_BODY::DEV_POWER_SUPPLY_DESC_BODY() : DEV_POWER_SUPPLY_DESC_BODY(DEV_POWER_SUPPLY_INVALID) {}

// Each value table is set up together with its own validity bits. A new table has to be added here
// and in has_shape(), which checks the same pairs after an archive read.
DEV_POWER_SUPPLY_DESC_BODY::DEV_POWER_SUPPLY_DESC_BODY(DEV_POWER_SUPPLY_ENUM supply) : m_power_supply_enum(supply) {
    dev_typed_init<DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(m_enum_data, m_enum_enum_is_valid);
    dev_typed_init<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    dev_typed_init<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
}

bool DEV_POWER_SUPPLY_DESC_BODY::has_shape() const {
    return dev_typed_has_shape<DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) &&
           dev_typed_has_shape<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) &&
           dev_typed_has_shape<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(m_enum_data, m_enum_enum_is_valid) &&
           dev_typed_has_shape<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid) &&
           dev_typed_has_shape<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
}

// ---- DEV_POWER_SUPPLY_DESC --------------------------------------------------

DEV_POWER_SUPPLY_DESC::DEV_POWER_SUPPLY_DESC() : m_body(nullptr) {}

// Takes over the body, which the destructor deletes; the caller must not free it. Null is refused
// because the forwarding accessors dereference m_body without a test.
DEV_POWER_SUPPLY_DESC::DEV_POWER_SUPPLY_DESC(DEV_POWER_SUPPLY_DESC_BODY* body) : m_body(body) {
    if (body == nullptr)
        MSG_INTERNAL_ERROR::report("power_supply_desc != NULL", "DEV", "ddb/dev/dev_part_info", __LINE__);
}

// A record whose body never arrived (a failed archive read) is released
// quietly: an error raised here would end the process.
DEV_POWER_SUPPLY_DESC::~DEV_POWER_SUPPLY_DESC() {
    delete m_body;
    m_body = nullptr;
}

// ---- DEV_PART_INFO_BODY -----------------------------------------------------

DEV_PART_INFO_BODY::DEV_PART_INFO_BODY() : m_device(nullptr), m_part(DEV_PART_INVALID), m_initialized(false) {
    dev_typed_init<DEV_PART_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_ENUM_DATA_ENUM>(m_enum_data, m_enum_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
    // A plain array of pointers starts with indeterminate values, and get_power_supply_desc()
    // takes any non-null slot for a descriptor.
    for (DEV_POWER_SUPPLY_DESC*& slot : m_power_supplies_by_enum) slot = nullptr;
    // Bits are set and tested by supply number, so there must be one for each supply before the
    // first add_power_supply().
    m_power_supply_desc_is_valid.resize(DEV_POWER_SUPPLY_MAX);
}

// The list is the owner. The table by supply holds the same pointers a second time, so deleting
// through it as well would free each descriptor twice.
DEV_PART_INFO_BODY::~DEV_PART_INFO_BODY() {
    for (DEV_POWER_SUPPLY_DESC* desc : m_power_supplies) delete desc;
}

void DEV_PART_INFO_BODY::destroy_data() {
    for (DEV_POWER_SUPPLY_DESC* desc : m_power_supplies) delete desc;
    // The pointers are dangling after the loop above; left in the list, they would be deleted
    // again by the destructor, which DEV_PART_INFO::destroy_data() runs straight after this
    // method.
    m_power_supplies.clear();
    for (DEV_POWER_SUPPLY_DESC*& slot : m_power_supplies_by_enum) slot = nullptr;
    m_power_supply_desc_is_valid.resize(DEV_POWER_SUPPLY_MAX);
    m_power_supply_desc_is_valid.clear_all();
    dev_typed_init<DEV_PART_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_ENUM_DATA_ENUM>(m_enum_data, m_enum_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    dev_typed_init<DEV_PART_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
    m_initialized = false;
}

// Ends the failing path of get_power_supply_desc(). The range is tested first, so a name is looked
// up only for a real supply that the part does not have.
void DEV_PART_INFO_BODY::supply_not_valid(DEV_POWER_SUPPLY_ENUM supply) {
    if (!supply_in_range(supply)) body_error("key >= 0 && key < DEV_POWER_SUPPLY_MAX");
    MSG_INTERNAL_ERROR::reportf("DEV", k_body_source, __LINE__, "Power supply is not valid for part: %s",
                                astr_get_user_string(supply));
}

// All checks come before the first change, so a refused descriptor leaves list, table and bits as
// they were. A supply can be added once: a second descriptor for it would replace the first in the
// table while both stayed in the list.
void DEV_PART_INFO_BODY::add_power_supply(DEV_POWER_SUPPLY_DESC* desc) {
    VX_ASSERT_TEXT(desc != nullptr && desc->m_body != nullptr, "power_supply_desc != NULL");
    const DEV_POWER_SUPPLY_ENUM power_supply_enum = desc->get_power_supply_enum();
    if (power_supply_enum == DEV_POWER_SUPPLY_INVALID) body_error("power_supply_enum != DEV_POWER_SUPPLY_INVALID");
    if (!supply_in_range(power_supply_enum)) body_error("key >= 0 && key < DEV_POWER_SUPPLY_MAX");
    if (is_valid_power_supply_enum(power_supply_enum)) body_error("!is_valid_power_supply_enum(power_supply_enum)");
    m_power_supplies.push_back(desc);
    m_power_supplies_by_enum[power_supply_enum] = desc;
    m_power_supply_desc_is_valid.set(static_cast<uint32_t>(power_supply_enum));
}

// Answers false for a value out of range, where get_power_supply_desc() raises an error, so
// callers can use it to probe first.
bool DEV_PART_INFO_BODY::is_valid_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) const {
    if (!supply_in_range(supply)) return false;
    return m_power_supply_desc_is_valid.test(static_cast<uint32_t>(supply));
}

// The table sizes are checked first because the loops below test bits by supply number and rely on
// a full-sized vector.
bool DEV_PART_INFO_BODY::is_consistent() const {
    if (!dev_typed_has_shape<DEV_PART_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PART_INFO_ENUM_DATA_ENUM>(m_enum_data, m_enum_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PART_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PART_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PART_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid) ||
        m_power_supply_desc_is_valid.size() != static_cast<uint32_t>(DEV_POWER_SUPPLY_MAX))
        return false;
    int in_list = 0;
    for (const DEV_POWER_SUPPLY_DESC* desc : m_power_supplies) {
        // The body is tested before get_power_supply_enum(), which reads through it.
        if (desc == nullptr || desc->m_body == nullptr || !desc->m_body->has_shape()) return false;
        const DEV_POWER_SUPPLY_ENUM s = desc->get_power_supply_enum();
        // The range test must stay first: the supply comes from the archive and indexes the table
        // next.
        if (!supply_in_range(s) || m_power_supplies_by_enum[s] != desc ||
            !m_power_supply_desc_is_valid.test(static_cast<uint32_t>(s)))
            return false;
        ++in_list;
    }
    int in_table = 0;
    for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s) {
        const bool valid = m_power_supply_desc_is_valid.test(static_cast<uint32_t>(s));
        // Bit and slot must agree both ways, as is_valid_power_supply_enum() reads the bit and
        // get_power_supply_desc() the slot.
        if (valid != (m_power_supplies_by_enum[s] != nullptr)) return false;
        in_table += valid ? 1 : 0;
    }
    // The counts reveal a filled slot that the list lacks: one listed descriptor and two filled
    // slots give 1 against 2. Such a descriptor would never be freed, as deletion goes through the
    // list.
    return in_list == in_table;
}

// ---- text file --------------------------------------------------------------

void DEV_PART_INFO_BODY::read_ascii_file(const FIO_PATH& path) {
    // Parses straight into this body, unlike DEV_PART_INFO::load_from_ascii(), which fills a new
    // one. An exception from the parser skips set_initialized().
    DEV_PART_INFO_PARSER parser(this);
    parser.parse(path);
    set_initialized(true);
}

void DEV_PART_INFO_BODY::write_ascii_file(const FIO_PATH& path, int level) const {
    dev_write_part_info_file(this, path, level);
}

// ---- archive ----------------------------------------------------------------

bool DEV_PART_INFO_BODY::write_to_pdb(const FIO_PATH& path, int compression_level) const {
    if (!has_ddb_extension(path)) body_error("0 == gen_stricmp(\"ddb\", filename.extension().c_str())");
    const auto start = std::chrono::steady_clock::now();
    // Kept in a local because the pointer from c_str() is valid only while the string lives.
    const std::string full = path.fullpath();
    // A target that does not open is reported and answered false, as every
    // other failure of the write.
    const bool result =
        dev_pdb_write_tree(full.c_str(), this, compression_level, CLW_COMPRESSION_ZLIB, DEV_PDB_OPEN_FAILURE::POSTED);
    // Logged for a failed write too; only the result tells the two apart.
    dev_debug_printf("Spent %.0f seconds writing HDR info to PDB: %s", seconds_since(start), full.c_str());
    return result;
}

// The caller owns the returned body. Null means that the archive did not open or held no body,
// which DEV_PART_INFO::load_data() turns into false; part and device are set there.
DEV_PART_INFO_BODY* DEV_PART_INFO_BODY::load_from_pdb(const FIO_PATH& path) {
    if (!has_ddb_extension(path)) body_error("gen_stricmp(\"ddb\", filename.extension().c_str() ) == 0");
    const auto start = std::chrono::steady_clock::now();
    const std::string full = path.fullpath();
    DEV_PART_INFO_BODY* body = nullptr;
    {
        // The inner scope destroys the reader and then the archive before the body is checked and
        // the time is taken.
        PDB_ARCHIVE archive("");
        if (archive.open(full.c_str())) {
            PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
            reader.set_module_tag("DEV");
            reader.set_allocation_record("dev_part_info_body");
            void* root = nullptr;
            pdb_read_ptr(reader, &pdb_root_ptr_fn<DEV_PART_INFO_BODY>, root);
            body = static_cast<DEV_PART_INFO_BODY*>(root);
        }
    }
    if (body != nullptr && !body->is_consistent()) {
        delete body;
        body_error("The part information of the archive is not consistent");
    }
    // The flag is not persisted, so it is set here, after the consistency check; without it the
    // facade's check_initialized() would refuse the body.
    if (body != nullptr) body->set_initialized(true);
    dev_debug_printf("Spent %.0f seconds loading HDR info from PDB: %s", seconds_since(start), full.c_str());
    return body;
}
