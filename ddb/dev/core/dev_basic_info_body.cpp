// The bodies of the basic data: typed tables, the descriptor lists with their
// kind tables and name tables, destroy_data and the derived part.
#include "dev_basic_info_body.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "basicutil.h"
#include "dev_catalogue_enums.h"
#include "dev_basic_info.h"
#include "dev_hdr_parser.h"
#include "dev_pdb_archive.h"
#include "dev_typed_table.h"
#include "dev_debug.h"
#include "dev_family_info_mgr_body.h"
#include "diagpost.h"
#include "portstrings.h"

namespace {

// The 61 buckets every name table starts with.
const uint32_t k_name_table_buckets = 61;

const DEV_LOCATION_DESC_INT_DATA_ENUM k_location_kind = static_cast<DEV_LOCATION_DESC_INT_DATA_ENUM>(0);
const DEV_LOCATION_DESC_STRING_DATA_ENUM k_location_name = static_cast<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0);
const DEV_PORT_DESC_INT_DATA_ENUM k_input_port_type = static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(0);
const DEV_PORT_DESC_INT_DATA_ENUM k_output_port_type = static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(1);
const DEV_ELEMENT_DESC_INT_DATA_ENUM k_element_kind = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0);
const DEV_ELEMENT_DESC_INT_DATA_ENUM k_element_re_type = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(14);
const DEV_ELEMENT_DESC_STRING_DATA_ENUM k_element_name = static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(0);
const DEV_BASIC_INFO_ENUM_DATA_ENUM k_device_key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0);
const DEV_BASIC_INFO_ENUM_DATA_ENUM k_family_key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1);
const DEV_BASIC_INFO_ENUM_DATA_ENUM k_part_key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2);
const DEV_BASIC_INFO_STRING_DATA_ENUM k_part_name_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(3);

template <class T, std::size_t N>
void fill(T (&values)[N], const T& value) {
    for (T& v : values) v = value;
}

// A name table entry: the same descriptor again changes nothing, another one
// under the name is an internal error.
template <class T>
void add_named(DEV_NAME_HASH<T>& table, const std::string& name, T* desc, const char* what) {
    auto it = table.find(name);
    if (it != table.end()) {
        if (it.get_value() != desc)
            VX_INTERNAL_ERRORF("A different %s with key %s already exists in the hash table!", what, name.c_str());
        return;
    }
    table.insert(name, desc);
}

// Whether a bit table has one bit per key (one read from an archive may not).
bool sized(const VTL_BOOL_VECTOR& bits, int keys) { return bits.size() == static_cast<uint32_t>(keys); }

// A value read through a table shorter than its keys would end in an
// internal error at the first getter or setter that reaches it: the archive
// is refused as it is read.
void refuse_unless_shaped(bool shaped) {
    if (!shaped) VX_INTERNAL_ERROR("The basic-data archive holds a table whose size is not that of its keys");
}

template <class T>
T* find_named(const DEV_NAME_HASH<T>& table, const char* name) {
    if (name == nullptr) return nullptr;
    auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : it.get_value();
}

}  // namespace

// ---- location ------------------------------------------------------------

DEV_LOCATION_DESC_BODY::DEV_LOCATION_DESC_BODY()
    : m_bool_data(DEV_LOCATION_DESC_BOOL_DATA_MAX),
      m_id(-1),
      m_bool_enum_is_valid(DEV_LOCATION_DESC_BOOL_DATA_MAX),
      m_int_enum_is_valid(DEV_LOCATION_DESC_INT_DATA_MAX),
      m_string_enum_is_valid(DEV_LOCATION_DESC_STRING_DATA_MAX) {
    fill(m_int_data, 0);
}

DEV_TYPED_BOOL_IMPL(DEV_LOCATION_DESC_BODY, DEV_LOCATION_DESC_BOOL_DATA_ENUM)
DEV_TYPED_INT_IMPL(DEV_LOCATION_DESC_BODY, DEV_LOCATION_DESC_INT_DATA_ENUM)
DEV_TYPED_STRING_IMPL(DEV_LOCATION_DESC_BODY, DEV_LOCATION_DESC_STRING_DATA_ENUM)

DEV_LOCATION_ENUM DEV_LOCATION_DESC_BODY::get_location_enum() const {
    return static_cast<DEV_LOCATION_ENUM>(get_int_data(k_location_kind));
}

bool DEV_LOCATION_DESC_BODY::operator==(const DEV_LOCATION_DESC_BODY& other) const {
    if (m_id != other.m_id || m_bool_data != other.m_bool_data) return false;
    for (int k = 0; k < DEV_LOCATION_DESC_INT_DATA_MAX; ++k)
        if (m_int_data[k] != other.m_int_data[k]) return false;
    for (int k = 0; k < DEV_LOCATION_DESC_STRING_DATA_MAX; ++k)
        if (m_string_data[k] != other.m_string_data[k]) return false;
    return m_bool_enum_is_valid == other.m_bool_enum_is_valid && m_int_enum_is_valid == other.m_int_enum_is_valid &&
           m_string_enum_is_valid == other.m_string_enum_is_valid;
}

bool DEV_LOCATION_DESC_BODY::has_shape() const {
    return sized(m_bool_data, DEV_LOCATION_DESC_BOOL_DATA_MAX) &&
           sized(m_bool_enum_is_valid, DEV_LOCATION_DESC_BOOL_DATA_MAX) &&
           sized(m_int_enum_is_valid, DEV_LOCATION_DESC_INT_DATA_MAX) &&
           sized(m_string_enum_is_valid, DEV_LOCATION_DESC_STRING_DATA_MAX);
}

void DEV_LOCATION_DESC_BODY::check_shape_after_read() const { refuse_unless_shaped(has_shape()); }

// ---- port ----------------------------------------------------------------

DEV_PORT_DESC_BODY::DEV_PORT_DESC_BODY()
    : m_bool_data(DEV_PORT_DESC_BOOL_DATA_MAX),
      m_id(-1),
      m_bool_enum_is_valid(DEV_PORT_DESC_BOOL_DATA_MAX),
      m_int_enum_is_valid(DEV_PORT_DESC_INT_DATA_MAX),
      m_string_enum_is_valid(DEV_PORT_DESC_STRING_DATA_MAX) {
    fill(m_int_data, 0);
}

DEV_TYPED_BOOL_IMPL(DEV_PORT_DESC_BODY, DEV_PORT_DESC_BOOL_DATA_ENUM)
DEV_TYPED_INT_IMPL(DEV_PORT_DESC_BODY, DEV_PORT_DESC_INT_DATA_ENUM)
DEV_TYPED_STRING_IMPL(DEV_PORT_DESC_BODY, DEV_PORT_DESC_STRING_DATA_ENUM)

int DEV_PORT_DESC_BODY::get_input_port_type_enum() const { return get_int_data(k_input_port_type); }
int DEV_PORT_DESC_BODY::get_output_port_type_enum() const { return get_int_data(k_output_port_type); }

bool DEV_PORT_DESC_BODY::operator==(const DEV_PORT_DESC_BODY& other) const {
    if (m_id != other.m_id || m_bool_data != other.m_bool_data) return false;
    for (int k = 0; k < DEV_PORT_DESC_INT_DATA_MAX; ++k)
        if (m_int_data[k] != other.m_int_data[k]) return false;
    for (int k = 0; k < DEV_PORT_DESC_STRING_DATA_MAX; ++k)
        if (m_string_data[k] != other.m_string_data[k]) return false;
    return m_bool_enum_is_valid == other.m_bool_enum_is_valid && m_int_enum_is_valid == other.m_int_enum_is_valid &&
           m_string_enum_is_valid == other.m_string_enum_is_valid;
}

bool DEV_PORT_DESC_BODY::has_shape() const {
    return sized(m_bool_data, DEV_PORT_DESC_BOOL_DATA_MAX) && sized(m_bool_enum_is_valid, DEV_PORT_DESC_BOOL_DATA_MAX) &&
           sized(m_int_enum_is_valid, DEV_PORT_DESC_INT_DATA_MAX) &&
           sized(m_string_enum_is_valid, DEV_PORT_DESC_STRING_DATA_MAX);
}

void DEV_PORT_DESC_BODY::check_shape_after_read() const { refuse_unless_shaped(has_shape()); }

// ---- element -------------------------------------------------------------

DEV_ELEMENT_DESC_BODY::DEV_ELEMENT_DESC_BODY()
    : m_bool_data(DEV_ELEMENT_DESC_BOOL_DATA_MAX),
      m_id(-1),
      m_bool_enum_is_valid(DEV_ELEMENT_DESC_BOOL_DATA_MAX),
      m_int_enum_is_valid(DEV_ELEMENT_DESC_INT_DATA_MAX),
      m_string_enum_is_valid(DEV_ELEMENT_DESC_STRING_DATA_MAX),
      m_2d_int_enum_is_valid(DEV_ELEMENT_DESC_2D_INT_DATA_MAX) {
    fill(m_int_data, 0);
}

DEV_TYPED_BOOL_IMPL(DEV_ELEMENT_DESC_BODY, DEV_ELEMENT_DESC_BOOL_DATA_ENUM)
DEV_TYPED_INT_IMPL(DEV_ELEMENT_DESC_BODY, DEV_ELEMENT_DESC_INT_DATA_ENUM)
DEV_TYPED_STRING_IMPL(DEV_ELEMENT_DESC_BODY, DEV_ELEMENT_DESC_STRING_DATA_ENUM)
DEV_TYPED_2D_INT_IMPL(DEV_ELEMENT_DESC_BODY, DEV_ELEMENT_DESC_2D_INT_DATA_ENUM)

bool DEV_ELEMENT_DESC_BODY::has_shape() const {
    return sized(m_bool_data, DEV_ELEMENT_DESC_BOOL_DATA_MAX) &&
           sized(m_bool_enum_is_valid, DEV_ELEMENT_DESC_BOOL_DATA_MAX) &&
           sized(m_int_enum_is_valid, DEV_ELEMENT_DESC_INT_DATA_MAX) &&
           sized(m_string_enum_is_valid, DEV_ELEMENT_DESC_STRING_DATA_MAX) &&
           sized(m_2d_int_enum_is_valid, DEV_ELEMENT_DESC_2D_INT_DATA_MAX);
}

void DEV_ELEMENT_DESC_BODY::check_shape_after_read() const { refuse_unless_shaped(has_shape()); }

DEV_ELEMENT_ENUM DEV_ELEMENT_DESC_BODY::get_element_enum() const {
    return static_cast<DEV_ELEMENT_ENUM>(get_int_data(k_element_kind));
}

void DEV_ELEMENT_DESC_BODY::add_location(DEV_LOCATION_DESC* location) {
    VX_ASSERT_TEXT(location != nullptr, "location != NULL");
    const DEV_LOCATION_ENUM kind = location->get_location_enum();
    m_locations.push_back(location);
    if (kind != DEV_LOCATION_INVALID && kind != DEV_LOCATION_GENERIC) m_location_enums.push_back(kind);
}

void DEV_ELEMENT_DESC_BODY::add_port(DEV_PORT_DESC* port) {
    VX_ASSERT_TEXT(port != nullptr, "port != NULL");
    m_ports.push_back(port);
}

DEV_PORT_DESC* DEV_ELEMENT_DESC_BODY::get_port_by_input_type(int type) const {
    for (DEV_PORT_DESC* port : m_ports)
        if (port->is_valid_int_enum(k_input_port_type) && port->get_int_data(k_input_port_type) == type) return port;
    return nullptr;
}

DEV_PORT_DESC* DEV_ELEMENT_DESC_BODY::get_port_by_output_type(int type) const {
    for (DEV_PORT_DESC* port : m_ports)
        if (port->is_valid_int_enum(k_output_port_type) && port->get_int_data(k_output_port_type) == type)
            return port;
    return nullptr;
}

DEV_PORT_DESC* DEV_ELEMENT_DESC_BODY::get_port_by_input_type_str(const char* name) const {
    const DBS_TRANSLATOR translator;
    if (!translator.exists_input_port_type_by_string(name)) return nullptr;
    return get_port_by_input_type(translator.get_input_port_type_by_string(name));
}

DEV_PORT_DESC* DEV_ELEMENT_DESC_BODY::get_port_by_output_type_str(const char* name) const {
    const DBS_TRANSLATOR translator;
    if (!translator.exists_output_port_type_by_string(name)) return nullptr;
    return get_port_by_output_type(translator.get_output_port_type_by_string(name));
}

void DEV_ELEMENT_DESC_BODY::set_2d_int_data_from_string(DEV_ELEMENT_DESC_2D_INT_DATA_ENUM key,
                                                        const DEV_STRING& text) {
    DEV_TYPED_REQUIRE_KEY(key);
    DEV_INT_2D_VECTOR table;
    if (!dev_string_to_2d_int_data(key, text, &table)) {
        dev_debug_printf("Invalid string for DEV_2D_INT_ARRAY: %s", text.c_str());
        return;
    }
    set_2d_int_data(key, table);
}

// ---- basic data ----------------------------------------------------------

DEV_BASIC_INFO_BODY::DEV_BASIC_INFO_BODY()
    : m_bool_data(DEV_BASIC_INFO_BOOL_DATA_MAX),
      m_locations_by_string(k_name_table_buckets),
      m_elements_by_string(k_name_table_buckets),
      m_ports_by_string(k_name_table_buckets),
      m_device(nullptr),
      m_bool_enum_is_valid(DEV_BASIC_INFO_BOOL_DATA_MAX),
      m_int_enum_is_valid(DEV_BASIC_INFO_INT_DATA_MAX),
      m_enum_enum_is_valid(DEV_BASIC_INFO_ENUM_DATA_MAX),
      m_string_enum_is_valid(DEV_BASIC_INFO_STRING_DATA_MAX),
      m_2d_int_enum_is_valid(DEV_BASIC_INFO_2D_INT_DATA_MAX),
      m_initialized(false) {
    reset_values();
}

DEV_BASIC_INFO_BODY::~DEV_BASIC_INFO_BODY() { destroy_data(); }

void DEV_BASIC_INFO_BODY::reset_values() {
    m_bool_data.clear_all();
    fill(m_enum_data, -1);
    fill(m_int_data, 0);
    for (DEV_STRING& v : m_string_data) DEV_STRING().swap(v);
    for (DEV_INT_2D_VECTOR& v : m_2d_int_data) DEV_INT_2D_VECTOR().swap(v);
    fill(m_locations_by_enum, static_cast<DEV_LOCATION_DESC*>(nullptr));
    fill(m_elements_by_enum, static_cast<DEV_ELEMENT_DESC*>(nullptr));
    fill(m_elements_by_cdb_re_type, static_cast<DEV_ELEMENT_DESC*>(nullptr));
    m_bool_enum_is_valid.clear_all();
    m_int_enum_is_valid.clear_all();
    m_enum_enum_is_valid.clear_all();
    m_string_enum_is_valid.clear_all();
    m_2d_int_enum_is_valid.clear_all();
    m_initialized = false;
}

DEV_TYPED_BOOL_IMPL(DEV_BASIC_INFO_BODY, DEV_BASIC_INFO_BOOL_DATA_ENUM)
DEV_TYPED_INT_IMPL(DEV_BASIC_INFO_BODY, DEV_BASIC_INFO_INT_DATA_ENUM)
DEV_TYPED_ENUM_IMPL(DEV_BASIC_INFO_BODY, DEV_BASIC_INFO_ENUM_DATA_ENUM)
DEV_TYPED_STRING_IMPL(DEV_BASIC_INFO_BODY, DEV_BASIC_INFO_STRING_DATA_ENUM)
DEV_TYPED_2D_INT_IMPL(DEV_BASIC_INFO_BODY, DEV_BASIC_INFO_2D_INT_DATA_ENUM)

bool DEV_BASIC_INFO_BODY::get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool* value) const {
    if (!is_valid_bool_enum(key)) return false;
    *value = m_bool_data.test(static_cast<uint32_t>(key));
    return true;
}

bool DEV_BASIC_INFO_BODY::get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int* value) const {
    if (!is_valid_int_enum(key)) return false;
    *value = m_int_data[key];
    return true;
}

bool DEV_BASIC_INFO_BODY::get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, std::string* value) const {
    if (!is_valid_string_enum(key)) return false;
    value->assign(m_string_data[key].data(), m_string_data[key].size());
    return true;
}

void DEV_BASIC_INFO_BODY::destroy_data() {
    // (An archive may hold null entries; load_hdr_from_pdb refuses such a
    // body, which must still be freed.)
    for (DEV_ELEMENT_DESC*& element : m_elements) {
        delete element;
        element = nullptr;
    }
    DEV_PTR_VECTOR<DEV_ELEMENT_DESC>().swap(m_elements);
    for (DEV_LOCATION_DESC*& location : m_locations) {
        delete location;
        location = nullptr;
    }
    DEV_PTR_VECTOR<DEV_LOCATION_DESC>().swap(m_locations);
    // The port table is the one container that reaches every port: the body
    // owns the ports through it.
    for (auto it = m_ports_by_string.begin(); it != m_ports_by_string.end(); ++it) {
        delete it.get_value();
        it.get_value() = nullptr;
    }
    m_locations_by_string.clear();
    m_elements_by_string.clear();
    m_ports_by_string.clear();
    DEV_LOCATION_ENUM_VECTOR().swap(m_location_enums);
    DEV_ELEMENT_ENUM_VECTOR().swap(m_element_enums);
    reset_values();
}

DEV_FAMILY_ENUM DEV_BASIC_INFO_BODY::get_family_enum() const {
    return static_cast<DEV_FAMILY_ENUM>(get_enum_data(k_family_key));
}

DEV_DEVICE_ENUM DEV_BASIC_INFO_BODY::get_device_enum() const {
    return static_cast<DEV_DEVICE_ENUM>(get_enum_data(k_device_key));
}

DEV_FAMILY_ENUM DEV_BASIC_INFO_BODY::get_internal_family_enum() const {
    const DEV_DEVICE_ENUM device = get_device_enum();
    if (device != DEV_DEVICE_GENERIC)
        return DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_desc_of(device)->internal_family;
    return get_family_enum();
}

DEV_PART_ENUM DEV_BASIC_INFO_BODY::get_part_enum() const {
    return is_valid_enum_enum(k_part_key) ? dev_make_part(m_enum_data[k_part_key]) : DEV_PART_INVALID;
}

DEV_LOCATION_DESC* DEV_BASIC_INFO_BODY::get_location_by_id(int id) const {
    VX_ASSERT_TEXT(id >= 0 && id < static_cast<int>(m_locations.size()),
                   "id >= 0 && id < static_cast<int>(this->m_locations.size())");
    return m_locations[id];
}

DEV_ELEMENT_DESC* DEV_BASIC_INFO_BODY::get_element_by_id(int id) const {
    VX_ASSERT_TEXT(id >= 0 && id < static_cast<int>(m_elements.size()),
                   "id >= 0 && id < static_cast<int>(this->m_elements.size())");
    return m_elements[id];
}

DEV_LOCATION_DESC* DEV_BASIC_INFO_BODY::get_location_by_enum(DEV_LOCATION_ENUM location) const {
    VX_ASSERT_TEXT(location > DEV_LOCATION_INVALID && location < DEV_LOCATION_GENERIC,
                   "location > DEV_LOCATION_INVALID && location < DEV_LOCATION_GENERIC");
    return m_locations_by_enum[location];
}

DEV_ELEMENT_DESC* DEV_BASIC_INFO_BODY::get_element_by_enum(DEV_ELEMENT_ENUM element) const {
    VX_ASSERT_TEXT(element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC,
                   "element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC");
    return m_elements_by_enum[element];
}

DEV_ELEMENT_DESC* DEV_BASIC_INFO_BODY::get_element_by_cdb_re_type(CDB_RE_TYPE re) const {
    VX_ASSERT_TEXT(re < CDB_RE_ILLEGAL_TYPE, "re < CDB_RE_ILLEGAL_TYPE");
    VX_ASSERT_TEXT(re >= 0, "re >= 0");
    return m_elements_by_cdb_re_type[re];
}

DEV_LOCATION_DESC* DEV_BASIC_INFO_BODY::get_location_by_string(const char* name) const {
    return find_named(m_locations_by_string, name);
}
DEV_ELEMENT_DESC* DEV_BASIC_INFO_BODY::get_element_by_string(const char* name) const {
    return find_named(m_elements_by_string, name);
}
DEV_PORT_DESC* DEV_BASIC_INFO_BODY::get_port_by_string(const char* name) const {
    return find_named(m_ports_by_string, name);
}

void DEV_BASIC_INFO_BODY::add_location(DEV_LOCATION_DESC* location) {
    VX_ASSERT_TEXT(location != nullptr && location->get_body() != nullptr, "body != NULL");
    VX_ASSERT_TEXT(location->is_valid_int_enum(k_location_kind), "this->is_valid_int_enum(key)");
    // The kind indexes a table of DEV_LOCATION_MAX slots: checked before
    // anything changes.
    const int kind = location->get_int_data(k_location_kind);
    VX_ASSERT_TEXT(kind >= 0 && kind < DEV_LOCATION_MAX, "location >= 0 && location < DEV_LOCATION_MAX");
    location->get_body()->set_id(static_cast<int>(m_locations.size()));
    m_locations.push_back(location);
    if (kind != DEV_LOCATION_INVALID && kind != DEV_LOCATION_GENERIC) {
        m_locations_by_enum[kind] = location;
        m_location_enums.push_back(static_cast<DEV_LOCATION_ENUM>(kind));
    }
    if (location->is_valid_string_enum(k_location_name))
        add_to_locations_by_string_hash(location->get_string_data(k_location_name).c_str(), location);
}

void DEV_BASIC_INFO_BODY::add_element(DEV_ELEMENT_DESC* element) {
    VX_ASSERT_TEXT(element != nullptr && element->get_body() != nullptr, "body != NULL");
    VX_ASSERT_TEXT(element->is_valid_int_enum(k_element_kind), "this->is_valid_int_enum(key)");
    const int kind = element->get_int_data(k_element_kind);
    VX_ASSERT_TEXT(kind >= 0 && kind < DEV_ELEMENT_MAX, "element >= 0 && element < DEV_ELEMENT_MAX");
    const bool has_re = element->is_valid_int_enum(k_element_re_type);
    const int re = has_re ? element->get_int_data(k_element_re_type) : 0;
    VX_ASSERT_TEXT(!has_re || (re >= 0 && re < CDB_RE_ILLEGAL_TYPE), "re >= 0 && re < CDB_RE_ILLEGAL_TYPE");
    element->get_body()->set_id(static_cast<int>(m_elements.size()));
    m_elements.push_back(element);
    if (kind != DEV_ELEMENT_INVALID && kind != DEV_ELEMENT_GENERIC) {
        m_elements_by_enum[kind] = element;
        m_element_enums.push_back(static_cast<DEV_ELEMENT_ENUM>(kind));
    }
    if (element->is_valid_string_enum(k_element_name))
        add_to_elements_by_string_hash(element->get_string_data(k_element_name).c_str(), element);
    if (has_re) m_elements_by_cdb_re_type[re] = element;
}

void DEV_BASIC_INFO_BODY::add_to_locations_by_string_hash(const std::string& name, DEV_LOCATION_DESC* location) {
    add_named(m_locations_by_string, name, location, "location");
}
void DEV_BASIC_INFO_BODY::add_to_elements_by_string_hash(const std::string& name, DEV_ELEMENT_DESC* element) {
    add_named(m_elements_by_string, name, element, "element");
}
void DEV_BASIC_INFO_BODY::add_to_ports_by_string_hash(const std::string& name, DEV_PORT_DESC* port) {
    add_named(m_ports_by_string, name, port, "port");
}

void DEV_BASIC_INFO_BODY::add_to_elements_by_cdb_re_type(CDB_RE_TYPE re, DEV_ELEMENT_DESC* element) {
    VX_ASSERT_TEXT(re >= 0 && re < CDB_RE_ILLEGAL_TYPE, "re >= 0 && re < CDB_RE_ILLEGAL_TYPE");
    DEV_ELEMENT_DESC*& slot = m_elements_by_cdb_re_type[re];
    if (slot == nullptr) {
        slot = element;
    } else if (slot != element) {
        VX_INTERNAL_ERROR("A different element with the same key already exists in the m_elements_by_cdb_re vector !");
    }
}

void DEV_BASIC_INFO_BODY::remove_from_elements_by_cdb_re_type(CDB_RE_TYPE re, const DEV_ELEMENT_DESC* element) {
    VX_ASSERT_TEXT(re >= 0 && re < CDB_RE_ILLEGAL_TYPE, "re >= 0 && re < CDB_RE_ILLEGAL_TYPE");
    if (m_elements_by_cdb_re_type[re] == element) m_elements_by_cdb_re_type[re] = nullptr;
}

void DEV_BASIC_INFO_BODY::set_transient_data(DEV_BASIC_INFO_BODY* hdr_info_body) {
    VX_ASSERT_TEXT(hdr_info_body != nullptr, "hdr_info_body != 0");
    if (!hdr_info_body->is_valid_string_enum(k_part_name_key)) return;
    const DEV_STRING& name = hdr_info_body->get_string_data(k_part_name_key);
    DEV_PART_ENUM part = DEV_PART_GENERIC;
    if (name != "GENERIC") {
        // The lookup answers DEV_PART_GENERIC for an unknown name, never
        // DEV_PART_INVALID: test the name first.
        if (!dstr_exists_dev_part_enum_by_string(name.c_str())) VX_INTERNAL_ERRORF("Invalid part name %s", name.c_str());
        part = dstr_get_dev_part_enum_by_string(name.c_str());
    }
    hdr_info_body->set_enum_data(k_part_key, dev_part_number(part));
}

namespace {

// The descriptors a body holds, by address: an open-addressing set, for the
// ports (which have no index) and, should a location or element not sit at
// the index its id names, for every descriptor held.
class HELD_SET {
public:
    explicit HELD_SET(std::size_t count) {
        std::size_t slots = 16;
        while (slots < 2 * count) slots *= 2;
        m_slots.assign(slots, nullptr);
    }
    void hold(const void* p) {
        if (!p) return;
        std::size_t i = slot_of(p);
        while (m_slots[i] && m_slots[i] != p) i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = p;
    }
    bool holds(const void* p) const {
        for (std::size_t i = slot_of(p); m_slots[i]; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i] == p) return true;
        return false;
    }

private:
    std::size_t slot_of(const void* p) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
               (m_slots.size() - 1);
    }
    std::vector<const void*> m_slots;
};

// Whether `desc` is the descriptor that `list` holds at the index its id
// names (the test that finds every descriptor of a sound archive).
template <class T>
bool at_its_id(const DEV_PTR_VECTOR<T>& list, const T* desc) {
    const int id = desc->get_body() ? desc->get_body()->get_id() : -1;
    return id >= 0 && static_cast<std::size_t>(id) < list.size() && list[id] == desc;
}

}  // namespace

void DEV_BASIC_INFO_BODY::check_archived_references() {
    // References are tested against what is held, each held descriptor
    // visited once (their tables were tested as they were read).
    bool damaged = false;
    // A null port of the port table was refused with the tables of another
    // size, as before the descriptors tested their own.
    bool null_port = false;
    HELD_SET ports(m_ports_by_string.size());
    for (auto it = m_ports_by_string.begin(); it != m_ports_by_string.end(); ++it) {
        null_port |= it.get_value() == nullptr;
        ports.hold(it.get_value());
    }
    for (const DEV_LOCATION_DESC* l : m_locations) damaged |= l == nullptr;
    // Built at the first location or element not found at its id.
    std::unique_ptr<HELD_SET> all;
    auto held = [&](const void* p, bool at_id) {
        if (at_id) return true;
        if (!all) {
            all.reset(new HELD_SET(m_locations.size() + m_elements.size()));
            for (const DEV_LOCATION_DESC* l : m_locations) all->hold(l);
            for (const DEV_ELEMENT_DESC* e : m_elements) all->hold(e);
        }
        return all->holds(p);
    };
    // What is referred to but not held would belong to no one.
    std::set<DEV_LOCATION_DESC*> stray_locations;
    std::set<DEV_PORT_DESC*> stray_ports;
    std::set<DEV_ELEMENT_DESC*> stray_elements;
    auto refer_location = [&](DEV_LOCATION_DESC* l) {
        if (l && !held(l, at_its_id(m_locations, l))) stray_locations.insert(l);
    };
    auto refer_element = [&](DEV_ELEMENT_DESC* e) {
        if (e && !held(e, at_its_id(m_elements, e))) stray_elements.insert(e);
    };
    auto refer_from = [&](const DEV_ELEMENT_DESC* e) {
        for (DEV_LOCATION_DESC* l : e->get_location_descs()) {
            damaged |= l == nullptr;
            refer_location(l);
        }
        for (DEV_PORT_DESC* p : e->get_port_descs()) {
            damaged |= p == nullptr;
            if (p && !ports.holds(p)) stray_ports.insert(p);
        }
    };
    for (DEV_LOCATION_DESC* l : m_locations_by_enum) refer_location(l);
    for (DEV_ELEMENT_DESC* e : m_elements_by_enum) refer_element(e);
    for (DEV_ELEMENT_DESC* e : m_elements_by_cdb_re_type) refer_element(e);
    for (auto it = m_locations_by_string.begin(); it != m_locations_by_string.end(); ++it) refer_location(it.get_value());
    for (auto it = m_elements_by_string.begin(); it != m_elements_by_string.end(); ++it) refer_element(it.get_value());
    for (const DEV_ELEMENT_DESC* e : m_elements) {
        damaged |= e == nullptr;
        if (e) refer_from(e);
    }
    // A stray element's references are strays too, or held ones.
    for (const DEV_ELEMENT_DESC* e : stray_elements) refer_from(e);
    if (damaged || !stray_locations.empty() || !stray_ports.empty() || !stray_elements.empty()) {
        for (DEV_ELEMENT_DESC* e : stray_elements) delete e;
        for (DEV_LOCATION_DESC* l : stray_locations) delete l;
        for (DEV_PORT_DESC* p : stray_ports) delete p;
        VX_INTERNAL_ERROR("The basic-data archive refers to descriptors it does not hold");
    }
    refuse_unless_shaped(!null_port && has_own_shape());
}

bool DEV_BASIC_INFO_BODY::has_own_shape() const {
    return sized(m_bool_data, DEV_BASIC_INFO_BOOL_DATA_MAX) && sized(m_bool_enum_is_valid, DEV_BASIC_INFO_BOOL_DATA_MAX) &&
           sized(m_int_enum_is_valid, DEV_BASIC_INFO_INT_DATA_MAX) &&
           sized(m_enum_enum_is_valid, DEV_BASIC_INFO_ENUM_DATA_MAX) &&
           sized(m_string_enum_is_valid, DEV_BASIC_INFO_STRING_DATA_MAX) &&
           sized(m_2d_int_enum_is_valid, DEV_BASIC_INFO_2D_INT_DATA_MAX);
}

// ---- files ---------------------------------------------------------------

void DEV_BASIC_INFO_BODY::read_hdr_file(const FIO_PATH& path) { DEV_HDR_PARSER(this).read_file(path); }

void DEV_BASIC_INFO_BODY::write_hdr_file(const FIO_PATH& path, int compression_level) {
    DEV_HDR_PARSER(this).write_file(path, compression_level);
}

bool DEV_BASIC_INFO_BODY::write_hdr_to_pdb(const FIO_PATH& path, int compression_level) {
    VX_ASSERT_TEXT(gen_stricmp("ddb", path.extension().c_str()) == 0,
                   "0 == gen_stricmp(\"ddb\", filename.extension().c_str())");
    const std::time_t start = std::time(nullptr);
    const bool written = dev_pdb_write_tree(path.fullpath().c_str(), this, compression_level);
    dev_debug_printf("Spent %.0f seconds writing HDR info to PDB: %s", std::difftime(std::time(nullptr), start),
                     path.fullpath().c_str());
    return written;
}

DEV_BASIC_INFO_BODY* DEV_BASIC_INFO_BODY::load_hdr_from_pdb(const FIO_PATH& path) {
    const std::time_t start = std::time(nullptr);
    VX_ASSERT_TEXT(gen_stricmp("ddb", path.extension().c_str()) == 0,
                   "gen_stricmp(\"ddb\", filename.extension().c_str() ) == 0");
    DEV_BASIC_INFO_BODY* body = nullptr;
    dev_pdb_read_tree(path.fullpath().c_str(), body);
    // Held while the part is derived: a bad part name (or an archive without
    // a body, the internal error of set_transient_data) frees what was read.
    // The references are checked first, since the body frees only what it
    // holds and the check frees what it does not.
    std::unique_ptr<DEV_BASIC_INFO_BODY> read(body);
    if (read) read->check_archived_references();
    set_transient_data(read.get());
    dev_debug_printf("Spent %.0f seconds loading HDR info from PDB: %s", std::difftime(std::time(nullptr), start),
                     path.fullpath().c_str());
    return read.release();
}
