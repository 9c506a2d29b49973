// Random routing forests of a clock tile and of a transceiver block through
// populate and both port maps: element names from the edge rules' words
// (with and without indices, in clusters or not), random parents, top-level
// ports on random elements, atom inputs on random elements. Only internal
// errors (exceptions) may end a run; a crash or a hang is a finding.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_port_map_db.h"
#include "u2b2_test_support.h"
#include "u2b2_xj_dcm_config_creator_module.h"
#include "u2b2_xj_hssi_config_creator_module.h"

namespace {

// Size of the pool of local routing elements: one_run turns each of them into one forest node per
// run, and the port draw goes two past it so that some draws pick no element.
constexpr unsigned ELEMENTS = 16;
const DB_INPUT_PORT_TYPE kDatain = static_cast<DB_INPUT_PORT_TYPE>(0);

const char* const WORDS[] = {"clkin", "MUX_INPUT", "CLOCK_OUT", "gclk", "gclk_tribuf", "gclk__ffthru",
                             "DATA",  "pad",       "rx",        "GCLK", "refclk",      "x"};
// These are the port names make_device declares on both blocks; a port added there needs an entry
// here to be tied to an element.
const char* const PORTS[] = {"clkin", "data", "gclk", "pad", "rx[0]"};

struct BYTES {
    const uint8_t* data;
    size_t size, at = 0;
    // Input that has run out reads as zeros, so a short input still completes a run. A range of 0
    // gives 0 without using a byte and avoids a division by zero.
    unsigned next(unsigned range) { return range == 0 ? 0 : (at < size ? data[at++] : 0) % range; }
};

// Both lookups answer with a null node, so a caller that asks for the routing element behind an
// atom's terminal finds none.
struct BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    explicit BRIDGE(U2B2_NETLIST::NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

// A tile and a transceiver block, both at the test graph's LAB place (1, 1),
// in two devices; the tile holds gmux0 to gmux11.
std::unique_ptr<DBCM_DEVICE> make_device(bool clock) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE(clock ? "fuzzdcm" : "fuzzhssi"));
    const char* type = clock ? "cc_dcm_io_b_1" : "hssi_aux_top";
    IHC_BLOCK* b = d->create_block(BCM_SYMBOL(type));
    for (const char* p : {"clkin", "data", "gclk"}) b->add_port(p, IHC_PORT_TYPE_INPUT);
    b->add_port("pad", IHC_PORT_TYPE_INOUT);
    b->add_port("rx[0]", IHC_PORT_TYPE_INOUT);
    if (clock) {
        IHC_BLOCK* gmux = d->create_block(BCM_SYMBOL("dcm_gmux"));
        gmux->add_port("MUX_INPUT", IHC_PORT_TYPE_INPUT);
        // The sub-blocks are numbered 0 to 11, while the cluster and index draws in one_run reach
        // 12, one past the last.
        for (int i = 0; i < 12; ++i) b->add_sub_block(gmux, ("gmux" + std::to_string(i)).c_str());
        d->get_or_create_intent(BCM_SYMBOL("dcm_gmux"));
    }
    d->get_or_create_intent(BCM_SYMBOL(type));
    d->add_bcm_intent_instance(BCM_SYMBOL(type), BCM_SYMBOL("BLK"));
    d->finalize_block();
    d->add_uid_mapping(BCM_SYMBOL("BLK"), 1, 1, 0);
    return d;
}

// Built once and reused by later runs, since one_run changes names, locations and port tables in
// place. The bridge points at the view, which is built on the netlist in the builder; keep that
// order of members so they are destroyed in reverse.
struct WORLD {
    std::unique_ptr<u2test::DEVICE_ENV> env;
    DYGR_ROUTE_INFO* route = nullptr;
    DYGR_PLACE_INFO* place = nullptr;
    unsigned lab = 0;
    std::vector<unsigned> le;
    u2test::NETLIST_BUILDER builder;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST> view;
    std::unique_ptr<BRIDGE> bridge;
    std::unique_ptr<DBCM_DEVICE> devices[2];

    WORLD() {
        env.reset(new u2test::DEVICE_ENV(false, static_cast<DEV_FAMILY_ENUM>(41), ELEMENTS));
        route = env->die->get_route_info();
        place = env->die->get_place_info();
        lab = env->place_gid(1, 1, 0);
        for (const unsigned gid : place->get_blocks_at_coordinate(1, 1))
            if (place->get_place_block(gid)->get_element_enum() == DEV_ELEMENT_LE && le.size() < 2) le.push_back(gid);
        // The sub-blocks become children of the LAB, the place that the device's BLK instance is
        // mapped to.
        for (unsigned i = 0; i < le.size(); ++i) place->get_hierarchy_info()->set_parent(le[i], lab);
        U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::get_or_create_instance();
        for (unsigned a = 1; a <= 2; ++a) {
            CDB_ATOM_NODE* node = builder.atom(a, static_cast<CDB_ATOM_TYPE>(0));
            u2test::NETLIST_BUILDER::iterm(node, kDatain, 0)->set_tie(CDB_NET_ITERM::TIE_VCC);
            // Atom 1 sits on le[0] and atom 2 on le[1], so two logic elements must have been found
            // at (1, 1) by now.
            const DYGR_PLACE_BLOCK* pb = place->get_place_block(le[a - 1]);
            manager->set_location(a, GEN_COORD(pb->get_x(), pb->get_y(), pb->get_z(), 0));
        }
        view.reset(new U2B2_NETLIST::ATOM_NETLIST(builder.netlist.get(), nullptr));
        bridge.reset(new BRIDGE(view.get()));
        devices[0] = make_device(true);
        devices[1] = make_device(false);
    }
    unsigned element(unsigned i) const { return env->route_gid(DEV_ELEMENT_LOCAL, i); }
};

// Bytes are drawn in a fixed order, so adding, removing or moving a draw changes what saved inputs
// mean. Names and the forest come first, then the ports, then the creator's steps, which read all
// of these.
void one_run(WORLD& w, BYTES& in, bool clock) {
    DBCM_DEVICE* device = w.devices[clock ? 0 : 1].get();
    // Cluster names of the two sub-blocks.
    for (unsigned i = 0; i < w.le.size(); ++i) {
        // Draws 0 to 12 give a numbered cluster and 13 to 15 a name outside any cluster: byte 29
        // gives 13, hence "misc".
        const unsigned n = in.next(16);
        w.env->die->set_element_name(w.le[i], 13, n < 13 ? "GCLK_CLUSTER_" + std::to_string(n) : "misc");
    }
    CDB_CHIP_DB_ENTRY entry(0);
    std::vector<VGL::UID32> nodes;
    for (unsigned i = 0; i < ELEMENTS; ++i) {
        std::string name = WORDS[in.next(sizeof WORDS / sizeof *WORDS)];
        const unsigned index = in.next(16);
        // Draws 13 to 15 leave the word bare. Bytes 8 and 0 give "rx[0]", which is also a port
        // name; bytes 3 and 14 give plain "gclk".
        if (index < 13) name += "[" + std::to_string(index) + "]";
        const unsigned where = in.next(3);  // 0: the block itself, 1 and 2: a sub-block
        const unsigned gid = w.element(i);
        if (where == 0) {
            w.env->die->set_location(gid, 1, 1, 0);
            w.route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT", name);
        } else {
            const DYGR_PLACE_BLOCK* b = w.place->get_place_block(w.le[where - 1]);
            w.env->die->set_location(gid, b->get_x(), b->get_y(), b->get_z());
            w.route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LE, "INPUT", name);
        }
        w.env->die->set_location_index(gid, static_cast<int>(i));
        // The port name is recorded under the LAB even when the element was placed in a sub-block
        // above.
        w.route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT", name);
        // An atom input on some elements.
        const unsigned atom = in.next(4);
        // Draws 0 and 1 select a sub-block, 2 and 3 skip the call. Port type and index 0 match the
        // input terminal that WORLD gave both atoms.
        if (atom < 2) w.route->set_block_port_info(gid, w.le[atom], kDatain, 0);
        // 0 starts a new tree and k hangs the element under nodes[k - 1]. Only earlier nodes can
        // be chosen, so no cycle can form. With three nodes present, byte 6 gives 6 % 4 = 2, a
        // child of nodes[1]. The first element is a root and uses no byte.
        const unsigned parent = nodes.empty() ? 0 : in.next(static_cast<unsigned>(nodes.size()) + 1);
        if (parent == 0)
            nodes.push_back(entry.get_blc_re_network()->add_root(VGL::UID32(gid)));
        else
            nodes.push_back(entry.get_blc_re_network()->add_child(nodes[parent - 1], VGL::UID32(gid)));
    }
    for (const char* port : PORTS) {
        // Drawn once per port, so both directions get the same element; 16 and 17 skip the port.
        const unsigned e = in.next(ELEMENTS + 2);
        for (const char* direction : {"INPUT", "BIDIR"})
            if (e < ELEMENTS) w.route->set_block_icd_port_gid(w.lab, direction, port, w.element(e));
    }
    DBCM_SPARSE_CHIP chip(device);
    std::unique_ptr<U2B2_BLC_WALKER> walker(new U2B2_BLC_WALKER());
    // The bundle holds plain pointers to the local chip and walker, so the singleton has to be
    // destroyed before this function returns.
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(&chip, nullptr, nullptr, walker.get()));
    {
        // The inner scope ends the lives of the record store and port map while the bundle still
        // exists.
        U2B2_CFG_DB db;
        U2B2_PORT_MAP_DB pm;
        try {
            std::unique_ptr<U2B2_CONFIG_CREATOR_MODULE> creator;
            if (clock)
                creator.reset(new U2B2_XJ_DCM_CONFIG_CREATOR_MODULE());
            else
                creator.reset(new U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE());
            creator->create_configs(device->get_intent_instance(device->get_path("BLK")), &db);
            // The record can be looked up only after create_configs has filled the store; its name
            // is the instance name given in make_device.
            U2B2_CONFIG* record = db.get_config(BCM_SYMBOL("BLK"));
            record->set_netlist_bridge(w.bridge.get());
            // The ids are those of the two atoms WORLD created, so a record may hold none, one or
            // both.
            if (in.next(2)) record->add_atom(1);
            if (in.next(2)) record->add_atom(2);
            // The port maps work on the record that this step fills, so it runs first; an internal
            // error here skips both of them.
            creator->populate_config(record, &entry, device);
            creator->port_map_timing(&pm, record, &chip);
            creator->port_map_top_level(&pm, record, &chip);
        } catch (const ERR_MSG_EXCEPTION&) {
        }
    }
    // Reached after an internal error too, because the handler above swallows it, so the next run
    // can create its own instance.
    DBCM_BUNDLE_SINGLETON::destroy_instance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static WORLD* world = nullptr;
    if (!world) {
        // The sinks are set before WORLD is built, so messages posted during its setup are dropped
        // as well.
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        world = new WORLD();
        U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::set_switches(false, false);  // both walkers
    }
    BYTES in{data, size};
    // The first byte picks the block: even, or an empty input, runs the clock tile and odd the
    // transceiver block.
    one_run(*world, in, in.next(2) == 0);
    return 0;
}
