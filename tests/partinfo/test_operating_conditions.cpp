// Operating conditions and timing corners over a small catalogue written by
// the test from registry names: one family with trait 155 (corner lists),
// one without, and the parts whose corners show each rule.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "dev_family_info_mgr_body.h"
#include "dev_operating_conditions.h"
#include "partinfo_test_support.h"
#include "vx_test_support.h"

namespace {

using pitest::error_of;

DEV_FAMILY_INFO_MGR_BODY* body() { return DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

// Numbers of the catalogue's fixed tables: the first devices, parts and
// operating-condition sets of a family.
template <class E>
std::vector<E> members_of(DEV_FAMILY_ENUM family, int count, int limit) {
    // Filled in ascending number order up to and including the limit. The result is shorter than
    // count when the family has too few members.
    std::vector<E> out;
    for (int v = 1; v <= limit && static_cast<int>(out.size()) < count; ++v)
        if (body()->get_family_of(static_cast<E>(v)) == family) out.push_back(static_cast<E>(v));
    return out;
}

// The same scan for parts, which get their enum value through dev_make_part instead of a cast.
std::vector<DEV_PART_ENUM> parts_of(DEV_FAMILY_ENUM family, int count) {
    std::vector<DEV_PART_ENUM> out;
    for (int v = 1; v <= DEV_CATALOGUE_NUM_PARTS && static_cast<int>(out.size()) < count; ++v)
        if (body()->get_family_of(dev_make_part(v)) == family) out.push_back(dev_make_part(v));
    return out;
}

// A part of the catalogue text: its set (0 none), grade and own corners.
struct PART_ROW {
    // Counts from 1, as the numbers beside k_sets do: 5 means sets[4]. With 0 the part's text gets
    // no OPERATING_CONDITIONS line.
    int set;
    const char* grade;
    const char* slow;
    const char* fast;
};

// A set: default slow, default fast, slow list, fast list.
struct SET_ROW {
    // The two lists hold names separated by blanks, which list_lines splits; an empty list writes
    // no line at all.
    const char* default_slow;
    const char* default_fast;
    const char* slow;
    const char* fast;
};

// Row i describes the i-th operating-conditions set of the trait family. SetUp asks for exactly
// eight sets and indexes this table with them, so a new row needs the count there raised as well.
const SET_ROW k_sets[] = {
    {"1100MV_85C", "1100MV_0C", "1100MV_0C 1100MV_85C", "1100MV_0C"},        // 1
    {"1100MV_0C", "1100MV_N40C", "1100MV_N40C 1100MV_0C", "1100MV_N40C"},    // 2
    {"NOMINAL", "1100MV_0C", "NOMINAL 1100MV_85C", "1100MV_0C"},             // 3
    {"1100MV_85C", "1100MV_85C", "1100MV_85C", ""},                          // 4
    {"1100MV_85C", "1100MV_0C", "1100MV_85C  1100MV_100C 1100MV_125C ", "1100MV_0C 1100MV_N40C"},  // 5
    {"1100MV_85C", "1100MV_0C", "1100MV_0C 1100MV_85C", "1100MV_0C"},        // 6
    {"1100MV_85C", "1100MV_85C", "1100MV_85C 1100MV_125C", "1100MV_85C"},    // 7
    {"1100MV_85C", "1100MV_0C", "", ""},                                     // 8
};

// Family with trait 155 (the family of parts 0..): parts 0-9.
const PART_ROW k_trait_parts[] = {
    {1, "", "", ""},
    {2, "", "", ""},
    {3, "", "", ""},
    {4, "", "", ""},
    {0, "", "", ""},
    {5, "", "", ""},
    {6, "", "1100MV_85C 1100MV_0C", ""},
    {6, "", "1100MV_0C 1100MV_85C 1100MV_100C", "1100MV_N40C"},
    {1, "", "1100MV_100C", "1100MV_0C 1100MV_85C"},
    {7, "", "", ""},
};

// Family without the trait: parts 0-4.
const PART_ROW k_plain_parts[] = {
    {0, "", "", ""},
    {0, "INDUSTRIAL", "", ""},
    {0, "COMMERCIAL", "", ""},
    {0, "", "1200MV_100C 1200MV_125C 1100MV_85C 1100mV_85c", "1200MV_0C"},
};

// The catalogue text takes a name list one name a line.
std::string list_lines(const char* key, const char* names) {
    // Each blank or the closing NUL ends a name, and the loop is left only after that last name is
    // written. "A  B " therefore gives two lines, one for A and one for B.
    std::string out, name;
    for (const char* c = names;; ++c) {
        if (*c == ' ' || *c == 0) {
            // The check for an empty name drops what double and trailing blanks would produce, as
            // in the slow list of set 5.
            if (!name.empty()) out += std::string("\t") + key + " = \"" + name + "\"\n";
            name.clear();
            if (*c == 0) break;
        } else {
            name.push_back(*c);
        }
    }
    return out;
}

// Before each test, SetUp turns the tables above into catalogue text, writes it to a file and has
// the catalogue read it. The tests then ask about parts by row: m_trait[i] is row i of
// k_trait_parts and m_plain[i] row i of k_plain_parts, so inserting a row in the middle shifts the
// expectations after it.
class OperatingConditions : public ::testing::Test {
protected:
    void SetUp() override {
        m_trait_family = static_cast<DEV_FAMILY_ENUM>(8);
        // A family of other rules: no operating-condition sets needed, not
        // one whose voltage list leaves out the device voltage.
        m_plain_family = static_cast<DEV_FAMILY_ENUM>(2);
        std::string text;
        const auto trait = static_cast<DEV_FAMILY_TRAIT_ENUM>(155);
        // Names in the text come from dstr_get_debug_string, so the tests hold only the numbers of
        // families, sets, devices and parts.
        text += std::string("family ") + dstr_get_debug_string(m_trait_family) + "\n\tTRAITS = " +
                dstr_get_debug_string(trait) + "\nend\n";
        // The industrial limits, 100 and -40, differ from the built-in 85 and 0, so a test can
        // tell which were used. The commercial limits are equal on purpose: both are 25, the case
        // in which the built-ins apply.
        text += std::string("family ") + dstr_get_debug_string(m_plain_family) +
                "\n\tMAX_INDUSTRIAL_TEMP = 100\n\tMIN_INDUSTRIAL_TEMP = -40\n\tMAX_COMMERCIAL_TEMP = 25\n"
                "\tMIN_COMMERCIAL_TEMP = 25\nend\n";
        const auto sets = members_of<DEV_OPERATING_CONDITIONS_ENUM>(m_trait_family, 8, 275);
        // A fatal failure in SetUp keeps the test body from running, so no test indexes a part
        // list that was not filled.
        ASSERT_EQ(sets.size(), 8u);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const SET_ROW& s = k_sets[i];
            text += std::string("operating_conditions ") + dstr_get_debug_string(sets[i]) + "\n\tFAMILY = " +
                    dstr_get_debug_string(m_trait_family) + "\n\tDEFAULT_SLOW_TIMING_CORNER = \"" + s.default_slow +
                    "\"\n\tDEFAULT_FAST_TIMING_CORNER = \"" + s.default_fast + "\"\n" +
                    list_lines("SLOW_TIMING_CORNERS", s.slow) + list_lines("FAST_TIMING_CORNERS", s.fast) + "end\n";
        }
        add_family_parts(text, m_trait_family, "1_1_V", k_trait_parts, sizeof k_trait_parts / sizeof *k_trait_parts,
                         sets, m_trait);
        // The sets belong to the other family, but no row of k_plain_parts names one, so they are
        // not used here.
        add_family_parts(text, m_plain_family, "1_2_V", k_plain_parts, sizeof k_plain_parts / sizeof *k_plain_parts,
                         sets, m_plain);
        // One file per test: the tests of this binary run side by side.
        const std::string path =
            std::string("opconds_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".part";
        vxtest::write_file(path, text);
        // The result is kept and checked only after the file is removed, so a failed read leaves
        // no file behind.
        const bool read = body()->read_family_data(FIO_PATH(path));
        std::remove(path.c_str());
        ASSERT_TRUE(read);
    }

    // Appends one device and the given rows as parts of that device. The chosen parts come back
    // through the last parameter, as ASSERT_EQ can be used only in a function returning void.
    void add_family_parts(std::string& text, DEV_FAMILY_ENUM family, const char* voltage, const PART_ROW* rows,
                          std::size_t count, const std::vector<DEV_OPERATING_CONDITIONS_ENUM>& sets,
                          std::vector<DEV_PART_ENUM>& parts) {
        parts = parts_of(family, static_cast<int>(count));
        ASSERT_EQ(parts.size(), count);
        // Nothing is asked of the catalogue before the text is read.
        const DEV_DEVICE_ENUM device = members_of<DEV_DEVICE_ENUM>(family, 1, 520)[0];
        // All parts of a family share this device, so they share its voltage too: 1_1_V for the
        // trait family and 1_2_V for the plain one.
        text += std::string("device ") + dstr_get_debug_string(device) + "\n\tFAMILY = " +
                dstr_get_debug_string(family) + "\n\tVOLTAGE = " + voltage + "\nend\n";
        for (std::size_t i = 0; i < count; ++i) {
            const PART_ROW& p = rows[i];
            // The ordering code carries the row number, and the warning in DefaultsWithTheTrait
            // names its part by it: row 1 is CODE1.
            text += std::string("part ") + dstr_get_debug_string(parts[i]) + "\n\tFAMILY = " +
                    dstr_get_debug_string(family) + "\n\tDEVICE = " + dstr_get_debug_string(device) +
                    "\n\tORDERING_CODE = \"CODE" + std::to_string(i) + "\"\n";
            if (p.set) text += std::string("\tOPERATING_CONDITIONS = ") + dstr_get_debug_string(sets[p.set - 1]) + "\n";
            if (*p.grade) text += std::string("\tTEMPERATURE_GRADE = ") + p.grade + "\n";
            text += list_lines("SLOW_TIMING_CORNERS", p.slow) + list_lines("FAST_TIMING_CORNERS", p.fast);
            text += "end\n";
        }
    }

    // Looks a model up by name, so that most expectations need not rely on model numbers.
    static DEV_TIMING_MODEL_ENUM tm(const char* name) { return dstr_get_dev_timing_model_enum_by_string(name); }

    DEV_FAMILY_ENUM m_trait_family{}, m_plain_family{};
    std::vector<DEV_PART_ENUM> m_trait, m_plain;
    DEV_OPERATING_CONDITIONS oc;
};

TEST_F(OperatingConditions, VoltageTemperatureTable) {
    // The table holds only some pairs: voltage 18 has a model at 125 but not at 110, and a missing
    // pair gives 0 instead of an error. Voltage 17 does have one at 110.
    EXPECT_EQ(oc.get_timing_model_enum_from_vt(static_cast<DEV_VOLTAGE_ENUM>(18), 125), 7);
    EXPECT_EQ(oc.get_timing_model_enum_from_vt(static_cast<DEV_VOLTAGE_ENUM>(18), 110), 0);
    // NOMINAL has no real voltage or temperature. DEV_VOLTAGE_INVALID with INT_MAX takes their
    // place in both directions, so INT_MAX must not be read as degrees.
    EXPECT_EQ(oc.get_timing_model_enum_from_vt(DEV_VOLTAGE_INVALID, INT_MAX), 1);
    EXPECT_EQ(oc.get_timing_model_enum_from_vt(static_cast<DEV_VOLTAGE_ENUM>(17), 110), 14);
    EXPECT_EQ(oc.get_timing_model_enum_from_vt(static_cast<DEV_VOLTAGE_ENUM>(9), -55), 71);
    DEV_VOLTAGE_ENUM v;
    int t;
    oc.get_vt_from_timing_model_enum(DEV_TIMING_MODEL_NOMINAL, &v, &t);
    EXPECT_EQ(v, DEV_VOLTAGE_INVALID);
    EXPECT_EQ(t, INT_MAX);
    oc.get_vt_from_timing_model_enum(tm("1150MV_N40C"), &v, &t);
    EXPECT_EQ(v, 17);
    EXPECT_EQ(t, -40);
    // One number below the models and the two after 71, the highest one tested above. error_of
    // returns an empty string when nothing is thrown, so comparing with the text also proves that
    // the call failed.
    for (int bad : {0, 72, 73})
        EXPECT_EQ(error_of([&] { oc.get_vt_from_timing_model_enum(static_cast<DEV_TIMING_MODEL_ENUM>(bad), &v, &t); }),
                  "Illegal TIMING_MODEL_ENUM");
    // With both pointers null the message names the voltage, which shows that it is checked first.
    EXPECT_EQ(error_of([&] { oc.get_vt_from_timing_model_enum(tm("NOMINAL"), nullptr, nullptr); }),
              "return_voltage != 0");
    EXPECT_EQ(error_of([&] { oc.get_vt_from_timing_model_enum(tm("NOMINAL"), &v, nullptr); }), "return_temp != 0");
    oc.get_vt_from_timing_model_enum(static_cast<DEV_TIMING_MODEL_ENUM>(200), &v, &t);
    EXPECT_EQ(t, INT_MAX);
}

TEST_F(OperatingConditions, DefaultsWithoutTheTrait) {
    // No grade: 85 and 0, and the lists hold them.
    EXPECT_EQ(oc.get_default_max_temp(m_plain[0]), 85);
    EXPECT_EQ(oc.get_default_min_temp(m_plain[0]), 0);
    EXPECT_EQ(oc.get_max_temp_list(m_plain[0]), DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR{85});
    EXPECT_EQ(oc.get_min_temp_list(m_plain[0]), DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR{0});
    // The family's limits of the grade; equal limits give the built-ins.
    EXPECT_EQ(oc.get_default_max_temp(m_plain[1]), 100);
    EXPECT_EQ(oc.get_default_min_temp(m_plain[1]), -40);
    EXPECT_EQ(oc.get_default_max_temp(m_plain[2]), 85);
    EXPECT_EQ(oc.get_default_min_temp(m_plain[2]), 0);
    // 18 is the device's 1_2_V, as row 0 has no corners of its own.
    EXPECT_EQ(oc.get_default_voltage(m_plain[0]), 18);
    // Hash-set order of {85, 100, 125}; the device voltage joins the corners'.
    EXPECT_EQ(oc.get_max_temp_list(m_plain[3]), (DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR{125, 85, 100}));
    EXPECT_EQ(oc.get_min_temp_list(m_plain[3]), (DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR{0}));
    EXPECT_EQ(oc.get_voltage_list(m_plain[3]), (DEV_OPERATING_CONDITIONS::VOLTAGE_VECTOR{
                                                   static_cast<DEV_VOLTAGE_ENUM>(15), static_cast<DEV_VOLTAGE_ENUM>(18)}));
    // Row 3 has two voltages to choose from, 15 from its 1100MV corners and 18 from the device.
    EXPECT_TRUE(oc.has_selectable_core_voltage(m_plain[3]));
    // Three maximum temperatures make the range selectable; row 0, with one maximum and one
    // minimum, has nothing to select.
    EXPECT_TRUE(oc.has_selectable_temperature_range(m_plain[3]));
    EXPECT_FALSE(oc.has_selectable_temperature_range(m_plain[0]));
    // The low end must be in the minimum list and the high end in the maximum list. Here these are
    // {0} and {125, 85, 100}, so 0 to 100 passes, -40 fails as a minimum and 0 fails as a maximum.
    EXPECT_TRUE(oc.test_temp_range_of(m_plain[3], 0, 100));
    EXPECT_FALSE(oc.test_temp_range_of(m_plain[3], -40, 100));
    EXPECT_FALSE(oc.test_temp_range_of(m_plain[3], 0, 0));
    EXPECT_TRUE(oc.test_voltage_of(m_plain[3], static_cast<DEV_VOLTAGE_ENUM>(15)));
    EXPECT_EQ(error_of([&] { oc.test_voltage_of(m_plain[3], static_cast<DEV_VOLTAGE_ENUM>(35)); }),
              "voltage > DEV_VOLTAGE_INVALID && voltage < DEV_VOLTAGE_GENERIC");
    // A mixed-case token names the same model; repetitions stay.
    EXPECT_EQ(oc.get_slow_timing_corner_list(m_plain[3]).size(), 4u);
    // 29 is the model of 1100MV_85C, reached here through the last token, 1100mV_85c. The corner
    // list keeps both spellings as entries, while the temperature list above holds 85 once.
    EXPECT_EQ(oc.get_slow_timing_corner_list(m_plain[3])[3], 29);
}

TEST_F(OperatingConditions, DefaultsWithTheTrait) {
    // Collects message texts so that silence can be tested as well as a warning: none after row 0,
    // one after row 1 and two after row 2.
    std::vector<std::string> lines;
    const MSG_DEBUG_SINK old = msg_set_debug_sink([&](const char*, int, const std::string& t) { lines.push_back(t); });
    EXPECT_EQ(oc.get_default_max_temp(m_trait[0]), 85);
    EXPECT_TRUE(lines.empty());
    // Only cold corners: the warmest, after the warning.
    EXPECT_EQ(oc.get_default_max_temp(m_trait[1]), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Warning: No temperature above 25c is found in the slow_timing_corners list for part CODE1");
    // NOMINAL first: no real temperature seen, the built-in 85.
    EXPECT_EQ(oc.get_default_max_temp(m_trait[2]), 85);
    // Row 0 also gives 85, but from a real corner and without a message. The second message shows
    // that this 85 is the built-in value and not the 1100MV_85C that follows NOMINAL in the list.
    EXPECT_EQ(lines.size(), 2u);
    msg_set_debug_sink(old);
    // Taken from the fast corners: 1100MV_0C in set 1 gives 0 and 1100MV_N40C in set 2 gives -40.
    EXPECT_EQ(oc.get_default_min_temp(m_trait[0]), 0);
    EXPECT_EQ(oc.get_default_min_temp(m_trait[1]), -40);
    // An empty fast list gives the built-in 0; a warm first corner fails.
    EXPECT_EQ(oc.get_default_min_temp(m_trait[3]), 0);
    // Row 9 uses set 7, whose fast list holds only 1100MV_85C, and 85 is not below room
    // temperature.
    EXPECT_EQ(error_of([&] { oc.get_default_min_temp(m_trait[9]); }), "result < ROOM_TEMPERATURE");
    // Family 8 lists the corner voltages only; the default voltage is the
    // default slow corner's.
    EXPECT_EQ(oc.get_voltage_list(m_trait[0]), DEV_OPERATING_CONDITIONS::VOLTAGE_VECTOR{static_cast<DEV_VOLTAGE_ENUM>(15)});
    EXPECT_FALSE(oc.has_selectable_core_voltage(m_trait[0]));
    EXPECT_EQ(oc.get_default_voltage(m_trait[0]), 15);
    // The default slow corner of set 3 is NOMINAL, which has no voltage; the device's 1_1_V is not
    // used in its place.
    EXPECT_EQ(oc.get_default_voltage(m_trait[2]), DEV_VOLTAGE_INVALID);
}

TEST_F(OperatingConditions, CornerListsAndDefaults) {
    // No set and no own corners: NOMINAL.
    EXPECT_EQ(oc.get_default_slow_timing_corner(m_trait[4]), DEV_TIMING_MODEL_NOMINAL);
    EXPECT_EQ(oc.get_slow_timing_corner_list(m_trait[4]), DEV_OPERATING_CONDITIONS::CORNER_VECTOR{DEV_TIMING_MODEL_NOMINAL});
    EXPECT_TRUE(oc.test_slow_timing_corner_of(m_trait[4], DEV_TIMING_MODEL_NOMINAL));
    // A set with an empty list gives an empty list.
    EXPECT_TRUE(oc.get_fast_timing_corner_list(m_trait[3]).empty());
    // The names keep the order of the text, and the extra blanks in set 5 leave no empty entry.
    EXPECT_EQ(oc.get_slow_timing_corner_list(m_trait[5]),
              (DEV_OPERATING_CONDITIONS::CORNER_VECTOR{tm("1100MV_85C"), tm("1100MV_100C"), tm("1100MV_125C")}));
    // Part 0 lies just below the first valid part and is refused before any lookup result is
    // returned.
    EXPECT_EQ(error_of([&] { oc.get_slow_timing_corner_list(dev_make_part(0)); }),
              "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)");
}

// The _test variants compare the corners of a part's set with the part's own and fail when they
// disagree; otherwise they return what the plain call returns. Rows 6 to 8 name a set and also
// list corners of their own for this.
TEST_F(OperatingConditions, CrossCheckingVariants) {
    const std::string user6 = dstr_get_user_string(m_trait[6]);
    // A reordered list passes.
    EXPECT_EQ(oc.get_slow_timing_corner_list_test(m_trait[6]), oc.get_slow_timing_corner_list(m_trait[6]));
    // Set 6 lists two slow corners and row 7 lists three, so the count alone fails and the message
    // says so.
    EXPECT_EQ(error_of([&] { oc.get_slow_timing_corner_list_test(m_trait[7]); }),
              "New and old timing corner data for slow timing corner list do not match for part " +
                  std::string(dstr_get_user_string(m_trait[7])) + ", number of entries do not match.");
    // Set 1 has one fast corner and row 8 has two, yet this message is worded differently and says
    // nothing of the number of entries.
    EXPECT_EQ(error_of([&] { oc.get_fast_timing_corner_list_test(m_trait[8]); }),
              "New and old timing corner data for fast timing corner data do not match for part " +
                  std::string(dstr_get_user_string(m_trait[8])));
    // The message gives the set's default first and then the part's own corner; 1100MV_100C is the
    // only slow corner row 8 lists.
    EXPECT_EQ(error_of([&] { oc.get_default_slow_timing_corner_test(m_trait[8]); }),
              "New and old timing corner data for default slow timing corner do not match for part " +
                  std::string(dstr_get_user_string(m_trait[8])) + ": 1100MV_85C != 1100MV_100C");
    EXPECT_EQ(oc.get_default_slow_timing_corner_test(m_trait[6]), oc.get_default_slow_timing_corner(m_trait[6]));
    // Row 0 has no corners of its own, and the check passes.
    EXPECT_EQ(oc.get_fast_timing_corner_list_test(m_trait[0]), oc.get_fast_timing_corner_list(m_trait[0]));
}

TEST_F(OperatingConditions, BestMatchAndPairs) {
    const auto v11 = static_cast<DEV_VOLTAGE_ENUM>(15);
    // A slow match goes up to the next corner and not to the nearest: for 90, 1100MV_85C is
    // closer, but 1100MV_100C is the one that covers it.
    EXPECT_EQ(oc.get_best_match_timing_model_enum(m_trait[5], DAT_SLOW_MODEL, v11, 90), tm("1100MV_100C"));
    // A fast match goes down in the same way: -10 is nearer to 0, but the answer is the corner at
    // -40.
    EXPECT_EQ(oc.get_best_match_timing_model_enum(m_trait[5], DAT_FAST_MODEL, v11, -10), tm("1100MV_N40C"));
    // No candidate at the voltage: the one at the temperature; else the default.
    EXPECT_EQ(oc.get_best_match_timing_model_enum(m_trait[5], DAT_SLOW_MODEL, static_cast<DEV_VOLTAGE_ENUM>(18), 100),
              tm("1100MV_100C"));
    // At a voltage without candidates only an exact temperature counts. 90 is not moved up to 100
    // as it was at 1.1 V, so the default slow corner is returned.
    EXPECT_EQ(oc.get_best_match_timing_model_enum(m_trait[5], DAT_SLOW_MODEL, static_cast<DEV_VOLTAGE_ENUM>(18), 90),
              tm("1100MV_85C"));
    EXPECT_EQ(error_of([&] {
                  oc.get_best_match_timing_model_enum(m_trait[5], static_cast<dat_timing_models>(2), v11, 0);
              }),
              "This function only accepts DAT_SLOW_MODEL or DAT_FAST_MODEL");
    EXPECT_EQ(error_of([&] { oc.get_best_match_timing_model_enum(m_trait[5], DAT_SLOW_MODEL, DEV_VOLTAGE_INVALID, 0); }),
              "voltage != DEV_VOLTAGE_INVALID");
    using PAIRS = DEV_OPERATING_CONDITIONS::VT_PAIR_VECTOR;
    // Row 9 uses set 7, with slow corners at 85 and 125 and 85 for both defaults. Repeated pairs
    // are kept, so a caller that wants distinct ones must remove them itself. Both halves are
    // display strings, and the temperature has no unit.
    const PAIRS expected = {{"1.1V", "85"}, {"1.1V", "85"}, {"1.1V", "125"}, {"1.1V", "85"}};
    EXPECT_EQ(oc.get_slow_corner_voltage_temperature_pairs(m_trait[9]), expected);
    // A default voltage of 0 has no user string.
    EXPECT_NE(error_of([&] { oc.get_slow_corner_voltage_temperature_pairs(m_trait[2]); })
                  .find("The calling function has passed an illegal DEV_VOLTAGE_ENUM"),
              std::string::npos);
}

}  // namespace
