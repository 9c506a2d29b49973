/*
 * Follows the routing inside a placed block from a top-level port through the chip entry's routing
 * forest, across the atoms met at the leaves and on from their outputs, and reports the edges to a
 * visitor. Resolving the port to a forest node also fills the element-to-node table that the walk
 * needs to go on behind an atom. Per block it records the atom ports seen and the block ports they
 * map to; the unmapped ports are the difference. The visited sets outlast a walk, so
 * prepare_to_walk_block() or reset() comes before each new block.
 */
#include "u2b2_blc_walker.h"

#include <cstdlib>
#include <memory>

#include "chipentries.h"
#include "dbcm_device.h"
#include "dbcm_intent_sys.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"

namespace {

const char kSource[] = "u2b2_blc_walker";

// Declared as not returning, so callers use a pointer right after checking it. The line is the
// caller's and points the report at the failed check.
[[noreturn]] void walker_error(const char* text, int line) {
    MSG_INTERNAL_ERROR::report(text, VX_MODULE_TAG, kSource, line);
}

std::string block_key(const U2B2_CONFIG* record) {
    VX_ASSERT(record != NULL);
    const VSYM_HPATH* path = record->get_hpath();
    VX_ASSERT(path != NULL);
    const VSYM symbol = path->get_symbol();
    return std::string(symbol.cname(), symbol.length());
}

// Asks for the current device on each call, while m_place_info and m_route_info stay as reset()
// read them. After a device change the two agree again only once reset() has run.
const DYGR_DIE_INFO* current_routing_die() {
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    DEV_DIE_INFO* die = device ? device->get_die_info() : nullptr;
    const DYGR_DIE_INFO* routing = die ? die->cast_to_wrz_die_info() : nullptr;
    if (routing == nullptr) walker_error("m_route_info", __LINE__);
    return routing;
}

int element_index(unsigned re_gid) { return current_routing_die()->get_location_index(re_gid); }

}  // namespace

// One step of a walk: entering a forest node (steps of the recursive form),
// reporting an edge, crossing one output of an atom, or removing the path
// name that a finished child appended.
struct U2B2_BLC_WALKER_IMPL::TASK {
    // ENTER uses node, depth and the from port, EDGE the two routing elements, OUTPUT the atom,
    // depth and output fields, and POP_PATH nothing but the kind.
    enum KIND { ENTER, EDGE, OUTPUT, POP_PATH } kind;
    VGL::UID32 node;
    // 0 for the root alone. A node behind an atom gets the depth of the atom's leaf plus one, so
    // its name is popped like a child's.
    int depth = 0;
    // Set once the walk has crossed an atom. from_port is then the output it left by, and both are
    // handed down to the nodes below.
    bool has_from_port = false;
    U2B2_ATOM_PORT from_port;
    unsigned from_re_gid = 0, to_re_gid = 0;
    std::shared_ptr<U2B2_NETLIST::NODE_PTR> atom;
    DB_OUTPUT_PORT_TYPE output_type{};
    unsigned short output_index = 0;
    bool output_has_fanout = false;
};

U2B2_BLC_WALKER_IMPL::U2B2_BLC_WALKER_IMPL() { reset(); }

U2B2_BLC_WALKER_IMPL::~U2B2_BLC_WALKER_IMPL() {
    clear_top_level_port_maps();
    clear_unmapped_logical_port_sets();
}

// Returns the walker to its starting state and reads the current device's place and route data
// again. This is the one method that drops the element-to-node table, so it is needed before
// walking another chip entry.
void U2B2_BLC_WALKER_IMPL::reset() {
    m_re_gid_lookup_built = false;
    m_place_block_lookup_built = false;
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    DEV_DIE_INFO* die = device ? device->get_die_info() : nullptr;
    DYGR_DIE_INFO* routing = die ? die->cast_to_wrz_die_info() : nullptr;
    // A missing device, die or routing die ends in a null m_place_info, so the one check below
    // covers them all and routing can be dereferenced after it.
    m_place_info = routing ? routing->get_place_info() : nullptr;
    if (m_place_info == nullptr) walker_error("m_place_info", __LINE__);
    m_route_info = routing->get_route_info();
    if (m_route_info == nullptr) walker_error("m_route_info", __LINE__);
    m_current_path.clear();
    m_place_block_to_atom.clear(false, false);
    m_re_gid_to_cdb_re_network_node.clear();
    clear_top_level_port_maps();
    clear_unmapped_logical_port_sets();
    m_visited_atoms.clear();
    m_visited_re_gids.clear();
}

// Forgets the visited elements and atoms and the atom positions, but keeps the element-to-node
// table, the port maps and the seen ports. Without this call a walk would skip every routing
// element that an earlier walk has entered.
void U2B2_BLC_WALKER_IMPL::prepare_to_walk_block(U2B2_CONFIG*, CDB_CHIP_DB_ENTRY*, const DBCM_DEVICE*) {
    m_visited_re_gids.clear();
    m_visited_atoms.clear();
    m_place_block_to_atom.clear(false, false);
    m_place_block_lookup_built = false;
}

void U2B2_BLC_WALKER_IMPL::walk_intrablock_routing_from_toplevel_port(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry,
                                                                      const DBCM_DEVICE* device,
                                                                      const std::string& direction,
                                                                      const std::string& port_name,
                                                                      U2B2_BLC_VISITOR* visitor) {
    VX_ASSERT(record != NULL);
    VX_ASSERT(device != NULL);
    DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(static_cast<const BCM_HPATH*>(record->get_hpath()));
    VX_ASSERT(instance != NULL);
    const VGL::UID32 root = get_routing_tree_for_top_level_port(entry, device, instance, direction, port_name);
    // A port without a routing tree is no error: the visitor is simply not called.
    if (!root.is_valid()) return;
    m_current_path.clear();
    walk_intrablock_routing(record, entry, root, visitor);
}

// Finds the instance's place block, asks for the routing element of the named port on it and maps
// that element to its forest node. A sub-block or node that is not found gives an invalid id,
// while a missing or ambiguous top-level block is an internal error.
VGL::UID32 U2B2_BLC_WALKER_IMPL::get_routing_tree_for_top_level_port(CDB_CHIP_DB_ENTRY* entry,
                                                                     const DBCM_DEVICE* device,
                                                                     DBCM_INTENT_INSTANCE* instance,
                                                                     std::string direction, std::string port_name) {
    // Only top-level instances have coordinates: a sub-instance is found at
    // its top-level ancestor's place block, then down the place-block
    // hierarchy by the sub-block instance names of its path.
    std::vector<std::string> below;
    const BCM_HPATH* top = instance->get_path();
    VX_ASSERT(top != NULL);
    // Stops one level below the root of the path. With a, b and c nested in that order under the
    // root and c as the instance, below becomes c, b and top ends at a.
    while (top->get_parent() != nullptr && top->get_parent()->get_parent() != nullptr) {
        below.emplace_back(top->get_symbol().cname(), top->get_symbol().length());
        top = top->get_parent();
    }
    const GEN_COORD place = device->get_uid_mapping(below.empty() ? instance->get_name() : top->get_symbol());
    std::vector<unsigned> gids;
    m_place_info->get_top_level_blocks_at_coordinate(place.get_x(), place.get_y(), gids);
    if (gids.empty()) walker_error("place_block_gids.size() > 0", __LINE__);
    unsigned chosen = DEV_ILLEGAL_GLOBAL_ID;
    for (const unsigned gid : gids) {
        const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(gid);
        if (block == nullptr) walker_error("place_block", __LINE__);
        // The first block with a non-zero z wins. If all are at z 0, a single one is accepted, but
        // two leave chosen illegal and end in the error below.
        if (block->get_z() != 0) {
            chosen = gid;
            break;
        }
    }
    if (chosen == DEV_ILLEGAL_GLOBAL_ID && gids.size() == 1) chosen = gids[0];
    if (chosen == DEV_ILLEGAL_GLOBAL_ID) walker_error("place_block_gid != DEV_ILLEGAL_GLOBAL_ID", __LINE__);
    // A sub-instance without a sub-block of its name has no routing here.
    const DYGR_PLACE_HIERARCHY* hierarchy = m_place_info->get_hierarchy_info();
    // The names were gathered from the leaf up, so reading them backwards goes down from the top:
    // b, then c in the example above. A level without a matching sibling leaves the illegal id,
    // which also ends the loop.
    for (auto name = below.rbegin(); name != below.rend() && chosen != DEV_ILLEGAL_GLOBAL_ID; ++name) {
        unsigned child = hierarchy->get_first_child(chosen);
        while (child != DEV_ILLEGAL_GLOBAL_ID && current_routing_die()->get_element_name(child, 13) != *name)
            child = hierarchy->get_next_sibling(child);
        chosen = child;
    }
    if (chosen == DEV_ILLEGAL_GLOBAL_ID) return VGL::UID32();
    const unsigned gid = m_route_info->get_block_icd_port_gid(chosen, direction, port_name);
    // Must run before the search below, as it fills the table. walk() reads the same table for
    // atom outputs and does not fill it itself.
    init_re_gid_to_cdb_re_network_lookup(entry, m_route_info);
    const auto found = m_re_gid_to_cdb_re_network_node.find(gid);
    return found == m_re_gid_to_cdb_re_network_node.end() ? VGL::UID32() : found->second;
}

// Builds the table on the first call and returns at once on later ones, whatever entry they pass,
// until reset() clears the flag.
void U2B2_BLC_WALKER_IMPL::init_re_gid_to_cdb_re_network_lookup(CDB_CHIP_DB_ENTRY* entry, DYGR_ROUTE_INFO*) {
    if (m_re_gid_lookup_built) return;
    u2b2_netlist_debug("::init_re_gid_to_cdb_re_network_lookup: Computing lookup table from DYGR RE GIDs to "
                       "CDB_RE_NETWORK tree nodes");
    const CDB_RE_FOREST* forest = entry ? entry->get_blc_re_network() : nullptr;
    if (forest == nullptr) walker_error("nw", __LINE__);
    m_re_gid_to_cdb_re_network_node.reserve(forest->size());
    // One line per node: asked once, not per node, whether debug lines are written.
    const bool debug = msg_local_debug_is_on(MSG_D_LEVEL_2);
    for (unsigned n = 0; n < forest->size(); ++n) {
        const VGL::UID32 node(n);
        if (forest->is_deleted(node)) continue;
        const unsigned re_gid = get_re_gid_for_cdb_re_network_node(forest, node);
        // An element may belong to one live node only, otherwise the place to go on from behind an
        // atom would be ambiguous.
        if (!m_re_gid_to_cdb_re_network_node.emplace(re_gid, node).second)
            walker_error("m_re_gid_to_cdb_re_network_node.find(re_gid) == m_re_gid_to_cdb_re_network_node.end()",
                         __LINE__);
        DEV_ELEMENT_ENUM block_type{};
        std::string direction, port_name;
        // Needed with debug off too, because it checks that each element in the forest has a port
        // name.
        if (!get_blc_identifier_for_re_gid(re_gid, &block_type, &direction, &port_name))
            walker_error("get_blc_identifier_for_re_gid(re_gid, &dygr_block_type, &port_direction, &port_name)",
                         __LINE__);
        if (debug)
            u2b2_netlist_debug(" TREE NODE %u => DYGR RE GID %u (port=%s direction=%s blocktype=%u)", n, re_gid,
                               port_name.c_str(), direction.c_str(), static_cast<unsigned>(block_type));
    }
    m_re_gid_lookup_built = true;
}

// A node's value is not the global id itself; the route info translates it. walk() does the same
// translation inline, and the two must stay alike for its table lookups to hit.
unsigned U2B2_BLC_WALKER_IMPL::get_re_gid_for_cdb_re_network_node(const VGL::FOREST<VGL::UID32, VGL::UID32>* forest,
                                                                  VGL::UID32 node) const {
    return m_route_info->get_global_id(0, forest->get_value(node));
}

void U2B2_BLC_WALKER_IMPL::walk_intrablock_routing(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, VGL::UID32 root,
                                                   U2B2_BLC_VISITOR* visitor) {
    m_current_path.clear();
    walk(record, entry, root, visitor);
}

// Walks depth first with an explicit stack, so deep routing does not use up the call stack. Tasks
// run last in, first out: what must happen first is pushed last. An element is entered once and an
// atom's outputs are crossed once, which also ends loops through atoms.
void U2B2_BLC_WALKER_IMPL::walk(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, VGL::UID32 root,
                                U2B2_BLC_VISITOR* visitor) {
    const CDB_RE_FOREST* forest = entry ? entry->get_blc_re_network() : nullptr;
    if (forest == nullptr) walker_error("nw", __LINE__);
    std::string top_level_port;
    std::vector<TASK> stack;
    TASK first;
    first.kind = TASK::ENTER;
    first.node = root;
    stack.push_back(first);
    while (!stack.empty()) {
        // Moved out before the pop, because later pushes may reallocate the stack and leave a
        // reference into it dangling.
        TASK task = std::move(stack.back());
        stack.pop_back();
        if (task.kind == TASK::POP_PATH) {
            m_current_path.pop_back();
            continue;
        }
        if (task.kind == TASK::EDGE) {
            visit_edge(record, task.from_re_gid, task.to_re_gid, visitor);
            continue;
        }
        if (task.kind == TASK::OUTPUT) {
            const unsigned atom_id = (*task.atom)->get_id();
            const U2B2_ATOM_PORT port(atom_id, task.output_type, task.output_index);
            // Recorded before the fanout test, so an output that drives nothing still counts as
            // seen and can turn up as unmapped.
            record_visited_logical_port(record, port);
            unsigned g = DEV_ILLEGAL_GLOBAL_ID;
            if (task.output_has_fanout && get_atom_oport_gid(record, *task.atom, task.output_type, task.output_index, &g)) {
                visit_edge_from_atom(record, *task.atom, task.output_type, task.output_index, g, visitor);
                // Without a forest node for the element, the edge has been reported but the walk
                // ends here.
                const auto found = m_re_gid_to_cdb_re_network_node.find(g);
                if (found != m_re_gid_to_cdb_re_network_node.end()) {
                    TASK next;
                    next.kind = TASK::ENTER;
                    next.node = found->second;
                    next.depth = task.depth + 1;
                    // Replaces any earlier from port: a block port reached from here belongs to
                    // this output, not to the atom before it.
                    next.has_from_port = true;
                    next.from_port = port;
                    stack.push_back(std::move(next));
                }
            }
            continue;
        }
        // ENTER
        const unsigned re_gid = m_route_info->get_global_id(0, forest->get_value(task.node));
        // An element met again is dropped before its name is pushed, so no POP_PATH is owed for
        // it. The set outlives the walk: a second start from the same root without
        // prepare_to_walk_block() in between reports nothing.
        if (!m_visited_re_gids.insert(re_gid).second) continue;
        DEV_ELEMENT_ENUM block_type{};
        std::string direction, port_name;
        if (!get_blc_identifier_for_re_gid(re_gid, &block_type, &direction, &port_name))
            walker_error("get_blc_identifier_for_re_gid(parent_re_gid, &place_block_type, &direction, &portname)",
                         __LINE__);
        m_current_path.push_back(port_name);
        // A child's name leaves the path when its subtree is done; the root's stays.
        if (task.depth > 0) {
            // Pushed before the children and outputs, so it runs only when the whole subtree,
            // including what lies behind atoms, is done.
            TASK pop;
            pop.kind = TASK::POP_PATH;
            stack.push_back(std::move(pop));
        }
        u2b2_netlist_debug("%u (%s/%s)", task.node.m_val, get_blc_path_containing_re_gid(re_gid).c_str(),
                           port_name.c_str());
        if (task.depth == 0) top_level_port = port_name;
        const VGL::UID32 first_child = forest->get_first_child(task.node);
        if (first_child.is_valid()) {
            // Collected first so that they can be pushed in reverse. For children A and B the
            // stack then yields edge A, A with its subtree, edge B, B with its subtree.
            std::vector<VGL::UID32> children;
            for (VGL::UID32 c = first_child; c.is_valid(); c = forest->get_next_sibling(c)) children.push_back(c);
            for (auto c = children.rbegin(); c != children.rend(); ++c) {
                TASK enter;
                enter.kind = TASK::ENTER;
                enter.node = *c;
                enter.depth = task.depth + 1;
                enter.has_from_port = task.has_from_port;
                enter.from_port = task.from_port;
                stack.push_back(std::move(enter));
                // Pushed after the ENTER task and therefore run before it, so the edge is reported
                // even if the child turns out to be visited already.
                TASK edge;
                edge.kind = TASK::EDGE;
                edge.from_re_gid = re_gid;
                edge.to_re_gid = m_route_info->get_global_id(0, forest->get_value(*c));
                stack.push_back(std::move(edge));
            }
            continue;
        }
        // The output tasks of the atom share this handle, which lives until the last of them has
        // run.
        std::shared_ptr<U2B2_NETLIST::NODE_PTR> atom(new U2B2_NETLIST::NODE_PTR());
        DB_INPUT_PORT_TYPE in_type{};
        unsigned short in_index = 0;
        if (get_gid_atom_iport(record, re_gid, atom.get(), &in_type, &in_index)) {
            // Marks the inputs this walk does not come through as well, so that those without a
            // block port can be listed as unmapped.
            mark_all_atom_iterms_as_visited(record, *atom);
            visit_edge_into_atom(record, re_gid, in_type, in_index, *atom, visitor);
            u2b2_netlist_debug("* Atom: %s", (*atom)->get_type().cname());
            const unsigned atom_id = (*atom)->get_id();
            // With no atom crossed yet, the start port leads directly to this input, so the two
            // are mapped. An input behind another atom gets no mapping here.
            if (!task.has_from_port) {
                const U2B2_ATOM_PORT port(atom_id, in_type, in_index);
                record_top_level_port_mapping(record, port, top_level_port);
                u2b2_netlist_debug("Portmap:");
                u2b2_netlist_debug(" Portname: %s", top_level_port.c_str());
                port.print();
            }
            // Tested only after the edge and the mapping are handled: an atom reached through two
            // inputs has both reported, but its outputs are crossed the first time alone.
            if (!m_visited_atoms.insert(atom_id).second) continue;
            std::vector<TASK> outputs;
            U2B2_NETLIST::OTERM_ITERATOR_PTR it = (*atom)->oterm_begin();
            const U2B2_NETLIST::OTERM_ITERATOR_PTR end = (*atom)->oterm_end();
            for (; it->not_equal(*end); it->next()) {
                U2B2_NETLIST::OTERM_PTR o = it->get();
                if (o.get() == nullptr) continue;
                const VSYM type = o->get_type();
                if (!m_port_names.exists_output_port_type_by_string(type.cname()))
                    walker_error("m_port_names.exists_output_port_type_by_string(portname.c_str())", __LINE__);
                TASK out;
                out.kind = TASK::OUTPUT;
                out.depth = task.depth;
                out.atom = atom;
                out.output_type = m_port_names.get_output_port_type_by_string(type.cname());
                out.output_index = o->get_index();
                out.output_has_fanout = o->has_fanout();
                outputs.push_back(std::move(out));
            }
            // Reversed so that the outputs are crossed in the order of the atom's list, each with
            // its whole subtree before the next.
            for (auto o = outputs.rbegin(); o != outputs.rend(); ++o) stack.push_back(std::move(*o));
            continue;
        }
        // A leaf without an atom input is taken as a block port. Reached from an atom, it names
        // that atom's output; reached straight from the start port, there is no atom port to map.
        if (task.has_from_port) {
            record_top_level_port_mapping(record, task.from_port, port_name);
            u2b2_netlist_debug("Portmap:");
            u2b2_netlist_debug(" Portname: %s", port_name.c_str());
            task.from_port.print();
        }
        u2b2_netlist_debug("Finished walk from %s => %s", top_level_port.c_str(), port_name.c_str());
    }
}

// Tries the ICD port name first and then the general identifiers, so an element known to both gets
// its ICD name. False means that neither knows it. The three output pointers must not be null.
bool U2B2_BLC_WALKER_IMPL::get_blc_identifier_for_re_gid(unsigned re_gid, DEV_ELEMENT_ENUM* block_type,
                                                         std::string* direction, std::string* port_name) const {
    const DYGR_ROUTE_ELEMENT* re = m_route_info->get_route_element(re_gid);
    if (re == nullptr) walker_error("re", __LINE__);
    // The element's index within its type is the INDEX coordinate of its
    // location (the routing graph's elements carry their index there).
    const int index = element_index(re_gid);
    if (m_route_info->get_blc_icd_port_name(re->get_element_enum(), index, *block_type, *direction, *port_name))
        return true;
    return m_route_info->get_blc_identifiers(re->get_element_enum(), index, *block_type, *direction, *port_name);
}

// Finds the block that owns the element, taking the block's type from the port identifiers and its
// place from the element's location, then climbs the hierarchy to build the path. The ICD port
// name is not tried here, and an element without general identifiers is an internal error.
std::string U2B2_BLC_WALKER_IMPL::get_blc_path_containing_re_gid(unsigned re_gid) const {
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT(device != NULL);
    const DYGR_DIE_INFO* die = device->get_die_info()->cast_to_wrz_die_info();
    VX_ASSERT(die != NULL);
    DEV_LOCATION location;
    die->get_location(re_gid, location);
    const DEV_ELEMENT_ENUM logical_type = die->get_element_enum(re_gid);
    DEV_ELEMENT_ENUM block_type{};
    std::string direction, port_name;
    if (!m_route_info->get_blc_identifiers(logical_type, location[DEV_LOCATION_INDEX], block_type, direction,
                                           port_name))
        walker_error("m_route_info->get_blc_identifiers(logical_type, location[DEV_LOCATION_INDEX], &block_type, "
                     "&direction, &port_name)",
                     __LINE__);
    if (block_type == DEV_ELEMENT_GENERIC) walker_error("block_type != DEV_ELEMENT_GENERIC", __LINE__);
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    const DEV_ELEMENT_DESC* element = basic ? basic->get_element_by_enum(block_type) : nullptr;
    const unsigned blc_gid = element ? die->get_global_id(element, location) : DEV_ILLEGAL_GLOBAL_ID;
    if (blc_gid == DEV_ILLEGAL_GLOBAL_ID) walker_error("blc_gid != DEV_ILLEGAL_GLOBAL_ID", __LINE__);
    const DYGR_PLACE_HIERARCHY* hierarchy = m_place_info->get_hierarchy_info();
    const unsigned top = hierarchy->get_top_level_parent(blc_gid);
    std::string path = "/";
    // Without a top-level parent there is nothing to climb to, so the path is a lone slash, as it
    // is for a top-level block itself.
    if (top == DEV_ILLEGAL_GLOBAL_ID) return path;
    // A hierarchy deeper than its number of blocks is a cycle.
    unsigned steps = 0;
    for (unsigned b = blc_gid; b != top;) {
        // Built from the inside out: block x inside p gives /x/ and then /p/x/. The top-level
        // block's own name is left out.
        path = "/" + die->get_element_name(b, 13) + path;
        const int parent = hierarchy->get_parent(b);
        if (parent < 0 || ++steps > 1000000u) walker_error("The place-block hierarchy has no way to its top", __LINE__);
        b = static_cast<unsigned>(parent);
    }
    return path;
}

// Maps each place block to the atom located there. The flag also stops a rebuild for another
// record, so prepare_to_walk_block() has to come first when the record changes.
void U2B2_BLC_WALKER_IMPL::init_place_block_to_atom_lookup(U2B2_CONFIG* record) {
    if (m_place_block_lookup_built) return;
    for (auto it = record->begin(); it != record->end(); ++it) {
        const unsigned id = *it;
        const GEN_COORD c = record->get_location(id, false);
        const unsigned gid = m_place_info->get_global_id(0, c.get_x(), c.get_y(), c.get_z());
        m_place_block_to_atom[gid] = id;
    }
    m_place_block_lookup_built = true;
}

// Finds the atom input at a routing element: the route info gives the place block and port, the
// lookup gives the atom on that block. Without a block or an atom it returns false, and type and
// index may have been overwritten even then.
bool U2B2_BLC_WALKER_IMPL::get_gid_atom_iport(U2B2_CONFIG* record, unsigned re_gid, U2B2_NETLIST::NODE_PTR* node,
                                              DB_INPUT_PORT_TYPE* type, unsigned short* index) {
    auto* bridge = dynamic_cast<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(record->get_netlist_bridge());
    if (bridge == nullptr || bridge->m_atom_netlist == nullptr)
        walker_error("The configuration record has no atom netlist", __LINE__);
    init_place_block_to_atom_lookup(record);
    unsigned place_gid = DEV_ILLEGAL_GLOBAL_ID;
    m_route_info->get_block_port_info(re_gid, place_gid, *type, *index);
    if (place_gid == DEV_ILLEGAL_GLOBAL_ID) return false;
    const auto found = m_place_block_to_atom.find(place_gid);
    if (found.is_end()) return false;
    *node = bridge->m_atom_netlist->get_node(found.get_value());
    return true;
}

// Goes from the atom's location to its place block and on to the routing element of the output.
// The location is read with the same arguments as in init_place_block_to_atom_lookup(), so both
// agree on the block. On false, re_gid holds the illegal id.
bool U2B2_BLC_WALKER_IMPL::get_atom_oport_gid(U2B2_CONFIG* record, U2B2_NETLIST::NODE_PTR& node,
                                              DB_OUTPUT_PORT_TYPE type, unsigned short index, unsigned* re_gid) {
    const GEN_COORD c = record->get_location(node->get_id(), false);
    const unsigned place_gid = m_place_info->get_global_id(0, c.get_x(), c.get_y(), c.get_z());
    *re_gid = m_route_info->get_block_port_gid(place_gid, type, static_cast<short>(index));
    return *re_gid != DEV_ILLEGAL_GLOBAL_ID;
}

// Gives the visit methods the block path, bare port name and index of an element: data[3] becomes
// data and 3, clk becomes clk and 0. The failure text tells which end of an edge had no name, as
// the reported line is the one in here.
U2B2_BLC_WALKER_IMPL::PORT_AT U2B2_BLC_WALKER_IMPL::port_at(unsigned re_gid, const char* failure) const {
    DEV_ELEMENT_ENUM block_type{};
    std::string direction, port;
    if (!get_blc_identifier_for_re_gid(re_gid, &block_type, &direction, &port)) walker_error(failure, __LINE__);
    PORT_AT at;
    at.path = get_blc_path_containing_re_gid(re_gid);
    parse_indexed_name(port, &at.name, &at.index);
    return at;
}

void U2B2_BLC_WALKER_IMPL::visit_edge(U2B2_CONFIG* record, unsigned from_re_gid, unsigned to_re_gid,
                                      U2B2_BLC_VISITOR* visitor) {
    const PORT_AT from = port_at(from_re_gid, "from_have_name");
    const PORT_AT to = port_at(to_re_gid, "to_have_name");
    visitor->visit_edge(record, from.path, from.name, static_cast<unsigned>(from.index), to.path, to.name,
                        static_cast<unsigned>(to.index));
}

void U2B2_BLC_WALKER_IMPL::visit_edge_into_atom(U2B2_CONFIG* record, unsigned re_gid, DB_INPUT_PORT_TYPE type,
                                                unsigned short index, U2B2_NETLIST::NODE_PTR& atom,
                                                U2B2_BLC_VISITOR* visitor) {
    const PORT_AT at = port_at(re_gid, "from_have_name");
    u2b2_netlist_debug("Atom Edge: %s[%u] =%s[%u]=> %s", at.name.c_str(), static_cast<unsigned>(at.index),
                       m_port_names.get_input_port_type_string(type), static_cast<unsigned>(index),
                       atom->get_type().cname());
    visitor->visit_edge_into_atom(record, at.path, at.name, static_cast<unsigned>(at.index), type, index, &atom);
}

void U2B2_BLC_WALKER_IMPL::visit_edge_from_atom(U2B2_CONFIG* record, U2B2_NETLIST::NODE_PTR& atom,
                                                DB_OUTPUT_PORT_TYPE type, unsigned short index, unsigned re_gid,
                                                U2B2_BLC_VISITOR* visitor) {
    const PORT_AT at = port_at(re_gid, "to_have_name");
    u2b2_netlist_debug("Atom Edge: %s =%s[%u]=> %s[%u]", atom->get_type().cname(),
                       m_port_names.get_output_port_type_string(type), static_cast<unsigned>(index), at.name.c_str(),
                       static_cast<unsigned>(at.index));
    visitor->visit_edge_from_atom(record, atom, type, index, at.path, at.name, static_cast<unsigned>(at.index));
}

// ---- per-block tables ------------------------------------------------------

U2B2_TOP_LEVEL_PORT_MAP& U2B2_BLC_WALKER_IMPL::top_level_port_map_of(const std::string& key) {
    // A reference into the table, so the new map is stored there. Asking for an unknown key
    // creates an empty map instead of failing.
    U2B2_TOP_LEVEL_PORT_MAP*& slot = m_top_level_port_maps[key];
    if (slot == nullptr) slot = new U2B2_TOP_LEVEL_PORT_MAP();
    return *slot;
}

U2B2_ATOM_PORT_SET& U2B2_BLC_WALKER_IMPL::visited_set_of(const std::string& key) {
    U2B2_ATOM_PORT_SET*& slot = m_visited_logical_ports[key];
    if (slot == nullptr) slot = new U2B2_ATOM_PORT_SET();
    return *slot;
}

void U2B2_BLC_WALKER_IMPL::record_top_level_port_mapping(U2B2_CONFIG* record, const U2B2_ATOM_PORT& port,
                                                         const std::string& name) {
    top_level_port_map_of(block_key(record)).insert(port, name);
}

void U2B2_BLC_WALKER_IMPL::record_visited_logical_port(U2B2_CONFIG* record, const U2B2_ATOM_PORT& port) {
    visited_set_of(block_key(record)).insert(port, true);
}

void U2B2_BLC_WALKER_IMPL::mark_all_atom_iterms_as_visited(U2B2_CONFIG* record,
                                                           const U2B2_NETLIST::NODE_PTR& atom) {
    const unsigned atom_id = atom->get_id();
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = atom->iterm_begin();
    const U2B2_NETLIST::ITERM_ITERATOR_PTR end = atom->iterm_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::ITERM_PTR term = it->get();
        if (term.get() == nullptr) continue;
        const VSYM type = term->get_type();
        // A name unknown to the tables cannot be turned into a port type, so no key could be made
        // for the input.
        if (!m_port_names.exists_input_port_type_by_string(type.cname()))
            walker_error("m_port_names.exists_input_port_type_by_string(portname.c_str())", __LINE__);
        record_visited_logical_port(
            record, U2B2_ATOM_PORT(atom_id, m_port_names.get_input_port_type_by_string(type.cname()), term->get_index()));
    }
}

// The reference holds until clear_top_level_port_maps() deletes the map, which reset() and the
// destructor also cause.
const U2B2_TOP_LEVEL_PORT_MAP& U2B2_BLC_WALKER_IMPL::get_top_level_port_map(const std::string& key) {
    return top_level_port_map_of(key);
}

// With ports p1, p2 and p3 seen and p2 mapped, p1 and p3 come back. The erasing is done on a copy,
// so the recorded set stays whole for later walks.
U2B2_ATOM_PORT_SET U2B2_BLC_WALKER_IMPL::get_unmapped_logical_ports(const std::string& key) {
    U2B2_ATOM_PORT_SET unmapped(visited_set_of(key));
    const U2B2_TOP_LEVEL_PORT_MAP& mapped = top_level_port_map_of(key);
    for (auto it = mapped.begin(); !it.is_end(); ++it) unmapped.erase(it.get_key());
    return unmapped;
}

void U2B2_BLC_WALKER_IMPL::clear_top_level_port_maps() {
    // The table holds owning pointers, so the maps are deleted before the clear drops the way to
    // reach them.
    for (auto it = m_top_level_port_maps.begin(); !it.is_end(); ++it) delete it.get_value();
    m_top_level_port_maps.clear(false, false);
}

// Empties the sets of all seen ports; the unmapped ones are not stored but worked out on each
// request.
void U2B2_BLC_WALKER_IMPL::clear_unmapped_logical_port_sets() {
    for (auto it = m_visited_logical_ports.begin(); !it.is_end(); ++it) delete it.get_value();
    m_visited_logical_ports.clear(false, false);
}

// ---- path names --------------------------------------------------------------

std::string U2B2_BLC_WALKER_IMPL::get_path_entry_point() const {
    // The front entry is the root's name, which walk() leaves in place, so it can still be asked
    // for after the walk.
    if (m_current_path.empty()) walker_error("m_current_path.size() != 0", __LINE__);
    return m_current_path.front();
}

// Searches from the root down for the first entry with exactly this bare name. For a path of in[2]
// and data[5], data gives 5. An entry without brackets gives 0, and -1 means that none has the
// name.
int U2B2_BLC_WALKER_IMPL::get_path_component_index(const std::string& name) const {
    for (const std::string& entry : m_current_path) {
        if (entry.find(name) == std::string::npos) continue;
        std::string part;
        int index = 0;
        parse_indexed_name(entry, &part, &index);
        if (part == name) return index;
    }
    return -1;
}

// Splits data[12] into data and 12 and returns true; text without a bracket becomes the name, with
// index 0 and false. Either output may be null. The name must not point at the text itself, which
// is read again after the name is written.
bool U2B2_BLC_WALKER_IMPL::parse_indexed_name(const std::string& text, std::string* name, int* index) {
    std::string local_name;
    int local_index = 0;
    if (name == nullptr) name = &local_name;
    if (index == nullptr) index = &local_index;
    const std::size_t open = text.find('[');
    if (open == std::string::npos) {
        *name = text;
        *index = 0;
        return false;
    }
    *name = text.substr(0, open);
    const std::size_t end_index = text.find(']');
    if (end_index == std::string::npos) walker_error("end_index != STL_STRING::npos", __LINE__);
    const char* index_as_string = text.c_str() + open + 1;
    char* endptr = nullptr;
    const unsigned long value = std::strtoul(index_as_string, &endptr, 10);
    if (endptr == index_as_string) walker_error("endptr != index_as_string", __LINE__);
    // The digits must run right up to the closing bracket: data[1:0] stops at the colon and is an
    // error. Text behind the bracket is ignored.
    if (*endptr != ']') walker_error("*endptr == ']'", __LINE__);
    *index = static_cast<int>(value);
    return true;
}

// Searches a slash-separated path for the first component where the name stands at the end or is
// followed by an underscore and a number. For a/lab_3/b and lab it returns true with index 3 and
// prefix a/. The first occurrence of the name in a component is what counts. On false, index and
// prefix stay untouched.
bool U2B2_BLC_WALKER_IMPL::contained_in(std::string block_path, std::string name, unsigned* index,
                                        std::string* prefix) {
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = block_path.find('/', start);
        const std::size_t stop = slash == std::string::npos ? block_path.size() : slash;
        const std::string component = block_path.substr(start, stop - start);
        const std::size_t at = component.find(name);
        if (at != std::string::npos) {
            const std::size_t after = at + name.size();
            bool match = false;
            unsigned value = 0;
            if (after == component.size()) {
                match = true;
            } else if (component.rfind('_') == after) {
                // The last underscore directly follows the name, so only digits may come after it:
                // lab_3 gives 3, lab_x fails, and lab_ alone matches with 0. lab_1_2 does not get
                // here, as its last underscore comes later.
                match = true;
                for (std::size_t i = after + 1; i < component.size(); ++i) {
                    const char c = component[i];
                    if (c < '0' || c > '9') {
                        match = false;
                        break;
                    }
                    value = value * 10u + static_cast<unsigned>(c - '0');
                }
            }
            if (match) {
                if (index) *index = value;
                // start lies just behind a slash, so the prefix keeps its trailing slash, and it
                // is empty when the first component matches.
                if (prefix) *prefix = block_path.substr(0, start);
                return true;
            }
        }
        if (slash == std::string::npos) return false;
        start = slash + 1;
    }
}
