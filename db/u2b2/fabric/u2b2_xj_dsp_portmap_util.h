// The fixed tables of the DSP port maps of the newer families. A logical port
// of a DSP atom (port type and bit) maps to a port of the block's hard IP and
// a bit there; an IP port bit maps to a routing resource of the block ("leim",
// "labclk", "macoutl", "macoutr") and an index on it. Readers take the first
// matching row. The tables are generated from h/data/u2b2 (one file each).
// The utility maps the ports of one floating-point DSP atom by these tables
// into a port-map database, and answers the lookups alone.
#pragma once

#include <memory>
#include <string>

#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_dsp_tables_auto.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

class BCM_HPATH;
class DBCM_CHIP;
class DBS_TRANSLATOR;
class U2B2_LOGICAL_PORT;
class U2B2_PORT_MAP_DB;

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
    // Stores the row counts beside the tables and no node.
    U2B2_XJ_DSP_PORTMAP_UTIL();
    // The same over the caller's node handle, which must outlive the utility.
    explicit U2B2_XJ_DSP_PORTMAP_UTIL(U2B2_NETLIST::NODE_PTR* node);
    U2B2_XJ_DSP_PORTMAP_UTIL(const U2B2_XJ_DSP_PORTMAP_UTIL& other);
    U2B2_XJ_DSP_PORTMAP_UTIL& operator=(const U2B2_XJ_DSP_PORTMAP_UTIL& other);
    virtual ~U2B2_XJ_DSP_PORTMAP_UTIL();

    // Stores the database, chip, block path and map kind and makes the
    // port-string translator; precedes every mapping call.
    void setup_portmap_variables(U2B2_PORT_MAP_DB* db, const DBCM_CHIP* chip, const BCM_HPATH* path,
                                 U2B2_PORT_MAP_TYPE_ENUM type);
    // The data, clock, clear and control inputs over fpdsp_data_input_map.
    void map_fp_dsp_input_ports();
    // The result outputs with fanout over dsp_data_output_map.
    void map_data_output_ports();
    // One "register_clock<j>" port per bit of the clock input.
    void map_timing_registers();
    // The cascade and chain links to the neighbouring blocks.
    void map_dsp_inter_block_ports();

    // The first row of the term's type whose logical bits hold its bit: its
    // IP bus and the IP bit; false without one.
    bool find_input_ip_port_and_index(const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP* table, int count,
                                      U2B2_NETLIST::ITERM_PTR& term, int* ip_port, int* ip_index) const;
    bool find_output_ip_port_and_index(const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP* table, int count,
                                       U2B2_NETLIST::OTERM_PTR& term, int* ip_port, int* ip_index) const;
    // The first row of the bus whose bits hold the bit: its routing name and
    // the routing index; false without one or with a count below 1.
    bool find_routing_index(const U2B2_DSP_IP_TO_ROUTING_MAP* table, int count, int ip_port, int ip_index,
                            std::string* routing_name, int* routing_index) const;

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

private:
    void map_input_ports(const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP* table, int count,
                         const U2B2_DSP_IP_TO_ROUTING_MAP* routing, int routing_count);
    void map_output_ports(const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP* table, int count,
                          const U2B2_DSP_IP_TO_ROUTING_MAP* routing, int routing_count);
    void map_single_iterm(const VSYM& type, const char* name, unsigned short bit, unsigned short index);
    void map_single_oterm(const VSYM& type, const char* name, unsigned short bit, unsigned short index);
    void set_port_mapping(const std::string& name, int index, const U2B2_LOGICAL_PORT& port);
    static std::string get_port_name_string(const std::string& name, int index);
    VSYM get_input_port_type_vsym(int type) const;
    VSYM get_output_port_type_vsym(int type) const;
    static bool is_port_index_in_range(const VSYM& row_type, const VSYM& type, int first, int last, int bit);
    static bool is_routing_index_in_range(int row_bus, int bus, int first, int last, int bit);
    const U2B2_NETLIST::NODE* node() const;

    U2B2_PORT_MAP_DB* m_port_map_db = nullptr;
    const DBCM_CHIP* m_chip = nullptr;
    const BCM_HPATH* m_hpath = nullptr;
    U2B2_NETLIST::NODE_PTR* m_node = nullptr;
    U2B2_PORT_MAP_TYPE_ENUM m_map_type = TOP_LEVEL;
    std::unique_ptr<DBS_TRANSLATOR> m_translator;
};

// The name tables of the DSP creator, indexed by the value they name.
VX_EXPORT extern const U2B2_DSP_NAME_ROW
    IP_REGISTER_BYPASS_TO_STRING_TABLE[U2B2_DSP_ROWS_IP_REGISTER_BYPASS_TO_STRING_TABLE];
VX_EXPORT extern const U2B2_DSP_NAME_ROW
    IP_CLOCK_CONTROL_TO_STRING_TABLE[U2B2_DSP_ROWS_IP_CLOCK_CONTROL_TO_STRING_TABLE];
VX_EXPORT extern const U2B2_DSP_NAME_ROW
    IP_CLOCK_SOURCE_TO_STRING_TABLE[U2B2_DSP_ROWS_IP_CLOCK_SOURCE_TO_STRING_TABLE];
