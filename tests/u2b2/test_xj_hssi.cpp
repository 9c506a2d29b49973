// The Caldrix transceiver module over a small device of our own: an
// "hssi_aux_top" block (in both map lists) with a channel, a transceiver
// and another sub-block, an "hssi_tile" block (top-level list only) and an
// "hssi" block (no list). Records under both switch settings, the walked
// port names, maps, unmaps (the mended timing-pass unmaps), port-inversion
// bits; the translator's prefixes and its silent translate; the registrar.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_intent.h"
#include "dbcm_rpi.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_module.h"
#include "u2b2_port_map_db.h"
#include "u2b2_test_support.h"
#include "u2b2_xj_hssi_config_creator_module.h"
#include "u2b2_xj_hssi_translator_module.h"

namespace {

using u2test::internal_error_of;

// Both values are made by casts from plain numbers. What matters is that the atoms' input terms
// and the route info's port entries use the same constant, because a walked wire is tied to an
// atom input by the pair of port type and index.
const DB_INPUT_PORT_TYPE kDatain = static_cast<DB_INPUT_PORT_TYPE>(0);
const DB_INPUT_PORT_TYPE kOther = static_cast<DB_INPUT_PORT_TYPE>(2);
// These two kinds select separate maps inside one U2B2_PORT_MAP_DB, so a timing result and a
// top-level result for the same atom port can be checked side by side.
const U2B2_PORT_MAP_TYPE_ENUM kTiming = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0);
const U2B2_PORT_MAP_TYPE_ENUM kTop = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(1);

using CREATOR = U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE;

// HSSI_AUX (hssi_aux_top at (1, 1, 0)): inputs data, clk[2], refclk, pad;
// bidirectional rx[0]; sub-blocks xpcs (hd_pcs_channel), xtxrx (pm_tx_rx),
// xmisc (hssi_misc). HSSI_TILE0 (hssi_tile at (0, 1, 0)), HSSI_X (hssi at
// (2, 1, 0)).
std::unique_ptr<DBCM_DEVICE> make_hssi_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("hssidev"));
    // Gives the block a single input named i. The sub-instance test depends on it when it looks up
    // port i of HSSI_AUX/xtxrx.
    auto leaf = [&d](const char* name) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        return b;
    };
    IHC_BLOCK* pcs = leaf("hd_pcs_channel");
    IHC_BLOCK* txrx = leaf("pm_tx_rx");
    IHC_BLOCK* misc = leaf("hssi_misc");
    IHC_BLOCK* aux = d->create_block(BCM_SYMBOL("hssi_aux_top"));
    // The index is part of the port name. A name with a bracket, such as clk[2], shows where the
    // bidirectional suffix goes, while pad without one lets a wire named pad[0] fall back to its
    // base name.
    for (const char* p : {"data", "clk[2]", "refclk", "pad"}) aux->add_port(p, IHC_PORT_TYPE_INPUT);
    // This is the one INOUT port of the block. It is missing from the input pass of a walk and
    // shows up in the bidirectional pass as rx_bidir_in[0].
    aux->add_port("rx[0]", IHC_PORT_TYPE_INOUT);
    aux->add_sub_block(pcs, "xpcs");
    aux->add_sub_block(txrx, "xtxrx");
    aux->add_sub_block(misc, "xmisc");
    leaf("hssi_tile");
    leaf("hssi");
    for (const char* t : {"hd_pcs_channel", "pm_tx_rx", "hssi_misc", "hssi_aux_top", "hssi_tile", "hssi"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    // Three types get a top-level instance. The sub-blocks are reached through the path of
    // HSSI_AUX instead, and have no coordinates of their own.
    d->add_bcm_intent_instance(BCM_SYMBOL("hssi_aux_top"), BCM_SYMBOL("HSSI_AUX"));
    d->add_bcm_intent_instance(BCM_SYMBOL("hssi_tile"), BCM_SYMBOL("HSSI_TILE0"));
    d->add_bcm_intent_instance(BCM_SYMBOL("hssi"), BCM_SYMBOL("HSSI_X"));
    d->finalize_block();
    // These coordinates must agree with the rest of the tests: the walks start from the LAB at (1,
    // 1), and the grouping test expects an atom at (0, 1) to land in HSSI_TILE0.
    d->add_uid_mapping(BCM_SYMBOL("HSSI_AUX"), 1, 1, 0);
    d->add_uid_mapping(BCM_SYMBOL("HSSI_TILE0"), 0, 1, 0);
    d->add_uid_mapping(BCM_SYMBOL("HSSI_X"), 2, 1, 0);
    return d;
}

// Answers every terminal with a null node, so no routing node can be found through the bridge. The
// link between wires and atom pins comes from the port info set on the route instead.
struct TEST_BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    explicit TEST_BRIDGE(U2B2_NETLIST::NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

// The test graph's LAB place block at (1, 1) stands for HSSI_AUX. Atom 1 at
// the first LE has a data input reached from the top-level port data
// (element 0, named as set by data_root, -> element 1); atom 2 at the second
// LE has a data input tied to VCC that no walk visits and an unconnected
// second input.
class XjHssi : public ::testing::Test {
protected:
    void SetUp() override {
        // The switches are static in the module and outlive a test. They are saved before a test
        // body can change them, and TearDown puts them back so that later tests in the same
        // process see the values read at load.
        saved_debug = CREATOR::debug_switch();
        saved_disable = CREATOR::timing_maps_disabled();
        env.reset(new u2test::DEVICE_ENV(false));
        route = env->die->get_route_info();
        place = env->die->get_place_info();
        lab = env->place_gid(1, 1, 0);
        // Keeps the first two LEs found at (1, 1). Their order matters: le[0] becomes the place of
        // atom 1 and le[1] that of atom 2. With fewer than two, the assertion below ends the setup
        // and the test body does not run.
        for (const unsigned gid : place->get_blocks_at_coordinate(1, 1))
            if (place->get_place_block(gid)->get_element_enum() == DEV_ELEMENT_LE && le.size() < 2) le.push_back(gid);
        ASSERT_EQ(le.size(), 2u);
        device = make_hssi_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        // The singleton is handed a bundle that points at the fixture's chip, so the chip has to
        // outlive it. TearDown destroys the bundle first, and the chip goes later with the
        // fixture's members.
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get()));
        manager = U2B2_CFG_DB_MANAGER::get_or_create_instance();
        db.reset(new U2B2_CFG_DB());
        CDB_ATOM_NODE* a1 = builder.atom(1, static_cast<CDB_ATOM_TYPE>(0));
        // The inversion is what the port-inversion test looks for later. The tie is set to none so
        // that the input counts as connected through its driver and not as a constant.
        u2test::NETLIST_BUILDER::iterm(a1, kDatain, 0)->set_inverted(true);
        a1->get_input_term_by_type(kDatain, 0)->set_tie(CDB_NET_ITERM::TIE_NONE);
        CDB_ATOM_NODE* a2 = builder.atom(2, static_cast<CDB_ATOM_TYPE>(0));
        // An input tied to VCC that no walk reaches is the case that must produce an unmap.
        u2test::NETLIST_BUILDER::iterm(a2, kDatain, 0)->set_tie(CDB_NET_ITERM::TIE_VCC);
        // This input has neither driver nor tie. It shows that an unconnected input is left alone
        // and gets no unmap.
        u2test::NETLIST_BUILDER::iterm(a2, kOther, 0);
        // atom 1's input is driven by atom 2's output, so that it is connected
        u2test::NETLIST_BUILDER::oterm(a2, static_cast<DB_OUTPUT_PORT_TYPE>(1), 0)
            ->insert_fanout(a1->get_input_term_by_type(kDatain, 0));
        // Atom ids start at 1 but the LE list starts at 0, so atom i + 1 sits at le[i]: for i = 1,
        // atom 2 is placed at le[1].
        for (unsigned i = 0; i < 2; ++i) {
            const DYGR_PLACE_BLOCK* pb = place->get_place_block(le[i]);
            manager->set_location(i + 1, GEN_COORD(pb->get_x(), pb->get_y(), pb->get_z(), 0));
        }
        // Built from the bottom up: the view wraps the finished netlist and the bridge wraps the
        // view, so the atoms have to exist before this point.
        view.reset(new U2B2_NETLIST::ATOM_NETLIST(builder.netlist.get(), nullptr));
        bridge.reset(new TEST_BRIDGE(view.get()));
        // Puts the elements at the LAB's coordinate and gives element i the location index i.
        // Calls that name a wire by index and calls that name it by element(i) therefore mean the
        // same wire.
        for (unsigned i = 0; i < 6; ++i) {
            env->die->set_location(element(i), 1, 1, 0);
            env->die->set_location_index(element(i), static_cast<int>(i));
        }
        // Sets the two ends of the route. Element 1 is the wire at atom 1's data input, and
        // element 0 is the wire of the LAB's port data, where the walk begins. The edge between
        // them is missing until data_root adds it.
        route->set_blc_identifiers(DEV_ELEMENT_LOCAL, 1, DEV_ELEMENT_LAB, "INPUT", "a1_in");
        route->set_block_port_info(element(1), le[0], kDatain, 0);
        route->set_block_icd_port_gid(lab, "INPUT", "data", element(0));
    }
    // Runs while the members still exist. The bundle goes while its chip is alive, and the config
    // database is dropped before its manager.
    void TearDown() override {
        CREATOR::set_switches(saved_debug, saved_disable);
        DBCM_BUNDLE_SINGLETON::destroy_instance();
        db.reset();
        U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    unsigned element(unsigned i) const { return env->route_gid(DEV_ELEMENT_LOCAL, i); }
    // Names element 0 and adds the edge from it to element 1. The text decides which config port
    // atom 1's input maps to: "data" gives data, "pad[0]" gives pad, and "pad[2]" ends in an
    // internal error when the map is made. Call it before populate_config, which does the walking.
    void data_root(const std::string& text) {
        route->set_blc_identifiers(DEV_ELEMENT_LOCAL, 0, DEV_ELEMENT_LAB, "INPUT", text);
        route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, 0, DEV_ELEMENT_LAB, "INPUT", text);
        const VGL::UID32 r = entry.get_blc_re_network()->add_root(VGL::UID32(element(0)));
        entry.get_blc_re_network()->add_child(r, VGL::UID32(element(1)));
    }
    // Asks for records of the three top-level instances. Records of sub-instances such as xpcs
    // come out of the same calls, but only if the timing maps are already enabled, so set the
    // switches first.
    void create_all() {
        for (const char* name : {"HSSI_AUX", "HSSI_TILE0", "HSSI_X"})
            creator.create_configs(device->get_intent_instance(device->get_path(name)), db.get());
    }
    // The AUX record with both atoms, populated.
    U2B2_CONFIG* populated_aux() {
        // The bridge and atoms are attached before populate_config so that the walk results can be
        // matched to them. The returned record belongs to db and is not to be used after db is
        // reset.
        create_all();
        U2B2_CONFIG* aux = db->get_config(BCM_SYMBOL("HSSI_AUX"));
        aux->set_netlist_bridge(bridge.get());
        aux->add_atom(1);
        aux->add_atom(2);
        creator.populate_config(aux, &entry, device.get());
        return aux;
    }
    VGL::UID32 port(const char* name) { return device->get_port_id(device->get_path("HSSI_AUX"), BCM_SYMBOL(name)); }
    std::vector<std::string> walking_lines(const MSG_CAPTURE& capture) const {
        std::vector<std::string> out;
        // The 17 compared characters are the whole prefix, with its final space, so lines about
        // anything else are dropped and the order of the walk is kept.
        for (const std::string& line : capture.debug_lines())
            if (line.compare(0, 17, "Walking the port ") == 0) out.push_back(line);
        return out;
    }

    bool saved_debug = false, saved_disable = true;
    // Members are destroyed in reverse order of declaration, so the bridge goes before the view,
    // the view before the netlist builder, and the chip before the device. Keep that order when
    // adding a member that points at another.
    std::unique_ptr<u2test::DEVICE_ENV> env;
    DYGR_ROUTE_INFO* route = nullptr;
    DYGR_PLACE_INFO* place = nullptr;
    unsigned lab = 0;
    std::vector<unsigned> le;
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_CFG_DB_MANAGER* manager = nullptr;
    u2test::NETLIST_BUILDER builder;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST> view;
    std::unique_ptr<TEST_BRIDGE> bridge;
    CDB_CHIP_DB_ENTRY entry{0};
    std::unique_ptr<U2B2_CFG_DB> db;
    CREATOR creator;
};

// Covers the four combinations of the two lists. The type hssi is in neither list although
// hssi_tile and hssi_aux_top begin with it, which shows that a listed name must match as a whole
// and not by prefix.
TEST(XjHssiCommon, ListsOfTheTwoMapKinds) {
    struct CASE {
        const char* type;
        bool top, timing;
    } cases[] = {{"hssi", false, false},          {"hssi_aux_top", true, true},   {"hssi_aux_bot", true, true},
                 {"hd_zelpe3_hip", true, true},   {"hssi_tile", true, false},     {"hssi_nlmm_if", false, true},
                 {"hd_pcs_channel", false, true}, {"pm_cmu_fpll", false, true},   {"pm_cmu_lc", false, true},
                 {"pm_pma_clknet_6pack", false, true}, {"pm_tx_rx", false, true}, {"la_lab", false, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CREATOR::is_listed(BCM_SYMBOL(c.type), kTop), c.top);
        EXPECT_EQ(CREATOR::is_listed(BCM_SYMBOL(c.type), kTiming), c.timing);
    }
    // A value outside the two kinds must raise an internal error and not be taken as "not listed".
    EXPECT_EQ(internal_error_of([] { CREATOR::is_listed(BCM_SYMBOL("hssi_tile"), static_cast<U2B2_PORT_MAP_TYPE_ENUM>(2)); }),
              "Unexpected U2B2_PORT_MAP_TYPE_ENUM UNKNOWN");
}

TEST(XjHssiCommon, SwitchesWithoutAnIniFile) {
    // The test runs without an ini file: no debug lines, no timing maps.
    EXPECT_FALSE(CREATOR::debug_switch());
    EXPECT_TRUE(CREATOR::timing_maps_disabled());
}

// The suffix goes in front of the first bracket, so a[1][2] becomes a_bidir_in[1][2]. A name
// without a bracket comes back unchanged, which is why refclk is walked under the same name in
// both passes.
TEST(XjHssiCommon, BidirectionalNames) {
    EXPECT_EQ(CREATOR::bidir_in_name("rx[0]"), "rx_bidir_in[0]");
    EXPECT_EQ(CREATOR::bidir_in_name("pad[3]"), "pad_bidir_in[3]");
    EXPECT_EQ(CREATOR::bidir_in_name("refclk"), "refclk");
    EXPECT_EQ(CREATOR::bidir_in_name("a[1][2]"), "a_bidir_in[1][2]");
}

TEST_F(XjHssi, RecordsWithTheDefaultSwitches) {
    MSG_CAPTURE capture;
    create_all();
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("HSSI_AUX")));
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("HSSI_TILE0")));
    // HSSI_X is of type hssi, which is in no list. The next check differs: xpcs is in the timing
    // list, but with timing maps disabled that list makes no records.
    EXPECT_FALSE(db->config_exists(BCM_SYMBOL("HSSI_X")));
    EXPECT_FALSE(db->config_exists(BCM_SYMBOL("xpcs")));
    // A record carries the module it is handled by and the type of its block separately. The
    // module is hssi for a block of type hssi_aux_top.
    EXPECT_EQ(db->get_config(BCM_SYMBOL("HSSI_AUX"))->get_module(), BCM_SYMBOL("hssi"));
    EXPECT_EQ(db->get_config(BCM_SYMBOL("HSSI_AUX"))->get_type(), BCM_SYMBOL("hssi_aux_top"));
    for (const std::string& line : capture.debug_lines()) EXPECT_EQ(line.find("::create_configs"), std::string::npos);
}

TEST_F(XjHssi, RecordsWithTimingMapsEnabled) {
    // The second argument means "timing maps disabled", so false turns them on. The first argument
    // turns on the debug lines checked at the end.
    CREATOR::set_switches(true, false);
    MSG_CAPTURE capture;
    create_all();
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("HSSI_AUX")));
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("xpcs")));
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("xtxrx")));
    // The type hssi_misc is in neither list, so xmisc has no record even though its siblings xpcs
    // and xtxrx have one.
    EXPECT_FALSE(db->config_exists(BCM_SYMBOL("xmisc")));
    EXPECT_FALSE(db->config_exists(BCM_SYMBOL("HSSI_X")));
    EXPECT_TRUE(capture.has_debug("::create_configs: Created config for xpcs"));
    EXPECT_TRUE(capture.has_debug("::create_configs: Visiting hpath HSSI_AUX of type hssi_aux_top"));
}

TEST_F(XjHssi, MismatchedChildIntent) {
    CREATOR::set_switches(false, false);
    // A child intent added after the instance's path was made.
    device->get_intent(BCM_SYMBOL("hssi_aux_top"))->add_child(device->get_intent(BCM_SYMBOL("hssi_misc")),
                                                              VSYM("xlate"));
    // The intent now has a child xlate that the instance's path does not have. The creator goes
    // through intent and path together and must stop with an internal error when they disagree,
    // not pair the wrong children.
    EXPECT_EQ(internal_error_of([&] {
                  creator.create_configs(device->get_intent_instance(device->get_path("HSSI_AUX")), db.get());
              }),
              "Mismatched DBCM_INTENT & BCM_HPATH");
}

TEST_F(XjHssi, WalkedPortNamesPerPass) {
    data_root("data");
    // The capture has to exist before populated_aux, since the walking lines are written while the
    // record is populated and not while the maps are made.
    MSG_CAPTURE capture;
    populated_aux();
    // Two passes make nine lines. The first takes the four inputs by plain name. The second takes
    // those four and the bidirectional rx[0], using the bidirectional names, so only the indexed
    // names change: clk[2] becomes clk_bidir_in[2].
    const std::vector<std::string> once = {
        "Walking the port data\n",   "Walking the port clk[2]\n",          "Walking the port refclk\n",
        "Walking the port pad\n",    "Walking the port data\n",            "Walking the port clk_bidir_in[2]\n",
        "Walking the port refclk\n", "Walking the port pad\n",             "Walking the port rx_bidir_in[0]\n"};
    EXPECT_EQ(walking_lines(capture), once);
    // Timing maps on: a block in both lists is walked once per walker.
    CREATOR::set_switches(false, false);
    capture.clear();
    // Starts again with an empty database, because the set of records depends on the switches in
    // force when create_all runs. The route network is kept, so the edge from data_root still
    // holds.
    db.reset(new U2B2_CFG_DB());
    populated_aux();
    // HSSI_AUX is in both lists, so the nine lines come twice, 18 in all.
    EXPECT_EQ(walking_lines(capture).size(), 2 * once.size());
}

TEST_F(XjHssi, MapsUnmapsAndInversionWithTimingMapsOn) {
    CREATOR::set_switches(true, false);
    data_root("pad[0]");  // not a port of the type; its base pad is
    U2B2_CONFIG* aux = populated_aux();
    U2B2_PORT_MAP_DB pm;
    MSG_CAPTURE capture;
    // Both passes write into the same database, each under its own kind. This is what lets the
    // checks below tell a timing unmap from a top-level one.
    creator.port_map_timing(&pm, aux, chip.get());
    creator.port_map_top_level(&pm, aux, chip.get());
    const U2B2_LOGICAL_PORT in1 = U2B2_ATOM_PORT(1, kDatain, 0);
    const U2B2_LOGICAL_PORT in2 = U2B2_ATOM_PORT(2, kDatain, 0);
    const U2B2_LOGICAL_PORT other2 = U2B2_ATOM_PORT(2, kOther, 0);
    for (const U2B2_PORT_MAP_TYPE_ENUM kind : {kTiming, kTop}) {
        ASSERT_EQ(pm.get(in1, kind).size(), 1u);
        EXPECT_EQ(pm.get(in1, kind)[0].m_val, port("pad").m_val);
    }
    // The mended fault: the timing pass unmaps in the timing map, so atom 1's
    // mapped input is never unmapped at top level.
    EXPECT_FALSE(pm.has_unmap(in1));
    EXPECT_FALSE(pm.has_timing_unmap(in1));
    // Atom 2's tied input is reached by no walk, so each pass records an unmap for it in its own
    // map.
    EXPECT_TRUE(pm.has_unmap(in2));
    EXPECT_TRUE(pm.has_timing_unmap(in2));
    EXPECT_FALSE(pm.has_unmap(other2));  // unconnected
    EXPECT_TRUE(capture.has_debug("HSSI port_map_top_level for HSSI_AUX"));
    EXPECT_TRUE(capture.has_debug("::bgn_port_map TOP_LEVEL for config hssi_aux_top, map size: 1"));
    EXPECT_TRUE(capture.has_debug("  -> pad"));
    // Port inversion: atom 1's inverted input maps to one port with a mux.
    device->add_port_to_rpi_mux_mapping(port("pad"), "rpi_mux_pad");
    // The inversion step depends on what precedes it: the port must have a mux in the device, the
    // chip must hold an entry for this path, and pm must already contain the mapping of atom 1's
    // input to pad.
    chip->add_rpi(device->get_path("HSSI_AUX"), device.get());
    capture.clear();
    creator.rpi_map(&pm, aux, chip.get());
    const DBCM_RPI& rpi = chip->get_rpi(device->get_path("HSSI_AUX"));
    EXPECT_EQ(rpi.get_rpi_map().size(), 1u);
    EXPECT_TRUE(rpi.get_rpi_bit(port("pad")));
    EXPECT_TRUE(capture.has_debug("ATOM --> atom id: 1, atom_type: " +
                                  std::string(view->get_node(1)->get_type().cname()) + "\n"));
    // The record holds two atoms with three inputs between them, yet one line is expected: atom
    // 1's data input is the only one that is both inverted and mapped. The 34 compared characters
    // are the full prefix.
    int rpi_lines = 0;
    for (const std::string& line : capture.debug_lines())
        if (line.compare(0, 34, "  Setting rpi for iterm --> type: ") == 0) {
            ++rpi_lines;
            EXPECT_NE(line.find(", is_connected: true, is_inverted: true\n"), std::string::npos) << line;
        }
    EXPECT_EQ(rpi_lines, 1);
}

TEST_F(XjHssi, DefaultSwitchesMakeNoTimingMapsNorDebugLines) {
    data_root("data");
    U2B2_CONFIG* aux = populated_aux();
    U2B2_PORT_MAP_DB pm;
    MSG_CAPTURE capture;
    creator.port_map_timing(&pm, aux, chip.get());
    const U2B2_LOGICAL_PORT in1 = U2B2_ATOM_PORT(1, kDatain, 0);
    // With timing maps disabled the timing call leaves the map empty, even though the walk found a
    // route to this input. The top-level call below does not depend on that switch.
    EXPECT_TRUE(pm.get(in1, kTiming).empty());
    creator.port_map_top_level(&pm, aux, chip.get());
    ASSERT_EQ(pm.get(in1, kTop).size(), 1u);
    EXPECT_EQ(pm.get(in1, kTop)[0].m_val, port("data").m_val);
    for (const std::string& line : capture.debug_lines()) {
        EXPECT_EQ(line.find("HSSI port_map"), std::string::npos);
        EXPECT_EQ(line.find("::bgn_port_map"), std::string::npos);
    }
    // Without a mux no inversion bit.
    chip->add_rpi(device->get_path("HSSI_AUX"), device.get());
    // Atom 1's input is inverted and mapped here as well, to data. That port was given no mux, so
    // there is nowhere to set a bit and the map stays empty.
    creator.rpi_map(&pm, aux, chip.get());
    EXPECT_TRUE(chip->get_rpi(device->get_path("HSSI_AUX")).get_rpi_map().empty());
}

TEST_F(XjHssi, IndexedNameThatIsNoPort) {
    // Unlike pad[0], which resolves to the base port pad, index 2 has no fallback. The name is
    // resolved when the map is made, so populated_aux succeeds and the error comes from
    // port_map_top_level.
    data_root("pad[2]");
    U2B2_CONFIG* aux = populated_aux();
    U2B2_PORT_MAP_DB pm;
    EXPECT_EQ(internal_error_of([&] { creator.port_map_top_level(&pm, aux, chip.get()); }),
              "Cannot find BCM config port hssi_aux_top:pad[2]");
}

TEST_F(XjHssi, TransceiverWithoutTopLevelMap) {
    // The timing maps must be on for xtxrx to have a record, since its type pm_tx_rx is in the
    // timing list only.
    CREATOR::set_switches(false, false);
    create_all();
    U2B2_CONFIG* txrx = db->get_config(BCM_SYMBOL("xtxrx"));
    txrx->set_netlist_bridge(bridge.get());
    txrx->add_atom(2);
    U2B2_PORT_MAP_DB pm;
    MSG_CAPTURE capture;
    creator.port_map_top_level(&pm, txrx, chip.get());
    creator.rpi_map(&pm, txrx, chip.get());
    // The same tied input gets a top-level unmap when it belongs to HSSI_AUX. Here the type is not
    // in the top-level list, so the call must leave pm untouched.
    EXPECT_FALSE(pm.has_unmap(U2B2_ATOM_PORT(2, kDatain, 0)));
    for (const std::string& line : capture.debug_lines()) EXPECT_EQ(line.find("ATOM -->"), std::string::npos);
}

// With timing maps on, a listed sub-instance (xtxrx, a pm_tx_rx) has a record
// of its own. Its walks start at the place block of its top-level ancestor
// (HSSI_AUX, the LAB at (1, 1)), at the sub-block named as the sub-instance
// (the second LE): its port i reaches atom 2's second input. (The walk asked
// the coordinates of the sub-instance itself, which only top-level
// instances have: "Could not find coordinates for xtxrx".) A sub-instance
// without a sub-block of its name (xpcs) walks nothing.
TEST_F(XjHssi, SubInstanceWalksAtItsTopLevelAncestorsPlace) {
    CREATOR::set_switches(false, false);
    // Makes the second LE a child of the LAB and names it xtxrx, the two things by which the walk
    // gets from the ancestor's place block to the sub-block.
    place->get_hierarchy_info()->set_parent(le[1], lab);
    env->die->set_element_name(le[1], 13, "xtxrx");
    // Element 2 is the wire at the sub-block's port i and element 3 the wire at atom 2's second
    // input. They mirror elements 0 and 1, so this route stays apart from the one for HSSI_AUX.
    for (unsigned i : {2u, 3u}) {
        route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT",
                                   i == 2 ? "i" : "a2_in");
        env->die->set_location(element(i), 1, 1, 0);
    }
    route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, 2, DEV_ELEMENT_LAB, "INPUT", "i");
    // The port is registered on le[1] and not on the LAB, so it is found only if the walk really
    // starts at the sub-block.
    route->set_block_icd_port_gid(le[1], "INPUT", "i", element(2));
    route->set_block_port_info(element(3), le[1], kOther, 0);
    entry.get_blc_re_network()->add_child(entry.get_blc_re_network()->add_root(VGL::UID32(element(2))),
                                          VGL::UID32(element(3)));
    create_all();
    U2B2_CONFIG* txrx = db->get_config(BCM_SYMBOL("xtxrx"));
    txrx->set_netlist_bridge(bridge.get());
    txrx->add_atom(2);
    creator.populate_config(txrx, &entry, device.get());
    U2B2_PORT_MAP_DB pm;
    creator.port_map_timing(&pm, txrx, chip.get());
    const U2B2_LOGICAL_PORT other2 = U2B2_ATOM_PORT(2, kOther, 0);
    ASSERT_EQ(pm.get(other2, kTiming).size(), 1u);
    EXPECT_EQ(pm.get(other2, kTiming)[0].m_val,
              device->get_port_id(device->get_path("HSSI_AUX/xtxrx"), BCM_SYMBOL("i")).m_val);
    // No place block is named xpcs, so its walk must end quietly. The same pm is passed on, and a
    // count that stays at 1 shows that nothing was added.
    U2B2_CONFIG* pcs = db->get_config(BCM_SYMBOL("xpcs"));
    pcs->set_netlist_bridge(bridge.get());
    creator.populate_config(pcs, &entry, device.get());
    creator.port_map_timing(&pm, pcs, chip.get());
    EXPECT_EQ(pm.get(other2, kTiming).size(), 1u);
}

// Run by CTest a second time in a directory whose vornexa.ini switches the
// debug lines and the timing maps on; skipped elsewhere.
class XjHssiIniFile : public XjHssi {};

TEST_F(XjHssiIniFile, SwitchesReadAtLoad) {
    // The key's presence tells the two runs apart. This test leaves the switches alone, so the
    // values checked below are those read at load.
    if (!cfg_key_exists("u2b2_xj_hssi_disable_timing_maps")) GTEST_SKIP() << "no vornexa.ini here";
    EXPECT_TRUE(CREATOR::debug_switch());
    EXPECT_FALSE(CREATOR::timing_maps_disabled());
    data_root("data");
    MSG_CAPTURE capture;
    U2B2_CONFIG* aux = populated_aux();
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("xpcs")));
    U2B2_PORT_MAP_DB pm;
    creator.port_map_timing(&pm, aux, chip.get());
    EXPECT_EQ(pm.get(U2B2_ATOM_PORT(1, kDatain, 0), kTiming).size(), 1u);
    // The test does not call port_map_top_level, so this line has to come from the calls above.
    EXPECT_TRUE(capture.has_debug("HSSI port_map_top_level for HSSI_AUX"));
}

TEST_F(XjHssi, MembersBesideTheFlow) {
    create_all();
    U2B2_CONFIG* aux = db->get_config(BCM_SYMBOL("HSSI_AUX"));
    creator.populate_config(aux, &entry, device.get());  // stores the device
    EXPECT_EQ(creator.get_config_type(aux), BCM_SYMBOL("hssi_aux_top"));
    // The symbol variant places the formatted name in the cc_HSSI scope, turning "att_%u" and 7
    // into cc_HSSI::att_7. The other variant below gives the bare name ch3.
    EXPECT_EQ(CREATOR::indexed_vsym("att_%u", 7).get_full_name(), "cc_HSSI::att_7");
    EXPECT_EQ(CREATOR::indexed_bsym("ch%u", 3), BCM_SYMBOL("ch3"));
    MSG_CAPTURE capture;
    creator.set_attribute(aux, CREATOR::vsym("mode"), CREATOR::vsym("ON"));
    // The line names the block by its type, hssi_aux_top, and not by its instance name HSSI_AUX.
    EXPECT_TRUE(capture.has_debug(" hssi_aux_top.mode => ON"));
    creator.add_register_mapping(1, VSYM("clk"), VGL::UID32(4));
    creator.add_unregister_mapping(1, VSYM("clk"), VGL::UID32(5));
    // Both calls append to one list in call order, and a flag marks the unregister entry.
    // Committing the pair must leave no logical register for atom 1.
    ASSERT_EQ(creator.register_mappings().size(), 2u);
    EXPECT_TRUE(creator.register_mappings()[1].m_unregister);
    U2B2_PORT_MAP_DB pm;
    creator.commit_register_mappings_for_atom(&pm, 1);
    EXPECT_TRUE(pm.get_logical_registers_for_atom(1).empty());
}

// ---- translator ----------------------------------------------------------------------

TEST(XjHssiTranslator, ElementPrefixes) {
    struct CASE {
        const char* element;
        bool qualifies;
    } cases[] = {{"HSSI_PMA_CHANNEL", true}, {"LC_PLL", true},    {"CDR_PLL_INPUT", true}, {"CMU_FPLL_X", true},
                 {"XHSSI", false},           {"hssi_pma", false}, {"LC_PL", false},        {"", false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(U2B2_XJ_HSSI_TRANSLATOR_MODULE::is_transceiver_element(c.element), c.qualifies);
    }
    EXPECT_FALSE(U2B2_XJ_HSSI_TRANSLATOR_MODULE::is_transceiver_element(nullptr));
}

// Element types and top-level locations by atom id; nothing else is asked.
class GROUPING_NETLIST : public U2B2_NETLIST::NETLIST {
public:
    U2B2_NETLIST::NODE_ITERATOR_PTR node_begin() const override { return U2B2_NETLIST::NODE_ITERATOR_PTR(); }
    U2B2_NETLIST::NODE_ITERATOR_PTR node_end() const override { return U2B2_NETLIST::NODE_ITERATOR_PTR(); }
    U2B2_NETLIST::NODE_PTR get_node(unsigned) const override { return U2B2_NETLIST::NODE_PTR(); }
    // Guards the lookups below, since at() throws for an id that was not added. The add method
    // fills both maps together, so an id with a location also has an element type.
    bool has_location(unsigned id) const override { return places.count(id) != 0; }
    DBCM_COORDINATE get_location(unsigned id, bool) const override { return places.at(id); }
    VSYM get_element_type(unsigned id, bool) const override { return types.at(id); }
    VSYM get_phys_impl(unsigned) const override { return VSYM(); }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }
    void add(unsigned id, const char* element, int x, int y) {
        types[id] = LOCATION_ELEMENT_SYMBOL(element);
        places[id] = DBCM_COORDINATE(x, y, 0, 0);
    }
    std::map<unsigned, DBCM_COORDINATE> places;
    std::map<unsigned, VSYM> types;
};

TEST_F(XjHssi, GroupingByElementPrefix) {
    // The records must exist first, because the grouping puts atoms into records already in the
    // database.
    create_all();
    U2B2_XJ_HSSI_TRANSLATOR_MODULE translator;
    GROUPING_NETLIST netlist;
    // Atoms 1 and 2 match the coordinates of HSSI_AUX and HSSI_TILE0. Atom 3 shares atom 1's place
    // but its element type lacks a known prefix, so HSSI_AUX must end up with atom 1 alone.
    netlist.add(1, "HSSI_PMA_CHANNEL", 1, 1);
    netlist.add(2, "LC_PLL", 0, 1);
    netlist.add(3, "XHSSI", 1, 1);
    std::set<unsigned> ids{1, 2, 3};
    MSG_CAPTURE capture;
    translator.group_atoms(&ids, &netlist, device.get(), db.get());
    const U2B2_CONFIG* aux = db->get_config(BCM_SYMBOL("HSSI_AUX"));
    EXPECT_EQ(std::vector<unsigned>(aux->begin(), aux->end()), std::vector<unsigned>{1});
    EXPECT_TRUE(db->get_config(BCM_SYMBOL("HSSI_TILE0"))->has_atom(2));
    EXPECT_TRUE(capture.has_debug("::group_atoms: added atom (atom_id=1 type=) to HSSI_AUX"));
}

TEST(XjHssiTranslator, TranslateWritesOnlyItsLine) {
    U2B2_XJ_HSSI_TRANSLATOR_MODULE translator;
    U2B2_CONFIG config(BCM_SYMBOL("hssi"), BCM_SYMBOL("hssi_tile"));
    MSG_CAPTURE capture;
    translator.translate(&config, nullptr);
    // Compares the full list of lines, so any further debug output from translate fails the test.
    // The null second argument shows that the call does not need it.
    EXPECT_EQ(capture.debug_lines(),
              std::vector<std::string>{"::translate called on hssi_tile -----> SKIPPED, done by YULD"});
}

TEST(XjHssiTranslator, RegistrarForFamiliesFortyOneAndTenOnly) {
    U2B2_XJ_HSSI_REGISTRAR* registrar = nullptr;
    // Finds the registrar through the global registry, which also proves that it has registered
    // itself there.
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* h = dynamic_cast<U2B2_XJ_HSSI_REGISTRAR*>(r)) registrar = h;
    ASSERT_NE(registrar, nullptr);
    for (int family : {8, 77}) EXPECT_EQ(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)), nullptr);
    for (int family : {41, 10}) {
        // The caller owns the module that create returns, hence the delete at the end of the loop.
        // A family that is not supported gives null.
        U2B2_MODULE* module = registrar->create(static_cast<DEV_FAMILY_ENUM>(family));
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->get_type(), BCM_SYMBOL("hssi"));
        EXPECT_NE(dynamic_cast<CREATOR*>(module->get_config_creator_module()), nullptr);
        delete module;
    }
}

}  // namespace
