// The part information of a part: a few typed values of the part and one
// descriptor per power supply, each with typed values of its own. Read from
// the part's part-information file (text or archive) on request of the
// device; DEV_PART_INFO is the guarded facade the suite reads it through.
#pragma once

#include <vector>

#include "blockenumtext.h"
#include "dev_typed_table.h"
#include "dstr_translator.h"
#include "filepaths.h"
#include "heapsvc.h"
#include "pdb_sys.h"
#include "pdb_stl_sys.h"
#include "pdb_vtl_sys.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class DEV_DEVICE;
class DEV_POWER_SUPPLY_DESC;

// The values of one power supply of a part.
class VX_EXPORT DEV_POWER_SUPPLY_DESC_BODY : public PDB_OBJECT<DEV_POWER_SUPPLY_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_POWER_SUPPLY_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_POWER_SUPPLY_DESC_BODY();
    explicit DEV_POWER_SUPPLY_DESC_BODY(DEV_POWER_SUPPLY_ENUM supply);
    DEV_POWER_SUPPLY_DESC_BODY(const DEV_POWER_SUPPLY_DESC_BODY&) = delete;
    DEV_POWER_SUPPLY_DESC_BODY& operator=(const DEV_POWER_SUPPLY_DESC_BODY&) = delete;

    DEV_POWER_SUPPLY_ENUM get_power_supply_enum() const { return m_power_supply_enum; }
    void set_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) { m_power_supply_enum = supply; }

    DEV_TYPED_ACCESSORS(bool, DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(enum, DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM, m_enum_data, m_enum_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(2d_int, DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM, m_2d_int_data, m_2d_int_enum_is_valid)

    // Every table with the sizes of its key enumeration (an archive check).
    bool has_shape() const;

    // Persisted members (this order; the archive follows it).
    DEV_TYPED_STORE<DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM> m_bool_data;
    DEV_TYPED_STORE<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM> m_int_data;
    DEV_TYPED_STORE<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM> m_enum_data;
    DEV_TYPED_STORE<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM> m_2d_int_data;
    DEV_POWER_SUPPLY_ENUM m_power_supply_enum;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_enum_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
};

// The facade of one power supply; owns its body.
class VX_EXPORT DEV_POWER_SUPPLY_DESC : public PDB_OBJECT<DEV_POWER_SUPPLY_DESC> {
    PDB_PERSISTENT_CLASS(DEV_POWER_SUPPLY_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_POWER_SUPPLY_DESC();  // the archive reader's; the body follows
    explicit DEV_POWER_SUPPLY_DESC(DEV_POWER_SUPPLY_DESC_BODY* body);
    ~DEV_POWER_SUPPLY_DESC();
    DEV_POWER_SUPPLY_DESC(const DEV_POWER_SUPPLY_DESC&) = delete;
    DEV_POWER_SUPPLY_DESC& operator=(const DEV_POWER_SUPPLY_DESC&) = delete;

    DEV_POWER_SUPPLY_ENUM get_power_supply_enum() const { return m_body->get_power_supply_enum(); }
    void set_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) { m_body->set_power_supply_enum(supply); }
    DEV_POWER_SUPPLY_DESC_BODY* get_body() const { return m_body; }

#define DEV_POWER_SUPPLY_FORWARD(kind, E)                                                     \
    decltype(auto) get_##kind##_data(E key) const { return m_body->get_##kind##_data(key); } \
    void set_##kind##_data(E key, const DEV_TYPED_VALUE<E>& value) { m_body->set_##kind##_data(key, value); } \
    bool is_valid_##kind##_enum(E key) const { return m_body->is_valid_##kind##_enum(key); }
    DEV_POWER_SUPPLY_FORWARD(bool, DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM)
    DEV_POWER_SUPPLY_FORWARD(int, DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM)
    DEV_POWER_SUPPLY_FORWARD(enum, DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM)
    DEV_POWER_SUPPLY_FORWARD(string, DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM)
    DEV_POWER_SUPPLY_FORWARD(2d_int, DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM)
#undef DEV_POWER_SUPPLY_FORWARD

    DEV_POWER_SUPPLY_DESC_BODY* m_body;
};

using DEV_POWER_SUPPLY_DESC_VECTOR = std::vector<DEV_POWER_SUPPLY_DESC*, MEM_STL_ALLOCATOR<DEV_POWER_SUPPLY_DESC*>>;

// The part information itself: the part's typed values and its supplies, in
// the order they were added and by supply.
class VX_EXPORT DEV_PART_INFO_BODY : public PDB_OBJECT<DEV_PART_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_PART_INFO_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_PART_INFO_BODY();
    ~DEV_PART_INFO_BODY();
    DEV_PART_INFO_BODY(const DEV_PART_INFO_BODY&) = delete;
    DEV_PART_INFO_BODY& operator=(const DEV_PART_INFO_BODY&) = delete;

    DEV_TYPED_ACCESSORS(bool, DEV_PART_INFO_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_PART_INFO_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(enum, DEV_PART_INFO_ENUM_DATA_ENUM, m_enum_data, m_enum_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_PART_INFO_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(2d_int, DEV_PART_INFO_2D_INT_DATA_ENUM, m_2d_int_data, m_2d_int_enum_is_valid)

    // A slot holds a descriptor exactly when the supply's bit is set.
    DEV_POWER_SUPPLY_DESC* get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const {
        if (static_cast<unsigned>(supply) < static_cast<unsigned>(DEV_POWER_SUPPLY_MAX) &&
            m_power_supplies_by_enum[supply] != nullptr)
            return m_power_supplies_by_enum[supply];
        supply_not_valid(supply);
    }
    // Takes ownership of `desc`.
    void add_power_supply(DEV_POWER_SUPPLY_DESC* desc);
    bool is_valid_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) const;
    const DEV_POWER_SUPPLY_DESC_VECTOR& get_power_supply_desc_vec() const { return m_power_supplies; }

    // Back to the empty, uninitialised state (the part and device stay).
    void destroy_data();
    void set_initialized(bool initialized) { m_initialized = initialized; }
    bool is_initialized() const { return m_initialized; }

    DEV_DEVICE* get_device() const { return m_device; }
    void set_device(DEV_DEVICE* device) { m_device = device; }
    DEV_PART_ENUM get_part() const { return m_part; }
    void set_part(DEV_PART_ENUM part) { m_part = part; }

    // Text file (the PART_INFO text reader and writer).
    void read_ascii_file(const FIO_PATH& path);
    void write_ascii_file(const FIO_PATH& path, int level) const;
    // Archive.
    bool write_to_pdb(const FIO_PATH& path, int compression_level) const;
    static DEV_PART_INFO_BODY* load_from_pdb(const FIO_PATH& path);

    // Persisted members (this order; the archive follows it).
    DEV_TYPED_STORE<DEV_PART_INFO_BOOL_DATA_ENUM> m_bool_data;
    DEV_TYPED_STORE<DEV_PART_INFO_ENUM_DATA_ENUM> m_enum_data;
    DEV_TYPED_STORE<DEV_PART_INFO_INT_DATA_ENUM> m_int_data;
    DEV_TYPED_STORE<DEV_PART_INFO_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_PART_INFO_2D_INT_DATA_ENUM> m_2d_int_data;
    DEV_POWER_SUPPLY_DESC_VECTOR m_power_supplies;
    DEV_POWER_SUPPLY_DESC* m_power_supplies_by_enum[DEV_POWER_SUPPLY_MAX];
    DEV_DEVICE* m_device;  // not persisted
    DEV_PART_ENUM m_part;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_enum_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    VTL_BOOL_VECTOR m_power_supply_desc_is_valid;
    bool m_initialized;  // not persisted

private:
    [[noreturn]] static void supply_not_valid(DEV_POWER_SUPPLY_ENUM supply);
    // Whether a body read from an archive is whole: table sizes, supplies in
    // their own slots, no slot without its list entry.
    bool is_consistent() const;
};

// The exported facade; owns its body and refuses to work without one.
class VX_EXPORT DEV_PART_INFO {
public:
    DEV_PART_INFO();
    explicit DEV_PART_INFO(DEV_PART_INFO_BODY* body);
    ~DEV_PART_INFO();
    DEV_PART_INFO(const DEV_PART_INFO&) = delete;
    DEV_PART_INFO& operator=(const DEV_PART_INFO&) = delete;

    // Finds the part's part-information file and loads it (text or archive);
    // false when none is installed or the archive holds no body.
    bool load_data(DEV_DEVICE* device, DEV_PART_ENUM part);
    // Reads a text file into a new body, installed only when the read is
    // complete.
    void load_from_ascii(const FIO_PATH& path);
    bool is_initialized() const;

#define DEV_PART_INFO_FORWARD(kind, E)                                                        \
    decltype(auto) get_##kind##_data(E key) const {                                           \
        check_initialized();                                                                  \
        return m_body->get_##kind##_data(key);                                                \
    }                                                                                         \
    void set_##kind##_data(E key, const DEV_TYPED_VALUE<E>& value) {                          \
        check_initialized();                                                                  \
        m_body->set_##kind##_data(key, value);                                                \
    }                                                                                         \
    bool is_valid_##kind##_enum(E key) const {                                                \
        check_initialized();                                                                  \
        return m_body->is_valid_##kind##_enum(key);                                           \
    }
    DEV_PART_INFO_FORWARD(bool, DEV_PART_INFO_BOOL_DATA_ENUM)
    DEV_PART_INFO_FORWARD(int, DEV_PART_INFO_INT_DATA_ENUM)
    DEV_PART_INFO_FORWARD(enum, DEV_PART_INFO_ENUM_DATA_ENUM)
    DEV_PART_INFO_FORWARD(string, DEV_PART_INFO_STRING_DATA_ENUM)
    DEV_PART_INFO_FORWARD(2d_int, DEV_PART_INFO_2D_INT_DATA_ENUM)
#undef DEV_PART_INFO_FORWARD

    DEV_POWER_SUPPLY_DESC* get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const;
    void add_power_supply(DEV_POWER_SUPPLY_DESC* desc);
    bool is_valid_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) const;

    DEV_DEVICE* get_device() const;
    // DEV_PART_INVALID while there is no body.
    DEV_PART_ENUM get_part() const;
    DEV_PART_INFO_BODY* get_body() const;

    // Frees the body, initialised or not; the facade can be loaded again.
    void destroy_data();

private:
    void check_initialized() const;

    DEV_PART_INFO_BODY* m_body;
};
