// The fixed tables of the DSP port maps of the newer families. A logical port
// of a DSP atom (port type and bit) maps to a port of the block's hard IP and
// a bit there; an IP port bit maps to a routing resource of the block ("leim",
// "labclk", "macoutl", "macoutr") and an index on it. Readers take the first
// matching row. The tables are generated from h/data/u2b2 (one file each).
#pragma once

#include "u2b2_dsp_tables_auto.h"
#include "vx_export.h"

// An operation-style row: two selectors (0 or 1), the logical input port with
// its lowest and highest bit, the IP port with its lowest and highest bit.
struct OPERATION_STYLE_L2P_MAPPING_STRUCT {
    int selector_1;
    int selector_2;
    int logical_port;
    int low;
    int high;
    int ip_port;
    int ip_low;
    int ip_high;
};

// A term matches the first row whose port is its type and whose bit range
// holds its index; its IP bit is ip_low + (index - low).
struct U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP {
    int logical_port;
    int low;
    int high;
    int ip_port;
    int ip_low;
    int ip_high;
};
struct U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP {
    int logical_port;
    int low;
    int high;
    int ip_port;
    int ip_low;
    int ip_high;
};

// An IP bit matches the first row of its port whose range holds it; the
// routing index is base + (bit - low) x step, or base - (bit - low) x step
// when `descending` is set.
struct U2B2_DSP_IP_TO_ROUTING_MAP {
    int ip_port;
    int low;
    int high;
    const char* routing_name;
    int base;
    int descending;
    int step;
};

// A name row of the DSP creator: row i holds the value i.
struct U2B2_DSP_NAME_ROW {
    int enum_name;
    const char* string_name;
};

class VX_EXPORT U2B2_XJ_DSP_PORTMAP_UTIL {
public:
    // Stores the row counts beside the tables.
    U2B2_XJ_DSP_PORTMAP_UTIL();

    static const OPERATION_STYLE_L2P_MAPPING_STRUCT dsp_op_style_map_18x19[U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_18X19];
    static const OPERATION_STYLE_L2P_MAPPING_STRUCT dsp_op_style_map_27x27[U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_27X27];
    static const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP fpdsp_data_input_map[U2B2_DSP_ROWS_FPDSP_DATA_INPUT_MAP];
    static const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP dsp_data_output_map[U2B2_DSP_ROWS_DSP_DATA_OUTPUT_MAP];
    static const U2B2_DSP_IP_TO_ROUTING_MAP datain_to_leim_mapping[U2B2_DSP_ROWS_DATAIN_TO_LEIM_MAPPING];
    static const U2B2_DSP_IP_TO_ROUTING_MAP dataout_to_macout_mapping[U2B2_DSP_ROWS_DATAOUT_TO_MACOUT_MAPPING];

    unsigned m_num_op_style_18x19_rows;
    unsigned m_num_op_style_27x27_rows;
    unsigned m_num_fpdsp_data_input_rows;
    unsigned m_num_data_output_rows;
    unsigned m_num_datain_to_leim_rows;
    unsigned m_num_dataout_to_macout_rows;
};

// The name tables of the DSP creator, indexed by the value they name.
VX_EXPORT extern const U2B2_DSP_NAME_ROW
    IP_REGISTER_BYPASS_TO_STRING_TABLE[U2B2_DSP_ROWS_IP_REGISTER_BYPASS_TO_STRING_TABLE];
VX_EXPORT extern const U2B2_DSP_NAME_ROW
    IP_CLOCK_CONTROL_TO_STRING_TABLE[U2B2_DSP_ROWS_IP_CLOCK_CONTROL_TO_STRING_TABLE];
VX_EXPORT extern const U2B2_DSP_NAME_ROW
    IP_CLOCK_SOURCE_TO_STRING_TABLE[U2B2_DSP_ROWS_IP_CLOCK_SOURCE_TO_STRING_TABLE];
