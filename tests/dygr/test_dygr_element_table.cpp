// The delay builder's element table over profile dies and small dies of
// explicit tables: the rows by family, the clock rows, a type added by two
// steps, the representative lengths, the row order and the per-type
// transitive and low-power classifications.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dygr_builder_test_support.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::PROFILE_DEVICE;
using dygrtest::PROFILE_OPTIONS;
using dygrtest::family_options;

// Builds a builder over a die given as tables and inspects the element table that build_setup
// fills, without sampling any delay. One group of tests walks the profile dies family by family,
// another feeds small hand-made dies whose clock types vary, and the last reads a classification
// that the builder's constructor already makes. A test first checks that the device is ready, then
// runs build_setup, then looks rows up by type through row_of. Configuration values are
// process-wide, so the shared fixture sets them before a test creates its RUN and clears them
// afterwards.
struct RUN {
    RUN(const PROFILE_OPTIONS& o, const DYGR_DIE_TABLES& tables)
        : device(o, tables), body(device.new_body()), builder(body.get(), &options) {}
    // Declaration order matters here: the body comes from the device, and the builder takes
    // pointers to the body and the options. All three must be built before the builder and outlive
    // it, so the builder stays last.
    PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER builder;
};

// Goes through the builder's type-to-row map, where a negative index means the type has no row.
// The result points into the builder's own vector, so it must not be kept beyond the RUN or across
// a step that changes the rows.
const BUILDER::ELEMENT_INFO* row_of(const BUILDER& b, DEV_ELEMENT_ENUM type) {
    const int i = b.get_dev_elem_to_elem_idx_map()[type];
    return i < 0 ? nullptr : &b.get_element_info()[i];
}

class DygrElementTableBase : public ::testing::Test {
protected:
    void SetUp() override {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    }
    void TearDown() override { cfg_test_clear_all(); }
};

// The parameter interface is added here and not in the base, so that the plain TEST_F at the end
// can share the same configuration handling without a parameter.
class DygrElementTable : public DygrElementTableBase, public ::testing::WithParamInterface<int> {};

TEST_P(DygrElementTable, ProfileDieRowsByFamily) {
    const int base = GetParam();
    // Base 56 is reached through family 40 with an explicit base; the other bases are passed as
    // the family itself. The die tables below are chosen by base in both cases.
    const PROFILE_OPTIONS o = base == 56 ? family_options(40, 56) : family_options(base);
    RUN run(o, dygr_profile_die(base, 8, 8));
    ASSERT_TRUE(run.device.ready());
    run.builder.build_setup();
    const BUILDER& b = run.builder;
    const DYGR_ROUTE_INFO* route = run.device.die()->get_route_info();
    const std::vector<BUILDER::ELEMENT_INFO>& rows = b.get_element_info();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(static_cast<int>(rows.size()), b.get_num_cached_dev_elements());
    std::set<int> types;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BUILDER::ELEMENT_INFO& r = rows[i];
        SCOPED_TRACE(dstr_get_debug_string(r.m_re_type));
        EXPECT_TRUE(types.insert(r.m_re_type).second) << "one row per type";
        EXPECT_EQ(static_cast<int>(i), b.get_dev_elem_to_elem_idx_map()[r.m_re_type]);
        EXPECT_EQ(static_cast<int32_t>(route->get_num_element(r.m_re_type)), r.m_nelem);
        // Setup only creates the rows. An average delay that is legal at this point would mean
        // that sampling had already run.
        EXPECT_EQ(DYGR_DELAY::ILLEGAL_DYGR_DELAY, r.m_average_delay);
    }
    ASSERT_EQ(rows.size(), b.get_fanout_effect_delays().size());
    EXPECT_EQ(DYGR_DELAY(0.0f, 0.0f), b.get_fanout_effect_delays().back().back());

    const BUILDER::ELEMENT_INFO* lab_line = row_of(b, DEV_ELEMENT_LAB_LINE);
    ASSERT_NE(nullptr, lab_line);
    // Rank 0 is a source, 1 a pass-through type and 2 a sink. On base 48 a LAB line is not an end
    // point but leads on to LEIM_INPUT, hence rank 1 and a preferred fanout; elsewhere it ends the
    // route and has none.
    EXPECT_EQ(base == 48 ? 1 : 2, lab_line->m_order_rank);
    EXPECT_EQ(base == 48 ? DEV_ELEMENT_LEIM_INPUT : DEV_ELEMENT_INVALID, lab_line->m_preferred_fanout_re_type);
    if (base == 48) {
        EXPECT_EQ(nullptr, row_of(b, DEV_ELEMENT_H20));
    }
    // H24 on an 8-wide grid: representative nx - 3, maximum the span rule's.
    const BUILDER::ELEMENT_INFO* h24 = row_of(b, DEV_ELEMENT_H24);
    // A base without an H24 row skips this check silently. On the 8-wide die the representative
    // length is 8 - 3 = 5, while the maximum is not cut to the grid: a block span of 1 would give
    // 1 + 24 = 25.
    if (h24 && (base == 6 || base == 14 || base == 15 || base == 44)) {
        EXPECT_EQ(5, h24->m_representative_length);
        EXPECT_EQ(b.get_max_block_span().first + 24, h24->m_maximum_length);
    }
    const BUILDER::ELEMENT_INFO* v4 = row_of(b, DEV_ELEMENT_V4);
    if (v4) {
        EXPECT_EQ(4, v4->m_representative_length);
        EXPECT_EQ(b.get_max_wire_length(DEV_ELEMENT_V4), v4->m_maximum_length);
    }
    // The comparator orders sources, then pass-through types, then sinks.
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Row indices are sorted, not the rows, because the comparator takes indices and the
    // type-to-row map must keep matching the table.
    std::sort(order.begin(), order.end(), [&b](int x, int y) { return b.order_element_rows(x, y); });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const BUILDER::ELEMENT_INFO& p = rows[order[i - 1]];
        const BUILDER::ELEMENT_INFO& q = rows[order[i]];
        // Within one rank the type with more nodes comes first. Equal counts may stand in either
        // order, so the test asks for >= and not for a fixed sequence.
        EXPECT_TRUE(p.m_order_rank < q.m_order_rank || (p.m_order_rank == q.m_order_rank && p.m_nelem >= q.m_nelem));
    }
    const bool transitive = base == 6 || base == 51 || base == 50 || base == 42 || base == 48;
    EXPECT_EQ(transitive, b.get_transitive_re().test(DEV_ELEMENT_WIRE_MUX));
}

INSTANTIATE_TEST_SUITE_P(Families, DygrElementTable, ::testing::ValuesIn(dygr_profile_families()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "BaseFamily" + std::to_string(info.param);
                         });

// A die of LAB lines driven by LE buffers, IO_DATAIN nodes driven by LAB
// lines, and the clock types a case asks for, with a profile die's blocks.
DYGR_DIE_TABLES clock_die(const std::vector<DEV_ELEMENT_ENUM>& clock_types) {
    // Only the block data of the profile die is reused; its routing elements are left out, so that
    // the die holds just the types added below.
    const DYGR_DIE_TABLES profile = dygr_profile_die(6, 8, 8);
    DYGR_DIE_TABLES t;
    t.nx = t.ny = 8;
    t.third_dimension = profile.third_dimension;
    t.block_types = profile.block_types;
    t.blocks = profile.blocks;
    // Appends a node and returns its index, which is what an edge stores as its target. The column
    // is taken before the push, so nodes 0, 1, 2 land in columns 0, 1, 2, and the modulo keeps
    // them inside the 8-wide grid.
    auto add = [&t](DEV_ELEMENT_ENUM type) {
        DYGR_DIE_TABLES::ELEMENT e;
        e.type = type;
        e.x = static_cast<int>(t.elements.size()) % 8;
        e.y = 1;
        e.drivers.push_back(DEV_ROUTING_SWITCH_DRIVER_CAP);
        t.elements.push_back(e);
        return static_cast<unsigned>(t.elements.size() - 1);
    };
    // Moving first_redundant to the edge count after each addition keeps it one past the last
    // edge, so none of these edges counts as redundant.
    auto edge = [&t](unsigned from, unsigned to) {
        DYGR_DIE_TABLES::EDGE e;
        e.target = to;
        t.elements[from].edges.push_back(e);
        t.elements[from].first_redundant = static_cast<unsigned>(t.elements[from].edges.size());
    };
    const unsigned le = add(DEV_ELEMENT_LE_BUFFER), line = add(DEV_ELEMENT_LAB_LINE), io = add(DEV_ELEMENT_IO_DATAIN);
    edge(le, line);
    edge(line, io);
    edge(io, line);
    unsigned previous = line;
    // Each new clock node drives the one added before it, so a case lists its types from the load
    // back to the source. With LIM, BUF, LAB_CLK the chain becomes LAB_CLK to BUF to LIM to the
    // LAB line.
    for (DEV_ELEMENT_ENUM type : clock_types) {
        const unsigned c = add(type);
        edge(c, previous);
        previous = c;
    }
    return t;
}

// One die and the rows expected from it. The trailing members have defaults, so that a case names
// a fanin, family or base only where it differs from the usual.
struct CLOCK_CASE {
    const char* name;
    std::vector<DEV_ELEMENT_ENUM> clock_types;
    DEV_ELEMENT_ENUM lab_clk_fanout;
    DEV_ELEMENT_ENUM buf_fanout;  // INVALID: no BLK_CLK_BUF row
    bool lim_row;
    // The LAB_CLK row's fanin, by the clock types present and the family.
    DEV_ELEMENT_ENUM lab_clk_fanin = DEV_ELEMENT_GLOBAL_CLK_V;
    int family = 6;
    int base = 0;  // 0: the catalogue's
};

void PrintTo(const CLOCK_CASE& c, std::ostream* os) { *os << c.name; }

class DygrElementTableClocks : public DygrElementTableBase, public ::testing::WithParamInterface<CLOCK_CASE> {
public:
    const CLOCK_CASE& clock_case() const { return GetParam(); }
};

TEST_P(DygrElementTableClocks, ClockRowsFollowThePresentClockTypes) {
    const CLOCK_CASE& c = clock_case();
    RUN run(family_options(c.family, c.base), clock_die(c.clock_types));
    ASSERT_TRUE(run.device.ready());
    run.builder.build_setup();
    const BUILDER& b = run.builder;
    const BUILDER::ELEMENT_INFO* lab_clk = row_of(b, DEV_ELEMENT_LAB_CLK);
    ASSERT_NE(nullptr, lab_clk);
    EXPECT_EQ(c.lab_clk_fanout, lab_clk->m_preferred_fanout_re_type);
    EXPECT_EQ(1, lab_clk->m_sampling_method);
    EXPECT_EQ(c.lab_clk_fanin, lab_clk->m_preferred_fanin_re_type);
    const BUILDER::ELEMENT_INFO* buf = row_of(b, DEV_ELEMENT_BLK_CLK_BUF);
    if (c.buf_fanout == DEV_ELEMENT_INVALID) {
        EXPECT_EQ(nullptr, buf);
    } else {
        ASSERT_NE(nullptr, buf);
        EXPECT_EQ(c.buf_fanout, buf->m_preferred_fanout_re_type);
        EXPECT_EQ(DEV_ELEMENT_LAB_CLK, buf->m_preferred_fanin_re_type);
    }
    EXPECT_EQ(c.lim_row, row_of(b, DEV_ELEMENT_BLK_CLK_LIM) != nullptr);

    // IO_DATAIN is a fixed row and a periphery record: one row, the record's (id sampling, a source).
    int io_rows = 0;
    // Adds one for each row of the type, so a row added twice shows up as 2 even though the index
    // map could point at only one of them.
    for (const BUILDER::ELEMENT_INFO& r : b.get_element_info()) io_rows += r.m_re_type == DEV_ELEMENT_IO_DATAIN;
    EXPECT_EQ(1, io_rows);
    const BUILDER::ELEMENT_INFO* io = row_of(b, DEV_ELEMENT_IO_DATAIN);
    ASSERT_NE(nullptr, io);
    EXPECT_EQ(1, io->m_sampling_method);
    EXPECT_EQ(DEV_ELEMENT_LAB_LINE, io->m_preferred_fanin_re_type);
    EXPECT_EQ(0, io->m_order_rank);
}

// The buffer's fanout depends on whether BLK_CLK_LIM is present: with it the buffer leads there,
// without it to the LAB line. The last two cases change only the LAB_CLK fanin, one by an extra
// clock type on the die and one by the family.
INSTANTIATE_TEST_SUITE_P(
    Cases, DygrElementTableClocks,
    ::testing::Values(
        CLOCK_CASE{"NoClockBuffer", {DEV_ELEMENT_LAB_CLK}, DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_INVALID, false},
        CLOCK_CASE{"BufferWithoutLim", {DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_CLK}, DEV_ELEMENT_BLK_CLK_BUF,
                   DEV_ELEMENT_LAB_LINE, false},
        CLOCK_CASE{"BufferAndLim", {DEV_ELEMENT_BLK_CLK_LIM, DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_CLK},
                   DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_BLK_CLK_LIM, true},
        CLOCK_CASE{"RowClockBufferFeedsLabClk", {DEV_ELEMENT_SCLK_TO_ROWCLK_BUF, DEV_ELEMENT_LAB_CLK},
                   DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_INVALID, false, DEV_ELEMENT_SCLK_TO_ROWCLK_BUF},
        CLOCK_CASE{"HorizontalGlobalClockOnInternal40", {DEV_ELEMENT_LAB_CLK}, DEV_ELEMENT_LAB_LINE,
                   DEV_ELEMENT_INVALID, false, DEV_ELEMENT_GLOBAL_CLK_H, 40, 56}),
    [](const ::testing::TestParamInfo<CLOCK_CASE>& info) { return std::string(info.param.name); });

TEST_F(DygrElementTableBase, LowPowerTypesFollowDescriptorKey31) {
    for (bool low_power : {false, true}) {
        PROFILE_OPTIONS o = family_options(6);
        o.low_power = low_power;
        RUN run(o, dygr_profile_die(6, 8, 8));
        ASSERT_TRUE(run.device.ready());
        // Read without build_setup, so the constructor alone must have made this classification.
        // The LAB_LINE check below guards against the option marking types other than the block
        // itself.
        EXPECT_EQ(low_power, run.builder.get_low_power_re().test(DEV_ELEMENT_LAB));
        EXPECT_EQ(low_power, run.builder.has_low_power_mode());
        EXPECT_FALSE(run.builder.get_low_power_re().test(DEV_ELEMENT_LAB_LINE));
    }
}

}  // namespace
