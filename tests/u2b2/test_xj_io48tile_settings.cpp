// The setting steps of the 48-pad IO tile translator below its frame: GPIO
// registers and delay chains, DDR buffer pairs, lanes with their reference
// voltage and strobe logic, data buffers and lane pins, LVDS serializers.
// The tile intents of the creator's kit get every attribute of the
// translator's rule tables with every setting the rules can write, so the
// chip accepts exactly what the steps write.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "devcore_test_support.h"
#include "diagpost.h"
#include "u2b2_io48tile_settings_auto.h"
#include "u2b2_io48tile_settings_test_support.h"
#include "u2b2_io48tile_test_support.h"
#include "u2b2_xj_io48tile_translator_module.h"

using namespace io48test;
using devtest::internal_error_of;

// Reaches the translator's private steps.
struct U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS {
    using T = U2B2_XJ_IO48TILE_TRANSLATOR_MODULE;
    // Private members open up only to a friend, so this struct works as long as the translator
    // names it as one. Each forward starts a single step on a record picked by the case, which
    // lets a test set up just that record instead of walking the tile from its top.
    static void gpio_reg(T& t, U2B2_CONFIG* c, DBCM_CHIP* chip) { t.translate_io_gpio_reg(c, chip); }
    static void ddrio_buf_x2(T& t, U2B2_CONFIG* c, DBCM_CHIP* chip) { t.translate_io_ddrio_buf_x2(c, chip); }
    static void lane(T& t, U2B2_CONFIG* c, DBCM_CHIP* chip) { t.translate_io_12_lane(c, chip); }
    static void serdes_dpa(T& t, U2B2_CONFIG* c, DBCM_CHIP* chip) { t.translate_io_serdes_dpa(c, chip); }
    static void ioereg_pnr(T& t, U2B2_CONFIG* c, DBCM_CHIP* chip) { t.translate_io_ioereg_pnr(c, chip); }
};
using ACCESS = U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS;

namespace {

// Paths are relative to the tile record. LANE and PAIR sit under the first DDR wrapper, so they
// resolve in the tile at DDR_X, while SERDES sits under an LVDS wrapper and is looked up at
// LVDS_X.
const char* const LANE = "xio_lane_ddr_wrapper_0/xio_12_lane";
const char* const PAIR = "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_2";
const char* const SERDES = "xio_lane_lvds_wrapper_1/xio_serdes_dpa3";

// The lane atom's parameters that a case sets (enumerated keys to value
// numbers; bits from bit 0); every other one the lane and pin steps read is 0.
struct LANE_PARAMS {
    // Both halves are decimal numbers as text, since lane_atom runs std::stoi on them. An entry
    // replaces the 0 that lane_atom gives its key.
    std::vector<std::pair<std::string, std::string>> enums;  // "key" -> value number
    // The first digit after the "b" is bit 0, the reverse of the way a vector prints. "b11010000"
    // is 1 + 2 + 8 = 11. The defaults keep the widths of 8 and 10 bits, which a case should keep
    // too.
    std::string cas = "b00000000", wl = "b0000000000";
};

// Holds one kit, one chip built on it and one translator. A case writes into records and instances
// of that kit, so the table-driven tests call restart() after each row; otherwise settings left by
// one row could satisfy the next. Members are destroyed in reverse order of declaration, so the
// chip goes before the kit it was made from.
class Io48Settings : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }
    // Order matters here: the tables and blocks must be loaded, then the setting attributes are
    // added, then the chip is created from the finished kit. The ASSERT macros leave only this
    // method when they fail; when that happens during SetUp, the test framework does not run the
    // test body.
    void prepare(const char* extra_block = nullptr) {
        ASSERT_TRUE(env().tables_loaded);
        ASSERT_TRUE(env().blocks_read) << env().load_error;
        add_setting_attributes(env().bcm.get());
        // The extra attribute gets a name that sorts and reads apart from the real ones and a
        // single value "A". Adding it before the chip exists makes it part of the block that the
        // translator meets.
        if (extra_block) custom(extra_block, "zz_extra", {"A"});
        m_chip.reset(new DBCM_SPARSE_CHIP(env().bcm.get()));
        // The kit only borrows the chip. m_chip owns it, and this pointer has to be set again each
        // time prepare builds a new one.
        env().chip = m_chip.get();
    }
    void custom(const char* block, const char* name, const std::vector<const char*>& values) {
        add_custom_attribute(env().bcm.get(), block, name, values);
    }
    // A fresh kit, with `extra_block` holding one attribute no step knows.
    void restart(const char* extra_block = nullptr) {
        // The chip was built on the kit's data, so it is released first. The old kit is then
        // destroyed before the new one is constructed, so the two never exist side by side. Tile
        // and record pointers obtained earlier dangle after this call and must be fetched again.
        m_chip.reset();
        m_env.reset();
        m_env.reset(new ENV());
        prepare(extra_block);
    }
    // The tile at x with its atoms loaded (none: an empty netlist).
    U2B2_CONFIG* tile(int x, const ATOMS& atoms = ATOMS()) {
        // A failed load is reported but does not stop the case, so callers check the returned tile
        // before they use it.
        EXPECT_TRUE(env().load(atoms)) << env().load_error;
        return env().tile(x);
    }
    // Looks up a record below the given one and reports a missing path by name. It still returns
    // null then, which is why most callers follow it with their own ASSERT_NE.
    U2B2_CONFIG* record(U2B2_CONFIG* tile, const std::string& names) {
        U2B2_CONFIG* r = ENV::child(tile, names);
        EXPECT_NE(nullptr, r) << names;
        return r;
    }
    // A setting of a record's instance: its symbol or its bits, "<unset>".
    std::string at(const U2B2_CONFIG* r, const char* attribute) {
        // A missing record turns into a text that matches no expected value, so expect() reports a
        // mismatch instead of dereferencing null.
        if (!r) return "<no record>";
        DBCM_INSTANCE& instance = env().chip->get_instance(static_cast<const BCM_HPATH*>(r->get_hpath()));
        const BCM_SYMBOL name(attribute);
        // The intent tells how the attribute is stored: custom ones hold a symbol, direct ones
        // hold bits. The existence test comes before the read, so an attribute that was never
        // written gives "<unset>". The empty-tile test relies on this to show that xio_center/mode
        // is left alone.
        const DBCM_INTENT& intent = instance.get_intent();
        if (intent.is_custom_attribute(name) && instance.symbol_exists(name)) return instance.get_symbol(name).cname();
        if (intent.is_direct_attribute(name) && instance.bitvec_exists(name))
            return instance.get_bitvec(name).to_string();
        return "<unset>";
    }
    // Checks "record/attribute" = value pairs below `base`.
    void expect(U2B2_CONFIG* base, const std::vector<std::pair<std::string, std::string>>& settings,
                const std::string& label) {
        for (const auto& s : settings) {
            // The last slash separates record from attribute, because record paths contain slashes
            // themselves. "xio_vref/a_vref_sel" reads a_vref_sel on the child xio_vref, and plain
            // "mode" reads the base record itself.
            const std::size_t slash = s.first.rfind('/');
            U2B2_CONFIG* r = slash == std::string::npos ? base : ENV::child(base, s.first.substr(0, slash));
            const std::string attribute = slash == std::string::npos ? s.first : s.first.substr(slash + 1);
            // Only the listed settings are compared. A setting that a row leaves out is not
            // checked, so a new default goes unnoticed until some row names it.
            EXPECT_EQ(s.second, at(r, attribute.c_str())) << label << ": " << s.first;
        }
    }
    // A lane atom (id 70) in the DDR tile with every parameter the steps read.
    static ATOMS lane_atom(const LANE_PARAMS& p) {
        // A map keeps one value per key, so a case's entry overwrites the default and the atom
        // gets each key exactly once.
        std::map<int, int> enums;
        // Together with the next two lines this fills the keys 8481 to 8534 without a gap: nine
        // listed here, 8509 to 8517 from the first loop, and 8483 to 8506 and 8520 to 8531 from
        // the pin loop.
        for (int key : {8481, 8482, 8532, 8533, 8534, 8507, 8508, 8518, 8519}) enums[key] = 0;
        for (int k = 0; k < 9; ++k) enums[8509 + k] = 0;
        // Each pin has one key in the block from 8520 and a pair in the block from 8483. Pin 3
        // owns 8523, and pin 6 owns 8495 and 8496; the pin tests below set exactly these.
        for (int pin = 0; pin < 12; ++pin) enums[8520 + pin] = enums[8483 + 2 * pin] = enums[8484 + 2 * pin] = 0;
        for (const auto& e : p.enums) enums[std::stoi(e.first)] = std::stoi(e.second);
        ATOMS atoms;
        atoms.atom(70, "CALDRIX_IO_12_LANE", DDR_X, -1, 3);
        for (const auto& e : enums) atoms.param("enum", e.first, e.second);
        for (int key = 672; key <= 710; ++key) atoms.param("bool", key, 0);
        // The first two strings come from the case and the rest are zeros. Each string fixes the
        // width of its parameter as well as its value.
        atoms.param("bits", 2721, p.cas).param("bits", 2722, p.wl).param("bits", 2723, std::string("b000000000"));
        atoms.param("bits", 2724, std::string("b00")).param("bits", 2725, std::string("b000000000000"));
        atoms.param("bits", 2726, std::string("b0000000"));
        return atoms;
    }
    // The DDR tile with the lane atom in its first lane.
    U2B2_CONFIG* lane_with_atom(const LANE_PARAMS& p) {
        // Loading the netlist alone does not place the atom in a lane record. The id added here
        // must be the one lane_atom uses, 70, so that the translator can find the atom through the
        // record. A missing lane gives null, which callers assert on.
        U2B2_CONFIG* t = tile(DDR_X, lane_atom(p));
        U2B2_CONFIG* lane = ENV::child(t, LANE);
        if (lane) lane->add_atom(70);
        return lane;
    }
    ENV& env() { return *m_env; }
    // Created with the fixture so that SetUp can already test whether its tables and blocks
    // loaded.
    std::unique_ptr<ENV> m_env{new ENV()};
    std::unique_ptr<DBCM_CHIP> m_chip;
    // The one member restart() does not rebuild. The rows of a table therefore run through the
    // same translator object, and a step that kept state from an earlier row would show up as a
    // wrong setting in a later one.
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE translator;
};

// A parameter's bits ("b" and the bits from bit 0) as a vector prints them.
std::string msb_first(const char* bits) {
    // Drops the leading "b" and reverses the rest, so "b1010000000" (the number 5) becomes
    // "0000000101".
    const std::string b(bits + 1);
    return std::string(b.rbegin(), b.rend());
}

// Builds the expected text from the step's own row by replacing the first "%s". The message has to
// contain one, because std::string::replace throws when find returns npos.
std::string message_of(const U2B2_IO48_STEP_ROW& step, const char* attribute) {
    std::string text = step.message;
    text.replace(text.find("%s"), 2, attribute);
    return text;
}

}  // namespace

// ---- the tile ------------------------------------------------------------------------------------

TEST_F(Io48Settings, EmptyTilesTranslateEverySubBlockWithTheDefaults) {
    // Both kinds of tile are walked from the top with no atoms, which reaches the wrappers, lanes,
    // pins and buffers in one go.
    for (int x : {DDR_X, LVDS_X}) {
        U2B2_CONFIG* t = tile(x);
        ASSERT_NE(nullptr, t);
        // Starts after the tile is loaded, so the lines counted below come from this one walk.
        MSG_CAPTURE capture;
        ASSERT_EQ("", internal_error_of([&] { translator.translate(t, env().chip); })) << x;
        // The checks go to wrapper 3 and pin 11, the highest numbers of a tile with four lanes of
        // twelve pins. A loop that ended one short would leave these records unset.
        const std::string wrapper = x == DDR_X ? "xio_lane_ddr_wrapper_3" : "xio_lane_lvds_wrapper_3";
        const std::string lane = wrapper + "/xio_12_lane";
        // Records without atoms still get settings. The pins are powered down but keep PIN_DQ and
        // DQ_TYPE as their roles, and xio_center stays unset because the walk writes nothing
        // there.
        expect(t,
               {{wrapper + "/func_mode", x == DDR_X ? "DDR" : "LVDS"},
                {lane + "/a_lane_usage", "LANE_CMD"},
                {lane + "/a_cas_latency", "00000000"},
                {lane + "/ioereg_top_11_/ioereg_pnr/a_pin_usage", "PIN_DQ"},
                {lane + "/ioereg_top_11_/gpio_wrapper/gpio_reg/mode", "POWER_DOWN_MODE"},
                {lane + "/ioereg_top_11_/gpio_wrapper/gpio_reg/xio_gpio_ereg/a_rb_ereg_tieoff_val",
                 "EREG_TIEOFF_VAL_HIGH"},
                {lane + "/xio_data_buffer/rdwr_buffer_inst_11/a_ac_dqs_dm_dq", "DQ_TYPE"},
                {lane + "/xio_vref/a_vref_sel", "A_VREF_SEL_EXT"},
                {"xio_center/mode", "<unset>"}},
               wrapper);
        // The children that differ by wrapper kind: a DDR wrapper has buffer pairs, which fall
        // back to single-ended, and an LVDS wrapper has serializers, which go to their off mode
        // with the clock powered down.
        if (x == DDR_X)
            expect(t, {{wrapper + "/xio_ddrio_buf_x2_5/a_iob_p0_p1", "A_IOB_P0_P1_SE"}}, wrapper);
        else
            expect(t, {{wrapper + "/xio_serdes_dpa5/mode", "OFF_MODE"},
                       {wrapper + "/xio_serdes_dpa5/xio_serdes_top/xio_clock_source/xio_serdes_clock/mode",
                        "POWER_DOWN"}},
                   wrapper);
        // Four lanes, each with its two placeholder lines.
        int usage_lines = 0;
        // Compares the full text, so the count is one per lane. A lane that is skipped or
        // translated twice changes the total.
        for (const std::string& line : capture.debug_lines())
            if (line == "Warning arbitrarily setting bit: a_lane_usage") ++usage_lines;
        EXPECT_EQ(4, usage_lines);
        // The second tile gets its own chip, so nothing written for the DDR tile can satisfy a
        // check on the LVDS tile.
        restart();
    }
}

// Driven by the step table itself, so a row added there is covered without a change here, provided
// the walk of an empty tile reaches its block.
TEST_F(Io48Settings, EveryStepRefusesAnAttributeOutsideItsTable) {
    // Each step is reached by the walk of an empty tile; an unknown attribute
    // of its block stops the walk with the step's message.
    for (const U2B2_IO48_STEP_ROW& step : U2B2_IO48_STEPS) {
        // Rebuilds the kit with the unknown attribute in this row's block only, so the first step
        // to complain should be the one under test.
        restart(step.block);
        std::string error;
        // Some blocks exist in only one kind of tile, so the DDR tile is tried first and the LVDS
        // tile only if that walk ended without an error. If neither walk stops, the error stays
        // empty and the comparison below fails with the step's name.
        for (int x : {DDR_X, LVDS_X}) {
            U2B2_CONFIG* t = tile(x);
            ASSERT_NE(nullptr, t);
            error = internal_error_of([&] { translator.translate(t, env().chip); });
            if (!error.empty()) break;
        }
        EXPECT_EQ(message_of(step, "zz_extra"), error) << step.name;
    }
    // The messages the steps share or spell their own way.
    const struct {
        // Fixed texts alongside the table loop. That loop takes its expectation from the table, so
        // it would follow a changed message without failing; these literals pin the wording down.
        const char* step;
        const char* message;
    } texts[] = {{"inbuf", "Unknown io_inbuf  attribute zz_extra"},
                 {"gpio_oe_dly_chn", "Unknow gpio_out_oe_dly attribute zz_extra"},
                 {"ddio_in", "Unknow gpio_oreg attribute zz_extra"},
                 {"ireg_4to1_mux", "Unknow gpio_ereg attribute zz_extra"},
                 {"serdes_clock", "Unknow serdes_dpa attribute zz_extra"},
                 {"io_12_lane", "Unknown io_12_lane attribute zz_extra"}};
    // The texts are compared character for character, including the two blanks after io_inbuf.
    // Several name a block other than the step's own name, as ddio_in does with gpio_oreg.
    for (const auto& t : texts) {
        bool found = false;
        for (const U2B2_IO48_STEP_ROW& step : U2B2_IO48_STEPS)
            if (std::string(step.name) == t.step) {
                // Makes a renamed or removed step fail, since otherwise the search would find no
                // row and compare nothing.
                found = true;
                EXPECT_EQ(t.message, message_of(step, "zz_extra"));
            }
        EXPECT_TRUE(found) << t.step;
    }
}

TEST_F(Io48Settings, ChildOfAnUnexpectedBlockTypeIsRefusedByItsParent) {
    // A record of another block type (a strobe-logic record) added under a
    // parent that does not expect it.
    const struct {
        // The rows cover the tile itself, a lane, both wrapper kinds, the data buffer, a pin and a
        // GPIO group, which are the parents whose steps choose by the block type of a child.
        int x;
        const char* parent;
        const char* text;
    } cases[] = {
        {DDR_X, "", "Unknow io_48_tile child config dqs_lgc_pnr"},
        {DDR_X, LANE, "Unknown io_12_lane child config dqs_lgc_pnr"},
        {DDR_X, "xio_lane_ddr_wrapper_0", "Unknown io_lane_ddr_wrapper child config dqs_lgc_pnr"},
        {LVDS_X, "xio_lane_lvds_wrapper_0", "Unknown io_lane_lvds_wrapper child config dqs_lgc_pnr"},
        {DDR_X, "xio_lane_ddr_wrapper_0/xio_12_lane/xio_data_buffer", "Unknown io_data_buffer child config dqs_lgc_pnr"},
        {DDR_X, "xio_lane_ddr_wrapper_0/xio_12_lane/ioereg_top_4_", "Unknown io_ioereg_top child config dqs_lgc_pnr"},
        {DDR_X, "xio_lane_ddr_wrapper_0/xio_12_lane/ioereg_top_4_/gpio_wrapper/gpio_reg",
         "Unknow io_gpio_reg child config dqs_lgc_pnr"},
    };
    for (const auto& c : cases) {
        U2B2_CONFIG* t = tile(c.x);
        ASSERT_NE(nullptr, t);
        // Taken from wrapper 1 while the parents lie in wrapper 0, so the borrowed record is a
        // valid one in its own place and only its new parent is wrong.
        U2B2_CONFIG* strobe = record(t, std::string(c.x == DDR_X ? "xio_lane_ddr_wrapper_1" : "xio_lane_lvds_wrapper_1") +
                                            "/xio_12_lane/xio_dqs_lgc_top/dqs_lgc_pnr");
        // An empty path stands for the tile record, which has no path below itself.
        U2B2_CONFIG* parent = *c.parent ? record(t, c.parent) : t;
        ASSERT_NE(nullptr, strobe);
        ASSERT_NE(nullptr, parent);
        // A parent owns only the children it made from its path; this one is
        // the test's, freed after the kit that holds its parent.
        std::unique_ptr<U2B2_CONFIG> stranger(new U2B2_CONFIG());
        // The block type comes with the path, not with the child's name: the expected messages say
        // dqs_lgc_pnr although the child is added as zz_stranger.
        stranger->set_hpath(strobe->get_hpath());
        parent->add_child(BCM_SYMBOL("zz_stranger"), stranger.get());
        EXPECT_EQ(c.text, internal_error_of([&] { translator.translate(t, env().chip); })) << c.parent;
        // Has to run inside the loop body. The kit is destroyed here while the added child is
        // still alive, and the child is released only when the body ends.
        restart();
    }
}

// ---- GPIO registers ------------------------------------------------------------------------------

TEST_F(Io48Settings, GpioPinModeFollowsTheRegistersThatHoldAtomsUnlessDqPhy) {
    const struct {
        // Whether the input and the output register record holds an atom. The expected mode
        // follows from this pair alone, except for the row with DQ_PHY_MODE.
        bool in, out;
        // The mode recorded on the group beforehand, or null for none. The last row records
        // OUT_MODE with an atom only in the input register and still expects IN_MODE, so any
        // recorded mode other than DQ_PHY_MODE gives way to the registers there.
        const char* creator_mode;
        const char* mode;
        const char* jtag;
    } cases[] = {
        {false, false, nullptr, "POWER_DOWN_MODE", "JTAG_GPIO_SEL"},
        {true, false, nullptr, "IN_MODE", "JTAG_GPIO_SEL"},
        {false, true, nullptr, "OUT_MODE", "JTAG_GPIO_SEL"},
        {true, true, nullptr, "BIDIR_MODE", "JTAG_GPIO_SEL"},
        {true, true, "DQ_PHY_MODE", "DQ_PHY_MODE", "JTAG_DDR_SEL"},
        {true, false, "OUT_MODE", "IN_MODE", "JTAG_GPIO_SEL"},
    };
    for (const auto& c : cases) {
        U2B2_CONFIG* group = record(tile(DDR_X), ENV::gpio(5));
        ASSERT_NE(nullptr, group);
        // The tile was loaded with an empty netlist, so the ids 1 and 2 refer to no atom in it.
        // What counts for the step is that the record holds an atom, not which one.
        if (c.in) record(group, "xio_gpio_ireg")->add_atom(1);
        if (c.out) record(group, "xio_gpio_oreg")->add_atom(2);
        if (c.creator_mode) group->properties().set_symbol(VSYM("mode"), VSYM(c.creator_mode));
        ASSERT_EQ("", internal_error_of([&] { ACCESS::gpio_reg(translator, group, env().chip); }));
        // The JTAG select changes along with DQ_PHY_MODE, while the last two settings come out the
        // same in each row and show what the mode does not influence.
        expect(group, {{"mode", c.mode}, {"xio_jtag/a_rb_gpio_or_ddr_sel", c.jtag},
                       {"xio_gpio_dfm/a_rb_ireg_or_oreg_sel", "BUFFER_INPUT"}, {"xio_gpio_prgrmvrt/a_rb_sel", "IN_BUF"}},
               c.mode);
        restart();
    }
}

TEST_F(Io48Settings, GpioDelayChainsOutsideTheirRangeGiveSettingZero) {
    const struct {
        // The same number goes to all three chains, but their ranges differ: the input chain takes
        // 0 to 63 and the two output chains 0 to 15. So 16 gives DLY_SETTING_16 on the input and
        // OUTDLY_0 on the outputs. Out-of-range values fall back to setting 0 and are neither
        // clamped nor wrapped: 64 gives 0, not 63.
        int delay;  // -1000: no property
        const char *in, *out;
    } cases[] = {{-1000, "DLY_SETTING_0", "OUTDLY_0"}, {0, "DLY_SETTING_0", "OUTDLY_0"},
                 {15, "DLY_SETTING_15", "OUTDLY_15"},  {16, "DLY_SETTING_16", "OUTDLY_0"},
                 {63, "DLY_SETTING_63", "OUTDLY_0"},   {64, "DLY_SETTING_0", "OUTDLY_0"},
                 {-1, "DLY_SETTING_0", "OUTDLY_0"}};
    for (const auto& c : cases) {
        U2B2_CONFIG* group = record(tile(DDR_X), ENV::gpio(7));
        ASSERT_NE(nullptr, group);
        // -1000 marks the row that leaves the property unset. -1 is a real value that is recorded
        // and then found out of range, so the two rows take different ways to the same result.
        if (c.delay != -1000)
            for (const char* chain : {"xin_dlychn0", "xio_gpio_oe_dly_chn", "xio_gpio_out_dly_chn"})
                record(group, chain)->properties().set_int32(VSYM("dly_setting"), c.delay);
        ASSERT_EQ("", internal_error_of([&] { ACCESS::gpio_reg(translator, group, env().chip); }));
        expect(group,
               {{"xin_dlychn0/a_rb_ireg_dlychn_sel", c.in},
                {"xio_gpio_oe_dly_chn/a_rb_ereg_dlychn_sel", c.out},
                {"xio_gpio_out_dly_chn/a_rb_oreg_dlychn_sel", c.out}},
               std::to_string(c.delay));
        restart();
    }
}

TEST_F(Io48Settings, GpioRegistersMuxesClocksAndResets) {
    struct CASE {
        const char* label;
        // Paths start at the GPIO group. The registers are its direct children, so one slash is
        // enough here, while the settings below go one level deeper to the muxes and clock blocks.
        std::vector<std::pair<std::string, std::string>> properties;  // "register/property" -> value
        std::vector<std::pair<std::string, std::string>> settings;
    };
    // The mode of a register spreads to its muxes and clocks. On the input side HR_MODE puts SEL2
    // on the four muxes and enables the half-rate clock, FR_MODE puts SEL1 on muxes 0 and 1 and
    // SEL0 on 2 and 3, and REG_MODE puts SEL3 on the first two. Output and OE are not symmetrical:
    // with COMBI_MODE and HALF_RATE the output enables its half-rate clock, while the OE register
    // leaves its own disabled and needs a registered mode such as REG_DLY_MODE to enable it.
    const std::vector<CASE> cases = {
        {"input HR_MODE",
         {{"xio_gpio_ireg/mode", "HR_MODE"}},
         {{"xio_gpio_ireg/mode", "HR_MODE"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux0/a_rb_mux_sel", "SEL2"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux1/a_rb_mux_sel", "SEL2"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux2/a_rb_mux_sel", "SEL2"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux3/a_rb_mux_sel", "SEL2"},
          {"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_hr_in_clk_ena", "HR_IN_CLK_ENA"}}},
        {"input FR_MODE",
         {{"xio_gpio_ireg/mode", "FR_MODE"}},
         {{"xio_gpio_ireg/xio_gpio_4to1_mux0/a_rb_mux_sel", "SEL1"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux1/a_rb_mux_sel", "SEL1"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux2/a_rb_mux_sel", "SEL0"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux3/a_rb_mux_sel", "SEL0"}}},
        {"input REG_MODE",
         {{"xio_gpio_ireg/mode", "REG_MODE"}},
         {{"xio_gpio_ireg/xio_gpio_4to1_mux0/a_rb_mux_sel", "SEL3"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux1/a_rb_mux_sel", "SEL3"},
          {"xio_gpio_ireg/xio_gpio_4to1_mux2/a_rb_mux_sel", "SEL0"},
          {"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_ncein_ireg_ena", "NCEIN_IREG_ENA"},
          {"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_fr_in_clk_ena", "FR_IN_CLK_ENA"},
          {"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_hr_in_clk_ena", "HR_IN_CLK_DIS"}}},
        // The input register's preset select follows the synchronous reset.
        {"input FR_MODE sync PRESET",
         {{"xio_gpio_ireg/mode", "FR_MODE"}, {"xio_gpio_ireg/sync_mode", "PRESET"}},
         {{"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_naclr_ireg_sel", "IREG_NPRE_SEL"}}},
        {"input REG_MODE sync PRESET",
         {{"xio_gpio_ireg/mode", "REG_MODE"}, {"xio_gpio_ireg/sync_mode", "PRESET"}},
         {{"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_naclr_ireg_sel", "IREG_NCLR_SEL"}}},
        {"input HR_MODE async PRESET",
         {{"xio_gpio_ireg/mode", "HR_MODE"}, {"xio_gpio_ireg/async_mode", "PRESET"}},
         {{"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_naclr_ireg_sel", "IREG_NCLR_SEL"}}},
        {"input HR_MODE sync CLEAR",
         {{"xio_gpio_ireg/mode", "HR_MODE"}, {"xio_gpio_ireg/sync_mode", "CLEAR"}},
         {{"xio_gpio_ireg/xio_gpio_ddio_in/a_rb_sclr_val", "SCLR_VAL_HIGH"},
          {"xio_gpio_ireg/xio_gpio_in_clk_rst_gen/a_rb_nsclr_ireg_ena", "NSCLR_IREG_ENA"}}},
        {"output DDR_MODE sync CLEAR",
         {{"xio_gpio_oreg/mode", "DDR_MODE"}, {"xio_gpio_oreg/sync_mode", "CLEAR"}},
         {{"xio_gpio_oreg/mode", "DDR_MODE"},
          {"xio_gpio_oreg/xio_gpio_ddio_out/a_rb_oreg_ddr_ena", "OREG_DDR_ENA"},
          {"xio_gpio_oreg/xio_gpio_ddio_out/a_rb_oreg_sclr_val", "OREG_SCLR_VAL_HIGH"},
          {"xio_gpio_oreg/xio_gpio_4to1_mux/a_rb_mux_sel", "SEL2"},
          {"xio_gpio_oreg/xio_gpio_out_clk_rst_gen/a_rb_nsclr_oreg_ena", "NSCLR_OREG_ENA"},
          {"xio_gpio_oreg/xio_gpio_out_clk_rst_gen/a_rb_nceout_oreg_ena", "NCEOUT_OREG_ENA"}}},
        {"output SDR_MODE async PRESET",
         {{"xio_gpio_oreg/mode", "SDR_MODE"}, {"xio_gpio_oreg/async_mode", "PRESET"}},
         {{"xio_gpio_oreg/xio_gpio_out_clk_rst_gen/a_rb_naclr_oreg_sel", "OREG_NPRE_SEL"},
          {"xio_gpio_oreg/xio_gpio_4to1_mux/a_rb_mux_sel", "SEL1"}}},
        {"output and OE COMBI_MODE HALF_RATE",
         {{"xio_gpio_oreg/mode", "COMBI_MODE"}, {"xio_gpio_oreg/fr_hr", "HALF_RATE"},
          {"xio_gpio_ereg/mode", "COMBI_MODE"}, {"xio_gpio_ereg/fr_hr", "HALF_RATE"}},
         {{"xio_gpio_oreg/xio_gpio_out_clk_rst_gen/a_rb_hr_out_clk_oreg_ena", "HR_OUT_CLK_OREG_ENA"},
          {"xio_gpio_oreg/xio_gpio_halfrate_oreg_ereg_0/a_rb_hr_reg_byp", "HR_REG_SEL"},
          {"xio_gpio_oreg/xio_gpio_halfrate_oreg_ereg_1/a_rb_hr_reg_byp", "HR_REG_SEL"},
          {"xio_gpio_ereg/xio_gpio_oe_clk_rst_gen/a_rb_hr_out_clk_ereg_ena", "HR_OUT_CLK_EREG_DIS"},
          {"xio_gpio_ereg/xio_gpio_4to1_mux/a_rb_mux_sel", "SEL0"}}},
        {"OE and output without properties",
         {},
         {{"xio_gpio_ereg/mode", "POWER_DOWN_MODE"},
          {"xio_gpio_ereg/a_rb_ereg_tieoff_val", "EREG_TIEOFF_VAL_HIGH"},
          {"xio_gpio_ereg/xio_gpio_4to1_mux/a_rb_mux_sel", "SEL3"},
          {"xio_gpio_ereg/xio_gpio_oe_clk_rst_gen/a_rb_nceout_ereg_ena", "NCEOUT_EREG_DIS"},
          {"xio_gpio_ereg/xio_gpio_oe_clk_rst_gen/a_rb_fr_out_clk_ereg_ena", "FR_OUT_CLK_EREG_DIS"},
          {"xio_gpio_ereg/xio_gpio_oe_reg/a_rb_ereg_sclr_val", "EREG_SCLR_VAL_LOW"},
          {"xio_gpio_oreg/a_rb_oreg_tieoff_val", "OREG_TIEOFF_VAL_LOW"},
          {"xio_gpio_oreg/xio_gpio_halfrate_oreg_ereg_0/a_rb_hr_reg_byp", "HR_REG_BYPASS_SEL"}}},
        {"OE REG_DLY_MODE sync CLEAR async PRESET",
         {{"xio_gpio_ereg/mode", "REG_DLY_MODE"}, {"xio_gpio_ereg/sync_mode", "CLEAR"},
          {"xio_gpio_ereg/async_mode", "PRESET"}, {"xio_gpio_ereg/fr_hr", "HALF_RATE"}},
         {{"xio_gpio_ereg/a_rb_ereg_tieoff_val", "EREG_TIEOFF_VAL_LOW"},
          {"xio_gpio_ereg/xio_gpio_4to1_mux/a_rb_mux_sel", "SEL2"},
          {"xio_gpio_ereg/xio_gpio_oe_reg/a_rb_ereg_sclr_val", "EREG_SCLR_VAL_HIGH"},
          {"xio_gpio_ereg/xio_gpio_oe_clk_rst_gen/a_rb_naclr_ereg_sel", "EREG_NPRE_SEL"},
          {"xio_gpio_ereg/xio_gpio_oe_clk_rst_gen/a_rb_hr_out_clk_ereg_ena", "HR_OUT_CLK_EREG_ENA"}}},
        {"inverted input",
         {{"xio_gpio_prgrmvrt/is_inverted", "true"}},
         {{"xio_gpio_prgrmvrt/a_rb_sel", "IN_INV"}}},
    };
    // Each row starts from a fresh group, so a property that a row does not list is absent, not
    // left over from the row before.
    for (const CASE& c : cases) {
        U2B2_CONFIG* group = record(tile(DDR_X), ENV::gpio(30));
        ASSERT_NE(nullptr, group);
        for (const auto& p : c.properties) {
            // Splits at the first slash, unlike expect(), since the part before it is one register
            // and the part after it is the property name.
            const std::size_t slash = p.first.find('/');
            U2B2_CONFIG* r = record(group, p.first.substr(0, slash));
            const VSYM name(p.first.substr(slash + 1));
            // The text "true" marks a boolean property; anything else is stored as a symbol.
            // is_inverted is the one that uses it here.
            if (p.second == "true")
                r->properties().set_bool(name, true);
            else
                r->properties().set_symbol(name, VSYM(p.second));
        }
        ASSERT_EQ("", internal_error_of([&] { ACCESS::gpio_reg(translator, group, env().chip); })) << c.label;
        expect(group, c.settings, c.label);
        restart();
    }
}

// ---- DDR buffer pairs ----------------------------------------------------------------------------

TEST_F(Io48Settings, BufferPairFromItsPadsData) {
    struct PAD {
        const char* std_kind;  // null: the pad is idle (no direction recorded)
        const char* dir;
        // The calibration pin flag and the weak pull-up flag. They are recorded only for a pad
        // with a standard kind, so an idle pad has no flag at all, which is not the same as false:
        // the idle pair expects its weak pull-ups on, and a pad with a recorded false expects them
        // off.
        bool rzq, pullup;
    };
    struct CASE {
        const char* label;
        // Pad 0 and pad 1 of the pair. Some settings follow one pad, such as a_iob_p0, and others
        // depend on both, such as a_iob_p0_p1.
        PAD pads[2];
        std::vector<std::pair<std::string, std::string>> settings;
    };
    // Idle pads count as single-ended inputs without a reference. The RZQ flag alone does not give
    // the RZQ mode: a known standard such as SE_NON_VOLT_REF keeps its own mode and only the
    // calibration source changes, while OTHER_KIND falls through to A_IOB_P0_RZQ. For a
    // differential pair the direction comes from pad 0, so output on pad 0 and input on pad 1 give
    // A_IOB_P0_P1_DIFF_VR_O. A bidirectional LVDS pair has no such setting and ends as
    // single-ended, with the strobe input off.
    const std::vector<CASE> cases = {
        {"no properties",
         {{nullptr, nullptr, false, false}, {nullptr, nullptr, false, false}},
         {{"a_iob_p0", "A_IOB_P0_SE_I"},
          {"a_iob_p1", "A_IOB_P1_SE_I"},
          {"a_iob_p0_p1", "A_IOB_P0_P1_SE"},
          {"a_iob_pwr", "A_IOB_PWR_1P5"},
          {"xddrio/xiobuf0/a_iob_mode", "A_IOB_MODE_SE_I"},
          {"xddrio/xiobuf1/a_iob_mode", "A_IOB_MODE_SE_I"},
          {"xddrio/xiobuf0/xinbuf/a_iob_inbuf_select", "A_IOB_INBUF_SELECT_NON_VOLT_REF_LOW"},
          {"xddrio/xiobuf1/xoutbuf/a_iob_out_ds", "A_IOB_OUT_DS_1P8V_4MA"},
          {"xddrio/xiobuf1/xoutbuf/a_iob_slew_rate", "A_IOB_SLEW_RATE_FAST"},
          {"xddrio/xio_dqsin/a_iob_dqsin", "A_IOB_DQSIN_OFF"},
          {"xddrio/xout_mux/a_iob_lback_se", "A_IOB_LBACK_SE_OFF"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc0/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_NVR_LOW"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc1/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_NVR_LOW"},
          {"xio_top_ddrio/xio_oct_csr/a_iob_oct_wkpu_0", "A_IOB_OCT_WKPU_0_RPU"},
          {"xio_top_ddrio/xio_oct_csr/a_iob_oct_wkpu_1", "A_IOB_OCT_WKPU_1_RPU"},
          {"xio_top_ddrio/xio_oct_csr/xio_oct_mux1/a_iob_out_ds", "A_IOB_OUT_DS_1P8V_4MA"},
          {"xio_top_ddrio/xio_oct_csr/xio_oct_serpar/a_iob_oct_serdata", "A_IOB_OCT_SER_DATA_CA"},
          {"xio_top_ddrio/xio_wkpull0/a_iob_weakpullup", "A_IOB_WEAKPULLUP_ON"},
          {"xio_top_ddrio/xio_wkpull1/a_iob_weakpullup", "A_IOB_WEAKPULLUP_ON"}}},
        {"RZQ pin, single-ended output",
         {{"SE_NON_VOLT_REF", "OUTPUT", true, false}, {nullptr, nullptr, false, false}},
         {{"a_iob_p0", "A_IOB_P0_SE_O"},
          {"xio_top_ddrio/xio_oct_csr/a_iob_oct_cal_p0", "A_IOB_OCT_CAL_CALIO_P0"},
          {"xio_top_ddrio/xio_oct_csr/a_iob_oct_cal_p1", "A_IOB_OCT_CAL_REGIO_P1"},
          {"xio_top_ddrio/xio_oct_csr/a_iob_oct_wkpu_0", "A_IOB_OCT_WKPU_0_OFF"},
          {"xio_top_ddrio/xio_wkpull0/a_iob_weakpullup", "A_IOB_WEAKPULLUP_OFF"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc0/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_DIS"}}},
        {"RZQ pin of another standard kind",
         {{"OTHER_KIND", "INPUT", true, true}, {nullptr, nullptr, false, false}},
         {{"a_iob_p0", "A_IOB_P0_RZQ"}, {"xddrio/xiobuf0/a_iob_mode", "A_IOB_MODE_RZQ"}}},
        {"differential, pad 0 an output",
         {{"DIFFERENTIAL", "OUTPUT", false, false}, {"DIFFERENTIAL", "INPUT", false, false}},
         {{"a_iob_p0", "A_IOB_P0_DIFF"},
          {"a_iob_p0_p1", "A_IOB_P0_P1_DIFF_VR_O"},
          {"xddrio/xiobuf0/a_iob_mode", "A_IOB_MODE_DIFF_VR_O"},
          {"xddrio/xiobuf0/xinbuf/a_iob_inbuf_select", "A_IOB_INBUF_DISABLED"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc0/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_DIS"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc1/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_DIS"}}},
        {"differential bidirectional",
         {{"DIFFERENTIAL", "BIDIR", false, false}, {"DIFFERENTIAL", "BIDIR", false, false}},
         {{"a_iob_p0_p1", "A_IOB_P0_P1_DIFF_VR_IO"}, {"xddrio/xiobuf1/a_iob_mode", "A_IOB_MODE_DIFF_VR_IO"}}},
        {"bidirectional with reference, output without",
         {{"SE_VOLT_REF", "BIDIR", false, true}, {"SE_NON_VOLT_REF", "OUTPUT", false, true}},
         {{"a_iob_p0", "A_IOB_P0_SE_VR_IO"},
          {"a_iob_p1", "A_IOB_P1_SE_O"},
          {"a_iob_p0_p1", "A_IOB_P0_P1_SE"},
          {"xddrio/xiobuf0/xinbuf/a_iob_inbuf_select", "A_IOB_INBUF_SELECT_VOLT_REF"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc0/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_VR"},
          {"xio_top_ddrio/xio_cnfg_ddrio/xio_se_csr_lgc1/a_iocsr_inb_std", "A_IOCSR_INBUF_STD_DIS"}}},
        // LVDS pads are treated as differential in the pair's setting.
        {"LVDS output",
         {{"LVDS", "OUTPUT", false, false}, {"LVDS", "OUTPUT", false, false}},
         {{"a_iob_p0_p1", "A_IOB_P0_P1_DIFF_VR_O"},
          {"a_iob_p1", "A_IOB_P1_DIFF"},
          {"xddrio/xiobuf0/a_iob_mode", "A_IOB_MODE_LVDSO"},
          {"xddrio/xio_dqsin/a_iob_dqsin", "A_IOB_DQSIN_OFF"}}},
        {"LVDS input",
         {{"LVDS", "INPUT", false, false}, {"LVDS", "INPUT", false, false}},
         {{"a_iob_p0_p1", "A_IOB_P0_P1_DIFF_VR_I"},
          {"xddrio/xiobuf1/a_iob_mode", "A_IOB_MODE_LVDSI"},
          {"xddrio/xiobuf1/xinbuf/a_iob_inbuf_select", "A_IOB_INBUF_DISABLED"},
          {"xddrio/xio_dqsin/a_iob_dqsin", "A_IOB_DQSIN_ON"}}},
        {"LVDS bidirectional",
         {{"LVDS", "BIDIR", false, false}, {"LVDS", "BIDIR", false, false}},
         {{"a_iob_p0_p1", "A_IOB_P0_P1_SE"}, {"xddrio/xio_dqsin/a_iob_dqsin", "A_IOB_DQSIN_OFF"}}},
    };
    for (const CASE& c : cases) {
        U2B2_CONFIG* pair = record(tile(DDR_X), PAIR);
        ASSERT_NE(nullptr, pair);
        VSYM_PROPERTY_TABLE& p = pair->properties();
        for (int n = 0; n < 2; ++n) {
            // Skips all four properties for an idle pad, because the step has to tell a missing
            // value from a recorded one.
            if (!c.pads[n].std_kind) continue;
            const std::string k = std::to_string(n);
            // The pad number is part of the property name, as in IO_MODE_0 and IO_MODE_1, since
            // both pads share the record of their pair.
            p.set_symbol(VSYM("IO_MODE_" + k), VSYM(c.pads[n].dir));
            p.set_symbol(VSYM("IO_STD_TYPE_" + k), VSYM(c.pads[n].std_kind));
            p.set_bool(VSYM("IS_RZQ_" + k), c.pads[n].rzq);
            p.set_bool(VSYM("IS_WKPULLUP_" + k), c.pads[n].pullup);
        }
        ASSERT_EQ("", internal_error_of([&] { ACCESS::ddrio_buf_x2(translator, pair, env().chip); })) << c.label;
        expect(pair, c.settings, c.label);
        restart();
    }
}

// ---- lanes ---------------------------------------------------------------------------------------

TEST_F(Io48Settings, LaneWithoutAtomsTakesTheDefaultsAndNumbersItsPins) {
    U2B2_CONFIG* lane = record(tile(DDR_X), LANE);
    ASSERT_NE(nullptr, lane);
    // Has to exist before the step runs, as the placeholder lines checked at the end are written
    // during it.
    MSG_CAPTURE capture;
    ASSERT_EQ("", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
    // The two strobe delays show the formula at a CAS latency of 0: the enable delay is 0 + 1,
    // "000001", and the valid delay is 0 + 6, "0000110". No atom is not the same as an atom full
    // of zeros: here the input rate is IN_RATE_1_4, while a lane atom with 0 for that parameter
    // gives IN_RATE_FULL. The buffer bypasses are also on here and off once the lane has its atom.
    expect(lane,
           {{"a_lane_usage", "LANE_CMD"},
            {"a_memory_standard", "DDR3"},
            {"a_mode_rate_out", "OUT_RATE_FULL"},
            {"a_mode_rate_in", "IN_RATE_1_4"},
            {"a_cas_latency", "00000000"},
            {"a_wl_latency", "0000000000"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_dqs_enable_delay", "000001"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_rd_valid_delay", "0000110"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_burst_length", "BURST_LENGTH_2"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_pst_preamble_mode", "NOT_DDR4_PREAMBLE"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_track_speed", "1100"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_oct_size", "001"},
            {"xio_dqs_lgc_top/dqs_lgc_pnr/a_dqs_dqsb_offset", "000000000"},
            {"xio_vref/a_vref_cal", "A_VREF_CAL_DISABLE"},
            {"xio_vref/a_vref_val", "A_VREF_VAL_0"},
            {"xio_data_buffer/a_rb_crc_dq0", "CRC_DQ0_PIN0"},
            {"xio_data_buffer/a_rb_crc_dq8", "CRC_DQ8_PIN0"},
            {"xio_data_buffer/a_rb_crc_en", "CRC_DISABLE"},
            {"xio_data_buffer/a_rb_dbi_en", "DBI_DISABLE"},
            {"xio_data_buffer/a_rb_dbi_sel", "DBI_DQ0"},
            {"xio_data_buffer/a_rb_x4_or_x8_or_x9", "X8_MODE"},
            {"xio_data_buffer/a_rb_nlb_ena", "NLB_DISABLE"},
            {"xio_data_buffer/a_rb_bc_id_ena", "BC_DISABLE"},
            {"xio_data_buffer/a_rb_tile_id", "000000000"},
            {"xio_data_buffer/a_rb_unused1", std::string(16, '0')},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_ac_dqs_dm_dq", "DQ_TYPE"},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_db_in_bypass", "DB_IN_BYPASS"},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_db_oe_bypass", "DB_OE_BYPASS"},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_db_out_bypass", "DB_OUT_BYPASS"},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_wr_datapath_prgmnvrt", "WR_DATAPATH_NON_INVERT"},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_oe_datapath_prgmnvrt", "OE_DATAPATH_NON_INVERT"},
            {"xio_data_buffer/rdwr_buffer_inst_6/a_wdb_bypass", "WDB_BYPASS"},
            {"ioereg_top_2_/ioereg_pnr/a_pin_usage", "PIN_DQ"},
            {"ioereg_top_2_/ioereg_pnr/a_mode_ddr", "MODE_DDR"},
            {"ioereg_top_2_/ioereg_pnr/a_lock_speed", "1111"},
            {"ioereg_top_2_/ioereg_pnr/a_phase_offset", "00110000"},
            {"ioereg_top_2_/ioereg_pnr/a_output_phase", "000100000000"}},
           "empty lane");
    // The lane step hands its number to both records of a pin, the register and the read/write
    // buffer. Their steps can then pick the pin's own parameters, so the two numbers have to
    // agree.
    for (int n = 0; n < 12; ++n) {
        const std::string k = std::to_string(n);
        U2B2_CONFIG* pnr = record(lane, "ioereg_top_" + k + "_/ioereg_pnr");
        U2B2_CONFIG* rdwr = record(lane, "xio_data_buffer/rdwr_buffer_inst_" + k);
        ASSERT_NE(nullptr, pnr);
        ASSERT_NE(nullptr, rdwr);
        EXPECT_EQ(n, pnr->properties().get_int32(VSYM("LANE_PIN")));
        EXPECT_EQ(n, rdwr->properties().get_int32(VSYM("LANE_PIN")));
        // Writing LANE_PIN does not turn the record into an occupied one. It stays empty, which is
        // what leads the pin step to its defaults.
        EXPECT_TRUE(pnr->is_empty());
    }
    // The placeholders each leave their line first.
    for (const char* line : {"Warning arbitrarily setting bit: a_lane_usage",
                             "Warning arbitrarily setting bit: a_memory_standard",
                             "Warning arbitrarily setting obsolete bit: a_pvt_core_pvt",
                             "Warning arbitrarily setting bit based on range: a_filter_code",
                             "Warning arbitrarily setting bit: a_rb_qr_or_hr",
                             "Warning arbitrarily setting bit: a_dq_select"})
        EXPECT_TRUE(capture.has_debug(line)) << line;
}

TEST_F(Io48Settings, LaneAtomGivesRatesLatenciesAndStrobeDelays) {
    const struct {
        // The number is read from bit 0 upward, so "b11111100" is 63. The enable delay is CAS + 1
        // kept in 6 bits and the valid delay is CAS + 6 kept in 7 bits. At 63 the first drops its
        // top bit and becomes 0, while 69 still fits the second.
        const char* cas;  // bits from bit 0
        const char *enable_delay, *valid_delay;
    } cases[] = {{"b11010000", "001100", "0010001"},  // 11: 12 and 17
                 {"b11111100", "000000", "1000101"}};  // 63: 64 does not fit 6 bits, 69
    for (const auto& c : cases) {
        LANE_PARAMS p;
        p.cas = c.cas;
        // Value 1 for the output rate means half and 0 for the input rate means full. The 2 under
        // 8534 gives BURST_LENGTH_8. The output rate is written twice, on the lane and on its
        // strobe logic, and both are checked.
        p.enums = {{"8481", "1"}, {"8482", "0"}, {"8534", "2"}};
        U2B2_CONFIG* lane = lane_with_atom(p);
        ASSERT_NE(nullptr, lane);
        ASSERT_EQ("", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); })) << c.cas;
        expect(lane,
               {{"a_mode_rate_out", "OUT_RATE_1_2"},
                {"a_mode_rate_in", "IN_RATE_FULL"},
                {"a_lane_usage", "LANE_CMD"},
                {"xio_dqs_lgc_top/dqs_lgc_pnr/a_dqs_enable_delay", c.enable_delay},
                {"xio_dqs_lgc_top/dqs_lgc_pnr/a_rd_valid_delay", c.valid_delay},
                {"xio_dqs_lgc_top/dqs_lgc_pnr/a_burst_length", "BURST_LENGTH_8"},
                {"xio_dqs_lgc_top/dqs_lgc_pnr/a_mode_rate_out", "OUT_RATE_1_2"}},
               c.cas);
        // The lane passes its atom down to the pin records, which are not given one by the test.
        // The pin steps need it there to reach the lane's parameters.
        EXPECT_EQ(std::vector<unsigned>{70}, ENV::atoms_of(record(lane, "ioereg_top_9_/ioereg_pnr")));
        EXPECT_EQ(std::vector<unsigned>{70}, ENV::atoms_of(record(lane, "xio_data_buffer/rdwr_buffer_inst_9")));
        restart();
    }
}

TEST_F(Io48Settings, ReferenceVoltageModes) {
    const struct {
        const char *mode, *value;  // value numbers of the two enumerations
        // Mode 0 is the only one that takes the external reference. Modes 1 and 2 calibrate the
        // internal one and differ in range, and mode 3 uses the internal one without calibration.
        const char *cal, *range, *sel, *val;
    } cases[] = {{"0", "4", "A_VREF_CAL_DISABLE", "A_VREF_RANGE2", "A_VREF_SEL_EXT", "A_VREF_VAL_4"},
                 {"1", "2", "A_VREF_CAL_ENABLE", "A_VREF_RANGE1", "A_VREF_SEL_INT", "A_VREF_VAL_2"},
                 {"2", "1", "A_VREF_CAL_ENABLE", "A_VREF_RANGE2", "A_VREF_SEL_INT", "A_VREF_VAL_1"},
                 {"3", "5", "A_VREF_CAL_DISABLE", "A_VREF_RANGE2", "A_VREF_SEL_INT", "A_VREF_VAL_5"}};
    for (const auto& c : cases) {
        LANE_PARAMS p;
        // The value number goes straight into the symbol, so 4 gives A_VREF_VAL_4. The rows pair
        // each mode with a different number, so mixing up the two parameters would be caught.
        p.enums = {{"8532", c.mode}, {"8533", c.value}};
        U2B2_CONFIG* lane = lane_with_atom(p);
        ASSERT_NE(nullptr, lane);
        ASSERT_EQ("", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
        expect(lane,
               {{"xio_vref/a_vref_cal", c.cal},
                {"xio_vref/a_vref_range", c.range},
                {"xio_vref/a_vref_sel", c.sel},
                {"xio_vref/a_vref_val", c.val}},
               std::string("mode ") + c.mode);
        restart();
    }
}

// The expected texts are the conditions the step asserts, so rewording a condition in the
// translator changes this test as well.
TEST_F(Io48Settings, LaneRecordWithAtomsNeedsItsBridgeAndALaneAtom) {
    ATOMS atoms;
    atoms.atom(2, "CALDRIX_IO_PAD", DDR_X, 5, PAD);
    U2B2_CONFIG* lane = record(tile(DDR_X, atoms), LANE);
    ASSERT_NE(nullptr, lane);
    // A pad atom that exists in the netlist but is not a lane atom. The bridge and the netlist are
    // fine at this point, so the search for the lane atom is what fails.
    lane->add_atom(2);
    EXPECT_EQ("lane_atom_id != -1", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
    // Without a bridge the step stops earlier, before it looks at the atoms of the record.
    lane->set_netlist_bridge(nullptr);
    EXPECT_EQ("bridge != NULL", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
    // A bridge that is present but has no netlist behind it, which separates this check from the
    // one for a missing bridge.
    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP empty(nullptr, nullptr);
    lane->set_netlist_bridge(&empty);
    EXPECT_EQ("atom_netlist != NULL", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
    // The bridge above is a local object, while the record lives on until the fixture is torn
    // down. Clearing the pointer keeps the record from holding the address of a destroyed object.
    lane->set_netlist_bridge(nullptr);
}

// ---- lane pins -----------------------------------------------------------------------------------

TEST_F(Io48Settings, ReadWriteBufferByPinMode) {
    const struct {
        const char* mode;  // CDB_DB_PIN_MODE_ENUM value of pin 3
        // Type and write-buffer bypass are separate results. Modes 0 and 1 are both DQ_TYPE and
        // modes 6 and 7 are both AC_TYPE, yet one of each pair bypasses the write data buffer and
        // the other does not.
        const char *type, *wdb;
    } cases[] = {{"0", "DQ_TYPE", "WDB_BYPASS"},     {"1", "DQ_TYPE", "WDB_NOT_BYPASS"},
                 {"3", "DM_TYPE", "WDB_NOT_BYPASS"}, {"4", "DQS_TYPE", "WDB_BYPASS"},
                 {"6", "AC_TYPE", "WDB_NOT_BYPASS"},  // AC_HMC
                 {"7", "AC_TYPE", "WDB_BYPASS"}};     // AC_CORE
    for (const auto& c : cases) {
        LANE_PARAMS p;
        // 8523 is 8520 + 3, the mode of pin 3. Pin 4 keeps its 0, so the check on its buffer shows
        // that the mode is taken per pin and not from the lane.
        p.enums = {{"8523", c.mode}};
        U2B2_CONFIG* lane = lane_with_atom(p);
        ASSERT_NE(nullptr, lane);
        ASSERT_EQ("", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
        expect(lane,
               {{"xio_data_buffer/rdwr_buffer_inst_3/a_ac_dqs_dm_dq", c.type},
                {"xio_data_buffer/rdwr_buffer_inst_3/a_wdb_bypass", c.wdb},
                {"xio_data_buffer/rdwr_buffer_inst_3/a_db_in_bypass", "DB_IN_NOT_BYPASS"},
                {"xio_data_buffer/rdwr_buffer_inst_4/a_ac_dqs_dm_dq", "DQ_TYPE"}},
               c.mode);
        restart();
    }
}

TEST_F(Io48Settings, PinRegisterUsageLockSpeedAndOutputPhase) {
    const struct {
        // Set on the pin's record before the step runs. Without it the alignment value decides: 0
        // gives PIN_DQ, 1 gives PIN_CLOCK and 2 gives PIN_DQS.
        const char* usage;  // recorded "pin_usage", null: none
        const char* alignment;  // CDB_PIN_ALIGNMENT_MODE_ENUM value of pin 6
        const char *rate_out, *rate_in;
        const char* wl;  // bits from bit 0
        // Lock speed and phase offset follow the usage: 15 for data and DPA slave pins, 12 for
        // strobes and 8 for clocks, with offset 48 except for the DPA slave, which gets 128 and no
        // limit. The phase is a 12-bit number. In the strobe rows w 0 gives 384 and w 1 gives 384
        // + 512 = 896, and latencies 4 and 0 give the same phase because w is 0 for both.
        const char *pin_usage, *lock, *offset, *limit, *phase;
    } cases[] = {
        // A strobe pin at full output and quarter input rate, write latency 5
        // (w 1), 4 (w 0) and 0.
        {nullptr, "2", "0", "2", "b1010000000", "PIN_DQS", "1100", "00110000", "ENABLE_LIMIT", "001110000000"},
        {nullptr, "2", "0", "2", "b0010000000", "PIN_DQS", "1100", "00110000", "ENABLE_LIMIT", "000110000000"},
        {nullptr, "2", "0", "2", "b0000000000", "PIN_DQS", "1100", "00110000", "ENABLE_LIMIT", "000110000000"},
        // A data pin at half output and full input rate, w 3: 1024 + 768.
        {nullptr, "0", "1", "0", "b1100000000", "PIN_DQ", "1111", "00110000", "ENABLE_LIMIT", "011100000000"},
        // A DPA slave: its phase has no write-latency term (384).
        {"PIN_DPA_SLAVE", "0", "0", "2", "b1010000000", "PIN_DPA_SLAVE", "1111", "10000000", "DISABLE_LIMIT",
         "000110000000"},
        // A recorded usage wins over the alignment.
        {"PIN_CLOCK", "2", "0", "2", "b0000000000", "PIN_CLOCK", "1000", "00110000", "ENABLE_LIMIT", "000110000000"},
        {nullptr, "1", "2", "1", "b0000000000", "PIN_CLOCK", "1000", "00110000", "ENABLE_LIMIT", "000000000000"},
    };
    for (const auto& c : cases) {
        LANE_PARAMS p;
        p.wl = c.wl;
        // Pin 6 owns 8495 and 8496, that is 8483 + 12 and 8484 + 12. The fixed 1 under 8495 leads
        // to MODE_SDR, while a lane without atoms gives MODE_DDR. The two rates belong to the
        // whole lane and take 0 for full, 1 for half and 2 for quarter.
        p.enums = {{"8496", c.alignment}, {"8481", c.rate_out}, {"8482", c.rate_in}, {"8495", "1"}};
        U2B2_CONFIG* lane = lane_with_atom(p);
        ASSERT_NE(nullptr, lane);
        // Done after the lane atom is in place and before the step, which would otherwise derive
        // the usage from the alignment.
        if (c.usage) record(lane, "ioereg_top_6_/ioereg_pnr")->properties().set_symbol(VSYM("pin_usage"), VSYM(c.usage));
        ASSERT_EQ("", internal_error_of([&] { ACCESS::lane(translator, lane, env().chip); }));
        // The last pair compares the pin's own copy of the write latency. It is the full 10-bit
        // value and not the reduced w that enters the phase.
        expect(lane,
               {{"ioereg_top_6_/ioereg_pnr/a_pin_usage", c.pin_usage},
                {"ioereg_top_6_/ioereg_pnr/a_lock_speed", c.lock},
                {"ioereg_top_6_/ioereg_pnr/a_phase_offset", c.offset},
                {"ioereg_top_6_/ioereg_pnr/a_disable_limit", c.limit},
                {"ioereg_top_6_/ioereg_pnr/a_output_phase", c.phase},
                {"ioereg_top_6_/ioereg_pnr/a_mode_ddr", "MODE_SDR"},
                {"ioereg_top_6_/ioereg_pnr/a_wl_latency", msb_first(c.wl)}},
               std::string(c.wl) + " " + (c.usage ? c.usage : "-"));
        restart();
    }
}

// ---- LVDS serdes ---------------------------------------------------------------------------------

TEST_F(Io48Settings, SerdesByModeWidthRolloverAndClockPinMode) {
    struct CASE {
        const char* mode;  // null: a record without atoms
        // Both are range-checked, and a value outside gives the default. In the CDR rows width 8
        // gives FACTOR8 while 11 and 3 give FACTOR3, and rollover 11 gives BSLIP_11 while 12 gives
        // BSLIP_0. They also count only where the mode uses them: FIFO mode keeps FACTOR3 at width
        // 7 because its local clock divider is off, and TX_MODE keeps BSLIP_0 at rollover 4.
        int width, rollover;
        // Switches the load-enable source to LLOADEN. The two TX_MODE rows differ in this flag
        // alone; CDR mode has LLOADEN even without it.
        bool pin_mode;
        std::vector<std::pair<std::string, std::string>> settings;
    };
    // Prefixes of the two nested records, which keep the paths in the table short.
    const std::string top = "xio_serdes_top/", clock = "xio_serdes_top/xio_clock_source/";
    // The mode picks the clock source: the transmitter runs from PLL_1 with the inputs numbered 1,
    // FIFO mode from PLL_0 with the inputs numbered 0, and CDR mode from the DPA clock. Off does
    // not mean that everything is disabled: the row without atoms powers the clock down but still
    // expects DESERIALIZER_ENABLE, PAROUT_ENABLE and LOADEN_EN. CDR and non-DPA modes both output
    // DIVCLK, the first with the CDR switch on and LCLK_DISABLE, the second with LCLK_ENABLE.
    const std::vector<CASE> cases = {
        {nullptr, 0, 0, false,
         {{"mode", "OFF_MODE"},
          {"xio_dpa/mode", "OFF_MODE"},
          {"xio_dpa/dpa_cdr_en", "DPA_CDR_DISABLED"},
          {"xio_dpa/dpa_dpahold_en", "DPA_DPAHOLD_DISABLED"},
          {"xio_dpa/dpa_dparst_en", "DPA_DPARST_DISABLED"},
          {"xio_dpa/dpa_dpaen", "DPA_DPA_DISABLED"},
          {"xio_dpa/dpa_fifolock_en", "DPA_FIFOLOCK_DISABLED"},
          {"xio_dpa/dpa_dpaph_en", "DPA_DPAPH_DISABLED"},
          {"xio_dpa/dpa_rienopt7_en", "DPA_RIENOPT7_DISABLED"},
          {top + "mode", "USER"},
          {top + "serdestop_function", "OFF_MODE"},
          {top + "xio_bslip/bslip_config", "BSLIP_0"},
          {top + "xio_bslip/dpa_enable", "DPA_DIS"},
          {top + "xio_bslip/data_in", "PHASE_POS"},
          {top + "xio_serdes/ser_des_configuration", "DESERIALIZER_ENABLE"},
          {top + "xio_serdes/serial_out_enable", "SEROUT_DISABLE"},
          {top + "xio_serdes/parallel_out_enable", "PAROUT_ENABLE"},
          {clock + "mode", "OFF_MODE"},
          {clock + "xio_serdes_clock/mode", "POWER_DOWN"},
          {clock + "xio_serdes_clock/fclk_src", "FCLK_IN0"},
          {clock + "xio_serdes_clock/loaden_src", "LOADEN_IN0"},
          {clock + "xio_serdes_clock/fclk_enable", "FCLK_DIS"},
          {clock + "xio_serdes_clock/loaden_enable", "LOADEN_EN"},
          {clock + "xio_lclkdist/mode", "OFF_MODE"},
          {clock + "xio_lclkdist/serdes_factor", "FACTOR3"},
          {clock + "xio_lclkdist/cdr_mode", "CDR_DISABLE"},
          {clock + "xio_lclkdist/lclkdist_en", "LCLK_DISABLE"},
          {clock + "xio_lclkdist/clock_output", "NO_CLOCK"}}},
        {"TX_MODE", 8, 4, false,
         {{top + "serdestop_function", "TX_MODE"},
          {top + "xio_serdes/ser_des_configuration", "SERIALIZER_ENABLE"},
          {top + "xio_serdes/serial_out_enable", "SEROUT_ENABLE"},
          {top + "xio_serdes/parallel_out_enable", "PAROUT_DISABLE"},
          {top + "xio_bslip/bslip_function", "OFF_MODE"},
          {top + "xio_bslip/bslip_config", "BSLIP_0"},
          {clock + "xio_serdes_clock/mode", "PLL_1"},
          {clock + "xio_serdes_clock/fclk_src", "FCLK_IN1"},
          {clock + "xio_serdes_clock/loaden_src", "LOADEN_IN1"},
          {clock + "xio_serdes_clock/loaden_enable", "LOADEN_DIS"}}},
        {"TX_MODE", 8, 4, true, {{clock + "xio_serdes_clock/loaden_src", "LLOADEN"}}},
        {"DPA_MODE_CDR", 8, 11, false,
         {{"xio_dpa/mode", "CDR"},
          {"xio_dpa/dpa_cdr_en", "DPA_CDR_ENABLED"},
          {"xio_dpa/dpa_fifolock_en", "DPA_FIFOLOCK_DISABLED"},
          {top + "xio_bslip/bslip_config", "BSLIP_11"},
          {top + "xio_bslip/data_in", "DATA_CDR"},
          {clock + "xio_serdes_clock/mode", "DPA_SOURCE"},
          {clock + "xio_serdes_clock/fclk_src", "DPA_CLK"},
          {clock + "xio_serdes_clock/loaden_src", "LLOADEN"},
          {clock + "xio_lclkdist/mode", "CDR"},
          {clock + "xio_lclkdist/serdes_factor", "FACTOR8"},
          {clock + "xio_lclkdist/cdr_mode", "CDR_ENABLE"},
          {clock + "xio_lclkdist/lclkdist_en", "LCLK_DISABLE"},
          {clock + "xio_lclkdist/clock_output", "DIVCLK"}}},
        {"DPA_MODE_CDR", 11, 12, false,
         {{clock + "xio_lclkdist/serdes_factor", "FACTOR3"}, {top + "xio_bslip/bslip_config", "BSLIP_0"}}},
        {"DPA_MODE_CDR", 3, 0, false,
         {{clock + "xio_lclkdist/serdes_factor", "FACTOR3"}, {top + "xio_bslip/bslip_config", "BSLIP_0"}}},
        {"DPA_MODE_FIFO", 7, 5, false,
         {{"xio_dpa/dpa_fifolock_en", "DPA_FIFOLOCK_ENABLED"},
          {top + "xio_bslip/bslip_config", "BSLIP_5"},
          {top + "xio_bslip/data_in", "DATA_FIFO"},
          {top + "xio_bslip/dpa_enable", "DPA_EN"},
          {clock + "xio_serdes_clock/mode", "PLL_0"},
          {clock + "xio_serdes_clock/fclk_src", "FCLK_IN0"},
          {clock + "xio_serdes_clock/loaden_src", "LOADEN_IN0"},
          {clock + "xio_lclkdist/mode", "OFF_MODE"},
          {clock + "xio_lclkdist/serdes_factor", "FACTOR3"},
          {clock + "xio_lclkdist/clock_output", "NO_CLOCK"}}},
        {"NON_DPA_MODE", 7, 5, true,
         {{"xio_dpa/mode", "OFF_MODE"},
          {top + "serdestop_function", "NON_DPA_MODE_RX"},
          {top + "xio_bslip/bslip_function", "NON_DPA_MODE"},
          {top + "xio_bslip/dpa_enable", "DPA_DIS"},
          {clock + "xio_serdes_clock/loaden_src", "LLOADEN"},
          {clock + "xio_lclkdist/mode", "LOCAL"},
          {clock + "xio_lclkdist/serdes_factor", "FACTOR7"},
          {clock + "xio_lclkdist/lclkdist_en", "LCLK_ENABLE"},
          {clock + "xio_lclkdist/clock_output", "DIVCLK"}}},
    };
    for (const CASE& c : cases) {
        U2B2_CONFIG* serdes = record(tile(LVDS_X), SERDES);
        ASSERT_NE(nullptr, serdes);
        // The row without a mode gets neither an atom nor properties, so it tests the path for an
        // unused serializer. The other rows set all four properties, including those their mode
        // ignores.
        if (c.mode) {
            serdes->add_atom(1);
            VSYM_PROPERTY_TABLE& p = serdes->properties();
            p.set_symbol(VSYM("mode"), VSYM(c.mode));
            p.set_int32(VSYM("data_width"), c.width);
            p.set_int32(VSYM("bitslip_rollover"), c.rollover);
            p.set_bool(VSYM("enable_clock_pin_mode"), c.pin_mode);
        }
        // Mode, width and rollover do not tell the two transmitter rows apart, so the label adds
        // the pin mode.
        const std::string label = std::string(c.mode ? c.mode : "no atoms") + " " + std::to_string(c.width) + " " +
                                  std::to_string(c.rollover) + (c.pin_mode ? " pin mode" : "");
        ASSERT_EQ("", internal_error_of([&] { ACCESS::serdes_dpa(translator, serdes, env().chip); })) << label;
        expect(serdes, c.settings, label);
        restart();
    }
}
