// The DSP setting translation tables and the one class that reads them:
// U2B2_DSP_TRANSLATOR_UTIL turns atom-level words into the CUSTOM settings of
// a DSP block instance through a table of tables, refuses to give a setting
// two values, and gives every setting left unset its "DEFAULT" row.
// U2B2_XJ_DSP_SETTING_TABLES is the Caldrix block's table of 77 entries,
// generated from h/data/u2b2_core/dsp_setting_tables.tsv.
#pragma once

#include <cstdint>

#include "u2b2_netlist.h"
#include "vsym.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class DBCM_INSTANCE;

// One row of a translation table: the atom word and the setting value.
struct U2B2_DSP_SETTING_ROW {
    const char* key;
    const char* value;
};

// One entry of a table of tables; size is the row array's size in bytes.
struct U2B2_DSP_SETTING_TABLE {
    const char* setting;
    const U2B2_DSP_SETTING_ROW* rows;
    uint64_t size;
};

// The default of one DIRECT attribute, for set_defaults.
struct U2B2_DSP_BITVEC_DEFAULT {
    BCM_SYMBOL attribute;
    VTL_BOOL_VECTOR value;
};

VX_EXPORT extern const U2B2_DSP_SETTING_TABLE U2B2_XJ_DSP_SETTING_TABLES[];
// The entry count of U2B2_XJ_DSP_SETTING_TABLES (77).
VX_EXPORT extern const uint32_t U2B2_XJ_DSP_SETTING_TABLE_COUNT;

class VX_EXPORT U2B2_DSP_TRANSLATOR_UTIL {
public:
    // Stores the four; reads nothing. None of them is owned.
    U2B2_DSP_TRANSLATOR_UTIL(const U2B2_DSP_SETTING_TABLE* tables, uint32_t table_count, DBCM_INSTANCE* instance,
                             U2B2_NETLIST::NODE_PTR* atom);
    virtual ~U2B2_DSP_TRANSLATOR_UTIL();

    // The value of the row with key `word` in the table of `setting`, or "Invalid".
    BCM_SYMBOL translate(BCM_SYMBOL setting, BCM_SYMBOL word) const;
    // translate, then set_symbol with the check on; a missing row is an internal error.
    void translate_and_set(BCM_SYMBOL setting, BCM_SYMBOL word);
    // Writes a CUSTOM attribute unless it holds a value: the same value again is
    // silent, another is an internal error with `check` on and dropped with it off.
    void set_symbol(BCM_SYMBOL setting, BCM_SYMBOL value, bool check);
    // The same for a DIRECT attribute; `value` is released and left empty.
    void set_bitvec(BCM_SYMBOL attribute, VTL_BOOL_VECTOR value, bool check);
    // The width check, then set_bitvec with the check on.
    void set_bitvec_of_width(BCM_SYMBOL attribute, VTL_BOOL_VECTOR value, unsigned width);
    // The "DEFAULT" row of every table setting still unset (table order), then
    // the `count` listed vectors of every DIRECT attribute still unset.
    void set_defaults(const U2B2_DSP_BITVEC_DEFAULT* defaults, int32_t count);
    // "NO_CLK": the register from "BYPASSED", the clock select from "DEFAULT";
    // otherwise the register from "REGISTERED" and the clock select from `clock`.
    void set_register_and_clock(BCM_SYMBOL register_setting, BCM_SYMBOL clock_setting, BCM_SYMBOL clock);
    // translate_and_set with "TRUE" or "FALSE".
    void set_bool(BCM_SYMBOL setting, bool value);
    // The debug string of the atom's clock parameter under `key` (CDB_MAC_CLK_ENUM).
    BCM_SYMBOL get_clock_setting(CGA_ENUM_DATA_ENUM key) const;
    // The debug string of the atom's operation mode (key 131, CDB_MAC_MODE_ENUM).
    BCM_SYMBOL get_mac_mode() const;

private:
    // The internal error of translate_and_set for a pair without a row.
    [[noreturn]] static void report_not_found(BCM_SYMBOL setting, BCM_SYMBOL word);

    const U2B2_DSP_SETTING_TABLE* m_tables;
    uint32_t m_table_count;
    DBCM_INSTANCE* m_instance;
    U2B2_NETLIST::NODE_PTR* m_atom;
};
