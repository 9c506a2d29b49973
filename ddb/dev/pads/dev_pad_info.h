// The pad information of a device: its pads with the default pad they fall
// back on, the indexes by global id and by name, the IO standard descriptors
// with their device-scope defaults, and the IO rules. Each record keeps its
// properties in typed data tables; DEV_PAD_INFO is the facade the device
// owns, and the archive stores the bodies member by member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blockenumtext.h"
#include "dev_typed_table.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "filepaths.h"
#include "heapsvc.h"
#include "pdb_sys.h"
#include "pdb_stl_sys.h"
#include "pdb_vtl_sys.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_sys.h"
#include "vx_export.h"

class DEV_DEVICE;
class DEV_PAD;
class DEV_IO_STANDARD_DESC;
class DEV_IO_RULE;

// The pad id that names no pad (the default pad's id, an unknown lookup).
constexpr unsigned DEV_PAD_ILLEGAL_ID = 0xFFFFFFFFu;

using DEV_CURRENT_STRENGTH_VECTOR = std::vector<DEV_CURRENT_STRENGTH_ENUM, MEM_STL_ALLOCATOR<DEV_CURRENT_STRENGTH_ENUM>>;
using DEV_IO_STANDARD_ENUM_VECTOR = std::vector<DEV_IO_STANDARD_ENUM, MEM_STL_ALLOCATOR<DEV_IO_STANDARD_ENUM>>;
using DEV_IO_STANDARD_DESC_VECTOR = std::vector<DEV_IO_STANDARD_DESC*, MEM_STL_ALLOCATOR<DEV_IO_STANDARD_DESC*>>;
using DEV_IO_RULE_VECTOR = std::vector<DEV_IO_RULE*, MEM_STL_ALLOCATOR<DEV_IO_RULE*>>;
using DEV_PAD_VECTOR = std::vector<DEV_PAD*, MEM_STL_ALLOCATOR<DEV_PAD*>>;
using DEV_PAD_IDS_BY_GLOBAL_ID = VTL_HASH<unsigned, unsigned, VTL_OPS<unsigned>>;
using DEV_PAD_IDS_BY_STRING = VTL_HASH<std::string, unsigned, VTL_CASE_INSENSITIVE_STL_STRING_OPS>;
using DEV_IO_STANDARDS_BY_STRING = VTL_HASH<std::string, DEV_IO_STANDARD_DESC*, VTL_STL_STRING_OPS>;

// Read forwards of a facade to its body.
#define DEV_PAD_FACADE_READS(kind, E)                                                        \
    decltype(auto) get_##kind##_data(E key) const { return m_body->get_##kind##_data(key); } \
    bool is_valid_##kind##_enum(E key) const { return m_body->is_valid_##kind##_enum(key); }

// ---- IO standards -------------------------------------------------------------

// One IO standard as the device supports it: typed values, the drive current
// strengths with their supply and ground currents.
class VX_EXPORT DEV_IO_STANDARD_DESC_BODY : public PDB_OBJECT<DEV_IO_STANDARD_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_IO_STANDARD_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_IO_STANDARD_DESC_BODY();
    DEV_IO_STANDARD_DESC_BODY(const DEV_IO_STANDARD_DESC_BODY&) = delete;
    DEV_IO_STANDARD_DESC_BODY& operator=(const DEV_IO_STANDARD_DESC_BODY&) = delete;

    DEV_TYPED_ACCESSORS(bool, DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_IO_STANDARD_DESC_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_IO_STANDARD_DESC_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(2d_int, DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM, m_2d_int_data, m_2d_int_enum_is_valid)

    DEV_IO_STANDARD_ENUM get_io_standard_enum() const;
    DEV_VOLTAGE_ENUM get_voltage_enum() const { return voltage_of(DEV_IO_STANDARD_DESC_INT_DATA_ENUM(0)); }
    DEV_VOLTAGE_ENUM get_vio_voltage_enum() const { return voltage_of(DEV_IO_STANDARD_DESC_INT_DATA_ENUM(1)); }
    DEV_VOLTAGE_ENUM get_vref_voltage_enum() const { return voltage_of(DEV_IO_STANDARD_DESC_INT_DATA_ENUM(3)); }

    void add_current_enum(DEV_CURRENT_STRENGTH_ENUM current_enum);
    void set_real_vcc_current(DEV_CURRENT_STRENGTH_ENUM current_enum, int value);
    void set_real_gnd_current(DEV_CURRENT_STRENGTH_ENUM current_enum, int value);
    int get_real_vcc_current(DEV_CURRENT_STRENGTH_ENUM current_enum) const;
    int get_real_gnd_current(DEV_CURRENT_STRENGTH_ENUM current_enum) const;
    const DEV_CURRENT_STRENGTH_VECTOR& get_current_set() const { return m_current_set; }
    bool is_valid_current_enum(DEV_CURRENT_STRENGTH_ENUM current_enum) const;

    // The descriptor's name (STRING key 0), empty when unset.
    std::string get_name() const;
    bool has_shape() const;

    // Persisted members (this order; the archive follows it).
    DEV_TYPED_STORE<DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM> m_bool_data;
    DEV_TYPED_STORE<DEV_IO_STANDARD_DESC_INT_DATA_ENUM> m_int_data;
    DEV_TYPED_STORE<DEV_IO_STANDARD_DESC_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM> m_2d_int_data;
    DEV_CURRENT_STRENGTH_VECTOR m_current_set;
    int m_real_gnd_current[DEV_CURRENT_STRENGTH_MAX];
    int m_real_vcc_current[DEV_CURRENT_STRENGTH_MAX];
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_current_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;

private:
    DEV_VOLTAGE_ENUM voltage_of(DEV_IO_STANDARD_DESC_INT_DATA_ENUM key) const;
};

class VX_EXPORT DEV_IO_STANDARD_DESC : public PDB_OBJECT<DEV_IO_STANDARD_DESC> {
    PDB_PERSISTENT_CLASS(DEV_IO_STANDARD_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_IO_STANDARD_DESC();  // the archive reader's; the body follows
    explicit DEV_IO_STANDARD_DESC(DEV_IO_STANDARD_DESC_BODY* body);
    ~DEV_IO_STANDARD_DESC();
    DEV_IO_STANDARD_DESC(const DEV_IO_STANDARD_DESC&) = delete;
    DEV_IO_STANDARD_DESC& operator=(const DEV_IO_STANDARD_DESC&) = delete;

    DEV_IO_STANDARD_DESC_BODY* get_body() const { return m_body; }
    DEV_IO_STANDARD_ENUM get_io_standard_enum() const { return m_body->get_io_standard_enum(); }
    DEV_VOLTAGE_ENUM get_voltage_enum() const { return m_body->get_voltage_enum(); }
    DEV_VOLTAGE_ENUM get_vio_voltage_enum() const { return m_body->get_vio_voltage_enum(); }
    DEV_VOLTAGE_ENUM get_vref_voltage_enum() const { return m_body->get_vref_voltage_enum(); }
    int get_real_vcc_current(DEV_CURRENT_STRENGTH_ENUM s) const { return m_body->get_real_vcc_current(s); }
    int get_real_gnd_current(DEV_CURRENT_STRENGTH_ENUM s) const { return m_body->get_real_gnd_current(s); }
    const DEV_CURRENT_STRENGTH_VECTOR& get_current_set() const { return m_body->get_current_set(); }
    bool is_valid_current_enum(DEV_CURRENT_STRENGTH_ENUM s) const { return m_body->is_valid_current_enum(s); }

    DEV_PAD_FACADE_READS(bool, DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM)
    DEV_PAD_FACADE_READS(int, DEV_IO_STANDARD_DESC_INT_DATA_ENUM)
    DEV_PAD_FACADE_READS(string, DEV_IO_STANDARD_DESC_STRING_DATA_ENUM)
    DEV_PAD_FACADE_READS(2d_int, DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM)

    DEV_IO_STANDARD_DESC_BODY* m_body;
};

// ---- IO rules -----------------------------------------------------------------

class VX_EXPORT DEV_IO_RULE_BODY : public PDB_OBJECT<DEV_IO_RULE_BODY> {
    PDB_PERSISTENT_CLASS(DEV_IO_RULE_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_IO_RULE_BODY();
    DEV_IO_RULE_BODY(const DEV_IO_RULE_BODY&) = delete;
    DEV_IO_RULE_BODY& operator=(const DEV_IO_RULE_BODY&) = delete;

    DEV_TYPED_ACCESSORS(bool, DEV_IO_RULE_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_IO_RULE_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_IO_RULE_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)

    DEV_IO_RULE_ENUM get_io_rule_enum() const { return static_cast<DEV_IO_RULE_ENUM>(get_int_data(DEV_IO_RULE_INT_DATA_ENUM(0))); }
    bool has_shape() const;

    // Persisted members (this order; the archive follows it).
    DEV_TYPED_STORE<DEV_IO_RULE_BOOL_DATA_ENUM> m_bool_data;
    DEV_TYPED_STORE<DEV_IO_RULE_INT_DATA_ENUM> m_int_data;
    DEV_TYPED_STORE<DEV_IO_RULE_STRING_DATA_ENUM> m_string_data;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
};

class VX_EXPORT DEV_IO_RULE : public PDB_OBJECT<DEV_IO_RULE> {
    PDB_PERSISTENT_CLASS(DEV_IO_RULE, PDB_DDB_SEG_BASE)

public:
    DEV_IO_RULE();
    explicit DEV_IO_RULE(DEV_IO_RULE_BODY* body);
    ~DEV_IO_RULE();
    DEV_IO_RULE(const DEV_IO_RULE&) = delete;
    DEV_IO_RULE& operator=(const DEV_IO_RULE&) = delete;

    DEV_IO_RULE_BODY* get_body() const { return m_body; }
    DEV_IO_RULE_ENUM get_io_rule_enum() const { return m_body->get_io_rule_enum(); }
    DEV_PAD_FACADE_READS(bool, DEV_IO_RULE_BOOL_DATA_ENUM)
    DEV_PAD_FACADE_READS(int, DEV_IO_RULE_INT_DATA_ENUM)
    DEV_PAD_FACADE_READS(string, DEV_IO_RULE_STRING_DATA_ENUM)

    DEV_IO_RULE_BODY* m_body;
};

// ---- pads ---------------------------------------------------------------------

// The IO standard slots of a pad: for each IO standard, the descriptor the
// pad holds for it, or null. A pad holds a few of the IO standards, so the
// table keeps a bit per slot and the descriptors of the set slots in slot
// order (in place up to k_in_place of them), not a pointer per slot: the
// pads of a device, made and read by the thousand, stay small. The archive
// moves it as the array of every slot.
class VX_EXPORT DEV_IO_STANDARD_SLOTS {
public:
    static constexpr std::size_t k_slots = DEV_IO_STANDARD_MAX;
    static constexpr std::uint32_t k_in_place = 12;
    using pdb_array_type = DEV_IO_STANDARD_DESC* [k_slots];

    // A slot taken for assignment (`slots[e] = desc`).
    class SLOT {
    public:
        SLOT(DEV_IO_STANDARD_SLOTS& slots, std::size_t slot) : m_slots(slots), m_slot(slot) {}
        SLOT& operator=(DEV_IO_STANDARD_DESC* desc) {
            m_slots.set(m_slot, desc);
            return *this;
        }
        operator DEV_IO_STANDARD_DESC*() const { return m_slots.get(m_slot); }

    private:
        DEV_IO_STANDARD_SLOTS& m_slots;
        std::size_t m_slot;
    };

    DEV_IO_STANDARD_SLOTS() = default;
    DEV_IO_STANDARD_SLOTS(const DEV_IO_STANDARD_SLOTS& other) { *this = other; }
    DEV_IO_STANDARD_SLOTS& operator=(const DEV_IO_STANDARD_SLOTS& other);
    ~DEV_IO_STANDARD_SLOTS() { delete[] m_spill; }

    // The descriptor of slot `slot` (< k_slots), or null.
    DEV_IO_STANDARD_DESC* get(std::size_t slot) const {
        return has(slot) ? descs()[rank(slot)] : nullptr;
    }
    DEV_IO_STANDARD_DESC* operator[](std::size_t slot) const { return get(slot); }
    SLOT operator[](std::size_t slot) { return SLOT(*this, slot); }
    // Sets slot `slot` (< k_slots) to `desc`; null empties it.
    void set(std::size_t slot, DEV_IO_STANDARD_DESC* desc);
    // Every slot null.
    void clear() {
        m_bits[0] = m_bits[1] = 0;
        m_count = 0;
    }
    // The descriptors of the set slots, in slot order.
    std::uint32_t count() const { return m_count; }
    DEV_IO_STANDARD_DESC* const* descs() const { return m_spill ? m_spill : m_in_place; }

    // The archive's form: every slot in order; a reader's slots one by one,
    // in slot order, into the emptied table.
    void pdb_array_out(pdb_array_type& slots) const;
    void pdb_array_in(const pdb_array_type& slots);
    void pdb_array_in_begin() { clear(); }
    void pdb_array_in_slot(std::size_t slot, void* desc) {
        if (m_count == m_capacity) reserve(m_count + 1);
        descs()[m_count++] = static_cast<DEV_IO_STANDARD_DESC*>(desc);
        m_bits[slot >> 6] |= std::uint64_t(1) << (slot & 63);
    }

private:
    static_assert(DEV_IO_STANDARD_MAX <= 128, "two words of slot bits");
    bool has(std::size_t slot) const { return (m_bits[slot >> 6] >> (slot & 63)) & 1u; }
    // The set slots below `slot`.
    std::uint32_t rank(std::size_t slot) const {
        const std::uint64_t below = (std::uint64_t(1) << (slot & 63)) - 1;
        return slot < 64 ? static_cast<std::uint32_t>(__builtin_popcountll(m_bits[0] & below))
                         : static_cast<std::uint32_t>(__builtin_popcountll(m_bits[0]) +
                                                      __builtin_popcountll(m_bits[1] & below));
    }
    DEV_IO_STANDARD_DESC** descs() { return m_spill ? m_spill : m_in_place; }
    // Room for `n` descriptors, the ones held kept.
    void reserve(std::uint32_t n);

    std::uint64_t m_bits[2] = {0, 0};
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = k_in_place;
    DEV_IO_STANDARD_DESC** m_spill = nullptr;  // beyond k_in_place descriptors
    DEV_IO_STANDARD_DESC* m_in_place[k_in_place];
};

// One pad. BOOL, INT and STRING keys that the pad does not set are read from
// its default pad body (and so along the chain); 2D_INT and STRING_HASH keys
// and the IO standards are the pad's own.
class VX_EXPORT DEV_PAD_BODY : public PDB_OBJECT<DEV_PAD_BODY> {
    PDB_PERSISTENT_CLASS(DEV_PAD_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_PAD_BODY();
    explicit DEV_PAD_BODY(DEV_PAD_BODY* default_pad_body);
    ~DEV_PAD_BODY();
    DEV_PAD_BODY(const DEV_PAD_BODY&) = delete;
    DEV_PAD_BODY& operator=(const DEV_PAD_BODY&) = delete;

    unsigned get_id() const { return m_id; }
    void set_id(unsigned id) { m_id = id; }
    DEV_PAD_BODY* get_default_pad_body() const { return m_default_pad_body; }
    // The chain of the typed tables.
    const DEV_PAD_BODY* get_default_body() const { return m_default_pad_body; }

#define DEV_PAD_CHAINED(kind, E, store, valid)                                                       \
    decltype(auto) get_##kind##_data(E key) const {                                                  \
        return dev_typed_get_chained<E>(this, key, &DEV_PAD_BODY::store, &DEV_PAD_BODY::valid);       \
    }                                                                                                \
    void set_##kind##_data(E key, const DEV_TYPED_VALUE<E>& value) { dev_typed_set<E>(store, valid, key, value); } \
    bool is_valid_##kind##_enum(E key) const { return dev_typed_is_valid_chained<E>(this, key, &DEV_PAD_BODY::valid); } \
    bool holds_##kind##_enum(E key) const { return dev_typed_is_valid<E>(valid, key); }
    DEV_PAD_CHAINED(bool, DEV_PAD_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_PAD_CHAINED(int, DEV_PAD_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_PAD_CHAINED(string, DEV_PAD_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
#undef DEV_PAD_CHAINED
    DEV_TYPED_ACCESSORS(2d_int, DEV_PAD_2D_INT_DATA_ENUM, m_2d_int_data, m_2d_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string_hash, DEV_PAD_STRING_HASH_DATA_ENUM, m_string_hash_data, m_string_hash_enum_is_valid)

    // The pad's IO standards (not owned).
    void add_io_standard(DEV_IO_STANDARD_DESC* desc);
    void remove_io_standard(DEV_IO_STANDARD_DESC* desc);
    void remove_all_io_standards();
    const DEV_IO_STANDARD_DESC_VECTOR& get_io_standard_descs() const { return m_io_standards; }
    DEV_IO_STANDARD_DESC* get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM io_standard_enum) const;

    bool has_shape() const;

    // The persisted members (partbase.pdb gives their archive order). In
    // memory the id, the links, the bits and the IO standard list come
    // first (the chained reads and the shape check read them), then the
    // members with a destructor, so that the pad's end reads one run of
    // lines; the plain arrays close.
    unsigned m_id;
    DEV_PAD_BODY* m_default_pad_body;  // not owned
    DEV_TYPED_STORE<DEV_PAD_BOOL_DATA_ENUM> m_bool_data;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_hash_enum_is_valid;
    DEV_IO_STANDARD_DESC_VECTOR m_io_standards;
    DEV_TYPED_STORE<DEV_PAD_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_PAD_2D_INT_DATA_ENUM> m_2d_int_data;
    DEV_TYPED_STORE<DEV_PAD_STRING_HASH_DATA_ENUM> m_string_hash_data;
    DEV_TYPED_STORE<DEV_PAD_INT_DATA_ENUM> m_int_data;
    DEV_IO_STANDARD_SLOTS m_io_standards_by_enum;
};

class VX_EXPORT DEV_PAD : public PDB_OBJECT<DEV_PAD> {
    PDB_PERSISTENT_CLASS(DEV_PAD, PDB_DDB_SEG_BASE)

public:
    DEV_PAD();  // the archive reader's; the body follows
    explicit DEV_PAD(DEV_PAD_BODY* body);
    ~DEV_PAD();
    DEV_PAD(const DEV_PAD&) = delete;
    DEV_PAD& operator=(const DEV_PAD&) = delete;

    unsigned get_id() const { return m_body->get_id(); }
    DEV_PAD_BODY* get_body() const { return m_body; }
    DEV_PAD_FACADE_READS(bool, DEV_PAD_BOOL_DATA_ENUM)
    DEV_PAD_FACADE_READS(int, DEV_PAD_INT_DATA_ENUM)
    DEV_PAD_FACADE_READS(string, DEV_PAD_STRING_DATA_ENUM)
    DEV_PAD_FACADE_READS(2d_int, DEV_PAD_2D_INT_DATA_ENUM)
    DEV_PAD_FACADE_READS(string_hash, DEV_PAD_STRING_HASH_DATA_ENUM)
    const DEV_IO_STANDARD_DESC_VECTOR& get_io_standard_descs() const { return m_body->get_io_standard_descs(); }
    DEV_IO_STANDARD_DESC* get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM e) const {
        return m_body->get_io_standard_desc_by_enum(e);
    }

    DEV_PAD_BODY* m_body;
};

// ---- the pad information --------------------------------------------------------

class VX_EXPORT DEV_PAD_INFO_BODY : public PDB_OBJECT<DEV_PAD_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_PAD_INFO_BODY, PDB_DDB_SEG_BASE)

public:
    // Without a default pad body (the archive reader's form).
    DEV_PAD_INFO_BODY();
    // With a new default pad body; the integer is not used.
    explicit DEV_PAD_INFO_BODY(int);
    ~DEV_PAD_INFO_BODY();
    DEV_PAD_INFO_BODY(const DEV_PAD_INFO_BODY&) = delete;
    DEV_PAD_INFO_BODY& operator=(const DEV_PAD_INFO_BODY&) = delete;

    // Frees pads, the default pad body, IO standards and rules; every key unset.
    void destroy_data();

    DEV_TYPED_ACCESSORS(bool, DEV_PAD_INFO_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_PAD_INFO_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_PAD_INFO_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(vec_string, DEV_PAD_INFO_VEC_STRING_DATA_ENUM, m_vec_string_data, m_vec_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(vec_int, DEV_PAD_INFO_VEC_INT_DATA_ENUM, m_vec_int_data, m_vec_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(2d_int, DEV_PAD_INFO_2D_INT_DATA_ENUM, m_2d_int_data, m_2d_int_enum_is_valid)

    // Pads.
    void add_pad(DEV_PAD* pad);
    // A new pad over a copy of the default pad body (the text reader's pad
    // count), made side by side with the others in the heap service's object
    // blocks; to be added with add_pad().
    DEV_PAD* make_pad();
    DEV_PAD* get_pad(unsigned index) const { return index < m_pad_list.size() ? m_pad_list[index] : nullptr; }
    DEV_PAD* get_pad_by_global_id(unsigned gid) const { return get_pad(get_pad_id_by_global_id(gid)); }
    unsigned get_pad_id_by_global_id(unsigned gid) const {
        auto it = m_ids_by_global_id.find(gid);
        return it.is_end() ? DEV_PAD_ILLEGAL_ID : it.get_value();
    }
    DEV_PAD* get_pad_by_string(const std::string& name) const { return get_pad(get_pad_id_by_string(name)); }
    unsigned get_pad_id_by_string(const std::string& name) const {
        auto it = m_ids_by_string.find(name);
        return it.is_end() ? DEV_PAD_ILLEGAL_ID : it.get_value();
    }
    unsigned get_number_of_pads() const {
        return static_cast<unsigned>(get_int_data(DEV_PAD_INFO_INT_DATA_ENUM(0)));
    }
    void get_pad_id_by_string_keys(std::vector<std::string>* keys) const;
    void get_pad_gids(unsigned pad_id, std::vector<unsigned>* gids) const;
    void add_to_ids_by_global_id_hash(unsigned gid, unsigned pad_id, bool set_on_pad);
    void add_to_ids_by_string_hash(const std::string& name, unsigned pad_id);
    const DEV_PAD_VECTOR& get_pad_list() const { return m_pad_list; }

    void set_device(DEV_DEVICE* device) { m_device = device; }
    DEV_DEVICE* get_device() const { return m_device; }
    DEV_PAD_BODY* get_default_pad_body() const { return m_default_pad_body; }
    // Makes the default pad body when there is none (the text reader's start).
    void ensure_default_pad_body();

    // IO standards.
    void add_io_standard(DEV_IO_STANDARD_DESC* desc);
    void remove_io_standard(DEV_IO_STANDARD_DESC* desc);
    void remove_all_io_standards();
    void add_to_io_standards_by_string_hash(const std::string& name, DEV_IO_STANDARD_DESC* desc);
    void fill_in_io_standard_enums();
    DEV_IO_STANDARD_DESC* get_io_standard_by_string(const std::string& name) const {
        auto it = m_io_standards_by_string.find(name);
        return it.is_end() ? nullptr : it.get_value();
    }
    const DEV_IO_STANDARD_DESC_VECTOR& get_io_standard_descs() const { return m_io_standards; }
    const DEV_IO_STANDARD_ENUM_VECTOR& get_io_standard_enums() const { return m_io_standard_enums; }
    int get_total_io_standards() const { return static_cast<int>(m_io_standards.size()); }
    DEV_IO_STANDARD_ENUM get_default_io_standard_enum() const;
    DEV_IO_STANDARD_DESC* get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM key) const;

    // IO rules.
    void add_io_rule(DEV_IO_RULE* rule);
    void remove_all_io_rules();
    const DEV_IO_RULE_VECTOR& get_io_rules() const { return m_io_rules; }
    int get_total_io_rules() const { return static_cast<int>(m_io_rules.size()); }
    DEV_IO_RULE* get_io_rule_by_enum(DEV_IO_RULE_ENUM io_rule_enum) const;

    // Text file and archive.
    void read_pad_file(const FIO_PATH& path);
    void write_pad_file(const FIO_PATH& path, int compression_level) const;
    bool write_pad_to_pdb(const FIO_PATH& path, int compression_level, CLW_COMPRESSION_TYPE type) const;
    static DEV_PAD_INFO_BODY* load_pad_from_pdb(const FIO_PATH& path);

    // Persisted members (this order; the archive follows it).
    DEV_PAD_VECTOR m_pad_list;
    DEV_PAD_BODY* m_default_pad_body;
    DEV_DEVICE* m_device;  // not persisted
    DEV_TYPED_STORE<DEV_PAD_INFO_BOOL_DATA_ENUM> m_bool_data;
    DEV_TYPED_STORE<DEV_PAD_INFO_INT_DATA_ENUM> m_int_data;
    DEV_TYPED_STORE<DEV_PAD_INFO_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_PAD_INFO_VEC_STRING_DATA_ENUM> m_vec_string_data;
    DEV_TYPED_STORE<DEV_PAD_INFO_VEC_INT_DATA_ENUM> m_vec_int_data;
    DEV_TYPED_STORE<DEV_PAD_INFO_2D_INT_DATA_ENUM> m_2d_int_data;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_vec_string_enum_is_valid;
    VTL_BOOL_VECTOR m_vec_int_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    DEV_PAD_IDS_BY_GLOBAL_ID m_ids_by_global_id;
    DEV_PAD_IDS_BY_STRING m_ids_by_string;
    DEV_IO_STANDARD_DESC_VECTOR m_io_standards;
    DEV_IO_STANDARDS_BY_STRING m_io_standards_by_string;
    DEV_IO_STANDARD_DESC* m_default_io_standards_by_enum[DEV_IO_STANDARD_MAX];
    DEV_IO_STANDARD_ENUM_VECTOR m_io_standard_enums;
    DEV_IO_RULE_VECTOR m_io_rules;

    // Whether a body read from an archive is whole (table sizes, pad ids,
    // links and indexes that name what the body holds). `descriptors_read`,
    // when known, is the number of IO standard descriptors the archive
    // held: each has one owner, so when the list holds that many, every
    // descriptor that a table names is one of the list, and no table is
    // searched.
    bool is_consistent(std::size_t descriptors_read = static_cast<std::size_t>(-1)) const;

private:
    void init_tables();
    void delete_pads();
};

// The facade the device owns; owns its body.
class VX_EXPORT DEV_PAD_INFO {
public:
    explicit DEV_PAD_INFO(DEV_PAD_INFO_BODY* body);
    ~DEV_PAD_INFO() noexcept(false);
    DEV_PAD_INFO(const DEV_PAD_INFO&) = delete;
    DEV_PAD_INFO& operator=(const DEV_PAD_INFO&) = delete;

    bool load_data(const FIO_PATH& path);
    bool load_data(DEV_DEVICE_ENUM device);
    bool load_data(DEV_PART_ENUM part);

    DEV_PAD* get_pad(unsigned index) const { return m_body->get_pad(index); }
    DEV_PAD* get_pad_by_global_id(unsigned gid) const { return m_body->get_pad_by_global_id(gid); }
    unsigned get_pad_id_by_global_id(unsigned gid) const { return m_body->get_pad_id_by_global_id(gid); }
    unsigned get_number_of_pads() const { return m_body->get_number_of_pads(); }
    DEV_PAD_FACADE_READS(bool, DEV_PAD_INFO_BOOL_DATA_ENUM)
    DEV_PAD_FACADE_READS(int, DEV_PAD_INFO_INT_DATA_ENUM)
    DEV_PAD_FACADE_READS(string, DEV_PAD_INFO_STRING_DATA_ENUM)
    DEV_PAD_FACADE_READS(vec_string, DEV_PAD_INFO_VEC_STRING_DATA_ENUM)
    DEV_PAD_FACADE_READS(vec_int, DEV_PAD_INFO_VEC_INT_DATA_ENUM)
    DEV_PAD_FACADE_READS(2d_int, DEV_PAD_INFO_2D_INT_DATA_ENUM)
    const DEV_IO_STANDARD_DESC_VECTOR& get_io_standard_descs() const { return m_body->get_io_standard_descs(); }
    const DEV_IO_STANDARD_ENUM_VECTOR& get_io_standard_enums() const { return m_body->get_io_standard_enums(); }
    const DEV_IO_RULE_VECTOR& get_io_rules() const { return m_body->get_io_rules(); }
    DEV_IO_STANDARD_ENUM get_default_io_standard_enum() const { return m_body->get_default_io_standard_enum(); }
    DEV_IO_STANDARD_DESC* get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM e) const {
        return m_body->get_default_desc_for_io_standard(e);
    }

    DEV_PAD_INFO_BODY* get_body() const { return m_body; }

private:
    // The archive road: installs a body read from `path` when it held one.
    void load_archive(const FIO_PATH& path);

    DEV_PAD_INFO_BODY* m_body;
};

#undef DEV_PAD_FACADE_READS
