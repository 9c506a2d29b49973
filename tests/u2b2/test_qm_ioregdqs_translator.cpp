// The family-8 IO register and strobe translator: the atom query, the
// enclosing strobe-logic record, the data-out select of output registers,
// the strobe control select, the write-once rule and the grouping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_mlab_test_support.h"
#include "u2b2_qm_ioregdqs_translator_module.h"
#include "u2b2_ram_test_support.h"

namespace {

using ramtest::ATOM;
using ramtest::NETLIST_OF_ATOMS;

// Gives the text of the raised error, or "" when `f` returns normally. Tests therefore assert ""
// on a translation that has to succeed, and a failure then prints the message itself.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// An IO register and strobe block: two output registers (x4 group "x1",
// register tops 0 and 1), an input register, and a strobe-logic top "x0"
// whose group "x0" holds the strobe select "xdqs_sel".
std::unique_ptr<DBCM_DEVICE> make_ioregdqs_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("ioregdev"));
    // Each block gets a port "i"; the tree is built from the leaves up, as add_sub_block needs the
    // finished child.
    auto block = [&d](const char* name) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        return b;
    };
    IHC_BLOCK* oreg = block("ir_oreg");
    IHC_BLOCK* ireg = block("ir_ireg");
    IHC_BLOCK* x1 = block("ir_ioreg_x1");
    x1->add_sub_block(oreg, "xir_oreg");
    x1->add_sub_block(ireg, "xir_ireg");
    IHC_BLOCK* top = block("ir_ioereg_top");
    top->add_sub_block(x1, "x1");
    IHC_BLOCK* x4 = block("ir_x4");
    // The same block type is added under two names, so one definition gives two separate output
    // registers, x1/xioereg_top_0_/x1/xir_oreg and the one under xioereg_top_1_. Tests place atoms
    // in the first and use the second as the untouched neighbour.
    x4->add_sub_block(top, "xioereg_top_0_");
    x4->add_sub_block(top, "xioereg_top_1_");
    IHC_BLOCK* sel = block("ir_dqs_sel");
    IHC_BLOCK* group = block("ir_dqs_grp");
    group->add_sub_block(sel, "xdqs_sel");
    IHC_BLOCK* lgc = block("ir_dqs_lgc_top");
    lgc->add_sub_block(group, "x0");
    IHC_BLOCK* ioregdqs = block("ir_ioregdqs16");
    ioregdqs->add_sub_block(x4, "x1");
    ioregdqs->add_sub_block(lgc, "x0");
    // The intents must exist before the settings are read, because each row looks its block type
    // up with get_intent and adds an attribute to the result.
    for (const char* t : {"ir_oreg", "ir_ireg", "ir_ioreg_x1", "ir_ioereg_top", "ir_x4", "ir_dqs_sel", "ir_dqs_grp",
                          "ir_dqs_lgc_top", "ir_ioregdqs16"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    // The attributes and their allowed values come from the registry table. The first value of a
    // row becomes the default, so the order of values in the table matters and a row needs at
    // least one.
    for (const mlabtest::SETTING_ROW& r :
         mlabtest::read_setting_rows(std::string(VX_REGISTRY_DIR) + "/u2b2/ioregdqs_settings.tsv")) {
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(r.setting), r.values.size(), 8);
        for (const std::string& v : r.values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(r.values.front()));
        d->get_intent(BCM_SYMBOL(r.block_type))->add_attribute(a);
    }
    d->add_bcm_intent_instance(BCM_SYMBOL("ir_ioregdqs16"), BCM_SYMBOL("IOREG_X0_Y5"));
    return d;
}

const char* const OREG0 = "x1/xioereg_top_0_/x1/xir_oreg";
const char* const OREG1 = "x1/xioereg_top_1_/x1/xir_oreg";
const char* const DQS_SEL = "x0/x0/xdqs_sel";

// Holds one record tree of the block and one chip to translate it onto. Tests place atoms or set
// the driver property, call the translator, and read the attribute back from the chip. As
// attributes are write-once, a test that wants another value for the same attribute has to replace
// the chip.
class IoregdqsTranslatorTest : public testing::Test {
public:
    void SetUp() override {
        device = make_ioregdqs_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        fresh_record();
    }
    void TearDown() override { release_atoms(record.get()); }
    void fresh_record() {
        // The old record's atoms are taken out before it is replaced; on the first call from SetUp
        // there is none yet.
        if (record) release_atoms(record.get());
        record.reset(new U2B2_CONFIG(BCM_SYMBOL("ioregdqs"), BCM_SYMBOL("ir_ioregdqs16")));
        record->create_hier_config(device->get_path("IOREG_X0_Y5"));
        record->set_netlist_bridge(&bridge);
        // Any translation of the whole block also reaches the strobe select, which fails without a
        // driver property. UNDRIVEN is the neutral start that lets the output-register tests run.
        set_driver("UNDRIVEN");
    }
    static void release_atoms(U2B2_CONFIG* config) {
        // Works on a copy of the ids, since remove_atom alters the range being read, and then
        // descends into the children.
        std::vector<unsigned> ids(config->begin(), config->end());
        for (unsigned id : ids) config->remove_atom(id);
        for (auto it = config->children_begin(); it != config->children_end(); ++it) release_atoms(it->second);
    }
    U2B2_CONFIG* at(const std::string& path) {
        U2B2_CONFIG* c = record.get();
        std::string rest = path;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            c = c->get_child(BCM_SYMBOL(rest.substr(0, slash)));
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return c;
    }
    // An atom of that basic type at that element in the record at `path`, with its index.
    ATOM& place(const char* path, unsigned id, const char* type, const char* element, int index) {
        // The atom is filed in the netlist and in the record under the same id, so the translator
        // can get from the record's id to its type and element. The reference is returned so that
        // a test can still set an implementation.
        ATOM& a = netlist.add(id, 0);
        a.basic_type = type;
        a.element = element;
        U2B2_CONFIG* c = at(path);
        c->add_atom(id);
        // An index of -2 leaves the property out altogether. -1 is not special here and is stored
        // as it is, which the test of a negative index relies on.
        if (index != -2) c->properties().set_int32(BCM_SYMBOL("SAME_TYPE_INDEX_" + std::to_string(id)), index);
        return a;
    }
    // The strobe-logic top records its delay chain's driver.
    void set_driver(const char* value) {
        at("x0")->properties().set_symbol(BCM_SYMBOL("DQS_DELAY_CHAIN_DRIVER"), BCM_SYMBOL(value));
    }
    std::string setting(const std::string& path, const char* attribute) {
        // Reads from the chip, not from the record, so it shows what the translation wrote;
        // "<unset>" tells an attribute without a value apart from one with a default-looking
        // value.
        DBCM_INSTANCE& inst = chip->get_instance(device->get_path("IOREG_X0_Y5/" + path));
        return inst.symbol_exists(BCM_SYMBOL(attribute)) ? inst.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
    }
    std::string translate_error() {
        return error_of([&] { translator.translate(record.get(), chip.get()); });
    }

    NETLIST_OF_ATOMS netlist;
    ramtest::BRIDGE bridge{&netlist};
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    std::unique_ptr<U2B2_CONFIG> record;
    U2B2_QM_IOREGDQS_TRANSLATOR_MODULE translator;
};

}  // namespace

// ---- the atom query ------------------------------------------------------------------------------

TEST_F(IoregdqsTranslatorTest, GetAtomMatchesTypeElementAndIndex) {
    U2B2_CONFIG* oreg = at(OREG0);
    place(OREG0, 1, "FF", "FF", 0);
    place(OREG0, 2, "FF", "FF", 1).phys_impl = "M1_MULT_9x9";
    place(OREG0, 3, "DDIO_OUT", "MP_DDIO_OUT", 0);
    // The query numbers match the atoms by type and element: 45 with 596 finds the FF atoms, 28
    // with 607 the DDIO_OUT atom. The fourth argument is the implementation, where 1 asks for
    // none, and the last is the index.
    EXPECT_EQ(1u, translator.get_atom(oreg, 45, 596, 1, 0)->get_id());
    EXPECT_EQ(2u, translator.get_atom(oreg, 45, 596, 1, 1)->get_id());
    EXPECT_EQ(3u, translator.get_atom(oreg, 28, 607, 1, 0)->get_id());
    EXPECT_EQ(nullptr, translator.get_atom(oreg, 45, 607, 1, 0).get()) << "FF atoms at another element";
    EXPECT_EQ(nullptr, translator.get_atom(oreg, 45, 596, 1, 2).get());
    // A requested implementation must also match; atoms without one are not asked.
    EXPECT_EQ(2u, translator.get_atom(oreg, 45, 596, 2, 1)->get_id());
    EXPECT_EQ(nullptr, translator.get_atom(oreg, 45, 596, 2, 0).get()) << "atom 1 has no implementation";
    EXPECT_EQ(nullptr, translator.get_atom(oreg, 28, 607, 2, 0).get());
    // Atom 4 repeats type, element and index of atom 1, so the query that found atom 1 above now
    // has two results and is refused.
    place(OREG0, 4, "FF", "FF", 0);
    EXPECT_EQ("Found more than one result for get_atom", error_of([&] { translator.get_atom(oreg, 45, 596, 1, 0); }));
    place(OREG0, 5, "FF", "FF", -1);
    // The query is for another type and element than those of atom 5, yet its index of -1 raises
    // the error: one bad index in the record spoils each query on it.
    EXPECT_EQ("relative_idx >= 0", error_of([&] { translator.get_atom(oreg, 28, 607, 1, 0); }));
    // For an absent property this lookup returns -1 and leaves the check to its caller, whereas
    // the creator's lookup of the same name asserts.
    EXPECT_EQ(-1, translator.get_same_type_index(9, oreg)) << "absent";
    EXPECT_EQ(1, translator.get_same_type_index(2, oreg));
    // This record never gets a netlist bridge, so there is nothing to read atom types from.
    U2B2_CONFIG bare(BCM_SYMBOL("ioregdqs"), BCM_SYMBOL("ir_oreg"));
    EXPECT_EQ("atom_netlist != NULL", error_of([&] { translator.get_atom(&bare, 45, 596, 1, 0); }));
}

// ---- the data-out select -------------------------------------------------------------------------

struct DOUT_CASE {
    const char* name;
    // Which atoms the register holds, all at index 0: a is an FF at element FF, b a DDIO_OUT at
    // MP_DDIO_OUT, and c an FF at MP_DDIO_OUT.
    bool a, b, c;
    const char* value;
};

class IoregdqsDoutSelect : public IoregdqsTranslatorTest, public testing::WithParamInterface<DOUT_CASE> {};

TEST_P(IoregdqsDoutSelect, FollowsTheRegisterAtoms) {
    const DOUT_CASE& c = GetParam();
    if (c.a) place(OREG0, 1, "FF", "FF", 0);
    if (c.b) place(OREG0, 2, "DDIO_OUT", "MP_DDIO_OUT", 0);
    if (c.c) place(OREG0, 3, "FF", "MP_DDIO_OUT", 0);
    ASSERT_EQ("", translate_error());
    EXPECT_EQ(c.value, setting(OREG0, "a_rb_dout_sel"));
    // The second register shows that the choice is made per register and not once for the block.
    EXPECT_EQ("OREG_SEL_IODOUT0", setting(OREG1, "a_rb_dout_sel")) << "a register without atoms";
    // Translating twice onto one chip raises no conflict.
    EXPECT_EQ("", translate_error());
}

// The eight rows cover all combinations. With b the value is 2XFF if a is there and SDR_DLY if
// not, and c has no say; without b it is SDR if c is there and IODOUT0 if not, and a has no say.
const DOUT_CASE kDoutCases[] = {
    {"None", false, false, false, "OREG_SEL_IODOUT0"},  {"OnlyB", false, true, false, "OREG_SEL_SDR_DLY"},
    {"BWithA", true, true, false, "OREG_SEL_2XFF"},     {"AllThree", true, true, true, "OREG_SEL_2XFF"},
    {"OnlyC", false, false, true, "OREG_SEL_SDR"},      {"AWithC", true, false, true, "OREG_SEL_SDR"},
    {"BWithC", false, true, true, "OREG_SEL_SDR_DLY"},  {"OnlyA", true, false, false, "OREG_SEL_IODOUT0"},
};

// The row's name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, IoregdqsDoutSelect, testing::ValuesIn(kDoutCases),
                         [](const testing::TestParamInfo<DOUT_CASE>& i) { return std::string(i.param.name); });

TEST_F(IoregdqsTranslatorTest, AnFfAtIndexOneIsNotTheRegister) {
    // At index 1 the FF does not count as a, which leaves b alone and gives SDR_DLY. Were the
    // index ignored, the result would be 2XFF.
    place(OREG0, 1, "FF", "FF", 1);
    place(OREG0, 2, "DDIO_OUT", "MP_DDIO_OUT", 0);
    ASSERT_EQ("", translate_error());
    EXPECT_EQ("OREG_SEL_SDR_DLY", setting(OREG0, "a_rb_dout_sel"));
}

TEST_F(IoregdqsTranslatorTest, AnotherValueOnAWrittenSelectIsAConflict) {
    // The attribute is written by hand before the translation. The register has no atoms, so the
    // translator wants IODOUT0, which differs from the SDR already there.
    chip->get_instance(device->get_path(std::string("IOREG_X0_Y5/") + OREG0))
        .set_symbol(BCM_SYMBOL("a_rb_dout_sel"), BCM_SYMBOL("OREG_SEL_SDR"));
    // The message names the attribute by its path with each '/' turned into "__", hence three
    // underscores after xioereg_top_0. The earlier value comes first, then the new one.
    EXPECT_EQ("IOREGDQS attribute IOREG_X0_Y5__x1__xioereg_top_0___x1__xir_oreg__a_rb_dout_sel was set to two "
              "different values:\nOREG_SEL_SDR\nthen\nOREG_SEL_IODOUT0",
              translate_error());
}

// ---- the strobe control select -------------------------------------------------------------------

TEST_F(IoregdqsTranslatorTest, StrobeControlSelectFollowsTheDelayChainDriver) {
    // A record without a strobe-logic top above it.
    EXPECT_EQ("Config did not have parent of this type", error_of([&] {
                  translator.find_parent_config_of_type(at("x1"), BCM_SYMBOL("ir_dqs_lgc_top"), device.get());
              }));
    EXPECT_EQ("Config did not have parent of this type", error_of([&] {
                  translator.find_parent_config_of_type(at("x0"), BCM_SYMBOL("ir_dqs_lgc_top"), device.get());
              })) << "the record itself is no candidate";
    const std::pair<const char*, const char*> cases[] = {{"LEFT", "DQS_CTRL_SEL_DLL1IN"},
                                                         {"RIGHT", "DQS_CTRL_SEL_DLL2IN"},
                                                         {"CORE", "DQS_CTRL_SEL_CORE_IN"},
                                                         {"UNDRIVEN", "DQS_CTRL_SEL_0"}};
    for (const auto& c : cases) {
        // Each driver gives another value for the same attribute, so a chip kept from the round
        // before would raise the write-once conflict.
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        fresh_record();
        set_driver(c.first);
        const U2B2_CONFIG* sel = at(DQS_SEL);
        // The search goes upward from the select through its group x0/x0, which has another type,
        // and stops at x0.
        EXPECT_EQ(at("x0"), translator.find_parent_config_of_type(sel, BCM_SYMBOL("ir_dqs_lgc_top"), device.get()));
        ASSERT_EQ("", translate_error());
        EXPECT_EQ(c.second, setting(DQS_SEL, "a_rb_dqs_ctl_sel")) << c.first;
    }
    at("x0")->properties().set_symbol(BCM_SYMBOL("DQS_DELAY_CHAIN_DRIVER"), BCM_SYMBOL("SIDEWAYS"));
    // A clean chip makes sure that the error is about the unknown driver name and not about a
    // value left from the last round.
    chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    EXPECT_EQ("Unexpected KVP setting", error_of([&] { translator.translate(at("x0"), chip.get()); }));
    // A strobe-logic top without the property.
    record.reset(new U2B2_CONFIG(BCM_SYMBOL("ioregdqs"), BCM_SYMBOL("ir_ioregdqs16")));
    record->create_hier_config(device->get_path("IOREG_X0_Y5"));
    EXPECT_EQ("Unexpected KVP setting", error_of([&] { translator.translate(at("x0"), chip.get()); }));
}

TEST_F(IoregdqsTranslatorTest, ARecordWithoutPathIsReported) {
    // create_hier_config is not called, so the record has no device path and the translator cannot
    // tell which instance to write to.
    U2B2_CONFIG bare(BCM_SYMBOL("ioregdqs"), BCM_SYMBOL("ir_ioregdqs16"));
    EXPECT_EQ("bcm_hpath != NULL", error_of([&] { translator.translate(&bare, chip.get()); }));
}

// ---- grouping ------------------------------------------------------------------------------------

TEST_F(IoregdqsTranslatorTest, GroupingFilesIoAndStrobeAtomsOfPlacedBlocks) {
    // Ties the block's name to the place (0, 5, 0); the grouping can then get from an atom's
    // location to the record filed under that name.
    device->add_uid_mapping(BCM_SYMBOL("IOREG_X0_Y5"), 0, 5, 0);
    U2B2_CFG_DB db;
    U2B2_CONFIG* top = new U2B2_CONFIG(BCM_SYMBOL("ioregdqs"), BCM_SYMBOL("ir_ioregdqs16"));
    db.add_config(device->get_path("IOREG_X0_Y5")->get_symbol(), top);
    struct A {
        unsigned id;
        const char* element;
        int x, y;
    };
    // Atoms 1 and 2 have an accepted element at the block's place. Atom 3 sits there with element
    // LAB, and atom 4 is an IO at (7, 7), where no block is mapped.
    for (const A& a : {A{1, "IO", 0, 5}, A{2, "DQS_LOGIC", 0, 5}, A{3, "LAB", 0, 5}, A{4, "IO", 7, 7}}) {
        ATOM& atom = netlist.add(a.id, 0);
        atom.element = a.element;
        atom.x = a.x;
        atom.y = a.y;
    }
    std::set<unsigned> atoms{1, 2, 3, 4};
    translator.group_atoms(&atoms, &netlist, device.get(), &db);
    EXPECT_EQ((std::vector<unsigned>{1, 2}), std::vector<unsigned>(top->begin(), top->end()))
        << "another element, and an IO where no block is, stay out";
    // `top` is not the fixture's record, so TearDown does not reach it and its atoms are taken out
    // here.
    release_atoms(top);
}
