// The memory-atom queries and the repacking of a memory block's contents.
#include "u2b2_ram_util.h"

#include <string>

#include "netlistcore_ram.h"
#include "startupopts.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "vgl_types.h"

namespace {

using NODE_PTR = U2B2_RAM_UTIL::NODE_PTR;

// Cell-parameter keys of the memory atoms.
constexpr int KEY_ADDRESS_WIDTH = 2;
constexpr int KEY_BYTE_ENABLE_WIDTH = 3;
constexpr int KEY_DATA_WIDTH = 5;
constexpr int KEY_DATA_WIDTH_MODE = 6;
constexpr int KEY_FIRST_ADDRESS = 7;
constexpr int KEY_LAST_ADDRESS = 8;
constexpr int KEY_PHYSICAL_PORT = 27;
constexpr int KEY_CONTENT_VIEW = 28;
constexpr int KEY_ECC_PIPELINE_STAGE = 184;
constexpr int KEY_BIST_ENABLE = 185;
// Keys are numbered per accessor, so equal numbers do not clash: flags are read with
// get_cga_bits_at, contents with get_cga_bits and slices with get_ram_slice_info. In the same way
// 3 serves both the byte-enable width and the LUTRAM slice.
constexpr int KEY_FLAGS = 0;
constexpr int KEY_CONTENT = 0;
constexpr int KEY_LUTRAM_SLICE = 3;
constexpr int KEY_RAM_SLICE = 0;

constexpr CDB_RAM_PORT_ENUM A = CDB_RAM_PORT_A;
constexpr CDB_RAM_PORT_ENUM B = CDB_RAM_PORT_B;

// Plain casts without a range check, so that the queries below can name flags and ports by number.
// The caller answers for the number being a member.
inline CDB_RAM_FLAG_ENUM flag(int n) { return static_cast<CDB_RAM_FLAG_ENUM>(n); }
inline DB_INPUT_PORT_TYPE in_port(int n) { return static_cast<DB_INPUT_PORT_TYPE>(n); }

// The port selects the element of a per-port parameter. A negative stored value would come back as
// a large unsigned one.
unsigned int_at(const NODE_PTR& node, int key, CDB_RAM_PORT_ENUM port) {
    return static_cast<unsigned>(node->get_cga_int_at(key, static_cast<int>(port)));
}

// Takes no port: these parameters hold one value for the whole atom.
int enum_of(const NODE_PTR& node, int key) {
    return node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(key)).get_value();
}

// Each flag test reads the port's flags afresh.
bool has(const NODE_PTR& node, CDB_RAM_PORT_ENUM port, int n) {
    // Going through ram_mode_is keeps its check, so a number equal to CDB_RAM_FLAG_INVALID ends in
    // an internal error, not in false.
    return U2B2_RAM_UTIL::ram_mode_is(node, port, flag(n));
}

// Port B has an address of its own (flag 3 or 29 on port A).
bool port_b_in_use(const NODE_PTR& node) { return has(node, A, 3) || has(node, A, 29); }

// Asks the configuration at each call. The repacking therefore keeps the answer in a local for its
// loops, while set_mif asks once per literal.
bool ram_block_debug() { return cfg_is_on("u2b2_ram_block_debug"); }

// Rows of 256 bits, bit 255 of a row first; positions past the end print '0'.
void dump_bits(const char* label, const VTL_BOOL_VECTOR& bits) {
    // 300 bits print as two rows: bit 0 is the last character of row 0, bit 256 the last of row 1,
    // and the first 212 characters of row 1 are padding. An empty vector prints nothing.
    const uint32_t n = bits.size();
    std::string row(256, '0');
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t column = i % 256;
        row[255 - column] = bits.test(i) ? '1' : '0';
        // A row goes out when it is full or the bits end. Refilling it with '0' keeps bits of the
        // previous row out of a short last one.
        if (column == 255 || i + 1 == n) {
            u2b2_netlist_debug("pre_process: %s Row %d:  %s", label, static_cast<int>(i / 256), row.c_str());
            row.assign(256, '0');
        }
    }
}

}  // namespace

unsigned U2B2_RAM_UTIL::get_address_width(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return int_at(node, KEY_ADDRESS_WIDTH, port);
}
unsigned U2B2_RAM_UTIL::get_byte_enable_width(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return int_at(node, KEY_BYTE_ENABLE_WIDTH, port);
}
unsigned U2B2_RAM_UTIL::get_data_width(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return int_at(node, KEY_DATA_WIDTH, port);
}
unsigned U2B2_RAM_UTIL::get_data_width_mode(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return int_at(node, KEY_DATA_WIDTH_MODE, port);
}
unsigned U2B2_RAM_UTIL::get_first_address(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return int_at(node, KEY_FIRST_ADDRESS, port);
}
unsigned U2B2_RAM_UTIL::get_last_address(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return int_at(node, KEY_LAST_ADDRESS, port);
}
CDB_RAM_PORT_ENUM U2B2_RAM_UTIL::get_physical_port(const NODE_PTR& node) {
    return static_cast<CDB_RAM_PORT_ENUM>(enum_of(node, KEY_PHYSICAL_PORT));
}
// Names the port whose parameters describe the contents, which can differ from the physical port.
// The repacking takes data width and addresses from this view, but picks the half of the block by
// the physical port.
CDB_RAM_PORT_ENUM U2B2_RAM_UTIL::get_content_view(const NODE_PTR& node) {
    return static_cast<CDB_RAM_PORT_ENUM>(enum_of(node, KEY_CONTENT_VIEW));
}
CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM U2B2_RAM_UTIL::get_ecc_pipeline_stage_enabled(const NODE_PTR& node) {
    return static_cast<CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM>(enum_of(node, KEY_ECC_PIPELINE_STAGE));
}
VTL_BOOL_VECTOR U2B2_RAM_UTIL::get_content(const NODE_PTR& node) { return node->get_cga_bits(KEY_CONTENT); }

// Wraps the port's flag bits anew at each call; every flag test in this class ends up here.
U2B2_RAM_UTIL::RAM_FLAGS U2B2_RAM_UTIL::get_ram_mode_by_value(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    return RAM_FLAGS(node->get_cga_bits_at(KEY_FLAGS, static_cast<int>(port)));
}

CDB_BIST_ENA_ENUM U2B2_RAM_UTIL::get_bist_ena(const NODE_PTR& node) {
    static const bool allowed = cfg_is_on("m20k_allow_use_of_bist_feature");
    if (!allowed) return static_cast<CDB_BIST_ENA_ENUM>(1);
    return static_cast<CDB_BIST_ENA_ENUM>(enum_of(node, KEY_BIST_ENABLE));
}

unsigned U2B2_RAM_UTIL::get_address_width_by_data_width_mode(unsigned mode) {
    // Two raised to the result is the number of words at that data width: mode 8 gives 11, so 2048
    // words of 8 bits, and mode 10 has the same 2048 words. Mode 0 stands for an unused side and
    // gives 0. A mode outside the list is an internal error.
    switch (mode) {
        case 0: return 0;
        case 1: return 14;
        case 2: return 13;
        case 4:
        case 5: return 12;
        case 8:
        case 10: return 11;
        case 16:
        case 20: return 10;
        case 32:
        case 40: return 9;
        default: VX_INTERNAL_ERRORF("Unexpected RAM data width mode %d", static_cast<int>(mode));
    }
}

bool U2B2_RAM_UTIL::ram_mode_is(const NODE_PTR& node, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM f) {
    // get_ram_mode and get_write_mode answer CDB_RAM_FLAG_INVALID for "none", so their result must
    // be checked before it is passed in here.
    if (f == CDB_RAM_FLAG_INVALID)
        VX_INTERNAL_ERROR(" There was a call made to U2B2_RAM_UTIL::ram_mode_is() with the argument "
                          "CDB_RAM_FLAG_INVALID which is invalid.");
    return get_ram_mode_by_value(node, port).is_set(f);
}

CDB_RAM_FLAG_ENUM U2B2_RAM_UTIL::get_ram_mode(const NODE_PTR& node) {
    // The order is the priority: the first of these flags set on port A wins, and port B is not
    // asked. Flags 3 and 29 are the ones that port_b_in_use tests.
    for (const int n : {1, 3, 4, 29})
        if (has(node, A, n)) return flag(n);
    return CDB_RAM_FLAG_INVALID;
}

bool U2B2_RAM_UTIL::get_same_port_flow_thru(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    // Either flag is enough. Flag 55 contradicts both, so it is checked only once one of them has
    // been found.
    if (!(has(node, port, 75) || has(node, port, 76))) return false;
    VX_ASSERT_TEXT(!has(node, port, 55), "old_data == false");
    return true;
}

CDB_RAM_FLAG_ENUM U2B2_RAM_UTIL::get_write_mode(const NODE_PTR& node, CDB_RAM_PORT_ENUM port) {
    // The lowest-numbered flag wins if several are set; a port with none of them answers
    // CDB_RAM_FLAG_INVALID.
    for (const int n : {77, 78, 79})
        if (has(node, port, n)) return flag(n);
    return CDB_RAM_FLAG_INVALID;
}

DB_INPUT_PORT_TYPE U2B2_RAM_UTIL::get_clock_used(const NODE_PTR& node, DB_INPUT_PORT_TYPE input) {
    // Checked before the input is looked at, so flag 24 on port A stops queries about port B
    // inputs too.
    if (has(node, A, 24)) VX_INTERNAL_ERROR("Port A input clock should always be clock 0");
    int port_b_clock = NO_PORT;
    // Port B needs an address of its own and flag 11 before it has an input clock; flag 24 then
    // picks the second one. With flag 3 on A and flags 11 and 24 on B, input 93 answers 34;
    // without flag 24 it answers 33, and without flag 11 it answers NO_PORT.
    if (port_b_in_use(node) && has(node, B, 11)) port_b_clock = has(node, B, 24) ? DB_CLOCK1 : DB_CLOCK0;
    // The first group belongs to port A and gets clock 0 without a further flag test. The second
    // group shares the port B clock worked out above.
    switch (static_cast<int>(input)) {
        case 81:
        case 88:
        case 89:
        case 92:
        case 107:
        case 171: return in_port(DB_CLOCK0);
        case 93:
        case 100:
        case 101:
        case 104:
        case 108:
        case 172: return in_port(port_b_clock);
        default: VX_INTERNAL_ERROR("Unsupported input port for clock found");
    }
}

// The parameter type alone selects this overload: the data-out numbers 41 and 42 are also those of
// DB_ENABLE2 and DB_ENABLE3, so an output must not be passed as an input type.
DB_INPUT_PORT_TYPE U2B2_RAM_UTIL::get_clock_used(const NODE_PTR& node, DB_OUTPUT_PORT_TYPE output) {
    auto clock_of = [&](CDB_RAM_PORT_ENUM port) {
        // Flag 9 says whether the port's output has a clock at all, flag 26 which one. Unlike the
        // input query, this one does not ask whether port B is in use.
        if (!has(node, port, 9)) return NO_PORT;
        return has(node, port, 26) ? DB_CLOCK1 : DB_CLOCK0;
    };
    const int a = clock_of(A), b = clock_of(B);
    switch (static_cast<int>(output)) {
        case DB_PORT_A_DATAOUT: return in_port(a);
        case DB_PORT_B_DATAOUT: return in_port(b);
        default: VX_INTERNAL_ERROR("Unsupported output port for clock found");
    }
}

DB_INPUT_PORT_TYPE U2B2_RAM_UTIL::get_clear_used(const NODE_PTR& node, DB_INPUT_PORT_TYPE input) {
    CDB_RAM_PORT_ENUM port;
    // Only inputs 107 and 108 are accepted here, a much shorter list than for the clocks.
    if (static_cast<int>(input) == 107)
        port = A;
    else if (static_cast<int>(input) == 108)
        port = B;
    else
        VX_INTERNAL_ERROR("Unsupported input port for clear found");
    const bool b_in_use = port_b_in_use(node);
    // Flag 20 on the port itself decides whether there is a clear. Port A can then have only clear
    // 0, while port B also needs an address of its own and chooses by flag 25: flags 20 and 25 on
    // B give 38, flag 20 alone gives 37.
    if (!has(node, port, 20)) return in_port(NO_PORT);
    if (port == A) return in_port(DB_CLEAR0);
    if (!b_in_use) return in_port(NO_PORT);
    return in_port(has(node, B, 25) ? DB_CLEAR1 : DB_CLEAR0);
}

DB_INPUT_PORT_TYPE U2B2_RAM_UTIL::get_clear_used(const NODE_PTR& node, DB_OUTPUT_PORT_TYPE output) {
    CDB_RAM_PORT_ENUM port;
    if (static_cast<int>(output) == DB_PORT_A_DATAOUT)
        port = A;
    else if (static_cast<int>(output) == DB_PORT_B_DATAOUT)
        port = B;
    else
        VX_INTERNAL_ERROR("Unsupported output port for clear found");
    // Outputs use flag 21 for the presence of a clear and flag 27 for the choice. Here port A can
    // get clear 1 as well, and port B without an address of its own has no clear even if flag 21
    // is set.
    if (!has(node, port, 21)) return in_port(NO_PORT);
    if (port == B && !port_b_in_use(node)) return in_port(NO_PORT);
    return in_port(has(node, port, 27) ? DB_CLEAR1 : DB_CLEAR0);
}

DB_INPUT_PORT_TYPE U2B2_RAM_UTIL::get_enable_for_clock(const NODE_PTR& node, DB_INPUT_PORT_TYPE clock,
                                                       REGISTER_TYPE kind) {
    const int k = static_cast<int>(kind);
    // An unknown register kind answers NO_PORT before the clock is checked, so it does so for any
    // clock number.
    if (k < 0 || k > 2) return in_port(NO_PORT);
    const int c = static_cast<int>(clock);
    if (c != DB_CLOCK0 && c != DB_CLOCK1) VX_INTERNAL_ERROR("clock == DB_CLOCK1");
    // Flags of the first and second enable of the kind's registers.
    const int first = k == 0 ? 65 : 69;
    // Clock 0 looks at port A only. Kinds 1 and 2 share flags 69 to 72, but kind 2 may use only
    // the first enable of each clock: with just flag 71 on port A, kind 1 gets DB_ENABLE2 and kind
    // 2 gets NO_PORT.
    if (c == DB_CLOCK0) {
        if (has(node, A, first)) return in_port(DB_ENABLE0);
        if (k != 2 && has(node, A, first + 2)) return in_port(DB_ENABLE2);
        return in_port(NO_PORT);
    }
    // Clock 1 can serve either port, so the flag may stand on A or B. The first enable has
    // priority over the second, as for clock 0.
    if (has(node, A, first + 1) || has(node, B, first + 1)) return in_port(DB_ENABLE1);
    if (k != 2 && (has(node, A, first + 3) || has(node, B, first + 3))) return in_port(DB_ENABLE3);
    return in_port(NO_PORT);
}

const CDB_RAM_SLICE_INFO& U2B2_RAM_UTIL::get_slice_info(const NODE_PTR& node, const OTERM_PTR& oterm) {
    static const BASIC_ATOM_TYPE_SYMBOL lutram_symbol("LUTRAM");
    static const BASIC_ATOM_TYPE_SYMBOL ram_symbol("RAM");
    VX_ASSERT_TEXT(oterm.get() != nullptr, "!oterm.is_null()");
    const VSYM type = oterm->get_type();
    CDB_RAM_PORT_ENUM port;
    // The term's type gives the port. It is checked for LUTRAM atoms too, although their lookup
    // below does not use the port.
    if (type == OTERM_SYMBOL("PORTADATAOUT"))
        port = A;
    else if (type == OTERM_SYMBOL("PORTBDATAOUT"))
        port = B;
    else
        VX_INTERNAL_ERROR("oterm->get_type() == \"PORTBDATAOUT\"");
    const int index = static_cast<int>(oterm->get_index());
    const VSYM basic = node->get_basic_type();
    int key, index1, index2;
    // The two atom kinds index their slice records differently. For a "PORTBDATAOUT" term of index
    // 3, a LUTRAM atom is asked with (3, 0), a RAM atom with (port B, 3).
    if (basic == lutram_symbol) {
        key = KEY_LUTRAM_SLICE;
        index1 = index;
        index2 = 0;
    } else {
        VX_ASSERT_TEXT(basic == ram_symbol, "node->get_basic_type() == ram_symbol");
        key = KEY_RAM_SLICE;
        index1 = static_cast<int>(port);
        index2 = index;
    }
    // The slice record is an object parameter of the compiler's atom; a node
    // that is no view of one, or an atom without the record, has none.
    const auto* atom = dynamic_cast<const U2B2_NETLIST::ATOM_NODE*>(node.get());
    const CGA_INTERFACE* iface = cga_current_interface();
    VX_ASSERT_TEXT(iface != nullptr, "iface != NULL");
    const CDB_RAM_SLICE_INFO* info =
        atom ? iface->get_ram_slice_info(atom->get_cdb_node(), key, index1, index2) : nullptr;
    // Both ways of having no record end here, so the reference returned below always has a record
    // behind it. It refers to what the interface handed out; no copy is made.
    if (!info) VX_INTERNAL_ERROR("Could not retrieve CGA parameter");
    return *info;
}

void U2B2_RAM_UTIL::set_mif(VTL_BOOL_VECTOR& content, int new_literal, const VTL_BOOL_VECTOR& old_content,
                            int old_literal, int offset, int logical_depth, int depth) {
    // The products are formed in 64 bits so that large arguments cannot wrap before the range
    // checks. Literal 2 of depth 512 covers source bits 1024 up to, but not including, 1536.
    const int64_t start = int64_t{old_literal} * logical_depth;
    const int64_t end = start + logical_depth;
    if (ram_block_debug()) {
        u2b2_netlist_debug("set_mif, start = %d", static_cast<int>(start));
        u2b2_netlist_debug("set_mif, end = %d", static_cast<int>(end));
        u2b2_netlist_debug("set_mif, old_content_size = %d", static_cast<int>(old_content.size()));
        u2b2_netlist_debug("set_mif, new_content_size = %d", static_cast<int>(content.size()));
        u2b2_netlist_debug("set_mif, new_literal = %d", new_literal);
        u2b2_netlist_debug("set_mif, logical_depth = %d", logical_depth);
    }
    // An empty destination is accepted silently, whatever the other arguments are.
    if (content.size() == 0) return;
    // The whole written range, not only new_literal x logical_depth: a
    // deeper destination or an offset wrote past the end.
    const int64_t to = int64_t{new_literal} * depth + offset;
    if (new_literal < 0 || depth < 0 || offset < 0 || logical_depth < 0 ||
        to + logical_depth > static_cast<int64_t>(content.size()))
        VX_INTERNAL_ERROR("content.size() >= (unsigned)(new_literal * depth + offset + logical_depth)");
    // Without source bits the destination keeps what it holds, but only after its range has been
    // checked.
    if (old_content.size() == 0) return;
    if (start < 0 || end > static_cast<int64_t>(old_content.size()))
        VX_INTERNAL_ERROR("old_content.size() >= (unsigned) end");
    cdb_ram_copy(old_content, static_cast<int>(start), static_cast<int>(end), content, static_cast<int>(to));
}

void U2B2_RAM_UTIL::pre_process_memory_initialization(const U2B2_CONFIG& config, int capacity,
                                                      VTL_BOOL_VECTOR& content) {
    u2b2_netlist_debug("U2B2: entering pre_process_memory_initialization");
    const bool debug = ram_block_debug();
    // The cast gives null for a missing bridge and for one of another kind; both fail the
    // assertion.
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config.get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr,
                   "the configuration record carries no atom netlist");
    const U2B2_NETLIST::NETLIST& netlist = *bridge->m_atom_netlist;

    // First pass: the modes and address widths of the two sides.
    unsigned mode_a = 0, mode_b = 0, width_a = 0, width_b = 0;
    bool have_a = false, have_b = false;
    int smallest_b_z = 0;  // unset until the first port-B atom
    for (const unsigned id : config) {
        NODE_PTR node = netlist.get_node(id);
        const CDB_RAM_PORT_ENUM physical = get_physical_port(node);
        const CDB_RAM_PORT_ENUM view = get_content_view(node);
        const int z = config.get_location(id, false).get_z();
        if (physical == B) {
            // Port B slices are counted from the lowest z found on that side, so z 20 and 21
            // become slices 0 and 1. The have_b test keeps the initial 0 from winning as the
            // minimum.
            if (!have_b || z < smallest_b_z) smallest_b_z = z;
            mode_b = get_data_width_mode(node, A);
            width_b = get_address_width_by_data_width_mode(mode_b);
            have_b = true;
        } else {
            // Each atom overwrites the side's mode, so the last one visited decides; the atoms of
            // a side are expected to agree.
            mode_a = get_data_width_mode(node, view == B ? B : A);
            width_a = get_address_width_by_data_width_mode(mode_a);
            have_a = true;
        }
    }
    if (!have_a) mode_a = 0;
    if (!have_b) mode_b = 0;
    // With atoms on port B the two sides share the block, and each gets half the words: width 11
    // becomes 10, so 2048 words become 1024. The tests against 0 keep the unsigned widths from
    // wrapping.
    if (have_b) {
        if (width_a > 0) --width_a;
        if (width_b > 0) --width_b;
    }
    const int64_t depth_a = int64_t{1} << width_a;
    const int64_t depth_b = int64_t{1} << width_b;
    // A side without atoms has depth 1 and mode 0 and so adds nothing.
    int64_t size = depth_a * mode_a + depth_b * mode_b;
    // Port B's literals start at half the capacity: the result covers them.
    if (have_b) {
        // With capacity 20480 and mode 8 on both sides, the sum is 16384 bits, but port B ends at
        // 10240 + 8192 = 18432. Without the larger size, set_mif would reject its last literals.
        const int64_t b_end = int64_t{capacity / 2} + depth_b * mode_b;
        if (b_end > size) size = b_end;
    }
    if (size <= 0 || (!have_a && !have_b)) return;
    // Must precede the narrowing to the vector's 32-bit size.
    if (size > int64_t{0xFFFFFFFF}) VX_INTERNAL_ERROR("the repacked contents exceed 2^32 bits");

    // Filled apart from `content`, which is replaced only when every atom has been copied.
    VTL_BOOL_VECTOR repacked(static_cast<uint32_t>(size));
    for (const unsigned id : config) {
        NODE_PTR node = netlist.get_node(id);
        const CDB_RAM_PORT_ENUM view = get_content_view(node);
        const int width = static_cast<int>(get_data_width(node, view));
        const int z = config.get_location(id, false).get_z();
        const bool on_b = get_physical_port(node) == B;
        const int offset = on_b ? capacity / 2 : 0;
        const int slice = on_b ? z - smallest_b_z : z;
        const int depth = static_cast<int>(on_b ? depth_b : depth_a);
        // An atom's literals follow those of the lower slices, which keeps them apart only if the
        // atoms of a side have equal widths. For width 2 at slice 3 they are 6 and 7; at depth
        // 1024 on port A they start at bits 6144 and 7168.
        int literal = slice * width;
        for (int i = 0; i < width; ++i) {
            // Both addresses are inclusive, so 0 to 511 gives 512. This is also the stride between
            // literals in the source, while `depth` is the stride in the result.
            const int logical_depth =
                static_cast<int>(get_last_address(node, view)) - static_cast<int>(get_first_address(node, view)) + 1;
            const VTL_BOOL_VECTOR old_content = get_content(node);
            if (debug) {
                u2b2_netlist_debug("pre-process, cur_slice_size = %d", static_cast<int>(old_content.size()));
                u2b2_netlist_debug("pre-process, pack_mode_offset = %d", offset);
                u2b2_netlist_debug("pre-process, dest_index = %d", static_cast<int>(literal * depth_a + offset));
                u2b2_netlist_debug("pre-process, slice_bus_index = %d", slice);
                u2b2_netlist_debug("pre-process, slice_data_width = %d", width);
                u2b2_netlist_debug("pre-process, first - last = %d", logical_depth);
                u2b2_netlist_debug("pre-process, new_lit = %d", literal);
            }
            set_mif(repacked, literal, old_content, i, offset, logical_depth, depth);
            ++literal;
        }
        if (debug) dump_bits("old_content", get_content(node));
    }
    content = repacked;
    if (debug) dump_bits("new_content", content);
}
