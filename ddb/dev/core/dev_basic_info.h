// DEV_BASIC_INFO: the basic data of one device (which device, family and
// part, typed values, locations, ports and elements), a facade over
// DEV_BASIC_INFO_BODY, with the descriptor facades and the two family views.
// The facades read; only the bodies have setters.
#pragma once

#include <string>

#include "dev_basic_info_body.h"
#include "filepaths.h"
#include "vx_export.h"

class VX_EXPORT DEV_LOCATION_DESC : public PDB_OBJECT<DEV_LOCATION_DESC> {
    PDB_PERSISTENT_CLASS(DEV_LOCATION_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_LOCATION_DESC() : m_body(nullptr) {}
    explicit DEV_LOCATION_DESC(DEV_LOCATION_DESC_BODY* location);
    // A descriptor without a body is an internal error.
    ~DEV_LOCATION_DESC() noexcept(false);
    DEV_LOCATION_DESC(const DEV_LOCATION_DESC&) = delete;
    DEV_LOCATION_DESC& operator=(const DEV_LOCATION_DESC&) = delete;

    DEV_LOCATION_DESC_BODY* get_body() const { return m_body; }
    DEV_LOCATION_ENUM get_location_enum() const { return m_body->get_location_enum(); }
    bool operator==(const DEV_LOCATION_DESC& other) const { return *m_body == *other.m_body; }
    DEV_TYPED_FORWARD(DEV_LOCATION_DESC_BOOL_DATA_ENUM, bool, bool)
    DEV_TYPED_FORWARD(DEV_LOCATION_DESC_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_LOCATION_DESC_STRING_DATA_ENUM, string, const DEV_STRING&)

private:
    DEV_LOCATION_DESC_BODY* m_body;
};

class VX_EXPORT DEV_PORT_DESC : public PDB_OBJECT<DEV_PORT_DESC> {
    PDB_PERSISTENT_CLASS(DEV_PORT_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_PORT_DESC() : m_body(nullptr) {}
    explicit DEV_PORT_DESC(DEV_PORT_DESC_BODY* port);
    ~DEV_PORT_DESC() noexcept(false);
    DEV_PORT_DESC(const DEV_PORT_DESC&) = delete;
    DEV_PORT_DESC& operator=(const DEV_PORT_DESC&) = delete;

    DEV_PORT_DESC_BODY* get_body() const { return m_body; }
    int get_input_port_type_enum() const { return m_body->get_input_port_type_enum(); }
    int get_output_port_type_enum() const { return m_body->get_output_port_type_enum(); }
    DEV_TYPED_FORWARD(DEV_PORT_DESC_BOOL_DATA_ENUM, bool, bool)
    DEV_TYPED_FORWARD(DEV_PORT_DESC_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_PORT_DESC_STRING_DATA_ENUM, string, const DEV_STRING&)

private:
    DEV_PORT_DESC_BODY* m_body;
};

class VX_EXPORT DEV_ELEMENT_DESC : public PDB_OBJECT<DEV_ELEMENT_DESC> {
    PDB_PERSISTENT_CLASS(DEV_ELEMENT_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_ELEMENT_DESC() : m_body(nullptr) {}
    explicit DEV_ELEMENT_DESC(DEV_ELEMENT_DESC_BODY* element);
    ~DEV_ELEMENT_DESC() noexcept(false);
    DEV_ELEMENT_DESC(const DEV_ELEMENT_DESC&) = delete;
    DEV_ELEMENT_DESC& operator=(const DEV_ELEMENT_DESC&) = delete;

    DEV_ELEMENT_DESC_BODY* get_body() const { return m_body; }
    DEV_ELEMENT_ENUM get_element_enum() const { return m_body->get_element_enum(); }
    DEV_TYPED_FORWARD(DEV_ELEMENT_DESC_BOOL_DATA_ENUM, bool, bool)
    DEV_TYPED_FORWARD(DEV_ELEMENT_DESC_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_ELEMENT_DESC_STRING_DATA_ENUM, string, const DEV_STRING&)
    DEV_TYPED_FORWARD(DEV_ELEMENT_DESC_2D_INT_DATA_ENUM, 2d_int, const DEV_INT_2D_VECTOR&)
    const DEV_PTR_VECTOR<DEV_LOCATION_DESC>& get_location_descs() const { return m_body->get_location_descs(); }
    const DEV_LOCATION_ENUM_VECTOR& get_location_enums() const { return m_body->get_location_enums(); }
    const DEV_PTR_VECTOR<DEV_PORT_DESC>& get_port_descs() const { return m_body->get_port_descs(); }
    DEV_PORT_DESC* get_port_by_input_type(int type) const { return m_body->get_port_by_input_type(type); }
    DEV_PORT_DESC* get_port_by_output_type(int type) const { return m_body->get_port_by_output_type(type); }

private:
    DEV_ELEMENT_DESC_BODY* m_body;
};

class DEV_BASIC_INFO;

class VX_EXPORT DEV_BASIC_INFO_INTERNAL_FAMILY_VIEW {
public:
    explicit DEV_BASIC_INFO_INTERNAL_FAMILY_VIEW(const DEV_BASIC_INFO* basic_info) : m_basic_info(basic_info) {}
    DEV_FAMILY_ENUM get_internal_family_enum() const;

private:
    const DEV_BASIC_INFO* m_basic_info;
};

class VX_EXPORT DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW {
public:
    explicit DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW(const DEV_BASIC_INFO* basic_info) : m_basic_info(basic_info) {}
    DEV_FAMILY_ENUM get_external_family_enum() const;

private:
    const DEV_BASIC_INFO* m_basic_info;
};

// One ENUM value of the basic data with its key, filled by
// DEV_BASIC_INFO::get_enum_data.
class VX_EXPORT DEV_BASIC_ENUM_DATA {
protected:
    explicit DEV_BASIC_ENUM_DATA(DEV_BASIC_INFO_ENUM_DATA_ENUM type) : m_data(-1), m_type(type) {}
    int get_data() const { return m_data; }

private:
    friend class DEV_BASIC_INFO;
    virtual ~DEV_BASIC_ENUM_DATA() = default;
    void set_data(int data) { m_data = data; }
    DEV_BASIC_INFO_ENUM_DATA_ENUM get_type() const { return m_type; }

    int m_data;
    DEV_BASIC_INFO_ENUM_DATA_ENUM m_type;
};

class VX_EXPORT DEV_BASIC_INFO {
public:
    explicit DEV_BASIC_INFO(DEV_BASIC_INFO_BODY* body);
    // A facade without a body is an internal error.
    ~DEV_BASIC_INFO() noexcept(false);
    DEV_BASIC_INFO(const DEV_BASIC_INFO&) = delete;
    DEV_BASIC_INFO& operator=(const DEV_BASIC_INFO&) = delete;

    DEV_BASIC_INFO_BODY* get_body() const { return m_body; }
    const DEV_BASIC_INFO_INTERNAL_FAMILY_VIEW* get_internal_family_view() const { return m_internal_view; }
    const DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW* get_external_family_view() const { return m_external_view; }

    DEV_DEVICE_ENUM get_device_enum() const { return m_body->get_device_enum(); }
    // The internal family.
    DEV_FAMILY_ENUM get_family_enum() const { return m_body->get_internal_family_enum(); }
    DEV_PART_ENUM get_part_enum() const { return m_body->get_part_enum(); }
    DEV_ELEMENT_DESC* get_element_by_enum(DEV_ELEMENT_ENUM element) const {
        return m_body->get_element_by_enum(element);
    }
    DEV_ELEMENT_DESC* get_element_by_cdb_re_type(CDB_RE_TYPE re) const { return m_body->get_element_by_cdb_re_type(re); }
    DEV_ELEMENT_DESC* get_element_by_string(const char* name) const { return m_body->get_element_by_string(name); }
    DEV_ELEMENT_DESC* get_element_by_string(const std::string& name) const {
        return m_body->get_element_by_string(name.c_str());
    }
    DEV_LOCATION_DESC* get_location_by_enum(DEV_LOCATION_ENUM location) const {
        return m_body->get_location_by_enum(location);
    }
    DEV_LOCATION_DESC* get_location_by_string(const char* name) const {
        return m_body->get_location_by_string(name);
    }
    DEV_LOCATION_DESC* get_location_by_string(const std::string& name) const {
        return m_body->get_location_by_string(name.c_str());
    }
    DEV_TYPED_FORWARD(DEV_BASIC_INFO_BOOL_DATA_ENUM, bool, bool)
    DEV_TYPED_FORWARD(DEV_BASIC_INFO_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_BASIC_INFO_ENUM_DATA_ENUM, enum, int)
    DEV_TYPED_FORWARD(DEV_BASIC_INFO_STRING_DATA_ENUM, string, const DEV_STRING&)
    DEV_TYPED_FORWARD(DEV_BASIC_INFO_2D_INT_DATA_ENUM, 2d_int, const DEV_INT_2D_VECTOR&)
    bool get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool* value) const {
        return m_body->get_bool_data(key, value);
    }
    bool get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int* value) const {
        return m_body->get_int_data(key, value);
    }
    bool get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, std::string* value) const {
        return m_body->get_string_data(key, value);
    }
    // Sets the holder's value to the ENUM value of its key (asserting).
    void get_enum_data(DEV_BASIC_ENUM_DATA& data) const;

    const DEV_LOCATION_ENUM_VECTOR& get_location_enums() const { return m_body->get_location_enums(); }
    const DEV_ELEMENT_ENUM_VECTOR& get_element_enums() const { return m_body->get_element_enums(); }
    const DEV_PTR_VECTOR<DEV_ELEMENT_DESC>& get_element_descs() const { return m_body->get_element_descs(); }
    const DEV_PTR_VECTOR<DEV_LOCATION_DESC>& get_location_descs() const { return m_body->get_location_descs(); }

    // Loads the basic-data file: the given one, or the installed "hdr" file
    // of the device (or of the family for the generic device). An archive is
    // read into a new body that replaces the old one only when complete.
    bool load_data(const FIO_PATH* path);

private:
    DEV_BASIC_INFO_BODY* m_body;
    DEV_BASIC_INFO_INTERNAL_FAMILY_VIEW* m_internal_view;
    DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW* m_external_view;
};
