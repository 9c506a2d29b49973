// The PCS data-rate computations of Veltor V and Simbra V over a current
// device with limits set in its timing model, the width tables, and the
// eleven getters bound by name, with their debug lines captured.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_bound_getter.h"
#include "rbc_catalogue_device.h"
#include "rbc_settings_auto.h"
#include "rbc_simbrav_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

using rbctest::error_of;
using rbctest::FIXTURE;
using RANGES = RBC_LEGAL_RANGES<BIG_TIME>;

// The source name expected from an internal error's file(), written without an extension. The
// missing PMA limit test compares it exactly, so it has to change together with that module's
// path.
constexpr const char* k_w5_source = "db/rbc/rbc_veltorv_hssi_pcs_data_rate_check";

// A limit of the model at the nodes given (the rest 0), index 0.
void limit(FIXTURE& f, int32_t kind, std::initializer_list<int32_t> nodes, int32_t value) {
    // The array starts at zero, so an entry given three nodes differs from one that adds a fourth:
    // {309, 316, 324} and {309, 316, 324, 237} are separate limits. Nodes go in by position, and
    // the list must hold at most DTM_NODE_COUNT of them. In the tests below, kind 769 holds upper
    // limits and kind 500 lower ones. Entries starting with 309 are PCS clocks in kHz (250000 is
    // 250 MHz), and those starting with 308 are PMA rates in kbps (12500000 is 12.5 Gbps).
    int32_t n[DTM_NODE_COUNT] = {};
    int k = 0;
    for (int32_t x : nodes) n[k++] = x;
    f.timing.set_integer_node_delay(static_cast<DTM_ENUM>(kind), 0, n, value);
}

// A range as its two ends in the unit's text ("600.0 Mbps").
std::string text(const std::pair<BIG_TIME, BIG_TIME>& r, BIG_TIME::TIME_UNIT unit) {
    // The temporaries behind both c_str() calls live until the end of the full expression, and the
    // result is a std::string of its own, so no pointer outlives its text.
    return std::string(r.first.to_string_without_unit(unit, 4, true).c_str()) + ".." +
           r.second.to_string_without_unit(unit, 4, true).c_str();
}
// Keeps the order of the ranges, so a comparison with an expected list also checks the order in
// which they were appended.
std::vector<std::string> texts(const RANGES& v, BIG_TIME::TIME_UNIT unit) {
    std::vector<std::string> out;
    for (const auto& r : v) out.push_back(text(r, unit));
    return out;
}

// The text, source and line of the internal error `f` ends in.
struct REPORT {
    std::string text, file;
    int line = 0;
};
// Runs `f` and copies the details out of the exception before it goes away. An `f` that returns
// normally gives an empty REPORT, which then fails a comparison with an expected text. An
// exception of another type passes through.
template <class F>
REPORT report_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return {e.text(), e.file(), e.line()};
    }
    return {};
}

// Searches the catalogue for a part of the family that `accept` agrees to, so the catalogue must
// be loaded first. A failed search is recorded with EXPECT_NE, which does not stop the test:
// DEV_PART_INVALID is still returned to the caller.
DEV_PART_ENUM part_where(int32_t family, const std::function<bool(const DEV_PART_MANAGER&, DEV_PART_ENUM)>& accept) {
    const DEV_PART_ENUM p = rbctest::find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM part) {
        return static_cast<int32_t>(m.get_family_of(part)) == family && accept(m, part);
    });
    EXPECT_NE(p, DEV_PART_INVALID) << "no such part of family " << family;
    return p;
}
// Narrows the search to one family variant, for tests whose outcome depends on the variant and not
// on a particular part name.
DEV_PART_ENUM part_of_variant(int32_t family, int32_t variant) {
    return part_where(family, [&](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
        return static_cast<int32_t>(m.get_family_variant_of(p)) == variant;
    });
}

// ---- width tables ------------------------------------------------------------

struct WIDTH_CASE {
    const char* name;
    int (*function)(int);
    int argument;
    int width;          // 0: the internal error
    // Compared with the error's text when width is 0; rows with a width leave it empty.
    const char* error;
};

// Checks the lookups that turn a width into a timing node or an enum code into a width. The two
// families refuse different widths: PMA 80 is an error for w5 and node 318 for q5, while PLD 50 is
// an error for q5. The 10G transmit and receive tables also number their codes differently, so a
// code cannot be carried from one to the other.
TEST(PcsDataRateWidths, TablesAndTheirErrors) {
    const WIDTH_CASE cases[] = {
        {"w5 PMA 8", get_w5_pma_width_node, 8, 311, ""},
        {"w5 PMA 64", get_w5_pma_width_node, 64, 317, ""},
        {"w5 PMA 50", get_w5_pma_width_node, 50, 0, "Invalid PMA width"},
        {"w5 PMA 80", get_w5_pma_width_node, 80, 0, "Invalid PMA width"},
        {"w5 PLD 67", get_w5_pld_width_node, 67, 328, ""},
        {"w5 PLD 80", get_w5_pld_width_node, 80, 0, "Invalid PLD width"},
        {"q5 PMA 80", get_q5_pma_width_node, 80, 318, ""},
        {"q5 PMA 32", get_q5_pma_width_node, 32, 0, "Invalid PMA width"},
        {"q5 PMA 40", get_q5_pma_width_node, 40, 0, "Invalid PMA width"},
        {"q5 PLD 32", get_q5_pld_width_node, 32, 323, ""},
        {"q5 PLD 40", get_q5_pld_width_node, 40, 324, ""},
        {"q5 PLD 80", get_q5_pld_width_node, 80, 329, ""},
        {"q5 PLD 50", get_q5_pld_width_node, 50, 0, "Invalid PLD width"},
        {"10G TX PMA 4", get_w5_10g_tx_pma_width, 4, 64, ""},
        {"10G TX PMA 2", get_w5_10g_tx_pma_width, 2, 0, "Invalid CDB_HD_PCS10G_TX_CHNL_GB_TX_WIDTH_ENUM"},
        {"10G TX PLD 3", get_w5_10g_tx_pld_width, 3, 67, ""},
        {"10G TX PLD 6", get_w5_10g_tx_pld_width, 6, 0, "Invalid CDB_HD_PCS10G_TX_CHNL_GB_TX_WIDTH_ENUM"},
        {"10G RX PMA 0", get_w5_10g_rx_pma_width, 0, 40, ""},
        {"10G RX PMA 3", get_w5_10g_rx_pma_width, 3, 0, "Invalid CDB_HD_PCS10G_RX_CHNL_GB_RX_WIDTH_ENUM"},
        {"10G RX PLD 5", get_w5_10g_rx_pld_width, 5, 66, ""},
        {"10G RX PLD -1", get_w5_10g_rx_pld_width, -1, 0, "Invalid CDB_HD_PCS10G_RX_CHNL_GB_RX_WIDTH_ENUM"},
    };
    for (const WIDTH_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero works as the marker for an expected error because no row expects a width of 0.
        if (c.width) {
            EXPECT_EQ(c.function(c.argument), c.width);
        } else {
            EXPECT_EQ(error_of([&] { c.function(c.argument); }), c.error);
        }
    }
    // PLD widths: the data width times the (de)serializer factors.
    EXPECT_EQ(get_w5_8g_tx_pld_width(3, 1), 40);
    // Here code 1 is a data width of 10 and the second argument gives a factor of 4, so 10 x 4 =
    // 40. The line above reaches the same 40 as 20 x 2, from data width code 3 and factor code 1.
    EXPECT_EQ(get_w5_8g_tx_pld_width(1, 2), 40);
    // Receive factor codes differ from the transmit ones: 2 doubles here (16 x 2 = 32), whereas 2
    // multiplies by four in the transmit call above. On the next line code 3 gives 8 x 4 = 32.
    EXPECT_EQ(get_w5_8g_rx_pld_width(2, 2), 32);
    EXPECT_EQ(get_w5_8g_rx_pld_width(0, 3), 32);
    // The q5 functions take two factor codes. Transmit (3, 1, 1) doubles twice, 20 x 2 x 2 = 80,
    // and (3, 2, 0) leaves the 20 unchanged; on receive the same (3, 2, 0) gives 20 x 2 = 40.
    EXPECT_EQ(get_q5_8g_tx_pld_width(3, 1, 1), 80);
    EXPECT_EQ(get_q5_8g_tx_pld_width(3, 2, 0), 20);
    EXPECT_EQ(get_q5_8g_rx_pld_width(3, 2, 0), 40);
    EXPECT_EQ(error_of([] { get_w5_8g_tx_pld_width(4, 0); }), "Invalid CDB_HD_PCS8G_DIGI_TX_PMA_DW_ENUM");
    EXPECT_EQ(error_of([] { get_q5_8g_rx_pld_width(-1, 0, 0); }), "Invalid CDB_HD_PCS8G_DIGI_RX_PMA_DW_ENUM");
    // Rows are the two arguments and the expected node. The second argument matters for 7: with 1
    // it gives node 150, with 3 it falls to 399, the node also given for the pair 2 and 1.
    const int protocol_nodes[][3] = {{0, 0, 143}, {1, 5, 144}, {7, 1, 150}, {8, 2, 151}, {7, 3, 399}, {2, 1, 399}};
    for (const auto& c : protocol_nodes) EXPECT_EQ(get_q5_protocol_node(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

// ---- Veltor V range ----------------------------------------------------------

// A Veltor V device over a production part of a variant outside 13 to 17,
// with a PMA limit of 12.5 Gbps.
struct W5 : ::testing::Test {
    // Runs before each test of this fixture, ahead of the part searches in the test bodies, which
    // read the catalogue.
    void SetUp() override { rbctest::load_catalogue(); }
    // Variant 7 keeps the PMA lookup on the entry {308, 373}; most variants from 13 to 17 take the
    // one with node 379 instead.
    static DEV_PART_ENUM plain_part() { return part_of_variant(48, 7); }
};

// With the Gen3 override the PCS limit is read at the nodes for width 32 on both sides plus node
// 144, although the call passes 16, 20 and no PCIe. The result is 250000 kHz x 32 = 8000000 kbps,
// below the PMA's 12500000, so the range ends at 8000 Mbps. The debug lines show the caller's
// widths first and the replacement afterwards.
TEST_F(W5, Gen3WidthsAreCheckedAndPrintedAsGivenThenComputedAt32) {
    FIXTURE f(48, plain_part());
    limit(f, 769, {309, 315, 323, 144}, 250000);
    limit(f, 769, {309, 313, 322, 237}, 1);  // the widths' own entry, not asked
    limit(f, 769, {308, 373}, 12500000);
    // The first member asks for Gen3, the second for the 12.8 Gbps limit and the third for the
    // 14.1 Gbps limit, as the later tests use them.
    const RBC_PCS_DATA_RATE_OVERRIDES gen3 = {true, false, false};
    MSG_CAPTURE capture;
    RANGES v;
    get_w5_pcs_data_rate_range(true, false, 16, 20, false, &v, BIG_TIME::MEGABPS, &gen3, false);
    const std::vector<std::string> lines = {"get_w5_pcs_data_rate_range",
                                            "\tis_8g          = TRUE",
                                            "\tis_pcie_g1_g2  = FALSE",
                                            "\tpma_width      = 16",
                                            "\tpld_width      = 20",
                                            "\tis_low_latency = FALSE",
                                            "\t==== PMA width overriden to 32 for Gen3",
                                            "\t==== max_freq_pcs (based on purely PCS limits) = 250000",
                                            "\t==== max_data_rate_pcs (based on purely PCS limits) = 8000000",
                                            "\t==== max_data_rate_pma (based on purely PMA limits) = 12500000"};
    // The whole list is compared, so a line added, dropped or moved in the computation fails here.
    EXPECT_EQ(capture.debug_lines(), lines);
    EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), std::vector<std::string>({"600.0..8000.0"}));
    // The widths are looked up even when the override replaces them.
    EXPECT_EQ(error_of([&] { get_w5_pcs_data_rate_range(true, false, 12, 20, false, &v, BIG_TIME::MEGABPS, &gen3, false); }),
              "Invalid PMA width");
}

// One call of the w5 range function with the two limits its model holds. The widths serve twice:
// as arguments, and to find the nodes under which the PCS limit is stored.
struct W5_CASE {
    const char* name;
    int pma_width, pld_width;
    bool pcie, low_latency, alt;
    int32_t pcs_node4;  // the fourth node of the PCS entry (0: none)
    int32_t pcs, pma;   // the model's limits (DTM_ILLEGAL_DELAY: no entry)
    RBC_PCS_DATA_RATE_OVERRIDES overrides;
    BIG_TIME::TIME_UNIT unit;
    const char* range;  // "" when nothing is appended
};

// The upper end is the smaller of PCS clock x PMA width and the PMA limit: 400000 kHz x 20 gives
// 8000 Mbps, while 400000 x 40 = 16000 is cut to the PMA's 12500. The lower end is 600 Mbps. In
// MHz both ends are halved, so 100001 x 10 = 1000010 kbps reads 500.005. The 12.8 Gbps override
// takes effect at a PMA limit of exactly 12500000 and leaves 12500001 alone.
TEST_F(W5, RangesByPathOverrideAndUnit) {
    const W5_CASE cases[] = {
        {"8G latency node 237", 20, 20, false, false, false, 237, 400000, 12500000, {}, BIG_TIME::MEGABPS,
         "600.0..8000.0"},
        {"low latency node 238", 20, 20, false, true, false, 238, 300000, 12500000, {}, BIG_TIME::MEGABPS,
         "600.0..6000.0"},
        {"PCIe Gen1/2 node 144", 10, 20, true, false, false, 144, 250000, 12500000, {}, BIG_TIME::MEGABPS,
         "600.0..2500.0"},
        {"odd upper limit in MHz halved down", 10, 10, false, false, false, 237, 100001, 12500000, {},
         BIG_TIME::MEGAHERTZ, "300.0..500.005"},
        {"12.8 Gbps at exactly 12.5", 40, 40, false, false, false, 237, 400000, 12500000, {false, true, false},
         BIG_TIME::MEGABPS, "600.0..12800.0"},
        {"12.8 Gbps not above 12.5", 40, 40, false, false, false, 237, 400000, 12500001, {false, true, false},
         BIG_TIME::MEGABPS, "600.0..12500.001"},
        {"PCS limit missing", 20, 20, false, false, false, 237, DTM_ILLEGAL_DELAY, 12500000, {}, BIG_TIME::MEGABPS,
         ""},
        {"PCS limit negative", 20, 20, false, false, false, 237, -5, 12500000, {}, BIG_TIME::MEGABPS, ""},
        {"alternative latency node 377", 20, 40, false, false, true, 377, 300000, 12500000, {}, BIG_TIME::MEGABPS,
         "600.0..6000.0"},
    };
    for (const W5_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so a limit stored for one case cannot answer the lookup of
        // the next. That matters most for the case with no PCS entry.
        FIXTURE f(48, plain_part());
        // DTM_ILLEGAL_DELAY is what a lookup without an entry yields, so that case is made by
        // storing nothing. The negative case does store its value; both leave the output empty
        // without an error.
        if (c.pcs != DTM_ILLEGAL_DELAY)
            limit(f, 769, {309, get_w5_pma_width_node(c.pma_width), get_w5_pld_width_node(c.pld_width), c.pcs_node4},
                  c.pcs);
        limit(f, 769, {308, 373}, c.pma);
        RANGES v;
        get_w5_pcs_data_rate_range(true, c.pcie, c.pma_width, c.pld_width, c.low_latency, &v, c.unit, &c.overrides,
                                   c.alt);
        // An empty range text stands for an empty list, not for a list holding one empty string.
        EXPECT_EQ(texts(v, c.unit), *c.range ? std::vector<std::string>{c.range} : std::vector<std::string>{});
    }
}

// On the 10G path the PCS entry ends after the two width nodes. In the first block 300000 kHz x 40
// = 12000 Mbps exceeds the PMA's 11000, so the PMA limit decides.
TEST_F(W5, TenGigabitPathHasNoFourthNodeAndHighSpeedVariantsAsk379) {
    {
        FIXTURE f(48, plain_part());
        limit(f, 769, {309, 316, 324}, 300000);
        limit(f, 769, {308, 373}, 11000000);
        RANGES v;
        get_w5_pcs_data_rate_range(false, false, 40, 40, false, &v, BIG_TIME::MEGABPS, nullptr, false);
        EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), std::vector<std::string>({"600.0..11000.0"}));
    }
    // Both PMA entries are stored with different values so that the result tells which one was
    // read: 14000 comes from the entry with node 379, 11000 from the one without. Variant 15 lies
    // inside the span but still reads the plain entry, so the variants cannot be tested as one
    // continuous interval. The PCS side allows 400000 x 40 = 16000 and never decides.
    for (int32_t variant : {13, 14, 15, 16, 17}) {
        SCOPED_TRACE(variant);
        FIXTURE f(48, part_of_variant(48, variant));
        limit(f, 769, {309, 316, 324}, 400000);
        limit(f, 769, {308, 373}, 11000000);
        limit(f, 769, {308, 373, 379}, 14000000);
        RANGES v;
        get_w5_pcs_data_rate_range(false, false, 40, 40, false, &v, BIG_TIME::MEGABPS, nullptr, false);
        EXPECT_EQ(texts(v, BIG_TIME::MEGABPS),
                  std::vector<std::string>({variant == 15 ? "600.0..11000.0" : "600.0..14000.0"}));
    }
}

// The third override sets the PMA limit to 14.1 Gbps on a qualifying part. It replaces the model's
// value and does not take the larger one: with 15000 in the model the range ends at 14100. The
// 12.5 in the debug line is therefore not the model's limit. Parts that do not qualify keep 15000,
// and each prints the reason that excluded it.
TEST_F(W5, FourteenGigabitRaiseOnQualifyingDevicesOnly) {
    struct CASE {
        const char* name;
        const char* part;  // null: a part of another speed grade
        const char* line;
        const char* range;
    } cases[] = {
        {"qualifying, above the model", "VELTORVGX01_UFBGA484_C2",
         "\t==== max_data_rate_pma - overriden from 12.5Gbps to 14.1Gbps for Vesk2 PMA Screened parts",
         "600.0..14100.0"},
        {"not an ES part", "VELTORVGX01_UFBGA484_C3", "\tNot an ES device ", "600.0..15000.0"},
        {"not a GX variant", "VELTORVGX01_UFBGA484_C4", "\tNot a GX device ", "600.0..15000.0"},
        {"not a -2 grade", nullptr, "\tNot a -2 transceiver device", "600.0..15000.0"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // No name: a part of speed grade 2, 3, 4 or 4L.
        FIXTURE f(48, c.part ? dstr_get_dev_part_enum_by_string(c.part) : plain_part());
        limit(f, 769, {309, 316, 324}, 400000);
        limit(f, 769, {308, 373}, 15000000);
        // The 12.8 Gbps override is on as well, but it has no effect here because the model's PMA
        // limit is 15000000 and not 12500000.
        const RBC_PCS_DATA_RATE_OVERRIDES raise = {false, true, true};
        MSG_CAPTURE capture;
        RANGES v;
        get_w5_pcs_data_rate_range(false, false, 40, 40, false, &v, BIG_TIME::MEGABPS, &raise, false);
        // Looks for one line among those captured, as the function also prints its arguments and
        // limits.
        EXPECT_TRUE(capture.has_debug(c.line));
        EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), std::vector<std::string>({c.range}));
    }
}

// In the alternative latency mode with widths 20 and 40, this part uses a PCS limit of 495000 kHz
// in place of a model entry: 495000 x 20 = 9900 Mbps, under the PMA's 12500. Another part in the
// same mode finds no entry and appends nothing.
TEST_F(W5, DesignatedPartGets495000KhzWithoutAModelEntry) {
    const DEV_PART_ENUM designated = static_cast<DEV_PART_ENUM>(RBC_W5_ALT_LATENCY_495000_KHZ_PART);
    // Ties the number constant to its part name. If the catalogue numbered the part differently,
    // the test would stop here instead of running on the wrong part.
    ASSERT_EQ(dstr_get_dev_part_enum_by_string(RBC_W5_ALT_LATENCY_495000_KHZ_PART_NAME), designated);
    for (DEV_PART_ENUM part : {designated, plain_part()}) {
        FIXTURE f(48, part);
        limit(f, 769, {308, 373}, 12500000);
        RANGES v;
        get_w5_pcs_data_rate_range(true, false, 20, 40, false, &v, BIG_TIME::MEGABPS, nullptr, true);
        EXPECT_EQ(texts(v, BIG_TIME::MEGABPS),
                  part == designated ? std::vector<std::string>{"600.0..9900.0"} : std::vector<std::string>{});
        // Other widths, or the mode off, take the model's (missing) entry.
        v.clear();
        get_w5_pcs_data_rate_range(true, false, 20, 20, false, &v, BIG_TIME::MEGABPS, nullptr, true);
        // Appends to the same `v` as the call before, so a single check for empty covers both.
        get_w5_pcs_data_rate_range(true, false, 20, 40, false, &v, BIG_TIME::MEGABPS, nullptr, false);
        EXPECT_TRUE(v.empty());
    }
}

// Separates the two ways of having no result. A PMA limit that is missing or negative, a unit
// other than MHz or Mbps, and a missing current device are internal errors; a device without
// timing information returns quietly with nothing appended.
TEST_F(W5, InternalErrorsAndMissingTimingInformation) {
    {
        FIXTURE f(48, plain_part());
        // The PCS limit is present and usable, so the errors that follow can be put down to the
        // PMA limit.
        limit(f, 769, {309, 314, 322, 237}, 400000);
        RANGES v;
        // Captures by reference, so the same call sees the limit stored between its two uses.
        auto call = [&] { get_w5_pcs_data_rate_range(true, false, 20, 20, false, &v, BIG_TIME::MEGABPS, nullptr, false); };
        const REPORT missing = report_of(call);
        EXPECT_EQ(missing.text, "max_data_rate_pma != DTM_ILLEGAL_DELAY");
        EXPECT_EQ(missing.file, k_w5_source);
        limit(f, 769, {308, 373}, -1);
        EXPECT_EQ(report_of(call).text, "max_data_rate_pma >= 0");
        // The PMA limit is still -1 here, yet the unit is what gets reported: the unit is checked
        // before the PMA limit.
        EXPECT_EQ(error_of([&] { get_w5_pcs_data_rate_range(true, false, 20, 20, false, &v, BIG_TIME::GIGABPS,
                                                            nullptr, false); }),
                  "time_unit == BIG_TIME::MEGAHERTZ ||time_unit == BIG_TIME::MEGABPS");
        EXPECT_TRUE(v.empty());
    }
    {
        // The last argument leaves the device without timing information. Both families' functions
        // must accept that and return with `v` untouched.
        FIXTURE f(48, plain_part(), true, false);
        RANGES v;
        get_w5_pcs_data_rate_range(true, false, 20, 40, false, &v, BIG_TIME::MEGABPS, nullptr, false);
        get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &v, BIG_TIME::MEGABPS, false, false, false, false);
        EXPECT_TRUE(v.empty());
    }
    // The fixtures of the blocks above are destroyed by now, so there is no current device.
    // Keeping one of them alive to this point would change the outcome.
    RANGES v;
    EXPECT_EQ(error_of([&] { get_w5_pcs_data_rate_range(true, false, 20, 20, false, &v, BIG_TIME::MEGABPS, nullptr,
                                                        false); }),
              "device != 0");
    EXPECT_EQ(error_of([&] { get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &v, BIG_TIME::MEGAHERTZ, false,
                                                        false, false, false); }),
              "device != 0");
}

// ---- Simbra V ranges -----------------------------------------------------------

struct Q5 : ::testing::Test {
    void SetUp() override { rbctest::load_catalogue(); }
};

// In PMA-direct mode the function appends two ranges, the PMA's own and then the one limited by
// the PCS. The PMA range runs from the kind 500 entry to the kind 769 entry, 1000 to 6000 Mbps.
// The second has the same lower end and stops at 250000 kHz x 20 = 5000. In MHz all four ends are
// halved.
TEST_F(Q5, PmaDirectAppendsThePmaRangeFirstAndANegativePcsLimitStops) {
    FIXTURE f(8, part_of_variant(8, 7));
    limit(f, 500, {308, 314, 250}, 1000000);
    limit(f, 769, {308, 314, 250}, 6000000);
    limit(f, 769, {309, 314, 322, 250}, 250000);
    RANGES v;
    get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &v, BIG_TIME::MEGABPS, false, false, false, false);
    EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), std::vector<std::string>({"1000.0..6000.0", "1000.0..5000.0"}));
    v.clear();
    get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &v, BIG_TIME::MEGAHERTZ, false, false, false, false);
    EXPECT_EQ(texts(v, BIG_TIME::MEGAHERTZ), std::vector<std::string>({"500.0..3000.0", "500.0..2500.0"}));
    // Replaces the stored limit under the same nodes. The PMA range has already been appended when
    // the negative PCS limit ends the computation, so one range remains.
    limit(f, 769, {309, 314, 322, 250}, -3);
    v.clear();
    get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &v, BIG_TIME::MEGABPS, false, false, false, false);
    EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), std::vector<std::string>({"1000.0..6000.0"}));
    // An unusable PMA range appends nothing.
    limit(f, 500, {308, 314, 250}, -1);
    v.clear();
    get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &v, BIG_TIME::MEGABPS, false, false, false, false);
    EXPECT_TRUE(v.empty());
}

// Covers limits that are fixed in the code and stand in for the model's PCS result. The model
// allows 400000 kHz, so width 20 would give 8000 Mbps: the 6.6 Gbps option lowers that to 6600,
// except at latency node 239. At 203.125 MHz, width 16 gives 3250 and width 20 gives 4062.5. The
// 500 MHz option raises width 10 from 4000 to 5000. The 6144 point is a range of its own with
// equal ends, added for family 17 and not for family 8.
TEST_F(Q5, FixedLimitsAndTheTornalVPoint) {
    struct CASE {
        const char* name;
        int family, pma_width, protocol_node, latency_node, pma_node, pld_node;
        // The four switches in the order the function takes them after the unit: 6.6 Gbps, 203.125
        // MHz, 500 MHz and the 6144 point.
        bool g6p6, m203, raise500, point;
        std::vector<std::string> ranges;
    } cases[] = {
        {"6.6 Gbps at 20/40", 8, 20, 143, 237, 314, 324, true, false, false, false, {"600.0..6600.0"}},
        {"6.6 Gbps not at node 239", 8, 20, 143, 239, 314, 324, true, false, false, false, {"600.0..8000.0"}},
        {"203.125 MHz at 16/16", 8, 16, 143, 237, 313, 321, false, true, false, false, {"600.0..3250.0"}},
        {"203.125 MHz at 20/20", 8, 20, 143, 238, 314, 322, false, true, false, false, {"600.0..4062.5"}},
        {"500 MHz for PCIe width 10", 8, 10, 144, 237, 312, 320, false, false, true, false, {"600.0..5000.0"}},
        {"6144 point on Tornal V", 17, 20, 143, 237, 314, 322, false, false, false, true,
         {"600.0..8000.0", "6144.0..6144.0"}},
        {"no point on Simbra V", 8, 20, 143, 237, 314, 322, false, false, false, true, {"600.0..8000.0"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        FIXTURE f(c.family, part_of_variant(c.family, 7));
        limit(f, 500, {308, c.pma_node}, 600000);
        limit(f, 769, {308, c.pma_node}, 10000000);
        limit(f, 769, {309, c.pma_node, c.pld_node, c.protocol_node}, 400000);
        RANGES v;
        get_q5_pcs_data_rate_range(false, c.pma_width, c.protocol_node, c.latency_node, c.pma_node, c.pld_node, &v,
                                   BIG_TIME::MEGABPS, c.g6p6, c.m203, c.raise500, c.point);
        EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), c.ranges);
    }
    // Repeats the family 17 case in MHz to show that the extra point is halved like the range
    // before it: 8000 becomes 4000 and 6144 becomes 3072.
    FIXTURE f(17, part_of_variant(17, 7));
    limit(f, 500, {308, 314}, 600000);
    limit(f, 769, {308, 314}, 10000000);
    limit(f, 769, {309, 314, 322, 143}, 400000);
    RANGES v;
    get_q5_pcs_data_rate_range(false, 20, 143, 237, 314, 322, &v, BIG_TIME::MEGAHERTZ, false, false, false, true);
    EXPECT_EQ(texts(v, BIG_TIME::MEGAHERTZ), std::vector<std::string>({"300.0..4000.0", "3072.0..3072.0"}));
}

// ---- the getters, bound by name --------------------------------------------------

using rbctest::bound_getter;
using rbctest::FLAGS;
using rbctest::RECORD;

// Builds the full name under which a getter is bound. The family appears on both sides of the
// check name, and a name that differs in any character finds no getter.
std::string w5(const std::string& check) { return "rbc_get_veltorv_hssi_" + check + "_veltorv_hssi_config_legal_values"; }
std::string q5(const std::string& check) { return "rbc_get_simbrav_hssi_" + check + "_simbrav_hssi_config_legal_values"; }

// A record of a time and n - 1 integers, all valid, with the values given
// from position 1.
RECORD w5_record(int n, std::initializer_list<int32_t> values) {
    // Position 0 holds the time and is given no value here, only its valid mark. Positions without
    // a value in the list stay integers and are marked valid too, so a test clears the marks it
    // wants absent afterwards. The list may have at most n - 1 values.
    std::vector<std::string> kinds(1, "time");
    kinds.resize(n, "int");
    RECORD r(kinds);
    int k = 1;
    for (int32_t v : values) r.set_int(k++, v);
    for (int i = 0; i < n; ++i) r.set_valid(i, 1);
    return r;
}

// Calls a getter through its bound name with the arguments these tests do not use left null. The
// getter appends to `v` and does not clear it; the return value is its answer, which is separate
// from whether a range was appended.
bool call(const std::string& name, const RECORD& r, const FLAGS& flags, RANGES* v, int32_t flow = 0) {
    return bound_getter(name)(flow, r.data(), nullptr, nullptr, flags.bytes, nullptr, v);
}

// A Veltor V device whose model answers every 8G, 10G and direct width used
// below: PCS 250 MHz at node 237 and 300 MHz at 238, PMA 12.5 Gbps.
struct W5_DEVICE {
    // The clocks differ by path so that a result shows which entry was read. At width 20, node 237
    // gives 5000 Mbps, node 238 gives 6000 and node 144 gives 4000, all below the 12500 of the
    // PMA. The entry without a fourth node serves the 10G path.
    W5_DEVICE() : f(48, part_of_variant(48, 7)) {
        for (int32_t pma : {311, 312, 313, 314, 315, 316, 317})
            for (int32_t pld : {319, 320, 321, 322, 323, 324, 325, 326, 327, 328}) {
                limit(f, 769, {309, pma, pld, 237}, 250000);
                limit(f, 769, {309, pma, pld, 238}, 300000);
                limit(f, 769, {309, pma, pld, 144}, 200000);
                limit(f, 769, {309, pma, pld}, 300000);
            }
        limit(f, 769, {308, 373}, 12500000);
    }
    FIXTURE f;
};

// The answer and the ranges are expected separately because they do not follow from each other: a
// getter may compute a range and answer false, or answer true and append nothing.
struct GETTER_CASE {
    const char* name;
    std::string getter;
    // Counts the time at position 0 as well, so it is one more than the integers in `record`.
    int values;
    std::vector<int32_t> record;  // values from position 1
    std::vector<int> invalid;     // positions whose valid byte is clear
    FLAGS flags;
    bool answer;
    std::vector<std::string> ranges;
};

// Three outcomes recur. A getter that does not apply answers false and appends 1.0..1000000.0; one
// that applies but refuses the mode or protocol may append nothing; the others append computed
// ranges. For example, RX PCS 10G takes width 32 at 300 MHz, 9600 Mbps, and as a receive getter
// reports 300.0..4800.0 in MHz. Clearing the valid byte at position 10 of that same record turns
// the result into the full range.
TEST(PcsDataRateGetters, VeltorVCases) {
    rbctest::load_catalogue();
    const std::string full_mbps = "1.0..1000000.0";
    const GETTER_CASE cases[] = {
        {"flag 2 alone", w5("8g_tx_pcs_basic_data_rate"), 8, {0, 0, 2, 3, 0, 0, 0}, {}, FLAGS{2}, false, {full_mbps}},
        {"flag 1 alone changes nothing", w5("8g_tx_pcs_basic_data_rate"), 8, {0, 0, 2, 3, 0, 0, 0}, {}, FLAGS{1},
         true, {"600.0..5000.0"}},
        {"flag 2 on receive in MHz", w5("8g_rx_pcs_basic_data_rate"), 8, {0, 0, 2, 3, 0, 0, 0}, {}, FLAGS{2}, false,
         {"1.0..1000000.0"}},
        {"mode 2 answers first", w5("8g_tx_pcs_pcie_data_rate"), 6, {2, 20, 0, 3, 0}, {1}, FLAGS{0}, false, {}},
        {"mode 1: TX basic true, empty", w5("8g_tx_pcs_basic_data_rate"), 8, {1, 0, 2, 3, 0, 0, 0}, {}, FLAGS{}, true,
         {}},
        {"mode 1: RX basic false", w5("8g_rx_pcs_basic_data_rate"), 8, {1, 0, 2, 3, 0, 0, 0}, {}, FLAGS{}, false, {}},
        {"mode 1: RX PCIe false", w5("8g_rx_pcs_pcie_data_rate"), 7, {1, 0, 0, 3, 0, 0}, {}, FLAGS{}, false, {}},
        {"mode 1: TX PCIe over the direct width", w5("8g_tx_pcs_pcie_data_rate"), 6, {1, 20, 2, 3, 0}, {}, FLAGS{},
         true, {"600.0..5000.0"}},
        {"TX basic with a PCIe protocol", w5("8g_tx_pcs_basic_data_rate"), 8, {0, 0, 1, 3, 0, 0, 0}, {}, FLAGS{},
         false, {}},
        {"TX PCIe Gen1/2", w5("8g_tx_pcs_pcie_data_rate"), 6, {0, 0, 1, 1, 0}, {}, FLAGS{}, true, {"600.0..2000.0"}},
        {"10G TX flags 3 and 4: two ranges", w5("10g_tx_pcs_data_rate"), 6, {2, 0, 0, 1, 1}, {}, FLAGS{3, 4}, true,
         {"600.0..12000.0", "600.0..12000.0"}},
        {"10G RX in MHz", w5("10g_rx_pcs_data_rate"), 5, {2, 0, 0, 0}, {}, FLAGS{}, true, {"300.0..6000.0"}},
        {"10G RX with mode 0", w5("10g_rx_pcs_data_rate"), 5, {0, 0, 0, 0}, {}, FLAGS{}, false, {}},
        {"TX PCS computes, answers false", w5("tx_pcs_data_rate"), 11, {0, 0, 2, 3, 1, 0, 0, 0, 0, 0}, {}, FLAGS{},
         false, {"600.0..6000.0"}},
        {"TX PCS valid config answers true", w5("tx_pcs_data_rate_valid_config"), 11, {0, 0, 2, 3, 1, 0, 0, 0, 0, 0},
         {}, FLAGS{}, true, {"600.0..6000.0"}},
        {"TX PCS mode 3 with protocol 0 is Gen1/2", w5("tx_pcs_data_rate"), 11, {3, 0, 0, 3, 0, 0, 0, 0, 0, 0}, {},
         FLAGS{}, false, {"600.0..4000.0"}},
        {"RX PCS 10G", w5("rx_pcs_data_rate"), 11, {2, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {}, FLAGS{}, false,
         {"300.0..4800.0"}},
        {"10G validity asks the gearbox", w5("rx_pcs_data_rate"), 11, {2, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {10}, FLAGS{},
         false, {"1.0..1000000.0"}},
        {"an unknown direct width does not apply", w5("10g_tx_pcs_data_rate"), 6, {1, 12345, 0, 0, 0}, {2}, FLAGS{},
         false, {full_mbps}},
        {"an unknown direct width on TX PCS", w5("tx_pcs_data_rate_valid_config"), 11, {1, 7, 0, 0, 0, 0, 0, 0, 0, 0},
         {2}, FLAGS{}, false, {full_mbps}},
    };
    // One device serves all the cases and the two error checks after the loop, since the getters
    // only need its limits to be present. It has to outlive those last calls.
    W5_DEVICE d;
    for (const GETTER_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RECORD r = w5_record(c.values, {});
        // Shifted by one because the record's position 0 is the time.
        for (std::size_t k = 0; k < c.record.size(); ++k) r.set_int(k + 1, c.record[k]);
        // Clears the mark after the values are set, so the value stays in place and the validity
        // alone makes the difference.
        for (int k : c.invalid) r.set_valid(k, 0);
        RANGES v;
        EXPECT_EQ(call(c.getter, r, c.flags, &v), c.answer);
        // The Veltor V receive getters give clocks and the transmit ones data rates, so the unit
        // to read follows from the name. The family prefix puts an underscore before "rx", so
        // "rx_pcs_data_rate" matches as well.
        const bool receive = c.getter.find("_rx_") != std::string::npos;
        EXPECT_EQ(texts(v, receive ? BIG_TIME::MEGAHERTZ : BIG_TIME::MEGABPS), c.ranges);
    }
    // A valid width outside the tables keeps its internal error, and the data
    // width is converted before the protocol answers false.
    RECORD direct = w5_record(6, {1, 12345, 0, 0, 0});
    RANGES v;
    EXPECT_EQ(error_of([&] { call(w5("10g_tx_pcs_data_rate"), direct, FLAGS{}, &v); }), "Invalid PMA width");
    RECORD pcie = w5_record(8, {0, 0, 0, 7, 0, 0, 0});
    EXPECT_EQ(error_of([&] { call(w5("8g_tx_pcs_basic_data_rate"), pcie, FLAGS{}, &v); }),
              "Invalid CDB_HD_PCS8G_DIGI_TX_PMA_DW_ENUM");
}

// No fixture is built here, so there is no current device. Both getters fall back to the full
// range instead of raising the "device != 0" error of the range functions. The two ranges in the
// result come from two calls appending to one list.
TEST(PcsDataRateGetters, WithoutADeviceTheFullRange) {
    RANGES v;
    EXPECT_FALSE(call(w5("rx_pcs_data_rate"), w5_record(11, {0, 0, 2, 3, 0, 0, 0, 0, 0, 0}), FLAGS{}, &v));
    EXPECT_FALSE(call(q5("rx_pcs_data_rate"), RECORD(std::vector<std::string>(10, "int")), FLAGS{}, &v, 3));
    EXPECT_EQ(texts(v, BIG_TIME::MEGABPS), std::vector<std::string>({"1.0..1000000.0", "1.0..1000000.0"}));
}

// A Simbra V record: ten integers, all valid.
RECORD q5_record(std::initializer_list<int32_t> values) {
    // Unlike the Veltor V record there is no time in front, so the values start at position 0.
    RECORD r(std::vector<std::string>(10, "int"));
    int k = 0;
    for (int32_t v : values) r.set_int(k++, v);
    for (int i = 0; i < 10; ++i) r.set_valid(i, 1);
    return r;
}

// The model allows 250 MHz on the PCS side and 600 to 10000 Mbps on the PMA side. Width 20 thus
// gives 5000 Mbps, halved to 2500 for the receive case in MHz. Width 80 would give 20000 and is
// cut to 10000, which is why its PMA range and its PCS range read the same. Family 17 adds the
// 6144 point as a third range. The direct flag is accepted on variant 13 and gives the full range
// on variant 8.
TEST(PcsDataRateGetters, SimbraVCases) {
    rbctest::load_catalogue();
    struct CASE {
        const char* name;
        std::string getter;
        int family, variant;
        std::vector<int32_t> record;
        std::vector<int> invalid;
        FLAGS flags;
        int32_t flow;
        bool answer;
        std::vector<std::string> mbps;  // the ranges in Mbps, whatever their unit
        // The unit in which the result is turned into text: MHz for the receive case with flow 3.
        BIG_TIME::TIME_UNIT unit;
    } cases[] = {
        {"8G PCS path", q5("tx_pcs_data_rate"), 8, 7, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0}, {}, FLAGS{}, 0, true,
         {"600.0..5000.0"}, BIG_TIME::MEGABPS},
        {"flag 2 alone below grade 30: 6.6 Gbps", q5("tx_pcs_data_rate"), 8, 7, {0, 0, 0, 0, 0, 3, 0, 0, 1, 0}, {},
         FLAGS{2}, 0, true, {"600.0..6600.0"}, BIG_TIME::MEGABPS},
        {"flag 1: 203.125 MHz", q5("tx_pcs_data_rate"), 8, 7, {0, 0, 0, 0, 0, 2, 0, 0, 0, 0}, {}, FLAGS{1}, 0, true,
         {"600.0..3250.0"}, BIG_TIME::MEGABPS},
        {"receive in MHz for flow 3", q5("rx_pcs_data_rate"), 8, 7, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0}, {}, FLAGS{}, 3,
         true, {"300.0..2500.0"}, BIG_TIME::MEGAHERTZ},
        {"transmit at width 80 applies", q5("tx_pcs_data_rate"), 8, 7, {1, 80, 0, 2, 0, 0, 0, 0, 0, 0}, {0}, FLAGS{},
         0, true, {"600.0..10000.0", "600.0..10000.0"}, BIG_TIME::MEGABPS},
        {"receive never applies so", q5("rx_pcs_data_rate"), 8, 7, {1, 80, 0, 0, 0, 0, 0, 0, 0, 0}, {3}, FLAGS{}, 0,
         false, {"1.0..1000000.0"}, BIG_TIME::MEGABPS},
        {"direct flag on TRANSCEIVER_MAINSTREAM", q5("tx_pcs_data_rate"), 8, 8, {0, 20, 1, 0, 0, 3, 0, 0, 0, 0}, {},
         FLAGS{}, 0, false, {"1.0..1000000.0"}, BIG_TIME::MEGABPS},
        {"direct flag on HIGH_SPEED", q5("tx_pcs_data_rate"), 8, 13, {0, 20, 1, 0, 0, 3, 0, 0, 0, 0}, {}, FLAGS{}, 0,
         true, {"600.0..10000.0", "600.0..5000.0"}, BIG_TIME::MEGABPS},
        {"an unknown direct width does not apply", q5("tx_pcs_data_rate"), 8, 13, {0, 999, 1, 0, 0, 3, 0, 0, 0, 0},
         {1}, FLAGS{}, 0, false, {"1.0..1000000.0"}, BIG_TIME::MEGABPS},
        {"Tornal V PMA-direct with protocol 2: three ranges", q5("tx_pcs_data_rate"), 17, 7,
         {1, 80, 0, 2, 0, 0, 0, 0, 0, 0}, {}, FLAGS{}, 0, true, {"600.0..10000.0", "600.0..10000.0", "6144.0..6144.0"},
         BIG_TIME::MEGABPS},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        FIXTURE f(c.family, part_of_variant(c.family, c.variant));
        // Nodes 315 and 316, which stand for widths 32 and 40, are left out because the q5 PMA
        // table refuses those widths.
        for (int32_t pma : {311, 312, 313, 314, 317, 318}) {
            limit(f, 500, {308, pma}, 600000);
            limit(f, 769, {308, pma}, 10000000);
            // PMA-direct cases look the limits up with node 250 and the others without it, so both
            // forms are stored with equal values.
            limit(f, 500, {308, pma, 250}, 600000);
            limit(f, 769, {308, pma, 250}, 10000000);
            for (int32_t pld : {319, 320, 321, 322, 323, 324, 326, 329}) {
                limit(f, 769, {309, pma, pld, 143}, 250000);
                limit(f, 769, {309, pma, pld, 250}, 250000);
            }
        }
        RECORD r = q5_record({});
        // No shift here, as position 0 already belongs to the integers.
        for (std::size_t k = 0; k < c.record.size(); ++k) r.set_int(k, c.record[k]);
        for (int k : c.invalid) r.set_valid(k, 0);
        MSG_CAPTURE capture;
        RANGES v;
        EXPECT_EQ(call(c.getter, r, c.flags, &v, c.flow), c.answer);
        EXPECT_EQ(texts(v, c.unit), c.mbps);
    }
}

// Flag 3 makes the getter print its inputs. Data width code 3 is 20, and the factors in the record
// double it to a PLD width of 40. The fixture stores no limits, so the getter answers true while
// appending nothing: the answer says that the configuration applies, not that a range was found.
TEST(PcsDataRateGetters, SimbraVDebugLinesUnderFlag3) {
    rbctest::load_catalogue();
    FIXTURE f(8, part_of_variant(8, 7));
    MSG_CAPTURE capture;
    RANGES v;
    EXPECT_TRUE(call(q5("rx_pcs_data_rate"), q5_record({0, 0, 0, 0, 0, 3, 0, 2, 1, 0}), FLAGS{3}, &v));
    const std::vector<std::string> lines = {"q5_rx_pcs_data_rate_range", "\tis_pma_direct  = FALSE",
                                            "\tpma_width      = 20", "\tpld_width      = 40",
                                            "\tis_normal_low_latency = FALSE"};
    EXPECT_EQ(capture.debug_lines(), lines);
    EXPECT_TRUE(v.empty());  // the model holds no limit
}

// Builds a device by hand because the case needs a known family, 48, together with an invalid
// part. The variant must then come back as 0 without a lookup of that part failing.
TEST(PcsDataRateGetters, FamilyVariantOfAnInvalidPartIsZero) {
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    // The keys are plain numbers cast to the enum: 1 takes the family, 0 the device and 2 the
    // part.
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), 48);
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), static_cast<int32_t>(DEV_DEVICE_GENERIC));
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), static_cast<int32_t>(DEV_PART_INVALID));
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    // The device holds the body, which in turn was given the basic info, so this pointer is the
    // one the test keeps.
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(device.get());
    EXPECT_EQ(rbc_get_current_part(), DEV_PART_INVALID);
    EXPECT_EQ(static_cast<int32_t>(rbc_get_current_family_variant()), 0);
    // Must run before `device` goes out of scope, or the current device would point at a destroyed
    // object for the tests that follow. The checks above are EXPECTs, so a failure does not skip
    // this line.
    DMGR_UTILITY::set_current_device(nullptr);
}

}  // namespace
