// DEV_PKG_INFO: the package data of one part, a facade over DEV_PKG_INFO_BODY:
// package-wide typed values, the pins (DEV_PIN) with their typed values and
// bonded pad ids, and a table that finds a pin by its upper-cased name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dev_catalogue_enums.h"
#include "dev_typed_table.h"
#include "filepaths.h"
#include "gen_string_hash_sys.h"
#include "pdb_gen_string_hash_sys.h"
#include "pdb_stl_sys.h"
#include "pdb_sys.h"
#include "pdb_vtl_sys.h"
#include "vx_export.h"

class DEV_DEVICE;

// No pin, in every pin-id result and argument.
constexpr unsigned DEV_ILLEGAL_PIN_ID = 0xFFFFFFFFu;

using DEV_PAD_ID_LIST = std::vector<unsigned>;

// One package pin: its typed values and the ids of the pads bonded to it.
class VX_EXPORT DEV_PIN : public PDB_OBJECT<DEV_PIN> {
    PDB_PERSISTENT_CLASS(DEV_PIN, PDB_DDB_SEG_BASE)

public:
    DEV_PIN();
    ~DEV_PIN() = default;
    DEV_PIN(const DEV_PIN&) = delete;
    DEV_PIN& operator=(const DEV_PIN&) = delete;

    unsigned get_id() const { return m_id; }
    void set_id(unsigned id) { m_id = id; }

    DEV_TYPED_ACCESSORS(bool, DEV_PIN_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_PIN_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_PIN_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(vec_int, DEV_PIN_VEC_INT_DATA_ENUM, m_vec_int_data, m_vec_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string_hash, DEV_PIN_STRING_HASH_DATA_ENUM, m_string_hash_data, m_string_hash_enum_is_valid)

    const DEV_PAD_ID_LIST& get_list_of_pad_ids() const { return m_pad_id_list; }
    // Appends, duplicates included.
    void add_pad_id_to_pin(unsigned pad_id) { m_pad_id_list.push_back(pad_id); }
    // Removes every entry equal to pad_id, keeping the order of the others.
    void remove_pad_id_from_pin(unsigned pad_id);

    // The persisted members (partbase.pdb gives their archive order). In
    // memory the id, the bits and the pad ids come first (the shape check
    // of a read archive reads them), then the members with a destructor, so
    // that the pin's end reads one run of lines; the integers close.
    unsigned m_id;
    DEV_TYPED_STORE<DEV_PIN_BOOL_DATA_ENUM> m_bool_data;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_vec_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_hash_enum_is_valid;
    DEV_PAD_ID_LIST m_pad_id_list;
    DEV_TYPED_STORE<DEV_PIN_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_PIN_VEC_INT_DATA_ENUM> m_vec_int_data;
    DEV_TYPED_STORE<DEV_PIN_STRING_HASH_DATA_ENUM> m_string_hash_data;
    DEV_TYPED_STORE<DEV_PIN_INT_DATA_ENUM> m_int_data;
};

class VX_EXPORT DEV_PKG_INFO_BODY : public PDB_OBJECT<DEV_PKG_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_PKG_INFO_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_PKG_INFO_BODY();
    ~DEV_PKG_INFO_BODY();
    DEV_PKG_INFO_BODY(const DEV_PKG_INFO_BODY&) = delete;
    DEV_PKG_INFO_BODY& operator=(const DEV_PKG_INFO_BODY&) = delete;

    // Deletes the pins and returns every store to its construction state.
    void destroy_data();

    DEV_DEVICE* get_device() const { return m_device; }
    void set_device(DEV_DEVICE* device) { m_device = device; }

    // Takes ownership and gives the pin the next id.
    void add_pin(DEV_PIN* pin);
    DEV_PIN* get_pin(unsigned id) const { return id < m_pin_list.size() ? m_pin_list[id] : nullptr; }
    unsigned get_number_of_pins() const { return static_cast<unsigned>(m_pin_list.size()); }

    unsigned get_pin_id_by_string(const std::string& name) const;
    void add_to_ids_by_string_hash(const std::string& name, unsigned id);

    const DEV_PAD_ID_LIST& get_list_of_pad_ids(unsigned id) const;
    void add_pad_id_to_pin(unsigned pin_id, unsigned pad_id);
    bool test_bool_data_of(unsigned id, DEV_PIN_BOOL_DATA_ENUM key) const;

    DEV_TYPED_ACCESSORS(bool, DEV_PKG_INFO_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid)
    DEV_TYPED_ACCESSORS(int, DEV_PKG_INFO_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(string, DEV_PKG_INFO_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid)
    DEV_TYPED_ACCESSORS(2d_int, DEV_PKG_INFO_2D_INT_DATA_ENUM, m_2d_int_data, m_2d_int_enum_is_valid)
    DEV_TYPED_ACCESSORS(vec_double, DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM, m_vec_double_data, m_vec_double_enum_is_valid)
    DEV_TYPED_ACCESSORS(vec_int, DEV_PKG_INFO_VEC_INT_DATA_ENUM, m_vec_int_data, m_vec_int_enum_is_valid)

    // Package INT key 0, with the checks of get_int_data.
    DEV_PKG_ENUM get_package_enum() const {
        return static_cast<DEV_PKG_ENUM>(get_int_data(DEV_PKG_INFO_INT_DATA_ENUM(0)));
    }

    // Pin values through the package: readable once any pin holds the key
    // (the package-wide bit); every operation checks the id, then the pin.
#define DEV_PKG_PIN_ROAD(kind, E, store, valid, pkg_valid)                                                   \
    decltype(auto) get_pin_##kind##_data(unsigned id, E key) const {                                       \
        return dev_typed_get_pin<E>(m_pin_list, pkg_valid, id, key, &DEV_PIN::store);                        \
    }                                                                                                        \
    void set_pin_##kind##_data(unsigned id, E key, const DEV_TYPED_VALUE<E>& value) {                        \
        dev_typed_set_pin<E>(m_pin_list, pkg_valid, id, key, &DEV_PIN::store, &DEV_PIN::valid, value);       \
    }                                                                                                        \
    bool is_valid_pin_##kind##_enum(E key) const { return dev_typed_is_valid<E>(pkg_valid, key); }           \
    bool is_valid_pin_##kind##_enum(unsigned id, E key) const {                                              \
        check_pin(id);                                                                                       \
        return m_pin_list[id]->is_valid_##kind##_enum(key);                                                  \
    }
    DEV_PKG_PIN_ROAD(bool, DEV_PIN_BOOL_DATA_ENUM, m_bool_data, m_bool_enum_is_valid, m_pin_bool_enum_is_valid)
    DEV_PKG_PIN_ROAD(int, DEV_PIN_INT_DATA_ENUM, m_int_data, m_int_enum_is_valid, m_pin_int_enum_is_valid)
    DEV_PKG_PIN_ROAD(string, DEV_PIN_STRING_DATA_ENUM, m_string_data, m_string_enum_is_valid, m_pin_string_enum_is_valid)
    DEV_PKG_PIN_ROAD(vec_int, DEV_PIN_VEC_INT_DATA_ENUM, m_vec_int_data, m_vec_int_enum_is_valid, m_pin_vec_int_enum_is_valid)
#undef DEV_PKG_PIN_ROAD
    // STRING_HASH keys are read by the pin's own validity bit.
    const DEV_STRING_STRING_HASH& get_pin_string_hash_data(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key) const;
    void set_pin_string_hash_data(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key, const DEV_STRING_STRING_HASH& value);
    bool is_valid_pin_string_hash_enum(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key) const;

    const GEN_STRING_HASH<unsigned>& get_ids_by_string() const { return m_ids_by_string; }

    // Reads a PKG text file into this body, adding to what it holds.
    void read_pkg_file(const FIO_PATH& path);
    // Writes this body as PKG text (level 0 plain, else zlib).
    void write_pkg_file(const FIO_PATH& path, int compression_level) const;
    // Writes this body into the archive `path` (extension "ddb" in any case,
    // compression level not 0: internal errors). A target that does not open
    // or a failed write posts its message and answers false.
    bool write_pkg_to_pdb(const FIO_PATH& path, int compression_level) const;
    // Reads a body from an archive; null when the archive holds none. A
    // damaged archive raises PDB_DATABASE_EXCEPTION, a body whose parts do not
    // fit together the internal error "The package information of the archive
    // is not consistent". The caller owns the result.
    static DEV_PKG_INFO_BODY* load_pkg_from_pdb(const FIO_PATH& path);
    // Whether every store has its enumeration's size, every pin is present
    // with its own id, and the name table names present pins.
    bool is_consistent() const;

    // Members in their persisted order (the device link is not persisted).
    std::vector<DEV_PIN*> m_pin_list;
    DEV_DEVICE* m_device;
    DEV_TYPED_STORE<DEV_PKG_INFO_BOOL_DATA_ENUM> m_bool_data;
    DEV_TYPED_STORE<DEV_PKG_INFO_INT_DATA_ENUM> m_int_data;
    DEV_TYPED_STORE<DEV_PKG_INFO_STRING_DATA_ENUM> m_string_data;
    DEV_TYPED_STORE<DEV_PKG_INFO_2D_INT_DATA_ENUM> m_2d_int_data;
    DEV_TYPED_STORE<DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM> m_vec_double_data;
    DEV_TYPED_STORE<DEV_PKG_INFO_VEC_INT_DATA_ENUM> m_vec_int_data;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    VTL_BOOL_VECTOR m_vec_double_enum_is_valid;
    VTL_BOOL_VECTOR m_vec_int_enum_is_valid;
    VTL_BOOL_VECTOR m_pin_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_pin_int_enum_is_valid;
    VTL_BOOL_VECTOR m_pin_string_enum_is_valid;
    VTL_BOOL_VECTOR m_pin_vec_int_enum_is_valid;
    VTL_BOOL_VECTOR m_pin_string_hash_enum_is_valid;
    GEN_STRING_HASH<unsigned> m_ids_by_string;

private:
    void delete_pins();
    // The id must name a present pin ("id < size", then "m_pin_list[id] != 0").
    void check_pin(unsigned id, const char* present_text = "this->m_pin_list[id] != 0") const;
    void init_stores();
};

class VX_EXPORT DEV_PKG_INFO {
public:
    explicit DEV_PKG_INFO(DEV_PKG_INFO_BODY* body);
    // The body must be present (an internal error otherwise).
    ~DEV_PKG_INFO() noexcept(false);
    DEV_PKG_INFO(const DEV_PKG_INFO&) = delete;
    DEV_PKG_INFO& operator=(const DEV_PKG_INFO&) = delete;

    DEV_PKG_INFO_BODY* get_body() const { return m_body; }

    // Loads the installed package file of the part (DEV_PATH, kind "pkg"):
    // an archive replaces the body when it holds one, a text file is read
    // into the present body. True when the facade holds a body afterwards.
    bool load_data(DEV_PART_ENUM part);

    unsigned get_number_of_pins() const { return m_body->get_number_of_pins(); }
    unsigned get_pin_id_by_string(const std::string& name) const { return m_body->get_pin_id_by_string(name); }
    DEV_PKG_ENUM get_package_enum() const { return m_body->get_package_enum(); }
    const DEV_PAD_ID_LIST& get_list_of_pad_ids(unsigned id) const { return m_body->get_list_of_pad_ids(id); }

#define DEV_PKG_FACADE_READS(kind, E)                                                          \
    decltype(auto) get_##kind##_data(E key) const { return m_body->get_##kind##_data(key); }   \
    bool is_valid_##kind##_enum(E key) const { return m_body->is_valid_##kind##_enum(key); }
    DEV_PKG_FACADE_READS(bool, DEV_PKG_INFO_BOOL_DATA_ENUM)
    DEV_PKG_FACADE_READS(int, DEV_PKG_INFO_INT_DATA_ENUM)
    DEV_PKG_FACADE_READS(string, DEV_PKG_INFO_STRING_DATA_ENUM)
    DEV_PKG_FACADE_READS(2d_int, DEV_PKG_INFO_2D_INT_DATA_ENUM)
    DEV_PKG_FACADE_READS(vec_double, DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM)
    DEV_PKG_FACADE_READS(vec_int, DEV_PKG_INFO_VEC_INT_DATA_ENUM)
#undef DEV_PKG_FACADE_READS
#define DEV_PKG_FACADE_PIN_READS(kind, E)                                                                      \
    decltype(auto) get_pin_##kind##_data(unsigned id, E key) const { return m_body->get_pin_##kind##_data(id, key); } \
    bool is_valid_pin_##kind##_enum(E key) const { return m_body->is_valid_pin_##kind##_enum(key); }            \
    bool is_valid_pin_##kind##_enum(unsigned id, E key) const { return m_body->is_valid_pin_##kind##_enum(id, key); }
    DEV_PKG_FACADE_PIN_READS(bool, DEV_PIN_BOOL_DATA_ENUM)
    DEV_PKG_FACADE_PIN_READS(int, DEV_PIN_INT_DATA_ENUM)
    DEV_PKG_FACADE_PIN_READS(string, DEV_PIN_STRING_DATA_ENUM)
    DEV_PKG_FACADE_PIN_READS(vec_int, DEV_PIN_VEC_INT_DATA_ENUM)
#undef DEV_PKG_FACADE_PIN_READS
    const DEV_STRING_STRING_HASH& get_pin_string_hash_data(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key) const {
        return m_body->get_pin_string_hash_data(id, key);
    }
    bool is_valid_pin_string_hash_enum(unsigned id, DEV_PIN_STRING_HASH_DATA_ENUM key) const {
        return m_body->is_valid_pin_string_hash_enum(id, key);
    }

private:
    DEV_PKG_INFO_BODY* m_body;
};
