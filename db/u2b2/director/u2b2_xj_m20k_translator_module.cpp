// The Caldrix M20K memory-block module: grouping, the block description and
// control-signal table, the core settings, the signal selections of the
// secondary multiplexers (stage s0 in front of the block's registers, stage
// s1 choosing between the block's two clock and clear lines) and the memory
// rows.
#include "u2b2_xj_m20k_translator_module.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "blockgraphs.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_memory_tables.h"
#include "u2b2_ram_util.h"
#include "u2b2_xj_m20k_config_creator_module.h"

namespace {

using XJ = U2B2_XJ_M20K_TRANSLATOR_MODULE;
using NODE_PTR = U2B2_NETLIST::NODE_PTR;

// Port types of the block's two clock and two clear lines. The same numbers are keys of the
// port-to-leim map, which is why leim_of can be called with them directly.
constexpr int32_t CLOCK0 = 33;
constexpr int32_t CLOCK1 = 34;
constexpr int32_t CLEAR0 = 37;
constexpr int32_t CLEAR1 = 38;

// RAM modes and write modes (flags of the RAM queries).
constexpr int32_t RAM_ROM = 1;
constexpr int32_t RAM_SIMPLE_DUAL_PORT = 3;
constexpr int32_t RAM_SINGLE_PORT = 4;
constexpr int32_t RAM_TRUE_DUAL_PORT = 29;
// Write modes as stored in m_block.write_mode; write_fast_write turns them into the fast-write
// setting of each port.
constexpr int32_t WRITE_FAST = 77;
constexpr int32_t WRITE_NORMAL = 78;
constexpr int32_t WRITE_READ_BEFORE = 79;

// Indexed by SLOT, so the order here has to follow that enumeration; otherwise the debug lines of
// fill_signal_table would put a value under the wrong name.
const char* const SLOT_NAMES[XJ::NUM_SLOTS] = {"INCLK",  "DINCLK",        "INCLK_ENABLE", "CORECLK",
                                               "CORECLK_ENABLE", "OUTCLK", "OUTCLK_ENABLE", "ADDCLR",
                                               "OUTCLR", "RE", "WE"};

bool in_a_set(int32_t leim) {
    switch (leim) {
    case 0: case 1: case 2: case 3: case 8: case 9: case 10: case 11: case 20: case 26: return true;
    default: return false;
    }
}
// The counterpart for the B half: 4 to 7 for the second clock, 12 to 15 for the second clear. The
// two sets share no member, and some leims, such as the clock enables 28 to 35, are in neither, so
// a caller can't take "not A" to mean "B" unless it already knows it has a clock or clear.
bool in_b_set(int32_t leim) {
    switch (leim) {
    case 4: case 5: case 6: case 7: case 12: case 13: case 14: case 15: case 21: case 27: return true;
    default: return false;
    }
}
bool is_clock(int32_t port_type) { return port_type == CLOCK0 || port_type == CLOCK1; }

// Sets the setting when the instance does not hold it yet: the first writer
// to reach a setting decides it.
void set_if_unset(DBCM_INSTANCE& instance, const std::string& setting, const std::string& value) {
    const BCM_SYMBOL name(setting.c_str());
    if (!instance.symbol_exists(name)) instance.set_symbol(name, BCM_SYMBOL(value.c_str()));
}

// Gives an empty string in place of null, because the result goes straight into %s formats and
// into a symbol constructor.
const char* port_type_name(int32_t port_type) {
    const char* name =
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(port_type));
    return name ? name : "";
}

// The static_cast does not check the bridge's class: the caller must pass a record whose bridge is
// the atom and route kind. The assertion catches only a missing bridge or a missing netlist.
const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) {
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr, "atom_netlist");
    return bridge->m_atom_netlist;
}

// Returns the node by its counted pointer after checking that the atom has one, so callers can use
// it without a test of their own.
NODE_PTR node_of(const U2B2_NETLIST::NETLIST* netlist, unsigned atom) {
    NODE_PTR node = netlist->get_node(atom);
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    return node;
}

CDB_RAM_PORT_ENUM ram_port(int p) { return static_cast<CDB_RAM_PORT_ENUM>(p); }
// This and the three helpers below differ in whether the port type is read as an input or an
// output. The casts choose the overload, so a number passed to the wrong helper would be read in
// the wrong enumeration: 41 and 42 are outputs in fill_signal_table, but clock-enable inputs in
// the leim map.
int32_t clock_of_input(const NODE_PTR& node, int32_t t) {
    return U2B2_RAM_UTIL::get_clock_used(node, static_cast<DB_INPUT_PORT_TYPE>(t));
}
int32_t clock_of_output(const NODE_PTR& node, int32_t t) {
    return U2B2_RAM_UTIL::get_clock_used(node, static_cast<DB_OUTPUT_PORT_TYPE>(t));
}
int32_t clear_of_input(const NODE_PTR& node, int32_t t) {
    return U2B2_RAM_UTIL::get_clear_used(node, static_cast<DB_INPUT_PORT_TYPE>(t));
}
int32_t clear_of_output(const NODE_PTR& node, int32_t t) {
    return U2B2_RAM_UTIL::get_clear_used(node, static_cast<DB_OUTPUT_PORT_TYPE>(t));
}
// The core clock: the read enable's clock, else the write enable's.
int32_t core_clock(const NODE_PTR& node, int32_t read_enable, int32_t write_enable) {
    const int32_t clock = clock_of_input(node, read_enable);
    // NO_PORT from the read enable means that it has no clock, and just then is the write enable
    // asked. When both have a clock, the read enable's wins.
    return clock == XJ::NO_PORT ? clock_of_input(node, write_enable) : clock;
}

}  // namespace

// ---- registrar and grouping --------------------------------------------------------------

U2B2_MODULE* U2B2_XJ_M20K_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    const int f = static_cast<int>(family);
    if (f != 41 && f != 10) return nullptr;
    return u2b2_make_module<U2B2_XJ_M20K_TRANSLATOR_MODULE, U2B2_XJ_M20K_CONFIG_CREATOR_MODULE>("m20k");
}

// Adds each atom placed on a medium memory element to the record of the block at its location.
// Unlike the logic-block module's grouping, this one makes no record: it takes for granted that
// the block's record is already in the database.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                 const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    static const LOCATION_ELEMENT_SYMBOL medium_eab("MEDIUM_EAB");
    for (unsigned atom : *atoms) {
        if (netlist->get_element_type(atom, true) != medium_eab) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        VX_ASSERT_TEXT(instance != nullptr, "instance != NULL");
        db->get_config(instance->get_path()->get_symbol())->add_atom(atom);
    }
}

// ---- translate -------------------------------------------------------------------------------

void U2B2_XJ_M20K_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Without a path there is no instance to write to, so such a record is skipped whole, defaults
    // included.
    if (!config->get_hpath()) return;
    DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    // Clears the memory rows for every block, also an empty or uninitialized one. write_eram_rows
    // replaces them later if there are contents; both use set_bitvec, which is not held back by an
    // earlier value as set_if_unset is.
    for (const char* row : U2B2_XJ_M20K_ERAM_ROWS) instance.set_bitvec(BCM_SYMBOL(row), u2b2_xj_m20k_eram_row_zero());
    if (!config->is_empty()) {
        // The order of these calls matters. describe_block sets the RAM mode and the packed flag
        // that the leim lookup reads, fill_leim_map fills the map that fill_signal_table looks up,
        // and the writers after them read the finished description, map and table.
        describe_block(config);
        fill_leim_map(config);
        fill_signal_table(config);
        write_core_settings(instance);
        write_s0_selections(instance);
        write_s0_clock_inputs(instance);
        write_s1_clocks(instance);
        write_s1_clears(instance);
        write_eram_rows(instance);
    }
    // Defaults go last because set_if_unset keeps the first value: written earlier, they would
    // block the values derived from the atoms. For an empty record they are the only settings
    // written besides the zero rows.
    for (const U2B2_SETTING_DEFAULT& row : U2B2_XJ_M20K_XCORE_DEFAULTS) set_if_unset(instance, row.setting, row.value);
}

// Gathers what the writers need to know about the block. Mode, ECC and initialization come from
// the first atom, the widths from all atoms, and the per-port values from the first atom or, in a
// packed block, from one atom on each physical side.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::describe_block(const U2B2_CONFIG* config) {
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    const NODE_PTR node = node_of(netlist, *config->begin());
    // One module object serves many blocks, so everything left from the previous block is reset
    // first. In particular, packed is only ever set to true below and would otherwise stick.
    m_block = BLOCK();
    m_ports[PORT_A] = PORT();
    m_ports[PORT_B] = PORT();
    m_block.ram_mode = U2B2_RAM_UTIL::get_ram_mode(node);

    // Data widths are added up over all atoms, separately for the two logical ports, since the
    // atoms of a block share its data width.
    unsigned sum_a = 0, sum_b = 0;
    for (unsigned atom : *config) {
        const NODE_PTR n = node_of(netlist, atom);
        const CDB_RAM_PORT_ENUM side = U2B2_RAM_UTIL::get_physical_port(n);
        // A single atom on physical port B is enough to make the block packed. The rest of the
        // function then demands an atom on port A as well.
        if (side == CDB_RAM_PORT_B) m_block.packed = true;
        sum_a += U2B2_RAM_UTIL::get_data_width(n, CDB_RAM_PORT_A);
        sum_b += U2B2_RAM_UTIL::get_data_width(n, CDB_RAM_PORT_B);
        u2b2_director_debug("atom no.%d - a_width_mode = %d \n", static_cast<int>(atom),
                            static_cast<int>(U2B2_RAM_UTIL::get_data_width_mode(n, CDB_RAM_PORT_A)));
        u2b2_director_debug("atom no.%d - b_width_mode = %d \n", static_cast<int>(atom),
                            static_cast<int>(U2B2_RAM_UTIL::get_data_width_mode(n, CDB_RAM_PORT_B)));
        u2b2_director_debug(side == CDB_RAM_PORT_A      ? "this atom is for A side \n"
                            : side == CDB_RAM_PORT_B    ? "this atom is for B side \n"
                            : side == CDB_RAM_PORT_BOTH ? "this atom is for Both side \n"
                                                        : "invalid side \n");
    }
    // The larger of the two sums decides. Four atoms of 10 bits on port A give 40, a wide block;
    // two of them give 20, which is still below the limit of 21.
    m_block.wide = std::max(sum_a, sum_b) >= 21;

    m_block.bist = U2B2_RAM_UTIL::get_bist_ena(node) == 0;
    m_block.initialized = U2B2_RAM_UTIL::ram_mode_is(node, CDB_RAM_PORT_A, CDB_RAM_FLAG_INITIALIZED);
    m_block.ecc = U2B2_RAM_UTIL::ram_mode_is(node, CDB_RAM_PORT_A, static_cast<CDB_RAM_FLAG_ENUM>(80));
    m_block.ecc_pipelined = U2B2_RAM_UTIL::get_ecc_pipeline_stage_enabled(node) == 0;
    // The contents are loaded under the same condition under which write_eram_rows goes on to
    // write them, so that function never works on contents left over from another block.
    if (m_block.initialized || m_block.ram_mode == RAM_ROM) {
        m_contents = VTL_BOOL_VECTOR(CONTENT_BITS);
        U2B2_RAM_UTIL::pre_process_memory_initialization(*config, CONTENT_BITS, m_contents);
    }

    const auto registered = static_cast<CDB_RAM_FLAG_ENUM>(9);
    // In an unpacked block the first atom describes both sides: physical port A takes the values
    // of its logical port A, and port B those of logical port B.
    if (!m_block.packed) {
        for (int p = 0; p < 2; ++p) {
            m_block.flow_thru[p] = U2B2_RAM_UTIL::get_same_port_flow_thru(node, ram_port(p));
            m_block.write_mode[p] = U2B2_RAM_UTIL::get_write_mode(node, ram_port(p));
            m_ports[p].width_mode = static_cast<int32_t>(U2B2_RAM_UTIL::get_data_width_mode(node, ram_port(p)));
        }
        // A wide block reads through one logical port, so both halves take the registered flag of
        // that port. A wide simple dual-port block reads on B, so both ask port 1; a wide ROM
        // reads on A, so both ask port 0. In all other cases A asks 0 and B asks 1.
        // fill_signal_table picks the output port types by the same rule.
        const int qa = m_block.wide && m_block.ram_mode == RAM_SIMPLE_DUAL_PORT ? 1 : 0;
        const int qb = m_block.wide && m_block.ram_mode == RAM_ROM ? 0 : 1;
        m_ports[PORT_A].registered = U2B2_RAM_UTIL::ram_mode_is(node, ram_port(qa), registered);
        m_ports[PORT_B].registered = U2B2_RAM_UTIL::ram_mode_is(node, ram_port(qb), registered);
        return;
    }
    u2b2_director_debug("U2B2: ram is packed");
    // In a packed block the two physical sides hold separate memories. Each is described by the
    // first atom found on its side, and that atom is asked about its own logical port A, whichever
    // physical side it sits on.
    bool found[2] = {false, false};
    for (unsigned atom : *config) {
        const NODE_PTR n = node_of(netlist, atom);
        const int side = static_cast<int>(U2B2_RAM_UTIL::get_physical_port(n));
        // Skips atoms that sit on neither single side and atoms whose side is already described.
        if ((side != 0 && side != 1) || found[side]) continue;
        found[side] = true;
        m_block.flow_thru[side] = U2B2_RAM_UTIL::get_same_port_flow_thru(n, CDB_RAM_PORT_A);
        m_block.write_mode[side] = U2B2_RAM_UTIL::get_write_mode(n, CDB_RAM_PORT_A);
        m_ports[side].width_mode = static_cast<int32_t>(U2B2_RAM_UTIL::get_data_width_mode(n, CDB_RAM_PORT_A));
        m_ports[side].registered = U2B2_RAM_UTIL::ram_mode_is(n, CDB_RAM_PORT_A, registered);
        if (found[0] && found[1]) break;
    }
    VX_ASSERT_TEXT(found[0] && found[1], "Packed mode must have atom on both physical port");
}

// Looks up each control port type once per block and keeps the leim and the port type as a pair.
// Assignment overwrites the previous block's entries. The list has to include NO_PORT as well,
// because fill_signal_table looks up unused slots under that key.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::fill_leim_map(const U2B2_CONFIG* config) {
    for (const int32_t t : U2B2_XJ_M20K_CONTROL_PORT_TYPES)
        m_input_port_to_signal_hash[static_cast<unsigned>(t)] = SIGNAL(get_leim_from_ibr(config, t), t);
}

// The port type has to be one that fill_leim_map has stored; a missing key is an error and not the
// same as NO_LEIM, which is a stored value meaning that nothing is routed.
int32_t U2B2_XJ_M20K_TRANSLATOR_MODULE::leim_of(int32_t port_type) const {
    auto it = m_input_port_to_signal_hash.find(static_cast<unsigned>(port_type));
    VX_ASSERT_TEXT(!it.is_end(), "m_input_port_to_signal_hash.exists( port_type )");
    return it.value().first;
}

// Turns a logical control port into the number of the leim it arrives on. The number combines two
// facts: which routing port of the block the signal was given, and whether the signal is inverted.
// The stage s0 writer later splits the number again into a multiplexer input and a polarity.
int32_t U2B2_XJ_M20K_TRANSLATOR_MODULE::get_leim_from_ibr(const U2B2_CONFIG* config, int32_t t) const {
    static const BCM_SYMBOL utst_mode("UTST_MODE");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    // In this mode the answers are fixed, and neither the netlist term nor the routing is asked.
    // For example 34 gives 5, which write_s0_selections turns into entry 1 of the B half,
    // CLK_SEL_CK1.
    if (config->properties().get_bool(utst_mode)) {
        switch (t) {
        case NO_PORT: return NO_LEIM;
        case 33: return 0;
        case 34: return 5;
        case 37: return 8;
        case 38: return 12;
        case 39: return 28;
        case 40: return 29;
        case 41: return 32;
        case 42: return 33;
        case 88: return 18;
        case 89: return 16;
        case 100: return 25;
        case 101: return 17;
        default: VX_INTERNAL_ERROR("Invalid logical port to IBR");
        }
    }
    if (t == NO_PORT) {
        // No port: no term to name and no routing to ask; the result is fixed.
        u2b2_director_debug("U2B2: get_leim_from_ibr - set %s with %d", port_type_name(t), static_cast<int>(NO_LEIM));
        return NO_LEIM;
    }
    switch (t) {
    // The same twelve port types as in the fixed table above. Others stop here, before a name is
    // looked up for them.
    case 33: case 34: case 37: case 38: case 39: case 40: case 41: case 42: case 88: case 89: case 100: case 101: break;
    default: VX_INTERNAL_ERROR("Invalid logical port to IBR");
    }
    // The first atom speaks for the whole block, so its control signals are taken as those of the
    // other atoms too.
    const unsigned atom = *config->begin();
    const NODE_PTR node = node_of(netlist, atom);
    const VSYM type = ITERM_SYMBOL(port_type_name(t));
    bool inverted = false;
    // The inversion belongs to the term. An atom without the term counts as not inverted, except
    // for port B's enables, 100 and 101.
    const U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(type, 0);
    if (term.get()) {
        inverted = term->is_inverted();
    } else if (t == 100 || t == 101) {
        // Without a term, port B's enables count as inverted unless the block is dual-port or
        // packed. In an unpacked single-port block (mode 4), for example, 101 routed on LEIMRE0
        // gives 22 and not 16. This reads m_block, so describe_block must have run.
        inverted = !(m_block.ram_mode == RAM_SIMPLE_DUAL_PORT || m_block.ram_mode == RAM_TRUE_DUAL_PORT ||
                     m_block.packed);
    } else {
        u2b2_director_debug("U2B2: get_leim_from_ibr - Skipped inversion for, %s", port_type_name(t));
    }

    int32_t result = NO_LEIM;
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const std::vector<unsigned>& ports = block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, type, 0});
    // No graph port means the signal isn't routed, and the result stays NO_LEIM. More than one
    // would make the choice ambiguous, so it is refused.
    if (!ports.empty()) {
        VX_ASSERT_TEXT(ports.size() == 1, "port_ids.size() == 1");
        const char* n = block->get_port_name(ports[0]).cname();
        auto is = [n](const char* name) { return std::strcmp(n, name) == 0; };
        // Picks the plain or the inverted number of a pair; the caller names both, since the
        // distance between them differs: 2 for clocks, clears and clock enables, 6 for read and
        // write enables.
        auto pick = [inverted](int32_t plain, int32_t inv) { return inverted ? inv : plain; };
        // Clocks and clears match one port name and treat any other as the alternative. For 34 on
        // LEIMCLK1 with an inverted term the result is 6, which stage s0 writes as entry 6 - 4 = 2
        // of the B half, CLK_SEL_INV_CK0.
        switch (t) {
        case 33: result = is("LEIMCLK0") ? pick(0, 2) : pick(1, 3); break;
        case 34: result = is("LEIMCLK1") ? pick(4, 6) : pick(5, 7); break;
        case 37: result = is("LEIMCLR0") ? pick(8, 10) : pick(9, 11); break;
        case 38: result = is("LEIMCLR1") ? pick(12, 14) : pick(13, 15); break;
        case 39:
        // Both enables of a pair may come in on either port, so 39 and 40 can give the same leim.
        // Here an unknown name gives NO_LEIM, whereas for clocks it means the other port.
        case 40: result = is("LEIMCE00") ? pick(28, 30) : is("LEIMCE01") ? pick(29, 31) : NO_LEIM; break;
        case 41:
        case 42: result = is("LEIMCE10") ? pick(32, 34) : is("LEIMCE11") ? pick(33, 35) : NO_LEIM; break;
        case 88: result = is("LEIMWE0") ? pick(18, 24) : is("LEIMWE1") ? pick(19, 25) : pick(20, 26); break;
        case 89: result = is("LEIMRE0") ? pick(16, 22) : is("LEIMRE1") ? pick(17, 23) : pick(20, 26); break;
        case 100: result = is("LEIMWE0") ? pick(18, 24) : is("LEIMWE1") ? pick(19, 25) : pick(21, 27); break;
        case 101: result = is("LEIMRE0") ? pick(16, 22) : is("LEIMRE1") ? pick(17, 23) : pick(21, 27); break;
        default: VX_INTERNAL_ERROR("Invalid logical port to IBR");
        }
    }
    u2b2_director_debug("U2B2: get_leim_from_ibr - set %s with %d", port_type_name(t), static_cast<int>(result));
    return result;
}

// Works in three steps: find the port type that drives each slot of each physical port, derive the
// clock enables and the output clock from those, then replace each port type by its pair of leim
// and port type in m_ports.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::fill_signal_table(const U2B2_CONFIG* config) {
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    const NODE_PTR node = node_of(netlist, *config->begin());
    int32_t signal_ports[2][NUM_SLOTS];
    // A slot that nothing below fills must read as NO_PORT, which the writers take to mean unused.
    for (auto& port : signal_ports) std::fill(port, port + NUM_SLOTS, NO_PORT);
    const bool wide_mode_1 = m_block.wide && m_block.ram_mode == RAM_ROM;
    const bool wide_mode_3 = m_block.wide && m_block.ram_mode == RAM_SIMPLE_DUAL_PORT;
    if (!m_block.packed) {
        int32_t* a = signal_ports[PORT_A];
        int32_t* b = signal_ports[PORT_B];
        a[INCLK] = clock_of_input(node, 107);
        b[INCLK] = clock_of_input(node, 108);
        // The argument order gives the read enable precedence: 89 before 88 for port A, 101 before
        // 100 for port B.
        a[CORECLK] = core_clock(node, 89, 88);
        b[CORECLK] = core_clock(node, 101, 100);
        a[DINCLK] = clock_of_input(node, 81);
        a[ADDCLR] = clear_of_input(node, 107);
        // A wide block reads through a single logical port, so both physical halves take clock and
        // clear from that one output: 42 for a wide simple dual-port block, 41 for a wide ROM.
        // Otherwise A uses 41 and B uses 42.
        const int32_t a_out = wide_mode_3 ? 42 : 41;
        a[OUTCLK] = clock_of_output(node, a_out);
        a[OUTCLR] = clear_of_output(node, a_out);
        const int32_t b_out = wide_mode_1 ? 41 : 42;
        b[OUTCLK] = clock_of_output(node, b_out);
        b[OUTCLR] = clear_of_output(node, b_out);
        b[ADDCLR] = clear_of_input(node, wide_mode_1 ? 107 : 108);
        // A wide simple dual-port block is written through logical port A, so its B half takes the
        // data clock of A's data input, 81, and not that of 93.
        b[DINCLK] = clock_of_input(node, wide_mode_3 ? 81 : 93);
    } else {
        u2b2_director_debug("U2B2: ram is packed");
        bool done[2] = {false, false};
        // Each side is filled from the first atom found on it. The port types are those of logical
        // port A on both sides, because each half of a packed block is a memory with its own port
        // A.
        for (unsigned atom : *config) {
            const NODE_PTR n = node_of(netlist, atom);
            const CDB_RAM_PORT_ENUM side = U2B2_RAM_UTIL::get_physical_port(n);
            VX_ASSERT_TEXT(side != CDB_RAM_PORT_INVALID, "phys_port != CDB_RAM_PORT_INVALID");
            if ((side != CDB_RAM_PORT_A && side != CDB_RAM_PORT_B) || done[side]) continue;
            done[side] = true;
            int32_t* s = signal_ports[side];
            s[CORECLK] = core_clock(n, 89, 88);
            s[INCLK] = clock_of_input(n, 107);
            s[DINCLK] = clock_of_input(n, 81);
            s[OUTCLK] = clock_of_output(n, 41);
            s[OUTCLR] = clear_of_output(n, 41);
            s[ADDCLR] = clear_of_input(n, 107);
            if (done[0] && done[1]) break;
        }
        VX_ASSERT_TEXT(done[0] && done[1], "done_a && done_b");
    }
    for (int i = 0; i < 2; ++i) {
        int32_t* s = signal_ports[i];
        // An enable is only asked for a slot that has a clock; without one the slot stays NO_PORT.
        // The register kind tells which of the clock's enables is meant.
        auto enable = [&](int32_t clock, U2B2_RAM_UTIL::REGISTER_TYPE kind) {
            if (clock == NO_PORT) return NO_PORT;
            return static_cast<int32_t>(
                U2B2_RAM_UTIL::get_enable_for_clock(node, static_cast<DB_INPUT_PORT_TYPE>(clock), kind));
        };
        // The output enable is taken from the output's own clock, so this must stay ahead of the
        // replacement below. Otherwise an unregistered output would be given an enable that
        // belongs to the core clock.
        s[OUTCLK_ENABLE] = enable(s[OUTCLK], U2B2_RAM_UTIL::OUTPUT_REGISTER);
        s[INCLK_ENABLE] = enable(s[INCLK], U2B2_RAM_UTIL::INPUT_CLOCK_REGISTER);
        s[CORECLK_ENABLE] = enable(s[CORECLK], U2B2_RAM_UTIL::CORE_CLOCK_REGISTER);
        // An unregistered output must not have a clock of its own. It is given the core clock
        // instead, and write_s1_clocks then selects the same line for both.
        if (!m_ports[i].registered) {
            VX_ASSERT_TEXT(!is_clock(s[OUTCLK]), "signal_ports[i][U2B2_XJ_M20K_OUTCLK] != DB_CLOCK0 && "
                                                 "signal_ports[i][U2B2_XJ_M20K_OUTCLK] != DB_CLOCK1");
            s[OUTCLK] = s[CORECLK];
        }
        u2b2_director_debug("signal_info for port %d", i);
        for (const SLOT slot : {CORECLK, INCLK, DINCLK, OUTCLK, RE, WE, INCLK_ENABLE, CORECLK_ENABLE, OUTCLK_ENABLE,
                                ADDCLR, OUTCLR})
            u2b2_director_debug("U2B2_XJ_M20K_%s = %d", SLOT_NAMES[slot], static_cast<int>(s[slot]));
    }
    // After this, first is the leim and second the port type in every slot. The writers use second
    // to ask whether a signal is there and of what kind, and first to ask which half it arrives
    // on.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < NUM_SLOTS; ++j) {
            // The cast to unsigned matches the one used when the map was filled, so NO_PORT finds
            // its entry too.
            auto it = m_input_port_to_signal_hash.find(static_cast<unsigned>(signal_ports[i][j]));
            VX_ASSERT_TEXT(!it.is_end(), "m_input_port_to_signal_hash.exists( signal_ports[i][j] )");
            m_ports[i].signals[j] = it.value();
        }
    }
}

// ---- core settings ---------------------------------------------------------------------------

void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_core_settings(DBCM_INSTANCE& instance) const {
    set_if_unset(instance, "xcore__m20k_pwrdwn", "XCORE__ERAM_ARRAY_ON");
    const char* dual = nullptr;
    switch (m_block.ram_mode) {
    // A ROM depends on its width: a wide one uses both halves for one read port and is set up as
    // simple dual-port, a narrow one as true dual-port. A single-port block shares the true
    // dual-port setting.
    case RAM_ROM: dual = m_block.wide ? "XCORE__SIMPLE_DUAL_PORT" : "XCORE__TRUE_DUAL_PORT"; break;
    case RAM_SIMPLE_DUAL_PORT: dual = "XCORE__SIMPLE_DUAL_PORT"; break;
    case RAM_SINGLE_PORT:
    case RAM_TRUE_DUAL_PORT: dual = "XCORE__TRUE_DUAL_PORT"; break;
    default: VX_INTERNAL_ERROR("Unknown RAM Mode");
    }
    set_if_unset(instance, "xcore__m20k_true_dual_port", dual);
    set_if_unset(instance, "xcore__m20k_pack_mode", m_block.packed ? "XCORE__PACK_MODE_ON" : "XCORE__PACK_MODE_OFF");
    // A wide block streams no port's data through.
    const bool flow_a = !m_block.wide && m_block.flow_thru[PORT_A];
    const bool flow_b = !m_block.wide && m_block.flow_thru[PORT_B];
    set_if_unset(instance, "xcore__m20k_a_data_flow_thru",
                 flow_a ? "XCORE__A_FLOW_THROUGH_ON" : "XCORE__A_FLOW_THROUGH_OFF");
    set_if_unset(instance, "xcore__m20k_b_data_flow_thru",
                 flow_b ? "XCORE__B_FLOW_THROUGH_ON" : "XCORE__B_FLOW_THROUGH_OFF");
    write_fast_write(instance, PORT_A);
    write_fast_write(instance, PORT_B);
    set_if_unset(instance, "xcore__m20k_bist_mode", m_block.bist ? "XCORE__BIST_MODE_ON" : "XCORE__BIST_MODE_OFF");
    // These settings are written just for a block with ECC. For others they are left unset here,
    // so the defaults at the end of translate can still fill them.
    if (m_block.ecc) {
        set_if_unset(instance, "xcore__m20k_ecc", m_block.ecc_pipelined ? "XCORE__ECC_ON_PIPELINE" : "XCORE__ECC_ON");
        set_if_unset(instance, "xcore__m20k_ecc_enc_wrapback", "XCORE__ECC_ENC_WRAPBACK_ON");
        set_if_unset(instance, "xcore__m20k_ecc_encoder", "XCORE__ENCODER_ON");
        set_if_unset(instance, "xcore__m20k_ecc_wrapback", "XCORE__ECC_WRAPBACK_ON");
    }
    for (int p = 0; p < 2; ++p) {
        const std::string side = p == PORT_A ? "A" : "B";
        const std::string lower = p == PORT_A ? "a" : "b";
        const char* width = nullptr;
        // Widths with and without the extra bits share one setting: 8 and 10 both give X10, 32 and
        // 40 both give X40. Port B with mode 32 gets XCORE__B_X40_MODE. A mode of 0 is written as
        // X1, while a value not listed is an error.
        switch (m_ports[p].width_mode) {
        case 0: case 1: width = "X1"; break;
        case 2: width = "X2"; break;
        case 4: case 5: width = "X5"; break;
        case 8: case 10: width = "X10"; break;
        case 16: case 20: width = "X20"; break;
        case 32: case 40: width = "X40"; break;
        default:
            if (p == PORT_A) VX_INTERNAL_ERROR("Unknown Port A RAM Data Width");
            VX_INTERNAL_ERROR("Unknown Port B RAM Data Width");
        }
        set_if_unset(instance, "xcore__m20k_" + lower + "_data_width", "XCORE__" + side + "_" + width + "_MODE");
        set_if_unset(instance, "xcore__m20k_" + lower + "_output_sel",
                     "XCORE__" + side + (m_ports[p].registered ? "_REGISTER_OUTPUT" : "_ASYNC_OUTPUT"));
        // The test for a clear comes first. With a clear present, it acts on the output register
        // if there is one and on the latch otherwise, so the choice agrees with the output
        // selection above.
        const char* outclr = m_ports[p].signals[OUTCLR].second == NO_PORT ? "_OUTCLR_OFF"
                             : m_ports[p].registered                       ? "_REG_OUTCLR_ON"
                                                                           : "_LAT_OUTCLR_ON";
        set_if_unset(instance, "xcore__m20k_" + lower + "_outclr_en", "XCORE__" + side + outclr);
    }
}

// Translates one port's write mode. Normal and read-before-write both end as OFF; the difference
// is that read-before-write is refused in some RAM modes unless a switch allows it.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_fast_write(DBCM_INSTANCE& instance, int port) const {
    const std::string setting = port == PORT_A ? "xcore__m20k_a_fast_write" : "xcore__m20k_b_fast_write";
    const std::string on = port == PORT_A ? "XCORE__A_FAST_WRITE_ON" : "XCORE__B_FAST_WRITE_ON";
    const std::string off = port == PORT_A ? "XCORE__A_FAST_WRITE_OFF" : "XCORE__B_FAST_WRITE_OFF";
    switch (m_block.write_mode[port]) {
    case WRITE_FAST: set_if_unset(instance, setting, on); break;
    case WRITE_NORMAL: set_if_unset(instance, setting, off); break;
    case WRITE_READ_BEFORE:
        // The switches are read when used: a run may turn them on between blocks.
        if (!cfg_is_on("xj_enable_all_read_before_write_modes", false)) {
            // The general switch tested above lets every mode through. Without it, single-port and
            // true dual-port blocks each need their own switch, and simple dual-port blocks pass
            // without any.
            if (m_block.ram_mode == RAM_SINGLE_PORT && !cfg_is_on("xj_enable_sp_read_before_write_modes", false))
                VX_INTERNAL_ERROR("XJ read before write mode in single port configuration is detected");
            if (m_block.ram_mode == RAM_TRUE_DUAL_PORT && !cfg_is_on("xj_enable_tdp_read_before_write_modes", false))
                VX_INTERNAL_ERROR("XJ read before write mode in true dual port configuration is detected");
        }
        set_if_unset(instance, setting, off);
        break;
    default:
        // A ROM writes nothing, so an unknown write mode is accepted there; in any other mode it
        // is an error.
        if (m_block.ram_mode != RAM_ROM) {
            if (port == PORT_A) VX_INTERNAL_ERROR("Unknown Port A RAM Write Mode");
            VX_INTERNAL_ERROR("Unknown Port B RAM Write Mode");
        }
    }
    if (m_block.ecc) set_if_unset(instance, setting, off);
}

// ---- signal selections -----------------------------------------------------------------------

void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_s0_selections(DBCM_INSTANCE& instance) const {
    // The three tables share one order: input 0, input 1, then the same two inverted. The leims of
    // each group of four run in that order too, so subtracting the group's first leim gives the
    // index.
    static const char* const CLR_SEL[4] = {"CLR_SEL_CLR0", "CLR_SEL_CLR1", "CLR_SEL_INV_CLR0", "CLR_SEL_INV_CLR1"};
    static const char* const CLK_SEL[4] = {"CLK_SEL_CK0", "CLK_SEL_CK1", "CLK_SEL_INV_CK0", "CLK_SEL_INV_CK1"};
    static const char* const CKEN_SEL[4] = {"CKEN_SEL_CE0", "CKEN_SEL_CE1", "CKEN_SEL_INV_CE0", "CKEN_SEL_INV_CE1"};
    const std::string re_a = "xsecmux__xmuxs0a__xre__m20k_3to1_inv_sel", re_b = "xsecmux__xmuxs0b__xre__m20k_3to1_inv_sel";
    const std::string re_pa = "XSECMUX__XMUXS0A__XRE__", re_pb = "XSECMUX__XMUXS0B__XRE__";
    const std::string we_a = "xsecmux__xmuxs0a__xwe__m20k_3to1_inv_sel", we_b = "xsecmux__xmuxs0b__xwe__m20k_3to1_inv_sel";
    const std::string we_pa = "XSECMUX__XMUXS0A__XWE__", we_pb = "XSECMUX__XMUXS0B__XWE__";
    const bool wide_mode_1 = m_block.wide && m_block.ram_mode == RAM_ROM;

    // The first pass handles the signals of the A side, the second those of the B side. Where both
    // passes reach the same setting, the A pass decides it.
    for (int i = 0; i < 2; ++i) {
        const bool a = i == PORT_A;
        // Clear.
        {
            const std::string p = a ? "XSECMUX__XMUXS0A__XCLR__" : "XSECMUX__XMUXS0B__XCLR__";
            // Here the leim's range picks the multiplexer, while the pass picks the value's
            // prefix. The two agree because CLEAR0 can only give 8 to 11 and CLEAR1 only 12 to 15.
            // Leim 10, for example, is index 2, CLR_SEL_INV_CLR0 on the A half.
            const int32_t leim = leim_of(a ? CLEAR0 : CLEAR1);
            if (leim >= 8 && leim <= 11)
                set_if_unset(instance, "xsecmux__xmuxs0a__xclr__m20k_clr_sel_s0", p + CLR_SEL[leim - 8]);
            else if (leim >= 12 && leim <= 15)
                set_if_unset(instance, "xsecmux__xmuxs0b__xclr__m20k_clr_sel_s0", p + CLR_SEL[leim - 12]);
            else if (leim != NO_LEIM)
                VX_INTERNAL_ERROR("Invalid clear found");
        }
        // Read enable.
        if (a) {
            // In a wide ROM both halves read together, so port A's read enable also sets port B's
            // multiplexer. The B multiplexer has the first two inputs the other way round: leim 16
            // is IN0 on A but IN1 on B.
            const int32_t leim = leim_of(89);
            switch (leim) {
            case 16:
                set_if_unset(instance, re_a, re_pa + "OUT_SEL_IN0");
                if (wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_IN1");
                break;
            case 17:
                set_if_unset(instance, re_a, re_pa + "OUT_SEL_IN1");
                if (wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_IN0");
                break;
            case 20: set_if_unset(instance, re_a, re_pa + "OUT_SEL_IN2"); break;
            case 22:
                set_if_unset(instance, re_a, re_pa + "OUT_SEL_INV_IN0");
                if (wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_INV_IN1");
                break;
            case 23:
                set_if_unset(instance, re_a, re_pa + "OUT_SEL_INV_IN1");
                if (wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_INV_IN0");
                break;
            case 26: set_if_unset(instance, re_a, re_pa + "OUT_SEL_INV_IN2"); break;
            case NO_LEIM: break;
            default: VX_INTERNAL_ERROR("Invalid A_RE found");
            }
        } else {
            // In a wide ROM the A pass has already steered this multiplexer for leims 16, 17, 22
            // and 23, so these cases leave it alone. The crossed input numbers are the same as
            // those used there.
            const int32_t leim = leim_of(101);
            switch (leim) {
            case 16: if (!wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_IN1"); break;
            case 17: if (!wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_IN0"); break;
            case 22: if (!wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_INV_IN1"); break;
            case 23: if (!wide_mode_1) set_if_unset(instance, re_b, re_pb + "OUT_SEL_INV_IN0"); break;
            case 21: set_if_unset(instance, re_b, re_pb + "OUT_SEL_IN2"); break;
            case 27: set_if_unset(instance, re_b, re_pb + "OUT_SEL_INV_IN2"); break;
            case NO_LEIM: break;
            default: VX_INTERNAL_ERROR("Invalid B_RE found");
            }
        }
        // Write enable.
        if (m_block.ram_mode == RAM_ROM) {
            // A ROM's write enable gets a fixed selection and its leim is not looked at, so an
            // unrouted write enable is no error. An unpacked ROM writes both halves in the first
            // pass; a packed one writes each half in its own pass.
            if (!m_block.packed || a) set_if_unset(instance, we_a, we_pa + "OUT_SEL_INV_IN0");
            if (!m_block.packed || !a) set_if_unset(instance, we_b, we_pb + "OUT_SEL_INV_IN0");
        } else if (a) {
            switch (leim_of(88)) {
            case 18: set_if_unset(instance, we_a, we_pa + "OUT_SEL_IN0"); break;
            case 19: set_if_unset(instance, we_a, we_pa + "OUT_SEL_IN1"); break;
            case 21: set_if_unset(instance, we_b, we_pb + "OUT_SEL_IN2"); break;
            case 24: set_if_unset(instance, we_a, we_pa + "OUT_SEL_INV_IN0"); break;
            case 25: set_if_unset(instance, we_a, we_pa + "OUT_SEL_INV_IN1"); break;
            case 27: set_if_unset(instance, we_b, we_pb + "OUT_SEL_INV_IN2"); break;
            default: VX_INTERNAL_ERROR("Invalid A_WE found");
            }
        } else if (m_block.ram_mode != RAM_SINGLE_PORT || m_block.packed) {
            switch (leim_of(100)) {
            case 18: set_if_unset(instance, we_b, we_pb + "OUT_SEL_IN1"); break;
            case 19: set_if_unset(instance, we_b, we_pb + "OUT_SEL_IN0"); break;
            case 20: set_if_unset(instance, we_a, we_pa + "OUT_SEL_IN2"); break;
            case 24: set_if_unset(instance, we_b, we_pb + "OUT_SEL_INV_IN1"); break;
            case 25: set_if_unset(instance, we_b, we_pb + "OUT_SEL_INV_IN0"); break;
            case 26: set_if_unset(instance, we_a, we_pa + "OUT_SEL_INV_IN2"); break;
            default: VX_INTERNAL_ERROR("Invalid B_WE found");
            }
        } else {
            // A single-port block: port B's selection follows port A's write enable.
            switch (m_ports[PORT_A].signals[WE].first) {
            case 18: case 20: case 24: case 26: case NO_LEIM:
                set_if_unset(instance, we_b, we_pb + "OUT_SEL_INV_IN0");
                break;
            case 19: case 25: set_if_unset(instance, we_b, we_pb + "OUT_SEL_INV_IN1"); break;
            default: break;
            }
        }
        // Clock enables 0 and 1.
        {
            const std::string p = a ? "XSECMUX__XMUXS0A__XCE0__" : "XSECMUX__XMUXS0B__XCE0__";
            // Leims 28 to 31 are valid on either side, since both enables can arrive on either
            // port. Here the pass alone picks the multiplexer: leim 30 in the B pass sets xce0 of
            // the B half to CKEN_SEL_INV_CE0.
            const int32_t leim = leim_of(a ? 39 : 40);
            if (leim >= 28 && leim <= 31)
                set_if_unset(instance, a ? "xsecmux__xmuxs0a__xce0__m20k_cken" : "xsecmux__xmuxs0b__xce0__m20k_cken",
                             p + CKEN_SEL[leim - 28]);
            else if (leim != NO_LEIM)
                VX_INTERNAL_ERROR("Invalid CE0 found");
        }
        {
            const std::string p = a ? "XSECMUX__XMUXS0A__XCE1__" : "XSECMUX__XMUXS0B__XCE1__";
            // Same scheme for the second pair of enables, counted from 32: leim 33 is index 1,
            // CKEN_SEL_CE1.
            const int32_t leim = leim_of(a ? 41 : 42);
            if (leim >= 32 && leim <= 35)
                set_if_unset(instance, a ? "xsecmux__xmuxs0a__xce1__m20k_cken" : "xsecmux__xmuxs0b__xce1__m20k_cken",
                             p + CKEN_SEL[leim - 32]);
            else if (leim != NO_LEIM)
                VX_INTERNAL_ERROR("Invalid CE1 found");
        }
        // Clock.
        {
            const std::string p = a ? "XSECMUX__XMUXS0A__XCLK__" : "XSECMUX__XMUXS0B__XCLK__";
            // As with the clears, the range picks the half: CLOCK0 gives 0 to 3, CLOCK1 gives 4 to
            // 7. An unrouted clock writes nothing and leaves the setting to the defaults.
            const int32_t leim = leim_of(a ? CLOCK0 : CLOCK1);
            if (leim >= 0 && leim <= 3)
                set_if_unset(instance, "xsecmux__xmuxs0a__xclk__m20k_clk_sel_s0", p + CLK_SEL[leim]);
            else if (leim >= 4 && leim <= 7)
                set_if_unset(instance, "xsecmux__xmuxs0b__xclk__m20k_clk_sel_s0", p + CLK_SEL[leim - 4]);
            else if (leim != NO_LEIM)
                VX_INTERNAL_ERROR("Invalid CLK found");
        }
    }
}

// Selects the enable that gates each clock at stage s0. The setting belongs to the half on which
// the clock arrives and not to the port that uses it. When both ports run on the same clock they
// reach the same setting, and port A, which comes first, decides.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_s0_clock_inputs(DBCM_INSTANCE& instance) const {
    // Every leim outside the A set counts as b, so a slot without a clock, where port B is allowed
    // to have one, has to be thought of as a B-half write.
    auto half = [](int32_t leim) { return in_a_set(leim) ? std::string("a") : std::string("b"); };
    auto upper = [](const std::string& h) { return h == "a" ? std::string("A") : std::string("B"); };
    for (int i = 0; i < 2; ++i) {
        const PORT& port = m_ports[i];
        if (port.registered) {
            // A registered output needs a real clock. An unregistered one skips this block,
            // although its OUTCLK slot holds the core clock by now.
            VX_ASSERT_TEXT(is_clock(port.signals[OUTCLK].second), "outclk_phys == DB_CLOCK0 || outclk_phys == DB_CLOCK1");
            const std::string h = half(port.signals[OUTCLK].first);
            const int32_t enable = port.signals[OUTCLK_ENABLE].second;
            const char* sel = nullptr;
            // The output clock can be gated by 39 or 40 only. The enables 41 and 42, which the
            // other two clocks accept, are an error here.
            if (enable == 39 || enable == 40)
                sel = "OUT_SEL_IN1";
            else if (enable == NO_PORT)
                sel = "OUT_SEL_IN0";
            else
                VX_INTERNAL_ERROR("Invalid clock enable for OUTCLK");
            set_if_unset(instance, "xsecmux__xmuxs0" + h + "__xoutclk__m20k_3to1_sel",
                         "XSECMUX__XMUXS0" + upper(h) + "__XOUTCLK__" + sel);
        }
        // The input and core clocks choose their enable alike.
        auto three_to_one = [](int32_t enable, const char* error) -> const char* {
            // Both enables of a pair select the same input, since which routing port they came in
            // on was settled by the xce0 and xce1 multiplexers. With enable 42, for instance, the
            // result is OUT_SEL_IN2.
            if (enable == 39 || enable == 40) return "OUT_SEL_IN1";
            if (enable == 41 || enable == 42) return "OUT_SEL_IN2";
            if (enable == NO_PORT) return "OUT_SEL_IN0";
            VX_INTERNAL_ERROR(error);
        };
        // Port A must have an input clock in every RAM mode; port B may go without one, for
        // instance when it is not used. The core clock below follows the same rule.
        if (i == PORT_A)
            VX_ASSERT_TEXT(is_clock(port.signals[INCLK].second),
                           "iport == U2B2_XJ_M20K_PORT_B || inclk_phys == DB_CLOCK0 || inclk_phys == DB_CLOCK1");
        {
            const std::string h = half(port.signals[INCLK].first);
            set_if_unset(instance, "xsecmux__xmuxs0" + h + "__xinclk__m20k_3to1_sel",
                         "XSECMUX__XMUXS0" + upper(h) + "__XINCLK__" +
                             three_to_one(port.signals[INCLK_ENABLE].second, "Invalid clock enable for INCLK"));
        }
        if (i == PORT_A)
            VX_ASSERT_TEXT(is_clock(port.signals[CORECLK].second),
                           "iport == U2B2_XJ_M20K_PORT_B || coreclk_phys == DB_CLOCK0 || coreclk_phys == DB_CLOCK1");
        {
            const std::string h = half(port.signals[CORECLK].first);
            set_if_unset(instance, "xsecmux__xmuxs0" + h + "__xcoreclk__m20k_3to1_sel",
                         "XSECMUX__XMUXS0" + upper(h) + "__XCORECLK__" +
                             three_to_one(port.signals[CORECLK_ENABLE].second, "Invalid clock enable for CORECLK"));
        }
    }
}

// Stage s1 chooses, for every port and each of its four clocks, between the block's two clock
// lines. The line follows from the half on which the clock arrives. If port B's input clock is
// CLOCK0 on leim 1, the value is XSECMUX__XMUXS1B__XINCLK__CLK_SEL_CLK0.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_s1_clocks(DBCM_INSTANCE& instance) const {
    struct CLOCK_SIGNAL {
        SLOT slot;
        const char* element;  // "xoutclk"
        const char* upper;    // "XOUTCLK"
        const char* name;     // "OUTCLK"
        const char* bottom_error;
    };
    // Each row ties a slot to the spellings used in setting names, setting values and error texts,
    // so one loop can serve all four clocks.
    static const CLOCK_SIGNAL SIGNALS[4] = {{OUTCLK, "xoutclk", "XOUTCLK", "OUTCLK", "outclk_for_bot"},
                                            {DINCLK, "xdinclk", "XDINCLK", "DINCLK", "dinclk_for_bot"},
                                            {INCLK, "xinclk", "XINCLK", "INCLK", "inclk_for_bot"},
                                            {CORECLK, "xcoreclk", "XCORECLK", "CORECLK", "coreclk_for_bot"}};
    for (int i = 0; i < 2; ++i) {
        const PORT& port = m_ports[i];
        const bool a = i == PORT_A;
        u2b2_director_debug("s1_clk for port %d", i);
        u2b2_director_debug("s1_clk, outclk_phys = %d", static_cast<int>(port.signals[OUTCLK].second));
        u2b2_director_debug("s1_clk, coreclk_phys = %d", static_cast<int>(port.signals[CORECLK].second));
        u2b2_director_debug("s1_clk, inclk_phys = %d", static_cast<int>(port.signals[INCLK].second));
        u2b2_director_debug("s1_clk, dinclk_phys = %d", static_cast<int>(port.signals[DINCLK].second));
        u2b2_director_debug("s1_clk, outclk_leim = %d", static_cast<int>(port.signals[OUTCLK].first));
        u2b2_director_debug("s1_clk, coreclk_leim = %d", static_cast<int>(port.signals[CORECLK].first));
        u2b2_director_debug("s1_clk, inclk_leim = %d", static_cast<int>(port.signals[INCLK].first));
        u2b2_director_debug("s1_clk, dinclk_leim = %d", static_cast<int>(port.signals[DINCLK].first));
        for (const CLOCK_SIGNAL& c : SIGNALS) {
            const std::string setting =
                std::string("xsecmux__xmuxs1") + (a ? "a" : "b") + "__" + c.element + "__m20k_clk_sel_s1";
            const std::string prefix = std::string("XSECMUX__XMUXS1") + (a ? "A" : "B") + "__" + c.upper + "__";
            const SIGNAL& s = port.signals[c.slot];
            // A slot that holds a clock must also have a leim in one of the two sets. A clock that
            // is used but not routed therefore ends in the error below.
            if (is_clock(s.second)) {
                if (in_a_set(s.first))
                    set_if_unset(instance, setting, prefix + "CLK_SEL_CLK0");
                else if (in_b_set(s.first))
                    set_if_unset(instance, setting, prefix + "CLK_SEL_CLK1");
                else
                    VX_INTERNAL_ERROR(c.bottom_error);
                continue;
            }
            const std::string error = std::string("Invalid clock for Port ") + (a ? "A_" : "B_") + c.name;
            if (c.slot == OUTCLK) {
                const bool refused = a ? port.registered : (m_block.ram_mode == RAM_SINGLE_PORT && port.registered);
                if (refused) VX_INTERNAL_ERRORF("%s", error.c_str());
                set_if_unset(instance, setting, prefix + "CLK_SEL_CLK0");
            } else if (a) {
                // Port A may lack only its data clock, and only as a ROM, which has no data to
                // write. Nothing is set in that case, so the defaults decide.
                if (c.slot != DINCLK || m_block.ram_mode != RAM_ROM) VX_INTERNAL_ERRORF("%s", error.c_str());
            } else if (m_block.ram_mode != RAM_ROM && m_block.ram_mode != RAM_SINGLE_PORT) {
                VX_INTERNAL_ERRORF("%s", error.c_str());
            }
        }
    }
}

// Chooses between the two clear lines for the address and output clears of both ports, by the same
// A and B sets as the clocks.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_s1_clears(DBCM_INSTANCE& instance) const {
    for (int i = 0; i < 2; ++i) {
        const PORT& port = m_ports[i];
        const bool a = i == PORT_A;
        u2b2_director_debug("s1_clr for port %d", i);
        u2b2_director_debug("s1_clr, outclr_phys = %d", static_cast<int>(port.signals[OUTCLR].second));
        u2b2_director_debug("s1_clr, addclr_phys = %d", static_cast<int>(port.signals[ADDCLR].second));
        u2b2_director_debug("s1_clr, outclr_leim = %d", static_cast<int>(port.signals[OUTCLR].first));
        u2b2_director_debug("s1_clr, addclr_leim = %d", static_cast<int>(port.signals[ADDCLR].first));
        for (const SLOT slot : {ADDCLR, OUTCLR}) {
            const bool add = slot == ADDCLR;
            const std::string setting = std::string("xsecmux__xmuxs1") + (a ? "a" : "b") + (add ? "__xaddclr" : "__xoutclr") +
                                        "__m20k_clr_sel_s1";
            const std::string prefix = std::string("XSECMUX__XMUXS1") + (a ? "A" : "B") + (add ? "__XADDCLR__" : "__XOUTCLR__");
            const SIGNAL& s = port.signals[slot];
            if (s.second == NO_PORT) {
                set_if_unset(instance, setting, prefix + "CLR_SEL_CLR0");
                continue;
            }
            if (s.second != CLEAR0 && s.second != CLEAR1) {
                if (add) VX_INTERNAL_ERROR("addclr_phys == DB_CLEAR0 || addclr_phys == DB_CLEAR1");
                VX_INTERNAL_ERROR("outclr_phys == DB_CLEAR0 || outclr_phys == DB_CLEAR1");
            }
            if (in_a_set(s.first)) {
                set_if_unset(instance, setting, prefix + "CLR_SEL_CLR0");
            } else if (in_b_set(s.first) && !(a && add)) {
                set_if_unset(instance, setting, prefix + "CLR_SEL_CLR1");
            } else {
                const std::string error =
                    std::string("Invalid clear for Port ") + (a ? "A_" : "B_") + (add ? "ADDCLR" : "OUTCLR");
                VX_INTERNAL_ERRORF("%s", error.c_str());
            }
        }
    }
}

// ---- memory rows -----------------------------------------------------------------------------

void U2B2_XJ_M20K_TRANSLATOR_MODULE::write_eram_rows(DBCM_INSTANCE& instance) {
    // The opposite of the condition under which describe_block loads the contents. Returning here
    // leaves the zero rows that translate wrote.
    if (m_block.ram_mode != RAM_ROM && !m_block.initialized) {
        u2b2_director_debug("Exiting translate_eram_bitvec, RAM not initialized.");
        return;
    }
    // With a width mode of 0 on port A there is nothing to lay out, and the rows stay zero.
    const int32_t w = m_ports[PORT_A].width_mode;
    if (w > 0) {
        u2b2_director_debug("translate_eram_bitvec, addr_wide_offset = %d",
                            static_cast<int>(U2B2_RAM_UTIL::get_address_width_by_data_width_mode(w)));
        std::vector<VTL_BOOL_VECTOR> rows;
        build_eram_rows(m_contents, w, m_ports[PORT_B].width_mode, m_block.packed, m_block.ecc, &rows);
        const bool debug = msg_local_debug_is_on(MSG_D_LEVEL_2);
        // The r-th row built goes to the r-th name, so the name table has to be in row order and
        // at least as long as the list of rows.
        for (unsigned r = 0; r < rows.size(); ++r) {
            instance.set_bitvec(BCM_SYMBOL(U2B2_XJ_M20K_ERAM_ROWS[r]), rows[r]);
            if (debug) u2b2_director_debug("Row %d:  %s", static_cast<int>(r), bool_vector_to_string(rows[r]).c_str());
        }
    }
    // Releases the contents once written; they are not needed by a later step, and the next block
    // loads its own.
    m_contents = VTL_BOOL_VECTOR();
}

// Spreads the contents over the physical rows. The contents are stored bit by bit: all words' bit
// 0, then all words' bit 1, and so on, so bit b of word a is at (b << d) + a. With d = 10, bit 3
// of word 5 is at 3 * 1024 + 5 = 3077. A row holds several words, interleaved over its columns.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::build_eram_rows(const VTL_BOOL_VECTOR& contents, int32_t width_a,
                                                     int32_t width_b, bool packed, bool ecc,
                                                     std::vector<VTL_BOOL_VECTOR>* rows) {
    rows->assign(U2B2_XJ_M20K_NUM_ERAM_ROWS, VTL_BOOL_VECTOR(ROW_BITS));
    if (width_a <= 0) return;
    // Either layout has 160 positions per row, as 40 entries by 4 columns or as 20 entries by 8
    // columns. Port A's width chooses the layout for both halves.
    const bool w40 = width_a == 32 || width_a == 40;
    const int entries = w40 ? 40 : 20;
    const int columns = w40 ? 4 : 8;
    const int32_t* column_order = w40 ? U2B2_XJ_M20K_ERAM_C40 : U2B2_XJ_M20K_ERAM_C20;
    // A packed block gives 64 rows to each half, port A's first; an unpacked block fills 128 rows
    // in one pass.
    const int rows_per_pass = packed ? 64 : 128;
    const int passes = packed ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int32_t w = pass == 0 ? width_a : width_b;
        VX_ASSERT_TEXT(w > 0, "data width mode > 0");
        // A packed block's contents hold each half at half the depth, port
        // B's from the middle of the vector on (as the repacking lays them),
        // so the rows of each half count from that half's first word. Read
        // at the full depth from bit 0, port B's rows would take port A's
        // later literals and miss its own words.
        unsigned d = U2B2_RAM_UTIL::get_address_width_by_data_width_mode(static_cast<unsigned>(w));
        // The halved depth takes one address bit less. The guard matters because d is unsigned and
        // would wrap around from 0.
        if (packed && d > 0) --d;
        const int64_t start = pass == 0 ? 0 : CONTENT_BITS / 2;
        // Widths divisible by 5 use every position of the row, the others leave some unused, which
        // their tables mark with negative entries. Hence 128 data bits per row for the latter:
        // width 8 gives 16 words per row.
        const bool five = w % 5 == 0;
        const int32_t* table = five ? (w40 ? U2B2_XJ_M20K_ERAM_T3 : U2B2_XJ_M20K_ERAM_T1)
                                    : (w40 ? U2B2_XJ_M20K_ERAM_T4 : U2B2_XJ_M20K_ERAM_T2);
        const int words_per_row = five ? ROW_BITS / w : 128 / w;
        // The columns share the row's words evenly. Entries per column over
        // the width would count the unused entries of the 16-bit table too:
        // for widths 1, 2 and 4 that steps 20 / w words, skipping a fifth of
        // the words and running into the next row's words.
        const int column_step = words_per_row / columns;
        // Per used entry: its row bit (without the column) and its contents index in row 0, column 0.
        std::vector<std::pair<uint32_t, int64_t>> used;
        for (int k = 0; k < entries; ++k) {
            if (table[k] < 0) continue;
            // An entry counts through the bits of neighbouring words: the remainder is the bit
            // within the word, the quotient the number of words further on. At width 4 an entry of
            // 14 means bit 2 of the word 3 places on.
            int64_t bit = table[k] % w, offset = table[k] / w;
            if (w == 32 && table == U2B2_XJ_M20K_ERAM_T4) {
                // The x32 table names the upper 16 bits 20 to 35 (its entries
                // skip 16 to 19, as the x40 layout's positions do): word bit
                // v - 4 of the column's own word. Taken modulo 32 they would
                // drop bits 16 to 19 and repeat the next word's bits 0 to 3.
                bit = table[k] < 20 ? table[k] : table[k] - 4;
                offset = 0;
            }
            // Works out once what doesn't depend on row or column; the loops below add just the
            // column to the row bit and the word number to the contents index.
            used.emplace_back(static_cast<uint32_t>(k * columns), (bit << d) + offset);
        }
        for (int r = 0; r < rows_per_pass; ++r) {
            VTL_BOOL_VECTOR& row = (*rows)[static_cast<std::size_t>(pass * rows_per_pass + r)];
            for (int c = 0; c < columns; ++c) {
                // The first word held by this column in this row. At width 8 there are 16 words
                // per row and a column step of 2, so row 2, column 3 begins at word 3 * 2 + 2 * 16
                // = 38.
                const int64_t base =
                    start + static_cast<int64_t>(c) * column_step + static_cast<int64_t>(r) * words_per_row;
                for (const auto& u : used) {
                    const int64_t index = u.second + base;
                    // Contents beyond the vector hold no data: those row bits stay 0.
                    if (index < static_cast<int64_t>(contents.size()) && contents.test(static_cast<uint32_t>(index)))
                        row.set(u.first + static_cast<uint32_t>(column_order[c]));
                }
            }
            // Runs once all columns of the row are filled, because the encoder reads the data bits
            // back out of the row. Width 40 has no free positions for check bits, so just the
            // 32-bit layout is encoded.
            if (ecc && width_a == 32) encode_ecc_row(row);
        }
    }
}

// Rewrites each of the row's four columns as a 40-bit code word: 32 data bits and 8 check bits.
// The check bits sit at positions 3, 8, 13 and so on up to 38, with data in the others.
void U2B2_XJ_M20K_TRANSLATOR_MODULE::encode_ecc_row(VTL_BOOL_VECTOR& row) {
    for (uint32_t c = 0; c < 4; ++c) {
        // The column's data bits, in the order of the x32 placement's used entries.
        uint64_t data[32];
        int n = 0;
        // All data bits of the column are read before any is written back, since the code word
        // covers the same row bits. The array has room for 32, so the table must have exactly that
        // many used entries.
        for (int k = 0; k < 40; ++k)
            if (U2B2_XJ_M20K_ERAM_T4[k] >= 0) data[n++] = row.test(static_cast<uint32_t>(4 * k) + c) ? 1 : 0;
        uint64_t codeword = 0;
        n = 0;
        // Leaves out every position with remainder 3, which keeps 32 of 40: data bits 0, 1 and 2
        // stay at 0, 1 and 2, and data bit 3 moves to 4.
        for (int i = 0; i < 40; ++i)
            if (i % 5 != 3) codeword |= data[n++] << i;
        // Each check bit is the parity of the positions its matrix row selects, with its own
        // position masked out. The bits are added in rising order, so a row that selects an
        // earlier check position counts the value already set there.
        for (int j = 0; j < 8; ++j) {
            const int at = 5 * j + 3;
            const uint64_t sum = codeword & U2B2_XJ_M20K_ECC_MATRIX[j] & ~(1ull << at);
            if (__builtin_popcountll(sum) & 1) codeword |= 1ull << at;
        }
        // Code word bit k goes to row bit 4 * k + c, replacing the earlier placement. For column
        // 2, the check bit at position 8 lands on row bit 34. set_value also clears bits, which is
        // needed where old data was 1 and the code word has 0.
        for (int k = 0; k < 40; ++k) {
            const uint32_t bit = static_cast<uint32_t>(4 * k) + c;
            row.set_value(bit, ((codeword >> k) & 1) != 0);
        }
    }
}
