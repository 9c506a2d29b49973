// DEV_KP_LIBRARY: the cells of one record type. Each cell is a record of typed
// field values in the library's column layout, with its port bodies; the
// cells are read from the library text file or loaded from the library's
// archive on the first query that needs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "blockenumtext.h"
#include "dev_kp_ports.h"
#include "dev_smart_value.h"
#include "vtl_hash_sys.h"

constexpr int DEV_ILLEGAL_KP_ID = -1;
// A library holds at most this many cells: a text id beyond it is the
// reader's illegal-id error, not a huge allocation.
constexpr int DEV_KP_MAX_CELLS = 1 << 20;

// One cell: field values by column, input and output port bodies.
class VX_EXPORT DEV_KP_CELL_DESC : public PDB_OBJECT<DEV_KP_CELL_DESC> {
    PDB_PERSISTENT_CLASS(DEV_KP_CELL_DESC, PDB_DDB_SEG_BASE)
public:
    DEV_KP_CELL_DESC() = default;
    explicit DEV_KP_CELL_DESC(int columns) : fields(static_cast<std::size_t>(columns), nullptr) {}
    ~DEV_KP_CELL_DESC();
    DEV_KP_CELL_DESC(const DEV_KP_CELL_DESC&) = delete;
    DEV_KP_CELL_DESC& operator=(const DEV_KP_CELL_DESC&) = delete;

    std::vector<DEV_SMART_VALUE*> fields;
    std::vector<DEV_KP_IPORT_BODY> iports;
    std::vector<DEV_KP_OPORT_BODY> oports;
};

// The universal ids of the cells of one look-up mask, in stored order. The
// first ids sit inside the object, which fills one cache line, so that a
// match reads the entry and its ids together; longer lists move to the heap.
class VX_EXPORT DEV_KP_ID_VEC {
public:
    DEV_KP_ID_VEC(std::size_t count, int id);  // `count` copies of `id`
    ~DEV_KP_ID_VEC();
    DEV_KP_ID_VEC(const DEV_KP_ID_VEC&) = delete;
    DEV_KP_ID_VEC& operator=(const DEV_KP_ID_VEC&) = delete;

    void push_back(int id);
    const int* begin() const { return m_data; }
    const int* end() const { return m_data + m_size; }
    std::size_t size() const { return m_size; }
    int operator[](std::size_t i) const { return m_data[i]; }

private:
    static constexpr uint32_t k_inline = 12;
    alignas(64) int* m_data;  // m_inline, or the heap once the list outgrows it
    uint32_t m_size = 0;
    uint32_t m_capacity = k_inline;
    int m_inline[k_inline];
};

// The cells of a library and its input port map (9224 partner entries).
class VX_EXPORT DEV_KP_LIB_DATA : public PDB_OBJECT<DEV_KP_LIB_DATA> {
    PDB_PERSISTENT_CLASS(DEV_KP_LIB_DATA, PDB_DDB_SEG_BASE)
public:
    DEV_KP_LIB_DATA() = default;
    ~DEV_KP_LIB_DATA();
    DEV_KP_LIB_DATA(const DEV_KP_LIB_DATA&) = delete;
    DEV_KP_LIB_DATA& operator=(const DEV_KP_LIB_DATA&) = delete;

    // Stores at `at_id` (the end for -1); answers where it was stored.
    int add_record(DEV_KP_CELL_DESC* record, int at_id);
    DEV_KP_CELL_DESC* get_record(int id) const;
    DEV_SMART_VALUE* get_field(int id, int column) const;

    bool write_iport_map(std::string* value_str) const;
    bool parse_iport_map(const std::string& text);

    // Refuses (PDB_DATABASE_EXCEPTION) a port map of another size or with
    // entries out of range, as a read archive may hold.
    void check_after_read();

    std::vector<DEV_KP_CELL_DESC*> m_data;
    std::vector<DB_INPUT_PORT_TYPE>* m_iport_map = nullptr;

private:
    // The port types whose entries the map text gives, in the order that
    // reads back to the same map.
    std::vector<std::size_t> iport_map_write_order() const;
};

class VX_EXPORT DEV_KP_LIBRARY : public PDB_OBJECT<DEV_KP_LIBRARY> {
    PDB_PERSISTENT_CLASS(DEV_KP_LIBRARY, PDB_DDB_SEG_BASE)
public:
    DEV_KP_LIBRARY();
    DEV_KP_LIBRARY(DEV_KP_RECORD_ENUM rec_type, int lib_id);
    ~DEV_KP_LIBRARY();
    DEV_KP_LIBRARY(const DEV_KP_LIBRARY&) = delete;
    DEV_KP_LIBRARY& operator=(const DEV_KP_LIBRARY&) = delete;

    DEV_SMART_VALUE* get_record_field(int id, DEV_KP_FIELD_ENUM field_id);
    int get_matching_records(DEV_KP_FIELD_ENUM field_id, const uint64_t& value, std::vector<int>* ids_matched,
                             bool refine);
    int get_matching_records(DEV_KP_FIELD_ENUM field_id, const std::string& value, std::vector<int>* ids_matched,
                             bool refine);
    int get_matching_records(DEV_KP_FIELD_ENUM field_id, const int& value, std::vector<int>* ids_matched,
                             bool refine);
    int get_matching_records(DEV_KP_FIELD_ENUM field_id, const bool& value, std::vector<int>* ids_matched,
                             bool refine);
    int get_all_record_ids(std::vector<int>* ids);
    int get_id_by_name(const std::string& name);
    bool get_name(int id, std::string* name);
    const std::vector<DEV_KP_IPORT_BODY>* get_iport_bodies(int id);
    const std::vector<DEV_KP_OPORT_BODY>* get_oport_bodies(int id);
    DB_INPUT_PORT_TYPE get_mapped_input_port(int id, DB_INPUT_PORT_TYPE port_type);

    static DEV_SMART_VALUE* create_default_value(DEV_KP_FIELD_ENUM field_id, const std::string& text);
    bool check_record(const DEV_KP_CELL_DESC* record, std::string* message) const;
    void build_lutmask_hash();
    void unload_data();

    // The record description and type block of the text files.
    void read_record_description(const FIO_PATH& path, DEV_ARCHIVE* input, int* current_line);
    void write_record_description(DEV_ARCHIVE* fp) const;
    int read_library(const FIO_PATH& path, DEV_ARCHIVE* input, int* current_line, DEV_FAMILY_ENUM family);
    int write_library(DEV_ARCHIVE* fp, DEV_FAMILY_ENUM family);

    // The library archive of the cells.
    bool write_to_pdb(const FIO_PATH* path, int compression_level);
    bool load_from_pdb(const FIO_PATH* path);

    DEV_KP_RECORD_ENUM get_record_type() const { return m_rec_enum; }
    int get_library_id() const { return m_id_mask; }
    CDB_WYSIWYG_TYPE get_wys_type() const { return m_wys_type; }
    int get_record_size() const { return m_rec_size; }
    int get_column(DEV_KP_FIELD_ENUM field) const {
        return field >= 0 && static_cast<std::size_t>(field) < m_valid_fields.size()
                   ? m_valid_fields[static_cast<std::size_t>(field)]
                   : -1;
    }
    const std::string& get_version() const { return m_version; }
    DEV_FAMILY_ENUM get_family() const { return m_family; }
    bool has_records() const { return m_records != nullptr; }
    DEV_KP_LIB_DATA* get_records() const { return m_records; }
    const std::string& get_library_path() const { return m_library_path; }
    void set_library_path(const std::string& path) { m_library_path = path; }
    // The universal id of a library-specific id.
    int universal_id(int index) const { return static_cast<int>((static_cast<uint32_t>(index) << 8) | (m_id_mask & 0xFF)); }

    // Refuses (PDB_DATABASE_EXCEPTION) a description of the wrong shape, as
    // a read archive may hold.
    void check_after_read();

private:
    friend struct DEV_KP_LIBRARY_ACCESS;  // tests build damaged libraries
    void ensure_loaded();
    DEV_KP_CELL_DESC* reduced_port_record(int id);
    DEV_KP_CELL_DESC* port_record(int id, bool reduced);
    template <class V>
    int match(DEV_KP_FIELD_ENUM field_id, const V& value, std::vector<int>* ids_matched, bool refine);

    DEV_KP_RECORD_ENUM m_rec_enum;
    int32_t m_id_mask;
    CDB_WYSIWYG_TYPE m_wys_type;
    int32_t m_rec_size;
    std::vector<int32_t> m_valid_fields;
    std::string m_version;
    DEV_FAMILY_ENUM m_family;
    DEV_KP_LIB_DATA* m_records;
    VTL_HASH<uint64_t, DEV_KP_ID_VEC*, VTL_OPS<uint64_t>> m_ids_by_lutmask;
    VTL_HASH<std::string, int, VTL_CASE_INSENSITIVE_STL_STRING_OPS> m_ids_by_name;
    std::string m_library_path;
};
