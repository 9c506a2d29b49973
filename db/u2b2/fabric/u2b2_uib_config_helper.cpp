// The UIB record properties: the LUTRAM helper's keys and property rules,
// the UIB slices and the control-input classification.
#include "u2b2_uib_config_helper.h"

#include <vector>

#include "blockgraphs.h"
#include "dbcm_coordinate.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_lutram_config_helper.h"

// The array length is fixed in the header. A number dropped here without lowering that constant
// would leave a trailing 0, which would then be recorded as port kind 0.
const DB_INPUT_PORT_TYPE U2B2_UIB_CONFIG_HELPER::write_controls[NUM_WRITE_CONTROLS] = {
    static_cast<DB_INPUT_PORT_TYPE>(33), static_cast<DB_INPUT_PORT_TYPE>(34), static_cast<DB_INPUT_PORT_TYPE>(1026),
    static_cast<DB_INPUT_PORT_TYPE>(39), static_cast<DB_INPUT_PORT_TYPE>(6)};
// The same inputs as on the write side except 1026.
const DB_INPUT_PORT_TYPE U2B2_UIB_CONFIG_HELPER::read_controls[NUM_READ_CONTROLS] = {
    static_cast<DB_INPUT_PORT_TYPE>(33), static_cast<DB_INPUT_PORT_TYPE>(34), static_cast<DB_INPUT_PORT_TYPE>(39),
    static_cast<DB_INPUT_PORT_TYPE>(6)};

namespace {

// Built on first use and shared by all instances; this class has no data members, so its property
// calls can go to one common helper.
const U2B2_LUTRAM_CONFIG_HELPER& lutram() {
    static const U2B2_LUTRAM_CONFIG_HELPER helper;
    return helper;
}

// SIDE_OTHER is a legal answer of side_of; the callers turn it into an internal error where a side
// is required.
enum SIDE { SIDE_WRITE, SIDE_READ, SIDE_OTHER };

// The atom netlist of the record's bridge (an internal error, not a crash,
// without one).
const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) { return u2b2_record_atom_netlist(config); }

// The side follows from the atom's basic type in the netlist, not from its slice or place. The
// record must therefore have its bridge, and the atom id must be known to that netlist.
SIDE side_of(const U2B2_CONFIG* config, unsigned atom) {
    U2B2_NETLIST::NODE_PTR node = atom_netlist_of(config)->get_node(atom);
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    const VSYM type = node->get_basic_type();
    if (type == BASIC_ATOM_TYPE_SYMBOL("UIB_WDRC")) return SIDE_WRITE;
    if (type == BASIC_ATOM_TYPE_SYMBOL("UIB_RDRC")) return SIDE_READ;
    return SIDE_OTHER;
}

// One row of the tables in set_ucb_type: a routing-graph port name and the value recorded for it.
struct UCB_NODE {
    CDB_IBR_SYMBOL name;
    U2B2_UIB_CONFIG_HELPER::UCB_PORT_TYPE type;
};

}  // namespace

// This and the next two functions forward, so that UIB and LUTRAM records cannot drift apart in
// how they spell their keys.
BCM_SYMBOL U2B2_UIB_CONFIG_HELPER::get_slice_symbol(unsigned slice, const std::string& name) {
    return U2B2_LUTRAM_CONFIG_HELPER::get_slice_symbol(slice, name);
}

BCM_SYMBOL U2B2_UIB_CONFIG_HELPER::get_atom_property_symbol(unsigned atom, const std::string& name) {
    return U2B2_LUTRAM_CONFIG_HELPER::get_atom_property_symbol(atom, name);
}

BCM_SYMBOL U2B2_UIB_CONFIG_HELPER::get_atom_port_symbol(unsigned atom, const std::string& port, unsigned index,
                                                        const std::string& name) {
    return U2B2_LUTRAM_CONFIG_HELPER::get_atom_port_symbol(atom, port, index, name);
}

// The value goes in as a string and is read back as a symbol.
void U2B2_UIB_CONFIG_HELPER::set_custom_symbol_property(U2B2_CONFIG* config, const std::string& name,
                                                        const std::string& value, bool check) const {
    lutram().set_custom_symbol_property(config, name, value, check);
}

BCM_SYMBOL U2B2_UIB_CONFIG_HELPER::get_custom_symbol_property(const U2B2_CONFIG* config,
                                                              const std::string& name) const {
    return lutram().get_custom_symbol_property(config, name);
}

// Whether an existing value may be replaced is the caller's choice; populate_atom_slice_index
// passes false.
void U2B2_UIB_CONFIG_HELPER::set_atom_property(U2B2_CONFIG* config, unsigned atom, const std::string& name, int value,
                                               bool overwrite) const {
    lutram().set_atom_property(config, atom, name, value, overwrite);
}

void U2B2_UIB_CONFIG_HELPER::set_slice_property(U2B2_CONFIG* config, unsigned slice, const std::string& name,
                                                int value, bool overwrite) const {
    lutram().set_slice_property(config, slice, name, value, overwrite);
}

int U2B2_UIB_CONFIG_HELPER::get_atom_int_property(const U2B2_CONFIG* config, unsigned atom,
                                                  const std::string& name) const {
    return lutram().get_atom_int_property(config, atom, name);
}

int U2B2_UIB_CONFIG_HELPER::get_slice_int_property(const U2B2_CONFIG* config, unsigned slice,
                                                   const std::string& name) const {
    return lutram().get_slice_int_property(config, slice, name);
}

void U2B2_UIB_CONFIG_HELPER::set_port_path_info(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind,
                                                unsigned index, UCB_PORT_TYPE type) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const char* name = U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(kind);
    // Written straight to the record's properties, without the overwrite choice of the other
    // setters. The key combines atom, port name, index and "PHYSICAL_PATH"; get_port_path_info
    // must build exactly the same one or it finds nothing.
    config->properties().set_int32(get_atom_port_symbol(atom, name, index, "PHYSICAL_PATH"), type);
}

U2B2_UIB_CONFIG_HELPER::UCB_PORT_TYPE U2B2_UIB_CONFIG_HELPER::get_port_path_info(const U2B2_CONFIG* config,
                                                                                 unsigned atom,
                                                                                 DB_INPUT_PORT_TYPE kind,
                                                                                 unsigned index) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const char* name = U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(kind);
    // Stands as the answer when the lookup finds nothing. The same value is also recorded for a
    // port bound to an unlisted node, so the caller cannot tell these two cases apart; an unbound
    // port reads as UCB_UNBOUND.
    int32_t value = UCB_INVALID;
    config->properties().find_int32(get_atom_port_symbol(atom, name, index, "PHYSICAL_PATH"), value);
    return static_cast<UCB_PORT_TYPE>(value);
}

void U2B2_UIB_CONFIG_HELPER::populate_atom_slice_index(U2B2_CONFIG* config, unsigned atom) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const DBCM_COORDINATE at = atom_netlist_of(config)->get_location(atom, false);
    const int z = at.get_z();
    // Both limits are checked before z is cast to unsigned, where -1 would turn into a huge slice
    // number.
    VX_ASSERT_TEXT(z >= 0, "slice_z_location >= 0");
    VX_ASSERT_TEXT(z < U2B2_UIB_CONFIG_HELPER_MAX_SLICES, "slice_z_location < U2B2_UIB_CONFIG_HELPER_MAX_SLICES");
    // Links both ways: for atom 57 at z 3, slice 3 gets "ATOM_ID" 57 and atom 57 gets "Z" 3, so
    // either can be found from the other.
    set_slice_property(config, static_cast<unsigned>(z), "ATOM_ID", static_cast<int>(atom), false);
    set_atom_property(config, atom, "X", at.get_x(), false);
    set_atom_property(config, atom, "Y", at.get_y(), false);
    set_atom_property(config, atom, "Z", z, false);
}

void U2B2_UIB_CONFIG_HELPER::set_ucb_input_port_info(U2B2_CONFIG* config, unsigned atom) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    // Unlike set_ucb_type for an unbound port, this always needs a write-side or read-side atom.
    switch (side_of(config, atom)) {
        case SIDE_WRITE:
            for (const DB_INPUT_PORT_TYPE kind : write_controls) set_ucb_type(config, atom, kind);
            return;
        case SIDE_READ:
            for (const DB_INPUT_PORT_TYPE kind : read_controls) set_ucb_type(config, atom, kind);
            return;
        default: VX_INTERNAL_ERROR("unexpected atom type");
    }
}

void U2B2_UIB_CONFIG_HELPER::set_ucb_type(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    // The side chooses the table because the two accept different nodes. lsima, lsimb and clkmx2
    // are in both, but clkmx0 is known only for writes and clkmx1 only for reads. A new node must
    // be added for each side that can reach it.
    static const UCB_NODE kWrite[] = {{CDB_IBR_SYMBOL("lsimc"), UCB_LSIMC},  {CDB_IBR_SYMBOL("clkmx0"), UCB_CLKMX0},
                                      {CDB_IBR_SYMBOL("lsima"), UCB_LSIMA},  {CDB_IBR_SYMBOL("clkmx2"), UCB_CLKMX2},
                                      {CDB_IBR_SYMBOL("clkmx3"), UCB_CLKMX3}, {CDB_IBR_SYMBOL("lsime"), UCB_LSIME},
                                      {CDB_IBR_SYMBOL("lsimb"), UCB_LSIMB}};
    static const UCB_NODE kRead[] = {{CDB_IBR_SYMBOL("lsimd"), UCB_LSIMD},  {CDB_IBR_SYMBOL("clkmx1"), UCB_CLKMX1},
                                     {CDB_IBR_SYMBOL("lsima"), UCB_LSIMA},  {CDB_IBR_SYMBOL("clkmx2"), UCB_CLKMX2},
                                     {CDB_IBR_SYMBOL("lsimf"), UCB_LSIMF},  {CDB_IBR_SYMBOL("lsimb"), UCB_LSIMB}};
    // Remains the result when the routing graph has no port for this input.
    UCB_PORT_TYPE result = UCB_UNBOUND;
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const ITERM_SYMBOL port(U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(kind));
    // Only bit 0 of the port is looked up, which matches the index 0 used when the result is
    // stored.
    const std::vector<unsigned>& ids = block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, port, 0});
    // The record has room for one node per input, so a second graph port could not be represented.
    VX_ASSERT_TEXT(ids.size() <= 1, "ibr_port_ids.size() <= 1");
    if (ids.size() == 1) {
        const CDB_IBR_SYMBOL name = block->get_port_name(ids[0]);
        // Asked only for a bound port: an atom of another type with an unbound port is recorded as
        // UCB_UNBOUND without an error.
        const SIDE side = side_of(config, atom);
        if (side == SIDE_OTHER) VX_INTERNAL_ERROR("unexpected atom type");
        // From here on the port is known to be bound, so a name missing from the table must not
        // look unbound. A write atom bound to clkmx0 gets 1; one bound to lsimd, a read-side node,
        // keeps 13.
        result = UCB_INVALID;
        if (side == SIDE_WRITE) {
            for (const UCB_NODE& n : kWrite)
                if (name == n.name) result = n.type;
        } else {
            for (const UCB_NODE& n : kRead)
                if (name == n.name) result = n.type;
        }
    }
    // Stores a value for unbound and unrecognized ports as well, so a reader can tell an input
    // that was examined and found unbound from one that was bound.
    set_port_path_info(config, atom, kind, 0, result);
}
