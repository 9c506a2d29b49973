// The creator contract's defaults and the run-wide mapping steps.
#include "u2b2_config_creator_module.h"

#include <deque>
#include <unordered_set>
#include <vector>

#include "basicutil.h"
#include "blockgraphs.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_rpi.h"
#include "dev_basic_info.h"
#include "dev_location.h"
#include "diagpost.h"
#include "portstrings.h"
#include "routinggraph.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_cfg_db_manager.h"
#include "vtl_hash_lite_sys.h"

namespace {

// The location index of an atom that has not been placed. It is compared with get_location_index()
// before that index is used as a global id.
const unsigned NO_LOCATION = 0xFFFFFFFFu;
const DB_INPUT_PORT_TYPE CARRY_IN = static_cast<DB_INPUT_PORT_TYPE>(2);
const DB_OUTPUT_PORT_TYPE CARRY_OUT = static_cast<DB_OUTPUT_PORT_TYPE>(0);

// A missing term counts as unconnected, which lets the forward walk along a chain end at an atom
// that has no carry output.
bool carry_out_connected(const CDB_ATOM_OTERM* term) { return term && term->cdb_is_connected(); }

// The location of a place global id as the routing-graph die gives it.
DEV_LOCATION die_location_of(const DYGR_DIE_INFO* die, unsigned gid) {
    DEV_LOCATION location;
    die->get_location(gid, location);
    return location;
}

}  // namespace

void U2B2_CONFIG_CREATOR_MODULE::rpi_map(const U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, DBCM_CHIP*) {}

bool U2B2_CONFIG_CREATOR_MODULE::run_on_empty_blocks() const { return true; }

// A port without an inversion mux has no bit to write and is passed over silently. Otherwise the
// port's path selects the DBCM_RPI object that holds the bit.
void U2B2_CONFIG_CREATOR_MODULE::set_rpi_for_bcm_port(bool inverted, VGL::UID32 port, DBCM_CHIP* chip) {
    const DBCM_DEVICE* device = chip->get_device();
    if (!device->has_rpi_mux(port)) return;
    chip->get_rpi(device->get_port_path(port)).set_rpi_bit(port, inverted);
}

void U2B2_CONFIG_CREATOR_MODULE::set_rpi_for_iterm(const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>& node,
                                                   const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::ITERM>& iterm,
                                                   VGL::UID32 port, DBCM_CHIP* chip) {
    const DBCM_DEVICE* device = chip->get_device();
    if (!device->has_rpi_mux(port)) return;
    DBCM_RPI& rpi = chip->get_rpi(device->get_port_path(port));
    bool bit;
    // A driven term passes on its own inversion flag. For a constant, the bit is set when the
    // constant differs from the node's atom_query_2 answer for that port type: VCC with answer
    // false gives 1, VCC with true gives 0, and GND with true gives 1.
    if (iterm->is_vcc_or_gnd()) {
        static const DBS_TRANSLATOR translator;
        const DB_INPUT_PORT_TYPE type = translator.get_input_port_type_by_string(iterm->get_type().cname());
        bit = iterm->is_vcc() != node->atom_query_2(type);
    } else {
        bit = iterm->is_inverted();
    }
    rpi.set_rpi_bit(port, bit);
}

// Searches the block types twice: first for a dedicated type equal to the element, then for a
// multi-purpose type that lists it. A type counts only if the place information has at least one
// such element. The first match in list order wins.
DEV_ELEMENT_ENUM U2B2_CONFIG_CREATOR_MODULE::get_place_element_for_atom_element(DEV_ELEMENT_ENUM element) {
    const DYGR_PLACE_INFO* place = u2b2_current_place_info();
    const DEV_BASIC_INFO* basic = u2b2_current_basic_info();
    const std::vector<DYGR_BLK_TYPE_INFO>& types = place->get_blk_type_info_list();
    for (const DYGR_BLK_TYPE_INFO& type : types)
        if (!type.is_multi_purpose() && type.get_element_enum() == element && place->get_num_element(element) > 0)
            return element;
    for (const DYGR_BLK_TYPE_INFO& type : types) {
        if (!type.is_multi_purpose()) continue;
        const DEV_ELEMENT_ENUM host = type.get_element_enum();
        const DEV_ELEMENT_DESC* desc = basic->get_element_by_enum(host);
        if (!desc) continue;
        const auto key = static_cast<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(29);
        if (!desc->is_valid_2d_int_enum(key)) continue;
        // Each row is a pair whose first value is an element that the multi-purpose type can host.
        // The result is then the host's type, not the element asked for.
        for (const auto& row : desc->get_2d_int_data(key)) {
            VX_ASSERT_TEXT(row.size() == 2, "row.size() == 2");
            if (row[0] == element && place->get_num_element(host) > 0) return host;
        }
    }
    VX_INTERNAL_ERRORF("Could not find compatible block type for element %d", static_cast<int>(element));
}

void U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(CDB_CHIP_DB_ENTRY* entry) {
    GEN_PROFILER profiler("U2B2_CDB", "Process carry chains");
    CDB_ATOM_NETLIST* atom_netlist = u2b2_get_atom_netlist(entry);
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    A2C_INTERFACE* a2c = A2C_INTERFACE::get_instance();
    VX_ASSERT_TEXT(a2c != nullptr, "a2c != NULL");
    const DEV_BASIC_INFO* basic = u2b2_current_basic_info();
    const int a = basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(31));
    const int b = basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(23));
    const int c = basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(32));
    // Item 32 divides the z step; a device without it cannot cut chains.
    if (c == 0) VX_INTERNAL_ERROR("Basic-data item 32 of the current device is 0: the carry z step cannot be formed");
    // The highest offset allowed in a cluster, and the distance between neighbouring atoms. With a
    // = 20, b = 10 and c = 2, the limit is 199 and the step 10, so a full cluster holds 20 atoms
    // at offsets 0 to 190. The cast comes before the multiplication, so the product is formed in
    // long long.
    const long long limit = static_cast<long long>(a) * b - 1;
    const long long step = a / c;

    // Ids are unique but not dense, so the visited atoms are kept by id in a set.
    std::unordered_set<unsigned> visited_atoms;
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        CDB_ATOM_NODE* atom = *it;
        if (!atom) continue;
        if (!atom->is_carry_chain_candidate()) continue;
        if (atom->get_location_index() != NO_LOCATION) continue;
        CDB_ATOM_ITERM* carry_in = atom->get_input_term_by_type(CARRY_IN, 0);
        CDB_ATOM_OTERM* carry_out = atom->get_output_term_by_type(CARRY_OUT, 0);
        // An atom with neither carry side connected forms no chain. It is left to
        // set_atom_locations, which gives it a layer as a single atom.
        if (!((carry_in && carry_in->is_connected()) || carry_out_connected(carry_out))) continue;
        if (visited_atoms.count(atom->get_id())) continue;

        // The node list may reach a chain at any of its atoms, so the chain grows at both ends.
        // Starting from B in A-B-C, A is pushed to the front and C to the back, which leaves the
        // atoms in carry order.
        std::deque<CDB_ATOM_NODE*> chain(1, atom);
        // An unconnected or constant carry input marks the head of the chain, as there is no
        // source atom to follow. The neighbours' locations are not tested here; set_atom_locations
        // raises an error if a cluster's first atom is placed.
        for (CDB_ATOM_ITERM* t = carry_in; t && t->is_connected() && !t->is_vcc_or_gnd();) {
            CDB_ATOM_NODE* prev = t->get_source()->get_my_node();
            VX_ASSERT_TEXT(visited_atoms.insert(prev->get_id()).second, "!visited_atoms.test( prev_id )");
            chain.push_front(prev);
            t = prev->get_input_term_by_type(CARRY_IN, 0);
        }
        for (CDB_ATOM_OTERM* o = carry_out; carry_out_connected(o);) {
            // Only the first fanout of the carry output is followed, so a chain never branches.
            CDB_ATOM_NODE* next = o->get_first_fanout()->get_my_node();
            VX_ASSERT_TEXT(visited_atoms.insert(next->get_id()).second, "!visited_atoms.test( fanout_id )");
            chain.push_back(next);
            o = next->get_output_term_by_type(CARRY_OUT, 0);
        }

        A2C_INTERFACE::CLUSTER cluster;
        long long offset = 0;
        for (CDB_ATOM_NODE* node : chain) {
            cluster.emplace_back(node, static_cast<unsigned>(offset));
            offset += step;
            // The offset already belongs to the next atom. Once it passes the limit, the cluster
            // is stored and the next atom starts a new one at offset 0.
            if (offset > limit) {
                a2c->add_cluster_of_atoms(cluster);
                cluster.clear();
                offset = 0;
            }
        }
        // Stores the remainder. It is empty when the last atom filled a cluster exactly, and then
        // nothing is added.
        if (!cluster.empty()) a2c->add_cluster_of_atoms(cluster);
    }
}

// Runs after process_carry_chains, because atoms in recorded clusters must be located together
// before the second loop handles single atoms. Old locations are cleared first, since an atom
// whose get_i() is not -1 is taken as already located.
void U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(CDB_CHIP_DB_ENTRY* entry) {
    GEN_PROFILER profiler("U2B2_CDB", "Set atom locations");
    U2B2_CFG_DB_MANAGER* db_manager = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    VX_ASSERT_TEXT(db_manager != nullptr, "db_manager != NULL");
    db_manager->clear_all_locations();
    CDB_ATOM_NETLIST* atom_netlist = u2b2_get_atom_netlist(entry);
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    A2C_INTERFACE* a2c = A2C_INTERFACE::get_instance();
    VX_ASSERT_TEXT(a2c != nullptr, "a2c != NULL");
    const DYGR_DIE_INFO* die = u2b2_current_route_die();
    const DYGR_PLACE_INFO* place = u2b2_current_place_info();
    const DYGR_PLACE_HIERARCHY* hierarchy = u2b2_current_place_hierarchy();

    VTL_HASH_LITE<unsigned, unsigned, VTL_OPS<unsigned>> layers;
    // Counts the unplaced users of each top-level block. The count is raised before it is
    // returned, so the first user gets layer 1 and layer 0 stays with the placed atoms. Two
    // clusters on one block get layers 1 and 2, while another block starts again at 1.
    auto hand_out_layer = [&](unsigned gid) {
        const unsigned top = hierarchy->get_parent(gid) != -1 ? hierarchy->get_top_level_parent(gid) : gid;
        unsigned& count = layers[top];
        return ++count;
    };
    // Unplaced atoms of one element type all get the same location, the one at index 0. Only the
    // layer keeps them apart.
    auto default_gid = [&](const CDB_ATOM_NODE* atom) {
        const DEV_ELEMENT_ENUM element = get_place_element_for_atom_element(atom->get_element_type());
        const unsigned gid = place->get_global_id(element, 0u);
        if (gid == DEV_ILLEGAL_GLOBAL_ID) VX_INTERNAL_ERRORF("Cannot find default gid for atom %u", atom->get_id());
        return gid;
    };

    for (unsigned c = 0; c < a2c->get_num_clusters(); ++c) {
        const A2C_INTERFACE::CLUSTER& cluster = a2c->get_cluster_of_atoms(c);
        if (cluster.empty()) continue;
        const CDB_ATOM_NODE* first = cluster.front().first;
        if (first->get_location_index() != NO_LOCATION) VX_INTERNAL_ERROR("A2C cluster contains a placed block");
        if (db_manager->get_location(first->get_id(), false).get_i() != -1)
            VX_INTERNAL_ERROR("Atom in A2C cluster already assigned location");
        const unsigned gid = default_gid(first);
        const int layer = static_cast<int>(hand_out_layer(gid));
        const DEV_LOCATION where = die_location_of(die, gid);
        // The members share X, Y and layer. Their Z is the offset recorded when the chain was cut,
        // not the Z of the die location.
        for (const auto& member : cluster)
            db_manager->set_location(member.first->get_id(), GEN_COORD(where[DEV_LOCATION_X], where[DEV_LOCATION_Y],
                                                                       static_cast<int>(member.second), layer));
    }

    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (!atom) continue;
        // Skips the atoms that the cluster loop has located; without this they would be moved to
        // layers of their own.
        if (db_manager->get_location(atom->get_id(), false).get_i() != -1) continue;
        const unsigned index = atom->get_location_index();
        // A placed atom keeps the coordinates of its own location and uses up no layer number.
        if (index != NO_LOCATION) {
            const DEV_LOCATION where = die_location_of(die, index);
            db_manager->set_location(atom->get_id(),
                                     GEN_COORD(where[DEV_LOCATION_X], where[DEV_LOCATION_Y], where[DEV_LOCATION_Z], 0));
        } else {
            const unsigned gid = default_gid(atom);
            const int layer = static_cast<int>(hand_out_layer(gid));
            const DEV_LOCATION where = die_location_of(die, gid);
            db_manager->set_location(
                atom->get_id(), GEN_COORD(where[DEV_LOCATION_X], where[DEV_LOCATION_Y], where[DEV_LOCATION_Z], layer));
        }
    }

    // Read only after all atoms are located, as the number depends on the layers handed out.
    // Blocks from that layer upwards have no atoms in this run and are deleted.
    const unsigned num_layers = db_manager->get_num_layers();
    CDB_IBR_MANAGER* ibr = entry->get_ibr_manager();
    // A manager created here is stored in the entry, so the next call finds it. Its device is null
    // when there is no bundle or the bundle has no chip.
    if (!ibr) {
        const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
        ibr = new CDB_IBR_MANAGER(bundle && bundle->get_chip() ? bundle->get_device() : nullptr);
        entry->set_ibr_manager(ibr);
    }
    ibr->delete_blocks_for_layer_and_above(num_layers);
}
