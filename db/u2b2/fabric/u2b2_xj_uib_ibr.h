// U2B2_XJ_UIB_IBR_SOLVER: ties the logical ports of a UIB record's atoms to
// graph ports of the block's routing graph ("ui_uib"). Data bits go to the
// ports of the atom's data group (two slices per group), control inputs to
// fixed local lines or, when fed by a global signal, to the global clock
// multiplexers. No search: every binding follows from slice, bit and table.
// One solver per record: construct, populate_ibr, drop.
#pragma once

#include <vector>

#include "blockgraphs.h"
#include "u2b2_netlist.h"
#include "u2b2_uib_tables_auto.h"
#include "vx_export.h"

class U2B2_CONFIG;

struct U2B2_UIB_CONTROL_PORT_MAP {
    const char* input;
    const char* local_node;
    const char* global_node;
};

class VX_EXPORT U2B2_XJ_UIB_IBR_SOLVER {
public:
    static constexpr unsigned NUM_DATA_SUFFIXES = 4;
    // The tables are data (h/data/u2b2/uib_control_ports.tsv, uib_data_suffixes.tsv).
    static constexpr unsigned NUM_WRITE_CONTROLS = U2B2_UIB_NUM_WRITE_CONTROLS;
    static constexpr unsigned NUM_READ_CONTROLS = U2B2_UIB_NUM_READ_CONTROLS;
    static const char* const datain_suffixes[NUM_DATA_SUFFIXES];
    static const char* const dataout_suffixes[NUM_DATA_SUFFIXES];
    static const U2B2_UIB_CONTROL_PORT_MAP write_control_ports[NUM_WRITE_CONTROLS];
    static const U2B2_UIB_CONTROL_PORT_MAP read_control_ports[NUM_READ_CONTROLS];

    explicit U2B2_XJ_UIB_IBR_SOLVER(U2B2_CONFIG* config);
    ~U2B2_XJ_UIB_IBR_SOLVER() = default;
    U2B2_XJ_UIB_IBR_SOLVER(const U2B2_XJ_UIB_IBR_SOLVER&) = default;
    U2B2_XJ_UIB_IBR_SOLVER& operator=(const U2B2_XJ_UIB_IBR_SOLVER&) = default;

    void populate_ibr();

private:
    using NODE_PTR = U2B2_NETLIST::NODE_PTR;
    using ITERM_PTR = U2B2_NETLIST::ITERM_PTR;
    using OTERM_PTR = U2B2_NETLIST::OTERM_PTR;

    unsigned get_slice_index(const NODE_PTR& node) const;
    void bind_datain_ports(const NODE_PTR& node);
    void bind_dataout_ports(const NODE_PTR& node);
    void bind_control_ports(const NODE_PTR& node);
    void bind_datain_port(const NODE_PTR& node, unsigned slice, const ITERM_PTR& term);
    void bind_dataout_port(const NODE_PTR& node, unsigned slice, const OTERM_PTR& term);
    // Binds; a name the block's graph lacks binds nothing and leaves a debug line.
    void bind(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port);

    const U2B2_NETLIST::NETLIST* m_atom_netlist;
    CDB_IBR_BLOCK* m_block;
    std::vector<unsigned> m_atom_ids;
};
