// The timing interface: delay trees over routing paths, their annotation by
// the RC model and the readers of their delays; the source and sink block
// selection tables.
#include "dygr_tim_interface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_die_info.h"
#include "dev_family_manager.h"
#include "diagpost.h"
#include "rcmodeler.h"
#include "routinggraph.h"
#include "spiceengine.h"
#include "startupopts.h"

namespace {

// Sub-location that marks a BLOCK_INFO as "no usable block". The code tests only this second
// member, so the element type beside it may still hold a value, as it does for a rejected IO sink.
const int k_no_sub_location = -128;
// Compared with the place info's third dimension. Equality switches sub-block selection from
// lookup maps per physical implementation to a search through the placed sub-blocks by type and z.
const int k_location_z = 15;
// Wildcard for the implementation half of a SUBBLOCK_TYPE. The matching code compares with a
// literal 0, so this constant cannot change on its own.
const DEV_PHYS_IMPL_ENUM k_any_impl = static_cast<DEV_PHYS_IMPL_ENUM>(0);

DEV_ELEMENT_ENUM element(int value) { return static_cast<DEV_ELEMENT_ENUM>(value); }
DEV_PHYS_IMPL_ENUM impl(int value) { return static_cast<DEV_PHYS_IMPL_ENUM>(value); }

bool is_one_of(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

// Nodes and one-slot children arrays of freed trees, kept for the next trees
// of the thread (a sampling stage builds and frees trees one after another).
struct NODE_POOL {
    // The limit applies to each list separately: up to 4096 nodes and up to 4096 arrays stay
    // parked per thread. What is freed beyond that goes back to the heap.
    static constexpr std::size_t KEEP = 4096;
    // Parked nodes belong to the pool. Their old field values, children pointer included, stay in
    // them until node() resets them.
    std::vector<s_tim_delay_tree_node*> nodes;
    std::vector<s_tim_delay_tree_node**> slots;
    // Runs when the owning thread ends. The children pointers of parked nodes are not followed,
    // because the arrays were handed over separately through free_children.
    ~NODE_POOL() {
        for (s_tim_delay_tree_node* n : nodes) delete n;
        for (s_tim_delay_tree_node** a : slots) delete[] a;
    }
    s_tim_delay_tree_node* node() {
        if (nodes.empty()) return new s_tim_delay_tree_node();
        s_tim_delay_tree_node* n = nodes.back();
        // The node leaves the list before it is reset, so the pool no longer owns it. The reset
        // then clears links, port types and delays left from the previous tree.
        nodes.pop_back();
        *n = s_tim_delay_tree_node();
        return n;
    }
    // The returned array is not initialised, and a recycled one still holds an old pointer. The
    // caller must fill each slot before the array is read.
    s_tim_delay_tree_node** children(uint32_t count) {
        // Only one-slot arrays are recycled, since the pool stores no sizes. They are the common
        // case: each node of an unbranched path except its sink has exactly one child.
        if (count != 1 || slots.empty()) return new s_tim_delay_tree_node*[count];
        s_tim_delay_tree_node** a = slots.back();
        slots.pop_back();
        return a;
    }
    // Takes over the node alone. Its children and its children array must be dealt with by the
    // caller, before or after this call.
    void free_node(s_tim_delay_tree_node* n) {
        if (nodes.size() < KEEP) nodes.push_back(n);
        else delete n;
    }
    // The count must be the one the array was allocated with, because it alone decides whether the
    // array may serve later as a one-slot array. The null test keeps a leaf's missing array out of
    // the list; delete[] on null does nothing.
    void free_children(s_tim_delay_tree_node** a, uint32_t count) {
        if (a && count == 1 && slots.size() < KEEP) slots.push_back(a);
        else delete[] a;
    }
};

// One pool per thread, hence no locking. A tree built on one thread may be freed on another: the
// memory comes from plain new, so it simply joins the second thread's pool.
NODE_POOL& pool() {
    static thread_local NODE_POOL p;
    return p;
}

bool is_lab_or_local_line(DEV_ELEMENT_ENUM type) { return type == DEV_ELEMENT_LAB_LINE || type == DEV_ELEMENT_LOCAL; }

// Ranks the blocks that share a coordinate; the highest rank wins. Rank 0 excludes a type
// altogether, because the search starts at 0 and asks for a strictly greater value. With types 227
// (rank 1) and 163 (rank 3) at one place, 163 wins in either order, provided that it qualifies if
// composite.
int priority_of(DEV_ELEMENT_ENUM type) {
    switch (static_cast<int>(type)) {
    case 227: case 262: case 259: case 260: case 261: case 50: return 1;
    case 289: return 2;
    case 163: return 3;
    default: return 0;
    }
}

}  // namespace

// ---- construction ------------------------------------------------------------

DYGR_TIM_INTERFACE::DYGR_TIM_INTERFACE(DEV_DEVICE* device, bool create_second_model) {
    m_dev_device = device;
    VX_ASSERT_TEXT(m_dev_device != nullptr, "m_dev_device != NULL");
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    VX_ASSERT_TEXT(basic != nullptr, "basic_info != NULL");
    m_family = basic->get_internal_family_view()->get_internal_family_enum();
    m_base_family = DEV_FAMILY_MANAGER().get_base_family_enum(m_family);

    DEV_DIE_INFO* die = m_dev_device->get_die_info();
    // A missing die or a failed cast turns into null here and carries on into the body pointer, so
    // the one assertion on the body covers each of these cases before m_dygr_die_info is
    // dereferenced.
    m_dygr_die_info = die ? die->cast_to_wrz_die_info() : nullptr;
    m_dygr_die_info_body = m_dygr_die_info ? m_dygr_die_info->get_dygr_body() : nullptr;
    VX_ASSERT_TEXT(m_dygr_die_info_body != nullptr, "m_dygr_die_info_body != NULL");
    m_place_info = m_dygr_die_info->get_place_info();
    VX_ASSERT_TEXT(m_place_info != nullptr, "m_place_info != NULL");
    // Has to precede the init_ calls below, which read the grid size, the block type list and the
    // placed blocks.
    m_place_info->load_data();

    // Must be set before the preferences are filled. The flag decides whether they store plain
    // sub-block types or maps by physical implementation, and the readers branch on the same flag.
    m_arch_use_z_coordinates = m_place_info->get_third_dimension_enum() == k_location_z;
    // The listed families use the new construction regardless of the option. The option can switch
    // it on for other families but cannot switch it off for these.
    m_use_new_sampling_path_construction =
        is_one_of(m_family, {50, 7, 42, 51, 14, 44, 49, 16, 48, 9}) ||
        cfg_is_on("fdi_enable_new_sampling_path_construction");

    create_advanced_spice_rc_models(create_second_model);
    // A failure below still releases the models.
    try {
        // The preferences come first, because the table of best blocks checks composite blocks
        // against them.
        init_block_type_preferences();
        init_best_block_info_at_coord();
        init_preferred_src_blk_types();
        init_default_lab_subblock();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the models have
        // to be released here before the exception goes on to the caller.
        delete_advanced_spice_rc_models();
        throw;
    }
}

// A destructor is noexcept by default, and an exception from releasing the models would then end
// the program. With noexcept(false) it can reach the caller, unless another exception is already
// unwinding the stack.
DYGR_TIM_INTERFACE::~DYGR_TIM_INTERFACE() noexcept(false) {
    delete_advanced_spice_rc_models();
    m_dev_device = nullptr;
    m_dygr_die_info_body = nullptr;
    m_place_info = nullptr;
}

void DYGR_TIM_INTERFACE::create_advanced_spice_rc_models(bool create_second_model) {
    // The kind, 0 or 1, is both an argument of the model and its key in the map. It is the same
    // number that annotate_delay_tree and get_model take as timing_model.
    for (int kind = 0; kind <= (create_second_model ? 1 : 0); ++kind) {
        // With base family 56, only families 53 and 40 are accepted. The test does not depend on
        // kind, so an unsupported family stops on the first pass, before a model is allocated.
        if (m_base_family == 56 && m_family != 53 && m_family != 40) VX_INTERNAL_ERROR("Unsupported architecture.");
        auto* model = new TAPI_ADVANCED_SPICE_RC(m_family, 1, nullptr, nullptr, kind, false, false);
        // The model annotates trees over the device's own die, whichever device is current.
        model->set_die_info(m_dygr_die_info);
        // The map owns the model from here on; delete_advanced_spice_rc_models is the counterpart
        // that deletes it.
        m_tapi_advanced_spice_rc_container[kind] = model;
    }
}

void DYGR_TIM_INTERFACE::delete_advanced_spice_rc_models() {
    std::map<int, TAPI_ADVANCED_SPICE_RC*> models;
    // The map is emptied by the swap before anything is deleted. If a deletion fails part way, the
    // member holds no dangling pointers, and a repeated call finds no models left.
    models.swap(m_tapi_advanced_spice_rc_container);
    for (auto& kv : models) {
        VX_ASSERT_TEXT(kv.second != nullptr, "tim != NULL");
        delete kv.second;
    }
    // Comes after the loop, so that none of this object's models is left when the engine goes.
    NLSPC_ENGINE::delete_nlspc_engine(true);
}

// Returns null for a kind that was not created, such as 1 when the constructor was told to make no
// second model. annotate_delay_tree asserts in the same situation. The object keeps ownership of
// the model.
const TAPI_ADVANCED_SPICE_RC* DYGR_TIM_INTERFACE::get_model(int timing_model) const {
    auto it = m_tapi_advanced_spice_rc_container.find(timing_model);
    return it == m_tapi_advanced_spice_rc_container.end() ? nullptr : it->second;
}

void DYGR_TIM_INTERFACE::set_pwr_tile_setting(CDB_PWR_TILE_SETTING_ENUM tile_setting) {
    // The MAX value is the excluded upper bound and is not itself a setting.
    VX_ASSERT_TEXT(tile_setting >= 0 && tile_setting < CDB_PWR_TILE_SETTING_MAX,
                   "tile_setting >= 0 && tile_setting < CDB_PWR_TILE_SETTING_MAX");
    for (auto& kv : m_tapi_advanced_spice_rc_container) {
        TAPI_ADVANCED_SPICE_RC* tapi = kv.second;
        VX_ASSERT_TEXT(tapi != nullptr, "tapi != NULL");
        // The same setting goes to each tile of each model, so kinds 0 and 1 do not drift apart.
        for (int tile = 0; tile < tapi->get_num_pwr_setting_tiles(); ++tile) tapi->set_pwr_setting_of_tile(tile, tile_setting);
    }
}

int DYGR_TIM_INTERFACE::basic_int(int key, int fallback) const {
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    const auto k = static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(key);
    // The validity test precedes the read, so a key that the device does not define gives the
    // fallback. basic_int(31, -1) then returns -1, which a caller can tell apart from the value 4
    // it looks for.
    return basic && basic->is_valid_int_enum(k) ? basic->get_int_data(k) : fallback;
}

bool DYGR_TIM_INTERFACE::is_router(const s_tim_delay_tree_node* node) const {
    // The gid alone decides. The block type would not do as the test, though chain_of leaves it at
    // DEV_ELEMENT_MAX for routing nodes while source and sink nodes carry a real type.
    return m_dygr_die_info_body->is_router_id(node->gid);
}

// ---- trees ------------------------------------------------------------------------

s_tim_delay_tree_node* DYGR_TIM_INTERFACE::create_delay_tree_node(unsigned gid, DEV_ELEMENT_ENUM blk_type) const {
    s_tim_delay_tree_node* node = pool().node();
    node->gid = gid;
    node->blk_type = blk_type;
    // The two MAX values mean "not set". create_block_node later fills one of them, and
    // move_oport_type_to_children asserts that it does not overwrite a port type already set.
    node->oport_type = DB_MAX_OUTPUT_PORT_TYPE;
    node->iport_type = DB_MAX_INPUT_PORT_TYPE;
    node->num_children = 0;
    node->children = nullptr;
    // A null parent is the precondition for add_child_node and also marks the root for the code
    // that climbs to it.
    node->u.parent = nullptr;
    // An illegal delay means "not annotated yet". fix_up_vpr_delay_tree looks for nodes still in
    // this state after the model has run.
    node->rise_delay = DYGR_DELAY::ILLEGAL_DELAY;
    node->fall_delay = DYGR_DELAY::ILLEGAL_DELAY;
    return node;
}

// Appends the child by replacing the array with one that is a slot longer. For a third child, an
// array of three is taken, two pointers are copied, the child goes to index 2 and the old array of
// two is released. Existing children keep their index, which matters to the readers of child 0.
void DYGR_TIM_INTERFACE::add_child_node(s_tim_delay_tree_node* parent_node, s_tim_delay_tree_node* child_node) const {
    VX_ASSERT_TEXT(parent_node != nullptr, "parent_node != 0");
    VX_ASSERT_TEXT(child_node != nullptr, "child_node != 0");
    // A node may hang under one parent only. Under two, delete_delay_tree would reach it twice and
    // free it twice.
    VX_ASSERT_TEXT(child_node->u.parent == nullptr, "child_node->u.parent == NULL");
    s_tim_delay_tree_node** children = pool().children(parent_node->num_children + 1);
    for (uint32_t i = 0; i < parent_node->num_children; ++i) children[i] = parent_node->children[i];
    children[parent_node->num_children] = child_node;
    // Has to run before the count is raised, because free_children needs the size the old array
    // was allocated with.
    pool().free_children(parent_node->children, parent_node->num_children);
    parent_node->children = children;
    ++parent_node->num_children;
    child_node->u.parent = parent_node;
}

s_tim_delay_tree_node* DYGR_TIM_INTERFACE::chain_of(const std::vector<unsigned>& gids,
                                                    s_tim_delay_tree_node** last) const {
    // Makes one node per gid and links them in the order given. The first node is returned without
    // a parent, ready to be put under a source or a branching node. An empty list would give null
    // for both ends, so callers assert at least one gid beforehand.
    s_tim_delay_tree_node* first = nullptr;
    s_tim_delay_tree_node* prev = nullptr;
    for (unsigned gid : gids) {
        s_tim_delay_tree_node* node = create_delay_tree_node(gid, DEV_ELEMENT_MAX);
        if (prev) add_child_node(prev, node);
        else first = node;
        prev = node;
    }
    *last = prev;
    return first;
}

s_tim_delay_tree_node* DYGR_TIM_INTERFACE::build_delay_tree(const std::vector<unsigned>& gids) {
    // The finished tree is source, one routing node per gid, then sink, so two gids give four
    // nodes. The source is returned as the root and the caller releases the tree with
    // delete_delay_tree.
    VX_ASSERT_TEXT(gids.size() >= 1, "gids.size() >= 1");
    s_tim_delay_tree_node* last = nullptr;
    s_tim_delay_tree_node* first = chain_of(gids, &last);
    try {
        return add_source_and_sink_nodes(first, last);
    } catch (...) {
        // The chain is not yet under a source: free it here.
        s_tim_delay_tree_node* root = first;
        while (root->u.parent) root = root->u.parent;
        delete_delay_tree(root);
        throw;
    }
}

s_tim_delay_tree_node* DYGR_TIM_INTERFACE::add_source_and_sink_nodes(s_tim_delay_tree_node* first_re_node,
                                                                     s_tim_delay_tree_node* last_re_node) {
    VX_ASSERT_TEXT(first_re_node != nullptr && last_re_node != nullptr,
                   "first_re_node != NULL && last_re_node != NULL");
    // With match false the z is ignored and the first suitable sub-block is taken. These defaults
    // hold unless the device uses z coordinates and the new path construction is on.
    int source_z = -1, sink_z = -1;
    bool source_match = false, sink_match = false;
    if (m_arch_use_z_coordinates && m_use_new_sampling_path_construction) {
        const DYGR_ROUTE_INFO* route_info = m_dygr_die_info->get_route_info();
        const DYGR_ROUTE_TIMING_INFO* route_timing_info = m_dygr_die_info->get_route_timing_info();
        VX_ASSERT_TEXT(route_info != nullptr, "route_info != NULL");
        VX_ASSERT_TEXT(route_timing_info != nullptr, "route_timing_info != NULL");
        const DYGR_ROUTE_ELEMENT* source_re = route_info->get_route_element(first_re_node->gid);
        VX_ASSERT_TEXT(source_re != nullptr, "source_re != NULL");
        // Both ends take their z from the first routing element. get_connection_subblock compares
        // z / 2, so index 5 on a LOCAL element gives 10 and accepts z 10 or 11, while index 5 on
        // an LE_BUFFER stays 5 and accepts z 4 or 5. Other element types leave both ends
        // unmatched.
        if (source_re->get_element_enum() == DEV_ELEMENT_LOCAL) {
            source_z = sink_z = 2 * source_re->get_index();
            source_match = sink_match = true;
        } else if (source_re->get_element_enum() == DEV_ELEMENT_LE_BUFFER) {
            source_z = sink_z = source_re->get_index();
            source_match = sink_match = true;
        }
        // For this family the sink's z is taken from the last routing element when that is a LAB
        // or local line, replacing the value derived above. The source's z stays as it was.
        if (m_family == 50) {
            const DYGR_ROUTE_ELEMENT* sink_re = route_info->get_route_element(last_re_node->gid);
            VX_ASSERT_TEXT(sink_re != nullptr, "sink_re != NULL");
            if (is_lab_or_local_line(sink_re->get_element_enum())) {
                const DYGR_ROUTE_TIMING_NODE* tn = route_timing_info->get_timing_node(last_re_node->gid);
                VX_ASSERT_TEXT(tn != nullptr && tn->get_length() != 0, "route_timing_node.get_length() != 0");
                // Scales the driver position along the wire to steps of one fortieth, in integer
                // arithmetic. The assertion above keeps the length from being a zero divisor.
                const int p = tn->get_driver_pos(0) * 40 / tn->get_length();
                sink_match = true;
                // Folds the forty steps into a z from 0 to 39: the first half counts down from 39
                // to 20, the second half counts up from 0 to 19. With length 8, position 2 gives p
                // = 10 and z = 29, position 5 gives p = 25 and z = 5. A p outside 0 to 39 is held
                // at 39 below and 19 above.
                sink_z = p < 0 ? 39 : p <= 19 ? 39 - p : p <= 39 ? p - 20 : 19;
            }
        }
    }
    // Both end nodes are made before anything is linked, so a failure in choosing a block leaves
    // the caller's chain as it was.
    s_tim_delay_tree_node* source = create_block_node(first_re_node, true, source_match, source_z);
    s_tim_delay_tree_node* sink = nullptr;
    try {
        sink = create_sink_node(last_re_node, sink_match, sink_z);
    } catch (...) {
        // The source has no children yet, so this frees that one node; the chain stays with the
        // caller.
        delete_delay_tree(source);
        throw;
    }
    add_child_node(source, first_re_node);
    add_child_node(last_re_node, sink);
    // Needs the link between source and first routing node, since the port type moves along it.
    move_oport_type_to_children(source);
    return source;
}

// Makes the sink for the main path as well as for fan-out paths. The node has to exist before its
// port type is corrected, because the correction starts from the sink's own gid and its preferred
// port type.
s_tim_delay_tree_node* DYGR_TIM_INTERFACE::create_sink_node(const s_tim_delay_tree_node* last_re_node, bool match_z,
                                                            int z) {
    s_tim_delay_tree_node* sink = create_block_node(last_re_node, false, match_z, z);
    try {
        const DYGR_ROUTE_ELEMENT* last_re = m_dygr_die_info->get_route_info()->get_route_element(last_re_node->gid);
        if (last_re && is_lab_or_local_line(last_re->get_element_enum())) fix_up_sink_iport_type(last_re_node, sink);
    } catch (...) {
        // The sink is not linked to the path at this point, so nobody else would free it.
        delete_delay_tree(sink);
        throw;
    }
    return sink;
}

void DYGR_TIM_INTERFACE::move_oport_type_to_children(s_tim_delay_tree_node* delay_tree_node) const {
    // After this call the output port type stands on the routing nodes that the source drives, and
    // no longer on the source. The assertions demand that the source had a type and that no child
    // had one, so a second call on the same node fails.
    VX_ASSERT_TEXT(!is_router(delay_tree_node), "!m_dygr_die_info_body->is_router_id( delay_tree_node->gid )");
    VX_ASSERT_TEXT(delay_tree_node->oport_type != DB_MAX_OUTPUT_PORT_TYPE,
                   "delay_tree_node->oport_type != DB_MAX_OUTPUT_PORT_TYPE");
    VX_ASSERT_TEXT(delay_tree_node->num_children >= 1, "delay_tree_node->num_children >= 1");
    for (uint32_t ichild = 0; ichild < delay_tree_node->num_children; ++ichild) {
        VX_ASSERT_TEXT(delay_tree_node->children[ichild]->oport_type == DB_MAX_OUTPUT_PORT_TYPE,
                       "delay_tree_node->children[ichild]->oport_type == DB_MAX_OUTPUT_PORT_TYPE");
        delay_tree_node->children[ichild]->oport_type = delay_tree_node->oport_type;
    }
    delay_tree_node->oport_type = DB_MAX_OUTPUT_PORT_TYPE;
}

// Hangs a further path with its own sink on an existing tree. Depth counts steps from the root: 0
// is the source and 2 is the second routing node of a tree from build_delay_tree. Once the tree
// has branched, get_sink_delay no longer accepts it, and get_nth_router_node cannot go past the
// branch.
void DYGR_TIM_INTERFACE::add_fanout_path(s_tim_delay_tree_node* root, int depth, const std::vector<unsigned>& gids) {
    VX_ASSERT_TEXT(root != nullptr, "delay_tree != NULL");
    s_tim_delay_tree_node* fanout_node = root;
    for (int step = 0; step < depth; ++step) {
        // Each node passed on the way must have a single child, so a new branch can start at an
        // existing branching node but not below it.
        VX_ASSERT_TEXT(fanout_node->num_children == 1, "fanout_node->num_children == 1");
        fanout_node = fanout_node->children[0];
    }
    // Rules out the sink as a branching point, since a sink has no children.
    VX_ASSERT_TEXT(fanout_node->num_children != 0, "fanout_node->num_children != 0");
    VX_ASSERT_TEXT(gids.size() >= 1, "gids.size() >= 1");
    s_tim_delay_tree_node* last = nullptr;
    s_tim_delay_tree_node* first = chain_of(gids, &last);
    s_tim_delay_tree_node* sink = nullptr;
    try {
        // Fan-out sinks make no demand on z; the -1 is not looked at while match is false.
        sink = create_sink_node(last, false, -1);
    } catch (...) {
        delete_delay_tree(first);
        throw;
    }
    // The new path is completed first and joined to the tree last, so a failure in making its sink
    // leaves the existing tree unchanged.
    add_child_node(last, sink);
    add_child_node(fanout_node, first);
}

// Adds one more sub-block of the same LAB as a sink of the last routing node. Repeated calls add a
// different sub-block each time, until none is left and false is returned. On false the tree is
// unchanged.
bool DYGR_TIM_INTERFACE::add_extra_lab_sink(s_tim_delay_tree_node* root) {
    VX_ASSERT_TEXT(root != nullptr, "delay_tree != NULL");
    // The last routing node: the end of the single-child chain of routing nodes.
    s_tim_delay_tree_node* sink_parent = root;
    // Starts at the source, which is not a routing node, and moves on while the first child is
    // one. The assertion inside rejects trees that branch between routing nodes; several sinks at
    // the end are allowed.
    while (sink_parent->num_children >= 1 && is_router(sink_parent->children[0])) {
        VX_ASSERT_TEXT(sink_parent->num_children == 1, "sink_parent->num_children == 1");
        sink_parent = sink_parent->children[0];
    }
    VX_ASSERT_TEXT(is_router(sink_parent) && sink_parent->num_children >= 1, "sink_parent->num_children == 1");
    std::set<unsigned> sinks;
    for (uint32_t i = 0; i < sink_parent->num_children; ++i) {
        VX_ASSERT_TEXT(!is_router(sink_parent->children[i]), "sink_parent->num_children == 1");
        // Collects the gids of the sinks already present, so that the search below does not offer
        // the same sub-block twice.
        sinks.insert(sink_parent->children[i]->gid);
    }
    POSITION position;
    // Asks as a sink, which makes the lookup skip preferred source types and, outside family 56,
    // reject IO blocks.
    const BLOCK_INFO block = get_block_info_for_route_element(sink_parent, false, &position);
    if (block.second == k_no_sub_location) return false;
    const unsigned lab_gid = m_place_info->get_block_global_id(block.first, position.first, position.second, block.second);
    VX_ASSERT_TEXT(lab_gid != DEV_ILLEGAL_GLOBAL_ID, "lab_gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_PLACE_BLOCK* lab_place_block = m_place_info->get_place_block(lab_gid);
    VX_ASSERT_TEXT(lab_place_block != nullptr, "lab_place_block != NULL");
    if (lab_place_block->get_element_enum() != DEV_ELEMENT_LAB) return false;
    // The order matters for a multi-purpose sub-block that fits both entries: it is recorded as
    // LE_COMB, because the first candidate that fits is reported.
    const std::vector<SUBBLOCK_TYPE> candidates{{DEV_ELEMENT_LE_COMB, k_any_impl}, {DEV_ELEMENT_LE, k_any_impl}};
    for (DYGR_PLACE_SUBBLOCK_ITERATOR it(m_place_info, lab_gid); !it.done(); ++it) {
        const unsigned subblk_gid = it.get_gid();
        VX_ASSERT_TEXT(subblk_gid != DEV_ILLEGAL_GLOBAL_ID, "subblk_gid != DEV_ILLEGAL_GLOBAL_ID");
        const DYGR_PLACE_BLOCK* place_subblk = m_place_info->get_place_block(subblk_gid);
        VX_ASSERT_TEXT(place_subblk != nullptr, "place_subblk != NULL");
        DEV_ELEMENT_ENUM matched = DEV_ELEMENT_MAX;
        if (!find_matching_element_type(place_subblk->get_element_enum(), candidates, &matched)) continue;
        if (sinks.count(subblk_gid)) continue;
        s_tim_delay_tree_node* node = create_delay_tree_node(subblk_gid, matched);
        // The new sink takes the port type of the first sink, including any correction made to it,
        // and not the default of its own block type. The assertion above the search guarantees
        // that child 0 exists.
        node->iport_type = sink_parent->children[0]->iport_type;
        add_child_node(sink_parent, node);
        return true;
    }
    return false;
}

// Accepts null. Call it on the root only: the parent of the given node is not updated and would be
// left pointing at freed memory.
void DYGR_TIM_INTERFACE::delete_delay_tree(s_tim_delay_tree_node* root) {
    // Iterative, so that a long chain does not deepen the stack; a chain
    // needs no stack at all.
    NODE_POOL& p = pool();
    while (root && root->num_children == 1) {
        // The child is read before the array and the node are given up, since the pool may delete
        // them at once when its lists are full.
        s_tim_delay_tree_node* child = root->children[0];
        p.free_children(root->children, 1);
        p.free_node(root);
        root = child;
    }
    // What remains is either the final leaf or the first node with several children; only the
    // latter makes the stack grow.
    std::vector<s_tim_delay_tree_node*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        s_tim_delay_tree_node* node = stack.back();
        stack.pop_back();
        // The children must be on the stack before their array is released in the next step.
        for (uint32_t i = 0; i < node->num_children; ++i) stack.push_back(node->children[i]);
        p.free_children(node->children, node->num_children);
        p.free_node(node);
    }
}

// ---- annotation and reading -------------------------------------------------------------

void DYGR_TIM_INTERFACE::annotate_delay_tree(s_tim_delay_tree_node* root, int timing_model) {
    auto tapi_i = m_tapi_advanced_spice_rc_container.find(timing_model);
    // A kind without a model is an error here, not a silent no-op: kind 1 needs an object
    // constructed with the second model.
    VX_ASSERT_TEXT(tapi_i != m_tapi_advanced_spice_rc_container.end(), "tapi_i != m_tapi_advanced_spice_rc_container.end()");
    VX_ASSERT_TEXT(tapi_i->second != nullptr, "tapi != NULL");
    tapi_i->second->annotate_vpr_delay_tree(root);
    // Only for base family 50, and only while the option is off, are missing delays filled in. For
    // other families a node that the model left without a legal delay keeps it that way.
    if (m_base_family == 50 && !cfg_is_on("do_not_fix_up_vpr_delay_tree")) fix_up_vpr_delay_tree(root);
    // Counts annotated trees, not sinks: a tree with fan-out paths adds one.
    ++m_num_fdi_paths_sampled;
}

void DYGR_TIM_INTERFACE::fix_up_vpr_delay_tree(s_tim_delay_tree_node* node) const {
    // Node before children, iteratively.
    std::vector<s_tim_delay_tree_node*> stack;
    if (node) stack.push_back(node);
    while (!stack.empty()) {
        s_tim_delay_tree_node* n = stack.back();
        stack.pop_back();
        VX_ASSERT_TEXT(n->gid != DEV_ILLEGAL_GLOBAL_ID, "node->gid != DEV_ILLEGAL_GLOBAL_ID");
        // Since the parent has been handled already, its delay can be used, even if it was itself
        // filled in. After a parent at 3e-10, two illegal nodes in a row get 4e-10 and 5e-10. Rise
        // and fall are replaced together, and an illegal root starts at zero.
        if (!DYGR_DELAY(*n).is_legal()) {
            if (n->u.parent) {
                n->fall_delay = n->u.parent->fall_delay + 1e-10f;
                n->rise_delay = n->u.parent->rise_delay + 1e-10f;
            } else {
                n->fall_delay = 0.0f;
                n->rise_delay = 0.0f;
            }
        }
        // Pushed from last to first, so that child 0 is taken from the stack first and the tree is
        // visited in child order.
        for (uint32_t i = n->num_children; i-- > 0;) stack.push_back(n->children[i]);
    }
}

DYGR_DELAY DYGR_TIM_INTERFACE::get_sink_delay(const s_tim_delay_tree_node* root) const {
    // Follows the tree to its leaf and returns the delay stored there. This is for unbranched
    // trees; with several sinks it would be unclear which is meant, so the assertion stops at the
    // branch.
    VX_ASSERT_TEXT(root != nullptr, "delay_tree != NULL");
    const s_tim_delay_tree_node* node = root;
    while (node->num_children != 0) {
        VX_ASSERT_TEXT(node->num_children == 1, "node->num_children == 1");
        node = node->children[0];
    }
    return DYGR_DELAY(*node);
}

int DYGR_TIM_INTERFACE::get_num_router_nodes(const s_tim_delay_tree_node* root) const {
    // Counts across all branches, leaving out source and sinks, and gives 0 for null. On a
    // branched tree the result may therefore be larger than the highest n that get_nth_router_node
    // can reach.
    int count = 0;
    std::vector<const s_tim_delay_tree_node*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        const s_tim_delay_tree_node* n = stack.back();
        stack.pop_back();
        if (is_router(n)) ++count;
        for (uint32_t i = 0; i < n->num_children; ++i) stack.push_back(n->children[i]);
    }
    return count;
}

const s_tim_delay_tree_node* DYGR_TIM_INTERFACE::get_nth_router_node(const s_tim_delay_tree_node* root, int n) const {
    VX_ASSERT_TEXT(root != nullptr, "delay_tree != NULL");
    // Counting starts at 1 and skips the source, so n = 1 is the first routing node of the path.
    VX_ASSERT_TEXT(n >= 1, "n >= 1");
    const s_tim_delay_tree_node* curr = root;
    const s_tim_delay_tree_node* result = nullptr;
    int count = 0;
    while (true) {
        // The test comes before the single-child assertion, so the wanted node may itself be a
        // branching point. If n exceeds the number of routing nodes, the walk arrives at the sink
        // and the assertion on its child count fails.
        if (is_router(curr) && ++count == n) {
            result = curr;
            break;
        }
        VX_ASSERT_TEXT(curr->num_children == 1, "curr->num_children == 1");
        curr = curr->children[0];
    }
    VX_ASSERT_TEXT(result != nullptr, "result != NULL");
    return result;
}

DYGR_DELAY DYGR_TIM_INTERFACE::get_router_node_delay(const s_tim_delay_tree_node* node, bool from_source) const {
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    VX_ASSERT_TEXT(is_router(node), "m_dygr_die_info_body->is_router_id( node->gid )");
    VX_ASSERT_TEXT(node->num_children >= 1, "node->num_children >= 1");
    // The delay up to the end of a routing node is the one stored at its first child. For a node
    // with several children, the others are not consulted.
    const DYGR_DELAY child(*node->children[0]);
    // The first routing node has the source block as its parent and gets the whole delay from the
    // source, even when from_source is false.
    if (from_source || !node->u.parent || !is_router(node->u.parent)) return child;
    // Delays in the tree accumulate from the source, so the node's own share is a difference:
    // 3e-10 at the node and 5e-10 at its child give 2e-10.
    DYGR_DELAY delay = child;
    delay -= DYGR_DELAY(*node);
    // Rounding noise below 1e-5 of the child's delay is no negative delay.
    if (delay.fall_delay < 0 && -delay.fall_delay < 1e-5 * child.fall_delay) delay.fall_delay = 0;
    // Fall and rise are corrected independently. With 1e-9 at the child, a difference of -5e-15
    // lies under the limit of 1e-14 and becomes 0, while -2e-14 stays negative and remains visible
    // to the caller.
    if (delay.rise_delay < 0 && -delay.rise_delay < 1e-5 * child.rise_delay) delay.rise_delay = 0;
    return delay;
}

DYGR_DELAY DYGR_TIM_INTERFACE::get_nth_router_node_delay(const s_tim_delay_tree_node* root, int n,
                                                         bool from_source) const {
    return get_router_node_delay(get_nth_router_node(root, n), from_source);
}

// ---- block-type preferences ----------------------------------------------------------------

void DYGR_TIM_INTERFACE::init_block_type_preferences() {
    // Maps an element type to its position in the place info's type list, with -1 for types the
    // die does not have. If a type is listed twice, the later position is kept.
    m_blk_type_index.assign(DEV_ELEMENT_MAX, -1);
    m_block_type_preferences.clear();
    const std::vector<DYGR_BLK_TYPE_INFO>& types = m_place_info->get_blk_type_info_list();
    for (std::size_t i = 0; i < types.size(); ++i) {
        const DEV_ELEMENT_ENUM type = types[i].get_element_enum();
        if (type >= 0 && type < DEV_ELEMENT_MAX) m_blk_type_index[type] = static_cast<int>(i);
        // One entry is added per listed type, even for a type outside the index range, so that the
        // preferences and the place info's list share the same positions.
        m_block_type_preferences.push_back(BLOCK_TYPE_PREFERENCES());
    }
    set_default_block_type_preferences();
}

void DYGR_TIM_INTERFACE::reset_block_type_preferences() { set_default_block_type_preferences(); }

const DYGR_TIM_INTERFACE::BLOCK_TYPE_PREFERENCES* DYGR_TIM_INTERFACE::get_block_type_preferences(
    DEV_ELEMENT_ENUM type) const {
    // Null means the die has no such type, and the setters rely on that to pass over it. As the
    // bound is the table's own size, an empty table gives null for any type.
    if (type < 0 || type >= static_cast<int>(m_blk_type_index.size())) return nullptr;
    const int index = m_blk_type_index[type];
    return index >= 0 && index < static_cast<int>(m_block_type_preferences.size()) ? &m_block_type_preferences[index]
                                                                                   : nullptr;
}

void DYGR_TIM_INTERFACE::set_default_block_type_preferences() {
    const SUBBLOCK_TYPE ec{element(25), k_any_impl};
    // The same sub-block serves as source and sink for these three composite types. Composite
    // types get sub-blocks and plain types get port types; the two setters assert that the right
    // kind is used.
    for (int type : {259, 260, 261}) set_preferred_subblocks(element(type), ec, ec);
    set_block_type_port_types(element(25), 41, 81);
    set_block_type_port_types(element(281), 3, 12);
    set_block_type_port_types(element(282), 3, 12);
    set_block_type_port_types(element(50), 22, 7);
    set_block_type_port_types(element(66), 3, 19);
    set_block_type_port_types(element(67), 3, 19);

    // A device without key 31 returns -1, which differs from 4 and so selects 15.
    const int le_comb_input = basic_int(31, -1) == 4 ? 17 : 15;
    const SUBBLOCK_TYPE mac_out{element(282), k_any_impl}, mac_mult{element(281), k_any_impl};
    const SUBBLOCK_TYPE le_comb{element(508), k_any_impl};
    // Port types shared by two of the family groups below. The lambda captures le_comb_input, so
    // it has to be defined after that value is known.
    auto common_tail = [&]() {
        set_block_type_port_types(element(511), 22, 69);
        set_block_type_port_types(element(508), 9, le_comb_input);
        set_block_type_port_types(element(596), 10, 19);
        set_block_type_port_types(element(600), 114, 9);
        for (int type : {692, 694, 691, 693}) set_block_type_port_types(element(type), 22, 69);
    };
    // The choice goes by base family, so derived families share its defaults. A base family not
    // listed here is an error, which also makes the constructor fail.
    switch (static_cast<int>(m_base_family)) {
    case 6:
    case 15:
        set_preferred_subblocks(element(227), {element(509), k_any_impl}, le_comb);
        set_preferred_subblocks(element(262), mac_out, mac_mult);
        set_block_type_port_types(element(511), 22, 69);
        set_block_type_port_types(element(508), 9, le_comb_input);
        set_block_type_port_types(element(509), 10, 19);
        set_block_type_port_types(element(163), 10, 19);
        break;
    case 9:
    case 48:
        // In this group 262 gets port types directly and so must be a plain block. The next group
        // gives the same type separate source and sink sub-blocks, which requires a composite one.
        set_block_type_port_types(element(262), 3, 12);
        // Types 227 and 163 both name element 596 as their source; the implementation, 390 or 394,
        // tells the two apart.
        set_preferred_subblocks(element(227), {element(596), impl(390)}, le_comb);
        set_preferred_subblocks(element(163), {element(596), impl(394)}, {element(600), k_any_impl});
        common_tail();
        break;
    case 14:
    case 42:
    case 44:
    case 50:
    case 51:
        set_preferred_subblocks(element(227), {element(596), impl(390)}, le_comb);
        set_preferred_subblocks(element(163), {element(596), impl(394)}, {element(600), k_any_impl});
        set_preferred_subblocks(element(262), mac_out, mac_mult);
        common_tail();
        break;
    case 56:
        // In this family element 7 is both the source and the sink sub-block of type 227, so it
        // needs an output and an input port type, set below.
        set_preferred_subblocks(element(227), {element(7), k_any_impl}, {element(7), k_any_impl});
        set_preferred_subblocks(element(262), mac_out, mac_mult);
        set_block_type_port_types(element(7), 10, le_comb_input);
        set_block_type_port_types(element(163), 10, 19);
        break;
    default:
        VX_INTERNAL_ERROR("unsupported architecture");
    }
}

void DYGR_TIM_INTERFACE::set_preferred_port_types(DEV_ELEMENT_ENUM type, DB_OUTPUT_PORT_TYPE oport,
                                                  DB_INPUT_PORT_TYPE iport) {
    const int blk_type_index = type >= 0 && type < static_cast<int>(m_blk_type_index.size()) ? m_blk_type_index[type] : -1;
    // Here an unknown type is an error, in contrast to set_block_type_port_types, which passes
    // over types the die lacks.
    VX_ASSERT_TEXT(blk_type_index >= 0 && blk_type_index < static_cast<int>(m_block_type_preferences.size()),
                   "blk_type_index >= 0 && blk_type_index < (int)m_block_type_preferences.size()");
    const DYGR_BLK_TYPE_INFO& blk_type_info = m_place_info->get_blk_type_info_list()[blk_type_index];
    // A composite block has no port types of its own: a path ends at one of its sub-blocks, and
    // create_block_node reads the preferences of that sub-block's type.
    VX_ASSERT_TEXT(!blk_type_info.is_composite(), "!blk_type_info->is_composite()");
    m_block_type_preferences[blk_type_index].m_oport_type = oport;
    m_block_type_preferences[blk_type_index].m_iport_type = iport;
}

void DYGR_TIM_INTERFACE::set_block_type_port_types(DEV_ELEMENT_ENUM type, int oport, int iport) {
    // Lets one table of defaults serve dies with different sets of blocks.
    if (!get_block_type_preferences(type)) return;
    set_preferred_port_types(type, static_cast<DB_OUTPUT_PORT_TYPE>(oport), static_cast<DB_INPUT_PORT_TYPE>(iport));
}

void DYGR_TIM_INTERFACE::set_preferred_subblocks(DEV_ELEMENT_ENUM type, const SUBBLOCK_TYPE& src,
                                                 const SUBBLOCK_TYPE& sink) {
    // Types missing on this die are skipped, as with the port types.
    if (!get_block_type_preferences(type)) return;
    const int index = m_blk_type_index[type];
    const DYGR_BLK_TYPE_INFO& blk_type_info = m_place_info->get_blk_type_info_list()[index];
    VX_ASSERT_TEXT(blk_type_info.is_composite(), "blk_type_info->is_composite()");
    BLOCK_TYPE_PREFERENCES& prefs = m_block_type_preferences[index];
    // With z coordinates only the wanted types are stored, and the actual sub-block is looked for
    // later in each placed block. The lookup maps stay unused in this mode.
    if (m_arch_use_z_coordinates) {
        prefs.m_src_subblk_type = src;
        prefs.m_sink_subblk_type = sink;
        return;
    }
    // Without z coordinates the wanted types are resolved now, once per physical implementation.
    // Keys and values are pointers into the place info's lists, so those lists must stay in place
    // for as long as the maps are used.
    for (const DYGR_BLK_PHYSICAL_IMPLEMENTATION& phys : blk_type_info.get_physical_implementation_list()) {
        const std::vector<DYGR_BLK_SUBBLOCK_INFO>& subblocks = phys.get_subblocks();
        VX_ASSERT_TEXT(subblocks.size() > 0, "subblocks.size() > 0");
        auto first_match = [&](const SUBBLOCK_TYPE& wanted) -> const DYGR_BLK_SUBBLOCK_INFO* {
            for (const DYGR_BLK_SUBBLOCK_INFO& sb : subblocks)
                if (sb.get_element_enum() == wanted.first &&
                    (wanted.second == 0 || sb.get_phys_impl_enum() == wanted.second))
                    return &sb;
            return nullptr;
        };
        // An implementation without the wanted sub-block gets no entry. composite_qualifies takes
        // the missing entry as a reason to leave such blocks out.
        if (const DYGR_BLK_SUBBLOCK_INFO* sb = first_match(src)) prefs.m_src_subblk_lookup_map[&phys] = sb;
        if (const DYGR_BLK_SUBBLOCK_INFO* sb = first_match(sink)) prefs.m_sink_subblk_lookup_map[&phys] = sb;
    }
}

bool DYGR_TIM_INTERFACE::find_matching_element_type(DEV_ELEMENT_ENUM type,
                                                    const std::vector<SUBBLOCK_TYPE>& candidates,
                                                    DEV_ELEMENT_ENUM* out) const {
    return find_matching_in(type, candidates.data(), candidates.size(), out);
}

bool DYGR_TIM_INTERFACE::find_matching_element_type(DEV_ELEMENT_ENUM type, const SUBBLOCK_TYPE& candidate,
                                                    DEV_ELEMENT_ENUM* out) const {
    return find_matching_in(type, &candidate, 1, out);
}

// Returns the first candidate, in list order, that the type can stand for. The output receives the
// candidate's type, which for a multi-purpose element differs from the type asked about. On false
// the output is not written.
bool DYGR_TIM_INTERFACE::find_matching_in(DEV_ELEMENT_ENUM type, const SUBBLOCK_TYPE* candidates, std::size_t count,
                                          DEV_ELEMENT_ENUM* out) const {
    VX_ASSERT_TEXT(m_dev_device != nullptr, "m_dev_device != 0");
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    VX_ASSERT_TEXT(basic != nullptr, "basic_info != 0");
    auto desc_of = [&](DEV_ELEMENT_ENUM t) -> const DEV_ELEMENT_DESC* {
        // Types outside the described range have no descriptor. A candidate of that kind is
        // skipped, while a queried type of that kind simply counts as not multi-purpose.
        return t > DEV_ELEMENT_INVALID && t < DEV_ELEMENT_GENERIC ? basic->get_element_by_enum(t) : nullptr;
    };
    auto multi_purpose = [](const DEV_ELEMENT_DESC* d) {
        return d && d->is_valid_bool_enum(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE) &&
               d->get_bool_data(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE);
    };
    const DEV_ELEMENT_DESC* elem_desc = desc_of(type);
    const bool is_multi = multi_purpose(elem_desc);
    if (is_multi)
        VX_ASSERT_TEXT(elem_desc->is_valid_2d_int_enum(DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES),
                       "elem_desc->is_valid_2d_int_enum(DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES)");
    for (std::size_t i = 0; i < count; ++i) {
        const SUBBLOCK_TYPE& candidate = candidates[i];
        const DEV_ELEMENT_DESC* desc = desc_of(candidate.first);
        if (!desc) continue;
        // Candidates must be concrete types. Multi-purpose expansion is done on the queried type
        // alone.
        VX_ASSERT_TEXT(!multi_purpose(desc),
                       "!(desc->is_valid_bool_enum(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE) && "
                       "desc->get_bool_data(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE))");
        bool match = false;
        if (is_multi) {
            // Each row pairs a type with an implementation. For rows {508, 0} and {596, 390},
            // candidate {596, 390} fits through the second row, and so does 596 with the wildcard,
            // but {596, 394} does not. Rows with fewer than two values are passed over.
            for (const auto& row : elem_desc->get_2d_int_data(DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES))
                if (row.size() >= 2 && row[0] == candidate.first && (candidate.second == 0 || row[1] == candidate.second))
                    match = true;
        } else {
            // A plain type is compared by type alone; the candidate's implementation plays no part
            // in this branch.
            match = candidate.first == type;
        }
        if (match) {
            *out = candidate.first;
            return true;
        }
    }
    return false;
}

// ---- best blocks, preferred sources, the default LAB sub-block ------------------------------

void DYGR_TIM_INTERFACE::init_best_block_info_at_coord() {
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // Stored flat, with index x + nx * y: for nx = 10, position (3, 2) is entry 23. Readers must
    // use the same formula. Coordinates without a usable block keep the no-sub-location mark.
    m_best_block_info_at_coord.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny),
                                      BLOCK_INFO(DEV_ELEMENT_MAX, k_no_sub_location));
    // Runs parallel to the table above and spares readers the lookup of the gid by type and
    // position.
    m_best_block_gid_at_coord.assign(m_best_block_info_at_coord.size(), DEV_ILLEGAL_GLOBAL_ID);
    // Whether a composite block holds its type's source and sink sub-blocks
    // depends only on its type and physical implementation: each pair met
    // is checked once (a die has a few such pairs and many blocks).
    struct COMPOSITE_CHECK {
        DEV_ELEMENT_ENUM type;
        const DYGR_BLK_PHYSICAL_IMPLEMENTATION* phys;
        bool qualifies;
    };
    std::vector<COMPOSITE_CHECK> checked;
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y) {
            BLOCK_INFO best(DEV_ELEMENT_MAX, k_no_sub_location);
            unsigned best_gid = DEV_ILLEGAL_GLOBAL_ID;
            int best_priority = 0;
            for (unsigned gid : m_place_info->get_blocks_at_coordinate(x, y)) {
                const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(gid);
                VX_ASSERT_TEXT(place_block != nullptr, "place_block != NULL");
                const DEV_ELEMENT_ENUM type = place_block->get_element_enum();
                const int priority = priority_of(type);
                // Strictly greater means that among equals the first block listed is kept and rank
                // 0 is not taken. Testing the rank first also avoids the composite check for
                // blocks that could not win.
                if (priority <= best_priority) continue;
                if (place_block->is_composite()) {
                    const DYGR_BLK_PHYSICAL_IMPLEMENTATION* phys = place_block->get_physical_implementation();
                    auto known = std::find_if(checked.begin(), checked.end(), [&](const COMPOSITE_CHECK& c) {
                        return c.type == type && c.phys == phys;
                    });
                    if (known == checked.end()) {
                        checked.push_back(COMPOSITE_CHECK{type, phys, composite_qualifies(type, phys)});
                        known = checked.end() - 1;
                    }
                    // A composite that fails the check leaves the best block found so far in
                    // place, so a lower-ranked block can still be chosen.
                    if (!known->qualifies) continue;
                }
                best = BLOCK_INFO(type, place_block->get_sub_location());
                best_gid = gid;
                best_priority = priority;
            }
            m_best_block_info_at_coord[static_cast<std::size_t>(x) + static_cast<std::size_t>(nx) * y] = best;
            m_best_block_gid_at_coord[static_cast<std::size_t>(x) + static_cast<std::size_t>(nx) * y] = best_gid;
        }
}

bool DYGR_TIM_INTERFACE::composite_qualifies(DEV_ELEMENT_ENUM type,
                                             const DYGR_BLK_PHYSICAL_IMPLEMENTATION* phys) const {
    const BLOCK_TYPE_PREFERENCES* prefs = get_block_type_preferences(type);
    // Composite types that priority_of ranks above 0 must also be in the die's type list,
    // otherwise the table cannot be built.
    VX_ASSERT_TEXT(prefs != nullptr, "blk_index != -1");
    VX_ASSERT_TEXT(phys != nullptr && phys->get_subblocks().size() > 0, "subblocks.size() > 0");
    SUBBLOCK_TYPE src = prefs->m_src_subblk_type, sink = prefs->m_sink_subblk_type;
    // Without z coordinates the sub-blocks were resolved earlier, so their own type and
    // implementation replace the plain types, which are not filled in this mode.
    if (!m_arch_use_z_coordinates) {
        auto s = prefs->m_src_subblk_lookup_map.find(phys);
        auto k = prefs->m_sink_subblk_lookup_map.find(phys);
        // A type without its sub-block in this implementation does not qualify.
        if (s == prefs->m_src_subblk_lookup_map.end() || k == prefs->m_sink_subblk_lookup_map.end())
            return false;
        src = SUBBLOCK_TYPE(s->second->get_element_enum(), s->second->get_phys_impl_enum());
        sink = SUBBLOCK_TYPE(k->second->get_element_enum(), k->second->get_phys_impl_enum());
    }
    bool has_src = false, has_sink = false;
    DEV_ELEMENT_ENUM matched = DEV_ELEMENT_MAX;
    for (const DYGR_BLK_SUBBLOCK_INFO& sb : phys->get_subblocks()) {
        // One sub-block may satisfy both roles. The match type is required by the call but not
        // used here.
        has_src = has_src || find_matching_element_type(sb.get_element_enum(), src, &matched);
        has_sink = has_sink || find_matching_element_type(sb.get_element_enum(), sink, &matched);
    }
    return has_src && has_sink;
}

void DYGR_TIM_INTERFACE::init_preferred_src_blk_types() {
    m_preferred_src_blk_type_for_dev_element.assign(DEV_ELEMENT_MAX, DEV_ELEMENT_MAX);
    // Each pair holds a routing element type and the block type preferred as its source; a path
    // that starts on 752 looks for a block of type 693. The assertion below keeps a left-hand
    // value from being listed twice.
    const int pairs[][2] = {{69, 50},   {289, 289}, {750, 694}, {751, 692},
                            {752, 693}, {753, 691}, {754, 694}, {755, 692}};
    for (const auto& p : pairs) {
        VX_ASSERT_TEXT(m_preferred_src_blk_type_for_dev_element[p[0]] == DEV_ELEMENT_MAX,
                       "m_preferred_src_blk_type_for_dev_element[elem] == DEV_ELEMENT_MAX");
        m_preferred_src_blk_type_for_dev_element[p[0]] = element(p[1]);
    }
}

DEV_ELEMENT_ENUM DYGR_TIM_INTERFACE::get_preferred_src_blk_type(DEV_ELEMENT_ENUM type) const {
    // DEV_ELEMENT_MAX stands for "no preference", both for types without a pair and for values
    // outside the table.
    return type >= 0 && type < DEV_ELEMENT_MAX ? m_preferred_src_blk_type_for_dev_element[type] : DEV_ELEMENT_MAX;
}

void DYGR_TIM_INTERFACE::init_default_lab_subblock() {
    const unsigned lab_gid = m_place_info->get_block_global_id_by_index(DEV_ELEMENT_LAB, 0);
    VX_ASSERT_TEXT(lab_gid != DEV_ILLEGAL_GLOBAL_ID, "lab_gid != DEV_ILLEGAL_GLOBAL_ID");
    const std::vector<SUBBLOCK_TYPE> candidates{
        {DEV_ELEMENT_LE_FF, k_any_impl}, {DEV_ELEMENT_LE, k_any_impl}, {DEV_ELEMENT_FF, impl(390)}};
    DYGR_PLACE_SUBBLOCK_ITERATOR it(m_place_info, lab_gid);
    for (; !it.done(); ++it) {
        const unsigned subblk_gid = it.get_gid();
        VX_ASSERT_TEXT(subblk_gid != DEV_ILLEGAL_GLOBAL_ID, "subblk_gid != DEV_ILLEGAL_GLOBAL_ID");
        const DYGR_PLACE_BLOCK* place_subblk = m_place_info->get_place_block(subblk_gid);
        VX_ASSERT_TEXT(place_subblk != nullptr, "place_subblk != NULL");
        DEV_ELEMENT_ENUM matched = DEV_ELEMENT_MAX;
        // The sub-blocks' order decides, not the candidates' order: the first sub-block that fits
        // any candidate is taken. The type kept is the candidate's, as port types are looked up by
        // it later.
        if (find_matching_element_type(place_subblk->get_element_enum(), candidates, &matched)) {
            m_default_lab_subblk_gid = subblk_gid;
            m_default_lab_subblk_elem = matched;
            break;
        }
    }
    // A hit leaves the loop before the iterator moves on, so a finished iterator means that
    // nothing matched.
    VX_ASSERT_TEXT(!it.done(), "!subblk_iterator.done()");
}

// ---- choosing the blocks at a path's ends --------------------------------------------------

DYGR_TIM_INTERFACE::BLOCK_INFO DYGR_TIM_INTERFACE::get_block_info_for_route_element(const s_tim_delay_tree_node* node,
                                                                                   bool as_source,
                                                                                   POSITION* out_position,
                                                                                   unsigned* block_gid) const {
    POSITION pos(-1, -1);
    BLOCK_INFO info(DEV_ELEMENT_MAX, k_no_sub_location);
    // The gid of the block found, when its search knows it (else looked up by type and place).
    unsigned found_gid = DEV_ILLEGAL_GLOBAL_ID;
    // Cleared at the start, so that the early return and a rejected block both leave the caller
    // with an illegal gid.
    if (block_gid) *block_gid = DEV_ILLEGAL_GLOBAL_ID;
    const DYGR_ROUTE_ELEMENT* re = m_dygr_die_info->get_route_info()->get_route_element(node->gid);
    VX_ASSERT_TEXT(re != nullptr, "re != NULL");
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    VX_ASSERT_TEXT(m_best_block_info_at_coord.size() == static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny),
                   "m_best_block_info_at_coord.size() == nx * ny");
    auto best_at = [&](const POSITION& p) {
        return m_best_block_info_at_coord[static_cast<std::size_t>(p.first) + static_cast<std::size_t>(nx) * p.second];
    };
    auto best_gid_at = [&](const POSITION& p) {
        return m_best_block_gid_at_coord[static_cast<std::size_t>(p.first) + static_cast<std::size_t>(nx) * p.second];
    };
    const int direction = re->get_direction();
    // Elements without a run along the grid are looked up at their own position. Of the others,
    // directions 1 and 2 extend along x and the rest along y.
    if (direction == 0 || direction > 4) {
        pos = POSITION(re->get_x(), re->get_y());
    } else {
        const bool horizontal = direction == 1 || direction == 2;
        // Walks along the wire and stops at the first position that has a usable block: start x =
        // 4 and length 4 tries 4, 5, 6 and 7. If none has one, the position stays at (-1, -1) and
        // the function returns without a block.
        for (int k = 0; k < re->get_length(); ++k) {
            const POSITION p = horizontal ? POSITION(re->get_x() + k, re->get_y()) : POSITION(re->get_x(), re->get_y() + k);
            if (horizontal) VX_ASSERT_TEXT(p.first < nx, "pos.first < m_place_info->get_nx()");
            else VX_ASSERT_TEXT(p.second < ny, "pos.second < m_place_info->get_ny()");
            // A wire starting outside the grid has no block there.
            if (p.first < 0 || p.second < 0) continue;
            if (best_at(p).second != k_no_sub_location) {
                pos = p;
                break;
            }
        }
    }
    const DEV_ELEMENT_ENUM type = re->get_element_enum();
    // Applies to sources only and shifts the position found above two rows down, so (6, 9) becomes
    // (6, 7). It must come before the grid check and before the search for the preferred block,
    // which use the shifted position.
    if (as_source && (m_family == 50 || m_family == 7) && (type == 752 || type == 753)) {
        pos.second -= 2;
        VX_ASSERT_TEXT(pos.second >= 0, "pos.second >= 0");
    }
    if (pos.first < 0 || pos.second < 0 || pos.first >= nx || pos.second >= ny) {
        // Positions outside the grid have no block either.
        if (out_position) *out_position = POSITION(pos.first < 0 || pos.first >= nx ? -1 : pos.first,
                                                   pos.second < 0 || pos.second >= ny ? -1 : pos.second);
        return info;
    }
    bool found = false;
    const DEV_ELEMENT_ENUM preferred = as_source ? get_preferred_src_blk_type(type) : DEV_ELEMENT_MAX;
    // A preferred type takes precedence over the ranking in the best-block table. Blocks placed at
    // the position are tried first, then blocks that merely overlap it.
    if (preferred != DEV_ELEMENT_MAX) {
        for (unsigned gid_at_loc : m_place_info->get_blocks_at_coordinate(pos.first, pos.second)) {
            VX_ASSERT_TEXT(gid_at_loc != DEV_ILLEGAL_GLOBAL_ID, "gid_at_loc != DEV_ILLEGAL_GLOBAL_ID");
            const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(gid_at_loc);
            if (block && block->get_element_enum() == preferred) {
                info = BLOCK_INFO(preferred, block->get_sub_location());
                found_gid = gid_at_loc;
                found = true;
                break;
            }
        }
        if (!found)
            for (unsigned gid : m_place_info->get_block_overlaps(pos.first, pos.second)) {
                const DYGR_PLACE_BLOCK* overlap_blk = m_place_info->get_place_block(gid);
                VX_ASSERT_TEXT(overlap_blk != nullptr, "overlap_blk != 0");
                if (overlap_blk->get_element_enum() == preferred) {
                    // An overlapping block has its origin elsewhere. The position must follow it,
                    // since get_connection_subblock adds sub-block offsets to the position
                    // returned here.
                    pos = POSITION(overlap_blk->get_x(), overlap_blk->get_y());
                    info = BLOCK_INFO(preferred, overlap_blk->get_sub_location());
                    found_gid = gid;
                    found = true;
                    break;
                }
            }
    }
    if (!found) {
        // Without a preferred block the table decides, and type and gid are read from the same
        // entry so that they belong together.
        info = best_at(pos);
        found_gid = best_gid_at(pos);
    }
    if (info.second == k_no_sub_location) {
        // Last attempt: a block that covers this position at the element's z, possibly with its
        // origin elsewhere. If there is none, the position becomes (-1, -1) and the result stays
        // without a block.
        pos = get_block_position_at_z(pos, re->get_z());
        if (pos.first >= 0 && pos.second >= 0) {
            info = best_at(pos);
            found_gid = best_gid_at(pos);
        }
    }
    if (info.second != k_no_sub_location) {
        const unsigned gid = found_gid != DEV_ILLEGAL_GLOBAL_ID
                                 ? found_gid
                                 : m_place_info->get_block_global_id(info.first, pos.first, pos.second, info.second);
        const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(gid);
        VX_ASSERT_TEXT(place_block != nullptr, "place_block != NULL");
        // An IO block is not accepted as a sink except in family 56. Marking the sub-location
        // makes the caller fall back to the default LAB sub-block; the gid stays illegal.
        if (place_block->get_element_enum() == DEV_ELEMENT_IO && m_family != 56 && !as_source)
            info.second = k_no_sub_location;
        else if (block_gid)
            *block_gid = gid;
    }
    if (out_position) *out_position = pos;
    return info;
}

DYGR_TIM_INTERFACE::POSITION DYGR_TIM_INTERFACE::get_block_position_at_z(const POSITION& pos, int z) const {
    VX_ASSERT_TEXT(pos.first >= 0 && pos.first < m_place_info->get_nx(),
                   "pos.first >= 0 && pos.first < m_place_info->get_nx()");
    VX_ASSERT_TEXT(pos.second >= 0 && pos.second < m_place_info->get_ny(),
                   "pos.second >= 0 && pos.second < m_place_info->get_ny()");
    // Without z coordinates the z argument is compared with the sub-location. The position itself
    // is tried first, then the overlapping blocks, whose origin is returned.
    if (!m_arch_use_z_coordinates) {
        if (m_place_info->get_global_id_at(pos.first, pos.second, z) != DEV_ILLEGAL_GLOBAL_ID) return pos;
        for (unsigned gid : m_place_info->get_block_overlaps(pos.first, pos.second)) {
            const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(gid);
            VX_ASSERT_TEXT(place_block != nullptr, "place_block != 0");
            if (place_block->get_sub_location() == z) return POSITION(place_block->get_x(), place_block->get_y());
        }
        return POSITION(-1, -1);
    }
    for (unsigned gid : m_place_info->get_blocks_at_coordinate(pos.first, pos.second)) {
        const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(gid);
        VX_ASSERT_TEXT(place_block != nullptr, "place_block != NULL");
        // Contained blocks are passed over, so a composite is found through its own z and not
        // through that of a sub-block inside it.
        if (!place_block->is_contained() && place_block->get_z() == z)
            return POSITION(place_block->get_x(), place_block->get_y());
    }
    for (unsigned gid : m_place_info->get_block_overlaps(pos.first, pos.second)) {
        const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(gid);
        VX_ASSERT_TEXT(place_block != nullptr, "place_block != NULL");
        if (!place_block->is_contained() && place_block->get_z() == z)
            return POSITION(place_block->get_x(), place_block->get_y());
    }
    return POSITION(-1, -1);
}

void DYGR_TIM_INTERFACE::get_connection_subblock(const POSITION& pos, const BLOCK_INFO& block, unsigned known_gid,
                                                 bool as_source, bool match_z, int z, unsigned* out_gid,
                                                 DEV_ELEMENT_ENUM* out_type) const {
    // A gid already known from the search is used directly; type, position and sub-location serve
    // only when it is missing.
    const unsigned block_gid = known_gid != DEV_ILLEGAL_GLOBAL_ID
                                   ? known_gid
                                   : m_place_info->get_block_global_id(block.first, pos.first, pos.second, block.second);
    const DYGR_PLACE_BLOCK* upper_block = m_place_info->get_place_block(block_gid);
    VX_ASSERT_TEXT(upper_block != nullptr, "upper_block != NULL");
    // A plain block is itself the end of the path, so z has no influence on it.
    if (!upper_block->is_composite()) {
        *out_gid = block_gid;
        *out_type = upper_block->get_element_enum();
        return;
    }
    const BLOCK_TYPE_PREFERENCES* prefs = get_block_type_preferences(upper_block->get_element_enum());
    VX_ASSERT_TEXT(prefs != nullptr, "blk_type_index >= 0 && blk_type_index < (int)m_block_type_preferences.size()");
    unsigned gid = DEV_ILLEGAL_GLOBAL_ID;
    DEV_ELEMENT_ENUM type = DEV_ELEMENT_MAX;
    if (!m_arch_use_z_coordinates) {
        const auto& lookup = as_source ? prefs->m_src_subblk_lookup_map : prefs->m_sink_subblk_lookup_map;
        auto iter = lookup.find(upper_block->get_physical_implementation());
        VX_ASSERT_TEXT(iter != lookup.end(), "iter != subblk_lookup_map.end()");
        const DYGR_BLK_SUBBLOCK_INFO* subblk_info_ptr = iter->second;
        VX_ASSERT_TEXT(subblk_info_ptr != nullptr, "subblk_info_ptr != NULL");
        // The x and y offsets are added to the block's position, but the z offset is used as it
        // is, which holds only for a block without a z of its own. A block at (4, 7) with offsets
        // 1, 0 and 12 leads to (5, 7, 12).
        VX_ASSERT_TEXT(upper_block->get_z() == -1, "upper_block->get_z() == -1");
        gid = m_place_info->get_global_id_at(pos.first + subblk_info_ptr->get_x_offset(),
                                             pos.second + subblk_info_ptr->get_y_offset(),
                                             subblk_info_ptr->get_z_offset());
        type = subblk_info_ptr->get_element_enum();
    } else {
        const SUBBLOCK_TYPE& wanted = as_source ? prefs->m_src_subblk_type : prefs->m_sink_subblk_type;
        for (DYGR_PLACE_SUBBLOCK_ITERATOR it(m_place_info, block_gid); !it.done(); ++it) {
            const unsigned subblk_gid = it.get_gid();
            VX_ASSERT_TEXT(subblk_gid != DEV_ILLEGAL_GLOBAL_ID, "subblk_gid != DEV_ILLEGAL_GLOBAL_ID");
            const DYGR_PLACE_BLOCK* place_subblk = m_place_info->get_place_block(subblk_gid);
            VX_ASSERT_TEXT(place_subblk != nullptr, "place_subblk != NULL");
            const DYGR_BLK_PHYSICAL_IMPLEMENTATION* phys = place_subblk->get_physical_implementation();
            DEV_ELEMENT_ENUM matched = DEV_ELEMENT_MAX;
            const bool match =
                (place_subblk->get_element_enum() == wanted.first &&
                 (wanted.second == 0 || (phys && phys->get_phys_impl_enum() == wanted.second))) ||
                find_matching_element_type(place_subblk->get_element_enum(), wanted, &matched);
            if (!match) continue;
            // Recorded before the z test, so that a match at the wrong z still counts: if no
            // sub-block fits the wanted z, the last matching one is used rather than none.
            gid = subblk_gid;
            // The wanted type is reported, not the placed one. The sub-block may be multi-purpose,
            // and its port types are looked up under the role it plays here.
            type = wanted.first;
            // Halving treats neighbouring z values as a pair: a wanted z of 10 accepts 10 and 11.
            if (!match_z || place_subblk->get_z() / 2 == z / 2) break;
        }
    }
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    *out_gid = gid;
    *out_type = type;
}

s_tim_delay_tree_node* DYGR_TIM_INTERFACE::create_block_node(const s_tim_delay_tree_node* re_node, bool as_source,
                                                             bool match_z, int z) {
    POSITION pos;
    unsigned block_gid = DEV_ILLEGAL_GLOBAL_ID;
    const BLOCK_INFO block = get_block_info_for_route_element(re_node, as_source, &pos, &block_gid);
    // The default LAB sub-block stands unless a usable block is found, so a path gets both ends
    // even where the grid is empty.
    unsigned gid = m_default_lab_subblk_gid;
    DEV_ELEMENT_ENUM type = m_default_lab_subblk_elem;
    if (block.second != k_no_sub_location)
        get_connection_subblock(pos, block, block_gid, as_source, match_z, z, &gid, &type);
    const int blk_type_index = type >= 0 && type < static_cast<int>(m_blk_type_index.size()) ? m_blk_type_index[type] : -1;
    // This and the port checks run before the node is created, so a failure leaves no node behind.
    VX_ASSERT_TEXT(blk_type_index >= 0 && blk_type_index < static_cast<int>(m_block_type_preferences.size()),
                   "blk_type_index >= 0 && blk_type_index < (int)m_block_type_preferences.size()");
    const BLOCK_TYPE_PREFERENCES& prefs = m_block_type_preferences[blk_type_index];
    if (as_source)
        VX_ASSERT_TEXT(prefs.m_oport_type != DB_MAX_OUTPUT_PORT_TYPE, "node->oport_type != DB_MAX_OUTPUT_PORT_TYPE");
    else
        VX_ASSERT_TEXT(prefs.m_iport_type != DB_MAX_INPUT_PORT_TYPE, "node->iport_type != DB_MAX_INPUT_PORT_TYPE");
    s_tim_delay_tree_node* node = create_delay_tree_node(gid, type);
    // Only the port on the path's side is set; the other keeps its MAX value.
    if (as_source) node->oport_type = prefs.m_oport_type;
    else node->iport_type = prefs.m_iport_type;
    return node;
}

void DYGR_TIM_INTERFACE::fix_up_sink_iport_type(const s_tim_delay_tree_node* last_re_node,
                                                s_tim_delay_tree_node* sink_node) const {
    VX_ASSERT_TEXT(last_re_node != nullptr, "last_re_node != NULL");
    VX_ASSERT_TEXT(sink_node != nullptr, "sink_node != NULL");
    const DYGR_ROUTE_INFO* routes = m_dygr_die_info->get_route_info();
    const std::multimap<int, unsigned> ports =
        routes->get_list_of_ports_reachable_from_lab_or_local_line(last_re_node->gid, sink_node->gid);
    const DB_INPUT_PORT_TYPE alternative = get_alternative_iport_type(sink_node->iport_type);
    if (!ports.empty()) {
        // The preferred port stays if the line reaches it; failing that its partner is tried, then
        // the lowest port type in the map. From 15, reachable ports 14 and 20 give 14, while 3 and
        // 20 give 3.
        if (ports.count(sink_node->iport_type)) return;
        if (ports.count(alternative)) sink_node->iport_type = alternative;
        else sink_node->iport_type = static_cast<DB_INPUT_PORT_TYPE>(ports.begin()->first);
        return;
    }
    // Consulted only when the line lists no ports for this sink. If this list is empty too, the
    // preferred type is kept.
    const std::set<std::string> leims =
        routes->get_list_of_leims_reachable_from_lab_or_local_line(last_re_node->gid, sink_node->gid);
    if (leims.empty()) return;
    const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(sink_node->gid);
    VX_ASSERT_TEXT(place_block != nullptr, "place_block != NULL");
    const int block_sub_loc = place_block->get_sub_location();
    VX_ASSERT_TEXT(block_sub_loc >= 0, "block_sub_loc >= 0");
    // Names are built from a port type and compared, and are not translated back. If neither the
    // port nor its partner is listed, the type therefore stays as it was.
    if (leims.count(get_leim_name(block_sub_loc, sink_node->iport_type))) return;
    if (leims.count(get_leim_name(block_sub_loc, alternative))) sink_node->iport_type = alternative;
}

// Swaps 14 with 15 and 16 with 17, so applying it twice gives the original. Other ports return
// themselves, and the caller's second test then repeats the first.
DB_INPUT_PORT_TYPE DYGR_TIM_INTERFACE::get_alternative_iport_type(DB_INPUT_PORT_TYPE port) {
    switch (static_cast<int>(port)) {
    case 14: return static_cast<DB_INPUT_PORT_TYPE>(15);
    case 15: return static_cast<DB_INPUT_PORT_TYPE>(14);
    case 16: return static_cast<DB_INPUT_PORT_TYPE>(17);
    case 17: return static_cast<DB_INPUT_PORT_TYPE>(16);
    default: return port;
    }
}

std::string DYGR_TIM_INTERFACE::get_leim_name(int block_sub_loc, DB_INPUT_PORT_TYPE port) const {
    std::string letters;
    const int p = static_cast<int>(port);
    if (p == 14) letters = "C";
    else if (p == 15) letters = "D";
    else if (p == 16 || p == 17) {
        // Ports 16 and 17 exist in this naming only for even sub-locations. The digit after the
        // letter is the lowest bit of half the sub-location, so 4 gives 0 and 6 gives 1.
        VX_ASSERT_TEXT((block_sub_loc % 2) == 0, "(block_sub_loc % 2) == 0");
        letters = std::string(p == 16 ? "E" : "F") + ((block_sub_loc / 2) % 2 ? "1" : "0");
    } else {
        // Other ports have no name in this scheme and give an empty one.
        return std::string();
    }
    int number = block_sub_loc;
    // The new construction numbers by groups of sub-locations. Port 16 at sub-location 6 is "6_E1"
    // without it and "3_E1" with a divisor of 2; the digit after the letter still comes from the
    // undivided sub-location. Without key 31 the divisor is 1 and the number is unchanged.
    if (m_use_new_sampling_path_construction) {
        VX_ASSERT_TEXT(m_arch_use_z_coordinates, "m_arch_use_z_coordinates");
        const int divisor = basic_int(31, 1);
        // A zero divisor from the device data would divide by zero: treat as 1.
        number = block_sub_loc / (divisor != 0 ? divisor : 1);
    }
    return std::to_string(number) + "_" + letters;
}
