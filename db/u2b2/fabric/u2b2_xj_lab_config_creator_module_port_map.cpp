// The port maps of the Caldrix logic block: every atom port is traced
// through the routing that population committed to the record's block to the
// block-configuration port it reaches. The walks keep a visited set, so a
// cycle in the graph ends.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_lab_config_creator_module.h"

namespace {

// The symbols both port maps compare against or look up with. They are kept apart from the set
// used by population because each source file has its own in an unnamed namespace.
struct XJ_LAB_PORT_MAP_SYMBOLS {
    BCM_SYMBOL uid{"UID"};
    VSYM undefined{"UNDEFINED"};
    VSYM ff = ATOM_TYPE_SYMBOL("CALDRIX_FF");
    // The clock's port type symbol is built from the translator's debug name for input type 7. The
    // same symbol finds the clock term on a register, keys its graph port lookup and names the
    // register's port in the timing map.
    VSYM ff_clk = ITERM_SYMBOL(
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(7)));
};

const XJ_LAB_PORT_MAP_SYMBOLS& symbols() {
    static const XJ_LAB_PORT_MAP_SYMBOLS s;
    return s;
}

using VISITED = std::unordered_set<unsigned>;

// Appends the block port behind `id` when `take` accepts it, else walks the
// fan-in (or fan-out) ports in the block's order.
template <typename TAKE>
void walk(const CDB_IBR_BLOCK* block, unsigned id, bool fanin, VISITED* visited, TAKE take) {
    // Besides ending cycles, this makes a port reached over two branches count once. With a fed by
    // b and c, and both fed by d, the second arrival at d returns at once, so d is not appended
    // twice and cannot look like a second mapping.
    if (!visited->insert(id).second) return;
    const CDB_IBR_BCM_PORT& port = block->graph()->ibr_node_to_bcm_port(block->get_port_name(id));
    // An accepted port ends its own branch, but the caller goes on with the sibling branches. One
    // walk can therefore accept several ports, in depth-first order.
    if (take(port)) return;
    auto it = fanin ? block->begin_fanin(id) : block->begin_fanout(id);
    auto end = fanin ? block->end_fanin(id) : block->end_fanout(id);
    for (; it != end; ++it) walk(block, *it, fanin, visited, take);
}

// An input term that no output term drives: unconnected, or tied to VCC or
// GND. Such an input reaches no block port through the block's routing, so
// both maps unmap it, and a register clock of that kind is not mapped.
bool has_no_driver(const U2B2_NETLIST::ITERM_PTR& term) { return !term.get() || !term->get_driver().get(); }

// Graph ports without a usable block port name are stepping stones: the walks pass through them
// and never report them.
bool is_undefined(const CDB_IBR_BCM_PORT& port) { return port.m_port == symbols().undefined || port.m_port.is_null(); }

// The device's port id of the block port, at the chip instance's path or
// below it along the port's relative path.
VGL::UID32 resolve(const CDB_IBR_BCM_PORT& port, const DBCM_INSTANCE& instance, const DBCM_DEVICE* device) {
    const BCM_HPATH* path = instance.get_path();
    // A top-level port sits on the instance itself, so its relative path is not read and the
    // instance path is used as it is.
    if (!port.m_top_level) {
        const std::string& text = port.m_path;
        std::size_t start = 0;
        // The bound includes the end of the text so that an empty path, or one ending in a slash,
        // still gets a final pass that sees an empty last piece and stops.
        while (start <= text.size()) {
            std::size_t slash = text.find('/', start);
            const bool last = slash == std::string::npos;
            if (last) slash = text.size();
            const std::string piece = text.substr(start, slash - start);
            // A "." and an empty last piece add no level. "a/./b/" is cut into "a", ".", "b" and
            // an empty piece, and descends from the instance to a and then to b.
            if (!(last && piece.empty()) && piece != ".") {
                // Each piece must name an existing child of the path so far; a missing one stops
                // at the assertion and never reaches the port lookup.
                path = path ? path->get_element(BCM_SYMBOL(piece.c_str())) : nullptr;
                VX_ASSERT_TEXT(path != nullptr, "path");
            }
            if (last) break;
            start = slash + 1;
        }
    }
    return device->get_port_id(path, BCM_SYMBOL(port.m_port.cname()));
}

// The defined block ports a walk from graph port `id` reaches over its fan-in
// (inputs) or its fan-out, only those marked top level when asked.
template <class ADD>
void collect_block_ports(const CDB_IBR_BLOCK* block, unsigned id, bool fanin, bool top_level_only, ADD add) {
    // The visited set lives for one walk. Sharing it between walks would hide a block port that
    // feeds two atom inputs from the second of them.
    VISITED visited;
    walk(block, id, fanin, &visited, [&](const CDB_IBR_BCM_PORT& p) {
        // Returning false means "walk on through", not "give up". With top_level_only set, a
        // defined inner port is also passed through, so the search can reach a top-level port
        // lying behind it.
        if (is_undefined(p) || (top_level_only && !p.m_top_level)) return false;
        add(p);
        return true;
    });
}

}  // namespace

// Gathers the nearest defined port on each fan-in branch, whether inner or top level.
void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::find_timing_input(const CDB_IBR_BLOCK* block, unsigned id,
                                                          std::vector<const CDB_IBR_BCM_PORT*>* found) {
    collect_block_ports(block, id, true, false, [&](const CDB_IBR_BCM_PORT& p) { found->push_back(&p); });
}

// Same search as find_timing_input but over the fan-out, towards what the atom output drives.
void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::find_timing_output(const CDB_IBR_BLOCK* block, unsigned id,
                                                           std::vector<const CDB_IBR_BCM_PORT*>* found) {
    collect_block_ports(block, id, false, false, [&](const CDB_IBR_BCM_PORT& p) { found->push_back(&p); });
}

// Accepts just ports marked top level. If an inner port X is fed by a top-level port Y, this finds
// Y while find_timing_input stops at X.
void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::find_top_level_inputs(const CDB_IBR_BLOCK* block, unsigned id,
                                                              std::vector<const CDB_IBR_BCM_PORT*>* found) {
    collect_block_ports(block, id, true, true, [&](const CDB_IBR_BCM_PORT& p) { found->push_back(&p); });
}

// Hands back names and not port records: each accepted port is top level, so the instance path
// plus the name is enough to look it up in the device.
void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::find_top_level_outputs(const CDB_IBR_BLOCK* block, unsigned id,
                                                               std::vector<BCM_SYMBOL>* found) {
    collect_block_ports(block, id, false, true,
                        [&](const CDB_IBR_BCM_PORT& p) { found->push_back(BCM_SYMBOL(p.m_port.cname())); });
}

// Handles each atom's inputs and outputs first, then makes a second pass for the registers. An
// input or output that cannot be traced to a block port is recorded as unmapped, so each one gets
// an entry unless an internal error stops the pass.
void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip) {
    // Leaves before the block assertion below: an empty record has its block set to null, and a
    // LUTRAM-only record is given none by this module's population.
    if (config->is_empty() || !might_be_logic_lab(config)) return;
    const XJ_LAB_PORT_MAP_SYMBOLS& s = symbols();
    // The UID is the instance name stored when the record was created.
    const DBCM_INSTANCE& instance = chip->get_instance(BCM_SYMBOL(config->properties().get_symbol(s.uid)));
    const DBCM_DEVICE* device = chip->get_device();
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    // Reused between atom ports to save allocations, so it must be cleared before each walk;
    // otherwise found[0] would still be the port of an earlier term.
    std::vector<const CDB_IBR_BCM_PORT*> found;
    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            const U2B2_LOGICAL_PORT logical(atom, term->get_type(), term->get_index());
            if (has_no_driver(term)) {
                db->timing_unmap(logical);
                continue;
            }
            const std::vector<unsigned>& graph_ports = block->get_graph_ports_from_logical_port(
                CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            if (graph_ports.empty()) {
                u2b2_netlist_debug("Atom %d Port %s has no IBR entry", static_cast<int>(atom), term->get_type().cname());
                db->timing_unmap(logical);
                continue;
            }
            // An input must correspond to one graph port, as there is no rule for choosing between
            // several. The candidates are logged first because the error text carries just their
            // count.
            if (graph_ports.size() > 1) {
                for (std::size_t k = 0; k < graph_ports.size(); ++k)
                    u2b2_netlist_debug("Mapping %d Atom %d Port %s mapped to IBR node %s", static_cast<int>(k), static_cast<int>(atom),
                                       term->get_type().cname(), block->get_port_name(graph_ports[k]).cname());
                VX_INTERNAL_ERRORF("Atom %u has %u port maps", atom, static_cast<unsigned>(graph_ports.size()));
            }
            found.clear();
            const CDB_IBR_PORT* g0 = block->graph()->get_port(graph_ports[0]);
            // Some graph ports ask for the top-level port to serve as the timing port. For these
            // the search first goes past inner ports, and falls back to the nearest defined port
            // when no top-level one is reached, so the input is still timed.
            if (g0 && g0->is_using_top_level_port_as_timing_port()) {
                find_top_level_inputs(block, graph_ports[0], &found);
                if (found.empty()) find_timing_input(block, graph_ports[0], &found);
            } else {
                find_timing_input(block, graph_ports[0], &found);
            }
            if (found.empty()) {
                u2b2_netlist_debug("Atom %d Port %s has no IBR entry", static_cast<int>(atom), term->get_type().cname());
                db->timing_unmap(logical);
                continue;
            }
            // When the walk accepted several ports, the first in the block's fan-in order is used.
            // Changing the walk order can therefore change the timing map.
            db->map(logical, resolve(*found[0], instance, device), TIMING);
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            const U2B2_LOGICAL_PORT logical(atom, term->get_type(), term->get_index());
            const std::vector<unsigned>& graph_ports = block->get_graph_ports_from_logical_port(
                CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            found.clear();
            // An output may fan out to several block ports. Timing needs one, so the first graph
            // port and the first port reached from it are taken without an error.
            if (!graph_ports.empty()) find_timing_output(block, graph_ports[0], &found);
            // Covers both an output with no graph port, where no walk ran, and a walk that reached
            // no defined port.
            if (found.empty()) {
                db->timing_unmap(logical);
                continue;
            }
            db->map(logical, resolve(*found[0], instance, device), TIMING);
        }
    }
    // The registers, each to the block port that feeds its clock.
    for (unsigned atom : *config) {
        // A register gets its own entry here in addition to the one its clock input received
        // above. The port is made by the register port factory, not as a plain logical port.
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        if (node->get_type() != s.ff) continue;
        U2B2_NETLIST::ITERM_PTR clock = node->get_iterm_by_type(s.ff_clk, 0);
        if (has_no_driver(clock)) continue;
        VX_ASSERT_TEXT(clock->get_type() == s.ff_clk, "type == ff_clk");
        VX_ASSERT_TEXT(clock->get_index() == 0, "index == 0");
        const std::vector<unsigned>& graph_ports =
            block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, s.ff_clk, 0});
        // A register whose clock cannot be traced is passed over without an unmap entry, here and
        // after the walk below, unlike the inputs and outputs above.
        if (graph_ports.empty()) continue;
        found.clear();
        // The clock takes the nearest defined port directly; the top-level preference applied to
        // ordinary inputs is not consulted.
        find_timing_input(block, graph_ports[0], &found);
        if (found.empty()) continue;
        // The symbol table has no empty-named symbols: the register's port is
        // named after its clock input's type.
        db->map(U2B2_LOGICAL_PORT_FACTORY::create_register_port(atom, s.ff_clk.cname(), 0),
                resolve(*found[0], instance, device), TIMING);
    }
}

// Records which of the instance's own ports each atom port reaches. It is stricter than the timing
// map: inner ports are never a substitute, and more than one match is an error instead of taking
// the first.
void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    if (config->is_empty() || !might_be_logic_lab(config)) return;
    const XJ_LAB_PORT_MAP_SYMBOLS& s = symbols();
    const DBCM_INSTANCE& instance = chip->get_instance(BCM_SYMBOL(config->properties().get_symbol(s.uid)));
    const DBCM_DEVICE* device = chip->get_device();
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    std::vector<const CDB_IBR_BCM_PORT*> found;
    std::vector<BCM_SYMBOL> outputs;
    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            const U2B2_LOGICAL_PORT logical(atom, term->get_type(), term->get_index());
            if (has_no_driver(term)) {
                db->unmap(logical);
                continue;
            }
            const std::vector<unsigned>& graph_ports = block->get_graph_ports_from_logical_port(
                CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            // A driven input without a graph port gets no entry at all here, neither mapped nor
            // unmapped, whereas the timing map unmaps it.
            if (graph_ports.empty()) continue;
            found.clear();
            find_top_level_inputs(block, graph_ports[0], &found);
            // No match means the signal reaches the atom without coming through a top-level port,
            // for example from inside the block, so it is unmapped.
            if (found.empty()) {
                db->unmap(logical);
            } else if (found.size() == 1) {
                // Follows from the filter in the walk, which accepts just ports marked top level.
                // The lookup below relies on it, since it uses the instance path and ignores the
                // port's relative path.
                VX_ASSERT_TEXT(found[0]->m_top_level, "ports[0]->m_top_level");
                db->map(logical, device->get_port_id(instance.get_path(), BCM_SYMBOL(found[0]->m_port.cname())),
                        TOP_LEVEL);
            } else {
                u2b2_netlist_debug("Multiple port maps:");
                for (const CDB_IBR_BCM_PORT* p : found) u2b2_netlist_debug("  - %s", p->m_port.cname());
                VX_INTERNAL_ERRORF("There were %u mappings for iterm %s on atom %u",
                                   static_cast<unsigned>(found.size()), term->get_type().cname(), atom);
            }
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            const U2B2_LOGICAL_PORT logical(atom, term->get_type(), term->get_index());
            const std::vector<unsigned>& graph_ports = block->get_graph_ports_from_logical_port(
                CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            // As with the inputs, an output the block does not know gets no entry.
            if (graph_ports.empty()) continue;
            outputs.clear();
            find_top_level_outputs(block, graph_ports[0], &outputs);
            // The same three cases as for inputs: none unmaps, one maps, more is an internal
            // error. Matches are counted per graph port and not per name, so two graph ports
            // carrying the same name count as two.
            if (outputs.empty()) {
                db->unmap(logical);
            } else if (outputs.size() == 1) {
                // The name alone suffices because the port lies directly on the instance.
                db->map(logical, device->get_port_id(instance.get_path(), outputs[0]), TOP_LEVEL);
            } else {
                VX_INTERNAL_ERRORF("There were %u mappings for oterm %s on atom %u",
                                   static_cast<unsigned>(outputs.size()), term->get_type().cname(), atom);
            }
        }
    }
}
