// The DSP port-map tables, read by the rules their readers follow: the first
// row whose port and bit range hold a bit.
#include <gtest/gtest.h>

#include <string>

#include "u2b2_xj_dsp_portmap_util.h"

namespace {

using UTIL = U2B2_XJ_DSP_PORTMAP_UTIL;

// The IP port and bit of a logical bit ("-1 -1" when no row holds it).
template <class ROW, unsigned N>
std::string ip_bit_of(const ROW (&rows)[N], int port, int bit) {
    // Rows are tried in table order and the first match returns, so where two rows overlap the
    // earlier one decides. The distance of the bit from the row's low end is added to ip_low: a
    // row with low 18 and ip_low 9 would send bit 20 to IP bit 11.
    for (const ROW& r : rows)
        if (r.logical_port == port && r.low <= bit && bit <= r.high)
            return std::to_string(r.ip_port) + " " + std::to_string(r.ip_low + bit - r.low);
    return "-1 -1";
}

// The routing resource and index of an IP bit ("none" when no row holds it).
template <unsigned N>
std::string routing_of(const U2B2_DSP_IP_TO_ROUTING_MAP (&rows)[N], int ip_port, int bit) {
    for (const U2B2_DSP_IP_TO_ROUTING_MAP& r : rows)
        if (r.ip_port == ip_port && r.low <= bit && bit <= r.high) {
            // The distance from the row's low bit is scaled by step before the direction is
            // applied. With base 10 and step 2, the third bit of a row gives index 14, or 6 when
            // the row is descending.
            const int step = (bit - r.low) * r.step;
            return std::string(r.routing_name) + " " + std::to_string(r.descending ? r.base - step : r.base + step);
        }
    return "none";
}

TEST(DspTables, RowCountsBesideTheTables) {
    // The counts are read through an object, while the maps below are reached through the class
    // name alone.
    const UTIL util;
    EXPECT_EQ(12u, util.m_num_op_style_18x19_rows);
    EXPECT_EQ(10u, util.m_num_op_style_27x27_rows);
    EXPECT_EQ(19u, util.m_num_fpdsp_data_input_rows);
    EXPECT_EQ(7u, util.m_num_data_output_rows);
    EXPECT_EQ(17u, util.m_num_datain_to_leim_rows);
    EXPECT_EQ(2u, util.m_num_dataout_to_macout_rows);
    // The three name tables are counted from their array size, which works only while the header
    // declares them as complete arrays and not as pointers.
    EXPECT_EQ(18u, sizeof(IP_REGISTER_BYPASS_TO_STRING_TABLE) / sizeof(U2B2_DSP_NAME_ROW));
    EXPECT_EQ(8u, sizeof(IP_CLOCK_CONTROL_TO_STRING_TABLE) / sizeof(U2B2_DSP_NAME_ROW));
    EXPECT_EQ(5u, sizeof(IP_CLOCK_SOURCE_TO_STRING_TABLE) / sizeof(U2B2_DSP_NAME_ROW));
}

TEST(DspTables, LogicalToIpBits) {
    // One logical port can feed several IP ports: 406 sends bit 0 to port 5 and bit 9 to port 2.
    // Bit 32 of 406 and bit 1 of 3196 are held by no row and must give the "-1 -1" answer.
    const struct {
        int port, bit;
        const char* input;
    } inputs[] = {{406, 31, "5 9"}, {406, 30, "5 17"}, {406, 0, "5 0"},  {406, 9, "2 0"},   {407, 22, "0 13"},
                  {3041, 23, "4 10"}, {3196, 0, "15 0"}, {6, 1, "9 1"},   {8, 2, "8 2"},    {406, 32, "-1 -1"},
                  {3196, 1, "-1 -1"}};
    for (const auto& c : inputs) EXPECT_EQ(c.input, ip_bit_of(UTIL::fpdsp_data_input_map, c.port, c.bit));
    // Two logical bits may land on the same IP bit: 363 bit 73 and 364 bit 36 both give "18 36",
    // so the map can't be inverted without knowing the logical port.
    const struct {
        int port, bit;
        const char* output;
    } outputs[] = {{363, 37, "17 37"}, {363, 38, "18 1"}, {363, 73, "18 36"}, {4761, 0, "17 35"},
                   {364, 36, "18 36"}, {363, 74, "-1 -1"}};
    for (const auto& c : outputs) EXPECT_EQ(c.output, ip_bit_of(UTIL::dsp_data_output_map, c.port, c.bit));
    EXPECT_EQ("5 17", ip_bit_of(UTIL::dsp_op_style_map_18x19, 407, 18));
    EXPECT_EQ("4 0", ip_bit_of(UTIL::dsp_op_style_map_27x27, 407, 0)) << "the first row holding the bit";
    // These two rows are pinned by index, so inserting or moving a row ahead of them fails here
    // even if the lookups still agree.
    EXPECT_EQ(1, UTIL::dsp_op_style_map_27x27[6].selector_1);
    EXPECT_EQ(3041, UTIL::dsp_op_style_map_27x27[7].logical_port);
}

TEST(DspTables, IpBitsToRouting) {
    // Port 7 goes to 148, 104 and 106 for its three bits. A single row moves by a constant step,
    // so this port needs more than one row.
    const struct {
        int ip_port, bit;
        const char* routing;
    } cases[] = {{7, 0, "leim 148"},  {7, 1, "leim 104"},  {7, 2, "leim 106"},  {8, 1, "leim 105"},
                 {8, 2, "leim 107"},  {10, 2, "labclk 2"}, {11, 1, "labclk 4"}, {0, 17, "leim 75"},
                 {4, 0, "leim 0"},    {15, 0, "leim 144"}, {9, 1, "leim 109"},  {6, 0, "none"},
                 {7, 3, "none"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.routing, routing_of(UTIL::datain_to_leim_mapping, c.ip_port, c.bit)) << c.ip_port << " " << c.bit;
    EXPECT_EQ("macoutl 37", routing_of(UTIL::dataout_to_macout_mapping, 17, 37));
    EXPECT_EQ("macoutr 0", routing_of(UTIL::dataout_to_macout_mapping, 18, 0));
    // Port 18 has no bit 37, although port 17 does: its rows stop earlier.
    EXPECT_EQ("none", routing_of(UTIL::dataout_to_macout_mapping, 18, 37));
}

TEST(DspTables, NameTablesHoldTheirValueInEveryRow) {
    // The value in a row equals its index, so a row that is added, dropped or moved within the 18
    // breaks this match.
    for (unsigned i = 0; i < 18; ++i) EXPECT_EQ(static_cast<int>(i), IP_REGISTER_BYPASS_TO_STRING_TABLE[i].enum_name);
    EXPECT_STREQ("DSP_INREG_CTRL_AX", IP_REGISTER_BYPASS_TO_STRING_TABLE[0].string_name);
    EXPECT_STREQ("DSP_SYSPLREG_CTRL", IP_REGISTER_BYPASS_TO_STRING_TABLE[14].string_name);
    EXPECT_STREQ("DSP_INVALID_CTRL", IP_REGISTER_BYPASS_TO_STRING_TABLE[17].string_name);
    EXPECT_STREQ("DSP_CLK_CTRL_AY17_0_AZ17_0", IP_CLOCK_CONTROL_TO_STRING_TABLE[1].string_name);
    EXPECT_STREQ("DSP_CLK_CTRL_INVALID", IP_CLOCK_CONTROL_TO_STRING_TABLE[7].string_name);
    EXPECT_STREQ("NO_CLOCK", IP_CLOCK_SOURCE_TO_STRING_TABLE[0].string_name);
    EXPECT_STREQ("SMUX2", IP_CLOCK_SOURCE_TO_STRING_TABLE[3].string_name);
    EXPECT_EQ(4, IP_CLOCK_SOURCE_TO_STRING_TABLE[4].enum_name);
}

}  // namespace
