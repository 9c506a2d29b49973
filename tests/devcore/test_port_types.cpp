// The port-type tables of the portstrings translator: the names that other
// code compares with fixed texts sit at their fixed numbers, both ways, and
// the tables run without gaps below their "no port" limits.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "portstrings.h"

namespace {

struct NAMED {
    int value;
    const char* name;
};

TEST(PortTypes, FixedInputNamesAtTheirNumbers) {
    const NAMED fixed[] = {{6, "ACLR"},   {7, "CLK"},    {8, "ENA"},    {12, "DATAA"}, {13, "DATAB"},
                           {14, "DATAC"}, {15, "DATAD"}, {16, "DATAE"}, {17, "DATAF"}, {18, "DATAG"},
                           {29, "SCLR"},  {31, "SLOAD"}, {33, "CLK0"},  {34, "CLK1"},  {39, "ENA0"},
                           {1026, "EXT_CLK"}};
    DBS_TRANSLATOR tr;
    for (const NAMED& n : fixed) {
        SCOPED_TRACE(n.name);
        EXPECT_STREQ(n.name, tr.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(n.value)));
        EXPECT_TRUE(tr.exists_input_port_type_by_string(n.name));
        EXPECT_EQ(n.value, tr.get_input_port_type_by_string(n.name));
    }
    EXPECT_TRUE(tr.exists_input_port_type_by_string("DATAIN"));
}

// The block clocks and clears keep their constant spellings and numbers;
// the clocks' names are the texts other code compares with.
TEST(PortTypes, BlockClockAndClearConstants) {
    const NAMED fixed[] = {{DB_CLOCK0, "CLK0"}, {DB_CLOCK1, "CLK1"}, {DB_CLEAR0, nullptr}, {DB_CLEAR1, nullptr}};
    const int numbers[] = {33, 34, 37, 38};
    DBS_TRANSLATOR tr;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(numbers[i], fixed[i].value);
        const char* name = tr.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(fixed[i].value));
        if (fixed[i].name != nullptr) {
            EXPECT_STREQ(fixed[i].name, name);
        }
        EXPECT_EQ(fixed[i].value, tr.get_input_port_type_by_string(name));
    }
}

TEST(PortTypes, FixedOutputNames) {
    DBS_TRANSLATOR tr;
    EXPECT_STREQ("REGOUT", tr.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(10)));
    EXPECT_EQ(10, tr.get_output_port_type_by_string("REGOUT"));
    for (const char* name : {"DATAOUT", "PORTADATAOUT", "PORTBDATAOUT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tr.exists_output_port_type_by_string(name));
    }
}

// The RAM terms the memory binders compare by name sit at the numbers the RAM
// queries switch on (port A's inputs, port B's twelve above, the data outputs).
TEST(PortTypes, RamTermsAtTheNumbersTheQueriesRead) {
    const NAMED inputs[] = {{81, "PORTADATAIN"},        {88, "PORTAWE"},         {89, "PORTARE"},
                            {92, "PORTAADDR"},          {107, "PORTABYTEENAMASKS"}, {171, "PORTAADDRSTALL"},
                            {93, "PORTBDATAIN"},        {100, "PORTBWE"},        {101, "PORTBRE"},
                            {104, "PORTBADDR"},         {108, "PORTBBYTEENAMASKS"}, {172, "PORTBADDRSTALL"}};
    DBS_TRANSLATOR tr;
    for (const NAMED& n : inputs) {
        SCOPED_TRACE(n.name);
        EXPECT_STREQ(n.name, tr.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(n.value)));
        EXPECT_EQ(n.value, tr.get_input_port_type_by_string(n.name));
    }
    const NAMED outputs[] = {{41, "PORTADATAOUT"}, {42, "PORTBDATAOUT"}};
    for (const NAMED& n : outputs) {
        SCOPED_TRACE(n.name);
        EXPECT_STREQ(n.name, tr.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(n.value)));
        EXPECT_EQ(n.value, tr.get_output_port_type_by_string(n.name));
    }
}

TEST(PortTypes, TablesRunWithoutGapsAndDistinctNamesBelowTheLimits) {
    EXPECT_EQ(3608, DB_INPUT_TYPE_COUNT);
    EXPECT_EQ(4770, DB_OUTPUT_TYPE_COUNT);
    EXPECT_LT(DB_INPUT_TYPE_COUNT, DB_MAX_INPUT_PORT_TYPE);
    EXPECT_LT(DB_OUTPUT_TYPE_COUNT, DB_MAX_OUTPUT_PORT_TYPE);
    DBS_TRANSLATOR tr;
    std::set<std::string> seen;
    for (int v = 0; v < DB_INPUT_TYPE_COUNT; ++v) {
        const char* name = tr.get_input_port_type_string(static_cast<DB_INPUT_PORT_TYPE>(v));
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(v, tr.get_input_port_type_by_string(name));
    }
    seen.clear();
    for (int v = 0; v < DB_OUTPUT_TYPE_COUNT; ++v) {
        const char* name = tr.get_output_port_type_string(static_cast<DB_OUTPUT_PORT_TYPE>(v));
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(v, tr.get_output_port_type_by_string(name));
    }
    EXPECT_STREQ("", tr.get_input_port_type_string(DB_MAX_INPUT_PORT_TYPE));
    EXPECT_STREQ("", tr.get_output_port_type_string(DB_MAX_OUTPUT_PORT_TYPE));
}

// Names outside a table (another case, a part or an extension of a name, the
// other direction's name, empty, null) are absent and resolve to -1.
TEST(PortTypes, NamesOutsideTheTablesAreAbsent) {
    DBS_TRANSLATOR tr;
    const char* inputs[] = {"aclr", "ACL", "ACLRX", " ACLR", "REGOUT", "", nullptr};
    for (const char* name : inputs) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_FALSE(tr.exists_input_port_type_by_string(name));
        EXPECT_EQ(-1, tr.get_input_port_type_by_string(name));
    }
    const char* outputs[] = {"regout", "REGOU", "REGOUT0", "ACLR", "", nullptr};
    for (const char* name : outputs) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_FALSE(tr.exists_output_port_type_by_string(name));
        EXPECT_EQ(-1, tr.get_output_port_type_by_string(name));
    }
}

}  // namespace
