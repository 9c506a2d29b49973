// Hard-cell ports: the port bodies that cells hold, their exported facades,
// the port blocks of the library text file and the HLE grid offsets.
#pragma once

#include <string>

#include "dev_kp_text.h"
#include "dstr_enum_translators_auto.h"
#include "dstr_translator_functions_auto.h"
#include "pdb_sys.h"
#include "portstrings.h"
#include "vx_export.h"

class DEV_KP_INFO;

class VX_EXPORT DEV_KP_IPORT_BODY : public PDB_OBJECT<DEV_KP_IPORT_BODY> {
    PDB_PERSISTENT_CLASS(DEV_KP_IPORT_BODY, PDB_DDB_SEG_BASE)
public:
    float m_x_pos = 0.0f;
    float m_y_pos = 0.0f;
    DEV_HLE_PORT_ENUM m_hle_port_type = DEV_HLE_PORT_INVALID;
    DB_INPUT_PORT_TYPE m_input_type = DB_MAX_INPUT_PORT_TYPE;
    int32_t m_bus_index = -1;
    bool m_inverted = false;
};

class VX_EXPORT DEV_KP_OPORT_BODY : public PDB_OBJECT<DEV_KP_OPORT_BODY> {
    PDB_PERSISTENT_CLASS(DEV_KP_OPORT_BODY, PDB_DDB_SEG_BASE)
public:
    float m_x_pos = 0.0f;
    float m_y_pos = 0.0f;
    DEV_HLE_PORT_ENUM m_hle_port_type = DEV_HLE_PORT_INVALID;
    DB_OUTPUT_PORT_TYPE m_output_type = DB_MAX_OUTPUT_PORT_TYPE;
    int32_t m_bus_index = -1;
};

// The grid offset of a position in a family's HLE grid (internal error for a
// family without a grid).
VX_EXPORT int dev_kp_hle_x_offset(float x_pos, DEV_FAMILY_ENUM family);
VX_EXPORT int dev_kp_hle_y_offset(float y_pos, DEV_FAMILY_ENUM family);

// Port blocks of a library file: the "input NAME" or "output NAME" line has
// been read; these read up to the end line.
VX_EXPORT void dev_kp_read_iport(DEV_KP_TEXT_INPUT& in, const std::string& name, CDB_WYSIWYG_TYPE atom,
                       DEV_KP_IPORT_BODY* body);
VX_EXPORT void dev_kp_read_oport(DEV_KP_TEXT_INPUT& in, const std::string& name, CDB_WYSIWYG_TYPE atom,
                       DEV_KP_OPORT_BODY* body);
VX_EXPORT void dev_kp_write_iport(DEV_ARCHIVE* out, const DEV_KP_IPORT_BODY& body, CDB_WYSIWYG_TYPE atom,
                        DEV_FAMILY_ENUM family);
VX_EXPORT void dev_kp_write_oport(DEV_ARCHIVE* out, const DEV_KP_OPORT_BODY& body, CDB_WYSIWYG_TYPE atom,
                        DEV_FAMILY_ENUM family);

// The facades handed to callers; each owns its body.
class VX_EXPORT DEV_KP_IPORT {
public:
    explicit DEV_KP_IPORT(const DEV_KP_IPORT_BODY* body);
    ~DEV_KP_IPORT();
    DEV_KP_IPORT(const DEV_KP_IPORT&) = delete;
    DEV_KP_IPORT& operator=(const DEV_KP_IPORT&) = delete;

    float x_position() const { return m_body->m_x_pos; }
    float y_position() const { return m_body->m_y_pos; }
    DEV_HLE_PORT_ENUM hle_port_type() const { return m_body->m_hle_port_type; }
    DB_INPUT_PORT_TYPE db_port_type() const { return m_body->m_input_type; }
    int bus_index() const { return m_body->m_bus_index; }
    bool is_inverted() const { return m_body->m_inverted; }
    int x_offset(const DEV_KP_INFO* info) const;
    int y_offset(const DEV_KP_INFO* info) const;

private:
    DEV_KP_IPORT() = delete;
    const DEV_KP_IPORT_BODY* m_body;
};

class VX_EXPORT DEV_KP_OPORT {
public:
    explicit DEV_KP_OPORT(const DEV_KP_OPORT_BODY* body);
    ~DEV_KP_OPORT();
    DEV_KP_OPORT(const DEV_KP_OPORT&) = delete;
    DEV_KP_OPORT& operator=(const DEV_KP_OPORT&) = delete;

    float x_position() const { return m_body->m_x_pos; }
    float y_position() const { return m_body->m_y_pos; }
    DEV_HLE_PORT_ENUM hle_port_type() const { return m_body->m_hle_port_type; }
    DB_OUTPUT_PORT_TYPE db_port_type() const { return m_body->m_output_type; }
    int bus_index() const { return m_body->m_bus_index; }
    int x_offset(const DEV_KP_INFO* info) const;
    int y_offset(const DEV_KP_INFO* info) const;

private:
    DEV_KP_OPORT() = delete;
    const DEV_KP_OPORT_BODY* m_body;
};
