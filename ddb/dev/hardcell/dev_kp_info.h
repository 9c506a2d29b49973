// DEV_KP_INFO: a device's hard-cell information, the facade over
// DEV_KP_INFO_BODY, whose first member is the pointer to its body. The body
// holds up to 256 cell libraries (one per record type in use), the C-names'
// port lists and port kinds, and reads and writes its text files and
// archives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dev_kp_library.h"
#include "vx_export.h"

class DEV_DEVICE;

using DEV_KP_PORT_NAMES = std::vector<std::string>;
using DEV_KP_CNAME_HASH = VTL_HASH<std::string, DEV_KP_PORT_NAMES*, VTL_CASE_INSENSITIVE_STL_STRING_OPS>;
using DEV_KP_PORT_KIND_HASH = VTL_HASH<std::string, DEV_KP_HARDCELL_PORT_TYPE_ENUM, VTL_STL_STRING_OPS>;

constexpr int DEV_KP_LIBRARY_SLOTS = 256;

class VX_EXPORT DEV_KP_INFO_BODY : public PDB_OBJECT<DEV_KP_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_KP_INFO_BODY, PDB_DDB_SEG_BASE)
public:
    DEV_KP_INFO_BODY();
    ~DEV_KP_INFO_BODY();
    DEV_KP_INFO_BODY(const DEV_KP_INFO_BODY&) = delete;
    DEV_KP_INFO_BODY& operator=(const DEV_KP_INFO_BODY&) = delete;

    // Releases the body's data (the destructor does it too).
    void destroy_data();

    void set_device(DEV_DEVICE* device) { m_device = device; }
    DEV_DEVICE* get_device() const { return m_device; }
    void set_initialized() { m_initialized = true; }
    bool is_initialized() const { return m_initialized; }
    DEV_FAMILY_ENUM get_family() const { return m_family; }

    int get_matching_records(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const uint64_t& value,
                             std::vector<int>* ids_matched, bool refine);
    int get_matching_records(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const std::string& value,
                             std::vector<int>* ids_matched, bool refine);
    int get_matching_records(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const int& value,
                             std::vector<int>* ids_matched, bool refine);
    int get_matching_records(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const bool& value,
                             std::vector<int>* ids_matched, bool refine);
    bool get_logically_equivalent_cell_ids(int id, std::vector<int>* equivalent_ids);
    bool get_record_value(int id, DEV_KP_FIELD_ENUM field_id, bool* value);
    bool get_record_value(int id, DEV_KP_FIELD_ENUM field_id, int* value);
    bool get_record_value(int id, DEV_KP_FIELD_ENUM field_id, std::string* value);
    bool get_record_value(int id, DEV_KP_FIELD_ENUM field_id, uint64_t* value);
    bool get_input_ports(int id, std::vector<class DEV_KP_IPORT*>* ports);
    bool get_output_ports(int id, std::vector<class DEV_KP_OPORT*>* ports);
    DB_INPUT_PORT_TYPE get_mapped_input_port(int id, DB_INPUT_PORT_TYPE port);
    const DEV_KP_PORT_NAMES* get_input_ports(const std::string& cname, bool hardwired) const;
    const DEV_KP_PORT_NAMES* get_output_ports(const std::string& cname, bool hardwired) const;
    bool get_input_port_bool_data(const std::string& cname, const std::string& port, DEV_KP_PORT_BOOL_DATA_ENUM key,
                                  bool* value) const;
    bool get_output_port_bool_data(const std::string& cname, const std::string& port, DEV_KP_PORT_BOOL_DATA_ENUM key,
                                   bool* value) const;
    bool get_cell_name(int id, std::string* cell_name);
    int get_building_block_count(int id);
    DEV_KP_RECORD_ENUM get_cell_record_type(int id) const;
    CDB_WYSIWYG_TYPE get_cell_wys_type(int id) const;
    const char* get_version() const { return m_version.c_str(); }
    const char* get_version(DEV_KP_RECORD_ENUM rec_type) const;
    const char* get_pnr_version() const;
    int get_kp_id(const char* name);
    void unload_library_data(DEV_KP_RECORD_ENUM rec_type);
    void unload_cell_data_except(const std::vector<int>&) {}

    int get_library_specific_id(int id) const;
    int get_universal_id(int library_specific_id, DEV_KP_RECORD_ENUM rec_type) const;
    // The library of a slot or of a record type; null when absent.
    DEV_KP_LIBRARY* get_library(int lib_id) const;
    DEV_KP_LIBRARY* get_library_of_type(DEV_KP_RECORD_ENUM rec_type) const;
    const std::vector<std::string>& get_cnames() const { return m_cnames; }

    // Text files.
    void read_kp_info_file(const FIO_PATH& path);
    bool write_kp_info_file(const FIO_PATH& path, int compression_level) const;

    // Archives and library paths.
    static void get_kp_info_path(DEV_FAMILY_ENUM family, FIO_PATH* file_path);
    static DEV_KP_INFO_BODY* load_kp_info_from_pdb(const FIO_PATH& path);
    bool write_kp_info_to_pdb(const FIO_PATH* path, int compression_level) const;
    void get_library_path(DEV_FAMILY_ENUM family, DEV_KP_RECORD_ENUM rec_type, FIO_PATH* standard_path) const;
    void update_library_paths();
    void read_library_file(const FIO_PATH& path);
    bool write_libraries(const FIO_PATH& path, int compression_level, bool separate_files) const;
    bool load_lib_data_from_pdb(DEV_KP_RECORD_ENUM rec_type, FIO_PATH* path);
    bool write_lib_data_to_pdb(DEV_FAMILY_ENUM family, DEV_KP_RECORD_ENUM rec_type, FIO_PATH* path,
                               int compression_level) const;

    // Refuses (PDB_DATABASE_EXCEPTION) a read body of the wrong shape.
    void check_after_read();

private:
    friend struct DEV_KP_INFO_BODY_ACCESS;  // tests build damaged bodies
    void clear_cname_data();
    DEV_KP_HARDCELL_PORT_TYPE_ENUM get_port_type_from_hash(const DEV_KP_PORT_KIND_HASH* ptypes,
                                                           const std::string& cname, const std::string& port) const;
    static bool get_bool_data_from_port_type(DEV_KP_HARDCELL_PORT_TYPE_ENUM ptype, DEV_KP_PORT_BOOL_DATA_ENUM key);
    DEV_KP_LIBRARY* library_of_id(int id) const;
    template <class V>
    int match(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const V& value, std::vector<int>* ids,
              bool refine);
    template <class V>
    bool record_value(int id, DEV_KP_FIELD_ENUM field_id, V* value);
    void write_library_header(DEV_ARCHIVE& out) const;
    // Runs fn on the library of a record type, or on every library for
    // DEV_KP_RECORD_MAX (see load_lib_data_from_pdb).
    bool each_library(DEV_KP_RECORD_ENUM rec_type, FIO_PATH* path,
                      const std::function<bool(DEV_KP_LIBRARY&, const FIO_PATH*)>& fn) const;

    DEV_DEVICE* m_device;
    bool m_initialized;
    std::vector<DEV_KP_LIBRARY*> m_libs;
    DEV_KP_CNAME_HASH m_kp_in_ports;
    DEV_KP_CNAME_HASH m_kp_in_ports_hardwired;
    DEV_KP_CNAME_HASH m_kp_out_ports;
    DEV_KP_CNAME_HASH m_kp_out_ports_hardwired;
    std::vector<std::string> m_cnames;
    DEV_KP_PORT_KIND_HASH m_kp_in_port_types;
    DEV_KP_PORT_KIND_HASH m_kp_out_port_types;
    std::string m_version;
    DEV_FAMILY_ENUM m_family;
    std::string m_pnr_version;
    std::vector<int32_t> m_rec_type_to_lib_id;
};

class VX_EXPORT DEV_KP_INFO {
public:
    explicit DEV_KP_INFO(DEV_KP_INFO_BODY* body);
    // The body must be present (an internal error otherwise).
    ~DEV_KP_INFO() noexcept(false);
    DEV_KP_INFO(const DEV_KP_INFO&) = delete;
    DEV_KP_INFO& operator=(const DEV_KP_INFO&) = delete;

    DEV_KP_INFO_BODY* get_body() const { return m_body; }

    template <class V>
    int get_matching_records(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const V& value,
                             std::vector<int>* ids_matched, bool refine) const {
        return m_body->get_matching_records(rec_type, field_id, value, ids_matched, refine);
    }
    bool get_logically_equivalent_cell_ids(int id, std::vector<int>* ids) const {
        return m_body->get_logically_equivalent_cell_ids(id, ids);
    }
    template <class V>
    bool get_record_value(int id, DEV_KP_FIELD_ENUM field_id, V* value) const {
        return m_body->get_record_value(id, field_id, value);
    }
    bool get_input_ports(int id, std::vector<DEV_KP_IPORT*>* ports) const { return m_body->get_input_ports(id, ports); }
    bool get_output_ports(int id, std::vector<DEV_KP_OPORT*>* ports) const { return m_body->get_output_ports(id, ports); }
    DB_INPUT_PORT_TYPE get_mapped_input_port(int id, DB_INPUT_PORT_TYPE port) const {
        return m_body->get_mapped_input_port(id, port);
    }
    const DEV_KP_PORT_NAMES* get_input_ports(const std::string& cname, bool hardwired) const {
        return m_body->get_input_ports(cname, hardwired);
    }
    const DEV_KP_PORT_NAMES* get_output_ports(const std::string& cname, bool hardwired) const {
        return m_body->get_output_ports(cname, hardwired);
    }
    bool get_input_port_bool_data(const std::string& cname, const std::string& port, DEV_KP_PORT_BOOL_DATA_ENUM key,
                                  bool* value) const {
        return m_body->get_input_port_bool_data(cname, port, key, value);
    }
    bool get_output_port_bool_data(const std::string& cname, const std::string& port, DEV_KP_PORT_BOOL_DATA_ENUM key,
                                   bool* value) const {
        return m_body->get_output_port_bool_data(cname, port, key, value);
    }
    bool get_cell_name(int id, std::string* name) const { return m_body->get_cell_name(id, name); }
    int get_building_block_count(int id) const { return m_body->get_building_block_count(id); }
    DEV_KP_RECORD_ENUM get_cell_record_type(int id) const { return m_body->get_cell_record_type(id); }
    CDB_WYSIWYG_TYPE get_cell_wys_type(int id) const { return m_body->get_cell_wys_type(id); }
    const char* get_version() const { return m_body->get_version(); }
    const char* get_version(DEV_KP_RECORD_ENUM rec_type) const { return m_body->get_version(rec_type); }
    const char* get_pnr_version() const { return m_body->get_pnr_version(); }
    int get_kp_id(const char* name) const { return m_body->get_kp_id(name); }
    void unload_library_data(DEV_KP_RECORD_ENUM rec_type) const { m_body->unload_library_data(rec_type); }

private:
    void unload_cell_data_except(const std::vector<int>& keep) const { m_body->unload_cell_data_except(keep); }
    DEV_KP_INFO_BODY* m_body;
};
