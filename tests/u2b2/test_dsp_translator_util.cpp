// The DSP setting translation tables and U2B2_DSP_TRANSLATOR_UTIL: the shape
// and sample rows of the 77 tables, the lookup's "Invalid", the guarded
// writes and their conflict texts, the width check, the defaults pass, the
// register and clock pairs and the two readers of atom parameters.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "astr_functions_auto.h"
#include "devcore_test_support.h"
#include "u2b2_dsp_test_support.h"
#include "u2b2_dsp_translator_util.h"
#include "vx_test_support.h"

namespace {

using devtest::internal_error_of;

std::string tables_path() { return std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_setting_tables.tsv"; }

// The size field of a table entry is in bytes, not rows, so it has to be divided before it is used
// as an index bound.
uint64_t row_count(const U2B2_DSP_SETTING_TABLE& t) { return t.size / sizeof(U2B2_DSP_SETTING_ROW); }

// A device with one "ds_dsp" block "DSP_X1_Y1": a CUSTOM attribute per table
// setting, holding the values of its rows, and two DIRECT attributes of 4 and
// 18 bits.
std::unique_ptr<DBCM_DEVICE> make_device() {
    // The map groups values by setting but iterates in name order, so a separate list keeps the
    // settings in the order in which the file first names them.
    std::map<std::string, std::vector<std::string>> values;
    std::vector<std::string> order;
    std::ifstream in(tables_path());
    std::string line;
    // The first line is read and dropped, so it must be a heading and not a row.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string setting, key, value;
        std::getline(cells, setting, '\t');
        std::getline(cells, key, '\t');
        std::getline(cells, value, '\t');
        if (!values.count(setting)) order.push_back(setting);
        std::vector<std::string>& v = values[setting];
        // A value is stored once per setting, because several words may translate to the same
        // value: the "DEFAULT" row repeats that of another row. The scan keeps first-seen order,
        // which the choice of default below relies on.
        bool known = false;
        for (const std::string& x : v) known = known || x == value;
        if (!known) v.push_back(value);
    }
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("dsputildev"));
    d->create_block(BCM_SYMBOL("ds_dsp"));
    DBCM_INTENT* intent = d->get_or_create_intent(BCM_SYMBOL("ds_dsp"));
    for (const std::string& setting : order) {
        const std::vector<std::string>& v = values[setting];
        // The attribute is sized by the number of distinct values, not by the number of rows, so
        // the duplicates must be gone by now.
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(setting.c_str()), v.size(), 8);
        for (const std::string& x : v) a->add_setting(BCM_SYMBOL(x.c_str()));
        // The device's own default is the first value listed, which need not be the value of the
        // "DEFAULT" row. front() needs a non-empty list, and a setting enters the order together
        // with its first value.
        a->set_default(BCM_SYMBOL(v.front().c_str()));
        intent->add_attribute(a);
    }
    intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("dsp_nibble"), 4));
    intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("dsp_wide"), 18));
    d->add_bcm_intent_instance(BCM_SYMBOL("ds_dsp"), BCM_SYMBOL("DSP_X1_Y1"));
    return d;
}

// The text has its highest bit first, as to_string() writes it, so a vector made here can be
// compared with the text it came from.
VTL_BOOL_VECTOR bits(const char* text) {
    VTL_BOOL_VECTOR v;
    v = text;
    return v;
}

// Gives each test a blank DSP instance and a utility over the shipped tables that writes into it.
// The helpers read the instance directly, so that a check doesn't depend on the utility under
// test.
class DspTranslatorUtil : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: the chip is built on the device, the instance comes from the chip,
        // and the utility takes the instance pointer. Some tests call SetUp again to get an
        // instance with nothing written.
        device = make_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        instance = &chip->get_instance(device->get_path("DSP_X1_Y1"));
        // No atom is passed, so tests using this utility must keep to table lookups and writes.
        // The atom readers have a test of their own at the end.
        util.reset(new U2B2_DSP_TRANSLATOR_UTIL(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, instance,
                                                nullptr));
    }
    // "<unset>" tells a setting that was never written from one that holds a value, and avoids
    // reading a symbol that doesn't exist.
    std::string value(const char* setting) const {
        return instance->symbol_exists(BCM_SYMBOL(setting)) ? instance->get_symbol(BCM_SYMBOL(setting)).cname()
                                                             : "<unset>";
    }
    std::string vector(const char* attribute) const {
        return instance->bitvec_exists(BCM_SYMBOL(attribute)) ? instance->get_bitvec(BCM_SYMBOL(attribute)).to_string()
                                                               : "<unset>";
    }
    // Gives the text of the internal error that the call raises, or an empty string when it raises
    // none. Comparing with "" is therefore the check for success.
    std::string error_of(const std::function<void()>& fn) { return internal_error_of(fn); }

    // Members are destroyed in reverse order, so the utility goes first, then the chip, then the
    // device they stand on. The instance pointer is borrowed from the chip and becomes stale once
    // the chip is replaced.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    DBCM_INSTANCE* instance = nullptr;
    std::unique_ptr<U2B2_DSP_TRANSLATOR_UTIL> util;
};

}  // namespace

TEST(DspSettingTables, SeventySevenEntriesOfThreeToThirteenRowsEndingInDefault) {
    ASSERT_EQ(77u, U2B2_XJ_DSP_SETTING_TABLE_COUNT);
    uint64_t rows = 0;
    std::set<std::string> names;
    std::set<const U2B2_DSP_SETTING_ROW*> row_tables;
    for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
        const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
        SCOPED_TRACE(e.setting);
        // A size that isn't a whole number of rows would be rounded down by row_count, and the
        // last row, "DEFAULT", would be missed.
        EXPECT_EQ(0u, e.size % sizeof(U2B2_DSP_SETTING_ROW));
        EXPECT_EQ(0, std::string(e.setting).compare(0, 4, "dsp_"));
        EXPECT_TRUE(names.insert(e.setting).second) << "setting names are distinct";
        EXPECT_TRUE(row_tables.insert(e.rows).second) << "each row table belongs to one entry";
        const std::string s = e.setting;
        // The twelve characters compared are exactly "dsp_clk_ctrl". A name such as
        // "dsp_clk_smux1_ce_ctrl" doesn't match and is expected to have three rows.
        const bool clock_select = s.compare(0, 12, "dsp_clk_ctrl") == 0;
        const uint64_t expected = s == "dsp_mode" ? 13 : (clock_select || s == "dsp_preadder_en") ? 4 : 3;
        EXPECT_EQ(expected, row_count(e));
        rows += row_count(e);
        EXPECT_STREQ("DEFAULT", e.rows[row_count(e) - 1].key);
        std::set<std::string> keys;
        // The value of the "DEFAULT" row must also appear in an earlier row, so a default never
        // brings in a value that no ordinary word can give.
        bool default_repeats = false;
        for (uint64_t r = 0; r < row_count(e); ++r) {
            EXPECT_TRUE(keys.insert(e.rows[r].key).second) << e.rows[r].key;
            // "Invalid" is what the lookup answers on a miss, so a row holding it couldn't be told
            // from a missing row.
            EXPECT_STRNE("Invalid", e.rows[r].value);
            if (r + 1 < row_count(e))
                default_repeats = default_repeats || std::string(e.rows[r].value) == e.rows[row_count(e) - 1].value;
        }
        EXPECT_TRUE(default_repeats);
    }
    // The sum follows from the counts above: 13 rows for dsp_mode, 13 settings of 4 rows (52) and
    // 63 settings of 3 rows (189) make 254.
    EXPECT_EQ(254u, rows);
    EXPECT_STREQ("dsp_mode", U2B2_XJ_DSP_SETTING_TABLES[0].setting);
    EXPECT_STREQ("dsp_dft_redmux_input", U2B2_XJ_DSP_SETTING_TABLES[61].setting);
    EXPECT_STREQ("dsp_clk_ctrl_plsysreg", U2B2_XJ_DSP_SETTING_TABLES[76].setting);
}

// Words match letter for letter, so "m18x18_full" misses where "M18X18_FULL" hits. Different words
// may share a value, as SUMOF2 and SYSTOLIC do, and the sense may be reversed: "FALSE" for
// dsp_hswb gives HIGHSPEED_ENABLED. An unknown setting, an unknown word and an empty word all give
// "Invalid" without an error.
TEST_F(DspTranslatorUtil, TranslateGivesTheRowValueOrInvalid) {
    struct CASE {
        const char* setting;
        const char* word;
        const char* value;
    } cases[] = {
        {"dsp_mode", "M18X18_FULL", "TWO_18X19"},
        {"dsp_mode", "M18X18_SUMOF2", "SUM_OF_2_18X19"},
        {"dsp_mode", "M18X18_SYSTOLIC", "SUM_OF_2_18X19"},
        {"dsp_mode", "SP_MULT_CHAIN_HACK", "FLOAT_MULTCHAIN"},
        {"dsp_mode", "SP_MULT_ADD", "FLOAT_MULTADD"},
        {"dsp_preadder_en", "PREADDER_EN_PREADDER_SUB_MODE", "PREADDER_SUB_MODE"},
        {"dsp_accfpaddireg_ctrl", "REGISTERED", "REGISTERED_ACC_FPADDIREG"},
        {"dsp_hswb", "FALSE", "HIGHSPEED_ENABLED"},
        {"dsp_hswb", "TRUE", "HIGHSPEED_DISABLED"},
        {"dsp_dft_redmux_input", "INPUT_2", "DFT_REDMUX_INPUT_1"},
        {"dsp_sign_by", "SIGNED_VALUE_ON_BY", "SIGNED_VALUE_ON_BY"},
        {"dsp_clk_ctrl_sysplreg", "SMUX1", "SELECT_CLK_SMUX1_FOR_SYSPLREG"},
        {"dsp_clk_ctrl_sysplreg", "CLK1", "Invalid"},
        {"dsp_clk_smux1_ce_ctrl", "PREMANMENTLT", "CLK_SMUX1_CE_PERMANENTLY_ENABLED"},
        {"dsp_clk_smux1_ce_ctrl", "PERMANENTLY", "Invalid"},
        {"dsp_nclr1_ctrl", "LSIM", "SELECT_LSIM11_FOR_NCLR1"},
        {"dsp_mode", "m18x18_full", "Invalid"},
        {"dsp_no_such_setting", "DEFAULT", "Invalid"},
        {"dsp_inreg_ctrl_ax", "", "Invalid"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.word);
        EXPECT_STREQ(c.value, util->translate(BCM_SYMBOL(c.setting), BCM_SYMBOL(c.word)).cname());
    }
    // The last row of each entry stands for its default here, which the shape test above
    // establishes by requiring the key "DEFAULT" there.
    for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
        const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
        EXPECT_STREQ(e.rows[row_count(e) - 1].value, util->translate(BCM_SYMBOL(e.setting), BCM_SYMBOL("DEFAULT")).cname())
            << e.setting;
    }
    // The table pointer is the real one and only the count is zero, so a hit would show that the
    // count was ignored.
    U2B2_DSP_TRANSLATOR_UTIL empty(U2B2_XJ_DSP_SETTING_TABLES, 0, instance, nullptr);
    EXPECT_STREQ("Invalid", empty.translate(BCM_SYMBOL("dsp_mode"), BCM_SYMBOL("DEFAULT")).cname())
        << "only the entries it was given are searched";
}

// A utility over other tables than the shipped ones walks their texts: over
// all entries but the last it answers every row as the shipped tables do,
// and "Invalid" for the last entry's setting.
TEST_F(DspTranslatorUtil, OtherTablesAnswerByTheirTexts) {
    // Dropping one entry is enough to make this a different set from the shipped one, while the
    // rows stay the same and can be compared one by one.
    const uint32_t count = U2B2_XJ_DSP_SETTING_TABLE_COUNT - 1;
    U2B2_DSP_TRANSLATOR_UTIL fewer(U2B2_XJ_DSP_SETTING_TABLES, count, instance, nullptr);
    for (uint32_t t = 0; t < count; ++t) {
        const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
        for (uint64_t r = 0; r < row_count(e); ++r)
            EXPECT_STREQ(e.rows[r].value, fewer.translate(BCM_SYMBOL(e.setting), BCM_SYMBOL(e.rows[r].key)).cname())
                << e.setting << " " << e.rows[r].key;
        EXPECT_STREQ("Invalid", fewer.translate(BCM_SYMBOL(e.setting), BCM_SYMBOL("NO_SUCH_WORD")).cname());
    }
    // The count is one less than the full number, so it is also the index of the entry left out.
    const U2B2_DSP_SETTING_TABLE& last = U2B2_XJ_DSP_SETTING_TABLES[count];
    EXPECT_STREQ("Invalid", fewer.translate(BCM_SYMBOL(last.setting), BCM_SYMBOL("DEFAULT")).cname());
    EXPECT_STREQ(last.rows[row_count(last) - 1].value,
                 util->translate(BCM_SYMBOL(last.setting), BCM_SYMBOL("DEFAULT")).cname());
}

TEST_F(DspTranslatorUtil, TranslateAndSetNamesTheSettingThenTheWord) {
    EXPECT_EQ("Atom setting not found in translator table for dsp_hswb, settings PERMANENTLY",
              error_of([&] { util->translate_and_set(BCM_SYMBOL("dsp_hswb"), BCM_SYMBOL("PERMANENTLY")); }));
    EXPECT_EQ("Atom setting not found in translator table for dsp_unknown, settings TRUE",
              error_of([&] { util->translate_and_set(BCM_SYMBOL("dsp_unknown"), BCM_SYMBOL("TRUE")); }));
    // Failed lookups leave the setting unwritten, so the valid word that follows is a first write
    // and meets no conflict.
    EXPECT_EQ("<unset>", value("dsp_hswb"));
    EXPECT_EQ("", error_of([&] { util->translate_and_set(BCM_SYMBOL("dsp_hswb"), BCM_SYMBOL("TRUE")); }));
    EXPECT_EQ("HIGHSPEED_DISABLED", value("dsp_hswb"));
    // A composed text with a per-cent sign is data, not a format.
    EXPECT_EQ("Atom setting not found in translator table for dsp_hswb, settings %s%n",
              error_of([&] { util->translate_and_set(BCM_SYMBOL("dsp_hswb"), BCM_SYMBOL("%s%n")); }));
}

// The third argument turns the conflict check on. Writing the same value again is accepted either
// way; a different value raises an error with the check on and is dropped with it off. In neither
// case is the first value replaced.
TEST_F(DspTranslatorUtil, ASettingKeepsItsFirstValue) {
    const BCM_SYMBOL chain("dsp_chain");
    EXPECT_EQ("", error_of([&] { util->set_symbol(chain, BCM_SYMBOL("REGULAR_OUTPUT"), true); }));
    EXPECT_EQ("", error_of([&] { util->set_symbol(chain, BCM_SYMBOL("REGULAR_OUTPUT"), true); })) << "same value";
    EXPECT_EQ("DSP attribute DSP_X1_Y1__dsp_chain was set to two different values:\nREGULAR_OUTPUT\nthen\nCHAIN_OUTPUT",
              error_of([&] { util->set_symbol(chain, BCM_SYMBOL("CHAIN_OUTPUT"), true); }));
    EXPECT_EQ("REGULAR_OUTPUT", value("dsp_chain"));
    EXPECT_EQ("", error_of([&] { util->set_symbol(chain, BCM_SYMBOL("CHAIN_OUTPUT"), false); }));
    EXPECT_EQ("REGULAR_OUTPUT", value("dsp_chain")) << "with the check off the first value stays";
    // translate_and_set goes through the same conflict check. The word "CHAIN" is translated
    // first, so the message shows the value CHAIN_OUTPUT and not the word.
    EXPECT_EQ("DSP attribute DSP_X1_Y1__dsp_chain was set to two different values:\nREGULAR_OUTPUT\nthen\nCHAIN_OUTPUT",
              error_of([&] { util->translate_and_set(chain, BCM_SYMBOL("CHAIN")); }));
}

TEST_F(DspTranslatorUtil, BitVectorsKeepTheirFirstValueAndAreTaken) {
    const BCM_SYMBOL nibble("dsp_nibble");
    // A named vector is used so that it can be examined after the move. Callers must not expect to
    // read their bits again, whether the write succeeds or fails.
    VTL_BOOL_VECTOR first = bits("0001");
    EXPECT_EQ("", error_of([&] { util->set_bitvec(nibble, std::move(first), true); }));
    EXPECT_EQ(0u, first.size()) << "the vector passed is left empty";
    EXPECT_EQ("", error_of([&] { util->set_bitvec(nibble, bits("0001"), true); })) << "same bits";
    VTL_BOOL_VECTOR other = bits("1000");
    EXPECT_EQ("DSP attribute DSP_X1_Y1__dsp_nibble was set to two different values:\n0001\nthen\n1000",
              error_of([&] { util->set_bitvec(nibble, std::move(other), true); }));
    EXPECT_EQ(0u, other.size()) << "also on the conflict path";
    EXPECT_EQ("", error_of([&] { util->set_bitvec(nibble, bits("1000"), false); }));
    EXPECT_EQ("0001", vector("dsp_nibble"));
    // Five bits against the four stored: both texts stand for the number 1, but the length counts
    // in the comparison, so this is a conflict.
    EXPECT_NE("", error_of([&] { util->set_bitvec(nibble, bits("00001"), true); })) << "another bit count differs";
}

TEST_F(DspTranslatorUtil, WidthCheckNamesExpectedThenActualCount) {
    // The vector has 16 bits where 18 are required. The width is checked before the write, so the
    // attribute is still unset afterwards.
    VTL_BOOL_VECTOR narrow(16);
    EXPECT_EQ("Atom setting size invalid for dsp_wide, expect 18 but get 16",
              error_of([&] { util->set_bitvec_of_width(BCM_SYMBOL("dsp_wide"), std::move(narrow), 18); }));
    EXPECT_EQ("<unset>", vector("dsp_wide"));
    VTL_BOOL_VECTOR wide(18);
    // Bit 17 is the highest of 18, so it appears as the leftmost character of the text below. This
    // fixes the bit order as well as the width.
    wide.set(17);
    EXPECT_EQ("", error_of([&] { util->set_bitvec_of_width(BCM_SYMBOL("dsp_wide"), std::move(wide), 18); }));
    EXPECT_EQ(0u, wide.size());
    EXPECT_EQ("100000000000000000", vector("dsp_wide"));
}

TEST_F(DspTranslatorUtil, DefaultsFillOnlyWhatIsUnset) {
    // One setting of each kind is written before the defaults pass, by word, by Boolean and by
    // bits. All three differ from what the pass would write, so any overwriting shows.
    util->translate_and_set(BCM_SYMBOL("dsp_mode"), BCM_SYMBOL("SP_MULT"));
    util->set_bool(BCM_SYMBOL("dsp_fp_sub_en"), true);
    util->set_bitvec(BCM_SYMBOL("dsp_nibble"), bits("0110"), true);
    U2B2_DSP_BITVEC_DEFAULT defaults[2];
    defaults[0].attribute = BCM_SYMBOL("dsp_nibble");
    defaults[0].value = bits("1111");
    defaults[1].attribute = BCM_SYMBOL("dsp_wide");
    defaults[1].value = bits("111111111111111111");
    EXPECT_EQ("", error_of([&] { util->set_defaults(defaults, 2); }));
    EXPECT_EQ("FLOAT_MULT", value("dsp_mode"));
    EXPECT_EQ("FLOAT_SUB_ENABLED", value("dsp_fp_sub_en"));
    EXPECT_EQ("HIGHSPEED_ENABLED", value("dsp_hswb"));
    EXPECT_EQ("SELECT_CLK_SMUX0_FOR_PLSYSREG", value("dsp_clk_ctrl_plsysreg"));
    EXPECT_EQ("0110", vector("dsp_nibble"));
    EXPECT_EQ("111111111111111111", vector("dsp_wide"));
    EXPECT_EQ("1111", defaults[0].value.to_string()) << "the list is copied, not taken";
    // After the pass no table setting is left unset, whether it was written earlier or filled in
    // from its "DEFAULT" row.
    for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t)
        EXPECT_NE("<unset>", value(U2B2_XJ_DSP_SETTING_TABLES[t].setting));
}

// The defaults pass over the shipped tables and over a copy of them (which
// the utility walks by text) writes the same values, over an instance with
// some settings already written.
TEST_F(DspTranslatorUtil, DefaultsOfTheShippedTablesAreThoseOfTheirWalk) {
    // The copied entries sit at another address but still point to the shipped rows, so any
    // difference in the results comes from how the tables are searched, not from what they hold.
    const std::vector<U2B2_DSP_SETTING_TABLE> copy(U2B2_XJ_DSP_SETTING_TABLES,
                                                   U2B2_XJ_DSP_SETTING_TABLES + U2B2_XJ_DSP_SETTING_TABLE_COUNT);
    // A second chip on the same device has its own instance at the same path, so the two utilities
    // don't see each other's writes.
    DBCM_SPARSE_CHIP other_chip(device.get());
    DBCM_INSTANCE& other = other_chip.get_instance(device->get_path("DSP_X1_Y1"));
    U2B2_DSP_TRANSLATOR_UTIL by_text(copy.data(), static_cast<uint32_t>(copy.size()), &other, nullptr);
    for (U2B2_DSP_TRANSLATOR_UTIL* u : {util.get(), &by_text}) {
        u->translate_and_set(BCM_SYMBOL("dsp_mode"), BCM_SYMBOL("SP_MULT_ADD"));
        u->set_bool(BCM_SYMBOL("dsp_hswb"), true);
        // A null list is accepted with a count of zero: only the table settings are filled.
        u->set_defaults(nullptr, 0);
    }
    EXPECT_EQ("FLOAT_MULTADD", value("dsp_mode"));
    EXPECT_EQ("HIGHSPEED_DISABLED", value("dsp_hswb"));
    for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
        const BCM_SYMBOL setting(U2B2_XJ_DSP_SETTING_TABLES[t].setting);
        // A fatal check, because the next line would otherwise read a symbol that was never
        // written.
        ASSERT_TRUE(other.symbol_exists(setting)) << setting.cname();
        EXPECT_EQ(other.get_symbol(setting).cname(), value(setting.cname()));
    }
    // A table whose "DEFAULT" row is missing fails as the walk does.
    std::vector<U2B2_DSP_SETTING_ROW> rows(copy[5].rows, copy[5].rows + row_count(copy[5]) - 1);
    // Only entry 5 is redirected to the shortened rows. The utility is given pointers into both
    // vectors, so they have to outlive it.
    std::vector<U2B2_DSP_SETTING_TABLE> without = copy;
    without[5].rows = rows.data();
    // The size is in bytes, so the row count is multiplied back. Leaving the old size would let
    // the search run past the shortened rows.
    without[5].size = rows.size() * sizeof(U2B2_DSP_SETTING_ROW);
    // The first pass has already written all the settings. A blank instance leaves entry 5 unset
    // again, so its missing "DEFAULT" row has to be looked up.
    SetUp();
    U2B2_DSP_TRANSLATOR_UTIL lacking(without.data(), static_cast<uint32_t>(without.size()), instance, nullptr);
    EXPECT_EQ(std::string("Atom setting not found in translator table for ") + copy[5].setting + ", settings DEFAULT",
              error_of([&] { lacking.set_defaults(nullptr, 0); }));
}

TEST_F(DspTranslatorUtil, DefaultsWithACountBelowOneFillOnlyTheTableSettings) {
    // The count is signed, so -1 has to be treated like zero and not as a very large number. The
    // list does hold one entry, which must stay unused.
    for (int count : {0, -1}) {
        SCOPED_TRACE(count);
        SetUp();
        U2B2_DSP_BITVEC_DEFAULT one[1];
        one[0].attribute = BCM_SYMBOL("dsp_nibble");
        one[0].value = bits("1111");
        EXPECT_EQ("", error_of([&] { util->set_defaults(one, count); }));
        EXPECT_EQ("TWO_18X19", value("dsp_mode"));
        EXPECT_EQ("<unset>", vector("dsp_nibble"));
    }
}

// One clock word decides two settings. NO_CLK bypasses the register yet still writes a clock
// select, while CLK1 gives a registered value and the SMUX1 select.
TEST_F(DspTranslatorUtil, RegisterAndClockPairsAndBooleans) {
    util->set_register_and_clock(BCM_SYMBOL("dsp_oreg_ctrl"), BCM_SYMBOL("dsp_clk_ctrl_opreg"), BCM_SYMBOL("NO_CLK"));
    EXPECT_EQ("BYPASSED_OREG", value("dsp_oreg_ctrl"));
    EXPECT_EQ("SELECT_CLK_SMUX0_FOR_OPREG", value("dsp_clk_ctrl_opreg"));
    util->set_register_and_clock(BCM_SYMBOL("dsp_fporeg_ctrl"), BCM_SYMBOL("dsp_clk_ctrl_fpopreg"), BCM_SYMBOL("CLK1"));
    EXPECT_EQ("REGISTERED_FPOREG", value("dsp_fporeg_ctrl"));
    EXPECT_EQ("SELECT_CLK_SMUX1_FOR_FPOPREG", value("dsp_clk_ctrl_fpopreg"));
    // The register is written before the clock select is looked up.
    EXPECT_EQ("Atom setting not found in translator table for dsp_clk_ctrl_plreg, settings CLK7",
              error_of([&] {
                  util->set_register_and_clock(BCM_SYMBOL("dsp_preg_ctrl"), BCM_SYMBOL("dsp_clk_ctrl_plreg"),
                                               BCM_SYMBOL("CLK7"));
              }));
    // CLK7 has no clock select row but still counts as a clock for the register, so after the
    // error the pair is half written: the register is set and the select is not.
    EXPECT_EQ("REGISTERED_PREG", value("dsp_preg_ctrl"));
    // The two Boolean values pick different rows of a setting's table, and the resulting texts are
    // particular to each setting, so both directions are tried.
    util->set_bool(BCM_SYMBOL("dsp_en_coef"), false);
    util->set_bool(BCM_SYMBOL("dsp_dft"), true);
    EXPECT_EQ("COEF_INPUT_DISABLED", value("dsp_en_coef"));
    EXPECT_EQ("DFT_CLK_ENABLED", value("dsp_dft"));
}

TEST(DspTranslatorUtilAtom, ClockAndModeWordsAreTheParametersDebugStrings) {
    dsptest::DSP_NETLIST net;
    std::string error;
    ASSERT_TRUE(net.read({dsptest::DSP_ATOM(1, "CALDRIX_FP_MAC").set("enum", 131, 12).set("enum", 148, 2)
                              .set("enum", 149, 0)},
                         {}, &error))
        << error;
    U2B2_NETLIST::NODE_PTR node = net.bridge->m_atom_netlist->get_node(1);
    ASSERT_NE(nullptr, node.get());
    // The instance is null because this test only translates and reads the atom, and writes
    // nothing. The utility gets the address of the node pointer, so that variable must stay alive
    // as long as the utility.
    U2B2_DSP_TRANSLATOR_UTIL util(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, nullptr, &node);
    EXPECT_STREQ("SP_MULT_ADD", util.get_mac_mode().cname());
    EXPECT_STREQ("CLK1", util.get_clock_setting(static_cast<CGA_ENUM_DATA_ENUM>(148)).cname());
    EXPECT_STREQ("NO_CLK", util.get_clock_setting(static_cast<CGA_ENUM_DATA_ENUM>(149)).cname());
    EXPECT_STREQ("FLOAT_MULTADD", util.translate(BCM_SYMBOL("dsp_mode"), util.get_mac_mode()).cname());
    // Every mode's word, and a value past the modes, as their debug strings.
    for (int mode = 0; mode <= 18; ++mode) {
        // A new netlist is read for each mode, so atom number 1 can be used again and no parameter
        // is carried over from the last round.
        dsptest::DSP_NETLIST n;
        ASSERT_TRUE(n.read({dsptest::DSP_ATOM(1, "CALDRIX_FP_MAC").set("enum", 131, mode)}, {}, &error)) << error;
        U2B2_NETLIST::NODE_PTR atom = n.bridge->m_atom_netlist->get_node(1);
        U2B2_DSP_TRANSLATOR_UTIL reader(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, nullptr, &atom);
        EXPECT_STREQ(astr_get_debug_string(static_cast<CDB_MAC_MODE_ENUM>(mode)), reader.get_mac_mode().cname())
            << mode;
    }
    // Building a utility without an atom is allowed; the error comes only when a parameter is
    // read, and its text is the failed condition.
    U2B2_DSP_TRANSLATOR_UTIL without(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, nullptr, nullptr);
    EXPECT_EQ("atom != NULL", internal_error_of([&] { without.get_mac_mode(); }));
}
