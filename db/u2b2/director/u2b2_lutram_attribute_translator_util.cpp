// The value selection of the memory-mode attribute translation.
#include "u2b2_lutram_attribute_translator_util.h"

#include <cstdio>

#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_lutram_config_helper.h"

namespace {

using PORT_INFO = U2B2_LUTRAM_SLICE_PORT_INFO;

// Port-type numbers, cast to the port enums where used. CLOCK0 with ENABLE0 decides whether a
// slice writes; CLOCK1 with ENABLE2 decides whether its output is registered. The pairs therefore
// do not match by number.
constexpr int CLEAR = 6, CLOCK0 = 33, CLOCK1 = 34, ENABLE0 = 39, ENABLE1 = 40, ENABLE2 = 41;
constexpr int DATA_OUTPUT = 42;

DB_INPUT_PORT_TYPE in(int type) { return static_cast<DB_INPUT_PORT_TYPE>(type); }

// slice_mode returns one of these two strings and nothing else, so is_role_x can tell the modes
// apart by testing for T1_B0 alone.
const char* const T1_B0 = "LUTRAM_32DEEP_T1_B0";
const char* const T0_B1 = "LUTRAM_32DEEP_T0_B1";

// The format reaches snprintf unchecked by the compiler, so it must hold exactly one %u. Results
// longer than 63 characters are cut.
std::string format_index(const char* format, unsigned index) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, index);
    return buffer;
}

// Applied to clocks only. An enable on path 11 or 12 is not settled by its path and also needs
// query_atom_port.
bool held_path(int path) { return path == 10 || path == 11 || path == 12; }

}  // namespace

// The netlist is borrowed from the config's bridge. Each link of the chain is asserted, so callers
// use the result without a null test.
const U2B2_NETLIST::NETLIST* U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::atom_netlist() const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(m_config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
    return bridge->m_atom_netlist;
}

// The first call for a slice below NUM_SLICES reads all 20 atom ids at once; later changes to
// ATOM_ID are not seen. Higher slice numbers bypass the cache and are read each time. Like the
// other caches this one is filled from a const method, so sharing one object between threads needs
// outside locking.
int U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::slice_atom(unsigned slice) const {
    if (slice >= NUM_SLICES) return U2B2_LUTRAM_CONFIG_HELPER().get_slice_int_property(m_config, slice, "ATOM_ID");
    if (!m_slices_read) {
        const U2B2_LUTRAM_CONFIG_HELPER helper;
        for (unsigned s = 0; s < NUM_SLICES; ++s) m_slice_atoms[s] = helper.get_slice_int_property(m_config, s, "ATOM_ID");
        // Set only after the whole loop, so the array is never taken as read while partly filled.
        m_slices_read = true;
    }
    return m_slice_atoms[slice];
}

// The clear, clock and enable getters for the whole block take their answer from this one slice's
// atom; -1 means the block is empty and they fall back to defaults.
int U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::first_used_slice() const {
    for (unsigned s = 0; s < NUM_SLICES; ++s)
        if (slice_has_atom(s)) return static_cast<int>(s);
    return -1;
}

// Cached per atom and input type, always for index 0 of the port. The atom must not be -1, because
// it is cast to unsigned for the lookup.
int U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::input_path(int atom, int port) const {
    const auto key = std::make_pair(atom, port);
    const auto found = m_paths.find(key);
    if (found != m_paths.end()) return found->second;
    const int path = U2B2_LUTRAM_CONFIG_HELPER().get_port_path_info(m_config, static_cast<unsigned>(atom), in(port), 0);
    m_paths.emplace(key, path);
    return path;
}

// ---- atom and port tests -------------------------------------------------------------------------

bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::query_atom_port(int atom, DB_INPUT_PORT_TYPE port) const {
    // Fetched before the -1 test, so a missing config or netlist is reported even for an empty
    // slice.
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist();
    if (atom == -1) return false;
    U2B2_NETLIST::NODE_PTR node = netlist->get_node(static_cast<unsigned>(atom));
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    return node->atom_query_1(port);
}

// Unlike query_atom_port, this asserts on atom -1 instead of returning false, so callers must
// first find a used slice.
bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::is_input_inverted(int atom, DB_INPUT_PORT_TYPE port) const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    VX_ASSERT_TEXT(atom != -1, "atom_id != -1");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist();
    U2B2_NETLIST::NODE_PTR node = netlist->get_node(static_cast<unsigned>(atom));
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    const ITERM_SYMBOL type(U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(port));
    U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(type, 0);
    if (!term.get() || !term->is_connected()) return false;
    // A constant input has no inverter to look at, so its level is compared with atom_query_2. VCC
    // with a false query counts as inverted, VCC with a true one does not; for ground it is the
    // reverse.
    if (term->is_vcc_or_gnd()) return term->is_vcc() != node->atom_query_2(port);
    return term->is_inverted();
}

// An unbound port counts as held. Paths 11 and 12 are opposites: 11 is held when query_atom_port
// is true, 12 when it is false. Any other path is not held, and neither is an empty slice.
bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::is_port_held(unsigned slice, DB_INPUT_PORT_TYPE port) const {
    const int atom = slice_atom(slice);
    if (atom == -1) return false;
    const int path = input_path(atom, port);
    if (path == PORT_INFO::LCB_UNBOUND) return true;
    if (path == 11 || path == 12) return (path == 11) == query_atom_port(atom, port);
    return false;
}

// Despite the name, get_register_clock and get_leout also call this with CLOCK1 and ENABLE2 to ask
// whether the output register is in use. A held clock settles the answer as false before the
// enable is looked at.
bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::uses_write_port(unsigned slice, DB_INPUT_PORT_TYPE clock,
                                                            DB_INPUT_PORT_TYPE enable) const {
    const int atom = slice_atom(slice);
    if (atom == -1) return false;
    if (held_path(input_path(atom, clock))) return false;
    const int le = input_path(atom, enable);
    if (le == PORT_INFO::LCB_UNBOUND) return true;
    // Path 11 with a true query, or 12 with a false one, leaves the port in use; the other two
    // combinations switch it off. Ordinary paths fall through to true.
    if (le == 11 || le == 12) return (le == 11) == query_atom_port(atom, enable);
    return true;
}

// ---- per ALE -------------------------------------------------------------------------------------

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::slice_mode(unsigned slice) const {
    const int atom = slice_atom(slice);
    bool a = false, b = false;
    if (atom != -1) {
        const U2B2_LUTRAM_CONFIG_HELPER helper;
        const int d = helper.get_port_path_info(m_config, static_cast<unsigned>(atom),
                                                static_cast<DB_OUTPUT_PORT_TYPE>(DATA_OUTPUT), 0);
        VX_ASSERT_TEXT(d != PORT_INFO::LE_OUTPUT_INVALID,
                       "leout_type != U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_INVALID");
        // Output path 0 sets both flags, 1 only a, 3 only b, and other valid paths neither. Since
        // the result tests a != b, paths 1 and 3 give T0_B1, while path 0 and an empty slice give
        // T1_B0.
        a = d == 0 || d == 1;
        if (a) {
            const int ble_from_atom = helper.get_atom_int_property(m_config, static_cast<unsigned>(atom), "BLE");
            VX_ASSERT_TEXT(ble_from_atom == 0, "ble_from_atom == 0");
        }
        b = d == 0 || d == 3;
    }
    return a != b ? T0_B1 : T1_B0;
}

// The even slice of the pair decides; the odd one is consulted only if occupied and must agree,
// because the ALE has a single mode. ALE 3 compares slices 6 and 7. The mode is cached after that
// check, so a mismatch is never stored.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_lut_mode(unsigned ale) const {
    if (ale < NUM_ALES && !m_lut_modes[ale].empty()) return m_lut_modes[ale];
    const std::string physical_mode_setting = slice_mode(2 * ale);
    if (slice_has_atom(2 * ale + 1)) {
        const std::string neighbor_physical_mode_setting = slice_mode(2 * ale + 1);
        VX_ASSERT_TEXT(physical_mode_setting == neighbor_physical_mode_setting,
                       "physical_mode_setting == neighbor_physical_mode_setting");
    }
    if (ale < NUM_ALES) m_lut_modes[ale] = physical_mode_setting;
    return physical_mode_setting;
}

// Bit i moves to depth - 1 - i, where the depth is 2 to the power of the address-line count. With
// 3 lines the depth is 8 and bit 2 lands on bit 5; with 5 lines bit 0 lands on bit 31.
uint64_t U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_ram_contents(const U2B2_NETLIST::NODE* node,
                                                                 bool lutram_mode) const {
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    const VTL_BOOL_VECTOR bits = node->get_cga_bits_alt(0);
    const int code = node->get_cga_int_alt(128);
    const unsigned size = bits.size();
    VX_ASSERT_TEXT(size <= static_cast<unsigned int>(lutram_mode ? 0x40 : 0x20),
                   "size <= static_cast<unsigned int>(lutram_mode ? 0x40 : 0x20)");
    // Checked before the shift below, which a negative count would make undefined. Six lines give
    // the largest depth, 64, which still fits the result.
    if (code < 0 || code > 6) VX_INTERNAL_ERROR("unrecognized number of address lines for LUTRAM");
    const unsigned depth = 1u << code;
    uint64_t result = 0;
    for (unsigned i = 0; i < size; ++i) {
        if (!bits.test(i)) continue;
        // A word beyond the depth has no place in the reversed contents.
        if (i >= depth) VX_INTERNAL_ERRORF("LUTRAM contents bit %u is set beyond the memory depth %u", i, depth);
        // The constant must be 64 bits wide, since a depth of 64 shifts by up to 63.
        result |= 1ull << ((depth - 1 - i) % 64);
    }
    return result;
}

// Slice_a fills mask bits 0 to 31 and slice_b bits 32 to 63. A node may be null only if its slice
// has no atom; an empty slice contributes zeros, which the final inversion turns into ones.
VTL_BOOL_VECTOR U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::combine_lut_mask(const U2B2_NETLIST::NODE* node_a,
                                                                        const U2B2_NETLIST::NODE* node_b,
                                                                        unsigned slice_a, unsigned slice_b) const {
    uint64_t low = 0, high = 0;
    bool write = false;
    const bool has_a = slice_has_atom(slice_a), has_b = slice_has_atom(slice_b);
    if (has_a) {
        VX_ASSERT_TEXT(node_a != nullptr, "node != NULL");
        // More than 5 address lines would mean more than 32 words, which do not fit one half of
        // the mask.
        if (node_a->get_cga_int_alt(128) > 5)
            VX_INTERNAL_ERROR("don't know how to handle address width for LUTRAM atom");
        low = get_ram_contents(node_a, false);
        write = uses_write_port(slice_a, in(CLOCK0), in(ENABLE0));
    }
    if (has_b) {
        VX_ASSERT_TEXT(node_b != nullptr, "node != NULL");
        if (node_b->get_cga_int_alt(128) > 5)
            VX_INTERNAL_ERROR("don't know how to handle address width for LUTRAM atom");
        high = get_ram_contents(node_b, false);
        const bool uses_write_port_lutram0 = write;
        const bool uses_write_port_lutram1 = uses_write_port(slice_b, in(CLOCK0), in(ENABLE0));
        // One decision about the address exchange covers the whole ALE, so two occupied slices may
        // not differ in write use.
        VX_ASSERT_TEXT(uses_write_port_lutram0 == uses_write_port_lutram1,
                       "uses_write_port_lutram0 == uses_write_port_lutram1");
        write = uses_write_port_lutram1;
    }
    if (!write) {
        // A ROM ALE reads its upper half with address bits 2 and 3 exchanged.
        uint64_t permuted = 0;
        for (unsigned j = 0; j < 32; ++j) {
            if (!((high >> j) & 1u)) continue;
            const unsigned b2 = (j >> 2) & 1u, b3 = (j >> 3) & 1u;
            // Clears bits 2 and 3 of the index and puts them back swapped: 4 becomes 8, 8 becomes
            // 4, while 12 and 3 stay put.
            const unsigned k = (j & ~0xCu) | (b2 << 3) | (b3 << 2);
            permuted |= 1ull << k;
        }
        high = permuted;
    }
    // The mask is stored inverted, so a set memory bit becomes a cleared mask bit. For a 32-word
    // atom in slice_a, word 0 set gives bit 31 of low, hence mask bit 31 is 0. An ALE with no
    // atoms yields 64 ones.
    const uint64_t word = ~((high << 32) | (low & 0xFFFFFFFFull));
    VTL_BOOL_VECTOR mask(64);
    for (unsigned i = 0; i < 64; ++i) mask.set_value(i, ((word >> i) & 1u) != 0);
    return mask;
}

VTL_BOOL_VECTOR U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_lut_mask(unsigned ale) const {
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist();
    const int a = slice_atom(2 * ale), b = slice_atom(2 * ale + 1);
    // Declared outside the ifs so that the node pointers stay alive while combine_lut_mask uses
    // the raw pointers taken from them.
    U2B2_NETLIST::NODE_PTR node_a, node_b;
    if (a != -1) node_a = netlist->get_node(static_cast<unsigned>(a));
    if (b != -1) node_b = netlist->get_node(static_cast<unsigned>(b));
    return combine_lut_mask(node_a.get(), node_b.get(), 2 * ale, 2 * ale + 1);
}

// ---- per slice -----------------------------------------------------------------------------------

bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::is_role_x(unsigned slice, unsigned parity) const {
    // True for parity 0 in mode T1_B0 and for nonzero parity in mode T0_B1. The register mode,
    // clock and clear all go through this test, which keeps the three consistent for one register.
    return (get_lut_mode(slice / 2) == T1_B0) == (parity == 0);
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_register_mode(unsigned slice, unsigned parity,
                                                                     unsigned tbff) const {
    // The role picks REG for tbff 0 and PKREG otherwise; the opposite role swaps them. In T1_B0,
    // parity 0 gives REG_LUTOUT0 and then PKREG_NOSCLR.
    const bool x = is_role_x(slice, parity);
    if (tbff == 0) return x ? "REG_LUTOUT0" : "PKREG_NOSCLR0";
    return x ? "PKREG_NOSCLR" : "REG_LUTOUT";
}

// Only the role-x side depends on the slice's use; the other side gets NCLK_0 even if the slice is
// empty.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_register_clock(unsigned slice, unsigned parity) const {
    if (!is_role_x(slice, parity)) return "NCLK_0";
    return uses_write_port(slice, in(CLOCK1), in(ENABLE2)) ? "NCLK_2" : "DISABLE_REG";
}

// True for the paths that get_lab_clear_source assigns to source 0, false for those of source 1.
// An empty slice is false too, but an occupied one with any other path, including an absent clear,
// is an internal error.
bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::clear_flag(unsigned slice) const {
    const int atom = slice_atom(slice);
    if (atom == -1) return false;
    const int path = input_path(atom, CLEAR);
    if (path == 1 || path == 8 || path == 10) return true;
    if (path == 5 || path == 9) return false;
    VX_INTERNAL_ERRORF("Unexpected lcb_port_path on clear port (%d)", path);
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_register_clear(unsigned slice, unsigned parity) const {
    const bool flag = clear_flag(slice);
    if (is_role_x(slice, parity)) return flag ? "CLR0" : "CLR1";
    return flag ? "CLR1" : "CLR0";
}

// Uses the same clock and enable test as get_register_clock, so a registered output is chosen
// exactly when the role-x register is clocked by NCLK_2.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_leout(unsigned slice, unsigned index) const {
    VX_ASSERT_TEXT(index <= 1, "index <= 1");
    if (uses_write_port(slice, in(CLOCK1), in(ENABLE2))) return index == 0 ? "REGOUT_TBFF0" : "REGOUT_TBFF1";
    return index == 0 ? "NLUTOUT_TBFF0" : "NLUTOUT_TBFF1";
}

// ---- block-wide ----------------------------------------------------------------------------------

bool U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::block_uses_write_port() const {
    // Scans the slices once and stops at the first that writes; a single writing slice makes the
    // whole block a RAM. An empty block counts as ROM. The three getters below share this answer,
    // so mode and voltages switch together.
    if (m_write_use < 0) {
        m_write_use = 0;
        for (unsigned s = 0; s < NUM_SLICES && !m_write_use; ++s)
            if (slice_has_atom(s) && uses_write_port(s, in(CLOCK0), in(ENABLE0))) m_write_use = 1;
    }
    return m_write_use == 1;
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_secmux_lutram() const {
    return block_uses_write_port() ? "LUTRAM_32_DEEP" : "ROM_32_DEEP";
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_mcrg_voltage() const {
    return block_uses_write_port() ? "MCRG_VCCL" : "MCRG_VCCHG";
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_maddg_voltage() const {
    return block_uses_write_port() ? "RAM_MODE_VCCL" : "LUT_MODE";
}

// Both names are worked out whatever the index, and the clear path changes at most one; the other
// keeps its default. Path 8 with a non-inverted clear gives LABCLKC_INV for index 0 and LSIMF for
// index 1.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_lab_clear_source(unsigned index) const {
    std::string source0 = "LSIMB", source1 = "LSIMF";
    const int first = first_used_slice();
    if (first != -1) {
        const int atom = slice_atom(static_cast<unsigned>(first));
        const int l = input_path(atom, CLEAR);
        // A non-inverted clear selects the _INV name and an inverted one the plain name. The
        // unbound test comes first, so no inversion is looked up for an unbound port.
        if (l != PORT_INFO::LCB_UNBOUND && !is_input_inverted(atom, in(CLEAR))) {
            if (l == 1)
                source0 = "LSIMB_INV";
            else if (l == 8)
                source0 = "LABCLKC_INV";
            else if (l == 5)
                source1 = "LSIMF_INV";
            else if (l == 9)
                source1 = "LABCLKD_INV";
            else
                VX_INTERNAL_ERRORF("Unexpected lcb_port_path on clear port type (%d)", l);
        } else {
            if (l == 1)
                source0 = "LSIMB";
            else if (l == 8 || l == 10)
                source0 = "LABCLKC";
            else if (l == 5)
                source1 = "LSIMF";
            else if (l == 9)
                source1 = "LABCLKD";
            else
                VX_INTERNAL_ERROR("Unexpected lcb_port_path on clock port");
        }
    }
    if (index == 0) return source0;
    if (index == 1) return source1;
    VX_INTERNAL_ERROR("Unexpected index on clock port");
}

// Index 1 maps to ENABLE2 and index 2 to ENABLE1, so indexes do not follow the port numbers. The
// assertion must precede the array access.
DB_INPUT_PORT_TYPE U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::enable_type(unsigned index) {
    static const int kTypes[3] = {ENABLE0, ENABLE2, ENABLE1};
    const unsigned num_clkena_parameters = 3;
    VX_ASSERT_TEXT(index < num_clkena_parameters, "enable_port_index < num_clkena_parameters");
    return in(kTypes[index]);
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_smxclk_ens(unsigned index) const {
    static const char* const kNames[3] = {"LSIMC", "LSIMB", "LSIME"};
    const DB_INPUT_PORT_TYPE type = enable_type(index);
    const int first = first_used_slice();
    if (first == -1) return "";
    const int atom = slice_atom(static_cast<unsigned>(first));
    // A held enable takes the _INV name whatever its pin polarity. Otherwise the suffix appears
    // when the input is not inverted, so only an active, inverted enable gets the plain name.
    const bool inverted_name = is_port_held(static_cast<unsigned>(first), type) || !is_input_inverted(atom, type);
    return std::string(kNames[index]) + (inverted_name ? "_INV" : "");
}

// Paths 0 and 6 share line A, and 3 and 7 share line B. Which of each pair feeds the line is told
// apart by get_rsmux_sel6 and get_rsmux_sel3.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_lcb_clock_name(int path) {
    if (path == 0 || path == 6) return "LABCLKA";
    if (path == 3 || path == 7) return "LABCLKB";
    VX_INTERNAL_ERROR("Unexpected lcb_port_path on smxclk port");
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_smxclk_inputs(unsigned index) const {
    std::string name = "LABCLKA";
    bool inverted = false;
    const int first = first_used_slice();
    if (first != -1) {
        const int atom = slice_atom(static_cast<unsigned>(first));
        int c1 = input_path(atom, CLOCK0), c2 = input_path(atom, CLOCK1);
        // An unbound clock is given the line the other clock leaves free, so the two do not
        // collide. With both unbound, the first takes A and the second B; if the second already
        // sits on A, the first moves to B.
        if (c1 == PORT_INFO::LCB_UNBOUND) {
            c1 = PORT_INFO::LCB_LABCLKA;
            if (c2 == PORT_INFO::LCB_UNBOUND)
                c2 = PORT_INFO::LCB_LABCLKB;
            else if (c2 == PORT_INFO::LCB_LSIMA || c2 == PORT_INFO::LCB_LABCLKA)
                c1 = PORT_INFO::LCB_LABCLKB;
        } else if (c2 == PORT_INFO::LCB_UNBOUND) {
            c2 = PORT_INFO::LCB_LABCLKB;
            // The mirror case: the second clock defaults to B and yields to A when the first clock
            // occupies B.
            if (c1 == PORT_INFO::LCB_LSIMD || c1 == PORT_INFO::LCB_LABCLKB) c2 = PORT_INFO::LCB_LABCLKA;
        }
        if (index == 0) {
            name = get_lcb_clock_name(c1);
            inverted = is_input_inverted(atom, in(CLOCK0));
        } else if (index == 1) {
            name = get_lcb_clock_name(c1);
            // Indexes 0 and 1 carry the same clock in opposite polarity. With CLOCK0 on line A and
            // not inverted, they read LABCLKA0 and LABCLKA_INV1; index 2 follows CLOCK1 alone.
            inverted = !is_input_inverted(atom, in(CLOCK0));
        } else if (index == 2) {
            name = get_lcb_clock_name(c2);
            inverted = is_input_inverted(atom, in(CLOCK1));
        }
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, inverted ? "%s_INV%u" : "%s%u", name.c_str(), index);
    return buffer;
}

// Uses the enable_type mapping, so index 1 reports on ENABLE2: DISLABCLK1_ENS when it is held,
// ENLABCLK1_ENS otherwise.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_labclk_ens(unsigned index) const {
    const DB_INPUT_PORT_TYPE type = enable_type(index);
    const int first = first_used_slice();
    if (first == -1) return "";
    return format_index(is_port_held(static_cast<unsigned>(first), type) ? "DISLABCLK%u_ENS" : "ENLABCLK%u_ENS",
                        index);
}

// Makes the same decision as get_labclk_ens for the same index, only without the number in the
// name; the two must stay in step.
std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_clkgen_labclk_ens(unsigned index) const {
    const DB_INPUT_PORT_TYPE type = enable_type(index);
    const int first = first_used_slice();
    if (first == -1) return "";
    return is_port_held(static_cast<unsigned>(first), type) ? "DISLABCLK_ENS" : "ENLABCLK_ENS";
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_rsmux_sel6() const {
    const int first = first_used_slice();
    if (first == -1) return "LCLKA";
    const int atom = slice_atom(static_cast<unsigned>(first));
    // Either clock on path 0 is enough to select LSIMA, since both clocks share line A's selector.
    return input_path(atom, CLOCK0) == 0 || input_path(atom, CLOCK1) == 0 ? "LSIMA" : "LCLKA";
}

std::string U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::get_rsmux_sel3() const {
    const int first = first_used_slice();
    if (first == -1) return "LCLKB";
    const int atom = slice_atom(static_cast<unsigned>(first));
    // The counterpart for line B: path 3 on either clock selects LSIMD, while path 7 leaves LCLKB.
    return input_path(atom, CLOCK0) == 3 || input_path(atom, CLOCK1) == 3 ? "LSIMD" : "LCLKB";
}
