// The solver's hardware description and netlist.
#include "u2b2_cdb_ibr_netlist.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "diagpost.h"
#include "filepaths.h"
#include "u2b2_netlist_debug.h"

using U2B2_NETLIST::ATOM_ITERM_ABSTRACTION;
using U2B2_NETLIST::ATOM_NODE_ABSTRACTION;
using U2B2_NETLIST::ATOM_OTERM_ABSTRACTION;

// Models a small graph of blocks and pins for a solver: a fixed description of what the hardware
// offers, and a netlist over it that the routing steps edit. The description turns its tables into
// fan-out limits and pin names; the netlist sizes its pin pools from those limits and keeps a
// pointer to the description, which must outlive it. Net n is pin n of the input block and of the
// output block. Connecting and disconnecting keep both ends of an edge in step, and the absorb,
// push and pull steps edit edges only through them. Listings go to standard output.
void solver_listing(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}

// ---- description -----------------------------------------------------------

SOLVER_HARDWARE_DESC::SOLVER_HARDWARE_DESC(int num_block_types, const SOLVER_HARDWARE_BLOCK_TYPE* block_types,
                                           int num_blocks, const SOLVER_HARDWARE_BLOCK* blocks, int num_pin_names,
                                           const SOLVER_HARDWARE_PIN_NAME* pin_names, int num_connections,
                                           const SOLVER_HARDWARE_CONNECTION* connections, int num_absorbable,
                                           const SOLVER_HARDWARE_CONNECTION* absorbable)
    : m_num_block_types(num_block_types),
      m_block_types(block_types),
      m_pin_names(nullptr),
      m_num_blocks(num_blocks),
      m_blocks(blocks),
      m_max_fanout(nullptr),
      m_num_connections(num_connections),
      m_connections(connections),
      m_num_absorbable(num_absorbable),
      m_absorbable(absorbable) {
    // A malformed table is an internal error; what was made so far is freed.
    try {
        // The rows are cleared before any is allocated, so release() can delete the table if a
        // later step throws. A block without output pins keeps its null row.
        m_max_fanout = new int*[num_blocks];
        for (int iblock = 0; iblock < num_blocks; ++iblock) m_max_fanout[iblock] = nullptr;
        for (int iblock = 0; iblock < num_blocks; ++iblock) {
            const SOLVER_HARDWARE_BLOCK_TYPE& type = get_type_of_block(iblock);
            if (type.num_output_pins <= 0) continue;
            int* pins = new int[type.num_output_pins];
            for (int ipin = 0; ipin < type.num_output_pins; ++ipin)
                pins[ipin] = type.unlimited_fanout ? type.num_output_pins : 1;
            m_max_fanout[iblock] = pins;
        }
        // Each listed connection adds one slot to the limit of the pin that drives it. An output
        // pin of a type without unlimited_fanout starts at 1, so with three listed connections its
        // limit ends at 4.
        for (int iconn = 0; iconn < num_connections; ++iconn) {
            const int output_block = connections[iconn].output_block;
            const int output_pin = connections[iconn].output_pin;
            VX_ASSERT(output_block >= 0 && output_block < num_blocks);
            const int output_block_type = blocks[output_block].block_type;
            VX_ASSERT(output_block_type >= 0 && output_block_type < num_block_types);
            VX_ASSERT(output_pin >= 0 && output_pin < m_block_types[ output_block_type ].num_output_pins);
            int* pins = m_max_fanout[output_block];
            VX_ASSERT(pins != NULL);
            ++pins[output_pin];
        }
        // Both pointers of each type are cleared before the first name array is made, so release()
        // never deletes an unset pointer when an allocation fails part way.
        m_pin_names = new SOLVER_HARDWARE_DESC_BLOCK_DEBUG_DATA[num_block_types];
        for (int iblock_type = 0; iblock_type < num_block_types; ++iblock_type) {
            m_pin_names[iblock_type].input_pin_names = nullptr;
            m_pin_names[iblock_type].output_pin_names = nullptr;
        }
        for (int iblock_type = 0; iblock_type < num_block_types; ++iblock_type) {
            const SOLVER_HARDWARE_BLOCK_TYPE* block_type = &block_types[iblock_type];
            // A type's id must equal its place in the table, because blocks and pin names refer to
            // types by that index.
            VX_ASSERT(block_type->block_type_id == iblock_type);
            SOLVER_HARDWARE_DESC_BLOCK_DEBUG_DATA& names = m_pin_names[iblock_type];
            // Each array has one entry more than the type has pins. The loops below run up to and
            // including the pin count, so the entry after the last pin is null too.
            names.input_pin_names = new const char*[block_type->num_input_pins + 1];
            names.output_pin_names = new const char*[block_type->num_output_pins + 1];
            for (int ipin = 0; ipin <= block_type->num_input_pins; ++ipin) names.input_pin_names[ipin] = nullptr;
            for (int ipin = 0; ipin <= block_type->num_output_pins; ++ipin) names.output_pin_names[ipin] = nullptr;
        }
        // Names are optional: a pin not listed here stays null and gets a numbered name from the
        // getters. If a pin is listed twice, the later name wins. Only the pointer is stored, so
        // the text must outlive the description.
        for (int iname = 0; iname < num_pin_names; ++iname) {
            const SOLVER_HARDWARE_PIN_NAME* pin = &pin_names[iname];
            VX_ASSERT(pin->block_type >= 0 && pin->block_type < num_block_types);
            const SOLVER_HARDWARE_BLOCK_TYPE* block_type = &block_types[pin->block_type];
            if (pin->is_output) {
                VX_ASSERT(pin->pin_id < block_type->num_output_pins);
                VX_ASSERT_TEXT(pin->pin_id >= 0, "pin->pin_id < block_type->num_output_pins");
                m_pin_names[pin->block_type].output_pin_names[pin->pin_id] = pin->name;
            } else {
                VX_ASSERT(pin->pin_id < block_type->num_input_pins);
                VX_ASSERT_TEXT(pin->pin_id >= 0, "pin->pin_id < block_type->num_input_pins");
                m_pin_names[pin->block_type].input_pin_names[pin->pin_id] = pin->name;
            }
        }
        char name[256];
        // This listing reads the fan-out limits and calls the name getters, so it has to come
        // after both tables are filled.
        for (int iblock = 0; iblock < num_blocks; ++iblock) {
            const SOLVER_HARDWARE_BLOCK_TYPE& type = get_type_of_block(iblock);
            u2b2_netlist_debug("%d %s", iblock, blocks[iblock].name);
            for (int ipin = 0; ipin < type.num_input_pins; ++ipin) {
                get_input_pin_name(name, sizeof name, iblock, ipin);
                u2b2_netlist_debug("   I %d %s", ipin, name);
            }
            for (int ipin = 0; ipin < type.num_output_pins; ++ipin) {
                get_output_pin_name(name, sizeof name, iblock, ipin);
                u2b2_netlist_debug("   O %d %d %s", ipin, m_max_fanout[iblock][ipin], name);
            }
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the arrays must
        // be freed here.
        release();
        throw;
    }
}

SOLVER_HARDWARE_DESC::~SOLVER_HARDWARE_DESC() { release(); }

// Shared by the destructor and the constructor's failure path, so it accepts tables that are
// missing or half filled. It frees only the two tables made by the constructor; the block, type
// and connection tables belong to the caller. Setting the pointers to null makes a second call
// harmless.
void SOLVER_HARDWARE_DESC::release() {
    if (m_max_fanout) {
        for (int iblock = 0; iblock < m_num_blocks; ++iblock) delete[] m_max_fanout[iblock];
        delete[] m_max_fanout;
        m_max_fanout = nullptr;
    }
    if (m_pin_names) {
        for (int iblock_type = 0; iblock_type < m_num_block_types; ++iblock_type) {
            delete[] m_pin_names[iblock_type].input_pin_names;
            delete[] m_pin_names[iblock_type].output_pin_names;
        }
        delete[] m_pin_names;
        m_pin_names = nullptr;
    }
}

const SOLVER_HARDWARE_BLOCK_TYPE& SOLVER_HARDWARE_DESC::get_block_type(int iblock_type) const {
    VX_ASSERT(iblock_type >= 0 && iblock_type < m_num_block_types);
    return m_block_types[iblock_type];
}

const SOLVER_HARDWARE_BLOCK& SOLVER_HARDWARE_DESC::get_block(int iblock) const {
    VX_ASSERT(iblock >= 0 && iblock < m_num_blocks);
    return m_blocks[iblock];
}

// Checks the block number and then the type number found in that block, so a bad type number in
// the block table is caught at its first use.
const SOLVER_HARDWARE_BLOCK_TYPE& SOLVER_HARDWARE_DESC::get_type_of_block(int iblock) const {
    return get_block_type(get_block(iblock).block_type);
}

// The pin check also protects the row access: a block without output pins has a null row, but then
// no pin number passes the check.
int SOLVER_HARDWARE_DESC::get_max_fanout(int iblock, int ipin) const {
    const SOLVER_HARDWARE_BLOCK_TYPE* block_type = &get_type_of_block(iblock);
    VX_ASSERT(ipin >= 0 && ipin < block_type->num_output_pins);
    return m_max_fanout[iblock][ipin];
}

// Gives the table's name or, for an unnamed pin 3, "IPin 3". The text is cut to fit `size` and is
// still terminated.
void SOLVER_HARDWARE_DESC::get_input_pin_name(char* buf, std::size_t size, int iblock, int ipin) const {
    const int iblock_type = get_block(iblock).block_type;
    const SOLVER_HARDWARE_BLOCK_TYPE* block_type = &get_block_type(iblock_type);
    VX_ASSERT(ipin >= 0 && ipin < block_type->num_input_pins);
    const char* name = m_pin_names[iblock_type].input_pin_names[ipin];
    if (name)
        std::snprintf(buf, size, "%s", name);
    else
        std::snprintf(buf, size, "IPin %d", ipin);
}

// Works as get_input_pin_name does, from the output table; an unnamed pin 3 becomes "OPin 3".
void SOLVER_HARDWARE_DESC::get_output_pin_name(char* buf, std::size_t size, int iblock, int ipin) const {
    const int iblock_type = get_block(iblock).block_type;
    const SOLVER_HARDWARE_BLOCK_TYPE* block_type = &get_block_type(iblock_type);
    VX_ASSERT(ipin >= 0 && ipin < block_type->num_output_pins);
    const char* name = m_pin_names[iblock_type].output_pin_names[ipin];
    if (name)
        std::snprintf(buf, size, "%s", name);
    else
        std::snprintf(buf, size, "OPin %d", ipin);
}

// Writes only the inner part of a graph. The caller supplies the opening "digraph" line and the
// closing brace, as dump() does.
void SOLVER_HARDWARE_DESC::write_dot(std::FILE* file) const {
    char name[256];
    std::fprintf(file, "\n\t// Blocks\n");
    for (int iblock = 0; iblock < m_num_blocks; ++iblock) {
        const SOLVER_HARDWARE_BLOCK_TYPE& type = get_type_of_block(iblock);
        // Block 7 becomes node block007, with ports ipin000, opin000 and so on. The edges below
        // and those in dump() use the same number format, so a change here must be made in all of
        // them.
        std::fprintf(file, "\tblock%03d [shape=Mrecord, label=", iblock);
        std::fprintf(file, "\"{{");
        for (int ipin = 0; ipin < type.num_input_pins; ++ipin) {
            if (ipin > 0) std::fprintf(file, "| ");
            get_input_pin_name(name, sizeof name, iblock, ipin);
            std::fprintf(file, "<ipin%03d>%s ", ipin, name);
        }
        std::fprintf(file, "} | %s | {", m_blocks[iblock].name);
        for (int ipin = 0; ipin < type.num_output_pins; ++ipin) {
            if (ipin > 0) std::fprintf(file, "| ");
            get_output_pin_name(name, sizeof name, iblock, ipin);
            std::fprintf(file, "<opin%03d>%s ", ipin, name);
        }
        std::fprintf(file, "}}\"];\n");
    }
    std::fprintf(file, "\n\t// Intra-ALM connections\n");
    // Dashed edges show what the hardware offers, red for the listed connections and blue for the
    // absorbable ones. The edges really in use are drawn bold by dump().
    for (int iconn = 0; iconn < m_num_connections; ++iconn) {
        const SOLVER_HARDWARE_CONNECTION& c = m_connections[iconn];
        std::fprintf(file, "\tblock%03d:opin%03d -> block%03d:ipin%03d [color=red, style=dashed];\n", c.output_block,
                     c.output_pin, c.input_block, c.input_pin);
    }
    std::fprintf(file, "\n\t// Absorbable dedicated connections\n");
    for (int iconn = 0; iconn < m_num_absorbable; ++iconn) {
        const SOLVER_HARDWARE_CONNECTION& c = m_absorbable[iconn];
        std::fprintf(file, "\tblock%03d:opin%03d -> block%03d:ipin%03d [color=blue, style=dashed];\n", c.output_block,
                     c.output_pin, c.input_block, c.input_pin);
    }
}

// ---- netlist -----------------------------------------------------------------

SOLVER_HARDWARE_NETLIST::SOLVER_HARDWARE_NETLIST(const SOLVER_HARDWARE_DESC* desc)
    : m_hardware_desc(desc),
      num_blocks(desc->get_num_blocks()),
      blocks(nullptr),
      num_alm_nets(2),
      m_input_pool(nullptr),
      m_output_pool(nullptr),
      m_fanout_pool(nullptr) {
    const int m_num_blocks = num_blocks;
    int total_inputs = 0;
    int total_outputs = 0;
    int total_fanout = 0;
    // First pass: adds up the pins and fan-out slots of all blocks, so that each kind can live in
    // one array instead of one allocation per pin.
    for (int block = 0; block < m_num_blocks; ++block) {
        const int block_type = desc->get_block(block).block_type;
        VX_ASSERT(block_type >= 0 && block_type < m_hardware_desc->get_num_block_types());
        const SOLVER_HARDWARE_BLOCK_TYPE& type = desc->get_block_type(block_type);
        total_inputs += type.num_input_pins;
        total_outputs += type.num_output_pins;
        for (int ipin = 0; ipin < type.num_output_pins; ++ipin) total_fanout += desc->get_max_fanout(block, ipin);
    }
    blocks = new SOLVER_HARDWARE_NETLIST_BLOCK[m_num_blocks];
    // Each pool has at least one element, even when the blocks have no pin of that kind.
    m_input_pool = new SOLVER_HARDWARE_NETLIST_INPUT_PIN[total_inputs > 0 ? total_inputs : 1];
    m_output_pool = new SOLVER_HARDWARE_NETLIST_OUTPUT_PIN[total_outputs > 0 ? total_outputs : 1];
    m_fanout_pool = new SOLVER_HARDWARE_NETLIST_EDGE[total_fanout > 0 ? total_fanout : 1];
    int next_input = 0;
    int next_output = 0;
    int next_fanout = 0;
    // Second pass: hands each block its slice of the pools. It visits blocks and pins in the same
    // order and with the same counts as the first pass, so the three cursors end exactly at the
    // totals.
    for (int iblk = 0; iblk < m_num_blocks; ++iblk) {
        VX_ASSERT(iblk >= 0 && iblk < m_num_blocks);
        SOLVER_HARDWARE_NETLIST_BLOCK& b = blocks[iblk];
        const int block_type = desc->get_block(iblk).block_type;
        const SOLVER_HARDWARE_BLOCK_TYPE& type = desc->get_block_type(block_type);
        b.block_type = block_type;
        b.num_input_pins = type.num_input_pins;
        b.input_pins = m_input_pool + next_input;
        next_input += type.num_input_pins;
        b.num_output_pins = type.num_output_pins;
        b.output_pins = m_output_pool + next_output;
        next_output += type.num_output_pins;
        // Each output pin gets as many fan-out slots as its limit allows. With limits 4 and 2 on
        // the first two pins, their slices start at 0 and 4, and the next pin starts at 6.
        for (int ipin = 0; ipin < type.num_output_pins; ++ipin) {
            SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = b.output_pins[ipin];
            out.pin_max_fanout = desc->get_max_fanout(iblk, ipin);
            out.fanout = m_fanout_pool + next_fanout;
            for (int ie = 0; ie < out.pin_max_fanout; ++ie) out.fanout[ie] = {SOLVER_UNCONNECTED, SOLVER_UNCONNECTED};
            next_fanout += out.pin_max_fanout;
        }
    }
    // Entries 0 and 1 keep these blank values, since add_net neither searches nor fills them.
    for (SOLVER_HARDWARE_NET& net : m_nets) net = {0xffffffffu, VSYM(), 0, 0};
    reset();
}

SOLVER_HARDWARE_NETLIST::~SOLVER_HARDWARE_NETLIST() {
    delete[] m_fanout_pool;
    delete[] m_output_pool;
    delete[] m_input_pool;
    delete[] blocks;
}

// Removes all edges, route marks, atoms and nets while keeping the block shapes and the pools. Old
// fan-out entries and old nets stay in memory but are out of reach, because readers stop at
// pin_fanout and num_alm_nets.
void SOLVER_HARDWARE_NETLIST::reset() {
    for (int iblk = 0; iblk < num_blocks; ++iblk) {
        SOLVER_HARDWARE_NETLIST_BLOCK& b = blocks[iblk];
        for (int ipin = 0; ipin < b.num_input_pins; ++ipin)
            b.input_pins[ipin].edge = {SOLVER_UNCONNECTED, SOLVER_UNCONNECTED};
        for (int ipin = 0; ipin < b.num_output_pins; ++ipin) {
            b.output_pins[ipin].pin_fanout = 0;
            b.output_pins[ipin].ale_input_routed_by_output = SOLVER_UNCONNECTED;
        }
        b.atom_id = -1;
        b.share_chain = 0;
    }
    num_alm_nets = 2;
}

// Copies the state of a netlist with the same shape. Block types, pin counts and fan-out limits
// are asserted equal, since the data goes into this object's own pools and nothing is resized.
void SOLVER_HARDWARE_NETLIST::copy_from(const SOLVER_HARDWARE_NETLIST* src) {
    VX_ASSERT(num_blocks == src->num_blocks);
    num_alm_nets = src->num_alm_nets;
    for (int inet = 0; inet < num_alm_nets; ++inet) m_nets[inet] = src->m_nets[inet];
    for (int iblk = 0; iblk < num_blocks; ++iblk) {
        SOLVER_HARDWARE_NETLIST_BLOCK* dst_block = &blocks[iblk];
        const SOLVER_HARDWARE_NETLIST_BLOCK* src_block = &src->blocks[iblk];
        VX_ASSERT(dst_block->get_block_type() == src_block->get_block_type());
        VX_ASSERT(dst_block->get_num_input_pins() == src_block->get_num_input_pins());
        VX_ASSERT(dst_block->get_num_output_pins() == src_block->get_num_output_pins());
        dst_block->atom_id = src_block->atom_id;
        dst_block->share_chain = src_block->share_chain;
        // Edges hold block and pin numbers, not pointers, so they can be copied byte for byte and
        // mean the same in this netlist.
        std::memcpy(dst_block->input_pins, src_block->input_pins,
                    sizeof(SOLVER_HARDWARE_NETLIST_INPUT_PIN) * src_block->num_input_pins);
        for (int ipin = 0; ipin < src_block->num_output_pins; ++ipin) {
            SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* dst_pin = &dst_block->output_pins[ipin];
            const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* src_pin = &src_block->output_pins[ipin];
            VX_ASSERT(dst_pin->pin_max_fanout == src_pin->pin_max_fanout);
            dst_pin->ale_input_routed_by_output = src_pin->ale_input_routed_by_output;
            // Only the first pin_fanout entries are in use, so only those are copied. Later slots
            // keep their old contents, which nobody reads.
            dst_pin->pin_fanout = src_pin->pin_fanout;
            std::memcpy(dst_pin->fanout, src_pin->fanout, sizeof(SOLVER_HARDWARE_NETLIST_EDGE) * src_pin->pin_fanout);
        }
    }
}

SOLVER_HARDWARE_NETLIST_BLOCK& SOLVER_HARDWARE_NETLIST::get_block(int block) {
    VX_ASSERT(block >= 0 && block < num_blocks);
    return blocks[block];
}

const SOLVER_HARDWARE_NETLIST_BLOCK& SOLVER_HARDWARE_NETLIST::get_block(int block) const {
    VX_ASSERT(block >= 0 && block < num_blocks);
    return blocks[block];
}

SOLVER_HARDWARE_NETLIST_INPUT_PIN& SOLVER_HARDWARE_NETLIST::get_input_pin(int input_block, int input_pin) {
    VX_ASSERT(input_block >=0 && input_block < num_blocks);
    VX_ASSERT(input_pin >= 0);
    VX_ASSERT(input_pin < blocks[ input_block ].get_num_input_pins());
    return blocks[input_block].input_pins[input_pin];
}

const SOLVER_HARDWARE_NETLIST_INPUT_PIN& SOLVER_HARDWARE_NETLIST::get_input_pin(int input_block,
                                                                                int input_pin) const {
    VX_ASSERT(input_block >=0 && input_block < num_blocks);
    VX_ASSERT(input_pin >= 0);
    VX_ASSERT(input_pin < blocks[ input_block ].get_num_input_pins());
    return blocks[input_block].input_pins[input_pin];
}

// Hands out a writable pin although the method is const, because constness does not extend through
// the pointers to the pin pools. A const netlist can therefore still be changed through this
// reference.
SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& SOLVER_HARDWARE_NETLIST::get_output_pin(int output_block, int output_pin) const {
    VX_ASSERT(output_block >=0 && output_block < num_blocks);
    VX_ASSERT(output_pin >= 0);
    VX_ASSERT(output_pin < blocks[ output_block ].get_num_output_pins());
    return blocks[output_block].output_pins[output_pin];
}

// Accepts only numbers below num_alm_nets; after a reset those are just 0 and 1.
const SOLVER_HARDWARE_NET& SOLVER_HARDWARE_NETLIST::get_net(int net) const {
    VX_ASSERT(net >= 0 && net < num_alm_nets);
    return m_nets[net];
}

void SOLVER_HARDWARE_NETLIST::check_blocks(int output_block, int input_block) const {
    VX_ASSERT(output_block >= 0 && output_block < num_blocks);
    VX_ASSERT(input_block >= 0 && input_block < num_blocks);
}

// Records the edge at both ends: the input pin stores its one driver, and the output pin appends
// the input to its fan-out list. The input pin must be free, so moving an input to another driver
// needs a disconnect first.
void SOLVER_HARDWARE_NETLIST::connect(int output_block, int output_pin, int input_block, int input_pin) {
    check_blocks(output_block, input_block);
    SOLVER_HARDWARE_NETLIST_INPUT_PIN* input_pin_ptr = &get_input_pin(input_block, input_pin);
    SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* output_pin_ptr = &get_output_pin(output_block, output_pin);
    VX_ASSERT(input_pin_ptr->edge.connecting_block == SOLVER_UNCONNECTED);
    VX_ASSERT(input_pin_ptr->edge.connecting_pin == SOLVER_UNCONNECTED);
    // The limit is also the size of this pin's slice of the fan-out pool. One entry more would
    // land in the slice of the next output pin.
    VX_ASSERT(output_pin_ptr->pin_fanout < output_pin_ptr->pin_max_fanout);
    input_pin_ptr->edge = {output_block, output_pin};
    output_pin_ptr->fanout[output_pin_ptr->pin_fanout] = {input_block, input_pin};
    ++output_pin_ptr->pin_fanout;
}

// Undoes connect at both ends and requires the edge to be present at both. Callers that still need
// the input's driver must copy it first, because the edge is cleared here.
void SOLVER_HARDWARE_NETLIST::disconnect(int output_block, int output_pin, int input_block, int input_pin) {
    check_blocks(output_block, input_block);
    SOLVER_HARDWARE_NETLIST_INPUT_PIN* input_pin_ptr = &get_input_pin(input_block, input_pin);
    SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* output_pin_ptr = &get_output_pin(output_block, output_pin);
    VX_ASSERT(input_pin_ptr->edge.connecting_block == output_block);
    VX_ASSERT(input_pin_ptr->edge.connecting_pin == output_pin);
    input_pin_ptr->edge.connecting_block = SOLVER_UNCONNECTED;
    input_pin_ptr->edge.connecting_pin = SOLVER_UNCONNECTED;
    int output_edge = -1;
    for (int ie = 0; ie < output_pin_ptr->pin_fanout; ++ie) {
        if (output_pin_ptr->fanout[ie].connecting_block == input_block &&
            output_pin_ptr->fanout[ie].connecting_pin == input_pin)
            output_edge = ie;
    }
    VX_ASSERT(output_edge != -1);
    // The last entry fills the gap, so removal does not keep the order: taking A out of A, B, C
    // leaves C, B. A loop over the fan-out that disconnects entries must look at the same index
    // again.
    output_pin_ptr->fanout[output_edge] = output_pin_ptr->fanout[output_pin_ptr->pin_fanout - 1];
    --output_pin_ptr->pin_fanout;
    // The route mark belongs to an output that drives something. Clearing it with the last sink
    // lets route_source mark the pin again later.
    if (output_pin_ptr->pin_fanout == 0) output_pin_ptr->ale_input_routed_by_output = SOLVER_UNCONNECTED;
}

namespace {
// The type symbol of a driving term as ATOM_OTERM_ABSTRACTION::get_type()
// gives it, interned once per port type: a net is looked up for every
// connected pin of every element.
VSYM driver_type(const ATOM_OTERM_ABSTRACTION& term) {
    // Filled once, on the first call. A port type without a debug name keeps a null symbol in its
    // slot.
    static const std::vector<VSYM> symbols = [] {
        const DBS_TRANSLATOR& t = U2B2_NETLIST::u2b2_port_type_translator();
        std::vector<VSYM> v(DB_MAX_OUTPUT_PORT_TYPE);
        for (int type = 0; type < DB_MAX_OUTPUT_PORT_TYPE; ++type) {
            const char* name = t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(type));
            if (name) v[type] = OTERM_SYMBOL(name);
        }
        return v;
    }();
    const int type = term.get_cdb_term()->get_any_usage_as();
    // A usage outside the table, or one without a name, falls back to asking the term itself.
    if (type < 0 || type >= DB_MAX_OUTPUT_PORT_TYPE || symbols[type].is_null()) return term.get_type();
    return symbols[type];
}
}  // namespace

// Returns the number of the net driven by this output port, adding it on first sight. Atom, port
// type and port index together form the key, so pins that share a driver share one number.
int SOLVER_HARDWARE_NETLIST::add_net(unsigned atom_id, const ATOM_OTERM_ABSTRACTION& term, int index) {
    const VSYM port_type = driver_type(term);
    // The search starts at 2 because the two lowest numbers never stand for an atom's output.
    for (int inet = 2; inet < num_alm_nets; ++inet) {
        const SOLVER_HARDWARE_NET& net = m_nets[inet];
        if (net.atom_id == atom_id && net.port_type == port_type && net.port_index == index) return inet;
    }
    VX_ASSERT(num_alm_nets < MAX_SOLVER_NETS);
    // Counts the driver's sinks but stops at SOLVER_MAX_EXTERNAL_PINS, so a net with a larger
    // fan-out starts at that cap. The count is taken only when the net is added; finding it again
    // leaves the value alone.
    int count = 0;
    for (ATOM_OTERM_ABSTRACTION::FANOUT_ITER it = term.fanout(); !it.at_end() && count < SOLVER_MAX_EXTERNAL_PINS;
         it.next())
        ++count;
    m_nets[num_alm_nets] = {atom_id, port_type, index, count};
    return num_alm_nets++;
}

// Looks at index 0 of the port type only. False means that the port is absent or has no driver,
// and `net` is then left unchanged.
bool SOLVER_HARDWARE_NETLIST::get_input_net(const ATOM_NODE_ABSTRACTION& atom, VSYM type, int& net) {
    VX_ASSERT(!atom.is_null());
    const ATOM_ITERM_ABSTRACTION term = atom.get_iterm_by_type(type, 0);
    if (term.is_null()) return false;
    // Constant inputs are settled before the driver is asked for and use fixed net numbers, so
    // they take up no entry in the net table.
    if (term.is_vcc()) {
        net = SOLVER_VCC_NET;
        return true;
    }
    if (term.is_gnd()) {
        net = SOLVER_GND_NET;
        return true;
    }
    const ATOM_OTERM_ABSTRACTION driver = term.get_driver_oterm();
    if (driver.is_null()) return false;
    // The key comes from the driving output, not from this input. An atom's output and an input it
    // feeds thus get the same number, which absorb_dedicated_connections relies on.
    net = add_net(driver.get_id(), driver, driver.get_index());
    return true;
}

// An output that is absent or drives nothing gets no net, and `net` stays unchanged. The net is
// added only once a sink is known to exist.
bool SOLVER_HARDWARE_NETLIST::get_output_net(const ATOM_NODE_ABSTRACTION& atom, VSYM type, int& net) {
    VX_ASSERT(!atom.is_null());
    const ATOM_OTERM_ABSTRACTION term = atom.get_oterm_by_type(type, 0);
    if (term.is_null() || !term.has_fanout()) return false;
    net = add_net(term.get_id(), term, term.get_index());
    return true;
}

// Looks for nets that leave through the output block and come back in through the input block,
// where a dedicated connection joins the same two pins. Such a pair is replaced by a direct edge,
// and the net then needs one external pin fewer.
void SOLVER_HARDWARE_NETLIST::absorb_dedicated_connections(int count, const SOLVER_HARDWARE_CONNECTION* connections,
                                                           int input_block, int output_block) {
    for (int iconn = 0; iconn < count; ++iconn) {
        const SOLVER_HARDWARE_CONNECTION& c = connections[iconn];
        const SOLVER_HARDWARE_NETLIST_INPUT_PIN& in = get_input_pin(c.input_block, c.input_pin);
        if (in.edge.connecting_block != input_block) continue;
        // Copied now, because `in` is a reference and the disconnect below resets its edge.
        const int n = in.edge.connecting_pin;
        SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = get_output_pin(c.output_block, c.output_pin);
        bool found = false;
        // The connection can be used only if its output pin drives the very net its input pin
        // reads, that is, pin n of the output block.
        for (int ie = 0; ie < out.pin_fanout; ++ie) {
            if (out.fanout[ie].connecting_block == output_block && out.fanout[ie].connecting_pin == n) {
                found = true;
                break;
            }
        }
        if (!found) continue;
        VX_ASSERT(n >= 0 && n < num_alm_nets);
        int& remaining_external_pins = m_nets[n].remaining_external_pins;
        // A net that starts with 2 sinks goes to 1 with the first absorbed connection and to 0
        // with the second.
        --remaining_external_pins;
        VX_ASSERT(remaining_external_pins >= 0);
        disconnect(input_block, n, c.input_block, c.input_pin);
        // While sinks remain outside, the output must keep driving the output block. Once none is
        // left that edge goes too, and doing it before the connect frees a fan-out slot.
        if (remaining_external_pins == 0) disconnect(c.output_block, c.output_pin, output_block, n);
        connect(c.output_block, c.output_pin, c.input_block, c.input_pin);
    }
}

// Marks which net an output carries. An output that is already marked is refused; the mark goes
// away with the output's last sink or on reset.
void SOLVER_HARDWARE_NETLIST::route_source(int output_block, int output_pin, int net) {
    VX_ASSERT(output_block >= 0 && output_block < num_blocks);
    SOLVER_HARDWARE_NETLIST_OUTPUT_PIN* output_pin_ptr = &get_output_pin(output_block, output_pin);
    VX_ASSERT(output_pin_ptr->ale_input_routed_by_output == SOLVER_UNCONNECTED);
    output_pin_ptr->ale_input_routed_by_output = net;
}

// Replaces a direct edge from a source to the output block by a path through a target block. If
// the source drives output pin 4, the result is source to target input, target output to pin 4,
// and the source marked with net 4.
void SOLVER_HARDWARE_NETLIST::push_to_outputs(int count, const SOLVER_PUSH_ROUTE* routes, int output_block) {
    for (int iroute = 0; iroute < count; ++iroute) {
        const SOLVER_PUSH_ROUTE& r = routes[iroute];
        // A target input that already has a driver cannot take another, so the route is passed
        // over.
        if (get_input_pin(r.target_block, r.target_input_pin).edge.connecting_block != SOLVER_UNCONNECTED) continue;
        SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& src = get_output_pin(r.source_block, r.source_output_pin);
        for (int ie = 0; ie < src.pin_fanout; ++ie) {
            if (src.fanout[ie].connecting_block != output_block) continue;
            const int p = src.fanout[ie].connecting_pin;
            // The direct edge must go first, because pin p has to be free before the target can
            // drive it. The mark is set last, since a disconnect that removes the only sink would
            // clear it.
            disconnect(r.source_block, r.source_output_pin, output_block, p);
            connect(r.source_block, r.source_output_pin, r.target_block, r.target_input_pin);
            connect(r.target_block, r.target_output_pin, output_block, p);
            route_source(r.source_block, r.source_output_pin, p);
            --ie;  // the disconnect moved the last entry here: look at it next
        }
    }
}

// The counterpart of push_to_outputs on the input side: a target that reads the input block
// directly is fed through a source block instead. Routes are tried in table order, so an earlier
// one may occupy a source that a later one wants.
void SOLVER_HARDWARE_NETLIST::pull_from_inputs(int count, const SOLVER_PULL_ROUTE* routes, int input_block) {
    for (int iroute = 0; iroute < count; ++iroute) {
        const SOLVER_PULL_ROUTE& r = routes[iroute];
        const SOLVER_HARDWARE_NETLIST_INPUT_PIN& target = get_input_pin(r.target_block, r.target_input_pin);
        if (target.edge.connecting_block != input_block) continue;
        const int s = target.edge.connecting_pin;
        SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& src = get_output_pin(r.source_block, r.source_output_pin);
        // An idle source is taken for net s. One that already carries s gains another sink without
        // a second input edge. If a source carries net 5, a target reading 5 joins it, while a
        // target reading 6 keeps its direct edge for now.
        if (src.pin_fanout == 0) {
            // The target input must be free before the source can drive it, so the direct edge is
            // removed before the new ones are made.
            disconnect(input_block, s, r.target_block, r.target_input_pin);
            connect(input_block, s, r.source_block, r.source_input_pin);
            connect(r.source_block, r.source_output_pin, r.target_block, r.target_input_pin);
            route_source(r.source_block, r.source_output_pin, s);
        } else if (src.ale_input_routed_by_output == s) {
            disconnect(input_block, s, r.target_block, r.target_input_pin);
            connect(r.source_block, r.source_output_pin, r.target_block, r.target_input_pin);
        }
    }
}

// Returns 0 when it finds a pin that still touches the input or output block without permission,
// and 1 when there is none. The reference arguments are written only in the first case.
int SOLVER_HARDWARE_NETLIST::find_unrouted_pin(int input_block, int output_block, int& block, int& pin,
                                               int& was_input, int& net) const {
    for (int iblk = 0; iblk < num_blocks; ++iblk) {
        if (iblk == input_block || iblk == output_block) continue;
        const SOLVER_HARDWARE_NETLIST_BLOCK& b = blocks[iblk];
        const SOLVER_HARDWARE_BLOCK_TYPE& type = m_hardware_desc->get_block_type(b.block_type);
        // Blocks are searched in number order, and a block's inputs before its outputs, so the
        // same netlist gives the same first hit.
        if (!type.may_read_input_block) {
            for (int ipin = 0; ipin < b.num_input_pins; ++ipin) {
                if (b.input_pins[ipin].edge.connecting_block != input_block) continue;
                block = iblk;
                pin = ipin;
                was_input = 1;
                // The pin number on the input block is the net number, so the caller learns which
                // net is still to be routed.
                net = b.input_pins[ipin].edge.connecting_pin;
                return 0;
            }
        }
        if (!type.may_drive_output_block) {
            for (int ipin = 0; ipin < b.num_output_pins; ++ipin) {
                const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = b.output_pins[ipin];
                // An output may drive several pins, and one edge to the output block among them is
                // enough to report it.
                for (int ie = 0; ie < out.pin_fanout; ++ie) {
                    if (out.fanout[ie].connecting_block != output_block) continue;
                    block = iblk;
                    pin = ipin;
                    was_input = 0;
                    net = out.fanout[ie].connecting_pin;
                    return 0;
                }
            }
        }
    }
    return 1;
}

// Produces two views in one pass: a text listing, printed as the blocks are visited, and a graph
// description for netlist.dot. If the memory stream cannot be opened, neither is made.
void SOLVER_HARDWARE_NETLIST::dump() const {
    // The graph text is formatted whole in memory and written at the end, so
    // a failed write never leaves half a file behind a complete one.
    char* text = nullptr;
    std::size_t text_size = 0;
    std::FILE* file = open_memstream(&text, &text_size);
    if (!file) {
        u2b2_netlist_debug("Cannot write netlist.dot: %s", std::strerror(errno));
        return;
    }
    std::fprintf(file, "digraph netlist {\n\n");
    std::fprintf(file, "\trankdir=LR;\n\n");
    m_hardware_desc->write_dot(file);
    std::fprintf(file, "\n\t// Connections\n");
    char name[256];
    char other[256];
    for (int iblk = 0; iblk < num_blocks; ++iblk) {
        const SOLVER_HARDWARE_NETLIST_BLOCK& b = blocks[iblk];
        solver_listing("Block %s\n", m_hardware_desc->get_block(iblk).name);
        for (int ipin = 0; ipin < b.num_input_pins; ++ipin) {
            const SOLVER_HARDWARE_NETLIST_EDGE& edge = b.input_pins[ipin].edge;
            const int edge_pin = edge.connecting_pin;
            m_hardware_desc->get_input_pin_name(name, sizeof name, iblk, ipin);
            if (edge.connecting_block == SOLVER_UNCONNECTED) {
                // Both halves of an edge are set and cleared together, so a pin number without a
                // block, or a block without a pin number, means the netlist is damaged.
                VX_ASSERT(edge_pin == SOLVER_UNCONNECTED);
                solver_listing("    I %s -> UNCONNECTED\n", name);
            } else {
                VX_ASSERT(edge_pin != SOLVER_UNCONNECTED);
                m_hardware_desc->get_output_pin_name(other, sizeof other, edge.connecting_block, edge_pin);
                solver_listing("    %s -> %s %s\n", name, m_hardware_desc->get_block(edge.connecting_block).name,
                               other);
            }
        }
        for (int ipin = 0; ipin < b.num_output_pins; ++ipin) {
            const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = b.output_pins[ipin];
            m_hardware_desc->get_output_pin_name(name, sizeof name, iblk, ipin);
            if (out.pin_fanout == 0) {
                solver_listing("    O %s -> UNCONNECTED\n", name);
                continue;
            }
            // Prints the route mark, which stays SOLVER_UNCONNECTED for an output that drives
            // sinks but was never given to route_source.
            solver_listing("    O net=%d\n", out.ale_input_routed_by_output);
            for (int ie = 0; ie < out.pin_fanout; ++ie) {
                const SOLVER_HARDWARE_NETLIST_EDGE& sink = out.fanout[ie];
                m_hardware_desc->get_input_pin_name(other, sizeof other, sink.connecting_block, sink.connecting_pin);
                solver_listing("    O %s -> %s %s\n", name, m_hardware_desc->get_block(sink.connecting_block).name,
                               other);
                // Edges go to the graph from the output side only. The input side lists the same
                // connections as text, and drawing them there as well would show each one twice.
                std::fprintf(file, "\tblock%03d:opin%03d -> block%03d:ipin%03d [color=red, style=bold];\n", iblk,
                             ipin, sink.connecting_block, sink.connecting_pin);
            }
        }
    }
    solver_listing("\n");
    // Entries 0 and 1 are listed too. Their atom id has all bits set, so the cast to int prints it
    // as -1.
    for (int inet = 0; inet < num_alm_nets; ++inet) {
        const SOLVER_HARDWARE_NET& net = m_nets[inet];
        solver_listing("Net %d Src %d Source Oterm %x Bus %d\n", inet, static_cast<int>(net.atom_id),
                       net.port_type.id(), net.port_index);
    }
    std::fprintf(file, "}\n");
    std::string error;
    // The error state has to be read before the close, because the stream may not be used
    // afterwards.
    const bool made = std::ferror(file) == 0;
    // Closing flushes the stream and brings `text` and `text_size` up to date, so the file can be
    // written only after this. An earlier write error also stops the output, even if the close
    // succeeds.
    if (std::fclose(file) != 0 || !made) {
        u2b2_netlist_debug("Cannot write netlist.dot: the text could not be made");
    } else if (!fio_write_whole_file("netlist.dot", text, text_size, &error)) {
        u2b2_netlist_debug("Cannot write %s", error.c_str());
    }
    // The stream allocated this buffer and closing it does not free it, so it is released here
    // whether or not the file was written.
    std::free(text);
}
