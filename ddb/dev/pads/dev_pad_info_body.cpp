// The bodies of the pad information, the pads, the IO standard descriptors
// and the IO rules: typed tables, the two pad indexes, the IO standards of
// the device and of each pad, the rules, and the one-object pad archive.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_pad_info.h"
#include "dev_pad_parser.h"
#include "dev_body_archive.h"
#include "diagpost.h"

namespace {

// Given as the source name in the internal error reports of this file and passed to the archive
// loader for the same use.
const char k_body_source[] = "ddb/dev/dev_pad_info_body";

// Does not return, so code after a failed check may rely on the condition having held. The line
// number reported is the one in this helper, so the text is what tells one failed check from
// another.
[[noreturn]] void body_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_body_source, __LINE__); }

// The cast to unsigned turns a negative value into a very large one, so a single comparison
// refuses both ends of the range.
bool strength_in_range(DEV_CURRENT_STRENGTH_ENUM s) {
    return static_cast<unsigned>(s) < static_cast<unsigned>(DEV_CURRENT_STRENGTH_MAX);
}

// Guards the arrays indexed by current strength; call it before indexing them with a value that
// comes from a caller.
void check_strength(DEV_CURRENT_STRENGTH_ENUM s) {
    if (!strength_in_range(s)) body_error("current_enum >= 0 && current_enum < DEV_CURRENT_STRENGTH_MAX");
}

// Both bounds are exclusive: the invalid marker is refused as well as the maximum. The arrays
// indexed by IO standard are read only after this test or an equivalent one.
bool io_standard_in_range(int e) { return e > DEV_IO_STANDARD_INVALID && e < DEV_IO_STANDARD_MAX; }


// Column numbers in the typed tables, written as casts. Column 8 of a descriptor's integers holds
// its IO standard, and that value picks the slot in the tables indexed by IO standard, so a wrong
// number here would file descriptors under the wrong standard.
const DEV_IO_STANDARD_DESC_INT_DATA_ENUM k_io_std_enum_key = DEV_IO_STANDARD_DESC_INT_DATA_ENUM(8);
const DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM k_io_std_default_key = DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM(0);
const DEV_IO_STANDARD_DESC_STRING_DATA_ENUM k_io_std_name_key = DEV_IO_STANDARD_DESC_STRING_DATA_ENUM(0);
// The column of the pad information's integers that holds the default IO standard of the device.
// remove_io_standard reads it to protect that standard's default descriptor.
const DEV_PAD_INFO_INT_DATA_ENUM k_default_io_std_key = DEV_PAD_INFO_INT_DATA_ENUM(3);
// The column of a pad's integers into which add_to_ids_by_global_id_hash writes the global id.
const DEV_PAD_INT_DATA_ENUM k_pad_gid_key = DEV_PAD_INT_DATA_ENUM(0);

// The valid bit is tested first, so a descriptor whose default flag was never set counts as not
// default instead of having an unset value read.
bool is_default_desc(const DEV_IO_STANDARD_DESC_BODY& b) {
    return b.is_valid_bool_enum(k_io_std_default_key) && b.get_bool_data(k_io_std_default_key);
}

// A table of a record just constructed: its container slots are empty
// already, so only the bits and the integers are set (dev_typed_init would
// build and copy every container again, which pads, made by the thousand,
// cannot afford).
template <class E>
void fresh_table(DEV_TYPED_STORE<E>& store, VTL_BOOL_VECTOR& valid) {
    constexpr int max = DEV_TYPED_ROW<E>::max;
    // The valid bits are sized and then cleared, so that no column reads as set until a value is
    // stored in it.
    valid.resize(max);
    valid.clear_all();
    // Booleans live in a bit vector that has to be sized before it is cleared, while integers live
    // in a fixed range that is simply filled with zero. Other value types fall through both
    // branches and are left as constructed.
    if constexpr (std::is_same<DEV_TYPED_VALUE<E>, bool>::value) {
        store.resize(max);
        store.clear_all();
    } else if constexpr (std::is_same<DEV_TYPED_VALUE<E>, int>::value) {
        std::fill(std::begin(store), std::end(store), 0);
    }
}

// The check of a body just read: the reader knows how many IO standard
// descriptors the archive held.
bool archive_body_is_consistent(const void* body, const PDB_SEGMENT_READER& reader) {
    // The count of descriptors read lets is_consistent skip most of its pointer searches when the
    // list holds all of them.
    return static_cast<const DEV_PAD_INFO_BODY*>(body)->is_consistent(
        reader.objects_read_of(DEV_IO_STANDARD_DESC::s_base_thunk.m_object_info));
}

}  // namespace

// ---- DEV_IO_STANDARD_DESC_BODY ---------------------------------------------------

DEV_IO_STANDARD_DESC_BODY::DEV_IO_STANDARD_DESC_BODY() {
    // Starts with all columns unset and no current strength enabled. The currents are zeroed too,
    // but the getters refuse them until add_current_enum has marked the strength valid.
    dev_typed_init<DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_IO_STANDARD_DESC_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_IO_STANDARD_DESC_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    dev_typed_init<DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
    for (int s = 0; s < DEV_CURRENT_STRENGTH_MAX; ++s) m_real_gnd_current[s] = m_real_vcc_current[s] = 0;
    m_current_enum_is_valid.resize(DEV_CURRENT_STRENGTH_MAX);
    m_current_enum_is_valid.clear_all();
}

DEV_IO_STANDARD_ENUM DEV_IO_STANDARD_DESC_BODY::get_io_standard_enum() const {
    return static_cast<DEV_IO_STANDARD_ENUM>(get_int_data(k_io_std_enum_key));
}

DEV_VOLTAGE_ENUM DEV_IO_STANDARD_DESC_BODY::voltage_of(DEV_IO_STANDARD_DESC_INT_DATA_ENUM key) const {
    // An unset column gives the invalid voltage instead of an error, so callers can ask for
    // voltages that a descriptor does not define.
    return is_valid_int_enum(key) ? static_cast<DEV_VOLTAGE_ENUM>(get_int_data(key)) : DEV_VOLTAGE_INVALID;
}

// Records the strength twice: the list keeps the order of the calls, and the bit makes the test in
// is_valid_current_enum direct. Both have to be updated together.
void DEV_IO_STANDARD_DESC_BODY::add_current_enum(DEV_CURRENT_STRENGTH_ENUM current_enum) {
    check_strength(current_enum);
    m_current_set.push_back(current_enum);
    m_current_enum_is_valid.set(static_cast<uint32_t>(current_enum));
}

// Checks only the range, not the valid bit, so the currents may be set before or after
// add_current_enum for the same strength.
void DEV_IO_STANDARD_DESC_BODY::set_real_vcc_current(DEV_CURRENT_STRENGTH_ENUM current_enum, int value) {
    check_strength(current_enum);
    m_real_vcc_current[current_enum] = value;
}

void DEV_IO_STANDARD_DESC_BODY::set_real_gnd_current(DEV_CURRENT_STRENGTH_ENUM current_enum, int value) {
    check_strength(current_enum);
    m_real_gnd_current[current_enum] = value;
}

// Stricter than the setter: the strength must also have been enabled through add_current_enum, so
// the zero from construction is not taken for a real current.
int DEV_IO_STANDARD_DESC_BODY::get_real_vcc_current(DEV_CURRENT_STRENGTH_ENUM current_enum) const {
    check_strength(current_enum);
    if (!is_valid_current_enum(current_enum)) body_error("this->is_valid_current_enum(current_enum)");
    return m_real_vcc_current[current_enum];
}

int DEV_IO_STANDARD_DESC_BODY::get_real_gnd_current(DEV_CURRENT_STRENGTH_ENUM current_enum) const {
    check_strength(current_enum);
    if (!is_valid_current_enum(current_enum)) body_error("this->is_valid_current_enum(current_enum)");
    return m_real_gnd_current[current_enum];
}

bool DEV_IO_STANDARD_DESC_BODY::is_valid_current_enum(DEV_CURRENT_STRENGTH_ENUM current_enum) const {
    // The range test comes first and short-circuits, which keeps an out-of-range strength from
    // being used as a bit index. Such a value simply gives false.
    return strength_in_range(current_enum) && m_current_enum_is_valid.test(static_cast<uint32_t>(current_enum));
}

// An unset name gives an empty string, so a caller that must tell unset from empty has to test the
// valid bit itself, as add_io_standard of the pad information does.
std::string DEV_IO_STANDARD_DESC_BODY::get_name() const {
    if (!is_valid_string_enum(k_io_std_name_key)) return std::string();
    const DEV_STRING& name = get_string_data(k_io_std_name_key);
    return std::string(name.data(), name.size());
}

// Checks a descriptor that came from an archive. The bit vector must have one bit per strength,
// because is_valid_current_enum tests any strength below the maximum without looking at the
// vector's size, and the listed strengths must be usable as array indexes.
bool DEV_IO_STANDARD_DESC_BODY::has_shape() const {
    if (m_current_enum_is_valid.size() != static_cast<uint32_t>(DEV_CURRENT_STRENGTH_MAX)) return false;
    for (DEV_CURRENT_STRENGTH_ENUM s : m_current_set)
        if (!strength_in_range(s)) return false;
    return dev_typed_has_shape<DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) &&
           dev_typed_has_shape<DEV_IO_STANDARD_DESC_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) &&
           dev_typed_has_shape<DEV_IO_STANDARD_DESC_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid) &&
           dev_typed_has_shape<DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
}

// ---- DEV_IO_RULE_BODY ---------------------------------------------------------------

DEV_IO_RULE_BODY::DEV_IO_RULE_BODY() {
    dev_typed_init<DEV_IO_RULE_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_IO_RULE_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_IO_RULE_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
}

bool DEV_IO_RULE_BODY::has_shape() const {
    return dev_typed_has_shape<DEV_IO_RULE_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) &&
           dev_typed_has_shape<DEV_IO_RULE_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) &&
           dev_typed_has_shape<DEV_IO_RULE_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
}

// ---- DEV_IO_STANDARD_SLOTS -------------------------------------------------------------

DEV_IO_STANDARD_SLOTS& DEV_IO_STANDARD_SLOTS::operator=(const DEV_IO_STANDARD_SLOTS& other) {
    if (this == &other) return *this;
    reserve(other.m_count);
    std::copy(other.descs(), other.descs() + other.m_count, descs());
    m_bits[0] = other.m_bits[0];
    m_bits[1] = other.m_bits[1];
    m_count = other.m_count;
    return *this;
}

// Makes room for n pointers without changing the count or the contents. Growth at least doubles:
// from a capacity of 4, asking for 5 gives 8, while asking for 20 gives 20. It never shrinks.
void DEV_IO_STANDARD_SLOTS::reserve(std::uint32_t n) {
    if (n <= m_capacity) return;
    const std::uint32_t capacity = std::max<std::uint32_t>(n, 2 * m_capacity);
    auto* spill = new DEV_IO_STANDARD_DESC*[capacity];
    // The entries are copied before the old block is freed, since descs() may still point into
    // that block. m_spill and m_capacity change only after that, so a failed allocation leaves the
    // table as it was.
    std::copy(descs(), descs() + m_count, spill);
    delete[] m_spill;
    m_spill = spill;
    m_capacity = capacity;
}

// The table is sparse: two 64-bit words say which slots are set, and the pointers of the set slots
// lie packed in slot order. A null desc clears the slot. The bits, the count and the packed order
// must change together, since rank() turns a slot into a packed position.
void DEV_IO_STANDARD_SLOTS::set(std::size_t slot, DEV_IO_STANDARD_DESC* desc) {
    if (slot >= k_slots) body_error("io_standard_enum < DEV_IO_STANDARD_MAX");
    const std::uint32_t at = rank(slot);
    // The low six bits of the slot select the bit and the rest select the word: slot 70 is bit 6
    // of word 1.
    const std::uint64_t bit = std::uint64_t(1) << (slot & 63);
    if (has(slot)) {
        if (desc != nullptr) {
            descs()[at] = desc;
            return;
        }
        DEV_IO_STANDARD_DESC** d = descs();
        // Closes the gap by moving the later pointers down one place. With slots 3, 10 and 70 set,
        // clearing 10 has position 1, so the pointer of 70 moves from position 2 to 1 and the
        // count drops to 2.
        std::copy(d + at + 1, d + m_count, d + at);
        --m_count;
        m_bits[slot >> 6] &= ~bit;
        return;
    }
    // Clearing a slot that is not set changes nothing.
    if (desc == nullptr) return;
    reserve(m_count + 1);
    // descs() is asked again only after reserve, which may have moved the pointers to a new block.
    DEV_IO_STANDARD_DESC** d = descs();
    // Opens a gap, copying from the back because source and target overlap. With slots 3, 10 and
    // 70 set, adding 20 has position 2, so the pointer of 70 moves from position 2 to 3 first.
    std::copy_backward(d + at, d + m_count, d + m_count + 1);
    d[at] = desc;
    ++m_count;
    m_bits[slot >> 6] |= bit;
}

// Expands the packed table into the full array with one entry per slot, null where a slot is not
// set; pdb_array_in is the reverse.
void DEV_IO_STANDARD_SLOTS::pdb_array_out(pdb_array_type& slots) const {
    std::fill(std::begin(slots), std::end(slots), nullptr);
    const DEV_IO_STANDARD_DESC* const* d = descs();
    std::uint32_t k = 0;
    // Visits the set bits from lowest to highest, the order in which the pointers are packed, so k
    // simply counts up. bits &= bits - 1 drops the lowest set bit. With bits 3 and 10 in word 0
    // and bit 6 in word 1, d[0], d[1] and d[2] go to slots 3, 10 and 70.
    for (std::size_t w = 0; w < 2; ++w)
        for (std::uint64_t bits = m_bits[w]; bits != 0; bits &= bits - 1)
            slots[64 * w + static_cast<std::size_t>(__builtin_ctzll(bits))] = const_cast<DEV_IO_STANDARD_DESC*>(d[k++]);
}

// Counts the non-null entries first, so that one reserve is enough and the loop below can append
// without checking for room.
void DEV_IO_STANDARD_SLOTS::pdb_array_in(const pdb_array_type& slots) {
    std::uint32_t n = 0;
    for (const DEV_IO_STANDARD_DESC* desc : slots) n += desc != nullptr;
    clear();
    reserve(n);
    DEV_IO_STANDARD_DESC** d = descs();
    // Slots are walked in ascending order, which gives the packed order that set and pdb_array_out
    // depend on.
    for (std::size_t slot = 0; slot < k_slots; ++slot) {
        if (slots[slot] == nullptr) continue;
        d[m_count++] = slots[slot];
        m_bits[slot >> 6] |= std::uint64_t(1) << (slot & 63);
    }
}

// ---- DEV_PAD_BODY -------------------------------------------------------------------

DEV_PAD_BODY::DEV_PAD_BODY() : DEV_PAD_BODY(nullptr) {}

// Pads share one default body, which is only referred to here and belongs to the pad information.
// A null default means that there is none, as for the default body itself.
DEV_PAD_BODY::DEV_PAD_BODY(DEV_PAD_BODY* default_pad_body) : m_id(DEV_PAD_ILLEGAL_ID), m_default_pad_body(default_pad_body) {
    fresh_table<DEV_PAD_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    fresh_table<DEV_PAD_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    fresh_table<DEV_PAD_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    fresh_table<DEV_PAD_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
    fresh_table<DEV_PAD_STRING_HASH_DATA_ENUM>(m_string_hash_data, m_string_hash_enum_is_valid);
}

// Neither the IO standard descriptors nor the default body is freed here: both are freed by the
// pad information, and other pads may still point to them.
DEV_PAD_BODY::~DEV_PAD_BODY() = default;

// Keeps at most one descriptor per IO standard on a pad. All checks run before the first change,
// so a refused descriptor leaves both the list and the table as they were. Adding the same
// descriptor twice is refused too.
void DEV_PAD_BODY::add_io_standard(DEV_IO_STANDARD_DESC* desc) {
    if (desc == nullptr || desc->m_body == nullptr) body_error("body != NULL");
    const DEV_IO_STANDARD_ENUM e = desc->get_io_standard_enum();
    if (static_cast<unsigned>(e) >= static_cast<unsigned>(DEV_IO_STANDARD_MAX))
        body_error("io_standard_enum < DEV_IO_STANDARD_MAX");
    if (m_io_standards_by_enum.get(e) != nullptr)
        body_error("Attempt to assign 2nd IO std desc to existing IO std enum on pad");
    m_io_standards.push_back(desc);
    m_io_standards_by_enum.set(e, desc);
}

// Takes the descriptor out of the list and the table without freeing it. A descriptor the pad does
// not hold is accepted and changes nothing, which lets the pad information call this on all its
// pads.
void DEV_PAD_BODY::remove_io_standard(DEV_IO_STANDARD_DESC* desc) {
    if (desc == nullptr || desc->m_body == nullptr) body_error("body != NULL");
    auto it = std::find(m_io_standards.begin(), m_io_standards.end(), desc);
    if (it != m_io_standards.end()) m_io_standards.erase(it);
    if (desc->m_body->is_valid_int_enum(k_io_std_enum_key)) {
        const int e = desc->m_body->get_int_data(k_io_std_enum_key);
        // Only this descriptor's own slot: another descriptor of the same IO
        // standard that the pad holds keeps its slot.
        if (static_cast<unsigned>(e) < static_cast<unsigned>(DEV_IO_STANDARD_MAX) && m_io_standards_by_enum.get(e) == desc)
            m_io_standards_by_enum.set(e, nullptr);
    }
}

// Forgets the descriptors without freeing them, which is the work of the pad information.
void DEV_PAD_BODY::remove_all_io_standards() {
    m_io_standards.clear();
    m_io_standards_by_enum.clear();
}

// Gives null when the pad holds no descriptor for a valid IO standard; an enum out of range is an
// error.
DEV_IO_STANDARD_DESC* DEV_PAD_BODY::get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM io_standard_enum) const {
    if (!io_standard_in_range(io_standard_enum))
        body_error("io_standard_enum > DEV_IO_STANDARD_INVALID && io_standard_enum < DEV_IO_STANDARD_MAX");
    return m_io_standards_by_enum.get(static_cast<std::size_t>(io_standard_enum));
}

// Covers the typed tables only. The id, the default body and the descriptor pointers need the
// owner to be judged, so is_consistent checks those.
bool DEV_PAD_BODY::has_shape() const {
    return dev_typed_has_shape<DEV_PAD_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) &&
           dev_typed_has_shape<DEV_PAD_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) &&
           dev_typed_has_shape<DEV_PAD_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid) &&
           dev_typed_has_shape<DEV_PAD_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid) &&
           dev_typed_has_shape<DEV_PAD_STRING_HASH_DATA_ENUM>(m_string_hash_data, m_string_hash_enum_is_valid);
}

// ---- DEV_PAD_INFO_BODY --------------------------------------------------------------

void DEV_PAD_INFO_BODY::init_tables() {
    dev_typed_init<DEV_PAD_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid);
    dev_typed_init<DEV_PAD_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid);
    dev_typed_init<DEV_PAD_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid);
    dev_typed_init<DEV_PAD_INFO_VEC_STRING_DATA_ENUM>(m_vec_string_data, m_vec_string_enum_is_valid);
    dev_typed_init<DEV_PAD_INFO_VEC_INT_DATA_ENUM>(m_vec_int_data, m_vec_int_enum_is_valid);
    dev_typed_init<DEV_PAD_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid);
}

DEV_PAD_INFO_BODY::DEV_PAD_INFO_BODY() : m_default_pad_body(nullptr), m_device(nullptr) {
    init_tables();
    for (DEV_IO_STANDARD_DESC*& slot : m_default_io_standards_by_enum) slot = nullptr;
}

// The value of the argument is not used; it only selects the constructor that also makes a default
// pad body. The one without arguments leaves that pointer null.
DEV_PAD_INFO_BODY::DEV_PAD_INFO_BODY(int) : DEV_PAD_INFO_BODY() { m_default_pad_body = new DEV_PAD_BODY(nullptr); }

DEV_PAD_INFO_BODY::~DEV_PAD_INFO_BODY() {
    m_device = nullptr;
    destroy_data();
}

void DEV_PAD_INFO_BODY::delete_pads() {
    for (DEV_PAD* pad : m_pad_list) delete pad;
    m_pad_list.clear();
}

// Gives a pad that is not in the list yet and has no place there until add_pad is called. The pad
// keeps the default body of this moment, so ensure_default_pad_body has to come first if pads are
// to share one.
DEV_PAD* DEV_PAD_INFO_BODY::make_pad() {
    DEV_PAD_BODY* body = mem_object_new<DEV_PAD_BODY>(m_default_pad_body);
    try {
        return mem_object_new<DEV_PAD>(body);
    } catch (...) {
        // No pad was made to take over the body, so it would leak if it were not freed here before
        // the error goes on.
        delete body;
        throw;
    }
}

// Pads go first because they point to the default body and to the descriptors. The default pointer
// is set to null at once, since remove_all_io_standards would otherwise reach into the freed body,
// and a second call would free it again. Afterwards the object is empty and can be filled anew.
void DEV_PAD_INFO_BODY::destroy_data() {
    delete_pads();
    delete m_default_pad_body;
    m_default_pad_body = nullptr;
    remove_all_io_standards();
    remove_all_io_rules();
    init_tables();
    m_ids_by_global_id.clear();
    m_ids_by_string.clear();
}

void DEV_PAD_INFO_BODY::ensure_default_pad_body() {
    if (m_default_pad_body == nullptr) m_default_pad_body = new DEV_PAD_BODY(nullptr);
}

// A pad's id is its index in the list: with three pads held, the next one gets id 3. is_consistent
// insists on this, so code that reorders the list or erases from it must renumber the pads.
void DEV_PAD_INFO_BODY::add_pad(DEV_PAD* pad) {
    if (pad == nullptr || pad->m_body == nullptr) body_error("pad != NULL");
    pad->m_body->set_id(static_cast<unsigned>(m_pad_list.size()));
    m_pad_list.push_back(pad);
}

// Replaces the contents of keys; the names come in the order of the hash table's iteration.
void DEV_PAD_INFO_BODY::get_pad_id_by_string_keys(std::vector<std::string>* keys) const {
    if (keys == nullptr) body_error("keys != 0");
    keys->clear();
    for (auto it = m_ids_by_string.begin(); it != m_ids_by_string.end(); ++it) keys->push_back(it.get_key());
}

// A reverse lookup that scans the whole table, so its cost grows with the number of global ids and
// not with those of the pad. A pad may have several ids, and an illegal or unknown pad id gives an
// empty list.
void DEV_PAD_INFO_BODY::get_pad_gids(unsigned pad_id, std::vector<unsigned>* gids) const {
    if (gids == nullptr) body_error("Caller passed NULL gid_vec tp get_pad_gids");
    gids->clear();
    if (pad_id == DEV_PAD_ILLEGAL_ID) return;
    for (auto it = m_ids_by_global_id.begin(); it != m_ids_by_global_id.end(); ++it)
        if (it.get_value() == pad_id) gids->push_back(it.get_key());
}

// A global id names one pad, but a pad may have several global ids. With set_on_pad the pad's own
// column holds the last one registered: after 40 and then 41 for pad 2, both are in the table and
// the pad says 41.
void DEV_PAD_INFO_BODY::add_to_ids_by_global_id_hash(unsigned gid, unsigned pad_id, bool set_on_pad) {
    auto it = m_ids_by_global_id.find(gid);
    if (!it.is_end()) {
        // Registering the same pair again is harmless, but it returns before the pad's own column
        // is touched.
        if (it.get_value() == pad_id) return;
        dev_debug_printf("add_to_ids_by_global_id_hash(PAD = %d, KEY = %d)", static_cast<int>(pad_id), static_cast<int>(gid));
        MSG_INTERNAL_ERROR::reportf("DEV", k_body_source, __LINE__,
                                    "A different PAD_ID with key %d already exists in the hash table!", static_cast<int>(gid));
    }
    // The pad must exist before anything is registered for it, so that no
    // global id is left naming a pad that is not there.
    DEV_PAD* pad = set_on_pad ? get_pad(pad_id) : nullptr;
    if (set_on_pad && pad == nullptr) body_error("pad != NULL");
    m_ids_by_global_id.insert(gid, pad_id);
    if (pad != nullptr) pad->m_body->set_int_data(k_pad_gid_key, static_cast<int>(gid));
}

void DEV_PAD_INFO_BODY::add_to_ids_by_string_hash(const std::string& name, unsigned pad_id) {
    m_ids_by_string.insert(name, pad_id);  // a name held already keeps its pad
}

// ---- IO standards of the device ----------------------------------------------------

void DEV_PAD_INFO_BODY::add_to_io_standards_by_string_hash(const std::string& name, DEV_IO_STANDARD_DESC* desc) {
    auto it = m_io_standards_by_string.find(name);
    if (!it.is_end()) {
        if (it.get_value() == desc) return;
        const std::string text = "A different element with key " + name + " already exists in the hash table!";
        body_error(text.c_str());
    }
    m_io_standards_by_string.insert(name, desc);
}

// On success the pad information owns the descriptor and will delete it.
void DEV_PAD_INFO_BODY::add_io_standard(DEV_IO_STANDARD_DESC* desc) {
    if (desc == nullptr || desc->m_body == nullptr) body_error("body != NULL");
    // A descriptor held already stays held once: appending it again would
    // free it twice when the pad information is destroyed.
    if (std::find(m_io_standards.begin(), m_io_standards.end(), desc) != m_io_standards.end()) return;
    // The name goes in before the list does, because a name clash is an error and must not leave a
    // refused descriptor in the owning list. A descriptor without a name is held but cannot be
    // found by name.
    if (desc->m_body->is_valid_string_enum(k_io_std_name_key))
        add_to_io_standards_by_string_hash(desc->m_body->get_name(), desc);
    m_io_standards.push_back(desc);
}

// Works in two passes, because a standard's default descriptor may come after its other ones. With
// standards 5 (not default), 7 (default) and 5 (default), the enums are 5 and 7, and slot 5 is
// filled only by the third descriptor, so a check inside the first loop would fail too early.
void DEV_PAD_INFO_BODY::fill_in_io_standard_enums() {
    for (DEV_IO_STANDARD_DESC* desc : m_io_standards) {
        if (desc == nullptr) continue;
        const int e = desc->m_body->get_int_data(k_io_std_enum_key);
        if (!io_standard_in_range(e)) body_error("io_std_enum > DEV_IO_STANDARD_INVALID && io_std_enum < DEV_IO_STANDARD_MAX");
        const DEV_IO_STANDARD_ENUM io_std = static_cast<DEV_IO_STANDARD_ENUM>(e);
        // Keeps the enums distinct in the order first seen, so running this again adds no
        // duplicates.
        if (std::find(m_io_standard_enums.begin(), m_io_standard_enums.end(), io_std) == m_io_standard_enums.end())
            m_io_standard_enums.push_back(io_std);
        // If two descriptors of one standard are both marked default, the later one in the list
        // takes the slot.
        if (is_default_desc(*desc->m_body)) m_default_io_standards_by_enum[e] = desc;
    }
    for (DEV_IO_STANDARD_ENUM e : m_io_standard_enums) {
        if (m_default_io_standards_by_enum[e] == nullptr)
            MSG_INTERNAL_ERROR::reportf("DEV", k_body_source, __LINE__, "IO standard %s does not have a default descriptor!",
                                        dstr_get_debug_string(e));
    }
}

DEV_IO_STANDARD_ENUM DEV_PAD_INFO_BODY::get_default_io_standard_enum() const {
    if (!is_valid_int_enum(k_default_io_std_key)) body_error("this->is_valid_int_enum(DEV_PAD_INFO_INT_DEFAULT_IO_STANDARD)");
    return static_cast<DEV_IO_STANDARD_ENUM>(get_int_data(k_default_io_std_key));
}

// Gives null for a valid standard whose default slot is empty; the slots are filled by
// fill_in_io_standard_enums.
DEV_IO_STANDARD_DESC* DEV_PAD_INFO_BODY::get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM key) const {
    if (!io_standard_in_range(key)) body_error("key > DEV_IO_STANDARD_INVALID && key < DEV_IO_STANDARD_MAX");
    return m_default_io_standards_by_enum[key];
}

// Clears the references to the descriptor in the pads, the default slots and the name table, and
// deletes it at the end. The caller must not use desc afterwards.
void DEV_PAD_INFO_BODY::remove_io_standard(DEV_IO_STANDARD_DESC* desc) {
    if (desc == nullptr || desc->m_body == nullptr) body_error("body != NULL");
    const DEV_IO_STANDARD_DESC_BODY& b = *desc->m_body;
    // Zero stands for no IO standard here, and the steps that work by standard are then skipped.
    const int e = b.is_valid_int_enum(k_io_std_enum_key) ? b.get_int_data(k_io_std_enum_key) : 0;
    if (e != 0) {
        if (is_default_desc(b)) {
            // This refusal comes before the first change, so nothing is half removed. It applies
            // only to the default descriptor of the device's default standard; other descriptors
            // of that standard may go.
            if (is_valid_int_enum(k_default_io_std_key) && get_int_data(k_default_io_std_key) == e)
                body_error("Removing device-scope default IO std not allowed. Change the default first!");
        }
        for (DEV_PAD* pad : m_pad_list)
            if (pad != nullptr) pad->m_body->remove_io_standard(desc);
        if (is_default_desc(b) && io_standard_in_range(e) && m_default_io_standards_by_enum[e] == desc)
            m_default_io_standards_by_enum[e] = nullptr;
        auto it = std::find(m_io_standard_enums.begin(), m_io_standard_enums.end(), static_cast<DEV_IO_STANDARD_ENUM>(e));
        if (it != m_io_standard_enums.end()) m_io_standard_enums.erase(it);
    }
    if (b.is_valid_string_enum(k_io_std_name_key)) {
        auto it = m_io_standards_by_string.find(b.get_name());
        // The name is erased only if it leads to this descriptor, so an entry for another one is
        // left alone.
        if (!it.is_end() && it.get_value() == desc) m_io_standards_by_string.erase(b.get_name());
    }
    auto it = std::find(m_io_standards.begin(), m_io_standards.end(), desc);
    if (it != m_io_standards.end()) m_io_standards.erase(it);
    // Comes last because b refers to the descriptor's body and is read up to the lines above.
    delete desc;
}

// The pads and the default body let go of their pointers before the descriptors are deleted, so
// none of them is left pointing to freed memory. The enum list, the name table and the default
// slots are emptied for the same reason.
void DEV_PAD_INFO_BODY::remove_all_io_standards() {
    for (DEV_PAD* pad : m_pad_list)
        if (pad != nullptr && pad->m_body != nullptr) pad->m_body->remove_all_io_standards();
    if (m_default_pad_body != nullptr) m_default_pad_body->remove_all_io_standards();
    for (DEV_IO_STANDARD_DESC* desc : m_io_standards) delete desc;
    m_io_standards.clear();
    m_io_standard_enums.clear();
    m_io_standards_by_string.clear();
    for (DEV_IO_STANDARD_DESC*& slot : m_default_io_standards_by_enum) slot = nullptr;
}

// ---- IO rules -------------------------------------------------------------------------

void DEV_PAD_INFO_BODY::add_io_rule(DEV_IO_RULE* rule) {
    if (rule == nullptr || rule->m_body == nullptr) body_error("body != NULL");
    if (std::find(m_io_rules.begin(), m_io_rules.end(), rule) != m_io_rules.end()) return;
    m_io_rules.push_back(rule);
}

void DEV_PAD_INFO_BODY::remove_all_io_rules() {
    for (DEV_IO_RULE* rule : m_io_rules) delete rule;
    m_io_rules.clear();
}

DEV_IO_RULE* DEV_PAD_INFO_BODY::get_io_rule_by_enum(DEV_IO_RULE_ENUM io_rule_enum) const {
    if (!(io_rule_enum > DEV_IO_RULE_INVALID && io_rule_enum < DEV_IO_RULE_MAX))
        body_error("io_rule_enum > DEV_IO_RULE_INVALID && io_rule_enum < DEV_IO_RULE_MAX");
    DEV_IO_RULE* found = nullptr;
    const DEV_IO_RULE_INT_DATA_ENUM key = DEV_IO_RULE_INT_DATA_ENUM(0);
    // The loop does not stop at a match, so the last of several rules with the same enum wins.
    // Rules whose enum column is unset are passed over, and null is the answer when none matches.
    for (DEV_IO_RULE* rule : m_io_rules)
        if (rule != nullptr && rule->m_body->is_valid_int_enum(key) && rule->m_body->get_int_data(key) == io_rule_enum)
            found = rule;
    return found;
}

// ---- consistency of an archive's body --------------------------------------------------

bool DEV_PAD_INFO_BODY::is_consistent(std::size_t descriptors_read) const {
    if (!dev_typed_has_shape<DEV_PAD_INFO_BOOL_DATA_ENUM>(m_bool_data, m_bool_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PAD_INFO_INT_DATA_ENUM>(m_int_data, m_int_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PAD_INFO_STRING_DATA_ENUM>(m_string_data, m_string_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PAD_INFO_VEC_STRING_DATA_ENUM>(m_vec_string_data, m_vec_string_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PAD_INFO_VEC_INT_DATA_ENUM>(m_vec_int_data, m_vec_int_enum_is_valid) ||
        !dev_typed_has_shape<DEV_PAD_INFO_2D_INT_DATA_ENUM>(m_2d_int_data, m_2d_int_enum_is_valid))
        return false;
    // A missing default body is accepted. One that is present may not have a default of its own,
    // so defaults are one level deep.
    if (m_default_pad_body != nullptr && (!m_default_pad_body->has_shape() || m_default_pad_body->m_default_pad_body != nullptr))
        return false;
    for (const DEV_IO_STANDARD_DESC* d : m_io_standards)
        if (d == nullptr || d->m_body == nullptr || !d->m_body->has_shape()) return false;
    // The list's descriptors are all there and distinct (one owner each):
    // holding as many as the archive did, it holds every one.
    const bool all_held = descriptors_read == m_io_standards.size();
    // Accepts null, which is right for an empty default slot; where null is not allowed the caller
    // tests for it separately.
    auto held = [this, all_held](const DEV_IO_STANDARD_DESC* d) {
        return d == nullptr || all_held ||
               std::find(m_io_standards.begin(), m_io_standards.end(), d) != m_io_standards.end();
    };
    for (const DEV_IO_RULE* r : m_io_rules)
        if (r == nullptr || r->m_body == nullptr || !r->m_body->has_shape()) return false;
    for (std::size_t i = 0; i < m_pad_list.size(); ++i) {
        const DEV_PAD* pad = m_pad_list[i];
        if (pad == nullptr || pad->m_body == nullptr || !pad->m_body->has_shape()) return false;
        // The id must equal the index, as add_pad sets it, and the pads must point to the very
        // default body that this object owns and frees.
        if (pad->m_body->m_id != i || pad->m_body->m_default_pad_body != m_default_pad_body) return false;
        for (const DEV_IO_STANDARD_DESC* d : pad->m_body->m_io_standards)
            if (d == nullptr || !held(d)) return false;
        // The slot pointers are known to be in the list in this case, which saves a walk over the
        // slots of all pads.
        if (all_held) continue;
        // The table keeps only its set slots.
        const DEV_IO_STANDARD_SLOTS& slots = pad->m_body->m_io_standards_by_enum;
        for (std::uint32_t k = 0; k < slots.count(); ++k)
            if (!held(slots.descs()[k])) return false;
    }
    for (const DEV_IO_STANDARD_DESC* d : m_default_io_standards_by_enum)
        if (!held(d)) return false;
    for (auto it = m_io_standards_by_string.begin(); it != m_io_standards_by_string.end(); ++it)
        if (it.get_value() == nullptr || !held(it.get_value())) return false;
    return true;
}

// ---- text file ---------------------------------------------------------------------------

void DEV_PAD_INFO_BODY::read_pad_file(const FIO_PATH& path) {
    ensure_default_pad_body();
    DEV_PAD_PARSER parser(this);
    parser.parse(path);
    fill_in_io_standard_enums();
}

void DEV_PAD_INFO_BODY::write_pad_file(const FIO_PATH& path, int compression_level) const {
    // The parser's constructor takes a non-const pointer, for reading and writing alike, hence the
    // cast in this const method.
    DEV_PAD_PARSER parser(const_cast<DEV_PAD_INFO_BODY*>(this));
    parser.write(path, compression_level);
}

// ---- archive -------------------------------------------------------------------------------

bool DEV_PAD_INFO_BODY::write_pad_to_pdb(const FIO_PATH& path, int compression_level, CLW_COMPRESSION_TYPE type) const {
    if (!dev_has_ddb_extension(path)) body_error("gen_stricmp(\"ddb\", filename.extension().c_str() )== 0");
    return dev_write_body_archive(this, path, compression_level, type, "PAD");
}

DEV_PAD_INFO_BODY* DEV_PAD_INFO_BODY::load_pad_from_pdb(const FIO_PATH& path) {
    if (!dev_has_ddb_extension(path)) body_error("gen_stricmp(\"ddb\", filename.extension().c_str()) == 0");
    // Passes archive_body_is_consistent along, so that the links between pads, descriptors and
    // rules can be checked with the reader's count, together with the message for a body that does
    // not hold together.
    return dev_load_body_archive<DEV_PAD_INFO_BODY>(path, "PAD", k_body_source,
                                                    "The pad information of the archive is not consistent",
                                                    &archive_body_is_consistent);
}
