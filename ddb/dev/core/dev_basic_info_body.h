// The bodies of a device's basic data: the device-wide typed values, the
// location descriptors (coordinate kinds), the port descriptors (one per port
// name, shared by the elements) and the element descriptors (resource types
// with their locations and ports). The facades over them are in
// dev_basic_info.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astr_data_enums_auto.h"
#include "dev_grammar.h"
#include "dev_typed_data.h"
#include "dstr_translator.h"
#include "heapsvc.h"
#include "pdb_sys.h"
#include "pdb_vtl_sys.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_sys.h"
#include "vx_export.h"

// The routing-element type of an element (the routing library's numbering):
// 0 to 1996, CDB_RE_ILLEGAL_TYPE is no type.
enum CDB_RE_TYPE : int { CDB_RE_ILLEGAL_TYPE = 1997 };

class DEV_DEVICE;
class DEV_LOCATION_DESC;
class DEV_PORT_DESC;
class DEV_ELEMENT_DESC;

template <class T>
using DEV_PTR_VECTOR = std::vector<T*, MEM_STL_ALLOCATOR<T*>>;
template <class T>
using DEV_NAME_HASH = VTL_HASH<std::string, T*, VTL_STL_STRING_OPS>;
using DEV_LOCATION_ENUM_VECTOR = std::vector<DEV_LOCATION_ENUM, MEM_STL_ALLOCATOR<DEV_LOCATION_ENUM>>;
using DEV_ELEMENT_ENUM_VECTOR = std::vector<DEV_ELEMENT_ENUM, MEM_STL_ALLOCATOR<DEV_ELEMENT_ENUM>>;

class VX_EXPORT DEV_LOCATION_DESC_BODY : public PDB_OBJECT<DEV_LOCATION_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_LOCATION_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_LOCATION_DESC_BODY();
    DEV_LOCATION_DESC_BODY(const DEV_LOCATION_DESC_BODY&) = delete;
    DEV_LOCATION_DESC_BODY& operator=(const DEV_LOCATION_DESC_BODY&) = delete;

    DEV_TYPED_BOOL_DECL(DEV_LOCATION_DESC_BOOL_DATA_ENUM)
    DEV_TYPED_INT_DECL(DEV_LOCATION_DESC_INT_DATA_ENUM)
    DEV_TYPED_STRING_DECL(DEV_LOCATION_DESC_STRING_DATA_ENUM)

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    DEV_LOCATION_ENUM get_location_enum() const;
    // Ids, every value and every validity bit (values without a bit too).
    bool operator==(const DEV_LOCATION_DESC_BODY& other) const;

    // Whether every value and validity table has the size of its keys (an
    // archive may hold others).
    bool has_shape() const;
    // Run by the archive read once the descriptor is read, while it is at
    // hand: a table of another size refuses the archive (an internal error).
    void check_shape_after_read() const;

private:
    VTL_BOOL_VECTOR m_bool_data;
    int32_t m_int_data[DEV_LOCATION_DESC_INT_DATA_MAX];
    DEV_STRING m_string_data[DEV_LOCATION_DESC_STRING_DATA_MAX];
    int32_t m_id;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
};

class VX_EXPORT DEV_PORT_DESC_BODY : public PDB_OBJECT<DEV_PORT_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_PORT_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_PORT_DESC_BODY();
    DEV_PORT_DESC_BODY(const DEV_PORT_DESC_BODY&) = delete;
    DEV_PORT_DESC_BODY& operator=(const DEV_PORT_DESC_BODY&) = delete;

    DEV_TYPED_BOOL_DECL(DEV_PORT_DESC_BOOL_DATA_ENUM)
    DEV_TYPED_INT_DECL(DEV_PORT_DESC_INT_DATA_ENUM)
    DEV_TYPED_STRING_DECL(DEV_PORT_DESC_STRING_DATA_ENUM)

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    // INT keys 0 and 1 (asserting): the port types of portstrings.
    int get_input_port_type_enum() const;
    int get_output_port_type_enum() const;
    bool operator==(const DEV_PORT_DESC_BODY& other) const;

    // Whether every value and validity table has the size of its keys (an
    // archive may hold others).
    bool has_shape() const;
    // Run by the archive read once the descriptor is read, while it is at
    // hand: a table of another size refuses the archive (an internal error).
    void check_shape_after_read() const;

private:
    VTL_BOOL_VECTOR m_bool_data;
    int32_t m_int_data[DEV_PORT_DESC_INT_DATA_MAX];
    DEV_STRING m_string_data[DEV_PORT_DESC_STRING_DATA_MAX];
    int32_t m_id;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
};

class VX_EXPORT DEV_ELEMENT_DESC_BODY : public PDB_OBJECT<DEV_ELEMENT_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_ELEMENT_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_ELEMENT_DESC_BODY();
    DEV_ELEMENT_DESC_BODY(const DEV_ELEMENT_DESC_BODY&) = delete;
    DEV_ELEMENT_DESC_BODY& operator=(const DEV_ELEMENT_DESC_BODY&) = delete;

    DEV_TYPED_BOOL_DECL(DEV_ELEMENT_DESC_BOOL_DATA_ENUM)
    DEV_TYPED_INT_DECL(DEV_ELEMENT_DESC_INT_DATA_ENUM)
    DEV_TYPED_STRING_DECL(DEV_ELEMENT_DESC_STRING_DATA_ENUM)
    DEV_TYPED_2D_INT_DECL(DEV_ELEMENT_DESC_2D_INT_DATA_ENUM)

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    DEV_ELEMENT_ENUM get_element_enum() const;

    // The locations that address the element and its ports (not owned).
    void add_location(DEV_LOCATION_DESC* location);
    void add_port(DEV_PORT_DESC* port);
    const DEV_PTR_VECTOR<DEV_LOCATION_DESC>& get_location_descs() const { return m_locations; }
    const DEV_LOCATION_ENUM_VECTOR& get_location_enums() const { return m_location_enums; }
    const DEV_PTR_VECTOR<DEV_PORT_DESC>& get_port_descs() const { return m_ports; }

    // The first port whose input (output) port type is set and equals `type`.
    DEV_PORT_DESC* get_port_by_input_type(int type) const;
    DEV_PORT_DESC* get_port_by_output_type(int type) const;
    // The same by port-type name (portstrings); null for an unknown name.
    DEV_PORT_DESC* get_port_by_input_type_str(const char* name) const;
    DEV_PORT_DESC* get_port_by_output_type_str(const char* name) const;

    // Parses the text form of a table of the key; on failure a debug line
    // and the key keeps its state.
    void set_2d_int_data_from_string(DEV_ELEMENT_DESC_2D_INT_DATA_ENUM key, const DEV_STRING& text);

    // Whether every value and validity table has the size of its keys (an
    // archive may hold others).
    bool has_shape() const;
    // Run by the archive read once the descriptor is read, while it is at
    // hand: a table of another size refuses the archive (an internal error).
    void check_shape_after_read() const;

private:
    VTL_BOOL_VECTOR m_bool_data;
    int32_t m_int_data[DEV_ELEMENT_DESC_INT_DATA_MAX];
    DEV_STRING m_string_data[DEV_ELEMENT_DESC_STRING_DATA_MAX];
    DEV_INT_2D_VECTOR m_2d_int_data[DEV_ELEMENT_DESC_2D_INT_DATA_MAX];
    DEV_PTR_VECTOR<DEV_LOCATION_DESC> m_locations;
    DEV_LOCATION_ENUM_VECTOR m_location_enums;
    DEV_PTR_VECTOR<DEV_PORT_DESC> m_ports;
    int32_t m_id;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
};

class VX_EXPORT DEV_BASIC_INFO_BODY : public PDB_OBJECT<DEV_BASIC_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_BASIC_INFO_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_BASIC_INFO_BODY();
    ~DEV_BASIC_INFO_BODY();
    DEV_BASIC_INFO_BODY(const DEV_BASIC_INFO_BODY&) = delete;
    DEV_BASIC_INFO_BODY& operator=(const DEV_BASIC_INFO_BODY&) = delete;

    DEV_TYPED_BOOL_DECL(DEV_BASIC_INFO_BOOL_DATA_ENUM)
    DEV_TYPED_INT_DECL(DEV_BASIC_INFO_INT_DATA_ENUM)
    DEV_TYPED_ENUM_DECL(DEV_BASIC_INFO_ENUM_DATA_ENUM)
    DEV_TYPED_STRING_DECL(DEV_BASIC_INFO_STRING_DATA_ENUM)
    DEV_TYPED_2D_INT_DECL(DEV_BASIC_INFO_2D_INT_DATA_ENUM)

    // Probing getters: false (the output untouched) for a key outside the
    // table or without a value.
    bool get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool* value) const;
    bool get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int* value) const;
    bool get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, std::string* value) const;

    // Frees every descriptor (ports included) and resets every value; the
    // owning device stays.
    void destroy_data();

    // ENUM key 1, the family as the user sees it.
    DEV_FAMILY_ENUM get_family_enum() const;
    // The catalogue's internal family of the device (ENUM key 1 for the
    // generic device).
    DEV_FAMILY_ENUM get_internal_family_enum() const;
    DEV_DEVICE_ENUM get_device_enum() const;
    // ENUM key 2 when set, else DEV_PART_INVALID.
    DEV_PART_ENUM get_part_enum() const;

    DEV_LOCATION_DESC* get_location_by_id(int id) const;
    DEV_ELEMENT_DESC* get_element_by_id(int id) const;
    DEV_LOCATION_DESC* get_location_by_enum(DEV_LOCATION_ENUM location) const;
    DEV_ELEMENT_DESC* get_element_by_enum(DEV_ELEMENT_ENUM element) const;
    DEV_ELEMENT_DESC* get_element_by_cdb_re_type(CDB_RE_TYPE re) const;
    DEV_LOCATION_DESC* get_location_by_string(const char* name) const;
    DEV_ELEMENT_DESC* get_element_by_string(const char* name) const;
    DEV_PORT_DESC* get_port_by_string(const char* name) const;
    const DEV_NAME_HASH<DEV_PORT_DESC>& get_port_hash() const { return m_ports_by_string; }
    int get_total_locations() const { return static_cast<int>(m_locations.size()); }
    int get_total_elements() const { return static_cast<int>(m_elements.size()); }
    const DEV_PTR_VECTOR<DEV_LOCATION_DESC>& get_location_descs() const { return m_locations; }
    const DEV_PTR_VECTOR<DEV_ELEMENT_DESC>& get_element_descs() const { return m_elements; }
    const DEV_LOCATION_ENUM_VECTOR& get_location_enums() const { return m_location_enums; }
    const DEV_ELEMENT_ENUM_VECTOR& get_element_enums() const { return m_element_enums; }

    // The body takes ownership of what it is given.
    void add_location(DEV_LOCATION_DESC* location);
    void add_element(DEV_ELEMENT_DESC* element);
    void add_to_locations_by_string_hash(const std::string& name, DEV_LOCATION_DESC* location);
    void add_to_elements_by_string_hash(const std::string& name, DEV_ELEMENT_DESC* element);
    // The body owns the ports filed here.
    void add_to_ports_by_string_hash(const std::string& name, DEV_PORT_DESC* port);
    void add_to_elements_by_cdb_re_type(CDB_RE_TYPE re, DEV_ELEMENT_DESC* element);
    // Clears the slot of `re` when it holds `element` (an element given a
    // new routing-element type leaves its earlier one).
    void remove_from_elements_by_cdb_re_type(CDB_RE_TYPE re, const DEV_ELEMENT_DESC* element);

    // Basic-data text files.
    void read_hdr_file(const FIO_PATH& path);
    void write_hdr_file(const FIO_PATH& path, int compression_level);
    // Archives ("ddb"): false when the write failed (the message is posted).
    bool write_hdr_to_pdb(const FIO_PATH& path, int compression_level);
    // A new body, or null when the archive holds none; a damaged archive
    // raises PDB_DATABASE_EXCEPTION.
    static DEV_BASIC_INFO_BODY* load_hdr_from_pdb(const FIO_PATH& path);
    // Derives the part (ENUM key 2) from the part name (STRING key 3).
    static void set_transient_data(DEV_BASIC_INFO_BODY* hdr_info_body);

    void set_initialized(bool initialized) { m_initialized = initialized; }
    bool is_initialized() const { return m_initialized; }
    DEV_DEVICE* get_device() const { return m_device; }
    void set_device(DEV_DEVICE* device) { m_device = device; }

private:
    void reset_values();
    // After an archive read: every descriptor the body refers to is one it
    // holds; a damaged archive that refers to others (or holds null ones) is
    // an internal error, and those others are freed first. So is a table of
    // the body whose size is not that of its keys (the descriptors test
    // their own tables as they are read).
    void check_archived_references();
    // Whether the body's own tables have the sizes of their keys.
    bool has_own_shape() const;

    VTL_BOOL_VECTOR m_bool_data;
    int32_t m_enum_data[DEV_BASIC_INFO_ENUM_DATA_MAX];
    int32_t m_int_data[DEV_BASIC_INFO_INT_DATA_MAX];
    DEV_STRING m_string_data[DEV_BASIC_INFO_STRING_DATA_MAX];
    DEV_INT_2D_VECTOR m_2d_int_data[DEV_BASIC_INFO_2D_INT_DATA_MAX];
    DEV_PTR_VECTOR<DEV_LOCATION_DESC> m_locations;
    DEV_PTR_VECTOR<DEV_ELEMENT_DESC> m_elements;
    DEV_LOCATION_DESC* m_locations_by_enum[DEV_LOCATION_MAX];
    DEV_ELEMENT_DESC* m_elements_by_enum[DEV_ELEMENT_MAX];
    DEV_ELEMENT_DESC* m_elements_by_cdb_re_type[CDB_RE_ILLEGAL_TYPE];
    DEV_NAME_HASH<DEV_LOCATION_DESC> m_locations_by_string;
    DEV_NAME_HASH<DEV_ELEMENT_DESC> m_elements_by_string;
    DEV_NAME_HASH<DEV_PORT_DESC> m_ports_by_string;
    DEV_LOCATION_ENUM_VECTOR m_location_enums;
    DEV_ELEMENT_ENUM_VECTOR m_element_enums;
    DEV_DEVICE* m_device;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_enum_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    bool m_initialized;
};
