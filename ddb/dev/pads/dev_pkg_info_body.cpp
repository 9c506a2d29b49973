/*
 * Holds the values of a package and its pins in typed tables, each paired with bits that tell
 * which keys are set. Pins live in a list indexed by pin id, and the package owns them. Reads of
 * pin values check the id and then a validity bit: the pin's own for STRING_HASH, the package-wide
 * one for the other kinds. Upper-cased names lead to ids through a hash table. Text files go
 * through the parser and writer, archives through the archive functions, and is_consistent tells
 * whether a body's parts fit together.
 */
#include <algorithm>
#include <type_traits>

#include "basicutil.h"
#include "dev_body_archive.h"
#include "dev_pkg_info.h"
#include "dev_pkg_parser.h"
#include "dev_prefetch.h"
#include "diagpost.h"

namespace {
const char* const k_source = "ddb/dev/dev_pkg_info_body";
// The package-wide STRING_HASH vector is made with 7 bits; only bits 0 to 3 are used.
constexpr int k_pin_string_hash_bits = 7;

void fail(const char* text, int line) { MSG_INTERNAL_ERROR::report(text, "DEV", k_source, line); }

void check_ddb_extension(const FIO_PATH& path, int line) {
    if (!dev_has_ddb_extension(path))
        fail("gen_stricmp(\"ddb\", filename.extension().c_str()) == 0", line);
}

bool has_bits(const VTL_BOOL_VECTOR& bits, int n) { return bits.size() == static_cast<uint32_t>(n); }
}  // namespace

// ---- DEV_PIN --------------------------------------------------------------------

namespace {
// A new pin's table: values of a class type are built empty already, so
// only their bits are set (the archive reader builds every pin this way).
template <class E>
void init_new_table(DEV_TYPED_STORE<E>& store, VTL_BOOL_VECTOR& valid) {
    // The bits are sized and cleared here because a class value needs no reset on a new pin.
    // Values of plain types, such as int, go through dev_typed_init.
    if constexpr (std::is_class<DEV_TYPED_VALUE<E>>::value) {
        valid.resize(DEV_TYPED_ROW<E>::max);
        valid.clear_all();
    } else {
        dev_typed_init<E>(store, valid);
    }
}
}  // namespace

DEV_PIN::DEV_PIN() : m_id(DEV_ILLEGAL_PIN_ID) {
    init_new_table<DEV_PIN_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    init_new_table<DEV_PIN_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    init_new_table<DEV_PIN_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    init_new_table<DEV_PIN_VEC_INT_DATA_ENUM>(m_vec_int_data, m_vec_int_enum_is_valid);
    init_new_table<DEV_PIN_STRING_HASH_DATA_ENUM>(m_string_hash_data, m_string_hash_enum_is_valid);
    m_bool_enum_is_valid.set(0);  // BOOL key 0 reads false from the start
}

void DEV_PIN::remove_pad_id_from_pin(unsigned pad_id) {
    // std::remove only moves the kept entries forward; erase then cuts off the tail. With the list
    // 4, 7, 4, 9 and pad 4, the result is 7, 9; an absent pad changes nothing.
    m_pad_id_list.erase(std::remove(m_pad_id_list.begin(), m_pad_id_list.end(), pad_id), m_pad_id_list.end());
}

// ---- DEV_PKG_INFO_BODY ------------------------------------------------------------

DEV_PKG_INFO_BODY::DEV_PKG_INFO_BODY() : m_device(nullptr), m_ids_by_string(1021, true) { init_stores(); }

DEV_PKG_INFO_BODY::~DEV_PKG_INFO_BODY() {
    m_device = nullptr;
    delete_pins();
}

// Null slots are allowed, and the list is emptied last, so the destructor finds nothing left to
// delete after destroy_data.
void DEV_PKG_INFO_BODY::delete_pins() {
    for (std::size_t i = 0; i < m_pin_list.size(); ++i) {
        // The lines that a pin's end reads (the members with a destructor
        // lead a pin), of the pin two places on.
        if (i + 2 < m_pin_list.size() && m_pin_list[i + 2] != nullptr) {
            const DEV_PIN* ahead = m_pin_list[i + 2];
            // The length is the offset of m_int_data, so this covers just the members before it
            // and depends on their order in DEV_PIN. With 5 pins, steps 0 to 2 fetch pins 2 to 4,
            // and the last two steps fetch none.
            dev_prefetch_bytes(ahead, static_cast<std::size_t>(reinterpret_cast<const char*>(&ahead->m_int_data) -
                                                                reinterpret_cast<const char*>(ahead)));
        }
        delete m_pin_list[i];
    }
    m_pin_list.clear();
}

// Serves both the constructor and destroy_data, so a new table has to be added here or it would
// keep its old contents after destroy_data.
void DEV_PKG_INFO_BODY::init_stores() {
    dev_typed_init<DEV_PKG_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_PKG_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_PKG_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    dev_typed_init<DEV_PKG_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
    dev_typed_init<DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM>(m_vec_double_data, m_vec_double_enum_is_valid);
    dev_typed_init<DEV_PKG_INFO_VEC_INT_DATA_ENUM>(m_vec_int_data, m_vec_int_enum_is_valid);
    const auto reset = [](VTL_BOOL_VECTOR& bits, int n) {
        bits.resize(static_cast<uint32_t>(n));
        bits.clear_all();
    };
    // These bits have no values of their own: each tells that some pin holds the key. Their sizes
    // must agree with those that is_consistent tests.
    reset(m_pin_bool_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_BOOL_DATA_ENUM>::max);
    reset(m_pin_int_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_INT_DATA_ENUM>::max);
    reset(m_pin_string_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_STRING_DATA_ENUM>::max);
    reset(m_pin_vec_int_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_VEC_INT_DATA_ENUM>::max);
    reset(m_pin_string_hash_enum_is_valid, k_pin_string_hash_bits);
    // Pairs with bit 0 that each new pin sets: a read through the package looks at this bit, so
    // without it BOOL key 0 would not be readable until some pin had set it.
    m_pin_bool_enum_is_valid.set(0);
}

void DEV_PKG_INFO_BODY::destroy_data() {
    delete_pins();
    m_ids_by_string.clear();
    // Back to the construction state, so a refilled package reads as a new one.
    init_stores();
}

void DEV_PKG_INFO_BODY::add_pin(DEV_PIN* pin) {
    if (pin == nullptr) fail("pin != NULL", __LINE__);
    // The id is the index of the slot about to be filled: the first pin gets 0, the next 1. An id
    // set before is overwritten, since later lookups index the list by it.
    pin->set_id(static_cast<unsigned>(m_pin_list.size()));
    m_pin_list.push_back(pin);
}

namespace {
// The name upper-cased as gen_toupper does it: the name itself when it has no
// lower-case letter (most names), else its copy in `scratch`.
const std::string& upper_name(const std::string& name, std::string& scratch) {
    // The result refers to name or to scratch, so both must outlive it. "A1" comes back as it is
    // and leaves scratch untouched; "a1" comes back as "A1" in scratch.
    if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return name;
    scratch = name;
    gen_toupper(scratch);
    return scratch;
}
}  // namespace

unsigned DEV_PKG_INFO_BODY::get_pin_id_by_string(const std::string& name) const {
    std::string scratch;
    const std::string& key = upper_name(name, scratch);
    const auto* node = m_ids_by_string.find(key.data(), key.size());
    // An unknown name is no error here: the caller has to compare the result with
    // DEV_ILLEGAL_PIN_ID before using it as an id.
    return node != nullptr ? node->get_value() : DEV_ILLEGAL_PIN_ID;
}

void DEV_PKG_INFO_BODY::add_to_ids_by_string_hash(const std::string& name, unsigned id) {
    std::string scratch;
    const std::string& key = upper_name(name, scratch);
    const auto* node = m_ids_by_string.find(key.c_str(), key.size());
    // Adding a name again with the same id is accepted. After "a1" with 5, "A1" with 5 changes
    // nothing, while "A1" with 6 is an internal error.
    if (node == nullptr) {
        m_ids_by_string.set(key.c_str(), id);
    } else if (node->get_value() != id) {
        const std::string text = "A different PIN_ID with key " + key + " already exists in the hash table!";
        fail(text.c_str(), __LINE__);
    }
}

void DEV_PKG_INFO_BODY::check_pin(unsigned id, const char* present_text) const {
    // The range test comes first because the next one indexes the list. DEV_ILLEGAL_PIN_ID, the
    // highest unsigned value, fails it as well.
    if (id >= m_pin_list.size()) fail("id < this->m_pin_list.size()", __LINE__);
    if (m_pin_list[id] == nullptr) fail(present_text, __LINE__);
}

const DEV_PAD_ID_LIST& DEV_PKG_INFO_BODY::get_list_of_pad_ids(unsigned id) const {
    check_pin(id);
    return m_pin_list[id]->get_list_of_pad_ids();
}

void DEV_PKG_INFO_BODY::add_pad_id_to_pin(unsigned pin_id, unsigned pad_id) {
    check_pin(pin_id, "this->m_pin_list[pin_id] != 0");
    m_pin_list[pin_id]->add_pad_id_to_pin(pad_id);
}

bool DEV_PKG_INFO_BODY::test_bool_data_of(unsigned id, DEV_PIN_BOOL_DATA_ENUM key) const {
    // A key out of range or not set on this pin answers false, while an id without a pin is still
    // an internal error. The pin's own bit is tested first because get_pin_bool_data goes by the
    // package-wide bit, which another pin may have set.
    if (!dev_typed_key_in_range(key)) return false;
    check_pin(id);
    if (!m_pin_list[id]->is_valid_bool_enum(key)) return false;
    return get_pin_bool_data(id, key);
}

const DEV_STRING_STRING_HASH& DEV_PKG_INFO_BODY::get_pin_string_hash_data(unsigned id,
                                                                         DEV_PIN_STRING_HASH_DATA_ENUM key) const {
    dev_typed_check_key(key);
    check_pin(id);
    return m_pin_list[id]->get_string_hash_data(key);  // the pin's own bit decides
}

void DEV_PKG_INFO_BODY::set_pin_string_hash_data(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key,
                                                 const DEV_STRING_STRING_HASH& value) {
    dev_typed_set_pin<DEV_PIN_STRING_HASH_DATA_ENUM>(m_pin_list, m_pin_string_hash_enum_is_valid, id, key,
                                                     &DEV_PIN::m_string_hash_data, &DEV_PIN::m_string_hash_enum_is_valid,
                                                     value);
}

bool DEV_PKG_INFO_BODY::is_valid_pin_string_hash_enum(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key) const {
    check_pin(id);
    return m_pin_list[id]->is_valid_string_hash_enum(key);
}

// ---- files and archive ---------------------------------------------------------------

void DEV_PKG_INFO_BODY::read_pkg_file(const FIO_PATH& path) {
    DEV_PKG_PARSER parser(this);
    parser.parse(path);
}

void DEV_PKG_INFO_BODY::write_pkg_file(const FIO_PATH& path, int compression_level) const {
    dev_write_pkg_file(this, path, compression_level);
}

bool DEV_PKG_INFO_BODY::write_pkg_to_pdb(const FIO_PATH& path, int compression_level) const {
    check_ddb_extension(path, __LINE__);
    // Refused before any file is touched.
    if (compression_level == 0) fail("compression_level != 0", __LINE__);
    return dev_write_body_archive(this, path, compression_level, CLW_COMPRESSION_ZLIB, "PKG");
}

DEV_PKG_INFO_BODY* DEV_PKG_INFO_BODY::load_pkg_from_pdb(const FIO_PATH& path) {
    check_ddb_extension(path, __LINE__);
    return dev_load_body_archive<DEV_PKG_INFO_BODY>(path, "PKG", k_source,
                                                    "The package information of the archive is not consistent");
}

bool DEV_PKG_INFO_BODY::is_consistent() const {
    if (!dev_typed_has_shape<DEV_PKG_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PKG_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PKG_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PKG_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM>(m_vec_double_data, m_vec_double_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PKG_INFO_VEC_INT_DATA_ENUM>(m_vec_int_data, m_vec_int_enum_is_valid))
        return false;
    if (!has_bits(m_pin_bool_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_BOOL_DATA_ENUM>::max) ||
        !has_bits(m_pin_int_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_INT_DATA_ENUM>::max) ||
        !has_bits(m_pin_string_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_STRING_DATA_ENUM>::max) ||
        !has_bits(m_pin_vec_int_enum_is_valid, DEV_TYPED_ROW<DEV_PIN_VEC_INT_DATA_ENUM>::max) ||
        !has_bits(m_pin_string_hash_enum_is_valid, k_pin_string_hash_bits))
        return false;
    // The archive reader refuses a pin owned twice; each slot holds its own pin.
    for (std::size_t i = 0; i < m_pin_list.size(); ++i) {
        const DEV_PIN* pin = m_pin_list[i];
        // Lookups use the id as an index, so pin 3 has to sit in slot 3. The null test must come
        // before the id is read.
        if (pin == nullptr || pin->m_id != i) return false;
        if (!dev_typed_has_shape<DEV_PIN_BOOL_DATA_ENUM>(pin->m_bool_data, pin->m_bool_enum_is_valid) ||
            !dev_typed_has_shape<DEV_PIN_INT_DATA_ENUM>(pin->m_int_data, pin->m_int_enum_is_valid) ||
            !dev_typed_has_shape<DEV_PIN_STRING_DATA_ENUM>(pin->m_string_data, pin->m_string_enum_is_valid) ||
            !dev_typed_has_shape<DEV_PIN_VEC_INT_DATA_ENUM>(pin->m_vec_int_data, pin->m_vec_int_enum_is_valid) ||
            !dev_typed_has_shape<DEV_PIN_STRING_HASH_DATA_ENUM>(pin->m_string_hash_data, pin->m_string_hash_enum_is_valid))
            return false;
    }
    // A name may only lead to an existing slot: with 4 pins, ids 0 to 3 pass and 4 fails. The loop
    // above has shown that no slot is null, so each name then reaches a pin.
    for (const auto* e = m_ids_by_string.get_first(); e; e = e->get_next())
        if (e->get_value() >= m_pin_list.size()) return false;
    return true;
}
