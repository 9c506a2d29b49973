// The configuration creator of the 48-pad IO tiles: records with their child
// tree, the pad index of every atom, the output and input path walks from the
// pads, the LVDS serializer, 12-pad lane and IO PLL records.
#include "u2b2_xj_io48tile_config_creator_module.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "cellgenapi.h"
#include "dbcm_device.h"
#include "dev_device.h"
#include "dev_die_info.h"
#include "dev_pad_info.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_xj_io48tile_symbols.h"

using U2B2_NETLIST::ITERM_PTR;
using U2B2_NETLIST::NETLIST;
using U2B2_NETLIST::NODE_PTR;
using U2B2_NETLIST::OTERM_PTR;

namespace io48 {

// The number is cast to the port type enumeration and the symbol is made from the translator's
// debug name for it, so terms are later looked up by that name and not by the number.
ITERM_SYMBOL input_type(int value) {
    return ITERM_SYMBOL(
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(value)));
}
OTERM_SYMBOL output_type(int value) {
    return OTERM_SYMBOL(
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(value)));
}

// The table is built on the first call and lives until the process ends, so callers may keep the
// reference. Building it here also keeps its constructor out of static initialization.
const SYMBOLS& symbols() {
    static const SYMBOLS s;
    return s;
}

// The id is printed as a signed number, so 4294967295 gives "-1". Sixteen characters hold the
// longest text, "-2147483648", with its terminator.
std::string decimal_key(unsigned atom_id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(atom_id));
    return buffer;
}

// The decimal text of an atom id is the name under which a tile record keeps that atom's pad
// index. Writer and reader must both go through this function, or lookups miss. Each id is
// formatted once and its symbol is kept for the life of the process.
VSYM atom_key(unsigned atom_id) {
    static std::unordered_map<unsigned, VSYM> keys;
    auto it = keys.find(atom_id);
    if (it == keys.end()) it = keys.emplace(atom_id, VSYM(decimal_key(atom_id))).first;
    return it->second;
}

// The format must take exactly one int. A result longer than 63 characters would be cut by the
// buffer, and the child lookup would then search for the shortened name.
std::string indexed_name(const char* format, int index) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, index);
    return buffer;
}

// The symbol of a child name made from a format and an index, made once a
// format and index: the walks ask for the same few names for every atom.
BCM_SYMBOL indexed_symbol(const char* format, int index) {
    struct KEY_HASH {
        std::size_t operator()(const std::pair<const char*, int>& k) const {
            // Both halves of the key are spread by multiplication with odd constants. The final
            // shift folds high bits into the low ones, which matters where a hash table picks its
            // bucket from the low bits.
            const uint64_t h = reinterpret_cast<uintptr_t>(k.first) * 0x9E3779B97F4A7C15ull ^
                               static_cast<uint64_t>(static_cast<unsigned>(k.second)) * 0xC2B2AE3D27D4EB4Full;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static std::unordered_map<std::pair<const char*, int>, BCM_SYMBOL, KEY_HASH> names;
    // The key holds the address of the format, not its text. Callers therefore pass string
    // literals: a format built in a temporary buffer could find the name made earlier from other
    // text at the same address. Equal texts at two addresses only cost a second entry.
    const std::pair<const char*, int> key(format, index);
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, BCM_SYMBOL(indexed_name(format, index))).first;
    return it->second;
}

// The result of the lookup is handed on unchecked, so each caller tests it before use. With
// "ioereg_top_%d_" and 5 the child asked for is "ioereg_top_5_".
U2B2_CONFIG* child_of(const U2B2_CONFIG* parent, const char* format, int index) {
    return parent->get_child(indexed_symbol(format, index));
}

// A null term, a term without fanout and an empty range all give a null pointer, so callers need
// to test only the result. Of several loads just the first is returned; the path walks therefore
// follow a single branch.
ITERM_PTR first_fanout(const OTERM_PTR& oterm) {
    if (!oterm.get() || !oterm->has_fanout()) return ITERM_PTR();
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = oterm->fanout_begin();
    U2B2_NETLIST::ITERM_ITERATOR_PTR end = oterm->fanout_end();
    if (!it->not_equal(*end)) return ITERM_PTR();
    return it->get();
}

// Being marked as not returning, this lets the callers below use their pointer straight after the
// check without an else branch.
[[noreturn]] void term_fault(unsigned atom, const VSYM& port, const char* what) {
    VX_INTERNAL_ERRORF("Atom %u: port %s %s", atom, port.cname(), what);
}

// Only the term with index 0 is looked at. Use this where the walk cannot go on without the term;
// where a missing term is a normal case, the code calls get_iterm_by_type and tests the pointer
// itself.
ITERM_PTR required_iterm(const NODE_PTR& node, const ITERM_SYMBOL& type) {
    ITERM_PTR term = node->get_iterm_by_type(type, 0);
    if (!term.get()) term_fault(node->get_id(), type, "is missing");
    return term;
}

OTERM_PTR required_oterm(const NODE_PTR& node, const OTERM_SYMBOL& type) {
    OTERM_PTR term = node->get_oterm_by_type(type, 0);
    if (!term.get()) term_fault(node->get_id(), type, "is missing");
    return term;
}

// Two cases end in an internal error here, each with its own text: the term does not exist, or it
// exists but nothing drives it. The caller can use the returned node at once.
NODE_PTR required_driver_node(const NODE_PTR& node, const ITERM_SYMBOL& type) {
    ITERM_PTR term = required_iterm(node, type);
    OTERM_PTR driver = term->get_driver();
    if (!driver.get()) term_fault(node->get_id(), type, "has no driver");
    return driver->get_node();
}

NODE_PTR required_fanout_node(const NODE_PTR& node, const OTERM_SYMBOL& type) {
    ITERM_PTR first = first_fanout(required_oterm(node, type));
    if (!first.get()) term_fault(node->get_id(), type, "drives nothing");
    return first->get_node();
}

// A missing term counts as unconnected, so callers can pass the result of a lookup without testing
// it first.
bool is_connected(const ITERM_PTR& term) { return term.get() && term->is_connected(); }

NODE_PTR node_of(NETLIST* netlist, unsigned atom_id) {
    NODE_PTR node = netlist->get_node(atom_id);
    if (!node.get()) VX_INTERNAL_ERRORF("Atom %u is not in the atom netlist", atom_id);
    return node;
}

// Several steps can reach the same atom for one record: the output path, for example, adds the
// buffer first and adds it again when it is also the atom before the end of the walk. The check
// keeps such repeats from being added twice.
void add_unique(U2B2_CONFIG* config, unsigned atom_id) {
    if (!config->has_atom(atom_id)) config->add_atom(atom_id);
}

// For any other tile type the result is an empty string and not null, which is why callers test
// the first character before they build a child name from it.
const char* lane_wrapper_format(const U2B2_CONFIG* tile) {
    const SYMBOLS& s = symbols();
    if (tile->get_type() == s.io_48_ddr_tile) return "xio_lane_ddr_wrapper_%d";
    if (tile->get_type() == s.io_48_lvds_tile) return "xio_lane_lvds_wrapper_%d";
    return "";
}

}  // namespace io48

using namespace io48;

namespace {

// The "FF" reset rule: clear when the clear input is connected (the load
// input then must not be), preset when the load input is, else none.
VSYM ff_reset_mode(const NODE_PTR& ff, const ITERM_SYMBOL& clear_type, const ITERM_SYMBOL& load_type) {
    const SYMBOLS& s = symbols();
    const bool clear = is_connected(ff->get_iterm_by_type(clear_type, 0));
    const bool load = is_connected(ff->get_iterm_by_type(load_type, 0));
    // With both inputs connected the assertion in this branch fails, so no priority between clear
    // and load is ever chosen. Missing terms count as unconnected, and a register with neither
    // ends up with no_reset.
    if (clear) {
        VX_ASSERT_TEXT(!load, "!is_connected(load_iterm)");
        return s.clear;
    }
    if (load) {
        VX_ASSERT_TEXT(!clear, "!is_connected(clear_iterm)");
        return s.preset;
    }
    return s.no_reset;
}

// A DDIO reset-mode cell parameter: 0 none, 1 clear, 2 preset; another
// value keeps `mode`.
VSYM ddio_reset_mode(const NODE_PTR& ddio, int key, const VSYM& mode) {
    const SYMBOLS& s = symbols();
    // The walks pass no_reset as `mode`, so for them an unlisted value has the same outcome as 0.
    switch (ddio->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(key)).get_value()) {
        case 0: return s.no_reset;
        case 1: return s.clear;
        case 2: return s.preset;
        default: return mode;
    }
}

// The atoms that end one path walk: the register candidate and the node
// just before it.
struct WALK_END {
    // Starts out as the buffer, just like `current`. A walk that cannot leave the buffer therefore
    // reports it in both fields, and callers then treat the path as one without a register.
    unsigned prev = 0;
    VSYM prev_type;
    // This is where the walk ended, not necessarily a register of the pad: it can be any atom of
    // the core. The caller decides by its type, its physical implementation and its pad index.
    unsigned current = 0;
    VSYM current_type;
    bool enable_unused = false;  // the output-enable walk met an unconnected enable
    bool stop = false;           // the buffer belongs to a serializer or a 12-pad lane
};

// Walks from an output buffer towards the core along its data input
// (walk 1) or its output-enable input (walk 2).
WALK_END walk_output(NETLIST* netlist, unsigned obuf, bool enable_walk) {
    const SYMBOLS& s = symbols();
    WALK_END w;
    w.prev = w.current = obuf;
    w.prev_type = w.current_type = s.io_obuf;
    // A full path is buffer, optional delay chain, register. With buffer 7 driven by chain 9 and
    // chain 9 driven by register 12, the walk ends with prev 9 and current 12. Without the chain
    // it ends with prev 7 and current 12.
    for (;;) {
        const NODE_PTR node = node_of(netlist, w.current);
        const VSYM t = w.current_type;
        NODE_PTR next;
        if (t == s.io_obuf) {
            ITERM_PTR in = required_iterm(node, enable_walk ? s.in21 : s.in9);
            // Only the enable walk makes this distinction. A data input without a driver ends the
            // walk just below with the buffer in both fields and no flag set.
            if (enable_walk && !in->is_connected()) {
                w.enable_unused = true;
                return w;
            }
            OTERM_PTR driver = in->get_driver();
            if (!driver.get()) return w;
            next = driver->get_node();
        } else if (t == s.delay_chain) {
            // A delay chain is accepted only directly behind the buffer; a second chain in a row
            // fails here.
            VX_ASSERT_TEXT(w.prev_type == s.io_obuf, "prev_atom_type == obuf");
            ITERM_PTR in = node->get_iterm_by_type(s.in19, 0);
            OTERM_PTR driver = in.get() ? in->get_driver() : OTERM_PTR();
            if (!driver.get()) return w;
            // In the enable walk a ddio_out atom falls through to the last branch. It ends the
            // walk there as well, but without the check of the atom before it.
            next = driver->get_node();
        } else if (t == s.ff || (!enable_walk && t == s.ddio_out)) {
            VX_ASSERT_TEXT(w.prev_type == s.io_obuf || w.prev_type == s.delay_chain,
                           "(prev_atom_type == obuf) || (prev_atom_type == delay_chain)");
            return w;
        } else if (!enable_walk && (t == s.io_serdes_dpa || t == s.io_12_lane)) {
            w.stop = true;
            return w;
        } else {
            return w;
        }
        // The step is taken only once the next node is known. At every return prev and current are
        // thus still neighbours on the path, or both the buffer.
        w.prev = w.current;
        w.prev_type = w.current_type;
        w.current = next->get_id();
        w.current_type = next->get_basic_type();
    }
}

// Walks from an input buffer towards the core along its output.
WALK_END walk_input(NETLIST* netlist, unsigned ibuf) {
    const SYMBOLS& s = symbols();
    WALK_END w;
    w.prev = w.current = ibuf;
    w.prev_type = w.current_type = s.io_ibuf;
    for (;;) {
        const NODE_PTR node = node_of(netlist, w.current);
        const VSYM t = w.current_type;
        ITERM_PTR next_term;
        // The buffer must have its out114 term, but the term may drive nothing: the walk then ends
        // with the buffer in both fields. Where it has several loads, only the first is followed.
        if (t == s.io_ibuf) {
            next_term = first_fanout(required_oterm(node, s.out114));
        } else if (t == s.delay_chain) {
            // A chain without this term or without loads gives a null pointer, and the walk ends
            // below with the chain as current.
            next_term = first_fanout(node->get_oterm_by_type(s.out3, 0));
        } else if (t == s.ff || t == s.ddio_in) {
            VX_ASSERT_TEXT(w.prev_type == s.io_ibuf || w.prev_type == s.delay_chain,
                           "(prev_atom_type == ibuf) || (prev_atom_type == delay_chain)");
            return w;
        } else if (t == s.io_serdes_dpa || t == s.io_12_lane) {
            w.stop = true;
            return w;
        } else {
            return w;
        }
        if (!next_term.get()) return w;
        const NODE_PTR next = next_term->get_node();
        w.prev = w.current;
        w.prev_type = w.current_type;
        w.current = next->get_id();
        w.current_type = next->get_basic_type();
    }
}

}  // namespace

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const SYMBOLS& s = symbols();
    const BCM_SYMBOL type = instance->get_type();
    // Instances of other types get no record from this creator; the test stands before the
    // allocation so that nothing is created for them.
    if (type != s.io_48_ddr_tile && type != s.io_48_lvds_tile) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, type);
    config->properties().set_symbol(s.uid, instance->get_name());
    // The child tree has to exist before population, because the walks only look children up by
    // name and assert that they are there.
    config->create_hier_config(instance->get_path());
    db->add_config(instance->get_path()->get_symbol(), config);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* tile, CDB_CHIP_DB_ENTRY*,
                                                             const DBCM_DEVICE*) {
    // Population takes two passes over the atoms. The first records the pad index of every atom,
    // the second starts the walks. They cannot be merged: a walk from one pad compares the indices
    // of buffers, delay chains and registers that may come later in the atom order.
    const SYMBOLS& s = symbols();
    VSYM_PROPERTY_TABLE& properties = tile->properties();
    const DEV_PAD_INFO* pad_info = nullptr;
    // The device is asked for once, at the first atom, so a tile without atoms can be populated
    // without a current device.
    bool device_asked = false;
    // The pad indices recorded below answer the walks' lookups until this
    // population ends, also when it ends in an internal error.
    struct POPULATE_PADS {
        U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE* creator;
        ~POPULATE_PADS() {
            creator->m_populate_table = nullptr;
            creator->m_populate_pads.clear();
        }
    } populate_pads{this};
    m_populate_table = nullptr;
    m_populate_pads.clear();
    for (unsigned atom : *tile) {
        const U2B2_CFG_DB_MANAGER* db_manager = U2B2_CFG_DB_MANAGER::get_instance();
        VX_ASSERT_TEXT(db_manager != NULL, "db_manager != NULL");
        const unsigned gid = db_manager->get_global_id(atom, false);
        VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
        if (!device_asked) {
            // Without a current device no pad can be looked up: an internal
            // error rather than a null dereference.
            const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
            VX_ASSERT_TEXT(device != NULL, "current_device != NULL");
            pad_info = device->get_pad_info();
            device_asked = true;
        }
        VX_ASSERT_TEXT(pad_info != NULL, "pad_info != NULL");
        const DEV_PAD* pad = pad_info->get_pad_by_global_id(gid);
        // An atom without a pad is recorded with -1 and not left out. Lookups can then tell an
        // atom of this tile that has no pad from an atom that does not belong to the tile.
        int pad_idx = -1;
        if (pad) {
            const auto pad_int_enum = static_cast<DEV_PAD_INT_DATA_ENUM>(31);
            VX_ASSERT_TEXT(pad->is_valid_int_enum(pad_int_enum), "pad->is_valid_int_enum(pad_int_enum)");
            pad_idx = pad->get_int_data(pad_int_enum);
        }
        // The index is stored twice. The property stays in the record and also answers lookups
        // after population; the vector serves only the walks of this run, where it saves making a
        // key symbol for each lookup.
        properties.set_int32(atom_key(atom), pad_idx);
        m_populate_pads.emplace_back(atom, pad_idx);  // in atom order: the set is sorted
    }
    // Set only now that the list is complete: from here on find_pad_idx searches the list for this
    // table. Tables are told apart by address, so a lookup in another record's properties still
    // goes to that record.
    m_populate_table = &properties;

    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(tile->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != NULL, "bridge != NULL");
    NETLIST* netlist = bridge->m_atom_netlist;
    VX_ASSERT_TEXT(netlist != NULL, "atom_netlist != NULL");

    // The buffer walks start from pad atoms and not from the buffers. Serializer, lane and IO PLL
    // atoms have handlers of their own, and atoms of other types are recorded only if one of these
    // traversals reaches them.
    for (unsigned atom : *tile) {
        NODE_PTR node = node_of(netlist, atom);
        const VSYM type = node->get_basic_type();
        if (type == s.io_pad) {
            ITERM_PTR pad_in = node->get_iterm_by_type(s.in24, 0);
            if (is_connected(pad_in)) {
                OTERM_PTR obuf_oterm = pad_in->get_driver();
                VX_ASSERT_TEXT(obuf_oterm.get() != nullptr, "!obuf_oterm.is_null()");
                NODE_PTR obuf = obuf_oterm->get_node();
                const unsigned obuf_id = obuf->get_id();
                // The buffer must carry the same pad index as this pad. A buffer recorded at
                // another index is passed over here.
                if (obuf->get_basic_type() == s.io_obuf && is_same_io(netlist, properties, atom, obuf_id)) {
                    traverse_output_path(tile, netlist, obuf);
                    populate_iobuf_children_hierarchy(tile, netlist, static_cast<int>(obuf_id));
                }
            }
            OTERM_PTR pad_out = node->get_oterm_by_type(s.out116, 0);
            if (pad_out.get() && pad_out->has_fanout()) {
                ITERM_PTR iterm = first_fanout(pad_out);
                VX_ASSERT_TEXT(iterm.get() != nullptr, "!iterm.is_null()");
                NODE_PTR ibuf = iterm->get_node();
                const unsigned ibuf_id = ibuf->get_id();
                // A pad may drive a buffer that is placed at another pad, for example through its
                // in11 input. Such a buffer is refused here because the indices differ, so it is
                // not walked a second time from this pad.
                if (ibuf->get_basic_type() == s.io_ibuf && is_same_io(netlist, properties, atom, ibuf_id)) {
                    // The input walk goes first because it checks that an existing in11 term has a
                    // driver; the next call takes the mere presence of that term as the sign of a
                    // differential buffer.
                    traverse_input_path(tile, netlist, ibuf);
                    populate_iobuf_children_hierarchy(tile, netlist, static_cast<int>(ibuf_id));
                }
            }
        } else if (type == s.io_serdes_dpa) {
            traverse_lvds(tile, netlist, node);
        } else if (type == s.io_12_lane) {
            traverse_phylite(tile, netlist, node);
        } else if (type == s.iopll) {
            traverse_iopll(tile, netlist, node);
        }
    }
}

bool U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::find_pad_idx(unsigned atom_id, const VSYM_PROPERTY_TABLE& tile_properties,
                                                          int32_t& pad_idx) const {
    // The list answers only for the table being populated. An empty list is excluded because the
    // search below reads its first entry without a test.
    if (&tile_properties == m_populate_table && !m_populate_pads.empty()) {
        // The last entry whose atom is at most atom_id, halving without
        // branches on the data.
        const std::pair<unsigned, int32_t>* base = m_populate_pads.data();
        // With atoms 4, 9 and 15 and the id 9: n is 3 and half 1, so base moves to 9 and n becomes
        // 2; then 15 is greater than 9, base stays and n becomes 1. The search relies on ascending
        // atom order.
        for (std::size_t n = m_populate_pads.size(); n > 1;) {
            const std::size_t half = n / 2;
            base = base[half].first <= atom_id ? base + half : base;
            n -= half;
        }
        // Equality still has to be tested. For an id below the first atom base never moves, and
        // for an id in a gap it stops at the next smaller atom.
        if (base->first == atom_id) {
            pad_idx = base->second;
            return true;
        }
    }
    return tile_properties.find_int32(atom_key(atom_id), pad_idx);
}

int U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::get_pad_idx(unsigned atom_id,
                                                        const VSYM_PROPERTY_TABLE& tile_properties) const {
    int32_t pad_idx = -1;
    // The error is raised only when the atom has no entry. An atom recorded without a pad returns
    // -1 normally, so callers have to exclude that value or rely on is_same_io, which refuses it.
    if (!find_pad_idx(atom_id, tile_properties, pad_idx))
        VX_INTERNAL_ERRORF("Atom %u has no pad index in the IO tile record", atom_id);
    return pad_idx;
}

bool U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::is_same_io(NETLIST* netlist, const VSYM_PROPERTY_TABLE& tile_properties,
                                                        unsigned atom_a, unsigned atom_b) const {
    const SYMBOLS& s = symbols();
    // Only the second atom has its element type tested, so the arguments are not interchangeable:
    // the known atom of the pad goes first and the candidate second. A register placed in the core
    // is turned down here before any pad index is compared.
    const VSYM element = netlist->get_element_type(atom_b, true);
    if (element != s.io_48_ddr_tile_element && element != s.io_48_lvds_tile_element) return false;
    int32_t pad_b = -1, pad_a = -1;
    // A missing entry is an ordinary "no" here, since a path may lead to an atom outside this
    // tile. That is why the lookup is find_pad_idx and not get_pad_idx, which would end in an
    // error.
    if (!find_pad_idx(atom_b, tile_properties, pad_b)) return false;
    if (!find_pad_idx(atom_a, tile_properties, pad_a)) return false;
    // -1 is no pad: two atoms without one are not one IO.
    return pad_a == pad_b && pad_a != -1;
}

U2B2_CONFIG* U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::get_ioereg_config(U2B2_CONFIG* tile, int atom_id) const {
    const int pad_idx = get_pad_idx(static_cast<unsigned>(atom_id), tile->properties());
    // The 48 pads form four lanes of 12. Pad 31 is in lane 2 at position 7, so its record is
    // "ioereg_top_7_" in the lane below wrapper 2. Division truncates toward zero, so -1 would
    // pass the lane check as lane 0; the pad walks get here only after is_same_io has excluded it.
    const int lane_index = pad_idx / 12;
    VX_ASSERT_TEXT(lane_index >= 0 && lane_index < 4, "lane_index >= 0 && lane_index < 4");
    const char* lane_format = lane_wrapper_format(tile);
    VX_ASSERT_TEXT(*lane_format, "!lane_name.empty()");
    const U2B2_CONFIG* lane_wrapper = tile->get_child(indexed_symbol(lane_format, lane_index));
    VX_ASSERT_TEXT(lane_wrapper != NULL, "lane_wrapper_config != NULL");
    const U2B2_CONFIG* lane = lane_wrapper->get_child(symbols().xio_12_lane);
    VX_ASSERT_TEXT(lane != NULL, "lane_config != NULL");
    return child_of(lane, "ioereg_top_%d_", pad_idx - 12 * lane_index);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::populate_iobuf_children_hierarchy(U2B2_CONFIG* tile, NETLIST* netlist,
                                                                               int buffer_atom_id) {
    const SYMBOLS& s = symbols();
    const NODE_PTR node = node_of(netlist, static_cast<unsigned>(buffer_atom_id));
    const VSYM type = node->get_basic_type();
    const int pad_idx = get_pad_idx(static_cast<unsigned>(buffer_atom_id), tile->properties());
    // Pad 31 gives lane 2, position 7, pair 1 and half 1. Two pads share a pair record when they
    // are six apart in one lane, as pads 25 and 31 are.
    const int lane_index = pad_idx / 12;
    const int position = pad_idx - 12 * lane_index;
    const int io_buf_x2_index = position % 6;
    const int io_buf_index = position / 6;
    VX_ASSERT_TEXT(lane_index >= 0 && lane_index < 4, "lane_index >= 0 && lane_index < 4");
    // This also catches a buffer without a pad: -1 leaves lane 0 but position -1, whose remainder
    // is negative.
    VX_ASSERT_TEXT(io_buf_x2_index >= 0 && io_buf_x2_index < 6, "io_buf_x2_index >= 0 && io_buf_x2_index < 6");
    VX_ASSERT_TEXT(io_buf_index == 0 || io_buf_index == 1, "io_buf_index == 0 || io_buf_index == 1");
    const char* lane_format = nullptr;
    const char* io_buf_x2_format = nullptr;
    if (tile->get_type() == s.io_48_ddr_tile) {
        lane_format = "xio_lane_ddr_wrapper_%d";
        io_buf_x2_format = "xio_ddrio_buf_x2_%d";
    } else if (tile->get_type() == s.io_48_lvds_tile) {
        lane_format = "xio_lane_lvds_wrapper_%d";
        io_buf_x2_format = "xio_lvdsio_buf_x2_%d";
    }
    VX_ASSERT_TEXT(io_buf_x2_format != nullptr, "!io_buf_x2_name.empty()");
    VX_ASSERT_TEXT(lane_format != nullptr, "!lane_name.empty()");
    const U2B2_CONFIG* wrapper = tile->get_child(indexed_symbol(lane_format, lane_index));
    VX_ASSERT_TEXT(wrapper != NULL, "iolane_wrapper_config != NULL");
    U2B2_CONFIG* pair = wrapper->get_child(indexed_symbol(io_buf_x2_format, io_buf_x2_index));
    VX_ASSERT_TEXT(pair != NULL, "io_buf_x2_config != NULL");
    add_unique(pair, static_cast<unsigned>(buffer_atom_id));

    VSYM io_std = s.se_non_volt_ref;
    VSYM io_mode = type == s.io_ibuf ? s.input : (type == s.io_obuf ? s.output : s.bidir);
    // A buffer fed by a complementary pad is differential; its input term of
    // that pad was checked by the input walk.
    if (type == s.io_ibuf && node->get_iterm_by_type(s.in11, 0).get()) io_std = s.differential;
    // The two halves of a pair write to separate keys, so the buffers of two pads six apart do not
    // overwrite each other's settings.
    const BCM_SYMBOL std_key = io_buf_index == 0 ? s.io_std_type_0 : s.io_std_type_1;
    const BCM_SYMBOL mode_key = io_buf_index == 0 ? s.io_mode_0 : s.io_mode_1;
    if (io_buf_index != 0 && io_buf_index != 1)
        VX_INTERNAL_ERROR("Unknown IOBUF Index for io_buf_ddrio_x2 or io_buf_lvdsio_x2 block");
    // Both buffers of one pad land in one half: the second makes it
    // bidirectional instead of overwriting the first one's direction.
    VSYM before;
    // When a pad has both buffers, the output one is handled first and leaves output under this
    // key. The input buffer then arrives with input, and the pair is stored as bidir. Once stored,
    // bidir is kept whichever buffer comes next.
    if (pair->properties().find_symbol(mode_key, before) &&
        ((before == s.output && io_mode == s.input) || (before == s.input && io_mode == s.output) || before == s.bidir))
        io_mode = s.bidir;
    VSYM std_before;
    // This test has to follow the merge above, because it reads the merged direction. It keeps a
    // differential standard set by one buffer from being replaced by the default of the other.
    if (io_mode == s.bidir && pair->properties().find_symbol(std_key, std_before) && std_before == s.differential)
        io_std = s.differential;
    pair->properties().set_symbol(std_key, io_std);
    pair->properties().set_symbol(mode_key, io_mode);
    pair->properties().set_bool(io_buf_index == 0 ? s.is_rzq_0 : s.is_rzq_1, false);
    pair->properties().set_bool(io_buf_index == 0 ? s.is_wkpullup_0 : s.is_wkpullup_1, true);
}

// There is no atom id to ask about: the answer is whether the record is not empty.
bool U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::has_atom(const U2B2_CONFIG* config) const { return !config->is_empty(); }

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::debug_print_ports(NODE_PTR node) const {
    u2b2_netlist_debug(" Printing ports for atom id: %d, atom_type: %s\n", static_cast<int>(node->get_id()),
                       node->get_type().cname());
    u2b2_netlist_debug(" IPORT:\n");
    // The iterators are handles, so the end test and the step go through not_equal and next
    // instead of operators. Null terms are skipped before their type is read.
    for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
        ITERM_PTR term = it->get();
        if (!term.get()) continue;
        u2b2_netlist_debug("\titerm type: %s, is_connected: %s\n", term->get_type().cname(),
                           term->is_connected() ? "true" : "false");
    }
    u2b2_netlist_debug(" OPORT:\n");
    for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
        OTERM_PTR term = it->get();
        if (!term.get()) continue;
        u2b2_netlist_debug("\toterm type: %s, is_connected: %s\n", term->get_type().cname(),
                           term->has_fanout() ? "true" : "false");
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::traverse_output_path(U2B2_CONFIG* tile, NETLIST* netlist, NODE_PTR obuf) {
    const SYMBOLS& s = symbols();
    const VSYM_PROPERTY_TABLE& tile_properties = tile->properties();
    const unsigned obuf_id = obuf->get_id();
    U2B2_CONFIG* ioereg = get_ioereg_config(tile, static_cast<int>(obuf_id));
    VX_ASSERT_TEXT(ioereg != NULL, "ioereg_config != NULL");
    U2B2_CONFIG* gpio_wrapper = ioereg->get_child(s.gpio_wrapper);
    VX_ASSERT_TEXT(gpio_wrapper != NULL, "gpio_wrapper_config != NULL");
    U2B2_CONFIG* gpio_reg = gpio_wrapper->get_child(s.gpio_reg);
    VX_ASSERT_TEXT(gpio_reg != NULL, "gpio_reg_config != NULL");
    // The pad's id is found again from the buffer, as the first load of out114. A buffer without
    // that term or without a load there ends in an error.
    ITERM_PTR pad_iterm = first_fanout(required_oterm(obuf, s.out114));
    VX_ASSERT_TEXT(pad_iterm.get() != nullptr, "!pad_iterm.is_null()");
    const unsigned pad_id = pad_iterm->get_node()->get_id();

    // Output data.
    const WALK_END data = walk_output(netlist, obuf_id, false);
    // The return comes before the first write, so a pad used by a serializer or a 12-pad lane
    // leaves its output and enable records as they were.
    if (data.stop) return;
    U2B2_CONFIG* oreg = gpio_reg->get_child(s.xio_gpio_oreg);
    VX_ASSERT_TEXT(oreg != NULL, "gpio_oreg_config != NULL");
    U2B2_CONFIG* out_dly = gpio_reg->get_child(s.xio_gpio_out_dly_chn);
    VX_ASSERT_TEXT(out_dly != NULL, "delay_chain_config != NULL");
    VSYM mode = s.combi_mode, sync_mode = s.no_reset, async_mode = s.no_reset, fr_hr = s.full_rate;
    bool has_delay_chain = false;
    const VSYM phys = netlist->get_phys_impl(data.current);
    // The candidate is compared with the atom just before it, which may be the buffer or the delay
    // chain. A register on another pad, or in the core, does not belong to this path.
    const bool same = is_same_io(netlist, tile_properties, data.prev, data.current);
    U2B2_CONFIG* nceout = oreg->get_child(s.xinv_nceout);
    VX_ASSERT_TEXT(nceout != NULL, "xinv_nceout_config != NULL");
    add_unique(oreg, pad_id);
    add_unique(oreg, obuf_id);
    const bool ddio = data.current_type == s.ddio_out;
    // A ddio_out atom on the same pad is enough. A plain flip-flop must also be implemented as
    // io_out_ff, else the path counts as combinational even though the flip-flop sits directly
    // before the buffer.
    const bool registered = same && (ddio || (data.current_type == s.ff && phys == s.io_out_ff));
    if (registered) {
        add_unique(gpio_reg, data.current);
        add_unique(oreg, data.current);
        const NODE_PTR reg = node_of(netlist, data.current);
        if (!ddio) {
            mode = s.sdr_mode;
            // The same rule serves both modes: in6 and in1 decide the asynchronous one, in29 and
            // in31 the synchronous one.
            async_mode = ff_reset_mode(reg, s.in6, s.in1);
            sync_mode = ff_reset_mode(reg, s.in29, s.in31);
        } else {
            mode = s.ddr_mode;
            sync_mode = ddio_reset_mode(reg, 81, sync_mode);
            async_mode = ddio_reset_mode(reg, 82, async_mode);
        }
        if (data.prev_type == s.delay_chain) {
            add_unique(out_dly, data.prev);
            has_delay_chain = true;
        }
    } else if (data.prev_type == s.io_obuf || data.prev_type == s.delay_chain) {
        add_unique(gpio_reg, data.prev);
        add_unique(oreg, data.prev);
        has_delay_chain = data.prev_type == s.delay_chain;
    }
    if (registered && ddio) {
        const NODE_PTR reg = node_of(netlist, data.current);
        // A DDIO register fed by another one means half rate. The driver of in549 decides, and
        // in548 is followed only after that. The lookup is made for full-rate registers too, so an
        // in549 without a driver ends in an internal error in either case.
        const NODE_PTR hi = required_driver_node(reg, s.in549);
        if (hi->get_basic_type() == s.ddio_out) {
            add_unique(gpio_reg, hi->get_id());
            add_unique(oreg, hi->get_id());
            fr_hr = s.half_rate;
            oreg->properties().set_int32(s.hr_ddio_hi, static_cast<int32_t>(hi->get_id()));
            const NODE_PTR lo = required_driver_node(reg, s.in548);
            add_unique(gpio_reg, lo->get_id());
            add_unique(oreg, lo->get_id());
            oreg->properties().set_int32(s.hr_ddio_lo, static_cast<int32_t>(lo->get_id()));
        }
    }
    // The mode must be stored before the enable part below, which reads it back to choose the mode
    // of a registered enable.
    oreg->properties().set_symbol(s.mode, mode);
    oreg->properties().set_symbol(s.sync_mode, sync_mode);
    oreg->properties().set_symbol(s.async_mode, async_mode);
    oreg->properties().set_symbol(s.fr_hr, fr_hr);
    oreg->properties().set_bool(s.has_delay_chain, has_delay_chain);
    nceout->properties().set_bool(s.is_inverted, mode == s.sdr_mode || mode == s.ddr_mode);

    // Output enable.
    const WALK_END enable = walk_output(netlist, obuf_id, true);
    U2B2_CONFIG* ereg = gpio_reg->get_child(s.xio_gpio_ereg);
    VX_ASSERT_TEXT(ereg != NULL, "gpio_ereg_config != NULL");
    U2B2_CONFIG* oe_dly = gpio_reg->get_child(s.xio_gpio_oe_dly_chn);
    VX_ASSERT_TEXT(oe_dly != NULL, "oe_delay_chain_config != NULL");
    VSYM_PROPERTY_TABLE& ep = ereg->properties();
    // An unconnected enable gives static_mode with every other setting at its default. The buffer
    // is not added to the enable record in this case.
    if (enable.enable_unused) {
        ep.set_symbol(s.mode, s.static_mode);
        ep.set_symbol(s.sync_mode, s.no_reset);
        ep.set_symbol(s.async_mode, s.no_reset);
        ep.set_symbol(s.fr_hr, s.full_rate);
        ep.set_bool(s.has_delay_chain, false);
        return;
    }
    // From here on the variables of the data path are used again, so each is set back first;
    // otherwise the enable would inherit the reset modes, rate or delay flag of the data register.
    add_unique(ereg, obuf_id);
    mode = s.combi_mode;
    sync_mode = async_mode = s.no_reset;
    fr_hr = s.full_rate;
    has_delay_chain = false;
    const VSYM enable_phys = netlist->get_phys_impl(enable.current);
    const bool enable_same =
        is_same_io(netlist, tile_properties, enable.prev, enable.current) && enable_phys == s.io_oe_ff;
    if (enable.current_type == s.ff && enable_same) {
        add_unique(gpio_reg, enable.current);
        add_unique(ereg, enable.current);
        const VSYM oreg_mode_sym = oreg->properties().get_symbol(s.mode);
        // A registered enable is accepted only beside a registered data path. Single data rate
        // then gives reg_mode and double data rate reg_dly_mode; combinational data fails the
        // assertion.
        VX_ASSERT_TEXT(oreg_mode_sym == s.ddr_mode || oreg_mode_sym == s.sdr_mode,
                       "oreg_mode_sym == DDR_MODE || oreg_mode_sym == SDR_MODE");
        mode = oreg_mode_sym == s.sdr_mode ? s.reg_mode : s.reg_dly_mode;
        const NODE_PTR reg = node_of(netlist, enable.current);
        async_mode = ff_reset_mode(reg, s.in6, s.in1);
        sync_mode = ff_reset_mode(reg, s.in29, s.in31);
        if (enable.prev_type == s.delay_chain) {
            add_unique(oe_dly, enable.prev);
            has_delay_chain = true;
        }
        // Half rate is recognised by what feeds the enable register: a ddio_out atom on in19. The
        // input must have a driver, whatever its type.
        const NODE_PTR feeder = required_driver_node(reg, s.in19);
        if (feeder->get_basic_type() == s.ddio_out) {
            add_unique(gpio_reg, feeder->get_id());
            add_unique(ereg, feeder->get_id());
            fr_hr = s.half_rate;
        }
    } else if (enable.prev_type == s.io_obuf || enable.prev_type == s.delay_chain) {
        add_unique(gpio_reg, enable.prev);
        add_unique(ereg, enable.prev);
        has_delay_chain = enable.prev_type == s.delay_chain;
    }
    ep.set_symbol(s.mode, mode);
    ep.set_symbol(s.sync_mode, sync_mode);
    ep.set_symbol(s.async_mode, async_mode);
    ep.set_symbol(s.fr_hr, fr_hr);
    ep.set_bool(s.has_delay_chain, has_delay_chain);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::traverse_input_path(U2B2_CONFIG* tile, NETLIST* netlist, NODE_PTR ibuf) {
    const SYMBOLS& s = symbols();
    const VSYM_PROPERTY_TABLE& tile_properties = tile->properties();
    const unsigned ibuf_id = ibuf->get_id();
    U2B2_CONFIG* ioereg = get_ioereg_config(tile, static_cast<int>(ibuf_id));
    VX_ASSERT_TEXT(ioereg != NULL, "ioereg_config != NULL");
    U2B2_CONFIG* gpio_wrapper = ioereg->get_child(s.gpio_wrapper);
    VX_ASSERT_TEXT(gpio_wrapper != NULL, "gpio_wrapper_config != NULL");
    U2B2_CONFIG* gpio_reg = gpio_wrapper->get_child(s.gpio_reg);
    VX_ASSERT_TEXT(gpio_reg != NULL, "gpio_reg_config != NULL");
    ITERM_PTR pad_iterm = required_iterm(ibuf, s.in10);
    OTERM_PTR pad_oterm = pad_iterm->get_driver();
    VX_ASSERT_TEXT(pad_oterm.get() != nullptr, "!pad_oterm.is_null()");
    const unsigned pad_id = pad_oterm->get_node()->get_id();
    // This second pad input is optional. If the term exists it must be driven, and the driving pad
    // is then listed in the input record beside the first one.
    ITERM_PTR pad_iterm_b = ibuf->get_iterm_by_type(s.in11, 0);
    bool has_pad_b = false;
    unsigned pad_b_id = 0;
    if (pad_iterm_b.get()) {
        OTERM_PTR pad_oterm_b = pad_iterm_b->get_driver();
        VX_ASSERT_TEXT(pad_oterm_b.get() != nullptr, "!pad_oterm_b.is_null()");
        has_pad_b = true;
        pad_b_id = pad_oterm_b->get_node()->get_id();
    }

    const WALK_END w = walk_input(netlist, ibuf_id);
    // The return stands before the first write, so the input record of a serializer or lane pad is
    // not touched.
    if (w.stop) return;
    U2B2_CONFIG* ireg = gpio_reg->get_child(s.xio_gpio_ireg);
    VX_ASSERT_TEXT(ireg != NULL, "gpio_ireg_config != NULL");
    U2B2_CONFIG* in_dly = gpio_reg->get_child(s.xin_dlychn0);
    VX_ASSERT_TEXT(in_dly != NULL, "delay_chain_config != NULL");
    VSYM mode = s.combi_mode, sync_mode = s.no_reset, async_mode = s.no_reset;
    bool has_delay_chain = false, clock_inverted = false;
    const VSYM phys = netlist->get_phys_impl(w.current);
    bool same = is_same_io(netlist, tile_properties, w.prev, w.current);
    add_unique(ireg, pad_id);
    add_unique(ireg, ibuf_id);
    if (has_pad_b) add_unique(ireg, pad_b_id);
    // The extra test applies to plain flip-flops only, which must be implemented as io_in_ff. A
    // ddio_in atom needs just the matching pad.
    if (w.current_type == s.ff && same) same = phys == s.io_in_ff;
    U2B2_CONFIG* ncein = ireg->get_child(s.xinv_ncein);
    VX_ASSERT_TEXT(ncein != NULL, "xinv_ncein_config != NULL");
    U2B2_CONFIG* fr_in_clk = ireg->get_child(s.xinv_fr_in_clk);
    VX_ASSERT_TEXT(fr_in_clk != NULL, "xinv_fr_in_clk_config != NULL");
    const bool ddio = w.current_type == s.ddio_in;
    if (same && (ddio || w.current_type == s.ff)) {
        add_unique(gpio_reg, w.current);
        add_unique(ireg, w.current);
        const NODE_PTR reg = node_of(netlist, w.current);
        if (!ddio) {
            mode = s.reg_mode;
            async_mode = ff_reset_mode(reg, s.in6, s.in1);
            sync_mode = ff_reset_mode(reg, s.in29, s.in31);
        } else {
            mode = s.fr_mode;
            sync_mode = ddio_reset_mode(reg, 81, sync_mode);
            async_mode = ddio_reset_mode(reg, 82, async_mode);
        }
        // The inversion is read from the clock term in7 of the register itself, and is used below
        // only if one of the registered modes was chosen.
        clock_inverted = required_iterm(reg, s.in7)->is_inverted();
        if (w.prev_type == s.delay_chain) {
            add_unique(in_dly, w.prev);
            has_delay_chain = true;
        }
    } else if (w.prev_type == s.io_ibuf || w.prev_type == s.delay_chain) {
        add_unique(gpio_reg, w.prev);
        add_unique(ireg, w.prev);
        has_delay_chain = w.prev_type == s.delay_chain;
    }
    if (same && ddio) {
        const NODE_PTR reg = node_of(netlist, w.current);
        // The output path looks at the drivers of its register; here the loads are followed. If
        // the first load of out510 is another ddio_in, fr_mode is replaced by hr_mode and the
        // first load of out509 is recorded as the second register. An out510 that drives nothing
        // ends in an internal error.
        const NODE_PTR hi = required_fanout_node(reg, s.out510);
        if (hi->get_basic_type() == s.ddio_in) {
            add_unique(gpio_reg, hi->get_id());
            add_unique(ireg, hi->get_id());
            mode = s.hr_mode;
            ireg->properties().set_int32(s.hr_ddio_hi, static_cast<int32_t>(hi->get_id()));
            const NODE_PTR lo = required_fanout_node(reg, s.out509);
            add_unique(gpio_reg, lo->get_id());
            add_unique(ireg, lo->get_id());
            ireg->properties().set_int32(s.hr_ddio_lo, static_cast<int32_t>(lo->get_id()));
        }
    }
    ireg->properties().set_symbol(s.mode, mode);
    ireg->properties().set_symbol(s.sync_mode, sync_mode);
    ireg->properties().set_symbol(s.async_mode, async_mode);
    ireg->properties().set_bool(s.has_delay_chain, has_delay_chain);
    if (mode == s.hr_mode || mode == s.fr_mode || mode == s.reg_mode) {
        ncein->properties().set_bool(s.is_inverted, true);
        fr_in_clk->properties().set_bool(s.is_inverted, clock_inverted);
    } else {
        ncein->properties().set_bool(s.is_inverted, false);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::traverse_lvds(U2B2_CONFIG* tile, NETLIST*, NODE_PTR serdes) {
    const SYMBOLS& s = symbols();
    VSYM mode = s.off_mode;
    int pad_idx = -1;
    // The setting decides on which side the pad is looked for. With 0 the serializer transmits and
    // must drive an output buffer; with 1, 3 or 4 it receives and must be driven by an input
    // buffer. Any other value, 2 among them, ends in an internal error.
    switch (serdes->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(8539)).get_value()) {
        case 0: {
            mode = s.tx_mode;
            OTERM_PTR oterm = serdes->get_oterm_by_type(s.out4604, 0);
            VX_ASSERT_TEXT(oterm.get() && oterm->has_fanout(), "is_connected(oterm)");
            ITERM_PTR first = first_fanout(oterm);
            VX_ASSERT_TEXT(first.get() != nullptr, "is_connected(oterm)");
            const NODE_PTR buffer = first->get_node();
            VX_ASSERT_TEXT(buffer->get_basic_type() == s.io_obuf, "type == obuf");
            pad_idx = get_pad_idx(buffer->get_id(), tile->properties());
            break;
        }
        case 1:
        case 3:
        case 4: {
            const int value = serdes->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(8539)).get_value();
            mode = value == 1 ? s.dpa_mode_fifo : (value == 3 ? s.dpa_mode_cdr : s.non_dpa_mode);
            ITERM_PTR iterm = serdes->get_iterm_by_type(s.in3375, 0);
            VX_ASSERT_TEXT(is_connected(iterm), "is_connected(iterm)");
            OTERM_PTR driver = iterm->get_driver();
            if (!driver.get()) term_fault(serdes->get_id(), s.in3375, "has no driver");
            const NODE_PTR buffer = driver->get_node();
            VX_ASSERT_TEXT(buffer->get_basic_type() == s.io_ibuf, "type == ibuf");
            pad_idx = get_pad_idx(buffer->get_id(), tile->properties());
            break;
        }
        default:
            VX_INTERNAL_ERROR("SERDES_DPA is OFF_MODE");
    }
    // A buffer without a pad has no serializer: it must not become serializer 0.
    VX_ASSERT_TEXT(pad_idx != -1, "pad_idx != -1");
    // Two neighbouring pads share one serializer. Pads 30 and 31 both give serializer 15, which is
    // found below wrapper 2 as "xio_serdes_dpa3".
    const int serdes_index = pad_idx / 2;

    ITERM_PTR fclk_iterm = serdes->get_iterm_by_type(s.in8263, 0);
    // The clock may arrive on either of two terms of this type. The second is tried only if the
    // first is missing or unconnected, and one of them must be connected.
    if (!is_connected(fclk_iterm)) fclk_iterm = serdes->get_iterm_by_type(s.in8263, 1);
    VX_ASSERT_TEXT(is_connected(fclk_iterm), "is_connected(fclk_iterm)");
    OTERM_PTR fclk_driver = fclk_iterm->get_driver();
    if (!fclk_driver.get()) term_fault(serdes->get_id(), s.in8263, "has no driver");
    const NODE_PTR lvds_clock_tree_node = fclk_driver->get_node();
    VX_ASSERT_TEXT(lvds_clock_tree_node->get_basic_type() == s.lvds_clock_tree,
                   "lvds_clock_tree_node->get_basic_type() == lvds_clock_tree");

    U2B2_CONFIG* center = tile->get_child(s.xio_center);
    VX_ASSERT_TEXT(center != NULL, "io_center_config != NULL");
    center->properties().set_symbol(s.mode, s.tile_lvds);
    add_unique(center, lvds_clock_tree_node->get_id());

    const U2B2_CONFIG* wrapper = child_of(tile, "xio_lane_lvds_wrapper_%d", serdes_index / 6);
    VX_ASSERT_TEXT(wrapper != NULL, "io_12_lane_wrapper_config != NULL");
    U2B2_CONFIG* serdes_config = child_of(wrapper, "xio_serdes_dpa%d", serdes_index % 6);
    VX_ASSERT_TEXT(serdes_config != NULL, "serdes_dpa_config != NULL");
    const U2B2_CONFIG* lane = wrapper->get_child(s.xio_12_lane);
    VX_ASSERT_TEXT(lane != NULL, "io_12_lane_config != NULL");
    for (int k = 0; k < 2; ++k) {
        // Both pads of the serializer are set up, whichever one the buffer is on. Serializer 15
        // has index 3 in its lane, so these are positions 6 and 7: the even one becomes the
        // master, the odd one the slave.
        const U2B2_CONFIG* ioereg = child_of(lane, "ioereg_top_%d_", 2 * (serdes_index % 6) + k);
        VX_ASSERT_TEXT(ioereg != NULL, "io_ioereg_top_config != NULL");
        U2B2_CONFIG* pnr = ioereg->get_child(s.ioereg_pnr);
        VX_ASSERT_TEXT(pnr != NULL, "io_ioereg_pnr_config != NULL");
        pnr->properties().set_symbol(s.pin_usage, k == 0 ? s.pin_dpa_master : s.pin_dpa_slave);
        const U2B2_CONFIG* gpio_wrapper = ioereg->get_child(s.gpio_wrapper);
        VX_ASSERT_TEXT(gpio_wrapper != NULL, "io_gpio_wrapper_config != NULL");
        U2B2_CONFIG* gpio_reg = gpio_wrapper->get_child(s.gpio_reg);
        VX_ASSERT_TEXT(gpio_reg != NULL, "io_gpio_reg_config != NULL");
        gpio_reg->properties().set_symbol(s.mode, s.dq_phy_mode);
    }
    add_unique(serdes_config, serdes->get_id());
    VSYM_PROPERTY_TABLE& p = serdes_config->properties();
    auto cga_bool = [&](int key) { return serdes->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(key)); };
    auto cga_int = [&](int key) { return serdes->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(key)); };
    p.set_symbol(s.mode, mode);
    p.set_bool(s.align_to_rising_edge_only, cga_bool(42));
    p.set_int32(s.bitslip_rollover, cga_int(516));
    p.set_int32(s.data_width, cga_int(38));
    p.set_bool(s.lose_lock_on_one_change, cga_bool(39));
    p.set_bool(s.reset_fifo_at_first_lock, cga_bool(40));
    p.set_bool(s.enable_clock_pin_mode, cga_bool(568));
    p.set_int32(s.loopback_mode, cga_int(517));
    // This index counts through the whole tile, while the child name above counts from 0 again in
    // each lane.
    p.set_int32(s.serdes_dpa_index, serdes_index);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::traverse_phylite(U2B2_CONFIG* tile, NETLIST*, NODE_PTR lane) {
    const SYMBOLS& s = symbols();
    int pad_idx = -1;
    bool found = false;
    // One connected buffer is enough, because only the lane is wanted and every pad of a lane
    // gives the same index. In each slot the input is tried before the two output types, and the
    // first buffer found ends the search.
    for (unsigned short i = 0; i < 12 && !found; ++i) {
        ITERM_PTR in = lane->get_iterm_by_type(s.in19, i);
        // An input tied to a constant counts as connected but has no buffer behind it, so it must
        // be skipped or the type check below would fail.
        if (is_connected(in) && !in->is_vcc_or_gnd()) {
            OTERM_PTR driver = in->get_driver();
            if (!driver.get()) term_fault(lane->get_id(), s.in19, "has no driver");
            const NODE_PTR buffer = driver->get_node();
            VX_ASSERT_TEXT(buffer->get_basic_type() == s.io_ibuf, "type == ibuf");
            pad_idx = get_pad_idx(buffer->get_id(), tile->properties());
            VX_ASSERT_TEXT(pad_idx != -1, "pad_idx != -1");
            found = true;
            break;
        }
        for (const OTERM_SYMBOL* type : {&s.out3, &s.out9055}) {
            OTERM_PTR out = lane->get_oterm_by_type(*type, i);
            ITERM_PTR first = first_fanout(out);
            if (!first.get()) continue;
            const NODE_PTR buffer = first->get_node();
            VX_ASSERT_TEXT(buffer->get_basic_type() == s.io_obuf, "type == obuf");
            pad_idx = get_pad_idx(buffer->get_id(), tile->properties());
            VX_ASSERT_TEXT(pad_idx != -1, "pad_idx != -1");
            found = true;
            // This leaves only the loop over the two output types; the outer loop ends because
            // `found` is now set.
            break;
        }
    }
    // A lane atom with no usable connection in any of its 12 slots fails here, with the same text
    // as the range check that follows.
    VX_ASSERT_TEXT(found, "pad_idx >= 0 && pad_idx < 48");
    VX_ASSERT_TEXT(pad_idx >= 0 && pad_idx < 48, "pad_idx >= 0 && pad_idx < 48");
    const int lane_index = pad_idx / 12;
    const char* lane_format = lane_wrapper_format(tile);
    VX_ASSERT_TEXT(*lane_format, "!lane_name.empty()");
    const U2B2_CONFIG* wrapper = tile->get_child(indexed_symbol(lane_format, lane_index));
    VX_ASSERT_TEXT(wrapper != NULL, "lane_wrapper_config != NULL");
    U2B2_CONFIG* lane_config = wrapper->get_child(s.xio_12_lane);
    VX_ASSERT_TEXT(lane_config != NULL, "lane_config != NULL");
    lane_config->properties().set_int32(s.io_lane_idx, lane_index);
    add_unique(lane_config, lane->get_id());
}

// The IO PLL goes into the same centre record that traverse_lvds uses for the clock tree atom.
// Only the atom is added; the mode of that record is left as it is.
void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::traverse_iopll(U2B2_CONFIG* tile, NETLIST*, NODE_PTR iopll) {
    U2B2_CONFIG* center = tile->get_child(symbols().xio_center);
    VX_ASSERT_TEXT(center != NULL, "io_center_config != NULL");
    add_unique(center, iopll->get_id());
}
