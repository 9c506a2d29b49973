// The delay builder's wire types and periphery information: the lists per
// family, the fanout scan over a small die of explicit tables (preferred
// neighbours, sources and sinks, starting points), its errors, and the
// profile dies of every served base family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_stage_access.h"
#include "dygr_builder_test_support.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::PROFILE_DEVICE;
using dygrtest::error_of;
using dygrtest::family_options;

// A periphery corner of a die: LAB lines drive IO_DATAIN more often than the
// LVDS outputs do, IO_DATAIN and the LVDS output drive PLLBUF once each, and
// two LAB_SEC_MUX interface nodes drive IO_DATAIN.
enum { L0, L1, B0, A0, A1, C0, I0, I1, NUM_BASE };

// Takes the block tables from the family's profile die but fills the element list by hand, so a
// test knows each edge. An element's position in t.elements is the index that edges use: the base
// elements hold 0 to 7 and the extra types follow from 8. Extra edges use the same indices and are
// added last.
DYGR_DIE_TABLES corner_die(int family, const std::vector<DEV_ELEMENT_ENUM>& extra = {},
                           const std::vector<std::pair<unsigned, unsigned>>& extra_edges = {}) {
    // The blocks of a profile die (the timing interface needs a LAB), the routing elements our own.
    const DYGR_DIE_TABLES profile = dygr_profile_die(family, 8, 8);
    DYGR_DIE_TABLES t;
    t.nx = t.ny = 8;
    t.third_dimension = profile.third_dimension;
    t.block_types = profile.block_types;
    t.blocks = profile.blocks;
    // The order must match the enum above, since the loop gives element i the type types[i] and
    // the edges below name elements by those constants.
    const DEV_ELEMENT_ENUM types[NUM_BASE] = {DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LVDS_RX_DATAOUT,
                                              DEV_ELEMENT_IO_DATAIN, DEV_ELEMENT_IO_DATAIN, DEV_ELEMENT_PLLBUF,
                                              DEV_ELEMENT_LAB_SEC_MUX, DEV_ELEMENT_LAB_SEC_MUX};
    for (int i = 0; i < NUM_BASE; ++i) {
        DYGR_DIE_TABLES::ELEMENT e;
        e.type = types[i];
        e.x = i % 8;
        e.y = 1;
        e.drivers.push_back(DEV_ROUTING_SWITCH_DRIVER_CAP);
        t.elements.push_back(e);
    }
    // An extra element starts with no edge in either direction and stays isolated unless
    // extra_edges names it, which the isolated-type cases rely on.
    for (DEV_ELEMENT_ENUM type : extra) {
        DYGR_DIE_TABLES::ELEMENT e;
        e.type = type;
        e.x = 2;
        e.y = 2;
        e.drivers.push_back(DEV_ROUTING_SWITCH_DRIVER_CAP);
        t.elements.push_back(e);
    }
    // Moving first_redundant to the new list size marks the edge just added, and those before it,
    // as ordinary ones. An edge pushed without this step stays redundant.
    auto edge = [&t](unsigned from, unsigned to) {
        DYGR_DIE_TABLES::EDGE e;
        e.target = to;
        t.elements[from].edges.push_back(e);
        t.elements[from].first_redundant = static_cast<unsigned>(t.elements[from].edges.size());
    };
    // Edges into IO_DATAIN by source type: three from LAB lines (L0 to A0, L0 to A1, L1 to A1),
    // two from the LVDS output and two from LAB_SEC_MUX. The expected preferred fanin LAB_LINE
    // rests on this 3 to 2 lead.
    edge(L0, A0);
    edge(L0, A1);
    edge(L1, A1);
    edge(B0, A0);
    edge(B0, A1);
    edge(B0, C0);
    // With B0 to C0 this makes the tie for the fanin of PLLBUF; with A1 to L0 below it makes the
    // tie for the fanout of IO_DATAIN.
    edge(A0, C0);
    edge(A1, L0);
    edge(I0, A0);
    edge(I1, A1);
    // A purely redundant edge counts for nothing.
    DYGR_DIE_TABLES::EDGE redundant;
    redundant.target = C0;
    // first_redundant of L1 is 1 after its edge to A1, so this second edge lies at the redundant
    // end of the list.
    t.elements[L1].edges.push_back(redundant);
    for (const auto& e : extra_edges) edge(e.first, e.second);
    return t;
}

// Owns the device, body and builder of one test. Members are built in declaration order, and the
// builder takes the body and the address of options, so both must stand before it. Destruction
// runs the other way, so the builder goes first.
struct SETUP_RUN {
    SETUP_RUN(int family, const DYGR_DIE_TABLES& tables)
        : device(family_options(family), tables), body(device.new_body()), builder(body.get(), &options) {}
    PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER builder;
    unsigned gid(DEV_ELEMENT_ENUM type, unsigned k) const { return device.die()->get_route_info()->get_global_id(type, k); }
};

class DygrWireTypes : public ::testing::Test {
protected:
    void SetUp() override {
        cfg_test_clear_all();
        // With the cache off, a build scans the die itself instead of taking data that an earlier
        // build stored.
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    }
    void TearDown() override { cfg_test_clear_all(); }
};

TEST_F(DygrWireTypes, CornerDieGetsItsWireTypesNeighboursAndStartingPoints) {
    SETUP_RUN run(6, corner_die(6));
    ASSERT_TRUE(run.device.ready());
    // Must exist before the build, since the debug lines checked at the end are printed while it
    // runs.
    MSG_CAPTURE capture;
    run.builder.build_setup();
    const BUILDER& b = run.builder;
    const std::vector<int32_t>& wire = b.get_wire_types();
    ASSERT_EQ(static_cast<std::size_t>(DEV_ELEMENT_MAX), wire.size());
    EXPECT_TRUE(b.use_route_block_interface_info());
    struct { DEV_ELEMENT_ENUM type; int32_t wire; } expected_wire[] = {
        {DEV_ELEMENT_LAB_LINE, WIRE_TYPE_CORE},          {DEV_ELEMENT_H3, WIRE_TYPE_UNKNOWN},  // listed, no elements
        {DEV_ELEMENT_IO_DATAIN, WIRE_TYPE_PERIPHERY},    {DEV_ELEMENT_PLLBUF, WIRE_TYPE_PERIPHERY},  // unlisted
        {DEV_ELEMENT_LVDS_RX_DATAOUT, WIRE_TYPE_PERIPHERY}, {DEV_ELEMENT_LAB_SEC_MUX, WIRE_TYPE_INTERFACE},
    };
    for (const auto& c : expected_wire) EXPECT_EQ(c.wire, wire[c.type]) << dstr_get_debug_string(c.type);

    // Records ascending by type: PLLBUF (69), LVDS_RX_DATAOUT (109), IO_DATAIN (301).
    struct RECORD { DEV_ELEMENT_ENUM type, fanin, fanout; int nelem; bool src, sink; };
    const RECORD expected[] = {
        // A tie between its two drivers: the lower type; driven by periphery, no fanout: a sink only.
        {DEV_ELEMENT_PLLBUF, DEV_ELEMENT_LVDS_RX_DATAOUT, DEV_ELEMENT_INVALID, 1, false, true},
        {DEV_ELEMENT_LVDS_RX_DATAOUT, DEV_ELEMENT_INVALID, DEV_ELEMENT_IO_DATAIN, 1, true, false},
        // Driven by periphery too, but mostly by LAB lines: a source. Fanout tie PLLBUF / LAB_LINE: the lower.
        {DEV_ELEMENT_IO_DATAIN, DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_PLLBUF, 2, true, false},
    };
    const std::vector<periphery_re_type_info>& records = b.get_periphery_re_type_info();
    ASSERT_EQ(3u, records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(dstr_get_debug_string(expected[i].type));
        EXPECT_EQ(expected[i].type, records[i].re_type);
        EXPECT_EQ(expected[i].fanin, records[i].preferred_fanin_re_type);
        EXPECT_EQ(expected[i].fanout, records[i].preferred_fanout_re_type);
        EXPECT_EQ(expected[i].nelem, records[i].nelem);
        EXPECT_EQ(expected[i].src, records[i].is_src);
        EXPECT_EQ(expected[i].sink, records[i].is_sink);
        EXPECT_EQ(run.gid(expected[i].type, 0), records[i].start_gid);
    }
    // The undriven LVDS output, and the first LAB_SEC_MUX node that reaches IO_DATAIN.
    const std::set<uint32_t> starts = {run.gid(DEV_ELEMENT_LVDS_RX_DATAOUT, 0), run.gid(DEV_ELEMENT_LAB_SEC_MUX, 0)};
    // Both LAB_SEC_MUX nodes drive IO_DATAIN but I1 is left out, and so is L1, which has no driver
    // either but is a core element.
    EXPECT_EQ(starts, b.get_periphery_starting_points_set());

    // Rows are the driving type and columns the driven one: the LAB_LINE to IO_DATAIN bit comes
    // from L0 and L1, the reverse bit from the A1 to L0 edge.
    const std::vector<VTL_BOOL_VECTOR>& chip = b.get_chip_conn_matrix();
    EXPECT_TRUE(chip[DEV_ELEMENT_LAB_LINE].test(DEV_ELEMENT_IO_DATAIN));
    EXPECT_TRUE(chip[DEV_ELEMENT_IO_DATAIN].test(DEV_ELEMENT_LAB_LINE));
    EXPECT_TRUE(chip[DEV_ELEMENT_LAB_SEC_MUX].test(DEV_ELEMENT_IO_DATAIN));
    EXPECT_FALSE(chip[DEV_ELEMENT_LAB_LINE].test(DEV_ELEMENT_PLLBUF));  // the redundant edge
    const std::vector<VTL_BOOL_VECTOR>& periphery = b.get_periphery_conn_matrix();
    // Set by the single B0 to C0 edge. The LAB_LINE pair checked below has no direct edge; paths
    // between LAB lines lead through IO_DATAIN, as L0 to A1 to L0.
    EXPECT_TRUE(periphery[DEV_ELEMENT_LVDS_RX_DATAOUT].test(DEV_ELEMENT_PLLBUF));
    EXPECT_TRUE(periphery[DEV_ELEMENT_LAB_SEC_MUX].test(DEV_ELEMENT_IO_DATAIN));
    EXPECT_FALSE(periphery[DEV_ELEMENT_LAB_LINE].test(DEV_ELEMENT_LAB_LINE));

    // The totals follow from the tables: B0, A0, A1 and C0 are the four periphery elements, I0 and
    // I1 the two interface ones, L0 and L1 the two core ones.
    for (const char* line : {"LAB_LINE : type = CORE, count = 2", "wire type PERIPHERY : total count = 4",
                             "wire type INTERFACE : total count = 2", "Periphery RE type info:",
                             "RE PLLBUF : is_src 0, is_sink 1, preferred fanin LVDS_RX_DATAOUT, preferred fanout INVALID"})
        EXPECT_TRUE(capture.has_debug(line)) << line;
}

struct FAULT_CASE {
    const char* name;
    int family;
    std::vector<DEV_ELEMENT_ENUM> extra;
    std::vector<std::pair<unsigned, unsigned>> edges;
    const char* error;  // null: the build finishes
    const char* debug;  // a debug line the build prints, or null
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const FAULT_CASE& c, std::ostream* os) { *os << c.name; }

// The base fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DygrWireTypeFaults : public DygrWireTypes, public ::testing::WithParamInterface<FAULT_CASE> {};

TEST_P(DygrWireTypeFaults, IsolatedTypesAndBadConnections) {
    const FAULT_CASE& c = GetParam();
    SETUP_RUN run(c.family, corner_die(c.family, c.extra, c.edges));
    ASSERT_TRUE(run.device.ready());
    MSG_CAPTURE capture;
    // A build that finishes must yield text holding "(no error)", because the next check looks for
    // either that or the expected message as a substring.
    const std::string error = error_of([&] { run.builder.build_setup(); });
    EXPECT_NE(std::string::npos, error.find(c.error ? c.error : "(no error)")) << error;
    if (c.debug) {
        EXPECT_TRUE(capture.has_debug(c.debug)) << c.debug;
    }
    // Reached by the family 48 case, whose isolated type is dropped with a debug line where family
    // 6 raises an error. The dropped type ends as unknown while LAB_LINE keeps its core type.
    if (!c.error && c.family == 48) {
        EXPECT_EQ(WIRE_TYPE_UNKNOWN, run.builder.get_wire_types()[DEV_ELEMENT_GEN_CORE_BUF]);
        EXPECT_EQ(WIRE_TYPE_UNKNOWN, run.builder.get_wire_types()[DEV_ELEMENT_IO_DATAIN]);  // outside the kept list
        EXPECT_EQ(WIRE_TYPE_CORE, run.builder.get_wire_types()[DEV_ELEMENT_LAB_LINE]);
    }
}

// The last two cases add one edge each: I0 to L1 runs from interface to core, L1 to I1 from core
// to interface. Their expected text is the condition of the failed check, so rewording that
// condition in the builder breaks the match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DygrWireTypeFaults,
    ::testing::Values(
        FAULT_CASE{"IsolatedTypeWithBlockInterfaces", 6, {DEV_ELEMENT_GEN_CORE_BUF}, {},
                   "Problem with GEN_CORE_BUF. Either this RE is a periphery RE that has no fanin nor fanout, or it "
                   "is an interface RE that has no LL interface port mapping defined.",
                   nullptr},
        FAULT_CASE{"IsolatedTypeDroppedInFamily48", 48, {DEV_ELEMENT_GEN_CORE_BUF}, {}, nullptr,
                   "ERROR: Type GEN_CORE_BUF has no fanin or fanout for any instance!"},
        FAULT_CASE{"InterfaceDrivesCore", 6, {}, {{I0, L1}},
                   "!(m_wire_type[itype] == WIRE_TYPE_INTERFACE && m_wire_type[to_type] == WIRE_TYPE_CORE)", nullptr},
        FAULT_CASE{"CoreDrivesInterface", 6, {}, {{L1, I1}},
                   "!(m_wire_type[itype] == WIRE_TYPE_CORE && m_wire_type[to_type] == WIRE_TYPE_INTERFACE)", nullptr}),
    [](const ::testing::TestParamInfo<FAULT_CASE>& info) { return std::string(info.param.name); });

class DygrWireTypesProfile : public DygrWireTypes, public ::testing::WithParamInterface<int> {};

TEST_P(DygrWireTypesProfile, ProfileDieRecordsArePeripheryTypesInOrder) {
    // The base family 56 itself has no timing model: a device of family 40 stands for it.
    PROFILE_DEVICE device(GetParam() == 56 ? family_options(40, 56) : family_options(GetParam()));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER builder(body.get(), &options);
    builder.build();
    const std::vector<int32_t>& wire = builder.get_wire_types();
    EXPECT_EQ(WIRE_TYPE_CORE, wire[DEV_ELEMENT_LAB_LINE]);
    const DYGR_ROUTE_INFO* route = device.die()->get_route_info();
    // Starting from 0 and asking for a strictly greater type rejects both duplicates and a record
    // for type 0.
    int previous = 0;
    for (const periphery_re_type_info& r : builder.get_periphery_re_type_info()) {
        EXPECT_GT(static_cast<int>(r.re_type), previous);
        previous = r.re_type;
        EXPECT_EQ(WIRE_TYPE_PERIPHERY, wire[r.re_type]) << dstr_get_debug_string(r.re_type);
        // A record with neither neighbour would describe an isolated type; one side may be
        // missing, as for the PLLBUF sink of the corner die.
        EXPECT_TRUE(r.preferred_fanin_re_type != 0 || r.preferred_fanout_re_type != 0);
    }
    for (int t = 1; t < DEV_ELEMENT_MAX; ++t)
        if (route->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)) == 0) {
            EXPECT_EQ(WIRE_TYPE_UNKNOWN, wire[t]) << t;
        }
    // A starting point may be a periphery or an interface element, as the corner die shows, but
    // must not be a core one.
    for (uint32_t gid : builder.get_periphery_starting_points_set()) {
        const DYGR_ROUTE_ELEMENT* e = route->get_route_element(gid);
        ASSERT_NE(nullptr, e);
        EXPECT_NE(WIRE_TYPE_CORE, wire[e->get_element_enum()]);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, DygrWireTypesProfile, ::testing::ValuesIn(dygr_profile_families()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "BaseFamily" + std::to_string(info.param);
                         });

// Builds twice from one device with a changed descriptor in between. The first build stores its
// preparation data, the second must load it and ignore the change, and a third without the cache
// proves that the change matters.
TEST_F(DygrWireTypes, CachedPreparationDataIsRestoredOnTheNextBuildAndWins) {
    // Undoes the setting from SetUp, as this test needs the cache to be on.
    cfg_test_clear_all();
    PROFILE_DEVICE device(family_options(50));
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    auto first_body = device.new_body();
    BUILDER first(first_body.get(), &options);
    first.build();
    ASSERT_NE(nullptr, first.get_fdi_cache());
    ASSERT_EQ(1u, first.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA).size());
    // A descriptor that now names a core block would make the type core; the cached wire types win.
    ASSERT_FALSE(first.get_periphery_re_type_info().empty());
    const DEV_ELEMENT_ENUM moved = first.get_periphery_re_type_info().front().re_type;
    DEV_ELEMENT_DESC* desc = device.device()->get_basic_info()->get_element_by_enum(moved);
    ASSERT_NE(nullptr, desc);
    desc->get_body()->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(15), DEV_ELEMENT_LAB);
    auto second_body = device.new_body();
    BUILDER second(second_body.get(), &options);
    second.build();
    // Confirms that the data came from the store, so that the wire type checked next is a cached
    // one.
    ASSERT_TRUE(second.get_fdi_cache()->is_data_loaded_from_pdb());
    EXPECT_EQ(WIRE_TYPE_PERIPHERY, second.get_wire_types()[moved]);
    {
        // The control: with the cache off, the changed descriptor makes the type core, so the
        // periphery type seen above must have come from the cached data.
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        auto body = device.new_body();
        BUILDER fresh(body.get(), &options);
        // Only the wire types: the moved type has no element-table row as a core type.
        DYGR_BUILDER_STAGE_ACCESS::wire_types(fresh);
        EXPECT_EQ(WIRE_TYPE_CORE, fresh.get_wire_types()[moved]) << dstr_get_debug_string(moved);
        cfg_test_clear_all();
    }
    EXPECT_EQ(first.get_wire_types(), second.get_wire_types());
    EXPECT_EQ(first.get_periphery_starting_points_set(), second.get_periphery_starting_points_set());
    EXPECT_EQ(first.get_chip_conn_matrix(), second.get_chip_conn_matrix());
    EXPECT_EQ(first.get_periphery_conn_matrix(), second.get_periphery_conn_matrix());
    ASSERT_EQ(first.get_periphery_re_type_info().size(), second.get_periphery_re_type_info().size());
    for (std::size_t i = 0; i < first.get_periphery_re_type_info().size(); ++i) {
        const periphery_re_type_info& a = first.get_periphery_re_type_info()[i];
        const periphery_re_type_info& b = second.get_periphery_re_type_info()[i];
        EXPECT_EQ(a.re_type, b.re_type);
        EXPECT_EQ(a.preferred_fanin_re_type, b.preferred_fanin_re_type);
        EXPECT_EQ(a.preferred_fanout_re_type, b.preferred_fanout_re_type);
        EXPECT_EQ(a.is_src, b.is_src);
        EXPECT_EQ(a.is_sink, b.is_sink);
    }
}

}  // namespace
