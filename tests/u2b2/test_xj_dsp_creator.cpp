// The configuration creator of the Caldrix DSP block: records, the defaults
// of an empty record, every population step over MAC atoms written as atom
// text (operation modes, preadder and coefficients, signs, accumulator,
// chains, inversion, register banks and clocks, cascades) and the port maps
// onto the block's routing buses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "devcore_test_support.h"
#include "u2b2_dsp_test_support.h"
#include "vx_test_support.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_dsp_config_creator_module.h"

namespace {

using devtest::internal_error_of;
using dsptest::DSP_ATOM;
using dsptest::DSP_NETLIST;

// The settings table lies under VX_REGISTRY_DIR, a macro that must be defined when this test is
// built. The record test and the port map fixture both build their device from this path.
std::string settings_path() { return std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_block_settings.tsv"; }

std::string sym(const U2B2_CONFIG& r, const char* key) {
    VSYM v;
    return r.properties().find_symbol(VSYM(key), v) ? v.cname() : "<none>";
}
// The text has the highest bit first, so bit i of an n-bit vector is character n - 1 - i. The
// substr offsets and the bit() lambda in the tests below rest on this order.
std::string bits(const U2B2_CONFIG& r, const char* key) {
    VTL_BOOL_VECTOR v;
    return r.properties().find_bitvec(VSYM(key), v) ? v.to_string() : "<none>";
}

// Populates a record over the atoms (the first is the record's atom); the
// text of the internal error, or "" when population succeeded.
struct POPULATED {
    // Members are destroyed in reverse order of declaration, so the netlist outlives the record
    // that was made from it. Keep it declared before the record.
    DSP_NETLIST netlist;
    std::unique_ptr<U2B2_CONFIG> record;
    std::string error;
};

// Needs at least one atom, because front() on an empty vector is undefined. When the netlist
// yields no entry the result has a null record and an empty error, so a caller that dereferences
// the record should first assert that it exists.
std::unique_ptr<POPULATED> populate(const std::vector<DSP_ATOM>& atoms, const std::vector<std::string>& connections = {}) {
    std::unique_ptr<POPULATED> p(new POPULATED);
    std::string error;
    // An ASSERT macro returns without a value and would not compile in this function, so a failed
    // read is reported here and the next line does the early return.
    EXPECT_TRUE(p->netlist.read(atoms, connections, &error)) << error;
    if (!p->netlist.entry) return p;
    // Just the first atom belongs to the record. The others are surroundings that drive it or are
    // driven by it, so the order of the list passed in decides which atom is under test, whatever
    // the ids are.
    p->record = p->netlist.record({atoms.front().id});
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    // A population that stops part way leaves the properties it had already written in the record.
    // The mode test reads them to check how far the steps got.
    p->error = internal_error_of([&] { creator.populate_config(p->record.get(), p->netlist.entry.get(), nullptr); });
    return p;
}

// Builds the expected text of a vector made of equal fields, for example 8 fields of 18 characters
// for 144 bits. A count of zero or less gives an empty string.
std::string repeat(const std::string& field, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += field;
    return s;
}

}  // namespace

// Walks the device's top-level instances and lets the creator pick the DSP ones. Creation and
// population are separate: after creation a record holds nothing but its UID.
TEST(XjDspRecords, OneRecordPerDspInstance) {
    std::unique_ptr<DBCM_DEVICE> device = dsptest::make_dsp_device(settings_path());
    // Adds a block of another kind with one instance, so that the walk meets an instance for which
    // no record may appear.
    device->create_block(BCM_SYMBOL("la_lab"));
    device->get_or_create_intent(BCM_SYMBOL("la_lab"));
    device->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X2_Y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    U2B2_CFG_DB db;
    // The second pass offers the same instances to the same database again. It must neither
    // replace nor extend the records, which the property count of 1 below confirms.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it) creator.create_configs(it.get_value(), &db);
    // This one is an ASSERT because the record fetched below is dereferenced without a further
    // check.
    ASSERT_TRUE(db.config_exists(BCM_SYMBOL("DSP_X1_Y1")));
    EXPECT_TRUE(db.config_exists(BCM_SYMBOL("DSP_X1_Y2")));
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL("LAB_X2_Y1")));
    const U2B2_CONFIG* r = db.get_config(BCM_SYMBOL("DSP_X1_Y1"));
    EXPECT_EQ(BCM_SYMBOL("dsp"), r->get_module());
    EXPECT_EQ(BCM_SYMBOL("ds_dsp"), r->get_type());
    EXPECT_EQ("DSP_X1_Y1", sym(*r, "UID"));
    EXPECT_EQ(1u, r->properties().size()) << "a second call adds nothing";
    EXPECT_FALSE(creator.run_on_empty_blocks());
}

// With no netlist entry there are no atoms to read, so population takes its defaults path. Six
// keys get typed values, checked one by one here, and the rest get the symbol "DEFAULT", checked
// on a sample.
TEST(XjDspDefaults, EmptyRecordGetsTheSixValuesAndSixtyTwoDefaults) {
    U2B2_CONFIG record(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp"));
    record.properties().set_symbol(VSYM("UID"), VSYM("DSP_X1_Y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(&record, nullptr, nullptr);
    // The 1 is the UID set above, and 68 is the 6 typed values plus the 62 symbols. A key added to
    // or dropped from the defaults changes this total.
    EXPECT_EQ(1u + 68u, record.properties().size());
    EXPECT_EQ("000001", bits(record, "DSP_PRELOAD"));
    // Each field holds the number 1, not zero: 8 x 18 gives the 144 bits of a coefficient vector
    // and 4 x 27 the 108 bits of the inversion vector. A populated record with zero coefficients
    // looks different, since complementing gives 144 ones.
    const std::string field18 = "000000000000000001", field27 = "000000000000000000000000001";
    EXPECT_EQ(repeat(field18, 8), bits(record, "DSP_COEF_L"));
    EXPECT_EQ(repeat(field18, 8), bits(record, "DSP_COEF_H"));
    EXPECT_EQ(repeat(field27, 4), bits(record, "DSP_PROGINV"));
    EXPECT_EQ(0, record.properties().get_int32(VSYM("DSP_SUB_LOCATION")));
    // Presence is checked apart from the value, so that the false on the next line is known to be
    // a stored one.
    EXPECT_TRUE(record.properties().has_bool(VSYM("DSP_EN_COEF")));
    EXPECT_FALSE(record.properties().get_bool(VSYM("DSP_EN_COEF")));
    for (const char* key : {"DSP_MODE", "DSP_PGM_INVERT_FOR_NCLR1", "DSP_INREG_CTRL_AX", "DSP_CLK_CTRL_OPREG",
                            "DSP_CLK_SMUX2_CE_CTRL", "DSP_DELAY_CASCADE_BY"})
        EXPECT_EQ("DEFAULT", sym(record, key)) << key;
    // These keys come from a real atom's mode and clocks. They must stay absent here, not be set
    // to "DEFAULT" or false.
    for (const char* key : {"DSP_MODE_INT", "NO_CLOCK", "SMUX0", "SMUX1", "SMUX2"})
        EXPECT_FALSE(record.properties().exists(VSYM(key))) << key;
}

// Enum 131 carries the operation mode. Style 0 is the 18-bit group and style 1 the 27x27 mode, and
// many later steps choose their rows by this group.
TEST(XjDspModes, EachModeItsWordAndStyleOrTheModeError) {
    const struct {
        int mode;
        const char* word;
        int style;  // -1: the mode error
    } cases[] = {{2, "M18X18_FULL", 0},  {4, "M18X18_SUMOF2", 0}, {5, "M18X18_SYSTOLIC", 0}, {7, "M18X18_PLUS36", 0},
                 {9, "M27X27", 1},       {3, "MAC_MODE_03", -1},  {6, "MAC_MODE_06", -1},    {8, "MAC_MODE_08", -1},
                 {13, "MAC_MODE_13", -1}};  // a chain mode that never reaches the chain check
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::unique_ptr<POPULATED> p = populate({DSP_ATOM().set("enum", 131, c.mode)});
        ASSERT_TRUE(p->record);
        EXPECT_EQ(c.word, sym(*p->record, "DSP_MODE"));
        EXPECT_EQ(c.mode, p->record->properties().get_int32(VSYM("DSP_MODE_INT")));
        // A mode without a style fails late: its word, its number and the preadder word are
        // already in the record, while the coefficients are not. These checks pin that order of
        // steps, so moving the mode check earlier or later breaks them.
        if (c.style < 0) {
            EXPECT_NE(std::string::npos, p->error.find("Invalid operation mode")) << p->error;
            EXPECT_EQ("PREADDER_EN_PREADDER_DISABLED", sym(*p->record, "DSP_PREADDER_EN"));
            EXPECT_FALSE(p->record->properties().exists(VSYM("DSP_COEF_L")));
        } else {
            EXPECT_EQ("", p->error);
            EXPECT_EQ(c.style, U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::operation_mode_style(p->record->properties()));
            // Of the modes that have a style, 5 is the one that turns the systolic registers on.
            EXPECT_EQ(c.mode == 5 ? "ENABLED" : "DISABLED", sym(*p->record, "DSP_SYSTOLIC_REG_EN"));
        }
    }
    // The style is worked out from the properties, not from the atom. A table that holds no mode
    // must give the same error as an unsupported mode, not fall back to style 0.
    std::unique_ptr<VSYM_PROPERTY_TABLE> none(VSYM_PROPERTY_TABLE::create());
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::operation_mode_style(*none); })
                  .find("Invalid operation mode"));
}

// The four source enums pick the operands. A value of 2 for may turns the preadder on, and then
// sub_a alone decides between subtract and add. With the preadder off the two subtract flags must
// be equal. A value of 0 for max turns the coefficient bank on, and 3 is rejected for each source
// by its own message.
TEST(XjDspOperands, PreadderCoefficientBankAndOperandErrors) {
    const struct {
        // Row 2 has sub_a 0 and sub_b 1 with the preadder on, and gives the add mode without an
        // error. Rows 5 and 6 also have unequal flags but may is 1, so there the equality check
        // fires.
        int max, may, mbx, mby, sub_a, sub_b;
        const char* preadder;  // or the error
        bool en_coef;
    } cases[] = {
        {1, 2, 1, 1, 1, 0, "PREADDER_EN_PREADDER_SUB_MODE", false},
        {1, 2, 1, 1, 0, 1, "PREADDER_EN_PREADDER_ADD_MODE", false},
        {2, 1, 1, 1, 1, 1, "PREADDER_EN_PREADDER_DISABLED", false},
        {0, 1, 1, 1, 0, 0, "PREADDER_EN_PREADDER_DISABLED", true},
        {1, 1, 2, 1, 1, 0, "preadder_subtract_b == preadder_subtract_a", false},
        {1, 1, 1, 2, 0, 1, "preadder_subtract_b == preadder_subtract_a", false},
        {3, 1, 1, 1, 0, 0, "op_src_max != CDB_MAC_OP_SRC_MAX", false},
        {1, 3, 1, 1, 0, 0, "op_src_may != CDB_MAC_OP_SRC_MAX", false},
        {1, 1, 3, 1, 0, 0, "op_src_mbx != CDB_MAC_OP_SRC_MAX", false},
        {1, 1, 1, 3, 0, 0, "op_src_mby != CDB_MAC_OP_SRC_MAX", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preadder);
        DSP_ATOM a;
        a.set("enum", 161, c.max).set("enum", 150, c.may).set("enum", 162, c.mbx).set("enum", 155, c.mby);
        a.set("bool", 476, c.sub_a).set("bool", 477, c.sub_b);
        std::unique_ptr<POPULATED> p = populate({a});
        ASSERT_TRUE(p->record);
        // Expected words start with "PREADDER_EN" and the error texts do not, so the prefix tells
        // which kind of row this is. A new error row must not start with it.
        if (std::string(c.preadder).find("PREADDER_EN") == 0) {
            EXPECT_EQ("", p->error);
            EXPECT_EQ(c.preadder, sym(*p->record, "DSP_PREADDER_EN"));
            EXPECT_EQ(c.en_coef, p->record->properties().get_bool(VSYM("DSP_EN_COEF")));
        } else {
            EXPECT_NE(std::string::npos, p->error.find(c.preadder)) << p->error;
        }
    }
}

// The record stores the bitwise complement of the coefficients, split into 18-bit fields with
// field 0 in the lowest bits. In the highest-first text, field k starts at character 144 - 18 * (k
// + 1).
TEST(XjDspOperands, CoefficientsAreComplementedByField) {
    // All zero: every bit set.
    std::unique_ptr<POPULATED> zero = populate({DSP_ATOM()});
    EXPECT_EQ(std::string(144, '1'), bits(*zero->record, "DSP_COEF_L"));
    EXPECT_EQ(std::string(144, '1'), bits(*zero->record, "DSP_COEF_H"));
    // 18x19: field 1 from the first set (key 364) and the second (361).
    std::unique_ptr<POPULATED> g0 = populate({DSP_ATOM().set("int", 364, 0x3FFFF).set("int", 361, 5)});
    // Field 1 starts at character 144 - 36 = 108. In L the value 0x3FFFF has all 18 bits set and
    // becomes 18 zeros. In H the value 5 ends in 101, so its complement is 15 ones followed by
    // 010.
    const std::string l0 = bits(*g0->record, "DSP_COEF_L"), h0 = bits(*g0->record, "DSP_COEF_H");
    EXPECT_EQ(std::string(18, '0'), l0.substr(144 - 36, 18)) << "field 1 of L cleared";
    EXPECT_EQ(std::string(15, '1') + "010", h0.substr(144 - 36, 18));
    // 27x27: the first set's 27 low bits fill field k of L and the low 9 bits of H's field k.
    std::unique_ptr<POPULATED> g1 = populate({DSP_ATOM().set("enum", 131, 9).set("int", 360, 0x7FFFFFF).set("int", 353, 7)});
    // Field 0 is the last 18 characters, from 126 on. The 27 set bits of the coefficient divide
    // into 18 for L and 9 for H, and since they are complemented they appear as zeros. The upper 9
    // bits of the H field have no coefficient bit and stay at one.
    const std::string l1 = bits(*g1->record, "DSP_COEF_L"), h1 = bits(*g1->record, "DSP_COEF_H");
    EXPECT_EQ(std::string(18, '0'), l1.substr(126, 18));
    EXPECT_EQ(std::string(9, '1') + std::string(9, '0'), h1.substr(126, 18)) << "the second set is not read in group 1";
}

// In the 18-bit group one flag governs one input. In mode 9 flag 483 governs both X inputs and 482
// both Y inputs, while 480 and 481 must have no effect.
TEST(XjDspOperands, SignsByModeGroup) {
    const struct {
        int mode, flag;
        const char* signed_keys;  // the keys that become signed, as their inputs
    } cases[] = {{2, 480, "AX"}, {2, 481, "AY"}, {2, 483, "BX"}, {2, 482, "BY"}, {9, 483, "AX BX"}, {9, 482, "AY BY"},
                 {9, 480, ""},   {9, 481, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.flag));
        std::unique_ptr<POPULATED> p = populate({DSP_ATOM().set("enum", 131, c.mode).set("bool", c.flag, 1)});
        ASSERT_EQ("", p->error);
        for (const char* input : {"AX", "AY", "BX", "BY"}) {
            // A plain substring search is enough because no input name occurs across the space in
            // "AX BX". An empty list matches nothing, so all four inputs are then expected to be
            // unsigned.
            const bool is_signed = std::string(c.signed_keys).find(input) != std::string::npos;
            // Both words share a tail: "UN" in front of "SIGNED_VALUE_ON_AX" gives the unsigned
            // one.
            EXPECT_EQ(std::string(is_signed ? "" : "UN") + "SIGNED_VALUE_ON_" + input,
                      sym(*p->record, (std::string("DSP_SIGN_") + input).c_str()));
        }
    }
}

// The constant has six bits and is stored complemented: 5 is 000101 and gives 111010. The range is
// 0 to 63 at both ends, and -1 is refused with the same message as 64.
TEST(XjDspAccumulator, PreloadIsTheComplementedConstant) {
    const struct {
        int value;
        const char* preload;  // or the error
    } cases[] = {{0, "111111"}, {63, "000000"}, {5, "111010"}, {64, "load_const_value <= 63"}, {-1, "load_const_value <= 63"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Bool 523 is set alongside the constant so that the double accumulator word can be
        // checked in the same rows.
        std::unique_ptr<POPULATED> p = populate({DSP_ATOM().set("int", 323, c.value).set("bool", 523, 1)});
        if (c.value >= 0 && c.value <= 63) {
            EXPECT_EQ("", p->error);
            EXPECT_EQ(c.preload, bits(*p->record, "DSP_PRELOAD"));
            EXPECT_EQ("ENABLED", sym(*p->record, "DSP_DOUBLE_ACC_EN"));
        } else {
            EXPECT_NE(std::string::npos, p->error.find(c.preload)) << p->error;
        }
    }
}

namespace {

// Atom 1 drives atom 2's chain input from its chain output; atom 2 adds its
// chain input (use_chainadder) when `adds`, its 64 chain-input bits driven by
// `drivers[i]` (the chain-output bit i of that MAC atom).
std::unique_ptr<POPULATED> chain_case(int mode, bool source_adds, bool dest_adds, const std::vector<unsigned>& drivers,
                                      const char* dest_type = "CALDRIX_MAC", bool second_fanout = false,
                                      const char* tie = nullptr) {
    // The source, atom 1, is the one whose record is populated. What the destination's type and
    // flags are decides the source's chain word, and what drives the source's own chain input
    // decides whether it is legal.
    DSP_ATOM source(1), dest(2, dest_type);
    // The chain input must stay the last call in this chain of builders, because the tie case
    // below removes the last line and relies on it being bit 63.
    source.set("enum", 131, mode).set("bool", 465, source_adds).oterm("DSP_CHAIN_OUT", 0, 63).iterm("DSP_CHAIN_IN", 0, 63);
    dest.set("bool", 465, dest_adds).iterm("DSP_CHAIN_IN", 0, 63);
    // Two possible upstream atoms with 64 chain outputs each. Atom 3 also has one chain input, so
    // that it can serve as a second load on the source's output.
    DSP_ATOM other(0), third(3);
    other.oterm("DSP_CHAIN_OUT", 0, 63);
    third.oterm("DSP_CHAIN_OUT", 0, 63).iterm("DSP_CHAIN_IN", 0, 0);
    // Connecting bit 0 alone is enough for the destination to be found from the source's chain
    // output.
    std::vector<std::string> connections = {"connect 1 DSP_CHAIN_OUT 0 2 DSP_CHAIN_IN 0"};
    if (second_fanout) connections.push_back("connect 1 DSP_CHAIN_OUT 0 3 DSP_CHAIN_IN 0");
    // Entry i names the atom that drives chain input bit i. A list shorter than 64 leaves the
    // upper bits open: with 63 entries bit 63 has a term but no driver.
    for (unsigned i = 0; i < drivers.size(); ++i)
        connections.push_back("connect " + std::to_string(drivers[i]) + " DSP_CHAIN_OUT " + std::to_string(i) +
                              " 1 DSP_CHAIN_IN " + std::to_string(i));
    // Swaps the plain term of bit 63 for a tied one. Adding the tied line without the pop would
    // describe the same bit twice.
    if (tie) {
        source.lines.pop_back();
        source.lines.push_back(std::string("iterm DSP_CHAIN_IN 63 ") + tie);
    }
    // The source goes first because populate takes the front atom for the record. Sorting the list
    // by id would put atom 0 under test instead.
    return populate({source, dest, other, third}, connections);
}

}  // namespace

TEST(XjDspChain, ChainOutputAndTheLegalityOfTheChainInput) {
    // Parentheses matter here: 64 copies of one driver id. Braces would make a list of two
    // elements.
    const std::vector<unsigned> from0(64, 0), from3(64, 3);
    // An id of 0 has to count as a driver already found. If 0 were read as "none yet", atom 3 on
    // bit 63 would pass as the first driver and the mix would go unnoticed.
    std::vector<unsigned> mixed(63, 0);
    mixed.push_back(3);  // bits 0-62 from atom 0, bit 63 from atom 3
    // The netlists are built and populated while this array is initialised, before the loop
    // starts. A netlist that cannot be read is therefore reported without the row's name.
    const struct {
        const char* name;
        std::unique_ptr<POPULATED> p;
        const char* expected;  // DSP_CHAIN or the error
    } cases[] = {
        {"adds", chain_case(4, false, true, {}), "CHAIN"},
        {"does not add", chain_case(4, false, false, {}), "REGULAR"},
        {"drives no MAC", chain_case(4, false, true, {}, "CALDRIX_FP_MAC"), "dest_mac_atom->get_basic_type() == mac"},
        {"two destinations", chain_case(4, false, true, {}, "CALDRIX_MAC", true), "fanout_counter <= 1"},
        {"legal chain from atom 3", chain_case(9, true, true, from3), "CHAIN"},
        {"legal chain from atom 0", chain_case(7, true, true, from0), "CHAIN"},
        {"two drivers after atom 0", chain_case(5, true, true, mixed), "driving_mac_id == tmp_atom->get_id()"},
        {"undriven chain bit", chain_case(4, true, true, std::vector<unsigned>(63, 3)), "oterm != NULL"},
        {"tied chain bit", chain_case(4, true, true, std::vector<unsigned>(63, 3), "CALDRIX_MAC", false, "gnd"),
         "!iterm->is_vcc_or_gnd()"},
        {"mode 2", chain_case(2, true, true, from3), "invalid DSP mode for \"use_chainadder = true\""},
    };
    // The first four rows leave the source's own adder off, so its open chain input is not
    // examined and the outcome depends on the destinations. The later rows turn it on, which
    // brings in the mode check and the check that all 64 bits come from a single MAC.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.p->record);
        if (std::string(c.expected) == "CHAIN" || std::string(c.expected) == "REGULAR") {
            EXPECT_EQ("", c.p->error);
            EXPECT_EQ(c.expected, sym(*c.p->record, "DSP_CHAIN"));
        } else {
            EXPECT_NE(std::string::npos, c.p->error.find(c.expected)) << c.p->error;
        }
    }
    // The last atom of a chain (its chain output drives nothing, or it has
    // none) is checked on its own chain input too.
    std::unique_ptr<POPULATED> alone = populate({DSP_ATOM().set("enum", 131, 4).set("bool", 465, 1).oterm("DSP_CHAIN_OUT", 0, 0)});
    EXPECT_NE(std::string::npos, alone->error.find("iterm != NULL")) << alone->error;
    // Here there is no chain output at all and the mode is left at the builder's default, so the
    // mode check is the one that fires.
    std::unique_ptr<POPULATED> no_output = populate({DSP_ATOM().set("bool", 465, 1)});
    EXPECT_NE(std::string::npos, no_output->error.find("invalid DSP mode for")) << no_output->error;
    // A properly driven end of chain: atom 3 feeds all 64 bits of atom 1, which adds them and
    // passes nothing on.
    DSP_ATOM last(1), first(3);
    last.set("enum", 131, 4).set("bool", 465, 1).iterm("DSP_CHAIN_IN", 0, 63);
    first.oterm("DSP_CHAIN_OUT", 0, 63);
    std::vector<std::string> links;
    for (int i = 0; i < 64; ++i) links.push_back("connect 3 DSP_CHAIN_OUT " + std::to_string(i) + " 1 DSP_CHAIN_IN " + std::to_string(i));
    std::unique_ptr<POPULATED> legal_last = populate({last, first}, links);
    EXPECT_EQ("", legal_last->error);
    // The word describes the chain output, not the input. An atom that adds its chain input but
    // drives no further MAC is still "REGULAR".
    EXPECT_EQ("REGULAR", sym(*legal_last->record, "DSP_CHAIN"));
    // The last link is bit 63, so bits 0 to 62 keep atom 3 as driver and the last one comes from
    // atom 0. This is the mixed case again with the ids the other way round and without a
    // destination.
    links.back() = "connect 0 DSP_CHAIN_OUT 63 1 DSP_CHAIN_IN 63";
    DSP_ATOM zero(0);
    zero.oterm("DSP_CHAIN_OUT", 0, 63);
    EXPECT_NE(std::string::npos, populate({last, first, zero}, links)->error.find("driving_mac_id == tmp_atom->get_id()"));
    // A driver of another basic type names it.
    DSP_ATOM mac(1);
    // All 64 bits get the same driver, so the single-driver rule is met and the driver's basic
    // type is the thing that is wrong.
    mac.set("enum", 131, 4).set("bool", 465, 1).oterm("DSP_CHAIN_OUT", 0, 0).iterm("DSP_CHAIN_IN", 0, 63);
    DSP_ATOM dest(2);
    dest.set("bool", 465, 1).iterm("DSP_CHAIN_IN", 0, 0);
    std::vector<std::string> connections = {"connect 1 DSP_CHAIN_OUT 0 2 DSP_CHAIN_IN 0"};
    std::string pad = "atom 9 CALDRIX_IO_PAD - - unplaced\n";
    for (int i = 0; i < 64; ++i) connections.push_back("connect 9 PAD_OUT " + std::to_string(i) + " 1 DSP_CHAIN_IN " + std::to_string(i));
    DSP_ATOM pad_atom(9, "CALDRIX_IO_PAD");
    // Clears the parameters the builder gives an atom, so that the pad is written with none.
    pad_atom.params.clear();
    pad_atom.oterm("PAD_OUT", 0, 63);
    std::unique_ptr<POPULATED> p = populate({mac, dest, pad_atom}, connections);
    EXPECT_NE(std::string::npos, p->error.find("Chain in driver was IO_PAD; expecting MAC")) << p->error;
}

// In DSP_PROGINV a 0 stands both for an inverted term and for a position where no term lands,
// while a term that is not inverted puts a 1. For a tied term the outcome depends on the port:
// active high inverts a ground tie, any other port inverts a VCC tie.
TEST(XjDspInversion, DataBitsAndControlWords) {
    DSP_ATOM a;
    // 18x19, no preadder, no coefficients: 407 bits 0-17 on bus 4 (bits 18..35),
    // 409 bits 0-17 on bus 1 (bits 72..89), 406 on bus 3 (54..71), 408 on bus 0 (90..107).
    a.iterm("DSP_AY", 0, 0, "gnd").iterm("DSP_AY", 1, 1, "vcc").iterm("DSP_AY", 2, 2, "inverted").iterm("DSP_AY", 3, 3);
    // The marking covers the whole port, so the ground tie on bit 0 and the VCC tie on bit 1 are
    // both judged as active high.
    a.lines.push_back("active_high DSP_AY");
    a.iterm("DSP_BX", 5, 5, "gnd");  // not active high: a low tie is not inverted
    a.iterm("CLK", 0, 0).iterm("ENA", 1, 1, "inverted").iterm("DSP_SUB", 0, 0, "vcc");
    DSP_ATOM pad(9, "CALDRIX_IO_PAD");
    pad.params.clear();
    pad.oterm("PAD_OUT", 0, 0);
    std::unique_ptr<POPULATED> p =
        populate({a, pad}, {"connect 9 PAD_OUT 0 1 DSP_AY 3", "connect 9 PAD_OUT 0 1 DSP_AY 2", "connect 9 PAD_OUT 0 1 ENA 1"});
    ASSERT_EQ("", p->error);
    const std::string v = bits(*p->record, "DSP_PROGINV");
    // The vector has 108 bits with the highest first, so bit 18 is character 89. DSP_BX bit 5 lies
    // on bus 0, which starts at 90, hence the 95 checked below.
    auto bit = [&](int i) { return v[107 - i]; };
    EXPECT_EQ('0', bit(18)) << "a ground tie on an active-high port is inverted";
    EXPECT_EQ('1', bit(19)) << "a VCC tie on an active-high port is not";
    EXPECT_EQ('0', bit(20)) << "an inverted term";
    EXPECT_EQ('1', bit(21)) << "a driven term";
    EXPECT_EQ('1', bit(95)) << "a ground tie on a port that is not active high";
    EXPECT_EQ('0', bit(22)) << "no term lands here";
    EXPECT_EQ("UNINVERTED", sym(*p->record, "DSP_PGM_INVERT_FOR_CLK_SMUX0")) << "unconnected";
    EXPECT_EQ("INVERTED", sym(*p->record, "DSP_PGM_INVERT_FOR_CE1"));
    EXPECT_EQ("INVERTED", sym(*p->record, "DSP_PGM_INVERT_FOR_SUB")) << "a VCC tie on a port that is not active high";
    // "DEFAULT" means the port has no term, whereas "UNINVERTED" means that it has one which is
    // not inverted. The unconnected CLK 0 above falls into the second group.
    EXPECT_EQ("DEFAULT", sym(*p->record, "DSP_PGM_INVERT_FOR_CE0")) << "no such term";
    EXPECT_EQ("DEFAULT", sym(*p->record, "DSP_PGM_INVERT_FOR_NCLR1"));

    // 27x27 without coefficients: 406 bit 9 is bus 0 bit 0, position 90.
    DSP_ATOM b;
    // Bits 8 and 9 lie on either side of the split of the 27-bit operand: bit 8 is the top of its
    // part on bus 3, at 54 + 8 = 62, and bit 9 starts bus 0 at 90.
    b.set("enum", 131, 9).iterm("DSP_AX", 9, 9, "inverted").iterm("DSP_AX", 8, 8, "inverted");
    std::unique_ptr<POPULATED> q = populate({b, pad}, {"connect 9 PAD_OUT 0 1 DSP_AX 9", "connect 9 PAD_OUT 0 1 DSP_AX 8"});
    ASSERT_EQ("", q->error);
    const std::string w = bits(*q->record, "DSP_PROGINV");
    EXPECT_EQ(std::string(108, '0'), w) << "bit 90 (bus 0) and bit 62 (bus 3 bit 8) cleared, no other term";
    // A data input no operation-style row takes is an internal error.
    DSP_ATOM c;
    // With the preadder off, no row of this style takes DSP_AZ. Such a term must stop population
    // and not be dropped, even though nothing drives it.
    c.iterm("DSP_AZ", 0, 0);
    EXPECT_NE(std::string::npos, populate({c})->error.find("find_input_ip_from_logical(properties"));
}

// A bank's enum is 0 for no clock and 1 to 3 for SMUX0 to SMUX2, so the clock number is one less
// than the value. A 0 also makes the bank "BYPASSED" and any clock makes it "REGISTERED". The
// clocks in use are noted as bool markers on the record.
TEST(XjDspClocks, BanksClockKeysAndMarkers) {
    // A row with an error text is checked for that text alone, and its symbols and markers are
    // left empty. Markers that are not listed in a row are not checked.
    struct CASE {
        const char* name;
        DSP_ATOM atom;
        std::vector<std::pair<const char*, const char*>> symbols;
        std::vector<const char*> markers;
        const char* error;
    };
    std::vector<CASE> cases;
    cases.push_back({"bank 0 on clock 2", DSP_ATOM().set("enum", 152, 2),
                     {{"DSP_INREG_CTRL_AX", "REGISTERED"}, {"DSP_CLK_CTRL_AX17_0", "SMUX1"}}, {"SMUX1", "NO_CLOCK"}, ""});
    cases.push_back({"bank 0 unclocked", DSP_ATOM(),
                     {{"DSP_INREG_CTRL_AX", "BYPASSED"}, {"DSP_CLK_CTRL_AX17_0", "NO_CLOCK"}}, {"NO_CLOCK"}, ""});
    // These controls have separate bypass words but a single clock key. That key ends as "SMUX2"
    // for the value 3, while the markers still record both clocks that were met, SMUX0 and SMUX2.
    cases.push_back({"dynamic controls", DSP_ATOM().set("enum", 151, 1).set("enum", 157, 0).set("enum", 159, 3),
                     {{"DSP_IDIREG_PRELOAD_CTRL", "BYPASSED"},
                      {"DSP_IDIREG_DEC_CTRL", "REGISTERED"},
                      {"DSP_IDIREG_ACC_CTRL", "REGISTERED"},
                      {"DSP_CLK_CTRL_DYNAMIC_CONTROL_INPUTS", "SMUX2"}},
                     {"SMUX0", "SMUX2"}, ""});
    // In this mode the two banks write the same key, and the second must find what it would write
    // itself. Values 1 and 2 name different clocks, so the second write is an error and does not
    // replace the first.
    cases.push_back({"AY and AZ apart", DSP_ATOM().set("enum", 131, 9).set("enum", 158, 1).set("enum", 154, 2), {}, {},
                     "register_bypass_result == properties.get_symbol(phy_register_bypass_symbol)"});
    // The values 4 and -1 lie just outside the range 0 to 3 on either side, and neither may be
    // taken for "no clock".
    cases.push_back({"clock 4", DSP_ATOM().set("enum", 164, 4), {}, {}, "Unrecognizable clock type"});
    cases.push_back({"clock -1", DSP_ATOM().set("enum", 149, -1), {}, {}, "Unrecognizable clock type"});
    cases.push_back({"fixed keys", DSP_ATOM().set("enum", 165, 1),
                     {{"DSP_PREG_CTRL", "REGISTERED"},
                      {"DSP_CLK_CTRL_PLREG", "SMUX0"},
                      {"DSP_CLK_CTRL_FPOPREG", "NO_CLOCK"},
                      {"DSP_CLK_CTRL_SYSPLREG", "NO_CLOCK"},
                      {"DSP_CLK_SMUX1_CE_CTRL", "PREMANMENTLT"}},
                     {"SMUX0"}, ""});
    for (CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<POPULATED> p = populate({c.atom});
        ASSERT_TRUE(p->record);
        if (*c.error) {
            EXPECT_NE(std::string::npos, p->error.find(c.error)) << p->error;
            continue;
        }
        EXPECT_EQ("", p->error);
        for (const auto& s : c.symbols) EXPECT_EQ(s.second, sym(*p->record, s.first)) << s.first;
        for (const char* m : c.markers) EXPECT_TRUE(p->record->properties().get_bool(VSYM(m))) << m;
    }
    // The clock sources: a global driven input "LABCLK", the rest "LSIM".
    DSP_ATOM a;
    // "LABCLK" needs a term that is both global and driven. The five inputs cover both properties,
    // one without the other each way, and a port with no term at all.
    a.iterm("CLK", 0, 0, "global").iterm("CLK", 1, 1).iterm("CLK", 2, 2, "global").iterm("ACLR", 1, 1, "global");
    DSP_ATOM pad(9, "CALDRIX_IO_PAD");
    pad.params.clear();
    pad.oterm("PAD_OUT", 0, 2);
    std::unique_ptr<POPULATED> p =
        populate({a, pad}, {"connect 9 PAD_OUT 0 1 CLK 0", "connect 9 PAD_OUT 1 1 CLK 1", "connect 9 PAD_OUT 2 1 ACLR 1"});
    ASSERT_EQ("", p->error);
    EXPECT_EQ("LABCLK", sym(*p->record, "DSP_CLK_SMUX0_CTRL"));
    EXPECT_EQ("LSIM", sym(*p->record, "DSP_CLK_SMUX1_CTRL")) << "driven, not global";
    EXPECT_EQ("LSIM", sym(*p->record, "DSP_CLK_SMUX2_CTRL")) << "global, undriven";
    EXPECT_EQ("LSIM", sym(*p->record, "DSP_NCLR0_CTRL")) << "missing";
    EXPECT_EQ("LABCLK", sym(*p->record, "DSP_NCLR1_CTRL"));
}

// In group 1 flag 479 sets both cascade words. In group 0 they separate: DSP_CASCADE follows 473
// and DSP_CASCADE_1ST follows 479, while 475 governs the delay word of BY.
TEST(XjDspCascade, CascadeKeysByModeGroup) {
    std::unique_ptr<POPULATED> g1 = populate({DSP_ATOM().set("enum", 131, 9).set("bool", 479, 1)});
    EXPECT_EQ("CASCADE", sym(*g1->record, "DSP_CASCADE"));
    EXPECT_EQ("CASCADE", sym(*g1->record, "DSP_CASCADE_1ST"));
    EXPECT_EQ("REGULAR", sym(*g1->record, "DSP_DELAY_CASCADE_AY"));
    std::unique_ptr<POPULATED> g0 = populate({DSP_ATOM().set("bool", 479, 1).set("bool", 475, 1)});
    EXPECT_EQ("REGULAR", sym(*g0->record, "DSP_CASCADE")) << "group 0 follows 473";
    EXPECT_EQ("CASCADE", sym(*g0->record, "DSP_CASCADE_1ST"));
    EXPECT_EQ("CASCADE", sym(*g0->record, "DSP_DELAY_CASCADE_BY"));
    std::unique_ptr<POPULATED> g0b = populate({DSP_ATOM().set("bool", 473, 1)});
    EXPECT_EQ("CASCADE", sym(*g0b->record, "DSP_CASCADE"));
    EXPECT_EQ("REGULAR", sym(*g0b->record, "DSP_CASCADE_1ST"));
}

// The ids are passed as 7, 4 so that the first in the list is not the smallest. Atom 7 has mode 3,
// which ends in the mode error, so population must not read it at all.
TEST(XjDspCreator, PopulatesFromTheSmallestAtomAlone) {
    DSP_NETLIST n;
    std::string error;
    ASSERT_TRUE(n.read({DSP_ATOM(4).set("enum", 131, 9), DSP_ATOM(7).set("enum", 131, 3)}, {}, &error)) << error;
    std::unique_ptr<U2B2_CONFIG> r = n.record({7, 4});
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(r.get(), n.entry.get(), nullptr);
    EXPECT_EQ("M27X27", sym(*r, "DSP_MODE"));
}

// ---- port maps ---------------------------------------------------------------------------------

namespace {

// The framework makes a new object for each test, so a test starts with an empty map and its own
// device.
class XjDspPortMap : public testing::Test {
protected:
    void SetUp() override { device = dsptest::make_dsp_device(settings_path()); }

    // Populates and maps a record over the atoms; false with the error.
    // With `coefficients` the record is not populated but given an 18x19
    // mode with the coefficient bank on (population stops on a type-406 or
    // 408 data input then, which no row of that style takes).
    void run(const std::vector<DSP_ATOM>& atoms, const std::vector<std::string>& connections, bool with_path = true,
             bool coefficients = false) {
        // A failed ASSERT leaves this function and not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a null record.
        std::string error;
        ASSERT_TRUE(netlist.read(atoms, connections, &error)) << error;
        // The path ties the record to an instance of the device. Without it the mapping calls must
        // do nothing, which one of the tests relies on.
        record = netlist.record({atoms.front().id}, with_path ? device->get_path("DSP_X1_Y1") : nullptr);
        U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
        if (coefficients) {
            // These three properties are what the choice of data input rows rests on, so writing
            // them by hand replaces a full population as far as mapping is concerned.
            record->properties().set_int32(VSYM("DSP_MODE_INT"), 2);
            record->properties().set_symbol(VSYM("DSP_PREADDER_EN"), VSYM("PREADDER_EN_PREADDER_DISABLED"));
            record->properties().set_bool(VSYM("DSP_EN_COEF"), true);
        } else {
            creator.populate_config(record.get(), netlist.entry.get(), nullptr);
        }
        DBCM_SPARSE_CHIP chip(device.get());
        // Both passes share one capture. If the timing pass stops with an error, the top-level
        // pass does not run and its map stays empty.
        error_text = internal_error_of([&] {
            creator.port_map_timing(&db, record.get(), &chip);
            creator.port_map_top_level(&db, record.get(), &chip);
        });
    }
    // The routing port a logical port maps to in the kind, "" for none.
    std::string mapped(const char* term, unsigned bit, bool output = false, U2B2_PORT_MAP_TYPE_ENUM type = TOP_LEVEL,
                       unsigned atom = 1) {
        const VSYM name = output ? VSYM(OTERM_SYMBOL(term)) : VSYM(ITERM_SYMBOL(term));
        // The first id is taken and the others are ignored, so a port mapped to several places
        // shows just one here.
        const U2B2_PORT_MAP_DB::ID_VECTOR& ids = db.get(U2B2_LOGICAL_PORT(atom, name, bit), type);
        if (ids.empty()) return "";
        std::string out = device->get_port_name(ids.front());
        // Keeps what follows the last slash. With no slash, rfind gives npos, adding 1 wraps round
        // to 0, and the whole name is kept.
        return out.substr(out.rfind('/') + 1);
    }

    // The device is declared first and so destroyed last, after the record that holds one of its
    // paths.
    std::unique_ptr<DBCM_DEVICE> device;
    DSP_NETLIST netlist;
    std::unique_ptr<U2B2_CONFIG> record;
    U2B2_PORT_MAP_DB db;
    std::string error_text;
};

}  // namespace

// With the coefficient bank on, the select inputs take over and the X operands have no row. An X
// term is then left unmapped without an error, whereas population would stop on it.
TEST_F(XjDspPortMap, DataInputsByOperationStyle) {
    DSP_ATOM a;
    a.set("enum", 161, 0).iterm("DSP_COEFSEL_A", 0, 2).iterm("DSP_COEFSEL_B", 0, 2).iterm("DSP_AX", 0, 0);
    a.iterm("DSP_BX", 0, 0).iterm("DSP_AY", 18, 18, "gnd");
    ASSERT_NO_FATAL_FAILURE(run({a}, {}, true, true));
    ASSERT_EQ("", error_text);
    for (unsigned i = 0; i < 3; ++i) {
        // One input is read from the top-level map and the other from the timing map, so the two
        // together show that data inputs reach both.
        EXPECT_EQ("leim[" + std::to_string(33 + i) + "]", mapped("DSP_COEFSEL_A", i));
        EXPECT_EQ("leim[" + std::to_string(73 + i) + "]", mapped("DSP_COEFSEL_B", i, false, TIMING));
    }
    EXPECT_EQ("", mapped("DSP_AX", 0)) << "not taken with the coefficient bank";
    EXPECT_EQ("", mapped("DSP_BX", 0));
    EXPECT_EQ("leim[103]", mapped("DSP_AY", 18)) << "bus 5 bit 17, tied or not";
}

TEST_F(XjDspPortMap, TwentySevenBitModeAndTheUncoveredBit) {
    DSP_ATOM a;
    a.set("enum", 131, 9).iterm("DSP_AX", 8, 9);
    ASSERT_NO_FATAL_FAILURE(run({a}, {}));
    ASSERT_EQ("", error_text);
    // Bit 9 is bit 0 of bus 0, which is routing index 58, and bit 8 is bit 8 of bus 3.
    // Neighbouring operand bits therefore end up 32 indices apart.
    EXPECT_EQ("leim[58]", mapped("DSP_AX", 9));
    EXPECT_EQ("leim[26]", mapped("DSP_AX", 8));
}

// With the preadder on, DSP_AY has no row for bit 18, and mapping reports that as an error. This
// differs from the coefficient case above, where a term without a row is skipped. The properties
// are set by hand so that mapping is reached at all.
TEST_F(XjDspPortMap, PreadderRowsWithoutTheBitAreAnError) {
    DSP_ATOM a;
    a.set("enum", 150, 2).iterm("DSP_AY", 18, 18);
    std::string error;
    ASSERT_TRUE(netlist.read({a}, {}, &error)) << error;
    record = netlist.record({1}, device->get_path("DSP_X1_Y1"));
    record->properties().set_int32(VSYM("DSP_MODE_INT"), 2);
    record->properties().set_symbol(VSYM("DSP_PREADDER_EN"), VSYM("PREADDER_EN_PREADDER_ADD_MODE"));
    record->properties().set_bool(VSYM("DSP_EN_COEF"), false);
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    DBCM_SPARSE_CHIP chip(device.get());
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { creator.port_map_top_level(&db, record.get(), &chip); }).find("!type_found"));
    // Mapping insists that the key is present. A missing key is an error of its own and is not
    // read as false.
    record->properties().remove(VSYM("DSP_EN_COEF"));
    EXPECT_NE(std::string::npos, internal_error_of([&] { creator.port_map_top_level(&db, record.get(), &chip); })
                                     .find("schema->has_bool(BCM_SYMBOL(\"DSP_EN_COEF\"))"));
}

TEST_F(XjDspPortMap, ResultsControlsClocksAndLinks) {
    DSP_ATOM a;
    a.oterm("DSP_RESULTA", 36, 37).oterm("DSP_RESULTB", 0, 1);
    a.iterm("DSP_SUB", 0, 0).iterm("DSP_NEGATE", 0, 0).iterm("ENA", 2, 2).iterm("CLK", 0, 2).iterm("ACLR", 0, 1);
    a.iterm("DSP_ACCUMULATE", 0, 0, "gnd").iterm("DSP_LOADCONST", 0, 0);
    a.iterm("DSP_CASCADE_IN", 0, 0).oterm("DSP_CASCADE_OUT", 26, 26).iterm("DSP_CHAIN_IN", 63, 63).oterm("DSP_CHAIN_OUT", 5, 5);
    // Replaces the plain CLK 2 line with a global one. The text given to find must match the
    // builder's line exactly, trailing space included: otherwise find returns end(), and erasing
    // end() is undefined. The same holds for ACLR 1 below.
    a.lines.push_back("iterm CLK 2 global");
    a.lines.erase(std::find(a.lines.begin(), a.lines.end(), "iterm CLK 2 "));
    a.lines.push_back("iterm ACLR 1 global");
    a.lines.erase(std::find(a.lines.begin(), a.lines.end(), "iterm ACLR 1 "));
    DSP_ATOM sink(2);
    sink.iterm("DSP_AX", 0, 3);
    DSP_ATOM pad(9, "CALDRIX_IO_PAD");
    pad.params.clear();
    pad.oterm("PAD_OUT", 0, 0);
    // The sink gives three of the result bits a load and the pad drives the control inputs.
    // DSP_RESULTB 1, CLK 1 and DSP_LOADCONST are left unconnected on purpose, as the counterparts
    // to the connected ones.
    ASSERT_NO_FATAL_FAILURE(run({a, sink, pad},
                                {"connect 1 DSP_RESULTA 36 2 DSP_AX 0", "connect 1 DSP_RESULTA 37 2 DSP_AX 1",
                                 "connect 1 DSP_RESULTB 0 2 DSP_AX 2", "connect 9 PAD_OUT 0 1 DSP_SUB 0",
                                 "connect 9 PAD_OUT 0 1 DSP_NEGATE 0", "connect 9 PAD_OUT 0 1 ENA 2",
                                 "connect 9 PAD_OUT 0 1 CLK 0", "connect 9 PAD_OUT 0 1 CLK 2",
                                 "connect 9 PAD_OUT 0 1 ACLR 0", "connect 9 PAD_OUT 0 1 ACLR 1"}));
    ASSERT_EQ("", error_text);
    EXPECT_EQ("macoutl[36]", mapped("DSP_RESULTA", 36, true));
    // Bit 37 of result A matches more than one row and the last one wins, so it shares macoutr[0]
    // with bit 0 of result B. The order of the rows therefore matters.
    EXPECT_EQ("macoutr[0]", mapped("DSP_RESULTA", 37, true)) << "the last matching row";
    EXPECT_EQ("macoutr[0]", mapped("DSP_RESULTB", 0, true, TIMING));
    EXPECT_EQ("", mapped("DSP_RESULTB", 1, true)) << "no fanout";
    EXPECT_EQ("leim[144]", mapped("DSP_SUB", 0));
    EXPECT_EQ("leim[147]", mapped("DSP_NEGATE", 0));
    EXPECT_EQ("leim[107]", mapped("ENA", 2));
    EXPECT_EQ("leim[148]", mapped("CLK", 0));
    // A global clock goes to the labclk bus and keeps off the leim inputs that CLK 0 and ACLR 0
    // use.
    EXPECT_EQ("labclk[2]", mapped("CLK", 2));
    EXPECT_EQ("", mapped("CLK", 1)) << "undriven, not tied";
    EXPECT_EQ("leim[108]", mapped("ACLR", 0));
    EXPECT_EQ("labclk[4]", mapped("ACLR", 1));
    // A ground tie is recorded as an unmap in both maps, while an open input leaves neither a
    // mapping nor an unmap.
    EXPECT_TRUE(db.has_unmap(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DSP_ACCUMULATE"), 0))) << "tied to ground";
    EXPECT_TRUE(db.has_timing_unmap(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DSP_ACCUMULATE"), 0)));
    EXPECT_FALSE(db.has_unmap(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DSP_LOADCONST"), 0))) << "left open";
    EXPECT_EQ("", mapped("DSP_LOADCONST", 0));
    EXPECT_EQ("cascadein[0]", mapped("DSP_CASCADE_IN", 0));
    EXPECT_EQ("cascadeout[26]", mapped("DSP_CASCADE_OUT", 26, true));
    EXPECT_EQ("chainin[63]", mapped("DSP_CHAIN_IN", 63));
    EXPECT_EQ("chainout[5]", mapped("DSP_CHAIN_OUT", 5, true));
    // Register clocks, in the timing map only.
    const VSYM reg = VSYM::use_namespace("REGISTER");
    U2B2_LOGICAL_PORT clock0(1, VSYM::use(reg, "register_clock0"), 0), clock1(1, VSYM::use(reg, "register_clock1"), 0),
        clock2(1, VSYM::use(reg, "register_clock2"), 0);
    // The flag must be set to what mapping uses for that clock: register for the driven clocks 0
    // and 2, unregister for the undriven clock 1. The counts at the end of the test, 2 and 1,
    // follow from this.
    clock0.set_register_port();
    clock1.set_unregister_port();
    clock2.set_register_port();
    auto name_of = [&](const U2B2_LOGICAL_PORT& p, U2B2_PORT_MAP_TYPE_ENUM t) {
        const auto& ids = db.get(p, t);
        if (ids.empty()) return std::string();
        std::string out = device->get_port_name(ids.front());
        return out.substr(out.rfind('/') + 1);
    };
    EXPECT_EQ("leim[148]", name_of(clock0, TIMING));
    // The undriven clock 1 still gets a place in the timing map, although the CLK 1 input itself
    // has no top-level mapping.
    EXPECT_EQ("leim[104]", name_of(clock1, TIMING)) << "undriven: an unregister port";
    EXPECT_EQ("labclk[2]", name_of(clock2, TIMING));
    EXPECT_EQ("", name_of(clock0, TOP_LEVEL));
    EXPECT_EQ(2u, db.get_logical_registers_for_atom(1).size());
    EXPECT_EQ(1u, db.get_logical_unregisters_for_atom(1).size());
}

// Covers two early exits: a record with atoms but no path, and one with a path but no atoms. A
// ground tie is used because that is what left an unmap for DSP_ACCUMULATE in the test above, so a
// pass that ran anyway could show.
TEST_F(XjDspPortMap, NoPathOrNoAtomsMapsNothing) {
    ASSERT_NO_FATAL_FAILURE(run({DSP_ATOM().iterm("DSP_SUB", 0, 0, "gnd")}, {}, false));
    EXPECT_EQ("", error_text);
    EXPECT_FALSE(db.has_unmap(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DSP_SUB"), 0)));
    U2B2_CONFIG empty(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp"));
    // The path is set so that the missing atoms are the sole reason for mapping nothing.
    empty.set_hpath(device->get_path("DSP_X1_Y1"));
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    creator.port_map_timing(&db, &empty, &chip);
    EXPECT_TRUE(db.get_logical_registers_for_atom(1).empty());
}

// The lookup goes by table, not by a base plus the bit: on bus 7, bit 0 gives 148 but bit 2 gives
// 106. The results for buses 10 and 11 match the labclk numbers seen for CLK 2 and ACLR 1, so an
// index means nothing without the name of its routing bus.
TEST(XjDspPortMapLookups, RoutingIndicesAndNames) {
    const struct {
        int bus, bit, index;
    } cases[] = {{0, 0, 58}, {5, 17, 103}, {7, 0, 148}, {7, 2, 106}, {8, 1, 105}, {9, 1, 109}, {10, 2, 2}, {11, 1, 4},
                 {15, 0, 144}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::find_routing_index_from_input_ip(c.bus, c.bit)) << c.bus;
    // Bus 6 bit 0 has no routing index. The lookup must raise an error and not hand -1 to the code
    // that builds port names.
    EXPECT_NE(std::string::npos,
              internal_error_of([] { U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::find_routing_index_from_input_ip(6, 0); })
                  .find("routing_index != -1"));
    EXPECT_EQ("leim[58]", U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::physical_name_generator("leim", 58));
}
