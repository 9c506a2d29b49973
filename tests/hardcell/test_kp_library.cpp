// Reader errors of the hard-cell text files (each with its exact message and
// line), the library's value factory and record check, and the reduced port
// sets.
#include <gtest/gtest.h>

#include "diagpost.h"
#include "hardcell/kp_test_support.h"

namespace {

// The smallest info text that a CHLE library can be read against. The library sits in slot 0, so
// the ids of its cells are plain multiples of 256: 0, 256, 512. The six valid fields are what a
// module has to supply, though INT_ID and STRING_NAME may be left out, as the modules further down
// do.
const char* const k_info_head =
    "STRING_VERSION = 1\nINT_FAMILY_ENUM = ALBREK\nrecord_0 CHLE\n"
    "\tINT_WYSIWYG_TYPE_ENUM = VX_HLE_COMB\n"
    "\tINT_VEC_VALID_FIELDS = {INT_ID,INT_FIELD_01,INT_INPUT_COUNT,QWORD_LUTMASK,STRING_NAME,INT_FIELD_18}\n"
    "end_record\n";

struct ERROR_CASE {
    bool library;          // the text is a library file included by k_info_head
    const char* text;
    const char* message;   // the internal error's text
    int line;              // the line of the "Error at" report (0: none)
};

class KpReaderErrors : public ::testing::TestWithParam<ERROR_CASE> {};

// The text is either the info file itself or a library file that k_info_head includes. The raised
// message has to match in full, and the captured report has to name the line right before the same
// message.
TEST_P(KpReaderErrors, ReportTheLineAndRaiseTheMessage) {
    const ERROR_CASE c = GetParam();
    devtest::SCRATCH_DIR scratch("kp_errors");
    std::string info = c.text;
    if (c.library) {
        const std::string lib = devtest::put_file(scratch.path(), "lib.txt", c.text);
        info = std::string(k_info_head) + "include \"" + lib + "\"\n";
    }
    const std::string path = devtest::put_file(scratch.path(), "info.txt", info);
    MSG_CAPTURE capture;
    DEV_KP_INFO_BODY body;
    EXPECT_EQ(c.message, devtest::internal_error_of([&] { body.read_kp_info_file(FIO_PATH(path)); }));
    if (c.line > 0) {
        const std::string where = ", line number " + std::to_string(c.line) + " - " + c.message;
        EXPECT_TRUE(capture.has_debug(where)) << where;
    }
}

// Some cases depend on details. 257 is 1 * 256 + 1 and so names slot 1, while the library is in
// slot 0; 268435456 has the right low byte and is refused all the same. The text %s%n must come
// out unchanged, which fails if it is used as a format string. A name may be both IN and OUT, so
// that case gets as far as the missing version, but IN and SWN_SWONLY_IN share one list and clash.
INSTANTIATE_TEST_SUITE_P(
    Cases, KpReaderErrors,
    ::testing::Values(
        ERROR_CASE{false, "record_0 CHLE\n", "Error: Missing family name defined by INT_FAMILY_ENUM", 1},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_256 DFF\n", "Error: Bad library ID 256", 2},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_99999999999 DFF\n", "Error: Bad library ID 99999999999", 2},
        ERROR_CASE{false, "int_family_enum = ALBREK\n", "Error: (KP_INFO_BODY) Unexpected property int_family_enum", 1},
        ERROR_CASE{false, "INT_FAMILY_ENUM = NOPE\n", "Error: (KP_INFO_BODY) Invalid family name NOPE", 1},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_1 WIDGET\n", "Error: Invalid record type string WIDGET", 2},
        ERROR_CASE{false, "/ slash\n| bar\nplain words\n",
                   "Error: (KP_INFO_BODY) Unexpected non-empty non-comment line plain words", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nC1\n\tIN A\n\tSWN_SWONLY_IN A\n",
                   "Error: Found duplicate INPUT port:A", 4},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nC1\n\tIN A\n\tOUT A\nend\n",
                   "Error: Missing version defined by STRING_VERSION", 5},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tINT_VEC_VALID_FIELDS = {STRING_NAME INT_ID}\n",
                   "Did not get INT_ID at index zero. It MUST be the zeroeth.", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tINT_VEC_VALID_FIELDS = {,}\n",
                   "Error: No data fields found for record DFF", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tINT_VEC_VALID_FIELDS = {INT_ID BOGUS}\n",
                   "Error: Illegal data field: BOGUS", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tINT_WYSIWYG_TYPE_ENUM = %s%n\n",
                   "Error: Invalid atom type string %s%n", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tSTRING_VERSION = \n",
                   "Error: Invalid (empty) STRING_VERSION ", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tNOPE = 1\n",
                   "Error: Invalid record data field key: NOPE", 3},
        ERROR_CASE{false, "INT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n",
                   "Incomplete record description (file ends before the record end tag).", 2},
        ERROR_CASE{true, "type DSP\n", "DSP Library is not applicable to the current device! Error: ", 1},
        ERROR_CASE{true, "type THING\n", "Error: Invalid library type string THING", 1},
        ERROR_CASE{true, "type CHLE\nmodule a\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 0\n\tQWORD_LUTMASK = 1\n"
                         "\tINT_FIELD_18 = 0\nend_module\nmodule a\n",
                   "Error: Duplicate record found in this file: a", 8},
        ERROR_CASE{true, "type CHLE\ntype CHLE\n", "Error: Embedded library type definitions not allowed!", 2},
        ERROR_CASE{true, "type CHLE\ninclude \"x\"\n", "Error: includes within the library not allowed!", 2},
        ERROR_CASE{true, "type CHLE\n2D_INT_IPORT_MAP = {{DATAA}}\n",
                   "Error: Invalid 2D_INT_IPORT_MAP string {{DATAA}}", 2},
        ERROR_CASE{true, "type CHLE\n2D_INT_IPORT_MAP = {}\n", "Error: Invalid 2D_INT_IPORT_MAP string {}", 2},
        ERROR_CASE{true, "type CHLE\nSTRING_NAME = x\n", "Error: Invalid library data field key: STRING_NAME", 2},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tWHAT = 1\n", "Error: Invalid data field key: WHAT", 3},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tINT_FIELD_02 = 1\n",
                   "Record:m INT_FIELD_02 data field key is not valid for this library type", 3},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tINT_FIELD_01 = 1\n\tINT_FIELD_01 = 2\n",
                   "Error: Multiple assignments to the same data field not allowed: INT_FIELD_01", 4},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tQWORD_LUTMASK = XYZ\n", "XYZ is illegal for data field QWORD_LUTMASK", 3},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tSTRING_NAME = n\nend_module\n",
                   "Error: One record with two names: m and n (STRING_NAME field)", 4},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tINT_ID = 257\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 0\n"
                         "\tQWORD_LUTMASK = 1\n\tSTRING_NAME = m\n\tINT_FIELD_18 = 0\nend_module\n",
                   "Error: Illegal ID 257 in the record m", 9},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tINT_ID = 268435456\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 0\n"
                         "\tQWORD_LUTMASK = 1\n\tSTRING_NAME = m\n\tINT_FIELD_18 = 0\nend_module\n",
                   "Error: Illegal ID 268435456 in the record m", 9},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tINT_ID = 0\nend_module\n",
                   "Error: m Incomplete record - missing INT_FIELD_01", 4},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 2\n\tQWORD_LUTMASK = 1\n"
                         "\tINT_FIELD_18 = 0\n\tinput dataa\n\tend_input\nend_module\n",
                   "Error: m INT_INPUT_COUNT 2 != 1 inputs listed", 9},
        ERROR_CASE{true, "type CHLE\nmodule m\nend_type\n", "Incomplete record (file ends before the module end tag).", 3},
        ERROR_CASE{true, "type CHLE\n", "Incomplete library (file ends before the library (type) end tag).", 1},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tstray words\n", "Error: Unexpected non-empty non-comment line \tstray words", 3},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tinput dataa[x]\n",
                   "Error: Unexpected non-empty non-comment line \tinput dataa[x]", 3},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tinput dataa\n\t\tINT_HLE_PORT_ENUM = 29\n",
                   "Error: Illegal INT_HLE_PORT_ENUM port data value 29", 4},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tinput dataa\n\t\tFLOAT_X_POSITION = x\n",
                   "Error: Illegal port data key FLOAT_X_POSITION or value x\nValid keys: INT_HLE_X, INT_HLE_Y, "
                   "INT_HLE_PORT_ENUM, INT_BUS_INDEX, BOOL_IS_INVERTED", 4},
        ERROR_CASE{true, "type CHLE\nmodule m\n\toutput combout\n\t\tBOOL_IS_INVERTED = true\n",
                   "Error: Illegal port data key BOOL_IS_INVERTED or value true\nValid keys: INT_HLE_X, INT_HLE_Y, "
                   "INT_HLE_PORT_ENUM, INT_BUS_INDEX", 4},
        ERROR_CASE{true, "type CHLE\nmodule m\n\tinput dataa\n\t\tjunk\n",
                   "Error: Unexpected non-empty non-comment port data line \t\tjunk", 4},
        ERROR_CASE{true, "junk\n", "Error: (KP_INFO_BODY) Unexpected non-empty non-comment line junk", 1}),
    vxtest::CASE_INDEX_NAME());

// The slot number is read as a number, so 0003 means slot 3, and the lower-case dff is accepted as
// a record type. The field list is separated by a space here and by commas in k_info_head; both
// forms work.
TEST(KpReader, LibraryLinesTakeTypeNamesInAnyCaseAndLeadingZeros) {
    devtest::SCRATCH_DIR scratch("kp_ids");
    const std::string info = devtest::put_file(
        scratch.path(), "info.txt",
        "STRING_VERSION = 1\nINT_FAMILY_ENUM = WMZ\nrecord_0003 dff\n\tINT_VEC_VALID_FIELDS = {INT_ID STRING_NAME}\n"
        "end_record\n");
    DEV_KP_INFO_BODY body;
    body.read_kp_info_file(FIO_PATH(info));
    ASSERT_NE(nullptr, body.get_library(3));
    EXPECT_EQ(DEV_KP_RECORD_DFF, body.get_library(3)->get_record_type());
    // The id is worked out from index and slot alone: 3 * 256 + 3 = 771, although no cell has been
    // read into this library.
    EXPECT_EQ(3 * 256 + 3, body.get_universal_id(3, DEV_KP_RECORD_DFF));
}

TEST(KpReader, IncludeCyclesAndDirectoriesAreErrors) {
    devtest::SCRATCH_DIR scratch("kp_include");
    const std::string self = scratch.path() + "/self.txt";
    // The file includes itself, so a reader that simply followed includes would not come to an
    // end. The test asks for some internal error without fixing its text.
    vxtest::write_file(self, "include \"" + self + "\"\n");
    const std::string info = devtest::put_file(scratch.path(), "info.txt",
                                               std::string(k_info_head) + "include \"" + self + "\"\n");
    DEV_KP_INFO_BODY body;
    EXPECT_NE("", devtest::internal_error_of([&] { body.read_kp_info_file(FIO_PATH(info)); }));
    DEV_KP_INFO_BODY other;
    const std::string dir = devtest::put_file(scratch.path(), "info2.txt",
                                              std::string(k_info_head) + "include \"" + scratch.path() + "\"\n");
    // A directory can be named where a file is expected. The message tells whether the library
    // file or the info file could not be opened, and both are checked on the same body, which has
    // to accept a second read after a failed one.
    EXPECT_EQ("Failed opening the input library file",
              devtest::internal_error_of([&] { other.read_kp_info_file(FIO_PATH(dir)); }));
    EXPECT_EQ("Failed opening the input KP_INFO file",
              devtest::internal_error_of([&] { other.read_kp_info_file(FIO_PATH(scratch.path())); }));
}

// The bus index can come from three places: digits at the end of the name (dataa12 gives DATAA and
// 12), an index in brackets (datab[3] gives DATAB and 3), or the INT_BUS_INDEX property (cin gives
// 4). INT_INPUT_COUNT must be 3 to match the three ports. The first port is closed by end_output,
// which the reader takes as an end tag for an input too.
TEST(KpLibrary, BusNamesAndPortTypes) {
    devtest::SCRATCH_DIR scratch("kp_bus");
    const std::string lib = devtest::put_file(
        scratch.path(), "lib.txt",
        "type CHLE\nmodule m\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 3\n\tQWORD_LUTMASK = 1\n\tINT_FIELD_18 = 3\n"
        "\tinput dataa12\n\tend_output\n\tinput datab[3]\n\tend_input\n\tinput cin\n\t\tINT_BUS_INDEX = 4\n"
        "\tend_input\nend_module\nend_type\n");
    const std::string info = devtest::put_file(scratch.path(), "info.txt",
                                               std::string(k_info_head) + "include \"" + lib + "\"\n");
    DEV_KP_INFO_BODY body;
    body.read_kp_info_file(FIO_PATH(info));
    const auto* ports = body.get_library(0)->get_iport_bodies(body.get_kp_id("m"));
    ASSERT_NE(nullptr, ports);
    ASSERT_EQ(3u, ports->size());
    EXPECT_EQ(12, (*ports)[0].m_bus_index);
    EXPECT_EQ(DB_INPUT_DATAA, (*ports)[0].m_input_type);
    EXPECT_EQ(3, (*ports)[1].m_bus_index);
    EXPECT_EQ(DB_INPUT_DATAB, (*ports)[1].m_input_type);
    EXPECT_EQ(4, (*ports)[2].m_bus_index);
    int value = 0;
    // The field is addressed by its number, which shows that INT_FIELD_18 in the text and the enum
    // value 18 are the same column.
    ASSERT_TRUE(body.get_record_value(body.get_kp_id("m"), static_cast<DEV_KP_FIELD_ENUM>(18), &value));
    EXPECT_EQ(3, value);
}

TEST(KpLibrary, AtomTypeRulesOfTheBusSplit) {
    // A3 splits unless the atom type is 330; clk0 of a LUTRAM input stays whole.
    devtest::SCRATCH_DIR scratch("kp_split");
    // The reader function gets the port name as an argument, so the file holds just what follows
    // the input line, here nothing but the end tag.
    const std::string text = "\tend_input\n";
    struct CASE {
        CDB_WYSIWYG_TYPE atom;
        const char* name;
        int bus;
        // The same name gives different ports: A3 is bit 3 of ADDRESS_A for the HRAM block but
        // CASCADE_IN without a bus index for the MAC block. A bus index of -1 means none. An
        // unknown name is still split, so nothing7 has index 7 together with the type that stands
        // for no port.
        int type;
    } cases[] = {{CDB_WYS_VX_HRAM_BLOCK, "A3", 3, DB_INPUT_ADDRESS_A},
                 {CDB_WYS_VX_MAC_BLOCK, "A3", -1, DB_INPUT_CASCADE_IN},
                 {CDB_WYS_VX_LUTRAM, "clk0", -1, DB_INPUT_CLK},
                 {CDB_WYS_VX_HLE_COMB, "nothing7", 7, DB_MAX_INPUT_PORT_TYPE}};
    for (const CASE& c : cases) {
        const std::string path = devtest::put_file(scratch.path(), "p.txt", text);
        DEV_ARCHIVE archive(0);
        ASSERT_TRUE(archive.open(FIO_PATH(path), DEV_ARCHIVE::READ));
        // The input structure keeps a pointer to this counter, so it has to live as long as the
        // structure does.
        int line = 0;
        const FIO_PATH fp(path);
        DEV_KP_TEXT_INPUT in{fp, archive, &line};
        DEV_KP_IPORT_BODY body;
        MSG_CAPTURE capture;
        // Called directly and not through a library, so that the atom type can be chosen freely
        // for each name.
        dev_kp_read_iport(in, c.name, c.atom, &body);
        EXPECT_EQ(c.bus, body.m_bus_index) << c.name;
        EXPECT_EQ(c.type, body.m_input_type) << c.name;
        // The message is checked for the LUTRAM case alone, where the split of clk0 is left out on
        // purpose.
        if (c.atom == CDB_WYS_VX_LUTRAM) {
            EXPECT_TRUE(capture.has_debug("Processing lutram clk0 auto-bus recognition disabled"));
        }
        archive.close(true);
    }
}

// An ENUM_IFACE field with named values (field 19, the memory port): a
// name or a number is read, the name is written where the value has one and
// the number where it has none, and the written file of a library without a
// version reads back alike.
TEST(KpLibrary, NamedEnumFieldValuesRoundTrip) {
    devtest::SCRATCH_DIR scratch("kp_enum_field");
    const std::string head =
        "STRING_VERSION = 1\nINT_FAMILY_ENUM = ALBREK\nrecord_0 DFF\n\tINT_WYSIWYG_TYPE_ENUM = VX_HLE_REG\n"
        "\tINT_VEC_VALID_FIELDS = {INT_ID STRING_NAME INT_FIELD_19}\nend_record\n";
    // given is the text in the file, value the number stored and written the text that comes out
    // again. The number 0 comes out as the name A, and 9 has no name and stays a number. In the
    // last case the leading blank and the trailing x are dropped, so it stores 1 and is written as
    // B.
    struct CASE {
        const char* given;
        int value;
        const char* written;
    } cases[] = {{"B", 1, "B"}, {"0", 0, "A"}, {"2", 2, "BOTH"}, {"9", 9, "9"}, {" 1x", 1, "B"}};
    std::string modules;
    // The modules give neither INT_ID nor STRING_NAME. The reader fills them in from the position
    // and the module name, and the written text checked below shows both.
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        modules += "module m" + std::to_string(i) + "\n\tINT_FIELD_19 = " + cases[i].given + "\nend_module\n";
    const std::string lib = devtest::put_file(scratch.path(), "lib.txt", "type DFF\n" + modules + "end_type\n");
    const std::string info = devtest::put_file(scratch.path(), "info.txt", head + "include \"" + lib + "\"\n");
    DEV_KP_INFO_BODY body;
    body.read_kp_info_file(FIO_PATH(info));
    const std::string out = scratch.path() + "/written.txt";
    ASSERT_TRUE(body.write_libraries(FIO_PATH(out), 0, false));
    const std::string text = vxtest::read_file(out);
    // The library has no version: no empty STRING_VERSION line, which the
    // reader would refuse.
    EXPECT_EQ(std::string::npos, text.find("STRING_VERSION")) << text;
    // The second body reads the same head without the include, so its cells can come from nowhere
    // but the written file.
    DEV_KP_INFO_BODY again;
    again.read_kp_info_file(FIO_PATH(devtest::put_file(scratch.path(), "info2.txt", head)));
    again.read_library_file(FIO_PATH(out));
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const CASE& c = cases[i];
        const std::string name = "m" + std::to_string(i);
        // -5 is none of the expected values, so a query that returns true without storing anything
        // is noticed.
        int value = -5, reread = -5;
        ASSERT_TRUE(body.get_record_value(body.get_kp_id(name.c_str()), DEV_KP_FIELD_INT_FIELD_19, &value)) << c.given;
        EXPECT_EQ(c.value, value) << c.given;
        // The written fields follow the order of INT_VEC_VALID_FIELDS in the head, and the ids are
        // multiples of 256. For m3 the lines are INT_ID = 768, STRING_NAME = m3 and INT_FIELD_19 =
        // 9.
        EXPECT_NE(std::string::npos,
                  text.find("module " + name + "\n\tINT_ID = " + std::to_string(body.get_kp_id(name.c_str())) +
                            "\n\tSTRING_NAME = " + name + "\n\tINT_FIELD_19 = " + c.written + "\n"))
            << c.given << "\n" << text;
        ASSERT_TRUE(again.get_record_value(again.get_kp_id(name.c_str()), DEV_KP_FIELD_INT_FIELD_19, &reread)) << c.given;
        EXPECT_EQ(c.value, reread) << c.given;
    }
}

// A look-up mask shared by more cells than an id list holds inline: every
// id comes back, in the order of the cells, after unload and reload too.
TEST(KpLibrary, MaskMatchKeepsEveryIdInOrder) {
    devtest::SCRATCH_DIR scratch("kp_mask_ids");
    std::string modules;
    // Cells 0, 3, 6 and so on up to 39 get mask A, which makes 14 of them; the other 27 get mask
    // B. The mask text is read as hexadecimal, so the queries below ask for 0xA and 0xB.
    for (int i = 0; i < 41; ++i)
        modules += "module c" + std::to_string(i) + "\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 0\n\tQWORD_LUTMASK = " +
                   (i % 3 == 0 ? "A" : "B") + "\n\tINT_FIELD_18 = 0\nend_module\n";
    const std::string lib = devtest::put_file(scratch.path(), "lib.txt", "type CHLE\n" + modules + "end_type\n");
    const std::string info = devtest::put_file(scratch.path(), "info.txt",
                                               std::string(k_info_head) + "include \"" + lib + "\"\n");
    DEV_KP_INFO_BODY body;
    body.read_kp_info_file(FIO_PATH(info));
    DEV_KP_LIBRARY* library = body.get_library(0);
    std::vector<int> expected_a, expected_b;
    // The library is in slot 0, so the id of cell i is i * 256, which is i << 8.
    for (int i = 0; i < 41; ++i) (i % 3 == 0 ? expected_a : expected_b).push_back(i << 8);
    for (int pass = 0; pass < 2; ++pass) {
        // The library appends to what the vector already holds and counts the new ids alone: 7
        // stays in front and the result is 14, not 15. The query of the same name on the body
        // empties the vector first, so the two are not interchangeable.
        std::vector<int> ids = {7};
        EXPECT_EQ(14, library->get_matching_records(DEV_KP_FIELD_QWORD_LUTMASK, uint64_t{0xA}, &ids, false));
        // The 7 is put in front for the comparison and taken out afterwards, which leaves the
        // expected list right for the second pass.
        expected_a.insert(expected_a.begin(), 7);
        EXPECT_EQ(expected_a, ids);
        expected_a.erase(expected_a.begin());
        ids.clear();
        EXPECT_EQ(27, library->get_matching_records(DEV_KP_FIELD_QWORD_LUTMASK, uint64_t{0xB}, &ids, false));
        EXPECT_EQ(expected_b, ids);
        EXPECT_EQ(0, library->get_matching_records(DEV_KP_FIELD_QWORD_LUTMASK, uint64_t{0xC}, &ids, false));
        // The first pass tests freshly read data, the second the data read after an unload.
        // Reading the file again fills the same library object, so the pointer taken before the
        // loop stays good. An index of masks left over from the first load would show up as wrong
        // or repeated ids.
        library->unload_data();
        body.read_library_file(FIO_PATH(lib));
    }
}

TEST(KpLibrary, ValueFactoryAndRecordCheck) {
    const auto f = [](int n) { return static_cast<DEV_KP_FIELD_ENUM>(n); };
    // The factory returns a new object that the caller owns, or null if the text does not suit the
    // field.
    std::unique_ptr<DEV_SMART_VALUE> v(DEV_KP_LIBRARY::create_default_value(f(18), "3"));
    int value = 0;
    ASSERT_NE(nullptr, v);
    EXPECT_TRUE(v->get_int_value(&value));
    EXPECT_EQ(3, value);
    // Field 18 refuses a negative number with a null result, while a text without digits is
    // accepted and becomes 0. value still holds 3 from above, so the 0 read below was really
    // written.
    EXPECT_EQ(nullptr, DEV_KP_LIBRARY::create_default_value(f(18), "-2"));
    v.reset(DEV_KP_LIBRARY::create_default_value(f(18), "word"));
    ASSERT_NE(nullptr, v);
    v->get_int_value(&value);
    EXPECT_EQ(0, value);
    EXPECT_EQ(nullptr, DEV_KP_LIBRARY::create_default_value(f(8), "yes"));
    // A field whose type the factory does not support raises an error, unlike a bad text for a
    // supported field, which gives null.
    EXPECT_EQ("create_default_value: KP field enum 12 is illegal or of unsupported GEN_TYPE 6",
              devtest::internal_error_of([&] { DEV_KP_LIBRARY::create_default_value(f(12), "1"); }));
}

TEST(KpLibrary, PortMapTextAndQueriesWithoutCells) {
    DEV_KP_LIB_DATA data;
    std::string text = "x";
    // Without a map the call returns false and still clears the caller's string.
    EXPECT_FALSE(data.write_iport_map(&text));
    EXPECT_EQ("", text);
    // Names may be separated by commas or blanks, and the groups follow one another directly. Just
    // the first two names of a group are paired: DATAC is accepted but has no entry in the written
    // text. Each pair gives two entries, one per direction, so two groups are written as four.
    EXPECT_TRUE(data.parse_iport_map("{{DATAA,DATAB,DATAC}{CLK SHIFT_IN}}"));
    EXPECT_TRUE(data.write_iport_map(&text));
    EXPECT_EQ("{{SHIFT_IN CLK}{CLK SHIFT_IN}{DATAA DATAB}{DATAB DATAA}}", text);  // pairs in rising port-type order
    // A group with a single name has no partner and makes the parse fail.
    EXPECT_FALSE(data.parse_iport_map("{{CLK}}"));
    DEV_KP_LIBRARY lib(DEV_KP_RECORD_DFF, 2);
    MSG_CAPTURE capture;
    // Id 2 is index 0 in slot 2, so it belongs to this library, which has no cells. The answer is
    // null with a message, while the negative id below breaks the precondition and raises.
    EXPECT_EQ(nullptr, lib.get_iport_bodies(2));
    EXPECT_TRUE(capture.has_debug("DFF library not available. No data."));
    std::vector<int> ids;
    EXPECT_EQ(0, lib.get_all_record_ids(&ids));
    EXPECT_EQ(-1, lib.get_id_by_name("x"));
    EXPECT_EQ("id >= 0", devtest::internal_error_of([&] { lib.get_iport_bodies(-1); }));
}

// Port map texts of overlapping groups: a later group takes over a type of
// an earlier one, leaving one-sided entries. The written text reads back to
// the same map, and writing that map again gives the same text.
struct PORT_MAP_CASE {
    const char* shape;
    const char* text;
    std::vector<std::pair<const char*, const char*>> partners;  // every entry of the map
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter;
// without it the output would be a dump of the object's bytes.
void PrintTo(const PORT_MAP_CASE& c, std::ostream* os) { *os << c.shape << " " << c.text; }

class KpPortMapShapes : public ::testing::TestWithParam<PORT_MAP_CASE> {};

// Parsing handles the groups from left to right and writes both directions of each, so a later
// group overwrites an entry of an earlier one. The text that is written must keep such one-sided
// entries through another parse.
TEST_P(KpPortMapShapes, WrittenTextReadsBackToTheSameMap) {
    const PORT_MAP_CASE& c = GetParam();
    DBS_TRANSLATOR translator;
    DEV_KP_LIB_DATA first;
    ASSERT_TRUE(first.parse_iport_map(c.text));
    // The expected map starts with DB_MAX_INPUT_PORT_TYPE, meaning no partner, in each entry. The
    // whole vectors are compared, so an entry that the case does not list also fails the test.
    std::vector<DB_INPUT_PORT_TYPE> expected(static_cast<std::size_t>(DB_MAX_INPUT_PORT_TYPE),
                                             DB_MAX_INPUT_PORT_TYPE);
    for (const auto& p : c.partners)
        expected[static_cast<std::size_t>(translator.get_input_port_type_by_string(p.first))] =
            translator.get_input_port_type_by_string(p.second);
    EXPECT_TRUE(*first.m_iport_map == expected) << c.shape;
    std::string written;
    ASSERT_TRUE(first.write_iport_map(&written));
    DEV_KP_LIB_DATA second;
    ASSERT_TRUE(second.parse_iport_map(written));
    EXPECT_TRUE(*second.m_iport_map == *first.m_iport_map) << c.shape << ": " << written;
    std::string again;
    second.write_iport_map(&again);
    // The second text comes from the map that was read back, so equal texts show that writing has
    // settled after one round.
    EXPECT_EQ(written, again) << c.shape;
}

// In the second shape, the first group sets DATAA to DATAB and DATAB to DATAA. The next group
// moves DATAA to DATAC and sets DATAC to DATAA. DATAB still points to DATAA, which no longer
// points back. The two chains use the same links in opposite orders and end in different maps, so
// the order of the groups matters.
INSTANTIATE_TEST_SUITE_P(
    Shapes, KpPortMapShapes,
    ::testing::Values(
        PORT_MAP_CASE{"disjoint", "{{DATAA DATAB}{CLK ENA}}",
                      {{"DATAA", "DATAB"}, {"DATAB", "DATAA"}, {"CLK", "ENA"}, {"ENA", "CLK"}}},
        PORT_MAP_CASE{"same first type", "{{DATAA DATAB}{DATAA DATAC}}",
                      {{"DATAA", "DATAC"}, {"DATAB", "DATAA"}, {"DATAC", "DATAA"}}},
        PORT_MAP_CASE{"same second type", "{{DATAA DATAB}{DATAC DATAB}}",
                      {{"DATAA", "DATAB"}, {"DATAB", "DATAC"}, {"DATAC", "DATAB"}}},
        PORT_MAP_CASE{"chain", "{{DATAA DATAB}{DATAB DATAC}{DATAC DATAD}}",
                      {{"DATAA", "DATAB"}, {"DATAB", "DATAC"}, {"DATAC", "DATAD"}, {"DATAD", "DATAC"}}},
        PORT_MAP_CASE{"chain against type order", "{{DATAC DATAD}{DATAB DATAC}{DATAA DATAB}}",
                      {{"DATAA", "DATAB"}, {"DATAB", "DATAA"}, {"DATAC", "DATAB"}, {"DATAD", "DATAC"}}},
        PORT_MAP_CASE{"star", "{{DATAA DATAB}{DATAA DATAC}{DATAA DATAD}}",
                      {{"DATAA", "DATAD"}, {"DATAB", "DATAA"}, {"DATAC", "DATAA"}, {"DATAD", "DATAA"}}},
        PORT_MAP_CASE{"pair then itself", "{{DATAA DATAB}{DATAA DATAA}}", {{"DATAA", "DATAA"}, {"DATAB", "DATAA"}}},
        PORT_MAP_CASE{"itself then pair", "{{DATAA DATAA}{DATAA DATAB}}", {{"DATAA", "DATAB"}, {"DATAB", "DATAA"}}},
        PORT_MAP_CASE{"repeated group", "{{CLK ENA}{ENA CLK}}", {{"CLK", "ENA"}, {"ENA", "CLK"}}}),
    [](const ::testing::TestParamInfo<PORT_MAP_CASE>& info) {
        // GoogleTest allows letters, digits and underscores in these names and wants them unique,
        // so "same first type" becomes same_first_type. Two shapes that differ in punctuation
        // alone would collide.
        std::string name = info.param.shape;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(KpLibrary, ReducedPortSetFindsTheSubstitute) {
    // The setting is not part of a fixture, so it is cleared again at the end; otherwise later
    // tests in the same process would get substitute ports too.
    cfg_test_set_value("dev_albrek_use_reduced_port_set", "on");
    devtest::SCRATCH_DIR scratch("kp_reduced");
    const std::string lib = devtest::put_file(
        scratch.path(), "lib.txt",
        "type CHLE\nmodule real\n\tINT_FIELD_01 = 3\n\tINT_INPUT_COUNT = 4\n\tQWORD_LUTMASK = 1\n\tINT_FIELD_18 = 0\n"
        "\tinput dataa\n\tend_input\n\tinput datab\n\tend_input\n\tinput datac\n\tend_input\n\tinput datad\n"
        "\tend_input\nend_module\nmodule CHLE_4_3_003D_D2_0\n\tINT_FIELD_01 = 3\n\tINT_INPUT_COUNT = 1\n"
        "\tQWORD_LUTMASK = 2\n\tINT_FIELD_18 = 0\n\tinput datac\n\tend_input\nend_module\nend_type\n");
    const std::string info = devtest::put_file(scratch.path(), "info.txt",
                                               std::string(k_info_head) + "include \"" + lib + "\"\n");
    DEV_KP_INFO_BODY body;
    body.read_kp_info_file(FIO_PATH(info));
    // The query asks for real, which lists four inputs, while the cell with the long name lists
    // one, datac. One port of type DATAC in the result therefore shows that the ports came from
    // the substitute. Its name has to be spelled exactly as the lookup builds it; when none is
    // found, the real ports are used.
    const auto* ports = body.get_library(0)->get_iport_bodies(body.get_kp_id("real"));
    ASSERT_NE(nullptr, ports);
    ASSERT_EQ(1u, ports->size());
    EXPECT_EQ(DB_INPUT_DATAC, (*ports)[0].m_input_type);
    cfg_test_clear_value("dev_albrek_use_reduced_port_set");
}

}  // namespace
