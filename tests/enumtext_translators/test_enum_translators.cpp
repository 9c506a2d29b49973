// The generated enumeration translators: name and value lookups, the extra
// names, the internal errors, and the creation of a translator on first use.
// Every test runs in its own process, so no translator exists when it starts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagpost.h"
#include "dstr_enum_translators.h"
#include "heapsvc.h"
#include "lockkit.h"
#include "translator_registry.h"

namespace {

// Drives the enumeration translators with tables of names and values and compares their answers
// with literal expectations. The parameterised cases find a translator by enumeration name through
// translator_api and call its function pointers, which forward to the typed functions; the plain
// tests call the typed functions directly. The creation and lock tests work by difference: they
// note the lock and allocation counts, make a call and compare again, so the order of calls inside
// them matters and nothing earlier in the process may have used the same translator.
struct NAME_CASE {
    // Must be spelled exactly as in the translator list, because translator_api throws when no
    // entry matches. The ending matters too: case_name cuts the last five characters off for the
    // test name.
    const char* type;
    const char* name;
    // A value of 0 is a hit and -1 is the miss, so the test derives the expected answer of the
    // existence check as expected >= 0.
    int expected;
};

// Name lookups that the callers rely on: letter case is ignored, names are not
// trimmed, the later of two equal names wins, the extra names apply.
const NAME_CASE kNameCases[] = {
    {"DEV_HLE_PORT_ENUM", "MUX_IN0", 0},
    {"DEV_HLE_PORT_ENUM", "mux_in0", 0},
    {"DEV_HLE_PORT_ENUM", "Mux_In0", 0},
    {"DEV_HLE_PORT_ENUM", "ND1_OUT", 28},
    {"DEV_HLE_PORT_ENUM", "MUX_IN", -1},
    {"DEV_HLE_PORT_ENUM", "", -1},
    {"DEV_HLE_PORT_ENUM", " MUX_IN0", -1},
    {"DEV_HLE_PORT_ENUM", "MUX_IN0 ", -1},
    {"DEV_HLE_PORT_ENUM", "MUX_IN00", -1},
    {"DEV_BOARD_MODEL_TYPE_ENUM", "Typical", 2},
    {"DEV_BOARD_MODEL_TYPE_ENUM", "TYPICAL", 2},
    {"DEV_BOARD_MODEL_TYPE_ENUM", "JEDEC", 1},
    {"DEV_BOARD_MODEL_TYPE_ENUM", "ANSYS", 2},
    {"DEV_BOARD_MODEL_TYPE_ENUM", "None", 0},
    {"DEV_BOARD_MODEL_TYPE_ENUM", "NONE", 0},
    {"DEV_BOARD_THERMAL_TYPE_ENUM", "None (Conservative)", 0},
    {"DEV_BOARD_THERMAL_TYPE_ENUM", "typical", 2},
    {"DEV_ROUTING_SWITCH_ENUM", "CAP", 3},
    {"DEV_ROUTING_SWITCH_ENUM", "cap", 3},
    {"DEV_ROUTING_SWITCH_ENUM", "DRIVER_CAP", 3},
    {"DEV_ROUTING_SWITCH_ENUM", "sw_driver_cap", 3},
    {"DEV_ROUTING_SWITCH_ENUM", "SW_DRIVER_CAP", 3},
    {"DEV_ROUTING_SWITCH_ENUM", "NONE", 0},
    {"DEV_ROUTING_SWITCH_ENUM", "FAKE5", 425},
    {"DEV_ROUTING_SWITCH_ENUM", "CAPS", -1},
    {"GEN_TYPE_ENUM", "unsigned int", 6},
    {"GEN_TYPE_ENUM", "UNSIGNED INT", 6},
    {"GEN_TYPE_ENUM", "UINT", 6},
    {"GEN_TYPE_ENUM", "string", 12},
    {"GEN_TYPE_ENUM", "STRING", 12},
    {"GEN_TYPE_ENUM", "STL_STRING", 12},
    {"GEN_TYPE_ENUM", "ENUM", 7},
    {"GEN_TYPE_ENUM", "enum", 7},
    {"GEN_TYPE_ENUM", "ENUM_GENERAL", 7},
    {"GEN_TYPE_ENUM", "byte", 2},
    {"GEN_TYPE_ENUM", "word", 4},
    {"GEN_TYPE_ENUM", "unsigned", -1},
    {"GEN_TYPE_ENUM", "unsigned  int", -1},
    {"GEN_TYPE_ENUM", "VTL_HASH(STL_STRING(STL_STRING))", 18},
    {"DEV_IO_RULE_AREA_ENUM", "I/O", 0},
    {"DEV_IO_RULE_AREA_ENUM", "FAKE", 5},
    {"DEV_IO_RULE_CATEGORY_ENUM", "Fake", 8},
    {"DEV_RESOURCE_ENUM", "Memory Bits", 5},
    {"DEV_RESOURCE_ENUM", "IO", 18},
    {"DEV_RESOURCE_ENUM", "user i/os", 18},
    {"DEV_POWER_TYPE_NAME_ENUM", "VCCIO_HPS", 45},
    {"DEV_POWER_TYPE_NAME_ENUM", "VCCN_HPS", 45},
    {"DYGR_BLOCK_MODE_ENUM", "PMA_DIRECT", 10},
    {"DYGR_BLOCK_MODE_ENUM", "BLOCK_MODE_PMA_DIRECT", 10},
    {"DEV_DSP_MODE_ENUM", "mode4", 16},
    {"DPOW_LE_PORT_ENUM", "IN14", 26},
    {"DPOW_LE_PORT_ENUM", "in0", 12},
    {"DPOW_LE_BLOCK_ENUM", "FAKE_X", 0},
    {"DPOW_LE_BLOCK_ENUM", "MUX", 260},
    {"DEV_PASS_TREE_ENUM", "SEG4V", 2},
    {"DEV_PASS_TREE_ENUM", "NOT_A_TREE", -1},
    {"DEV_TR_TYPE_ENUM", "15mm_hs_still", 4},
    // Bytes above 0x7F are ordinary characters to the hash: no match, no fault.
    {"DEV_SLEW_RATE_ENUM", "\xC3\xA9", -1},
    {"DEV_SLEW_RATE_ENUM", "FAST\xFF", -1},
};

// Readable names for the parameterised cases.
std::string case_name(const char* type, int index) {
    // The five characters cut off are "_ENUM": "DEV_HLE_PORT_ENUM" has 17 characters, keeps 12 and
    // becomes "DEV_HLE_PORT_0" for index 0. The index is needed because one enumeration appears in
    // many rows and gtest demands unique names made of letters, digits and underscores.
    std::string n = type;
    return n.substr(0, n.size() - 5) + "_" + std::to_string(index);
}
// Works for any case struct with a type field, which is how the three parameterised suites share
// it.
template <class CASE>
std::string param_name(const ::testing::TestParamInfo<CASE>& info) {
    return case_name(info.param.type, static_cast<int>(info.index));
}

// A plain TEST further down uses the same suite name without this fixture. They stay apart because
// gtest puts the instantiation prefix in front of this one, giving EdgeCases/NameLookup.
class NameLookup : public ::testing::TestWithParam<NAME_CASE> {};

// Asks for each name twice over, through the typed functions behind the function pointers and
// through the translator object itself, so a difference between the two routes shows up as a
// failure.
TEST_P(NameLookup, AnswersTheValueOrMinusOne) {
    const NAME_CASE& c = GetParam();
    const TRANSLATOR_API& api = translator_api(c.type);
    EXPECT_EQ(api.lookup(c.name), c.expected) << c.type << " \"" << c.name << "\"";
    EXPECT_EQ(api.exists(c.name), c.expected >= 0) << c.type << " \"" << c.name << "\"";
    // The object answers a plain number here, so -1 is compared directly and not through the
    // enumeration's INVALID member.
    EXPECT_EQ(api.get()->get_enum_by_string(c.name), c.expected);
    EXPECT_EQ(api.get()->exists_by_string(c.name), c.expected >= 0);
}

// The index in a test name is the row's position in the table, so a row inserted in the middle
// renames all the cases after it.
INSTANTIATE_TEST_SUITE_P(EdgeCases, NameLookup, ::testing::ValuesIn(kNameCases), param_name<NAME_CASE>);

// Here the result keeps its enumeration type, so the expectations are members and not numbers, and
// a miss must equal the INVALID member.
TEST(NameLookup, TypedLookupsAnswerTheEnumerationsOwnValues) {
    EXPECT_EQ(dstr_get_dev_hle_port_enum_by_string("mux_in0"), DEV_HLE_PORT_MUX_IN0);
    EXPECT_EQ(dstr_get_dev_hle_port_enum_by_string("MUX_IN"), DEV_HLE_PORT_INVALID);
    EXPECT_EQ(dstr_get_dev_routing_switch_enum_by_string("CAP"), DEV_ROUTING_SWITCH_DRIVER_CAP);
    EXPECT_EQ(dstr_get_gen_type_enum_by_string("unsigned int"), GEN_TYPE_UINT);
    // Values 1 and 2 both have the user string "Typical". The later one wins, so the answer is
    // ANSYS (2) and not JEDEC (1).
    EXPECT_EQ(dstr_get_dev_board_model_type_enum_by_string("Typical"), DEV_BOARD_MODEL_TYPE_ANSYS);
    EXPECT_TRUE(dstr_exists_dev_pass_tree_enum_by_string("lim18"));
    EXPECT_FALSE(dstr_exists_dev_pass_tree_enum_by_string("LIM19"));
}

struct STRING_CASE {
    const char* type;
    int value;
    const char* debug;  // expected debug string
    const char* user;   // expected user string; null when there is none
};

const STRING_CASE kStringCases[] = {
    {"DEV_SLEW_RATE_ENUM", 0, "FAST", nullptr},
    {"DEV_SLEW_RATE_ENUM", 1, "SLOW", nullptr},
    {"DEV_ROUTING_SWITCH_ENUM", 3, "DRIVER_CAP", "sw_driver_cap"},
    {"DEV_ROUTING_SWITCH_ENUM", 0, "NONE", nullptr},
    {"DEV_ROUTING_SWITCH_ENUM", 4, "LAB_OBUFF", nullptr},
    {"DEV_ROUTING_SWITCH_ENUM", 425, "FAKE5", nullptr},
    {"DEV_IO_RULE_AREA_ENUM", 0, "IO", "I/O"},
    {"DEV_IO_RULE_AREA_ENUM", 5, "FAKE", nullptr},
    {"DEV_IO_RULE_SEVERITY_ENUM", 3, "FAKE", nullptr},
    {"DEV_IO_RULE_CATEGORY_ENUM", 8, "FAKE", "Fake"},
    {"DEV_RESOURCE_ENUM", 31, "FAKE1", nullptr},
    {"DEV_RESOURCE_ENUM", 33, "FAKE3", nullptr},
    {"DEV_RESOURCE_ENUM", 5, "MEMORY_BITS", "Memory Bits"},
    {"DEV_BOARD_MODEL_TYPE_ENUM", 1, "JEDEC", "Typical"},
    {"DEV_BOARD_MODEL_TYPE_ENUM", 2, "ANSYS", "Typical"},
    {"GEN_TYPE_ENUM", 8, "ENUM_IFACE", nullptr},
    {"GEN_TYPE_ENUM", 17, "2D_INT", "STL_VECTOR(STL_VECTOR(int))"},
    {"DEV_DSP_MODE_ENUM", 0, "MODE1A", "mode1a"},
    {"DYGR_BLOCK_MODE_ENUM", 0, "BLOCK_MODE_DEFAULT", "DEFAULT"},
    {"DEV_POWER_TYPE_NAME_ENUM", 57, "VCCEHT_GTBL", "VCCH_GTBL"},
    {"DEV_POWER_TYPE_NAME_ENUM", 61, "VCCERAM", "VCCERAM"},
    {"DPOW_LE_PORT_ENUM", 14, "IN2", nullptr},
    {"DPOW_LE_PORT_ENUM", 15, "IN3", nullptr},
    {"DPOW_LE_PORT_ENUM", 26, "IN14", nullptr},
    {"DPOW_LE_BLOCK_ENUM", 254, "SRC_REG_FEEDBACK2", nullptr},
    {"CDB_MGR_PROGRAMMING_MODE_ENUM", 13, "CONFIGURATION_VIA_PCI_EXPRESS", "CONFIGURATION_VIA_PCI_EXPRESS"},
};

// Rows for this suite need values from 0 to N - 1, since the debug lookup throws for anything
// else.
class ValueLookup : public ::testing::TestWithParam<STRING_CASE> {};

TEST_P(ValueLookup, AnswersTheTableEntries) {
    const STRING_CASE& c = GetParam();
    const TRANSLATOR_API& api = translator_api(c.type);
    // Compares the characters and not the pointers, as the table's literal and the translator's
    // string need not share an address.
    EXPECT_STREQ(api.debug(c.value), c.debug) << c.type << " " << c.value;
    // A null expectation covers two situations: an enumeration with no user table, such as
    // DEV_SLEW_RATE_ENUM, and an empty place inside a table, such as value 0 of
    // DEV_ROUTING_SWITCH_ENUM, whose value 3 does have a user string.
    if (c.user == nullptr)
        EXPECT_EQ(api.user(c.value), nullptr) << c.type << " " << c.value;
    else
        EXPECT_STREQ(api.user(c.value), c.user) << c.type << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, ValueLookup, ::testing::ValuesIn(kStringCases), param_name<STRING_CASE>);

// A row with user set must name an enumeration that has a user table. Without one the user lookup
// answers null even for an illegal value, and the expected exception would not come.
struct ILLEGAL_CASE {
    const char* type;
    bool user;  // the user-string lookup rather than the debug-string one
    // The tightest upper case is N itself: a table of 426 entries ends at 425, so 426 is the first
    // value refused.
    int value;
};

// Values outside 0 to N - 1, negative ones included, are internal errors that
// name the enumeration and the translator's source file.
const ILLEGAL_CASE kIllegalCases[] = {
    {"DEV_SLEW_RATE_ENUM", false, 2},
    {"DEV_SLEW_RATE_ENUM", false, -1},
    {"DEV_SLEW_RATE_ENUM", false, 0x7FFFFFFF},
    {"DEV_SLEW_RATE_ENUM", false, -2147483647 - 1},
    {"DEV_ROUTING_SWITCH_ENUM", false, 426},
    {"DEV_ROUTING_SWITCH_ENUM", true, 426},
    {"DEV_ROUTING_SWITCH_ENUM", true, -1},
    {"DEV_IO_RULE_AREA_ENUM", true, 6},
    {"DPOW_LE_PORT_ENUM", false, 27},
    {"DPOW_LE_BLOCK_ENUM", false, 261},
    {"GEN_TYPE_ENUM", true, 19},
    {"CDB_MGR_PROGRAMMING_MODE_ENUM", false, 14},
};

class IllegalValue : public ::testing::TestWithParam<ILLEGAL_CASE> {};

// Catches the exception by hand because the text, the module tag and the file name it carries are
// all checked, not just the fact that something was thrown.
TEST_P(IllegalValue, IsAnInternalErrorNamingTheEnumeration) {
    const ILLEGAL_CASE& c = GetParam();
    const TRANSLATOR_API& api = translator_api(c.type);
    std::string lower = c.type;
    // The detour through unsigned char keeps the argument of tolower in its defined range, as a
    // plain char may be negative.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    try {
        if (c.user)
            api.user(c.value);
        else
            api.debug(c.value);
        // Reached only when the lookup returned normally; without this line a missing error would
        // pass unnoticed.
        ADD_FAILURE() << c.type << " " << c.value << " did not fail";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), std::string("The calling function has passed an illegal ") + c.type + ".");
        EXPECT_EQ(e.module_tag(), "DSTR");
        // For DEV_SLEW_RATE_ENUM this expects "dstr_dev_slew_rate_enum_translator_auto.cpp", so
        // the generated file names must follow the lower-case enumeration name.
        EXPECT_EQ(e.file(), "dstr_" + lower + "_translator_auto.cpp");
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, IllegalValue, ::testing::ValuesIn(kIllegalCases), param_name<ILLEGAL_CASE>);

// Compares with one complete literal through what(), whereas the parameterised test assembles its
// expected text from the type name and reads text().
TEST(IllegalValue, SlewRateTextIsExact) {
    try {
        // FAST is 0 and SLOW is 1, so 2 is the first value past the end.
        dstr_get_debug_string(static_cast<DEV_SLEW_RATE_ENUM>(2));
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_STREQ(e.what(), "The calling function has passed an illegal DEV_SLEW_RATE_ENUM.");
    }
}

// Without a user table the answer is null for every value, even an illegal
// one, and the translator is not created for it.
TEST(UserStrings, WithoutUserTableAreNullAndCreateNoTranslator) {
    // Both counts are noted before the first call, because the claim is that the user-string calls
    // leave them unchanged.
    const long locks = thr_mutex_lock_count();
    const long allocations = mem_live_allocation_count();
    // Mixes the legal values 0 and 1 with the illegal 2, -1 and 1000. An exception from any of
    // them would fail the test.
    for (int v : {0, 1, 2, -1, 1000})
        EXPECT_EQ(dstr_get_user_string(static_cast<DEV_SLEW_RATE_ENUM>(v)), nullptr) << v;
    EXPECT_EQ(dstr_get_user_string(DEV_HLE_PORT_MUX_IN0), nullptr);
    EXPECT_EQ(dstr_get_user_string(static_cast<DPOW_LE_BLOCK_ENUM>(-5)), nullptr);
    EXPECT_EQ(thr_mutex_lock_count(), locks);
    EXPECT_EQ(mem_live_allocation_count(), allocations);

    // The first real use still is the first: it creates the translator.
    vtl_get_translator(DEV_SLEW_RATE_FAST);
    // One more lock than at the start proves that the calls above had not created the translator
    // in passing; otherwise this call would not have been the creating one.
    EXPECT_EQ(thr_mutex_lock_count(), locks + 1);
    EXPECT_GT(mem_live_allocation_count(), allocations);
    // Through the translator the answer is the same.
    EXPECT_EQ(vtl_get_translator(DEV_SLEW_RATE_FAST)->get_user_string(1000), nullptr);
}

// For every translator: the first call creates it under the lock, the second
// takes the lock once more and sets the ready flag, later calls take no lock;
// every call answers the same translator.
TEST(LockProtocol, FirstCreatesSecondSetsFlagLaterTakeNoLock) {
    // Relies on a fresh process: a translator already used would add fewer locks and no
    // allocation, and the exact differences below would fail.
    for (const TRANSLATOR_API& api : all_translators()) {
        SCOPED_TRACE(api.type);
        // The counts cover the whole process and keep growing from one translator to the next, so
        // each round takes its own starting point.
        const long locks = thr_mutex_lock_count();
        const long allocations = mem_live_allocation_count();
        const VTL_ENUM_TRANSLATOR* first = api.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(thr_mutex_lock_count(), locks + 1);
        // Noted right after creation, to be compared at the end of the round once the lookups have
        // run.
        const long after_creation = mem_live_allocation_count();
        EXPECT_GT(after_creation, allocations);
        EXPECT_EQ(api.get(), first);
        // Starting from a count of 10, the first call leaves 11, the second 12, and the three
        // calls in the loop below still 12.
        EXPECT_EQ(thr_mutex_lock_count(), locks + 2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(api.get(), first);
        EXPECT_EQ(thr_mutex_lock_count(), locks + 2);
        // Lookups neither lock nor allocate once the flag is set.
        api.lookup(api.debug(0));
        // A name that is not found must be as free of locks and allocations as one that is.
        api.exists("no such name");
        // Answers null where there is no user table or no entry; the result is ignored, since just
        // the counts matter here.
        api.user(0);
        EXPECT_EQ(thr_mutex_lock_count(), locks + 2);
        EXPECT_EQ(mem_live_allocation_count(), after_creation);
    }
}

// The string functions obtain the translator exactly as vtl_get_translator does.
TEST(LockProtocol, StringFunctionsCreateTheTranslatorOnFirstUse) {
    const long locks = thr_mutex_lock_count();
    EXPECT_STREQ(dstr_get_debug_string(DEV_TIER_MIDDLE), "MIDDLE");
    // The debug string lookup was the first use and took the creating lock. The name lookup that
    // follows is the second use and takes the lock that sets the flag, after which the count
    // stands still.
    EXPECT_EQ(thr_mutex_lock_count(), locks + 1);
    EXPECT_EQ(dstr_get_dev_tier_enum_by_string("out"), DEV_TIER_OUT);
    EXPECT_EQ(thr_mutex_lock_count(), locks + 2);
    EXPECT_TRUE(dstr_exists_dev_tier_enum_by_string("In"));
    EXPECT_STREQ(dstr_get_user_string(DEV_TIER_IN), "IN");
    EXPECT_EQ(thr_mutex_lock_count(), locks + 2);
    // Each enumeration has its own translator and lock.
    EXPECT_NE(vtl_get_translator(DEV_TIER_IN), vtl_get_translator(GEN_SIDE_NONE));
    // The translator of DEV_TIER_IN is past its flag and adds nothing, so the third lock belongs
    // to the first use of the GEN_SIDE_NONE translator.
    EXPECT_EQ(thr_mutex_lock_count(), locks + 3);
}

// Enumeration members are named after the debug strings; the bounds are the
// ones the callers use.
TEST(EnumerationTypes, MembersAndBounds) {
    // MAX is the number of entries and not the last value: 426 here, with FAKE5 as the last member
    // at 425. Code that loops from BEGIN stops before MAX.
    static_assert(DEV_ROUTING_SWITCH_BEGIN == 0 && DEV_ROUTING_SWITCH_MAX == 426 && DEV_ROUTING_SWITCH_INVALID == -1,
                  "routing switch bounds");
    static_assert(DEV_PASS_TREE_BEGIN == 0 && DEV_PASS_TREE_MAX == 26 && DEV_PASS_TREE_INVALID == -1,
                  "pass tree bounds");
    // END and MAX are both one past the last value, so either one serves as a loop bound.
    static_assert(DEV_KP_RECORD_BEGIN == 0 && DEV_KP_RECORD_END == 12 && DEV_KP_RECORD_MAX == 12, "record bounds");
    static_assert(DEV_RESOURCE_MAX == 34 && DEV_RESOURCE_END == 34 && DEV_RESOURCE_INVALID == -1, "resources");
    static_assert(DEV_IO_RULE_MAX == 50 && DEV_IO_RULE_INVALID == -1, "io rules");
    static_assert(DEV_KP_HARDCELL_PORT_TYPE_INVALID == -1 && DEV_KP_PORT_BOOL_DATA_INVALID == -1, "hard cells");
    static_assert(DPOW_LE_PORT_MAX == 27 && DPOW_LE_PORT_IN14 == 26, "LE ports");
    static_assert(DEV_RESOURCE_IO == 18, "user-I/O resource");
    static_assert(DEV_VOLTAGE_OPTION_CONFIGURABLE_VIA_PIN_ASSIGNMENTS == 3, "voltage options");
    // The debug string "2D_INT" could not be an identifier alone; the enumeration's prefix in
    // front makes it GEN_TYPE_2D_INT.
    static_assert(GEN_TYPE_2D_INT == 17 && DEV_TR_TYPE_15MM_HS_STILL == 4, "names beginning with a digit");
    struct PIN {
        DEV_ROUTING_SWITCH_ENUM member;
        int value;
    };
    // Members spread through the list are tied to literal numbers. The round trip below would
    // still succeed if the whole list shifted by one, so these numbers are what catches an
    // inserted or dropped entry.
    const PIN pins[] = {{DEV_ROUTING_SWITCH_NIL, 2},          {DEV_ROUTING_SWITCH_DRIVER_CAP, 3},
                        {DEV_ROUTING_SWITCH_SEG16V, 22},      {DEV_ROUTING_SWITCH_SEG12V, 24},
                        {DEV_ROUTING_SWITCH_LIM_SNEAK, 47},   {DEV_ROUTING_SWITCH_LIM_SNEAK_RIGHT, 48},
                        {DEV_ROUTING_SWITCH_LEIMA, 74},       {DEV_ROUTING_SWITCH_MEAB_LIM, 127},
                        {DEV_ROUTING_SWITCH_MAC_LIM, 140},    {DEV_ROUTING_SWITCH_MRAM_LIM, 210},
                        {DEV_ROUTING_SWITCH_FDIM_SEG4V, 211}, {DEV_ROUTING_SWITCH_FDIM_SEG4V_THIN, 212},
                        {DEV_ROUTING_SWITCH_FDIM_SEG4V_THICK, 215}, {DEV_ROUTING_SWITCH_FDIM_SEG4H, 222},
                        {DEV_ROUTING_SWITCH_FDIM_SEG4H_THIN, 223},  {DEV_ROUTING_SWITCH_FDIM_SEG4H_THICK, 224}};
    for (const PIN& p : pins) {
        EXPECT_EQ(static_cast<int>(p.member), p.value);
        // Goes from member to debug string and back through the name lookup. It holds as long as
        // no later entry has the same name, since the later one would win.
        EXPECT_EQ(dstr_get_dev_routing_switch_enum_by_string(dstr_get_debug_string(p.member)), p.member);
    }
}

}  // namespace
