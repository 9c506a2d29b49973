// U2B2_XJ_M20K_IBR_SOLVER: ties every logical port of the RAM atoms placed in
// one M20K memory block to a graph port of the block's intra-block routing
// graph ("mm_m20k"). Data, address and byte-enable bits go to a physical port
// name and a bit position ("A_DIN5", "B_ADD13"); the control inputs go
// through a fixed table of local (LEIM) and clock-network (MEMCLK) ports.
// One solver per configuration record: construct, populate_ibr, delete.
#pragma once

#include <map>
#include <vector>

#include "astr_data_enums_auto.h"
#include "blockgraphs.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

class U2B2_CONFIG;

// One row of the control-port table.
struct U2B2_M20K_CONTROL_PORT_MAP {
    const char* logical_port;
    const char* leim_port;
    const char* memclk_port;
    const char* alternate_leim_port;
    const char* alternate_memclk_port;
};

class VX_EXPORT U2B2_XJ_M20K_IBR_SOLVER {
public:
    // The data positions of one physical port.
    static constexpr unsigned MAX_DATA_WIDTH_PER_PORT = 20;
    static constexpr unsigned NUM_CONTROL_PORTS = 14;
    static const U2B2_M20K_CONTROL_PORT_MAP m20k_control_port_map[NUM_CONTROL_PORTS];

    explicit U2B2_XJ_M20K_IBR_SOLVER(U2B2_CONFIG* config);
    ~U2B2_XJ_M20K_IBR_SOLVER() = default;
    U2B2_XJ_M20K_IBR_SOLVER(const U2B2_XJ_M20K_IBR_SOLVER&) = delete;
    U2B2_XJ_M20K_IBR_SOLVER& operator=(const U2B2_XJ_M20K_IBR_SOLVER&) = delete;

    void populate_ibr();

private:
    using NODE_PTR = U2B2_NETLIST::NODE_PTR;
    using ITERM_PTR = U2B2_NETLIST::ITERM_PTR;
    // The signal on a graph port: driving atom id, driving output type, index.
    struct SIGNAL_KEY {
        unsigned atom_id;
        VSYM port_type;
        unsigned index;
        bool operator==(const SIGNAL_KEY& o) const {
            return atom_id == o.atom_id && port_type == o.port_type && index == o.index;
        }
    };

    // The physical port names of data, address and byte-enable bits.
    enum PHYSICAL_PORT : unsigned { A_DIN, B_DIN, A_DOUT, B_DOUT, A_ADD, B_ADD, A_BE, B_BE };
    // What the binders read of the atom in hand, once per atom.
    struct ATOM_FACTS {
        unsigned id = 0;
        bool on_b = false;
        CDB_RAM_FLAG_ENUM ram_mode = CDB_RAM_FLAG_INVALID;
        unsigned wa = 0, wb = 0;
        bool have_slice = false;
        unsigned slice = 0;
    };

    void read_facts(const NODE_PTR& node);
    unsigned slice_of(const NODE_PTR& node);
    unsigned get_address_width_by_data_width_mode(unsigned mode) const;
    unsigned get_num_bits_to_connect_per_input(unsigned mode) const;
    unsigned get_slice_index(const NODE_PTR& node) const;
    CDB_IBR_SYMBOL acquire_graph_port(const ITERM_PTR& term, const CDB_IBR_SYMBOL& primary,
                                      const CDB_IBR_SYMBOL& alternate);
    void bind_datain_ports(const NODE_PTR& node);
    void bind_datain_port(const NODE_PTR& node, const ITERM_PTR& term, PHYSICAL_PORT name, unsigned position);
    void bind_dataout_ports(const NODE_PTR& node);
    void bind_dataout_port(const NODE_PTR& node, const U2B2_NETLIST::OTERM_PTR& term);
    void bind_address_ports(const NODE_PTR& node);
    void bind_address_port(const NODE_PTR& node, const ITERM_PTR& term, unsigned address_width);
    void bind_byte_enables(const NODE_PTR& node);
    void bind_byte_enable_port(const NODE_PTR& node, const ITERM_PTR& term, unsigned byte_size);
    void bind_control_ports(const NODE_PTR& node, bool alternate);
    // The physical position of logical data bit `index` of a slice.
    static unsigned physical_position(unsigned slice, unsigned width, unsigned index, unsigned mode);
    // Binds and, when the graph lacks the port, leaves a debug line.
    void bind(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port);

    const U2B2_NETLIST::NETLIST* m_atom_netlist;
    CDB_IBR_BLOCK* m_block;
    std::vector<unsigned> m_atoms;
    bool m_is_packed = false;
    unsigned m_port_a_width_mode = 0;
    unsigned m_port_b_width_mode = 0;
    std::map<CDB_IBR_SYMBOL, SIGNAL_KEY> m_occupied_ports;
    ATOM_FACTS m_facts;
};
