// The clock network of the transmit clock generation blocks: the bonded maps
// built at load, the selector decoding, the X1 ports and their drivers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_cgb_bonded_maps.h"
#include "rbc_hssi_clknetwk_util.h"

namespace {

// Runs the callable and flattens a caught error into "text [tag file]", so a test can search one
// string for both the message and the place that raised it. An empty string means nothing was
// thrown; an exception of another type passes through and fails the test.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text() + " [" + e.module_tag() + " " + e.file() + "]";
    }
    return "";
}

// The array reference carries the pair count in its type, so a table of another length does not
// compile.
template <class MAP>
void expect_bonded_map(const MAP& map, const RBC_CGB_BONDED_PAIR (&pairs)[k_rbc_cgb_bonded_pair_count]) {
    // ASSERT_EQ returns from this helper alone, so the calling test still goes on to its next map.
    ASSERT_EQ(map.size(), 16u);
    EXPECT_EQ(map.at(6762), 7734);
    EXPECT_EQ(map.at(6785), 7745);
    EXPECT_EQ(map.count(6766), 0u);
    EXPECT_EQ(map.count(6774), 0u);
    std::vector<int32_t> keys;
    for (const auto& kv : map) keys.push_back(kv.first);
    const std::vector<int32_t> ascending = {6762, 6763, 6764, 6765, 6770, 6771, 6772, 6773,
                                            6778, 6779, 6780, 6781, 6782, 6783, 6784, 6785};
    // Compares the iteration order too: the map has to yield its keys ascending, whatever order
    // the table lists them in.
    EXPECT_EQ(keys, ascending);
    // Every pair of the table is in the map, and the hfclkpout scan keeps the table order.
    std::vector<int32_t> hfclkp;
    for (const RBC_CGB_BONDED_PAIR& p : pairs) {
        EXPECT_EQ(map.at(p.input), p.output) << p.input;
        if (p.output == 7738) hfclkp.push_back(p.input);
    }
    // In the table 6771 stands before 6770, so a scan for output 7738 must walk the table; walking
    // the map would give 6770 first.
    EXPECT_EQ(hfclkp, (std::vector<int32_t>{6771, 6770, 6772, 6773}));
}

TEST(CgbBondedMaps, BuiltAtLoad) {
    expect_bonded_map(bonded_cgb_input_to_output_map, k_rbc_veltorv_cgb_bonded_pairs);
    expect_bonded_map(qm_bonded_cgb_input_to_output_map, k_rbc_simbrav_cgb_bonded_pairs);
    // Each signal goes to its own output.
    for (int32_t in : {6770, 6771, 6772, 6773}) EXPECT_EQ(bonded_cgb_input_to_output_map.at(in), 7738);
    for (int32_t in : {6778, 6779, 6780, 6781}) EXPECT_EQ(bonded_cgb_input_to_output_map.at(in), 7742);
    for (int32_t in : {6762, 6763, 6764, 6765}) EXPECT_EQ(bonded_cgb_input_to_output_map.at(in), 7734);
    for (int32_t in : {6782, 6783, 6784, 6785}) EXPECT_EQ(bonded_cgb_input_to_output_map.at(in), 7745);
}

// The 51 selector values against the decoding table, in both families.
TEST(CgbClockNetwork, DecodesEverySelector) {
    // The row index is the selector and each row holds one or two source ids, with -1 for no
    // second id. Row 13 is {0, 4}, so selector 13 has to append 0 and then 4.
    const int ids[51][2] = {{0, -1},  {1, -1},  {2, -1},  {3, -1},  {4, -1},  {5, -1},  {6, -1},  {7, -1},  {8, -1},
                            {9, -1},  {10, -1}, {11, -1}, {12, -1}, {0, 4},   {0, 5},   {0, 11},  {0, 12},  {1, 4},
                            {1, 5},   {1, 11},  {1, 12},  {3, 4},   {3, 5},   {3, 11},  {3, 12},  {4, 3},   {4, 11},
                            {4, 12},  {6, 3},   {6, 11},  {6, 12},  {7, 3},   {7, 11},  {7, 12},  {8, 3},   {8, 11},
                            {8, 12},  {9, 3},   {9, 11},  {9, 12},  {5, 3},   {5, 11},  {5, 12},  {11, 3},  {11, 4},
                            {11, 5},  {11, 12}, {12, 3},  {12, 4},  {12, 5},  {12, 11}};
    for (RBC_CGB_FAMILY family : {RBC_CGB_FAMILY::VELTORV, RBC_CGB_FAMILY::SIMBRAV}) {
        for (int32_t sel = 0; sel <= 50; ++sel) {
            // The 99 put in beforehand shows that decoding appends: selector 13 must leave {99, 0,
            // 4}, and a decoder that cleared the list would fail.
            RBC_X1_SOURCE_LIST list = {99};
            const bool some = rbc_decode_x1_clock_source_sel(sel, &list, family);
            RBC_X1_SOURCE_LIST want = {99, ids[sel][0]};
            if (ids[sel][1] >= 0) want.push_back(ids[sel][1]);
            EXPECT_EQ(list, want) << sel;
            // Selector 10 still appends its id, 10, but answers false; the other fifty answer
            // true.
            EXPECT_EQ(some, sel != 10) << sel;
            // These are the selectors whose first id is 6 to 9: the single ones 6 to 9, and the
            // pairs from 28, {6, 3}, to 39, {9, 12}. Selector 40 begins with id 5 and falls
            // outside.
            const bool x6xn = (sel >= 6 && sel <= 9) || (sel >= 28 && sel <= 39);
            EXPECT_EQ(rbc_is_x6_xn_x1_clock_source_sel(sel, family), x6xn) << sel;
        }
    }
}

TEST(CgbClockNetwork, SelectorOutsideTheEnumerationIsAnInternalError) {
    const struct {
        RBC_CGB_FAMILY family;
        const char* source;
    } cases[] = {{RBC_CGB_FAMILY::VELTORV, " h/veltorv_hssi_clknetwk_util]"},
                 {RBC_CGB_FAMILY::SIMBRAV, " h/simbrav_hssi_clknetwk_util]"}};
    for (const auto& c : cases) {
        // -1 and 51 lie just past the two ends of the range 0 to 50.
        for (int32_t sel : {-1, 51, 1000}) {
            RBC_X1_SOURCE_LIST list;
            const std::string e = error_of([&] { rbc_decode_x1_clock_source_sel(sel, &list, c.family); });
            // The message names the Veltor V enumeration for both families; the file in the
            // brackets is what tells them apart.
            EXPECT_NE(e.find("unrecognized CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM"), std::string::npos) << e;
            EXPECT_NE(e.find(c.source), std::string::npos) << e;
            // The error has to come before anything is appended, so the caller's list is left as
            // it was.
            EXPECT_TRUE(list.empty());
            EXPECT_NE(error_of([&] { rbc_is_x6_xn_x1_clock_source_sel(sel, c.family); }), "");
            // This query takes no family and answers false for an unknown selector, where the
            // other two raise an error.
            EXPECT_FALSE(rbc_is_known_x1_clock_source_sel(sel));
        }
    }
}

// The two flags say which of the two values is valid. The first value wins when both are, so
// (true, true, 5, 7) gives 5, and -1 stands for neither.
TEST(CgbClockNetwork, SelectValidValue) {
    EXPECT_EQ(rbc_select_valid_value(false, false, 5, 7), -1);
    EXPECT_EQ(rbc_select_valid_value(false, true, 5, 7), 7);
    EXPECT_EQ(rbc_select_valid_value(true, false, 5, 7), 5);
    EXPECT_EQ(rbc_select_valid_value(true, true, 5, 7), 5);
}

// Two sources are equal when all four of these fields agree, the port index included.
bool same(const ATOM_PORT_SRC& a, const ATOM_PORT_SRC& b) {
    return a.connect_kind == b.connect_kind && a.atom_type == b.atom_type && a.port_type == b.port_type &&
           a.port_index == b.port_index;
}

// Port types of the X1 inputs and their flow-3 drivers, per family.
TEST(CgbClockNetwork, X1PortsAndDrivers) {
    // Ids 3, 4 and 5 have ports of their own but share one driver within a family, as do ids 6 to
    // 9. Id 10 has no row because it has no port; it is tested after the loop.
    const struct {
        int32_t id;
        int32_t port;
        ATOM_PORT_SRC veltorv;
        ATOM_PORT_SRC simbrav;  // connect kind 0: not an X1 port of Simbra V
    } rows[] = {
        {0, 6761, {3, 720, 9983, -1}, {3, 720, 9983, -1}}, {1, 6759, {3, 720, 9983, -1}, {3, 720, 9983, -1}},
        {2, 6760, {2, 711, 7878, -1}, {2, 535, 7878, -1}}, {3, 6757, {2, 673, 6853, -1}, {2, 482, 6853, -1}},
        {4, 6756, {2, 673, 6853, -1}, {2, 482, 6853, -1}}, {5, 6758, {2, 673, 6853, -1}, {2, 482, 6853, -1}},
        {6, 6773, {2, 702, 7738, -1}, {2, 524, 7738, -1}}, {7, 6770, {2, 702, 7738, -1}, {2, 524, 7738, -1}},
        {8, 6772, {2, 702, 7738, -1}, {2, 524, 7738, -1}}, {9, 6771, {2, 702, 7738, -1}, {2, 524, 7738, -1}},
        {11, 9132, {2, 709, 9972, -1}, {0, 0, 0, -1}},     {12, 9131, {2, 709, 9972, -1}, {0, 0, 0, -1}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(rbc_x1_input_port_type(r.id, RBC_CGB_FAMILY::VELTORV), r.port) << r.id;
        ATOM_PORT_SRC got{};
        EXPECT_TRUE(rbc_get_x1_port_driver(r.port, &got, RBC_CGB_FAMILY::VELTORV));
        EXPECT_TRUE(same(got, r.veltorv)) << r.port;
        // For ids 11 and 12 the two lookups refuse Simbra V differently: the port type comes back
        // as -1, while asking for the driver of the port raises an internal error.
        if (r.simbrav.connect_kind == 0) {
            EXPECT_EQ(rbc_x1_input_port_type(r.id, RBC_CGB_FAMILY::SIMBRAV), -1);
            const std::string e = error_of([&] { rbc_get_x1_port_driver(r.port, &got, RBC_CGB_FAMILY::SIMBRAV); });
            EXPECT_NE(e.find("unsupported X1 port"), std::string::npos) << e;
            EXPECT_NE(e.find(" db/rbc/rbc_simbrav_hssi_pma_tx_cgb_port_check]"), std::string::npos) << e;
        } else {
            EXPECT_EQ(rbc_x1_input_port_type(r.id, RBC_CGB_FAMILY::SIMBRAV), r.port) << r.id;
            EXPECT_TRUE(rbc_get_x1_port_driver(r.port, &got, RBC_CGB_FAMILY::SIMBRAV));
            EXPECT_TRUE(same(got, r.simbrav)) << r.port;
        }
    }
    EXPECT_EQ(rbc_x1_input_port_type(10, RBC_CGB_FAMILY::VELTORV), -1);
    ATOM_PORT_SRC got{};
    // 6762 and 7738 are an input and an output of the bonded maps, so a valid port number of
    // another kind is refused just like -1.
    for (int32_t port : {-1, 6762, 7738})
        EXPECT_NE(error_of([&] { rbc_get_x1_port_driver(port, &got, RBC_CGB_FAMILY::VELTORV); }), "") << port;
}

// Entries are compared by index, so reordering the drivers fails even when the set is unchanged.
// The local arrays hold five entries and the loop runs to k_rbc_cgb_possible_driver_count, so they
// have to grow with that constant.
TEST(CgbClockNetwork, PossibleDriversInOrder) {
    const ATOM_PORT_SRC veltorv[5] = {
        {2, 424, 4538, -1}, {2, 673, 6853, -1}, {2, 709, 9972, -1}, {2, 711, 7878, -1}, {2, 702, 7738, -1}};
    const ATOM_PORT_SRC simbrav[5] = {
        {2, 424, 4538, -1}, {2, 482, 6853, -1}, {2, 535, 7878, -1}, {2, 594, 7878, -1}, {2, 524, 7738, -1}};
    for (int i = 0; i < k_rbc_cgb_possible_driver_count; ++i) {
        EXPECT_TRUE(same(rbc_possible_x1_drivers(RBC_CGB_FAMILY::VELTORV)[i], veltorv[i])) << i;
        EXPECT_TRUE(same(rbc_possible_x1_drivers(RBC_CGB_FAMILY::SIMBRAV)[i], simbrav[i])) << i;
    }
}

}  // namespace
