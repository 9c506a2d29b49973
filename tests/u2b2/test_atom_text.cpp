// The atom-netlist text: a fixture read, written and read back to the same
// netlist, and the reader's and writer's refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cdb_atom_text.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_test_support.h"
#include "vx_test_support.h"

using u2test::NETLIST_BUILDER;

namespace {

std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

// Binary mode keeps line ends untranslated, since the result is compared byte for byte with the
// written text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "t.atoms" is only the name that error messages begin with; no file is opened. The caller owns
// the returned entry, and null means the text was refused with the reason in error.
std::unique_ptr<CDB_CHIP_DB_ENTRY> parse(const std::string& text, std::string* error) {
    return std::unique_ptr<CDB_CHIP_DB_ENTRY>(cdb_parse_atom_netlist("t.atoms", text.data(), text.size(), error));
}

std::string format(const CDB_CHIP_DB_ENTRY& entry) {
    std::string text, error;
    // A refusal is reported here with its message, so the tests that compare texts need no check
    // of their own.
    EXPECT_TRUE(cdb_format_atom_netlist(entry, &text, &error)) << error;
    return text;
}

// The list may hold null entries, so each is tested before its id is read. The result is null when
// no atom has the id, and the pointer belongs to the entry.
const CDB_ATOM_NODE* node_of(const CDB_CHIP_DB_ENTRY& entry, unsigned id) {
    const CDB_ATOM_NETLIST* n = entry.get_atom_netlist();
    for (auto it = n->begin_node_list(); it != n->end_node_list(); ++it)
        if (*it && (*it)->get_id() == id) return *it;
    return nullptr;
}

}  // namespace

TEST(AtomText, FixtureReadsWritesAndReadsBackTheSame) {
    // The device must be current before the read, because placed atoms are resolved against it. It
    // also provides place_gid for the comparison below.
    u2test::DEVICE_ENV env(false);
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist(fixture("small.atoms").c_str(), &error));
    ASSERT_NE(entry, nullptr) << error;
    EXPECT_EQ(static_cast<int>(entry->get_part_enum()), u2test::kCaldrixPart);
    const CDB_ATOM_NETLIST* netlist = entry->get_atom_netlist();
    ASSERT_EQ(netlist->size(), 5u);

    const CDB_ATOM_NODE* lut = node_of(*entry, 10);
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->get_instance_name()->get_short_hpath(), "top|lut a");
    EXPECT_EQ(lut->get_location_index(), env.place_gid(1, 1, 1));
    EXPECT_EQ(lut->get_element_type(), DEV_ELEMENT_LE_COMB);
    ASSERT_EQ(lut->get_iterms().size(), 3u);
    // An empty term slot is kept as null, so the positions in the list stay meaningful and callers
    // must check each entry.
    EXPECT_EQ(lut->get_iterms()[2], nullptr);
    EXPECT_TRUE(lut->get_iterms()[1]->is_vcc());
    EXPECT_TRUE(lut->get_iterms()[1]->is_inverted());
    // The two masks are kept apart and each carries its own input count: 4 inputs for the first, 2
    // for the second.
    EXPECT_EQ(lut->get_lutmask_of(false), CDB_LUTMASK(4, 0x6996));
    EXPECT_EQ(lut->get_lutmask_of(true), CDB_LUTMASK(2, 0x6));
    EXPECT_EQ(lut->get_parameters().size(), 7u);
    const CDB_PARAM_VALUE* bits = lut->find_parameter(CDB_PARAM_KEY{CDB_PARAM_BITS, 5, 0, 0});
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->bits, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(lut->find_parameter(CDB_PARAM_KEY{CDB_PARAM_INT_AT2, 8, 1, 2})->number, -77);
    EXPECT_EQ(lut->find_parameter(CDB_PARAM_KEY{CDB_PARAM_BOOL, 90, 0, 0})->number, 1);

    const CDB_ATOM_OTERM* comb = lut->get_output_term_by_type(DB_OUTPUT_COMB_OUT, 0);
    std::vector<unsigned> loads;
    // Loads form a linked list through the input terms themselves, and the order of the list is
    // part of what is checked.
    for (const CDB_ATOM_ITERM* t = comb->get_first_fanout(); t; t = t->get_next_fanout())
        loads.push_back(t->get_my_node()->get_id());
    EXPECT_EQ(loads, (std::vector<unsigned>{11, 12}));
    const CDB_ATOM_NODE* ff1 = node_of(*entry, 12);
    EXPECT_EQ(ff1->get_location_index(), 0xFFFFFFFFu);
    EXPECT_EQ(ff1->get_input_term_by_type(DB_INPUT_DATAIN, 0)->get_any_usage_as(), DB_INPUT_DATAA);
    EXPECT_EQ(ff1->get_input_term_by_type(DB_INPUT_ENA0, 2)->get_source()->get_my_node()->get_id(), 11u);
    const CDB_ATOM_NODE* ff0 = node_of(*entry, 11);
    std::string scratch;
    EXPECT_STREQ(ff0->get_input_term_by_type(DB_CLOCK0, 0)->get_wysiwyg_port_name(scratch), "clk");
    EXPECT_TRUE(ff0->is_feedthrough_port(DB_INPUT_DATAIN));
    EXPECT_TRUE(ff0->is_active_high_port(DB_INPUT_ACLR));
    // An atom without a name has a null instance name, not an empty one.
    EXPECT_EQ(node_of(*entry, 13)->get_instance_name(), nullptr);

    // Written, it reads back to a netlist that writes the same text; a file
    // round trip gives the same bytes again.
    const std::string first = format(*entry);
    std::unique_ptr<CDB_CHIP_DB_ENTRY> again = parse(first, &error);
    ASSERT_NE(again, nullptr) << error;
    // Two written texts are compared, not the fixture's own bytes, since the fixture need not be
    // laid out as the writer does it. Anything lost in reading the first text back would show up
    // as a difference.
    EXPECT_EQ(format(*again), first);
    const std::string dir = vxtest::make_temp_dir("atom_text");
    const std::string path = dir + "/round.atoms";
    ASSERT_TRUE(cdb_write_atom_netlist(*again, path.c_str(), &error)) << error;
    // The file must hold exactly what the formatter produced in memory.
    EXPECT_EQ(read_file(path), first);
    std::unique_ptr<CDB_CHIP_DB_ENTRY> third(cdb_read_atom_netlist(path.c_str(), &error));
    ASSERT_NE(third, nullptr) << error;
    EXPECT_EQ(format(*third), first);
}

TEST(AtomText, TheViewsSeeWhatWasRead) {
    u2test::DEVICE_ENV env;
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist(fixture("small.atoms").c_str(), &error));
    ASSERT_NE(entry, nullptr) << error;
    // The view is built on the netlist inside entry, so entry is declared first and is destroyed
    // after it.
    U2B2_NETLIST::ATOM_NETLIST view(entry->get_atom_netlist(), nullptr);
    EXPECT_EQ(view.get_node(11)->get_location_name(), "lab_x1_y1.le1.ff3");
    EXPECT_EQ(view.get_node(10)->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(38)), 36);
    // The same mask that the CDB atom gives in the previous test, now reached by atom id through
    // the view.
    EXPECT_EQ(view.get_lutmask(10), 0x6996u);
}

struct BAD_CASE {
    // Becomes the test's name suffix, so it must be unique and made only of letters and digits.
    const char* name;
    // A std::string and not a char pointer, so a row can hold a NUL byte. The NulByte row passes
    // the length 33 because the literal would otherwise be cut after CALDRIX_FF.
    std::string body;  // after the header and part lines
    const char* error;
};

class AtomTextErrors : public ::testing::TestWithParam<BAD_CASE> {};

// Checks the exact message, so both the wording and the reported line are fixed by the table.
TEST_P(AtomTextErrors, NameTheLineAndTheCause) {
    u2test::DEVICE_ENV env(false);
    const BAD_CASE& c = GetParam();
    std::string error;
    const std::string text = std::string("vornexa-atoms 1\npart CDX_01_FBGA1152_C2\n") + c.body;
    EXPECT_EQ(parse(text, &error), nullptr);
    EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomTextErrors,
    ::testing::Values(
        BAD_CASE{"UnknownAtomType", "atom 1 NO_SUCH_TYPE a - unplaced\n", "t.atoms:3: unknown atom type \"NO_SUCH_TYPE\""},
        BAD_CASE{"UnknownElement", "atom 1 CALDRIX_FF a NOPE unplaced\n", "t.atoms:3: unknown element \"NOPE\""},
        BAD_CASE{"UnknownInputPort", "atom 1 CALDRIX_FF a - unplaced\niterm NOPORT 0\n",
                 "t.atoms:4: unknown input port type \"NOPORT\""},
        BAD_CASE{"UnknownOutputPort", "atom 1 CALDRIX_FF a - unplaced\noterm DATAA 0\n",
                 "t.atoms:4: unknown output port type \"DATAA\""},
        BAD_CASE{"DuplicateInputTerm", "atom 1 CALDRIX_FF a - unplaced\niterm DATAA 1\niterm DATAA 1 vcc\n",
                 "t.atoms:5: duplicate input term DATAA[1]"},
        BAD_CASE{"DuplicateOutputTerm", "atom 1 CALDRIX_FF a - unplaced\noterm REGOUT 0\noterm REGOUT 0\n",
                 "t.atoms:5: duplicate output term REGOUT[0]"},
        BAD_CASE{"DuplicateAtomId", "atom 1 CALDRIX_FF a - unplaced\natom 1 CALDRIX_FF b - unplaced\n",
                 "t.atoms:4: duplicate atom id 1"},
        BAD_CASE{"ConnectionToMissingAtom", "atom 1 CALDRIX_FF a - unplaced\noterm REGOUT 0\nconnect 1 REGOUT 0 2 DATAA 0\n",
                 "t.atoms:5: connection to the missing atom 2"},
        BAD_CASE{"ConnectionFromMissingAtom", "atom 1 CALDRIX_FF a - unplaced\nconnect 5 REGOUT 0 1 DATAA 0\n",
                 "t.atoms:4: connection from the missing atom 5"},
        BAD_CASE{"ConnectionToMissingTerm",
                 "atom 1 CALDRIX_FF a - unplaced\noterm REGOUT 0\nconnect 1 REGOUT 0 1 DATAA 0\n",
                 "t.atoms:5: atom 1 has no input term DATAA[0]"},
        BAD_CASE{"SecondDriver",
                 "atom 1 CALDRIX_FF a - unplaced\noterm REGOUT 0\niterm DATAA 0\nconnect 1 REGOUT 0 1 DATAA 0\n"
                 "connect 1 REGOUT 0 1 DATAA 0\n",
                 "t.atoms:7: the input term already has a driver"},
        BAD_CASE{"LocationOffTheDevice", "atom 1 CALDRIX_FF a FF 7 7 0\n",
                 "t.atoms:3: (7,7,0) is not a location of the current device"},
        BAD_CASE{"BadPlacement", "atom 1 CALDRIX_FF a FF here\n", "t.atoms:3: a placement is \"x y z\" or \"unplaced\""},
        BAD_CASE{"TermBeforeAtom", "iterm DATAA 0\n", "t.atoms:3: \"iterm\" follows no atom line"},
        BAD_CASE{"TermAfterNull", "atom 1 CALDRIX_FF a - unplaced\nnull\noterm REGOUT 0\n",
                 "t.atoms:5: \"oterm\" follows no atom line"},
        BAD_CASE{"NulByte", std::string("atom 1 CALDRIX_FF\0x a - unplaced\n", 33), "t.atoms:3: the line holds a NUL byte"},
        BAD_CASE{"TermIndexTooLarge", "atom 1 CALDRIX_FF a - unplaced\niterm DATAA 70000\n",
                 "t.atoms:4: bad term index \"70000\""},
        BAD_CASE{"BothTies", "atom 1 CALDRIX_FF a - unplaced\niterm DATAA 0 vcc gnd\n",
                 "t.atoms:4: an input term tied to both VCC and GND"},
        BAD_CASE{"MaskAboveInputs", "atom 1 CALDRIX_LCELL_COMB a - unplaced\nlutmask 2 1F\n",
                 "t.atoms:4: the LUT mask has bits above its inputs"},
        BAD_CASE{"UnknownParameterKind", "atom 1 CALDRIX_FF a - unplaced\nparam real 1 2\n",
                 "t.atoms:4: unknown parameter kind \"real\""},
        BAD_CASE{"UnknownParameterKey", "atom 1 CALDRIX_FF a - unplaced\nparam int no_such_key 2\n",
                 "t.atoms:4: unknown parameter key \"no_such_key\""},
        BAD_CASE{"ParameterKeyOutOfRange", "atom 1 CALDRIX_FF a - unplaced\nparam bool 100000 1\n",
                 "t.atoms:4: parameter key 100000 is out of range"},
        BAD_CASE{"BadBits", "atom 1 CALDRIX_FF a - unplaced\nparam bits 3 1010\n",
                 "t.atoms:4: a bit parameter is \"b\" followed by its bits"},
        BAD_CASE{"BadEscape", "atom 1 CALDRIX_FF a%2 - unplaced\n", "t.atoms:3: bad escape in name \"a%2\""},
        BAD_CASE{"UnknownLine", "wire 1 2\n", "t.atoms:3: unknown line \"wire\""},
        BAD_CASE{"SecondPart", "part -\n", "t.atoms:3: a second part line"}),
    [](const ::testing::TestParamInfo<BAD_CASE>& info) { return std::string(info.param.name); });

TEST(AtomText, WholeFileRefusals) {
    std::string error;
    EXPECT_EQ(parse("", &error), nullptr);
    EXPECT_EQ(error, "t.atoms:0: the file is empty");
    EXPECT_EQ(parse("atoms 2\n", &error), nullptr);
    EXPECT_EQ(error, "t.atoms:1: the first line is not \"vornexa-atoms 1\"");
    EXPECT_EQ(parse("vornexa-atoms 1\r\n# only a comment\r\n", &error), nullptr);
    // The carriage returns and the comment are accepted, so the missing part is the only complaint
    // left.
    EXPECT_EQ(error, "t.atoms:0: the file names no part");
    EXPECT_EQ(parse("vornexa-atoms 1\natom 1 CALDRIX_FF a - unplaced\n", &error), nullptr);
    EXPECT_EQ(error, "t.atoms:2: the part must come before \"atom\"");
    EXPECT_EQ(parse("vornexa-atoms 1\npart NO_SUCH_PART\n", &error), nullptr);
    EXPECT_EQ(error, "t.atoms:2: unknown part \"NO_SUCH_PART\"");
    // Placed atoms need a current device.
    EXPECT_EQ(parse("vornexa-atoms 1\npart -\natom 1 CALDRIX_FF a FF 1 1 0\n", &error), nullptr);
    // "part -" is accepted as no part, so the refusal comes from the placement alone. The unplaced
    // atom at the end of this test reads without a device.
    EXPECT_EQ(error, "t.atoms:3: there is no current device with place blocks to place atoms on");
    EXPECT_EQ(cdb_read_atom_netlist("/nonexistent/dir/x.atoms", &error), nullptr);
    // The text after the last colon is the system's message for the failed open.
    EXPECT_EQ(error, "/nonexistent/dir/x.atoms:0: cannot open the file: No such file or directory");
    // CRLF line ends and a part of none read.
    std::unique_ptr<CDB_CHIP_DB_ENTRY> crlf = parse("vornexa-atoms 1\r\npart -\r\natom 3 CALDRIX_FF a - unplaced\r\n", &error);
    ASSERT_NE(crlf, nullptr) << error;
    EXPECT_EQ(crlf->get_atom_netlist()->size(), 1u);
}

// The writer refuses a netlist its own reader would reject, so a text that was written can be read
// back.
TEST(AtomText, WriterRefusesWhatWouldNotReadBack) {
    std::string text, error;
    CDB_CHIP_DB_ENTRY twice(0);
    NETLIST_BUILDER b;
    b.atom(3, CDB_ATOM_CALDRIX_FF, "a");
    b.atom(3, CDB_ATOM_CALDRIX_FF, "b");
    // release gives up the builder's ownership, so the entry is the one left holding the netlist.
    twice.set_atom_netlist(b.netlist.release());
    EXPECT_FALSE(cdb_format_atom_netlist(twice, &text, &error));
    EXPECT_EQ(error, "atom id 3 appears twice; the text names atoms by id");

    // Needed from here on: a placement can only be checked against the place blocks of a current
    // device. The duplicate ids above are found without one.
    u2test::DEVICE_ENV env(false);
    CDB_CHIP_DB_ENTRY off(0);
    NETLIST_BUILDER o;
    o.atom(1, CDB_ATOM_CALDRIX_FF, "a", 0x0200FFFFu);
    off.set_atom_netlist(o.netlist.release());
    EXPECT_FALSE(cdb_format_atom_netlist(off, &text, &error));
    // The message prints the id in decimal; 33619967 is 0x0200FFFF.
    EXPECT_EQ(error, "atom 1 is placed at global id 33619967, no place block of the current device");

    // A failed write leaves an existing file as it was.
    const std::string dir = vxtest::make_temp_dir("atom_text_writer");
    const std::string path = dir + "/kept.atoms";
    { std::ofstream(path) << "old"; }
    // The netlist is refused while being formatted, and the existing file must not be emptied or
    // replaced by the attempt.
    EXPECT_FALSE(cdb_write_atom_netlist(off, path.c_str(), &error));
    EXPECT_EQ(read_file(path), "old");
    EXPECT_FALSE(cdb_write_atom_netlist(twice, (dir + "/no/such/dir/x.atoms").c_str(), &error));
    CDB_CHIP_DB_ENTRY empty(0);
    // An entry without a netlist is not refused by the formatter, so this call gets as far as the
    // missing directory and shows the error for the file itself.
    EXPECT_FALSE(cdb_write_atom_netlist(empty, (dir + "/no/such/dir/x.atoms").c_str(), &error));
    EXPECT_EQ(error, dir + "/no/such/dir/x.atoms: cannot write the file: No such file or directory");
}
