// The block walker over small forests of the test device's routing
// elements: the visitor's calls against golden logs, the per-block port
// tables, block paths, the place-block choice, reset; and the name helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "u2b2_atom_netlist.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_test_support.h"

namespace {

using u2test::internal_error_of;

// The values appear as plain numbers in the golden logs: "in 0[0]" is this input type at index 0,
// and "out 1[0]" the output type at index 0.
const DB_INPUT_PORT_TYPE kDatain = static_cast<DB_INPUT_PORT_TYPE>(0);
const DB_OUTPUT_PORT_TYPE kDataout = static_cast<DB_OUTPUT_PORT_TYPE>(1);

// ---- name helpers -------------------------------------------------------

struct ParseCase {
    const char* text;
    bool result;
    const char* name;
    int index;
    const char* error;  // null: no internal error
};

TEST(BlcWalkerNames, ParseIndexedName) {
    // The errors show the order of the steps. A name without '[' is complete and gives index 0;
    // then the closing bracket must exist, then there must be a number, then the number must end
    // right at the bracket. Blanks before the number are accepted, and so is an empty name.
    const ParseCase cases[] = {
        {"clkin[3]", true, "clkin", 3, nullptr},
        {"clkin", false, "clkin", 0, nullptr},
        {"clkin[ 12]", true, "clkin", 12, nullptr},
        {"[7]", true, "", 7, nullptr},
        {"clkin[]", false, "", 0, "endptr != index_as_string"},
        {"clkin[3", false, "", 0, "end_index != STL_STRING::npos"},
        {"clkin[3x]", false, "", 0, "*endptr == ']'"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string name;
        // Starts at a value no case expects, so the 0 for a name without brackets proves that the
        // function wrote it.
        int index = -5;
        bool result = false;
        const std::string error =
            internal_error_of([&] { result = U2B2_BLC_WALKER::parse_indexed_name(c.text, &name, &index); });
        if (c.error) {
            EXPECT_EQ(error, c.error);
            // After an error the outputs are not compared, since the call was broken off before it
            // returned a result.
            continue;
        }
        EXPECT_EQ(error, "");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(index, c.index);
        // Both output pointers are optional, and leaving them out must not change the result.
        EXPECT_EQ(U2B2_BLC_WALKER::parse_indexed_name(c.text, nullptr, nullptr), c.result);
    }
}

struct ContainedCase {
    const char* path;
    const char* name;
    bool result;
    unsigned index;
    // The part of the path in front of the matched component, with its closing slash: "/a/b_17/"
    // searched for "b" gives "/a/".
    const char* prefix;
};

TEST(BlcWalkerNames, ContainedIn) {
    // The last component must be the name, optionally followed by an underscore and one number,
    // where a missing number counts as 0. Text before the name is allowed when an underscore
    // separates it, as in "pll_gmux_2", but "gmuxa_1" and a second number are not.
    const ContainedCase cases[] = {
        {"/a_1/gmux_2/", "gmux", true, 2, "/a_1/"},
        {"/gmux/", "gmux", true, 0, "/"},
        {"/gmux_/", "gmux", true, 0, "/"},
        {"/gmux_2_3/", "gmux", false, 0, ""},
        {"/gmuxa_1/", "gmux", false, 0, ""},
        {"/", "gmux", false, 0, ""},
        {"/x/pll_gmux_2/", "gmux", true, 2, "/x/"},
        {"/a/b_17/", "b", true, 17, "/a/"},
    };
    for (const ContainedCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.name);
        unsigned index = 99;
        std::string prefix = "unset";
        EXPECT_EQ(U2B2_BLC_WALKER::contained_in(c.path, c.name, &index, &prefix), c.result);
        if (c.result) {
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(prefix, c.prefix);
        } else {
            // On a mismatch the outputs are left untouched, so a caller cannot rely on them being
            // cleared.
            EXPECT_EQ(index, 99u);
            EXPECT_EQ(prefix, "unset");
        }
        EXPECT_EQ(U2B2_BLC_WALKER::contained_in(c.path, c.name, nullptr, nullptr), c.result);
    }
}

// ---- walks ----------------------------------------------------------------

class LOG_VISITOR : public U2B2_BLC_VISITOR {
public:
    // Each call becomes one line of text, so a test compares the order of the calls and their
    // arguments together. Path and port name are joined directly because a path ends in a slash.
    void visit_edge(U2B2_CONFIG*, const std::string& fp, const std::string& fn, unsigned fi, const std::string& tp,
                    const std::string& tn, unsigned ti) override {
        log.push_back("edge " + fp + fn + "[" + std::to_string(fi) + "] -> " + tp + tn + "[" + std::to_string(ti) + "]");
    }
    void visit_edge_into_atom(U2B2_CONFIG*, const std::string& p, const std::string& n, unsigned i,
                              DB_INPUT_PORT_TYPE t, unsigned short ai,
                              const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>* atom) override {
        // The atom arrives as a pointer to a handle, and both are dereferenced without a check, so
        // this visitor needs a real atom at each call.
        log.push_back("into " + p + n + "[" + std::to_string(i) + "] -> atom " + std::to_string((*atom)->get_id()) +
                      " in " + std::to_string(t) + "[" + std::to_string(ai) + "]");
    }
    void visit_edge_from_atom(U2B2_CONFIG*, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>& atom,
                              DB_OUTPUT_PORT_TYPE t, unsigned short ai, const std::string& p, const std::string& n,
                              unsigned i) override {
        log.push_back("from atom " + std::to_string(atom->get_id()) + " out " + std::to_string(t) + "[" +
                      std::to_string(ai) + "] -> " + p + n + "[" + std::to_string(i) + "]");
    }
    std::vector<std::string> log;
};

// The walker reaches atoms through the bridge's atom view only.
struct TEST_BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    // The second argument, null here, leaves the bridge without a routing side; the equivalents
    // below are empty handles to match.
    explicit TEST_BRIDGE(U2B2_NETLIST::NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

// The test device's LAB at (1, 1) with atoms 1 and 2 on two of its LE blocks,
// LOCAL routing elements 0 to 5 named as ports of the LAB, and the record of
// the LAB's intent instance.
class BlcWalker : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment comes first: route and place are pointers into its die and stay valid
        // only as long as it lives.
        env.reset(new u2test::DEVICE_ENV());
        route = env->die->get_route_info();
        place = env->die->get_place_info();
        lab = env->place_gid(1, 1, 0);
        ASSERT_NE(lab, DEV_ILLEGAL_GLOBAL_ID);
        // Takes the first two LE blocks at the coordinate. Their order matters, because le[0] will
        // carry atom 1 and le[1] atom 2.
        for (const unsigned gid : place->get_blocks_at_coordinate(1, 1))
            if (place->get_place_block(gid)->get_element_enum() == DEV_ELEMENT_LE && le.size() < 2) le.push_back(gid);
        ASSERT_EQ(le.size(), 2u);
        manager = U2B2_CFG_DB_MANAGER::create_instance();
        a1 = builder.atom(1, static_cast<CDB_ATOM_TYPE>(0));
        a2 = builder.atom(2, static_cast<CDB_ATOM_TYPE>(0));
        for (CDB_ATOM_NODE* a : {a1, a2}) {
            u2test::NETLIST_BUILDER::iterm(a, kDatain, 0);
            CDB_ATOM_OTERM* out = u2test::NETLIST_BUILDER::oterm(a, kDataout, 0);
            (void)out;
        }
        // atom 1 drives atom 2, so that its output has fanout
        a1->get_output_term_by_type(kDataout, 0)->insert_fanout(a2->get_input_term_by_type(kDatain, 0));
        // Atom ids start at 1 and the list at 0, hence i + 1. The walker finds the atom behind a
        // block port by comparing locations, so each atom is given exactly the coordinate of its
        // LE.
        for (unsigned i = 0; i < 2; ++i) {
            const DYGR_PLACE_BLOCK* b = place->get_place_block(le[i]);
            manager->set_location(i + 1, GEN_COORD(b->get_x(), b->get_y(), b->get_z(), 0));
        }
        view.reset(new U2B2_NETLIST::ATOM_NETLIST(builder.netlist.get(), nullptr));
        bridge.reset(new TEST_BRIDGE(view.get()));
        // The path of the record is also the key of the walker's tables, so it has to agree with
        // key() below.
        record.set_hpath(env->bcm_device->get_path("LAB_X1_Y1"));
        record.add_atom(1);
        record.add_atom(2);
        record.set_netlist_bridge(bridge.get());
        // The walker goes from an element's gid to its location index and from there to its port
        // name. Giving element i the index i makes name(i, ...) apply to it.
        for (unsigned i = 0; i < 6; ++i) {
            const unsigned gid = element(i);
            env->die->set_location(gid, 1, 1, 0);
            env->die->set_location_index(gid, static_cast<int>(i));
        }
        walker.reset(new U2B2_BLC_WALKER());
    }
    void TearDown() override {
        // The walker and the record go before the manager singleton is destroyed. Once
        // record_owner is reset the reference record dangles, so nothing may use it after this
        // point.
        walker.reset();
        record_owner.reset();
        U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    unsigned element(unsigned i) const { return env->route_gid(DEV_ELEMENT_LOCAL, i); }
    // Element i as a port of the LAB; `interface`: of its interface.
    void name(unsigned i, const std::string& port, bool interface = false) {
        // The name is stored under element type and location index, not under the gid, so it
        // applies to whichever LOCAL element has index i.
        route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT", port);
        if (interface) route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT", port);
    }
    // Returns the id of the new node in the forest, which is not the gid of the element stored in
    // it. Pass this id to child() to hang elements below it.
    VGL::UID32 root(unsigned i) { return entry.get_blc_re_network()->add_root(VGL::UID32(element(i))); }
    VGL::UID32 child(VGL::UID32 parent, unsigned i) {
        return entry.get_blc_re_network()->add_child(parent, VGL::UID32(element(i)));
    }
    std::vector<std::string> walk_port(const std::string& port) {
        // Every walk gets a fresh log, while the walker keeps its state between calls. A second
        // walk therefore logs only what it reports itself.
        LOG_VISITOR visitor;
        walker->walk_intrablock_routing_from_toplevel_port(&record, &entry, env->bcm_device.get(), "INPUT", port,
                                                           &visitor);
        return visitor.log;
    }
    std::string key() const { return "LAB_X1_Y1"; }

    std::unique_ptr<u2test::DEVICE_ENV> env;
    DYGR_ROUTE_INFO* route = nullptr;
    DYGR_PLACE_INFO* place = nullptr;
    unsigned lab = 0;
    std::vector<unsigned> le;
    U2B2_CFG_DB_MANAGER* manager = nullptr;
    // Declared before view and bridge, so it is destroyed after them; both refer to its netlist.
    u2test::NETLIST_BUILDER builder;
    CDB_ATOM_NODE* a1 = nullptr;
    CDB_ATOM_NODE* a2 = nullptr;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST> view;
    std::unique_ptr<TEST_BRIDGE> bridge;
    // The owner must stand before the reference, because members are initialised in the order of
    // their declaration. Keeping the record in a unique_ptr lets TearDown destroy it at a chosen
    // moment.
    std::unique_ptr<U2B2_CONFIG> record_owner{new U2B2_CONFIG()};
    U2B2_CONFIG& record = *record_owner;
    CDB_CHIP_DB_ENTRY entry{0};
    std::unique_ptr<U2B2_BLC_WALKER> walker;
};

TEST_F(BlcWalker, WalkThroughAnAtomToABlockPort) {
    // clkin[0] -> sel -> atom 1 input; atom 1 output -> clkout[5]
    name(0, "clkin[0]", true);
    name(1, "sel");
    name(2, "a1_in");
    name(3, "clkout[5]");
    // Elements 0, 1 and 2 form one tree and element 3 a tree of its own. No edge joins them; the
    // walk gets across through atom 1.
    const VGL::UID32 r = root(0);
    const VGL::UID32 s = child(r, 1);
    child(s, 2);
    root(3);
    route->set_block_icd_port_gid(lab, "INPUT", "clkin", element(0));
    // Element 2 feeds the input of the block that carries atom 1, and the next line makes element
    // 3 the one driven by its output. These two entries are what lets the walk enter the atom and
    // leave it again.
    route->set_block_port_info(element(2), le[0], kDatain, 0);
    route->set_block_port_gid(le[0], kDataout, 0, element(3));
    MSG_CAPTURE capture;
    EXPECT_EQ(walk_port("clkin"),
              (std::vector<std::string>{"edge /clkin[0] -> /sel[0]", "edge /sel[0] -> /a1_in[0]",
                                        "into /a1_in[0] -> atom 1 in 0[0]", "from atom 1 out 1[0] -> /clkout[5]"}));
    EXPECT_TRUE(capture.has_debug("Finished walk from clkin[0] => clkout[5]"));
    EXPECT_TRUE(capture.has_debug(" Portname: clkin[0]"));
    // Both ports of atom 1 are traced to a port of the block: the input to the one where the walk
    // began, the output to the one where it ended.
    const U2B2_TOP_LEVEL_PORT_MAP& map = walker->get_top_level_port_map(key());
    EXPECT_EQ(map.count(), 2u);
    EXPECT_EQ(map.find(U2B2_ATOM_PORT(1, kDatain, 0)).get_value(), "clkin[0]");
    EXPECT_EQ(map.find(U2B2_ATOM_PORT(1, kDataout, 0)).get_value(), "clkout[5]");
    // Atom 2 is in the record too, but this walk does not reach it, so its ports are not listed as
    // unmapped.
    EXPECT_EQ(walker->get_unmapped_logical_ports(key()).count(), 0u);
    // The starting port stays on the path after the walk has finished, so it can still be asked
    // for.
    EXPECT_EQ(walker->get_path_entry_point(), "clkin[0]");
    // The same port again stops at the root.
    EXPECT_TRUE(walk_port("clkin").empty());
    // A port of the interface without a forest node walks nothing.
    route->set_block_icd_port_gid(lab, "INPUT", "other", element(5));
    EXPECT_TRUE(walk_port("other").empty());
    // A port the block does not have is passed over quietly and is not an internal error.
    EXPECT_TRUE(walk_port("no_such_port").empty());
}

TEST_F(BlcWalker, InputFedFromAnotherAtomIsUnmapped) {
    // clkin -> atom 1; atom 1 output -> atom 2 input (inside the block)
    name(0, "clkin", true);
    name(1, "a1_in");
    name(2, "a1_out");
    name(3, "a2_in");
    child(root(0), 1);
    // The output of atom 1 leads to the input of atom 2 without touching a port of the block. That
    // is the case the unmapped table has to record.
    child(root(2), 3);
    route->set_block_icd_port_gid(lab, "INPUT", "clkin", element(0));
    route->set_block_port_info(element(1), le[0], kDatain, 0);
    route->set_block_port_info(element(3), le[1], kDatain, 0);
    route->set_block_port_gid(le[0], kDataout, 0, element(2));
    EXPECT_EQ(walk_port("clkin"),
              (std::vector<std::string>{"edge /clkin[0] -> /a1_in[0]", "into /a1_in[0] -> atom 1 in 0[0]",
                                        "from atom 1 out 1[0] -> /a1_out[0]", "edge /a1_out[0] -> /a2_in[0]",
                                        "into /a2_in[0] -> atom 2 in 0[0]"}));
    // Held by value, so the set does not change with the later calls on the walker.
    U2B2_ATOM_PORT_SET unmapped = walker->get_unmapped_logical_ports(key());
    // Atom 2 was reached from atom 1 and not from a block port, so its input has no port name to
    // map to. Both outputs are unmapped as well: one ends inside the block and the other leads
    // nowhere.
    EXPECT_TRUE(unmapped.contains(U2B2_ATOM_PORT(2, kDatain, 0)));
    EXPECT_TRUE(unmapped.contains(U2B2_ATOM_PORT(1, kDataout, 0)));
    EXPECT_TRUE(unmapped.contains(U2B2_ATOM_PORT(2, kDataout, 0)));
    EXPECT_FALSE(unmapped.contains(U2B2_ATOM_PORT(1, kDatain, 0)));
    // A key never walked: empty tables, which then exist.
    EXPECT_EQ(walker->get_unmapped_logical_ports("NEVER").count(), 0u);
    EXPECT_EQ(walker->get_top_level_port_map("NEVER").count(), 0u);
    // reset empties the tables and the path.
    walker->reset();
    EXPECT_EQ(walker->get_top_level_port_map(key()).count(), 0u);
    // After reset the path is empty, and asking for its start is an internal error, not an empty
    // string.
    EXPECT_EQ(internal_error_of([&] { walker->get_path_entry_point(); }), "m_current_path.size() != 0");
    // The next walk rebuilds the lookup and walks again.
    EXPECT_EQ(walk_port("clkin").size(), 5u);
}

TEST_F(BlcWalker, TwoPortsReachingOneAtomCrossItOnce) {
    name(0, "clkin[0]", true);
    name(1, "clkin[1]", true);
    name(2, "a1_in");
    name(3, "clkout");
    root(0);
    // Node id 0 is the root just added, the first node in the forest. This is a node id and not a
    // gid.
    child(VGL::UID32(0), 2);
    const VGL::UID32 second = root(1);
    (void)second;
    // The name used to look up a port and the name reported for it are separate: "p0" finds
    // element 0, which then appears as clkin[0].
    route->set_block_icd_port_gid(lab, "INPUT", "p0", element(0));
    route->set_block_icd_port_gid(lab, "INPUT", "p1", element(1));
    route->set_block_port_info(element(2), le[0], kDatain, 0);
    route->set_block_port_gid(le[0], kDataout, 0, element(3));
    root(3);
    // The three calls are the edge to a1_in, the step into atom 1 and the step from its output to
    // clkout.
    EXPECT_EQ(walk_port("p0").size(), 3u);
    EXPECT_TRUE(walk_port("p1").empty());  // a single-node tree that is a block port
    EXPECT_EQ(walker->get_top_level_port_map(key()).find(U2B2_ATOM_PORT(1, kDatain, 0)).get_value(), "clkin[0]");
}

TEST_F(BlcWalker, SingleNodeTreeAtAnAtomInput) {
    name(0, "d[2]", true);
    root(0);
    route->set_block_icd_port_gid(lab, "INPUT", "d", element(0));
    // The element is a port of the block and the input of an atom at once. There is no edge to
    // report, yet the atom must still be entered and its input mapped to d[2]. It belongs to
    // le[1], so atom 2 is the one reached.
    route->set_block_port_info(element(0), le[1], kDatain, 0);
    EXPECT_EQ(walk_port("d"), std::vector<std::string>{"into /d[2] -> atom 2 in 0[0]"});
    EXPECT_EQ(walker->get_top_level_port_map(key()).find(U2B2_ATOM_PORT(2, kDatain, 0)).get_value(), "d[2]");
}

TEST_F(BlcWalker, BlockPathsOfSubBlocks) {
    // Element 0 of the LAB itself, element 1 of i2 inside i1 inside the LAB.
    name(0, "clkin");
    route->set_blc_identifiers(DEV_ELEMENT_LOCAL, 1, DEV_ELEMENT_LE, "INPUT", "inner");
    // Builds a chain of parents from le[1] through le[0] to the LAB. The path is read from the top
    // down, so the two names give "/i1/i2/", and the LAB itself adds no component.
    place->get_hierarchy_info()->set_parent(le[0], lab);
    place->get_hierarchy_info()->set_parent(le[1], le[0]);
    env->die->set_element_name(le[0], 13, "i1");
    env->die->set_element_name(le[1], 13, "i2");
    const DYGR_PLACE_BLOCK* b = place->get_place_block(le[1]);
    // SetUp placed element 1 at the LAB. It has to move to the coordinate of le[1], because the
    // containing block is found by location.
    env->die->set_location(element(1), b->get_x(), b->get_y(), b->get_z());
    U2B2_BLC_WALKER_IMPL impl;
    EXPECT_EQ(impl.get_blc_path_containing_re_gid(element(0)), "/");
    EXPECT_EQ(impl.get_blc_path_containing_re_gid(element(1)), "/i1/i2/");
    // Element 4 has a location but was never given a name, so the lookup of its identifiers fails,
    // and the error text is the failed call itself.
    EXPECT_EQ(internal_error_of([&] { impl.get_blc_path_containing_re_gid(element(4)); }),
              "m_route_info->get_blc_identifiers(logical_type, location[DEV_LOCATION_INDEX], &block_type, "
              "&direction, &port_name)");
}

TEST_F(BlcWalker, PathComponentIndex) {
    // clkin[0] -> sel -> clkout[5]: the path during the last visit.
    name(0, "clkin[0]", true);
    name(1, "sel");
    name(2, "clkout[5]");
    child(child(root(0), 1), 2);
    route->set_block_icd_port_gid(lab, "INPUT", "clkin", element(0));
    struct PATH_VISITOR : LOG_VISITOR {
        U2B2_BLC_WALKER* walker = nullptr;
        // -2 is neither an index nor the -1 for a missing component, so it would show that the
        // visitor was never called for clkout.
        int clkout = -2, clk = -2;
        void visit_edge(U2B2_CONFIG* r, const std::string& fp, const std::string& fn, unsigned fi,
                        const std::string& tp, const std::string& tn, unsigned ti) override {
            LOG_VISITOR::visit_edge(r, fp, fn, fi, tp, tn, ti);
            if (tn == "clkout") {
                clkout = walker->get_path_component_index("clkout");
                // "clk" is the beginning of clkin, which is on the path at this moment. The -1
                // shows that names are compared whole.
                clk = walker->get_path_component_index("clk");
            }
        }
    } visitor;
    // Must be set before the walk starts, as visit_edge uses the pointer during it.
    visitor.walker = walker.get();
    walker->walk_intrablock_routing_from_toplevel_port(&record, &entry, env->bcm_device.get(), "INPUT", "clkin",
                                                       &visitor);
    // The edge to clkout is reported before clkout is entered: the path holds
    // clkin[0] and sel then.
    EXPECT_EQ(visitor.clkout, -1);
    EXPECT_EQ(visitor.clk, -1);
    EXPECT_EQ(walker->get_path_component_index("clkin"), 0);
    EXPECT_EQ(walker->get_path_entry_point(), "clkin[0]");
}

// The block whose interface port starts a walk, among the top-level blocks
// at the instance's coordinate: the first one at a non-zero z, else the only
// one (the LAB at z 0), else an internal error.
struct CHOICE_CASE {
    const char* name;
    // Repeated and unsorted values are intended: the order of adding is what decides between
    // several blocks.
    std::vector<int> added_z;  // top-level IO blocks added at (1, 1), in order (the LAB's own use z 0 to 4)
    int chosen;                // index into added_z, -1 for the LAB, -2 for the error
};

class BlcWalkerTopLevelChoice : public BlcWalker, public ::testing::WithParamInterface<CHOICE_CASE> {};

TEST_P(BlcWalkerTopLevelChoice, PortOfTheChosenBlockStartsTheWalk) {
    const CHOICE_CASE& c = GetParam();
    // Element 0 is the LAB's port "d", element 1 + i that of added block i:
    // each a single-node tree whose name stays on the path after the walk.
    name(0, "lab_d", true);
    root(0);
    // Every block gets a port called "d", so the lookup cannot tell them apart. The element's own
    // name, lab_d or io0_d and so on, shows which block was taken.
    route->set_block_icd_port_gid(lab, "INPUT", "d", element(0));
    std::vector<unsigned> expected{lab};
    for (std::size_t i = 0; i < c.added_z.size(); ++i) {
        const unsigned gid = place->add_top_level_block(DEV_ELEMENT_IO, 1, 1, c.added_z[i]);
        ASSERT_NE(gid, DEV_ILLEGAL_GLOBAL_ID);
        expected.push_back(gid);
        // Elements 1 and up belong to the added blocks. SetUp prepares six elements, so there is
        // room for at most five added blocks.
        const unsigned e = static_cast<unsigned>(1 + i);
        const std::string port = "io" + std::to_string(i) + "_d";
        route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(e), DEV_ELEMENT_IO, "INPUT", port);
        route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, static_cast<int>(e), DEV_ELEMENT_IO, "INPUT", port);
        // Moves the element from the LAB's z to that of its own block, so that location and port
        // agree.
        env->die->set_location(element(e), 1, 1, c.added_z[i]);
        root(e);
        route->set_block_icd_port_gid(gid, "INPUT", "d", element(e));
    }
    std::vector<unsigned> gids;
    place->get_top_level_blocks_at_coordinate(1, 1, gids);
    EXPECT_EQ(gids, expected);  // the LE and FF blocks inside the LAB are not top-level
    // The LAB's LEs keep their parent across the growth of the block table.
    EXPECT_EQ(place->get_place_block(le[0])->get_parent(), place->get_place_block(lab));
    if (c.chosen == -2) {
        // With {0} the LAB and the added block are both at z 0. There is neither a block at
        // another z nor a single candidate, so no choice is made.
        EXPECT_EQ(internal_error_of([&] { walk_port("d"); }), "place_block_gid != DEV_ILLEGAL_GLOBAL_ID");
        return;
    }
    EXPECT_EQ(internal_error_of([&] { walk_port("d"); }), "");
    // For {0, 6} the chosen index is 1, so the path must start with "io1_d"; -1 stands for the LAB
    // and its "lab_d".
    EXPECT_EQ(walker->get_path_entry_point(), c.chosen < 0 ? "lab_d" : "io" + std::to_string(c.chosen) + "_d");
}

// {7, 6} separates the first block added from the one with the lowest z: 7 must win. The names
// serve as test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlcWalkerTopLevelChoice,
    ::testing::Values(CHOICE_CASE{"OneAtZeroIsTaken", {}, -1}, CHOICE_CASE{"NonZeroZWins", {6}, 0},
                      CHOICE_CASE{"FirstNonZeroZWins", {7, 6}, 0},
                      CHOICE_CASE{"NonZeroZWinsOverSeveralAtZero", {0, 6}, 1},
                      CHOICE_CASE{"SeveralAtZeroAreAnError", {0}, -2}),
    [](const ::testing::TestParamInfo<CHOICE_CASE>& info) { return std::string(info.param.name); });

// The walker takes an element's index from get_location_index: the INDEX
// that get_location gives, for a hand-set index, a hand-set place without
// one, a synthetic element, a place block and unknown gids (one with an index).
TEST_F(BlcWalker, LocationIndexAgreesWithTheLocation) {
    // This one gets a place but no index, so the two lookups have to agree on the value used when
    // none was set.
    const unsigned placed = env->route_gid(DEV_ELEMENT_LE_BUFFER, 4);
    env->die->set_location(placed, 2, 2, 0);
    env->die->set_location_index(element(3), 17);
    env->die->set_location_index(0x7FFFFEu, 9);  // a gid without a place: get_location leaves its index alone
    const unsigned gids[] = {element(3), placed, env->route_gid(DEV_ELEMENT_LE_BUFFER, 5), lab, 0x7FFFFFu, 0x7FFFFEu};
    for (const unsigned gid : gids) {
        SCOPED_TRACE(gid);
        DEV_LOCATION where;
        env->die->get_location(gid, where);
        // The short lookup must match the full one even for gids the device does not know, since
        // the walker relies on it instead of filling a whole location.
        EXPECT_EQ(env->die->get_location_index(gid), where[DEV_LOCATION_INDEX]);
    }
    EXPECT_EQ(env->die->get_location_index(element(3)), 17);
    // No index was set for this element; it reports the number it was made with, 5.
    EXPECT_EQ(env->die->get_location_index(env->route_gid(DEV_ELEMENT_LE_BUFFER, 5)), 5);
}

TEST_F(BlcWalker, NoTopLevelBlocksAtAnEmptyCoordinate) {
    // Starts with a stray entry, so the test also shows that the call clears the list and does not
    // append to it.
    std::vector<unsigned> gids{1};
    place->get_top_level_blocks_at_coordinate(7, 7, gids);
    EXPECT_TRUE(gids.empty());
}

TEST_F(BlcWalker, ChainLeavesOnlyTheRootOnThePath) {
    name(0, "clkin", true);
    route->set_block_icd_port_gid(lab, "INPUT", "clkin", element(0));
    VGL::UID32 at = root(0);
    for (unsigned i = 1; i < 6; ++i) {
        name(i, "n" + std::to_string(i));
        // Each new node becomes the parent of the next, which makes one chain six elements long
        // with five edges.
        at = child(at, i);
    }
    EXPECT_EQ(walk_port("clkin").size(), 5u);
    // The walk takes every component off the path again as it returns, down to the root. A
    // component left behind would shift the indices seen by the next visitor.
    EXPECT_EQ(walker->get_path_component_index("n5"), -1);
    EXPECT_EQ(walker->get_path_component_index("clkin"), 0);
}

TEST_F(BlcWalker, TwoAtomsAtOnePlaceBlock) {
    const DYGR_PLACE_BLOCK* b = place->get_place_block(le[0]);
    // Atom 2 moves onto the place of atom 1. This must happen before the first walk, when the
    // walker builds its lookup from the locations.
    manager->set_location(2, GEN_COORD(b->get_x(), b->get_y(), b->get_z(), 0));
    name(0, "d", true);
    root(0);
    route->set_block_icd_port_gid(lab, "INPUT", "d", element(0));
    route->set_block_port_info(element(0), le[0], kDatain, 0);
    // One block port can lead to one atom only, and of two atoms at the same place the walk enters
    // atom 2, which was added to the record later.
    EXPECT_EQ(walk_port("d"), std::vector<std::string>{"into /d[0] -> atom 2 in 0[0]"});
}

}  // namespace
