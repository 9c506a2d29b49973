// DEV_FAMILY_INFO_MGR_BODY: the one process-wide catalogue of families,
// devices, parts and operating-condition sets. It starts empty and fills its
// descriptor slots family by family, from the catalogue archives below the
// device-database directory (or from family-information text), on the first
// question that needs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dev_family_info.h"
#include "filepaths.h"
#include "heapsvc.h"
#include "vx_export.h"

class DEV_ARCHIVE;
class DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW;
class DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW;

// The internal family of a part or device: its listed family, except that
// family 13 counts as family 14.
class VX_EXPORT DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW {
public:
    DEV_FAMILY_ENUM get_internal_family_of(DEV_DEVICE_ENUM device) const;
    DEV_FAMILY_ENUM get_internal_family_of(DEV_PART_ENUM part) const;
};

// The listed family of a part or device (the catalogue's fixed tables).
class VX_EXPORT DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW {
public:
    DEV_FAMILY_ENUM get_external_family_of(DEV_DEVICE_ENUM device) const;
    DEV_FAMILY_ENUM get_external_family_of(DEV_PART_ENUM part) const;
};

class VX_EXPORT DEV_FAMILY_INFO_MGR_BODY {
public:
    enum DEV_FAMILY_DATA_TYPE {
        NO_DATA = 0,
        FAMILY_DATA = 1,
        DEVICE_DATA = 2,
        PART_DATA = 3,
        OPERATING_CONDITIONS_DATA = 4,
        ALL_DATA = 5,
    };

    template <class T>
    using VECTOR = std::vector<T, MEM_STL_ALLOCATOR<T>>;

    static DEV_FAMILY_INFO_MGR_BODY* get_instance();

    DEV_FAMILY_ENUM get_family_of(DEV_DEVICE_ENUM device) const;
    DEV_FAMILY_ENUM get_family_of(DEV_PART_ENUM part) const;
    DEV_FAMILY_ENUM get_family_of(DEV_OPERATING_CONDITIONS_ENUM operating_conditions) const;

    const DEV_PART_DESC* get_desc_of(DEV_PART_ENUM part);
    const DEV_DEVICE_DESC* get_desc_of(DEV_DEVICE_ENUM device);
    const DEV_OPERATING_CONDITIONS_DESC* get_desc_of(DEV_OPERATING_CONDITIONS_ENUM operating_conditions);
    const DEV_FAMILY_DESC* get_desc_of(DEV_FAMILY_ENUM family);

    void set_num_of_lcells_for_part(DEV_PART_ENUM part_enum, int32_t value);
    void set_num_of_io_for_part(DEV_PART_ENUM part_enum, int32_t value);
    void set_dev_resource_for_part(DEV_PART_ENUM part_enum, int32_t resource, int32_t value);

    const DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW* get_internal_family_view() const { return m_internal_family_view; }
    const DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW* get_external_family_view() const { return m_external_family_view; }

    // Directories of the device database.
    void get_ddb_fullpath_of(DEV_FAMILY_ENUM family, std::string* ret_path) const;
    void get_ddb_fullpath_of(DEV_DEVICE_ENUM device, std::string* ret_path);
    // The archive of a family and data type, or a copy of the given path.
    void generate_pdb_path(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type, const FIO_PATH* given_path,
                           FIO_PATH* pdb_path) const;

    // Loads a family's catalogue data (all of it from a given archive).
    bool load_data_from_pdb(DEV_FAMILY_ENUM family, const FIO_PATH* given_path);
    bool write_data_to_pdb(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type, const FIO_PATH* given_path,
                           int32_t compression_level);
    bool read_default_family_data();
    // The generated family-information text of the installation.
    static std::string default_family_text_path();

    // Family-information text.
    bool read_family_data(const FIO_PATH& path);
    bool write_family_data(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type, const FIO_PATH& path,
                           int32_t compression_level);

    // Makes sure the family's descriptor is present.
    void load_family_data(DEV_FAMILY_ENUM family);

    DEV_FAMILY_DATA_TYPE get_last_data_type() const { return m_last_data_type; }
    int32_t get_num_devices_of_family(DEV_FAMILY_ENUM family) const;
    int32_t get_num_parts_of_family(DEV_FAMILY_ENUM family) const;
    int32_t get_num_operating_conditions_of_family(DEV_FAMILY_ENUM family) const;
    const std::string& get_devices_folder_of(DEV_FAMILY_ENUM family) const;

    // The descriptor in a slot, or null; never loads (slots 0 to the end value).
    const DEV_PART_DESC* peek_desc_of(int32_t part) const;
    const DEV_DEVICE_DESC* peek_desc_of_device(int32_t device) const;
    const DEV_FAMILY_DESC* peek_desc_of_family(int32_t family) const;
    const DEV_OPERATING_CONDITIONS_DESC* peek_desc_of_operating_conditions(int32_t operating_conditions) const;

    ~DEV_FAMILY_INFO_MGR_BODY();
    DEV_FAMILY_INFO_MGR_BODY(const DEV_FAMILY_INFO_MGR_BODY&) = delete;
    DEV_FAMILY_INFO_MGR_BODY& operator=(const DEV_FAMILY_INFO_MGR_BODY&) = delete;

private:
    DEV_FAMILY_INFO_MGR_BODY();
    friend struct DEV_FAMILY_INFO_MGR_BODY_ACCESS;

    // Fixed tables (generated from the product-data registry).
    void init_family_by_part_enum();
    void init_family_by_device_enum();
    void init_family_by_operating_conditions_enum();
    void init_devices_folder_by_family_enum();

    bool load_data_from_pdb(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type, const FIO_PATH* given_path);
    void adopt(DEV_FAMILY_INFO* info, bool replace);
    void prepare_output(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type, DEV_FAMILY_INFO* storage);
    void generate_fastest_part_traits();
    bool part_string_to_int(const std::string& text, int32_t* value) const;
    bool read_family_data(const FIO_PATH& path, int depth, std::vector<std::string>* open_files);

    // Generated key readers: true when the line is one of the block's keys.
    bool parse_family_data(const MEM_STRING& line, DEV_FAMILY_ENUM family_enum);
    bool parse_device_data(const MEM_STRING& line, DEV_DEVICE_ENUM device_enum);
    bool parse_part_data(const MEM_STRING& line, DEV_PART_ENUM part_enum);
    bool parse_operating_conditions_data(const MEM_STRING& line,
                                         DEV_OPERATING_CONDITIONS_ENUM operating_conditions_enum);
    // Generated key writers.
    void write_family_desc(DEV_ARCHIVE* fp, const DEV_FAMILY_DESC* desc);
    void write_device_desc(DEV_ARCHIVE* fp, const DEV_DEVICE_DESC* desc);
    void write_part_desc(DEV_ARCHIVE* fp, const DEV_PART_DESC* desc);
    void write_operating_conditions_desc(DEV_ARCHIVE* fp, const DEV_OPERATING_CONDITIONS_DESC* desc);

    VECTOR<DEV_FAMILY_ENUM> m_family_by_device;
    VECTOR<DEV_FAMILY_ENUM> m_family_by_part;
    VECTOR<DEV_FAMILY_ENUM> m_family_by_operating_conditions;
    VECTOR<std::string> m_devices_folder_by_family;
    VECTOR<DEV_FAMILY_DESC*> m_family_descriptors;
    VECTOR<DEV_DEVICE_DESC*> m_device_descriptors;
    VECTOR<DEV_PART_DESC*> m_part_descriptors;
    VECTOR<DEV_OPERATING_CONDITIONS_DESC*> m_operating_conditions_descriptors;
    VECTOR<int32_t> m_num_devices_of_family;
    VECTOR<int32_t> m_num_parts_of_family;
    VECTOR<int32_t> m_num_operating_conditions_of_family;
    DEV_FAMILY_DATA_TYPE m_last_data_type;
    DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW* m_internal_family_view;
    DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW* m_external_family_view;
};
