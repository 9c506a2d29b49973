// U2B2_XJ_LUTRAM_IBR_SOLVER: ties the logical ports of the LUTRAM atoms of one
// logic block in memory mode to graph ports of the block's intra-block
// routing graph ("la_mlab"): data inputs and outputs to ports of the ALE that
// holds the bit, the write address, read address and byte enables to fixed
// local inputs, the control inputs to the block's local or global lines.
// One solver per configuration record: construct, populate_ibr, delete.
#pragma once

#include <vector>

#include "blockgraphs.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

class U2B2_CONFIG;

struct U2B2_LUTRAM_CONTROL_PORT_MAP {
    const char* logical_port;
    const char* local_port;
    const char* global_port;
};

class VX_EXPORT U2B2_XJ_LUTRAM_IBR_SOLVER {
public:
    // The z step from one memory slice to the next.
    static constexpr unsigned SUBLOCATION_FACTOR = 3;
    static constexpr unsigned ALMS_PER_MLAB = 10;
    static constexpr unsigned num_write_address_leim_assignments = 5;
    static constexpr unsigned num_read_address_leim_assignments = 5;
    static constexpr unsigned num_byte_enable_leim_assignments = 2;
    static constexpr unsigned NUM_CONTROL_PORTS = 5;
    static const char* const write_address_leim_assignments[num_write_address_leim_assignments];
    static const char* const read_address_leim_assignments[num_read_address_leim_assignments];
    static const char* const byte_enable_leim_assignments[num_byte_enable_leim_assignments];
    static const U2B2_LUTRAM_CONTROL_PORT_MAP lutram_control_port_map[NUM_CONTROL_PORTS];

    explicit U2B2_XJ_LUTRAM_IBR_SOLVER(U2B2_CONFIG* config);
    ~U2B2_XJ_LUTRAM_IBR_SOLVER() = default;
    U2B2_XJ_LUTRAM_IBR_SOLVER(const U2B2_XJ_LUTRAM_IBR_SOLVER&) = delete;
    U2B2_XJ_LUTRAM_IBR_SOLVER& operator=(const U2B2_XJ_LUTRAM_IBR_SOLVER&) = delete;

    void populate_ibr();

    // The ALE of a position: q below 5, else 14 - q.
    static unsigned ale_of(unsigned q) { return q < 5 ? q : 14 - q; }

private:
    using NODE_PTR = U2B2_NETLIST::NODE_PTR;
    using ITERM_PTR = U2B2_NETLIST::ITERM_PTR;
    using OTERM_PTR = U2B2_NETLIST::OTERM_PTR;

    unsigned get_slice_index(const NODE_PTR& node) const;
    void bind_datain_ports(const NODE_PTR& node);
    void bind_datain_port(const NODE_PTR& node, const ITERM_PTR& term, unsigned slice);
    void bind_dataout_ports(const NODE_PTR& node);
    void bind_dataout_port(const NODE_PTR& node, const OTERM_PTR& term, unsigned slice);
    void bind_address_ports(const NODE_PTR& node);
    void bind_control_ports(const NODE_PTR& node);
    // Binds and, when the graph lacks the port, leaves a debug line.
    void bind(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port);

    const U2B2_NETLIST::NETLIST* m_atom_netlist;
    CDB_IBR_BLOCK* m_block;
    std::vector<unsigned> m_atoms;
};
