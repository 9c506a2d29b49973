// The routing view: its table of reached routing nodes, RE_NODE's facets,
// names, types, block-level ports and drivers, and the bridge between the
// atom and routing views.
#include <gtest/gtest.h>

#include <functional>

#include "u2b2_netlist_factory.h"
#include "u2b2_test_support.h"

using namespace U2B2_NETLIST;
using u2test::internal_error_of;
using u2test::NETLIST_BUILDER;

namespace {

// The routing element of a type at a grid position.
unsigned element_at(const u2test::DEVICE_ENV& env, DEV_ELEMENT_ENUM type, int x, int y) {
    const DYGR_ROUTE_INFO* info = env.die->get_route_info();
    for (unsigned i = 0; i < info->get_num_element(type); ++i) {
        const unsigned gid = info->get_global_id(type, i);
        const DYGR_ROUTE_ELEMENT* e = info->get_route_element(gid);
        if (e->get_x() == x && e->get_y() == y) return gid;
    }
    return DEV_ILLEGAL_GLOBAL_ID;
}

// A routing netlist of graph elements and instance nodes, and an atom
// netlist whose terms point at some of their objects:
//   lut.COMB_OUT  -> output of buffer    (reached)
//   ff.DATAIN     -> input of local      (connected: reached)
//   ff.ENA0       -> input of buffer     (unconnected; the buffer is reached by lut)
//   ff.ACLR       -> input of spare      (unconnected: not reached)
struct ROUTED {
    u2test::DEVICE_ENV env;
    NETLIST_BUILDER atoms;
    CDB_RE_NETLIST routes;
    CDB_RE_NODE* local;
    CDB_RE_NODE* buffer;
    CDB_RE_NODE* spare;
    CDB_RE_NODE* instance;
    CDB_RE_NODE* nameless;
    ROUTED() {
        local = routes.add_node(new CDB_RE_NODE(element_at(env, DEV_ELEMENT_LOCAL, 1, 1)));
        buffer = routes.add_node(new CDB_RE_NODE(element_at(env, DEV_ELEMENT_LE_BUFFER, 1, 1)));
        spare = routes.add_node(new CDB_RE_NODE(env.route_gid(DEV_ELEMENT_LOCAL, 0)));
        instance = routes.add_node(new CDB_RE_NODE(0x05000001u, DEV_ELEMENT_LAB, new HDB_INSTANCE_NAME("inst", nullptr)));
        nameless = routes.add_node(new CDB_RE_NODE(0x05000002u, DEV_ELEMENT_FF, nullptr));
        for (CDB_RE_NODE* n : {local, buffer, spare, instance, nameless}) {
            n->add_input(DB_INPUT_DATAIN);
            n->add_output();
        }
        CDB_RE_NETLIST::connect(first_output(buffer), local->get_single_iterm());
        CDB_RE_NETLIST::connect(first_output(local), instance->get_single_iterm());

        CDB_ATOM_NODE* lut = atoms.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB, "lut");
        CDB_ATOM_NODE* ff = atoms.atom(2, CDB_ATOM_CALDRIX_FF, "ff");
        CDB_ATOM_OTERM* comb = NETLIST_BUILDER::oterm(lut, DB_OUTPUT_COMB_OUT);
        comb->set_equivalent_re_oterm(first_output(buffer));
        CDB_ATOM_ITERM* data = NETLIST_BUILDER::iterm(ff, DB_INPUT_DATAIN);
        comb->insert_fanout(data);
        data->set_equivalent_re_iterm(local->get_single_iterm());
        NETLIST_BUILDER::iterm(ff, DB_INPUT_ENA0)->set_equivalent_re_iterm(buffer->get_single_iterm());
        NETLIST_BUILDER::iterm(ff, DB_INPUT_ACLR)->set_equivalent_re_iterm(spare->get_single_iterm());
        routes.set_associated_atom_netlist(atoms.netlist.get());
    }
    static CDB_RE_OTERM* first_output(CDB_RE_NODE* n) { return static_cast<CDB_RE_OTERM*>(n->begin_outputs().get()); }
};

}  // namespace

TEST(RouteView, TableHoldsTheReachedNodesAndIterationVisitsAll) {
    ROUTED r;
    ROUTE_NETLIST view(&r.routes);
    EXPECT_EQ(view.get_table_size(), 2u);
    std::vector<unsigned> walked;
    for (NODE_ITERATOR_PTR it = view.node_begin(), end = view.node_end(); it->not_equal(*end); it->next())
        walked.push_back(it->get()->get_id());
    EXPECT_EQ(walked, (std::vector<unsigned>{r.local->get_global_id(), r.buffer->get_global_id(),
                                             r.spare->get_global_id(), 0x05000001u, 0x05000002u}));
    NODE_PTR missing = view.get_node(r.spare->get_global_id());
    ASSERT_NE(missing.get(), nullptr);
    EXPECT_EQ(missing->get_id(), 0xFFFFFFFFu);
    EXPECT_EQ(missing->get_name(), "");
    EXPECT_EQ(missing->get_type(), VSYM::NULL_VALUE);
    EXPECT_EQ(internal_error_of([&] { missing->iterm_begin(); }), "node != NULL");
    EXPECT_EQ(internal_error_of([&] { missing->get_driver_node(); }), "node != NULL");
    EXPECT_EQ(internal_error_of([&] { missing->get_blc_port(false); }), "node != NULL");

    CDB_RE_NETLIST unassociated;
    EXPECT_EQ(internal_error_of([&] { ROUTE_NETLIST v(&unassociated); }), "atom_netlist != NULL");
}

TEST(RouteView, LocationsNamesTypesAndFacets) {
    ROUTED r;
    ROUTE_NETLIST view(&r.routes);
    const unsigned local = r.local->get_global_id();
    DEV_LOCATION where;
    r.env.die->get_location(local, where);
    EXPECT_EQ(view.get_location(local, false), DBCM_COORDINATE(1, 1, -1, where[DEV_LOCATION_INDEX]));
    EXPECT_GE(where[DEV_LOCATION_INDEX], 0);
    EXPECT_EQ(internal_error_of([&] { view.get_location(local, true); }),
              "The routing netlist has no top-level locations");

    struct CASE {
        CDB_RE_NODE* node;
        const char* name;
        const char* type;
    };
    for (const CASE& c : {CASE{r.local, "LOCAL_WIRE", "LOCAL"}, CASE{r.instance, "inst", "LAB"},
                          CASE{r.nameless, "UNKNOWN", "FF"}}) {
        NODE_PTR node(new RE_NODE(c.node));
        RE_NODE* re = dynamic_cast<RE_NODE*>(node.get());
        ITERM* as_iterm = re;
        OTERM* as_oterm = re;
        EXPECT_EQ(node->get_name(), c.name);
        EXPECT_EQ(as_iterm->get_name(), c.name);
        EXPECT_EQ(as_oterm->get_name(), c.name);
        EXPECT_EQ(node->get_type(), LOCATION_ELEMENT_SYMBOL(c.type));
        EXPECT_EQ(as_iterm->get_type(), node->get_type());
        EXPECT_EQ(as_oterm->get_type(), node->get_type());
        EXPECT_EQ(as_iterm->get_node()->get_id(), c.node->get_global_id());
        EXPECT_EQ(as_oterm->get_node()->get_id(), c.node->get_global_id());
    }
    NODE_PTR buffer(new RE_NODE(r.buffer));
    EXPECT_EQ(internal_error_of([&] { buffer->get_name(); }),
              "element_desc->is_valid_string_enum(DEV_ELEMENT_DESC_STRING_LOC_PREFIX)");
}

TEST(RouteView, TermsDestinationsAndDrivers) {
    ROUTED r;
    NODE_PTR local(new RE_NODE(r.local));
    EXPECT_EQ(local->get_driver_node()->get_id(), r.buffer->get_global_id());
    EXPECT_EQ(local->get_driver_node(DB_INPUT_DATAIN)->get_id(), r.buffer->get_global_id());
    EXPECT_EQ(internal_error_of([&] { local->get_driver_node(DB_INPUT_ACLR); }), "iterm != NULL");
    NODE_PTR buffer(new RE_NODE(r.buffer));
    EXPECT_EQ(internal_error_of([&] { buffer->get_driver_node(); }), "oterm != NULL");

    int inputs = 0;
    for (ITERM_ITERATOR_PTR it = local->iterm_begin(), end = local->iterm_end(); it->not_equal(*end); it->next()) {
        ITERM_PTR t = it->get();
        EXPECT_EQ(dynamic_cast<RE_NODE*>(t.get())->get_object(), r.local->get_single_iterm());
        ++inputs;
    }
    EXPECT_EQ(inputs, 1);
    int outputs = 0;
    for (OTERM_ITERATOR_PTR it = buffer->oterm_begin(), end = buffer->oterm_end(); it->not_equal(*end); it->next()) {
        OTERM_PTR out = it->get();
        std::vector<CDB_RE_OBJECT*> loads;
        for (ITERM_ITERATOR_PTR f = out->fanout_begin(), e = out->fanout_end(); f->not_equal(*e); f->next())
            loads.push_back(dynamic_cast<RE_NODE*>(f->get().get())->get_object());
        EXPECT_EQ(loads, (std::vector<CDB_RE_OBJECT*>{r.local->get_single_iterm()}));
        ++outputs;
    }
    EXPECT_EQ(outputs, 1);
}

TEST(RouteView, NotImplementedSlots) {
    ROUTED r;
    ROUTE_NETLIST view(&r.routes);
    RE_NODE re(r.local);
    NODE& node = re;
    ITERM& iterm = re;
    OTERM& oterm = re;
    const std::pair<const char*, std::function<void()>> slots[] = {
        {"has_location", [&] { view.has_location(1); }},
        {"get_element_type", [&] { view.get_element_type(1, false); }},
        {"get_phys_impl", [&] { view.get_phys_impl(1); }},
        {"NETLIST::get_lutmask", [&] { view.get_lutmask(1); }},
        {"NETLIST::get_adder_lutmask", [&] { view.get_adder_lutmask(1); }},
        {"atom_query_1", [&] { node.atom_query_1(DB_INPUT_DATAIN); }},
        {"atom_query_2", [&] { node.atom_query_2(DB_INPUT_DATAIN); }},
        {"get_iterm_by_type", [&] { node.get_iterm_by_type(ITERM_SYMBOL("DATAIN"), 0); }},
        {"get_oterm_by_type", [&] { node.get_oterm_by_type(OTERM_SYMBOL("DATAOUT"), 0); }},
        {"get_cga_bool", [&] { node.get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(0)); }},
        {"get_cga_bits", [&] { node.get_cga_bits(0); }},
        {"get_cga_bits_at", [&] { node.get_cga_bits_at(0, 0); }},
        {"get_cga_int", [&] { node.get_cga_int(static_cast<CGA_INT_DATA_ENUM>(0)); }},
        {"get_cga_int_alt", [&] { node.get_cga_int_alt(0); }},
        {"get_cga_int_at", [&] { node.get_cga_int_at(0, 0); }},
        {"get_cga_bits_alt", [&] { node.get_cga_bits_alt(0); }},
        {"get_cga_enum", [&] { node.get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(0)); }},
        {"get_cga_time", [&] { node.get_cga_time(static_cast<CGA_TIME_DATA_ENUM>(0)); }},
        {"get_cga_int_at_alt", [&] { node.get_cga_int_at_alt(0, 0); }},
        {"get_cga_int_at2", [&] { node.get_cga_int_at2(0, 0, 0); }},
        {"NODE::get_lutmask", [&] { node.get_lutmask(); }},
        {"NODE::get_adder_lutmask", [&] { node.get_adder_lutmask(); }},
        {"get_basic_type", [&] { node.get_basic_type(); }},
        {"re_query", [&] { node.re_query(0); }},
        {"get_location_name", [&] { node.get_location_name(); }},
        {"ITERM::get_index", [&] { iterm.get_index(); }},
        {"ITERM::get_re_gid", [&] { iterm.get_re_gid(); }},
        {"is_vcc", [&] { iterm.is_vcc(); }},
        {"is_gnd", [&] { iterm.is_gnd(); }},
        {"is_vcc_or_gnd", [&] { iterm.is_vcc_or_gnd(); }},
        {"is_global", [&] { iterm.is_global(); }},
        {"is_inverted", [&] { iterm.is_inverted(); }},
        {"is_connected", [&] { iterm.is_connected(); }},
        {"get_driver", [&] { iterm.get_driver(); }},
        {"OTERM::get_index", [&] { oterm.get_index(); }},
        {"has_fanout", [&] { oterm.has_fanout(); }},
        {"OTERM::get_re_gid", [&] { oterm.get_re_gid(); }},
    };
    for (const auto& slot : slots) EXPECT_EQ(internal_error_of(slot.second), "Not implemented") << slot.first;
}

struct BLC_CASE {
    const char* name;
    DEV_ELEMENT_ENUM block;  // DEV_ELEMENT_INVALID: no identity
    const char* direction;
    const char* port;
    bool with_location;
    const char* expected_name;
    uint32_t expected_index;
    int32_t expected_direction;
    const char* error;
};

class BlcPorts : public ::testing::TestWithParam<BLC_CASE> {};

TEST_P(BlcPorts, FromTheRouteInformation) {
    const BLC_CASE& c = GetParam();
    ROUTED r;
    DEV_LOCATION where;
    r.env.die->get_location(r.local->get_global_id(), where);
    if (c.block != DEV_ELEMENT_INVALID)
        r.env.die->get_route_info()->set_blc_identifiers(DEV_ELEMENT_LOCAL, where[DEV_LOCATION_INDEX], c.block,
                                                         c.direction, c.port);
    RE_NODE node(r.local);
    BLC_PORT_ID port;
    const std::string error = internal_error_of([&] { port = node.get_blc_port(c.with_location); });
    EXPECT_EQ(error, c.error);
    if (*c.error) return;
    EXPECT_EQ(port.name, c.expected_name);
    EXPECT_EQ(port.index, c.expected_index);
    EXPECT_EQ(port.direction, c.expected_direction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlcPorts,
    ::testing::Values(
        BLC_CASE{"NoIdentity", DEV_ELEMENT_INVALID, "", "", false, "", 0xFFFFFFFFu, -1, ""},
        BLC_CASE{"EndElementIsNoIdentity", DEV_ELEMENT_GENERIC, "I", "DATAIN[3]", false, "", 0xFFFFFFFFu, -1, ""},
        BLC_CASE{"InputWithoutLocation", DEV_ELEMENT_LAB, "I", "DATAIN[3]", false, "datain", 3, 0, ""},
        BLC_CASE{"InputWithLocation", DEV_ELEMENT_LAB, "IN", "DATAIN[3]", true, "lab_x1_y1.datain", 3, 0, ""},
        BLC_CASE{"OutputTopBlockWithoutLocation", DEV_ELEMENT_LAB, "O", "COMBOUT[12]", false, "lab.n0.combout", 12, 1,
                 ""},
        BLC_CASE{"OutputSubBlockWithoutLocation", DEV_ELEMENT_LE, "O", "Q[1]", false, "le1.q", 1, 1, ""},
        BLC_CASE{"OutputSubBlockWithLocation", DEV_ELEMENT_FF, "O", "Q[0]", true, "lab_x1_y1.le1.ff3.q", 0, 1, ""},
        BLC_CASE{"ThirdKindWithoutLocation", DEV_ELEMENT_LAB, "R", "SCAN[7]", false, "scan", 7, 2, ""},
        BLC_CASE{"UnknownDirection", DEV_ELEMENT_LAB, "X", "DATAIN[3]", false, "", 0, 0, "Unknown direction"},
        BLC_CASE{"EmptyDirection", DEV_ELEMENT_LAB, "", "DATAIN[3]", false, "", 0, 0, "Unknown direction"},
        BLC_CASE{"NoLeftBracket", DEV_ELEMENT_LAB, "I", "DATAIN3]", false, "", 0, 0,
                 "left_brace_ofs != STL_STRING::npos"},
        BLC_CASE{"NoRightBracket", DEV_ELEMENT_LAB, "I", "DATAIN[3", false, "", 0, 0,
                 "right_brace_ofs != STL_STRING::npos"}),
    [](const ::testing::TestParamInfo<BLC_CASE>& info) { return std::string(info.param.name); });

TEST(Bridge, EquivalentRoutingNodesOfAtomTerms) {
    ROUTED r;
    std::unique_ptr<ATOM_ROUTE_NETLIST_BRIDGE> bridge(
        U2B2_NETLIST_FACTORY::create_bridge(nullptr, r.atoms.netlist.get(), &r.routes, nullptr));
    auto* impl = dynamic_cast<ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(bridge.get());
    ASSERT_NE(impl, nullptr);
    ASSERT_NE(impl->m_route_netlist, nullptr);
    NODE_PTR ff = impl->m_atom_netlist->get_node(2);
    NODE_PTR lut = impl->m_atom_netlist->get_node(1);
    struct CASE {
        const char* port;
        unsigned expected;
    };
    for (const CASE& c : {CASE{"DATAIN", r.local->get_global_id()}, CASE{"ENA0", r.buffer->get_global_id()},
                          CASE{"ACLR", 0xFFFFFFFFu}}) {
        ITERM_PTR term = ff->get_iterm_by_type(ITERM_SYMBOL(c.port), 0);
        NODE_PTR equivalent = bridge->get_equivalent_re_node(term);
        ASSERT_NE(equivalent.get(), nullptr) << c.port;
        EXPECT_TRUE(equivalent.owns());
        EXPECT_EQ(equivalent->get_id(), c.expected) << c.port;
    }
    // Two terms over one routing node: two wrappers of the same node.
    NODE_PTR from_output = bridge->get_equivalent_re_node(lut->get_oterm_by_type(OTERM_SYMBOL("COMB_OUT"), 0));
    NODE_PTR from_input = bridge->get_equivalent_re_node(ff->get_iterm_by_type(ITERM_SYMBOL("ENA0"), 0));
    EXPECT_NE(from_output.get(), from_input.get());
    EXPECT_EQ(dynamic_cast<RE_NODE*>(from_output.get())->get_object(),
              dynamic_cast<RE_NODE*>(from_input.get())->get_object());
    // A routing term handed in place of an atom term.
    ITERM_PTR routing_term(new RE_NODE(r.local));
    EXPECT_EQ(internal_error_of([&] { bridge->get_equivalent_re_node(routing_term); }), "Not implemented");

    // A copy points to the same views; deleting it leaves them alive.
    auto* copy = new ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(*dynamic_cast<ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP*>(impl));
    EXPECT_EQ(copy->m_atom_netlist, impl->m_atom_netlist);
    EXPECT_EQ(copy->m_route_netlist, impl->m_route_netlist);
    delete copy;
    EXPECT_EQ(impl->m_atom_netlist->get_node(1)->get_id(), 1u);
    delete impl->m_atom_netlist;
    delete impl->m_route_netlist;
}

TEST(Bridge, WithoutRoutingNodes) {
    NETLIST_BUILDER atoms;
    CDB_ATOM_NODE* ff = atoms.atom(1, CDB_ATOM_CALDRIX_FF, "ff");
    NETLIST_BUILDER::iterm(ff, DB_INPUT_DATAIN);
    NETLIST_BUILDER::oterm(ff, DB_OUTPUT_REGOUT);
    CDB_RE_NETLIST routes;
    routes.set_associated_atom_netlist(atoms.netlist.get());
    std::unique_ptr<ATOM_ROUTE_NETLIST_BRIDGE> bridge(
        U2B2_NETLIST_FACTORY::create_bridge(nullptr, atoms.netlist.get(), &routes, nullptr));
    auto* impl = dynamic_cast<ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(bridge.get());
    EXPECT_EQ(impl->m_route_netlist, nullptr);
    NODE_PTR node = impl->m_atom_netlist->get_node(1);
    EXPECT_EQ(node->get_name(), "ff");
    EXPECT_EQ(internal_error_of([&] { bridge->get_equivalent_re_node(node->get_iterm_by_type(ITERM_SYMBOL("DATAIN"), 0)); }),
              "m_route_netlist != NULL");
    EXPECT_EQ(internal_error_of([&] { bridge->get_equivalent_re_node(node->get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 0)); }),
              "m_route_netlist != NULL");
    // The factory still makes a routing view of the same netlist.
    std::unique_ptr<NETLIST> view(U2B2_NETLIST_FACTORY::create(nullptr, &routes));
    EXPECT_FALSE(view->node_begin()->not_equal(*view->node_end()));
    delete impl->m_atom_netlist;
}

TEST(RouteView, ObjectPositionsOfOneBaseOnly) {
    ROUTED r;
    NODE_PTR local(new RE_NODE(r.local));
    NODE_PTR buffer(new RE_NODE(r.buffer));
    ITERM_ITERATOR_PTR mine = local->iterm_begin();
    ITERM_ITERATOR_PTR theirs = buffer->iterm_end();
    EXPECT_EQ(internal_error_of([&] { mine->not_equal(*theirs); }),
              "other.m_main_base.m_base== m_main_base.m_base && other.m_is_a_single == m_is_a_single");
    ITERM_ITERATOR_PTR past = local->iterm_end();
    EXPECT_EQ(internal_error_of([&] { past->get(); }), "m_index==0");
    const CDB_RE_CONST_ITER no_base(static_cast<CDB_RE_OBJECT* const*>(nullptr), 0u);
    EXPECT_EQ(internal_error_of([&] { no_base.get(); }), "m_main_base.m_base!=NULL");
}
