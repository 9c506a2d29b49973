// The cell queries of a hard-cell library: fields, matching, names, ports,
// the reduced port sets and the look-up-mask hash.
#include "dev_kp_library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_kp_reduced_ports_auto.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

// Takes the record index out of a universal id, the counterpart of universal_id(). In library 3,
// index 5 becomes 5 << 8 | 3 = 1283, and 1283 >> 8 gives 5 back. The library id in the low byte is
// dropped, not compared.
int lib_specific(int id) { return id >> 8; }

// A missing value reads as false, so the result of get_field() can be passed straight in, null
// included.
bool read_as(const DEV_SMART_VALUE* v, uint64_t* out) { return v && v->get_qword_value(out); }
bool read_as(const DEV_SMART_VALUE* v, int* out) { return v && v->get_int_value(out); }
bool read_as(const DEV_SMART_VALUE* v, bool* out) { return v && v->get_bool_value(out); }
bool read_as(const DEV_SMART_VALUE* v, std::string* out) { return v && v->get_value_as_string(out); }

bool same(const uint64_t& a, const uint64_t& b) { return a == b; }
bool same(const int& a, const int& b) { return a == b; }
bool same(const bool& a, const bool& b) { return a == b; }
// Text compares through gen_stricmp, so letter case does not decide a string match; m_ids_by_name
// ignores case in its keys as well.
bool same(const std::string& a, const std::string& b) { return gen_stricmp(a.c_str(), b.c_str()) == 0; }

// The pointer only selects the overload by the type of the searched value and is never read.
bool kind_accepts(const uint64_t*, int type) { return type == GEN_TYPE_QWORD; }
bool kind_accepts(const std::string*, int type) { return type == GEN_TYPE_STL_STRING; }
bool kind_accepts(const bool*, int type) { return type == GEN_TYPE_BOOL; }
// create_default_value() stores GEN_TYPE_ENUM_IFACE fields as DEV_INT_VALUE, so a search by int
// has to accept them too.
bool kind_accepts(const int*, int type) {
    return type == GEN_TYPE_INT || type == GEN_TYPE_UINT || type == GEN_TYPE_ENUM_IFACE || type == GEN_TYPE_ENUM_DATA;
}

// DEV_KP_FIELD_MAX is refused here, whereas match() accepts it with the meaning "no field
// condition".
void check_field(DEV_KP_FIELD_ENUM field_id) {
    if (!(field_id >= DEV_KP_FIELD_BEGIN && field_id < DEV_KP_FIELD_MAX))
        VX_INTERNAL_ERROR("field_id >= DEV_KP_FIELD_BEGIN && field_id < DEV_KP_FIELD_MAX");
}

}  // namespace

// ---- records and their data

DEV_KP_CELL_DESC::~DEV_KP_CELL_DESC() {
    // The cell owns its values. Columns that were never filled are null, which delete ignores.
    for (DEV_SMART_VALUE* v : fields) delete v;
}

DEV_KP_LIB_DATA::~DEV_KP_LIB_DATA() {
    for (DEV_KP_CELL_DESC* r : m_data) delete r;
    delete m_iport_map;
}

// Takes ownership of the record. An occupied slot is overwritten without deleting what it held, so
// a caller that replaces a record must detach and delete the old one first, as read_library()
// does.
int DEV_KP_LIB_DATA::add_record(DEV_KP_CELL_DESC* record, int at_id) {
    if (!(at_id >= DEV_ILLEGAL_KP_ID)) VX_INTERNAL_ERROR("at_id >= DEV_ILLEGAL_KP_ID");
    if (at_id == DEV_ILLEGAL_KP_ID) {
        m_data.push_back(record);
        return static_cast<int>(m_data.size()) - 1;
    }
    // Ids may arrive in any order, so the vector grows up to the wanted slot and the gap is filled
    // with null. Storing at 5 in an empty library gives size 6 with slots 0 to 4 null; loops over
    // m_data must expect such holes.
    if (m_data.size() < static_cast<std::size_t>(at_id) + 1) m_data.resize(static_cast<std::size_t>(at_id) + 1, nullptr);
    m_data[static_cast<std::size_t>(at_id)] = record;
    return at_id;
}

// Null stands both for an index out of range and for an empty slot.
DEV_KP_CELL_DESC* DEV_KP_LIB_DATA::get_record(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_data.size()) return nullptr;
    return m_data[static_cast<std::size_t>(id)];
}

// A column of -1, which get_column() gives for a field this library lacks, ends in null, so
// callers need no test of their own before the call.
DEV_SMART_VALUE* DEV_KP_LIB_DATA::get_field(int id, int column) const {
    const DEV_KP_CELL_DESC* r = get_record(id);
    if (r == nullptr || column < 0 || static_cast<std::size_t>(column) >= r->fields.size()) return nullptr;
    return r->fields[static_cast<std::size_t>(column)];
}

void DEV_KP_LIB_DATA::check_after_read() {
    // A library without a port map is valid; get_mapped_input_port() then answers each port type
    // with itself.
    if (m_iport_map == nullptr) return;
    if (m_iport_map->size() != static_cast<std::size_t>(DB_MAX_INPUT_PORT_TYPE))
        throw PDB_DATABASE_EXCEPTION("input port map of the wrong size");
    // The upper bound is inclusive because DB_MAX_INPUT_PORT_TYPE as an entry means "no partner".
    for (DB_INPUT_PORT_TYPE t : *m_iport_map)
        if (t < 0 || t > DB_MAX_INPUT_PORT_TYPE) throw PDB_DATABASE_EXCEPTION("input port map entry out of range");
}

// ---- the library

DEV_KP_LIBRARY::DEV_KP_LIBRARY() : DEV_KP_LIBRARY(DEV_KP_RECORD_INVALID, -1) {}

// Until a description is read, m_valid_fields is empty and get_column() gives -1 for every field,
// so field queries find nothing. The maximum enum value marks the atom type as not set.
DEV_KP_LIBRARY::DEV_KP_LIBRARY(DEV_KP_RECORD_ENUM rec_type, int lib_id)
    : m_rec_enum(rec_type),
      m_id_mask(lib_id),
      m_wys_type(CDB_MAXIMUM_WYSIWYG_TYPE_ENUM),
      m_rec_size(0),
      m_family(DEV_FAMILY_INVALID),
      m_records(nullptr) {}

DEV_KP_LIBRARY::~DEV_KP_LIBRARY() { unload_data(); }

void DEV_KP_LIBRARY::check_after_read() {
    if (m_rec_size < 0 || m_rec_size > DEV_KP_FIELD_MAX) throw PDB_DATABASE_EXCEPTION("record size out of range");
    // An empty table is a library without a description; otherwise get_column() needs one entry
    // per field.
    if (!m_valid_fields.empty() && m_valid_fields.size() != static_cast<std::size_t>(DEV_KP_FIELD_MAX))
        throw PDB_DATABASE_EXCEPTION("valid-field table of the wrong size");
    // Entries are columns into DEV_KP_CELL_DESC::fields, with -1 for a field that the library
    // lacks.
    for (int32_t c : m_valid_fields)
        if (c < -1 || c >= m_rec_size) throw PDB_DATABASE_EXCEPTION("field column beyond the record size");
    // The library id has to fit the low byte of a universal id; -1 is the value of a
    // default-constructed library.
    if (m_id_mask < -1 || m_id_mask > 255) throw PDB_DATABASE_EXCEPTION("library id out of range");
}

// The result of the load is not passed on, so callers test m_records again afterwards. After a
// failed load m_records stays null and the next query tries once more. Cells already read from
// text keep the archive from being loaded.
void DEV_KP_LIBRARY::ensure_loaded() {
    if (m_records == nullptr && !m_library_path.empty()) load_from_pdb(nullptr);
}

// The value returned still belongs to its record and dies with it, at unload_data() or when
// read_library() replaces the cell. Null means that the field, the data or the record is missing.
DEV_SMART_VALUE* DEV_KP_LIBRARY::get_record_field(int id, DEV_KP_FIELD_ENUM field_id) {
    check_field(field_id);
    if (!(id >= 0)) VX_INTERNAL_ERROR("id >= 0");
    const int column = get_column(field_id);
    if (column == -1) return nullptr;
    ensure_loaded();
    if (m_records == nullptr) {
        dev_debug_printf("%s library not available. No data.", dstr_get_debug_string(m_rec_enum));
        return nullptr;
    }
    return m_records->get_field(lib_specific(id), column);
}

// Linear search behind the get_matching_records() overloads. Without refine it appends the
// matching ids to the list; with refine it filters the list in place. The result counts this
// library's matches, not the length of the list. The early returns with refine leave the list as
// it was.
template <class V>
int DEV_KP_LIBRARY::match(DEV_KP_FIELD_ENUM field_id, const V& value, std::vector<int>* ids_matched, bool refine) {
    if (ids_matched == nullptr) VX_INTERNAL_ERROR("ids_matched != NULL");
    if (!(field_id >= DEV_KP_FIELD_BEGIN && field_id <= DEV_KP_FIELD_MAX))
        VX_INTERNAL_ERROR("field_id >= DEV_KP_FIELD_BEGIN && field_id <= DEV_KP_FIELD_MAX");
    if (field_id == DEV_KP_FIELD_MAX) return refine ? 0 : get_all_record_ids(ids_matched);
    const int column = get_column(field_id);
    if (column == -1) return 0;
    const int type = astr_get_enum_value_type(field_id);
    // A type of -1 means that none is declared for the field; the search then goes on and
    // read_as() decides value by value.
    if (type != -1 && !kind_accepts(&value, type)) return 0;
    ensure_loaded();
    if (m_records == nullptr) return 0;
    const std::vector<DEV_KP_CELL_DESC*>& data = m_records->m_data;
    V got{};
    if (!refine) {
        int count = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (data[i] == nullptr) continue;
            if (read_as(m_records->get_field(static_cast<int>(i), column), &got) && same(got, value)) {
                ids_matched->push_back(universal_id(static_cast<int>(i)));
                ++count;
            }
        }
        return count;
    }
    int count = 0;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < ids_matched->size(); ++k) {
        const int id = (*ids_matched)[k];
        bool keep = true;
        // A list under refinement may hold ids of several libraries. Ids with another low byte are
        // kept but not counted, so that each library can filter its own share of one list. For
        // library 3, id 1283 is tested and id 1284 passes through.
        if ((id & 0xFF) == (m_id_mask & 0xFF)) {
            keep = id >= 0 && read_as(m_records->get_field(lib_specific(id), column), &got) && same(got, value);
            if (keep) ++count;
        }
        // Survivors move to the front in their old order. The write position never passes the read
        // position, so no unread id is overwritten.
        if (keep) (*ids_matched)[kept++] = id;
    }
    ids_matched->resize(kept);
    return count;
}

// m_size and m_capacity have their initial values before the body runs, so push_back() can be used
// here. As m_data may point into the object itself, the class cannot be copied member by member.
DEV_KP_ID_VEC::DEV_KP_ID_VEC(std::size_t count, int id) : m_data(m_inline) {
    for (std::size_t i = 0; i < count; ++i) push_back(id);
}

DEV_KP_ID_VEC::~DEV_KP_ID_VEC() {
    if (m_data != m_inline) delete[] m_data;
}

// Doubles the capacity when full: the 13th id moves the list from the 12 inline places to a heap
// block of 24. Pointers from begin() and end() become invalid at that moment.
void DEV_KP_ID_VEC::push_back(int id) {
    if (m_size == m_capacity) {
        const uint32_t grown = m_capacity * 2;
        // The new block is allocated before any member changes, so a failed allocation leaves the
        // list intact.
        int* data = new int[grown];
        std::copy(m_data, m_data + m_size, data);
        // Only a heap block may be freed; the first growth leaves m_inline, which is part of the
        // object.
        if (m_data != m_inline) delete[] m_data;
        m_data = data;
        m_capacity = grown;
    }
    m_data[m_size++] = id;
}

// A plain search is answered from m_ids_by_lutmask, which is keyed by the
// DEV_KP_FIELD_QWORD_LUTMASK values and avoids the scan over all cells.
int DEV_KP_LIBRARY::get_matching_records(DEV_KP_FIELD_ENUM field_id, const uint64_t& value,
                                         std::vector<int>* ids_matched, bool refine) {
    if (ids_matched == nullptr) VX_INTERNAL_ERROR("ids_matched != NULL");
    // Refining, the "all records" request and fields out of range go to match(), which holds the
    // rules for them and raises the error for an illegal field.
    if (refine || field_id == DEV_KP_FIELD_MAX || field_id < DEV_KP_FIELD_BEGIN || field_id > DEV_KP_FIELD_MAX)
        return match(field_id, value, ids_matched, refine);
    if (get_column(field_id) == -1) return 0;
    const int type = astr_get_enum_value_type(field_id);
    if (type != -1 && type != GEN_TYPE_QWORD) return 0;
    if (m_records == nullptr) ensure_loaded();
    if (m_records == nullptr) return 0;
    // The hash is built by the first search that needs it and then kept until unload_data() clears
    // it.
    if (m_ids_by_lutmask.empty()) build_lutmask_hash();
    auto it = m_ids_by_lutmask.find(value);
    if (it == m_ids_by_lutmask.end()) return 0;
    const DEV_KP_ID_VEC* matching_ids = it.get_value();
    if (matching_ids == nullptr) VX_INTERNAL_ERROR("matching_ids != NULL");
    // Ids are added behind what the list already holds, in the order of the stored cells.
    ids_matched->insert(ids_matched->end(), matching_ids->begin(), matching_ids->end());
    return static_cast<int>(matching_ids->size());
}

int DEV_KP_LIBRARY::get_matching_records(DEV_KP_FIELD_ENUM field_id, const std::string& value,
                                         std::vector<int>* ids_matched, bool refine) {
    return match(field_id, value, ids_matched, refine);
}

int DEV_KP_LIBRARY::get_matching_records(DEV_KP_FIELD_ENUM field_id, const int& value,
                                         std::vector<int>* ids_matched, bool refine) {
    // The range test comes first so that astr_get_enum_value_type() is asked about real fields
    // only; other values fall through to match().
    if (field_id >= DEV_KP_FIELD_BEGIN && field_id < DEV_KP_FIELD_MAX &&
        astr_get_enum_value_type(field_id) == GEN_TYPE_QWORD) {
        dev_debug_printf("WARNING: Detected unintended type cast of QWORD const into int for get_matching_records. "
                         "Correcting");
        // The int is widened with its sign: 255 stays 255, while -1 becomes a value with all 64
        // bits set.
        const uint64_t wide = static_cast<uint64_t>(static_cast<int64_t>(value));
        return get_matching_records(field_id, wide, ids_matched, refine);
    }
    return match(field_id, value, ids_matched, refine);
}

int DEV_KP_LIBRARY::get_matching_records(DEV_KP_FIELD_ENUM field_id, const bool& value,
                                         std::vector<int>* ids_matched, bool refine) {
    return match(field_id, value, ids_matched, refine);
}

// Slots are counted, not cells: an empty slot also yields an id, for which the record queries
// answer null. A caller must expect that.
int DEV_KP_LIBRARY::get_all_record_ids(std::vector<int>* ids) {
    if (ids == nullptr) VX_INTERNAL_ERROR("ids != NULL");
    ensure_loaded();
    if (m_records == nullptr) return 0;
    const int n = static_cast<int>(m_records->m_data.size());
    for (int i = 0; i < n; ++i) ids->push_back(universal_id(i));
    return n;
}

// No test of m_records is needed: without loaded cells the name hash is empty and the answer is
// DEV_ILLEGAL_KP_ID.
int DEV_KP_LIBRARY::get_id_by_name(const std::string& name) {
    ensure_loaded();
    auto it = m_ids_by_name.find(name);
    return it == m_ids_by_name.end() ? DEV_ILLEGAL_KP_ID : it.get_value();
}

// False means that there are no data, no such record or no name in it; the string is then left
// untouched.
bool DEV_KP_LIBRARY::get_name(int id, std::string* name) {
    if (name == nullptr) VX_INTERNAL_ERROR("Unallocated string passed to get_name");
    ensure_loaded();
    if (m_records == nullptr) {
        dev_debug_printf("%s library not available. No data.", dstr_get_debug_string(m_rec_enum));
        return false;
    }
    const DEV_SMART_VALUE* v = m_records->get_field(lib_specific(id), get_column(DEV_KP_FIELD_STRING_NAME));
    if (v == nullptr) return false;
    const bool result = v->get_value_as_string(name);
    if (!result) VX_INTERNAL_ERROR("result");
    return result;
}

// Finds the cell whose ports stand in for those of the given one. Two int fields of the cell
// select a substitute name, which is then looked up in this same library. m_records must be
// loaded, which port_record() sees to.
DEV_KP_CELL_DESC* DEV_KP_LIBRARY::reduced_port_record(int id) {
    DEV_KP_CELL_DESC* real = m_records->get_record(lib_specific(id));
    if (real == nullptr) return nullptr;
    int a = 0, b = 0;
    const bool got = read_as(m_records->get_field(lib_specific(id), get_column(DEV_KP_FIELD_INT_INPUT_COUNT)), &a) &&
                     read_as(m_records->get_field(lib_specific(id), get_column(static_cast<DEV_KP_FIELD_ENUM>(1))), &b);
    if (got) {
        const char* substitute = dev_kp_reduced_port_cell(a, b);
        const int sid = get_id_by_name(substitute);
        // The substitute may be absent from the library; the real cell is then used, so an
        // existing cell always gets an answer.
        DEV_KP_CELL_DESC* r = sid == DEV_ILLEGAL_KP_ID ? nullptr : m_records->get_record(lib_specific(sid));
        if (r != nullptr) return r;
    }
    std::string name;
    const DEV_SMART_VALUE* v = m_records->get_field(lib_specific(id), get_column(DEV_KP_FIELD_STRING_NAME));
    if (v) v->get_value_as_string(&name);
    dev_debug_printf("ALBREK FYI: no port subst defined for cell %s. Using real port data.", name.c_str());
    return real;
}

DEV_KP_CELL_DESC* DEV_KP_LIBRARY::port_record(int id, bool reduced) {
    if (!(id >= 0)) VX_INTERNAL_ERROR("id >= 0");
    ensure_loaded();
    if (m_records == nullptr) {
        dev_debug_printf("%s library not available. No data.", dstr_get_debug_string(m_rec_enum));
        return nullptr;
    }
    // Substitution applies to libraries of type DEV_KP_RECORD_CHLE alone; for other types the
    // switch has no effect.
    return reduced && m_rec_enum == DEV_KP_RECORD_CHLE ? reduced_port_record(id) : m_records->get_record(lib_specific(id));
}

// Each of the two keeps its own copy of the ini switch, read once.
const std::vector<DEV_KP_IPORT_BODY>* DEV_KP_LIBRARY::get_iport_bodies(int id) {
    static const bool reduced = cfg_is_on("dev_albrek_use_reduced_port_set", false);
    DEV_KP_CELL_DESC* r = port_record(id, reduced);
    // The pointer leads into the record, so it must not outlive the cell. With substitution on, it
    // may belong to a different cell than the id names.
    return r ? &r->iports : nullptr;
}

const std::vector<DEV_KP_OPORT_BODY>* DEV_KP_LIBRARY::get_oport_bodies(int id) {
    static const bool reduced = cfg_is_on("dev_albrek_use_reduced_port_set", false);
    DEV_KP_CELL_DESC* r = port_record(id, reduced);
    return r ? &r->oports : nullptr;
}

// Whenever no partner is known, the port type itself comes back, so the result can be used without
// a test for failure.
DB_INPUT_PORT_TYPE DEV_KP_LIBRARY::get_mapped_input_port(int id, DB_INPUT_PORT_TYPE port_type) {
    if (!(id >= 0)) VX_INTERNAL_ERROR("id >= 0");
    if (!(port_type >= 0)) VX_INTERNAL_ERROR("port_type >= 0");
    ensure_loaded();
    if (m_records == nullptr) {
        dev_debug_printf("%s library not available. No data.", dstr_get_debug_string(m_rec_enum));
        return port_type;
    }
    const std::vector<DB_INPUT_PORT_TYPE>* map = m_records->m_iport_map;
    // DB_MAX_INPUT_PORT_TYPE is no index into the map and is returned unchanged.
    if (map == nullptr || port_type >= DB_MAX_INPUT_PORT_TYPE ||
        static_cast<std::size_t>(port_type) >= map->size())
        return port_type;
    const DB_INPUT_PORT_TYPE partner = (*map)[static_cast<std::size_t>(port_type)];
    return partner == DB_MAX_INPUT_PORT_TYPE ? port_type : partner;
}

// Makes the value object for a field and fills it from text. The caller owns the result; null
// means that the text does not suit the field.
DEV_SMART_VALUE* DEV_KP_LIBRARY::create_default_value(DEV_KP_FIELD_ENUM field_id, const std::string& text) {
    const int type = astr_get_enum_value_type(field_id);
    DEV_SMART_VALUE* value = nullptr;
    switch (type) {
    case GEN_TYPE_BOOL: value = new DEV_BOOL_VALUE(false); break;
    case GEN_TYPE_INT: value = new DEV_INT_VALUE(-1); break;
    case GEN_TYPE_QWORD: value = new DEV_QWORD_VALUE(0); break;
    case GEN_TYPE_STL_STRING: value = new DEV_STRING_VALUE(""); break;
    case GEN_TYPE_ENUM_IFACE: {
        long number = 0;
        if (astr_exists_enum_data_by_string(field_id, text.c_str()))
            number = astr_get_enum_data_by_string(field_id, text.c_str());
        else
            number = std::strtol(text.c_str(), nullptr, 10);
        // A number outside 0 to INT32_MAX is refused, so the cast below cannot change it: -3 gives
        // null.
        if (number < 0 || number > INT32_MAX) return nullptr;
        return new DEV_INT_VALUE(static_cast<int32_t>(number));
    }
    default:
        // The code after the switch relies on this error not returning, as value is still null
        // here.
        VX_INTERNAL_ERRORF("create_default_value: KP field enum %d is illegal or of unsupported GEN_TYPE %d",
                           static_cast<int>(field_id), type);
    }
    if (!value->set_value_from_string(text)) {
        delete value;
        return nullptr;
    }
    return value;
}

// Sets the message only when the record is refused. read_library() calls this before it stores a
// cell, and again once a new cell has its id.
bool DEV_KP_LIBRARY::check_record(const DEV_KP_CELL_DESC* record, std::string* message) const {
    if (m_rec_size >= 2) {
        // Column 0 is left out because it is the id, as read_record_description() enforces, and a
        // new cell has no id until all modules are read.
        for (int c = 1; c < m_rec_size && static_cast<std::size_t>(c) < record->fields.size(); ++c) {
            if (record->fields[static_cast<std::size_t>(c)] != nullptr) continue;
            *message = "Incomplete record";
            // Columns carry no names, so the field is found by searching the table backwards for
            // this column.
            for (int f = DEV_KP_FIELD_BEGIN; f < DEV_KP_FIELD_MAX; ++f)
                if (get_column(static_cast<DEV_KP_FIELD_ENUM>(f)) == c) {
                    *message += " - missing ";
                    *message += astr_get_debug_string(static_cast<DEV_KP_FIELD_ENUM>(f));
                }
            return false;
        }
    }
    const int column = get_column(DEV_KP_FIELD_INT_INPUT_COUNT);
    // A library without the count column skips this test. Otherwise the stated count must equal
    // the number of input bodies: a count of 4 with 3 inputs is refused.
    if (column >= 0 && static_cast<std::size_t>(column) < record->fields.size() &&
        record->fields[static_cast<std::size_t>(column)] != nullptr) {
        int count = 0;
        if (!record->fields[static_cast<std::size_t>(column)]->get_int_value(&count))
            VX_INTERNAL_ERROR("Failed to get input count that is supposed to be available");
        if (count != static_cast<int>(record->iports.size())) {
            char text[100];
            std::snprintf(text, sizeof text, "INT_INPUT_COUNT %d != %d inputs listed", count,
                          static_cast<int>(record->iports.size()));
            *message = text;
            return false;
        }
    }
    return true;
}

// Groups the universal ids by mask. It adds to what the hash holds, so it must start from an empty
// hash; a second run would list each id twice.
void DEV_KP_LIBRARY::build_lutmask_hash() {
    const int column = get_column(DEV_KP_FIELD_QWORD_LUTMASK);
    if (column == -1) VX_INTERNAL_ERROR("QWORD_LUTMASK field is not applicable to this library!");
    if (m_records == nullptr) VX_INTERNAL_ERROR("m_records != NULL");
    int new_keys = 0;
    const int n = static_cast<int>(m_records->m_data.size());
    for (int i = 0; i < n; ++i) {
        uint64_t mask = 0;
        // Empty slots and cells without a readable mask get no entry.
        if (!read_as(m_records->get_field(i, column), &mask)) continue;
        auto hash_i = m_ids_by_lutmask.find(mask);
        if (hash_i != m_ids_by_lutmask.end()) {
            if (hash_i.get_value() == nullptr) VX_INTERNAL_ERROR("(*hash_i).second != NULL");
            hash_i.get_value()->push_back(universal_id(i));
        } else {
            // The hash holds plain pointers; unload_data() frees these lists.
            m_ids_by_lutmask.insert(mask, new DEV_KP_ID_VEC(1, universal_id(i)));
            ++new_keys;
        }
    }
    const unsigned buckets = m_ids_by_lutmask.get_bucket_count();
    std::vector<int> chain(buckets, 0);
    for (auto it = m_ids_by_lutmask.begin(); it != m_ids_by_lutmask.end(); ++it) ++chain[it.get_bucket_index()];
    int used = 0, longest = 0;
    double cost = 0;
    for (int c : chain)
        if (c > 0) {
            ++used;
            if (c > longest) longest = c;
            // Finding each of c keys in one chain takes 1 + 2 + ... + c steps. Chains of 3 and 1
            // cost 6 + 1 = 7, which over 4 keys is an average lookup cost of 1.75.
            cost += c * (c + 1) / 2.0;
        }
    // The line counts the used buckets and their share of all buckets.
    dev_debug_printf("Created Lutmask hash with %d (%d%%) used buckets for %d records.", used,
                     static_cast<int>(static_cast<unsigned>(used) * 100u / buckets), n);
    // With at least one key there is at least one used bucket, so the test below also guards the
    // division by used.
    const int keys = static_cast<int>(m_ids_by_lutmask.size());
    if (keys > 0)
        dev_debug_printf("hash m_ids_by_lutmask: max_length %d (avg %.2f), used_buckets %d (%.2f%%), "
                         "avg_lookup_cost %.2f",
                         longest, static_cast<double>(static_cast<float>(keys) / used), used,
                         used * 100.0 / buckets, static_cast<double>(static_cast<float>(cost / keys)));
    (void)new_keys;
}

// Returns the library to its unloaded state. Description and path stay, so the next query can load
// the cells again. Record, field and port pointers handed out before are invalid afterwards.
void DEV_KP_LIBRARY::unload_data() {
    delete m_records;
    m_records = nullptr;
    for (auto it = m_ids_by_lutmask.begin(); it != m_ids_by_lutmask.end(); ++it) delete it.get_value();
    m_ids_by_lutmask.clear();
    // Names must go together with the cells, or get_id_by_name() would still give ids of deleted
    // records.
    m_ids_by_name.clear();
}
