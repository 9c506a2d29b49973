// The graph machinery of the logic-element solver: a read-only hardware
// description (block types, blocks, pin names, the connections the hardware
// offers and those that may replace a detour through the element boundary)
// and the mutable solver netlist over it (one driver per input pin, a bounded
// fan-out list per output pin, a table of at most 40 nets). Block 0 is the
// element's input block (output pin n = net n entering), block 1 its output
// block (input pin n = net n leaving). All netlist storage is sized once by
// the constructor; reset and copy_from allocate nothing.
#pragma once

#include <cstddef>
#include <cstdio>

#include "u2b2_atom_netlist_abstraction.h"
#include "vsym.h"
#include "vx_export.h"

#define SOLVER_UNCONNECTED (-1)

inline constexpr int MAX_SOLVER_NETS = 40;
inline constexpr int ZW_ALE_NETLIST_INPUTS = 0;
inline constexpr int ZW_ALE_NETLIST_OUTPUTS = 1;
// Reserved nets: constant high and constant low, never registered.
inline constexpr int SOLVER_VCC_NET = 0;
inline constexpr int SOLVER_GND_NET = 1;
// Fan-out counts of a net's driving term stop here.
inline constexpr int SOLVER_MAX_EXTERNAL_PINS = 5;

struct SOLVER_HARDWARE_BLOCK_TYPE {
    int block_type_id;  // equals its index in the table
    int num_input_pins;
    int num_output_pins;
    int unlimited_fanout;
    int may_read_input_block;
    int may_drive_output_block;
};

struct SOLVER_HARDWARE_BLOCK {
    int block_id;
    int block_type;
    const char* name;
};

struct SOLVER_HARDWARE_PIN_NAME {
    int block_type;
    int pin_id;
    int is_output;
    const char* name;
};

struct SOLVER_HARDWARE_CONNECTION {
    int output_block;
    int output_pin;
    int input_block;
    int input_pin;
};

// Push: {source block, source output, target block, target input, target output}.
struct SOLVER_PUSH_ROUTE {
    int source_block;
    int source_output_pin;
    int target_block;
    int target_input_pin;
    int target_output_pin;
};

// Pull: {source block, source output, source input, target block, target input}.
struct SOLVER_PULL_ROUTE {
    int source_block;
    int source_output_pin;
    int source_input_pin;
    int target_block;
    int target_input_pin;
};

struct SOLVER_HARDWARE_DESC_BLOCK_DEBUG_DATA {
    const char** input_pin_names;
    const char** output_pin_names;
};

class VX_EXPORT SOLVER_HARDWARE_DESC {
public:
    SOLVER_HARDWARE_DESC(int num_block_types, const SOLVER_HARDWARE_BLOCK_TYPE* block_types, int num_blocks,
                         const SOLVER_HARDWARE_BLOCK* blocks, int num_pin_names,
                         const SOLVER_HARDWARE_PIN_NAME* pin_names, int num_connections,
                         const SOLVER_HARDWARE_CONNECTION* connections, int num_absorbable,
                         const SOLVER_HARDWARE_CONNECTION* absorbable);
    ~SOLVER_HARDWARE_DESC();
    SOLVER_HARDWARE_DESC(const SOLVER_HARDWARE_DESC&) = delete;
    SOLVER_HARDWARE_DESC& operator=(const SOLVER_HARDWARE_DESC&) = delete;

    int get_num_block_types() const { return m_num_block_types; }
    int get_num_blocks() const { return m_num_blocks; }
    const SOLVER_HARDWARE_BLOCK_TYPE& get_block_type(int iblock_type) const;
    const SOLVER_HARDWARE_BLOCK& get_block(int iblock) const;
    // The type record of a block.
    const SOLVER_HARDWARE_BLOCK_TYPE& get_type_of_block(int iblock) const;
    int get_max_fanout(int iblock, int ipin) const;
    int get_num_connections() const { return m_num_connections; }
    const SOLVER_HARDWARE_CONNECTION* get_connections() const { return m_connections; }
    int get_num_absorbable() const { return m_num_absorbable; }
    const SOLVER_HARDWARE_CONNECTION* get_absorbable() const { return m_absorbable; }

    // The pin's name, or "IPin %d" / "OPin %d" when it has none; at most
    // size - 1 characters are written.
    void get_input_pin_name(char* buf, std::size_t size, int iblock, int ipin) const;
    void get_output_pin_name(char* buf, std::size_t size, int iblock, int ipin) const;
    // The description part of the graph file.
    void write_dot(std::FILE* file) const;

private:
    // Frees what the constructor made (also when it stops with an internal error).
    void release();
    int m_num_block_types;
    const SOLVER_HARDWARE_BLOCK_TYPE* m_block_types;
    SOLVER_HARDWARE_DESC_BLOCK_DEBUG_DATA* m_pin_names;
    int m_num_blocks;
    const SOLVER_HARDWARE_BLOCK* m_blocks;
    int** m_max_fanout;
    int m_num_connections;
    const SOLVER_HARDWARE_CONNECTION* m_connections;
    int m_num_absorbable;
    const SOLVER_HARDWARE_CONNECTION* m_absorbable;
};

struct SOLVER_HARDWARE_NETLIST_EDGE {
    int connecting_block;
    int connecting_pin;
};

struct SOLVER_HARDWARE_NETLIST_INPUT_PIN {
    SOLVER_HARDWARE_NETLIST_EDGE edge;
};

struct SOLVER_HARDWARE_NETLIST_OUTPUT_PIN {
    int ale_input_routed_by_output;
    int pin_fanout;
    int pin_max_fanout;
    SOLVER_HARDWARE_NETLIST_EDGE* fanout;
};

struct SOLVER_HARDWARE_NET {
    unsigned atom_id;
    VSYM port_type;
    int port_index;
    int remaining_external_pins;
};

class VX_EXPORT SOLVER_HARDWARE_NETLIST_BLOCK {
public:
    int get_block_type() const { return block_type; }
    int get_num_input_pins() const { return num_input_pins; }
    int get_num_output_pins() const { return num_output_pins; }
    bool input_is_connected_to_input_block(int pin) const {
        return input_pins[pin].edge.connecting_block == ZW_ALE_NETLIST_INPUTS;
    }

    int block_type = 0;
    int num_input_pins = 0;
    int atom_id = -1;  // -1 empty, -2 a LUT the solver made a constant or wire LUT
    SOLVER_HARDWARE_NETLIST_INPUT_PIN* input_pins = nullptr;
    int num_output_pins = 0;
    SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* output_pins = nullptr;
    int share_chain = 0;
};

class VX_EXPORT SOLVER_HARDWARE_NETLIST {
public:
    explicit SOLVER_HARDWARE_NETLIST(const SOLVER_HARDWARE_DESC* desc);
    ~SOLVER_HARDWARE_NETLIST();
    SOLVER_HARDWARE_NETLIST(const SOLVER_HARDWARE_NETLIST&) = delete;
    SOLVER_HARDWARE_NETLIST& operator=(const SOLVER_HARDWARE_NETLIST&) = delete;

    void reset();
    void copy_from(const SOLVER_HARDWARE_NETLIST* src);

    const SOLVER_HARDWARE_DESC* get_hardware_desc() const { return m_hardware_desc; }
    int get_num_blocks() const { return num_blocks; }
    SOLVER_HARDWARE_NETLIST_BLOCK& get_block(int block);
    const SOLVER_HARDWARE_NETLIST_BLOCK& get_block(int block) const;
    SOLVER_HARDWARE_NETLIST_INPUT_PIN& get_input_pin(int block, int pin);
    const SOLVER_HARDWARE_NETLIST_INPUT_PIN& get_input_pin(int block, int pin) const;
    SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& get_output_pin(int block, int pin) const;
    int get_num_nets() const { return num_alm_nets; }
    const SOLVER_HARDWARE_NET& get_net(int net) const;

    void connect(int output_block, int output_pin, int input_block, int input_pin);
    void disconnect(int output_block, int output_pin, int input_block, int input_pin);

    int add_net(unsigned atom_id, const U2B2_NETLIST::ATOM_OTERM_ABSTRACTION& term, int index);
    bool get_input_net(const U2B2_NETLIST::ATOM_NODE_ABSTRACTION& atom, VSYM type, int& net);
    bool get_output_net(const U2B2_NETLIST::ATOM_NODE_ABSTRACTION& atom, VSYM type, int& net);

    void absorb_dedicated_connections(int count, const SOLVER_HARDWARE_CONNECTION* connections, int input_block,
                                      int output_block);
    void push_to_outputs(int count, const SOLVER_PUSH_ROUTE* routes, int output_block);
    void pull_from_inputs(int count, const SOLVER_PULL_ROUTE* routes, int input_block);
    // 0 with the outs set when a pin is left on the element boundary where
    // its block cannot reach it, 1 when none.
    int find_unrouted_pin(int input_block, int output_block, int& block, int& pin, int& was_input, int& net) const;

    // Writes "netlist.dot" into the working directory and the text listing
    // on standard output.
    void dump() const;

private:
    void check_blocks(int output_block, int input_block) const;
    void route_source(int source_block, int source_output_pin, int net);

    const SOLVER_HARDWARE_DESC* m_hardware_desc;
    int num_blocks;
    SOLVER_HARDWARE_NETLIST_BLOCK* blocks;
    int num_alm_nets;
    SOLVER_HARDWARE_NET m_nets[MAX_SOLVER_NETS];
    // One allocation each for all input pins, output pins and fan-out
    // entries; the blocks point into them.
    SOLVER_HARDWARE_NETLIST_INPUT_PIN* m_input_pool;
    SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* m_output_pool;
    SOLVER_HARDWARE_NETLIST_EDGE* m_fanout_pool;
};

// Every line of the solver's text listing goes through here, onto standard
// output.
VX_EXPORT void solver_listing(const char* format, ...) __attribute__((format(printf, 1, 2)));
