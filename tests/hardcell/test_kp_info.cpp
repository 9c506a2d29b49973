// The hard-cell information: its text file with an included library file,
// the queries over two libraries, the C-name port data, and the round trips
// through text files and archives.
#include <gtest/gtest.h>

#include "dev_debug.h"
#include "pdb_root_file_sys.h"
#include "diagpost.h"
#include "hardcell/kp_test_support.h"

namespace {

// Each test gets its own body and its own scratch directory, so it may unload libraries, release
// the body or write files without touching the others. scratch is declared before body because
// members are built in that order and destroyed in reverse: SetUp needs the directory for the info
// file, and the body goes away before the directory does.
class KpInfo : public ::testing::Test {
protected:
    void SetUp() override { body = kptest::read_fixture(scratch.path()); }
    devtest::SCRATCH_DIR scratch{"kp_info"};
    std::unique_ptr<DEV_KP_INFO_BODY> body;
    // Gives the universal id of a cell: its index times 256 plus the slot of its library. In this
    // fixture CHLE sits in slot 3 and DFF in slot 5, so inv1 at index 5 has 5 * 256 + 3 = 1283.
    int id(const char* name) { return body->get_kp_id(name); }
};

TEST_F(KpInfo, ReadsTheFileAndItsLibraries) {
    EXPECT_TRUE(body->is_initialized());
    EXPECT_EQ(DEV_FAMILY_ALBREK, body->get_family());
    EXPECT_STREQ("1.4", body->get_version());
    EXPECT_STREQ("pnr-7", body->get_pnr_version());
    // With a record type the version is the library's, without one it is the info file's. This
    // family has no DSP library, and the answer for it is an empty string, not a null pointer.
    EXPECT_STREQ("chle-3", body->get_version(DEV_KP_RECORD_CHLE));
    EXPECT_STREQ("", body->get_version(DEV_KP_RECORD_DSP));
    // and2 and and2b are new cells appended behind inv1 (index 5).
    EXPECT_EQ(1283, id("inv1"));
    // The upper-case spelling finds and2, because cell names are matched without regard to case.
    EXPECT_EQ(6 * 256 + 3, id("AND2"));
    EXPECT_EQ(7 * 256 + 3, id("and2b"));
    EXPECT_EQ(0 * 256 + 5, id("reg_a"));
    EXPECT_EQ(-1, id("nothing"));
    EXPECT_EQ(1283, body->get_universal_id(5, DEV_KP_RECORD_CHLE));
    EXPECT_EQ(-1, body->get_universal_id(5, DEV_KP_RECORD_DSP));
    EXPECT_EQ(DEV_KP_RECORD_DFF, body->get_cell_record_type(id("reg_b")));
    EXPECT_EQ(CDB_WYS_VX_HLE_COMB, body->get_cell_wys_type(id("inv1")));
    EXPECT_EQ(2, body->get_building_block_count(id("and2")));
    EXPECT_EQ(4, body->get_building_block_count(id("reg_a")));
    int given = 0;
    // The INT_ID field stored in the record has to agree with the id that the lookup by name
    // gives.
    ASSERT_TRUE(body->get_record_value(id("and2"), DEV_KP_FIELD_INT_ID, &given));
    EXPECT_EQ(id("and2"), given);
    std::string name;
    ASSERT_TRUE(body->get_cell_name(id("and2b"), &name));
    EXPECT_EQ("and2b", name);
    const std::string pnr_path = body->get_library(3)->get_library_path();
    EXPECT_NE(std::string::npos, pnr_path.find("ddb_albrek_chle_lib.ddb")) << pnr_path;
}

TEST_F(KpInfo, AnEmptySlotGivesEmptyAnswers) {
    // The value is 1801, whose low byte 9 sends each query below to slot 9.
    const int none = 7 * 256 + 9;  // slot 9 holds no library
    std::string name = "keep";
    int value = 5;
    std::vector<DEV_KP_IPORT*> ports;
    std::vector<int> ids{1, 2};
    // A failed name query leaves the caller's string alone, while the failed equivalence query at
    // the end of this test empties its vector. Code that reuses an output after a false return
    // must know which of the two it called.
    EXPECT_FALSE(body->get_cell_name(none, &name));
    EXPECT_EQ("keep", name);
    EXPECT_FALSE(body->get_record_value(none, DEV_KP_FIELD_INT_ID, &value));
    EXPECT_FALSE(body->get_input_ports(none, &ports));
    EXPECT_EQ(DEV_KP_RECORD_INVALID, body->get_cell_record_type(none));
    EXPECT_EQ(CDB_MAXIMUM_WYSIWYG_TYPE_ENUM, body->get_cell_wys_type(none));
    // A port type without a mapping comes back unchanged, even when there is no library to ask.
    EXPECT_EQ(DB_INPUT_DATAC, body->get_mapped_input_port(none, DB_INPUT_DATAC));
    EXPECT_EQ(-1, body->get_library_specific_id(none));
    EXPECT_FALSE(body->get_logically_equivalent_cell_ids(none, &ids));
    EXPECT_TRUE(ids.empty());
}

TEST_F(KpInfo, MatchingAndRefiningOverTwoLibraries) {
    MSG_CAPTURE capture;
    std::vector<int> ids{42};
    // A 64-bit match empties a non-empty vector first, with the warning.
    EXPECT_EQ(2, body->get_matching_records(DEV_KP_RECORD_CHLE, DEV_KP_FIELD_QWORD_LUTMASK, uint64_t{8}, &ids, false));
    EXPECT_TRUE(capture.has_debug("WARNING: Caller passed non-empty ids_matched parameter"));
    EXPECT_EQ((std::vector<int>{id("and2"), id("and2b")}), ids);
    // Refining keeps the other library's ids in place, uncounted.
    ids.insert(ids.begin() + 1, id("reg_a"));
    // ids is now {1539, 5, 1795}. and2b (1795) falls out because its input count is not 2, and2
    // (1539) stays and is the 1 that is counted, and 5 belongs to the DFF library, which a CHLE
    // query does not judge. The survivors keep their order.
    EXPECT_EQ(1, body->get_matching_records(DEV_KP_RECORD_CHLE, DEV_KP_FIELD_INT_INPUT_COUNT, 2, &ids, true));
    EXPECT_EQ((std::vector<int>{id("and2"), id("reg_a")}), ids);
    // Field 26: every entry, empty ones included, of every library.
    ids.clear();
    // The CHLE library has 8 entries and the DFF library 3. Refining with the same pair of MAX
    // values gives 0, although ids holds 11 entries by then.
    EXPECT_EQ(8 + 3, body->get_matching_records(DEV_KP_RECORD_MAX, DEV_KP_FIELD_MAX, 0, &ids, false));
    EXPECT_EQ(0, body->get_matching_records(DEV_KP_RECORD_MAX, DEV_KP_FIELD_MAX, 0, &ids, true));
    // Strings ignore case; an int on the mask field is widened after a warning.
    ids.clear();
    EXPECT_EQ(1, body->get_matching_records(DEV_KP_RECORD_DFF, DEV_KP_FIELD_STRING_NAME, std::string("REG_C"), &ids, false));
    ids.clear();
    EXPECT_EQ(1, body->get_matching_records(DEV_KP_RECORD_CHLE, DEV_KP_FIELD_QWORD_LUTMASK, 1, &ids, false));
    EXPECT_TRUE(capture.has_debug("WARNING: Detected unintended type cast of QWORD const into int"));
    // The wrong kind, a field outside the library, a type the family lacks.
    ids.clear();
    // A bool is not converted for an int field: the query finds nothing and raises no error.
    EXPECT_EQ(0, body->get_matching_records(DEV_KP_RECORD_CHLE, DEV_KP_FIELD_INT_INPUT_COUNT, true, &ids, false));
    EXPECT_EQ(0, body->get_matching_records(DEV_KP_RECORD_DFF, DEV_KP_FIELD_QWORD_LUTMASK, uint64_t{8}, &ids, false));
    EXPECT_EQ(0, body->get_matching_records(DEV_KP_RECORD_DSP, DEV_KP_FIELD_INT_ID, 0, &ids, false));
    EXPECT_TRUE(capture.has_debug("DSP is not a valid library type for this device family"));
    EXPECT_TRUE(ids.empty());
    // The capture starts after SetUp has read the file, so the mask hash is built by a query of
    // this test and not while reading.
    EXPECT_TRUE(capture.has_debug("Created Lutmask hash with 2 (3%) used buckets for 8 records."));
}

TEST_F(KpInfo, EquivalenceRules) {
    std::vector<int> ids;
    ASSERT_TRUE(body->get_logically_equivalent_cell_ids(id("and2"), &ids));
    EXPECT_EQ((std::vector<int>{id("and2")}), ids);  // and2b has another input count
    // The vector is passed again without being cleared. The call replaces its contents, so and2
    // does not show up in this result. The cell asked about is part of its own list.
    ASSERT_TRUE(body->get_logically_equivalent_cell_ids(id("reg_a"), &ids));
    EXPECT_EQ((std::vector<int>{id("reg_a"), id("reg_b")}), ids);  // field 15 ignores case
}

TEST_F(KpInfo, PortsAndOffsets) {
    std::vector<DEV_KP_IPORT*> in;
    std::vector<DEV_KP_OPORT*> out;
    // The port objects belong to the caller, hence the delete loops near the end of the test.
    ASSERT_TRUE(body->get_input_ports(id("and2"), &in));
    ASSERT_TRUE(body->get_output_ports(id("and2"), &out));
    ASSERT_EQ(2u, in.size());
    // The offset functions take a DEV_KP_INFO, so the body is handed over. The fixture's pointer
    // is null from here on, and the remaining cell queries have to go through info.
    DEV_KP_INFO info(body.release());
    EXPECT_EQ(DB_INPUT_DATAA, in[0]->db_port_type());
    EXPECT_EQ(2, in[0]->x_offset(&info));  // 7.0 / 3.28
    EXPECT_EQ(2, in[0]->y_offset(&info));  // 10.0 / 4.92
    // The quotients are cut off, not rounded: 7.0 / 3.28 is about 2.13 and gives 2, while this one
    // falls just short of 2 and gives 1. Dividing by 3.28 as a float would give exactly 2, so the
    // precision of the divisor matters here.
    EXPECT_EQ(1, in[1]->x_offset(&info));  // 6.56 as a float lies below 6.56
    EXPECT_TRUE(in[1]->is_inverted());
    EXPECT_EQ(DEV_HLE_PORT_INVALID, in[1]->hle_port_type());
    EXPECT_EQ(DEV_HLE_PORT_MUX_OUT, out[0]->hle_port_type());
    EXPECT_EQ(0, dev_kp_hle_y_offset(2.9f, DEV_FAMILY_WMZ));
    EXPECT_EQ(DB_INPUT_DATAB, info.get_mapped_input_port(info.get_kp_id("and2"), DB_INPUT_DATAA));
    EXPECT_EQ(DB_INPUT_DATAC, info.get_mapped_input_port(info.get_kp_id("and2"), DB_INPUT_DATAC));
    // DB_MAX_INPUT_PORT_TYPE is one past the last index of a port map. It must be returned as it
    // is, without a look into the table.
    EXPECT_EQ(DB_MAX_INPUT_PORT_TYPE, info.get_mapped_input_port(info.get_kp_id("and2"), DB_MAX_INPUT_PORT_TYPE));
    for (auto* p : in) delete p;
    for (auto* p : out) delete p;
    EXPECT_NE("", devtest::internal_error_of([] { dev_kp_hle_x_offset(1.0f, DEV_FAMILY_INVALID); }));
}

TEST_F(KpInfo, CNamePortsAndKinds) {
    // The lists come back as pointers, null for an unknown C-name, so this check has to precede
    // the dereferences below.
    ASSERT_NE(nullptr, body->get_input_ports("c12", false));  // C-names ignore case
    EXPECT_EQ((DEV_KP_PORT_NAMES{"A", "B"}), *body->get_input_ports("C12", false));
    EXPECT_EQ((DEV_KP_PORT_NAMES{"CLK"}), *body->get_input_ports("C12", true));
    EXPECT_EQ((DEV_KP_PORT_NAMES{"Q", "IO"}), *body->get_output_ports("C12", false));
    EXPECT_EQ(nullptr, body->get_output_ports("C99", false));
    bool value = false;
    // value is set to the opposite of the expected answer before each successful call, which shows
    // that the call wrote it. CO has data here although the output list above does not name it.
    EXPECT_TRUE(body->get_output_port_bool_data("C12", "CO", DEV_KP_PORT_BOOL_DATA_OUTPUT_MUST_BE_CONNECTED, &value));
    EXPECT_TRUE(value);
    value = true;
    EXPECT_TRUE(body->get_input_port_bool_data("C12", "CLK", DEV_KP_PORT_BOOL_DATA_INPUT_MUST_BE_CONNECTED, &value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(body->get_input_port_bool_data("C12", "B", DEV_KP_PORT_BOOL_DATA_CAN_CONNECT_TO_VCC_OR_GND, &value));
    EXPECT_TRUE(value);
    value = false;
    // A false return leaves value as it was.
    EXPECT_FALSE(body->get_input_port_bool_data("c12", "A", DEV_KP_PORT_BOOL_DATA_INPUT_MUST_BE_CONNECTED, &value));
    EXPECT_FALSE(value);
}

TEST_F(KpInfo, ReducedPortSetsAndUnload) {
    cfg_test_set_value("dev_albrek_use_reduced_port_set", "on");
    MSG_CAPTURE capture;
    // No substitute cell exists in the fixture: the real ports after the line.
    ASSERT_NE(nullptr, body->get_library(3)->get_iport_bodies(id("and2")));
    EXPECT_TRUE(capture.has_debug("ALBREK FYI: no port subst defined for cell and2. Using real port data."));
    // Unloading drops the records of one library but keeps the library object in its slot, so it
    // can still be asked. Slot 5 is not affected.
    body->unload_library_data(DEV_KP_RECORD_CHLE);
    EXPECT_FALSE(body->get_library(3)->has_records());
    EXPECT_TRUE(body->get_library(5)->has_records());
    cfg_test_clear_value("dev_albrek_use_reduced_port_set");
}

TEST_F(KpInfo, TextRoundTripsToTheSameBytes) {
    // Level 0 and level 6 files go through the same reading calls, so the reader must cope with
    // both forms.
    for (int level : {0, 6}) {
        const std::string a = scratch.path() + "/a" + std::to_string(level) + ".txt";
        const std::string libs = scratch.path() + "/l" + std::to_string(level) + ".txt";
        ASSERT_TRUE(body->write_kp_info_file(FIO_PATH(a), level));
        ASSERT_TRUE(body->write_libraries(FIO_PATH(libs), level, false));
        // The written info file reads back with the written library file.
        DEV_KP_INFO_BODY again;
        // The info file comes first: it declares which record types exist, and a library of an
        // undeclared type is refused.
        again.read_kp_info_file(FIO_PATH(a));
        again.read_library_file(FIO_PATH(libs));
        const std::string b = scratch.path() + "/b.txt", libs2 = scratch.path() + "/m.txt";
        ASSERT_TRUE(again.write_kp_info_file(FIO_PATH(b), 0));
        ASSERT_TRUE(again.write_libraries(FIO_PATH(libs2), 0, false));
        // body writes both files again at level 0, since in the second round they were written at
        // level 6 and could not be compared with the plain text of again. This must wait until
        // again has read them, because it overwrites them.
        ASSERT_TRUE(body->write_kp_info_file(FIO_PATH(a), 0));
        ASSERT_TRUE(body->write_libraries(FIO_PATH(libs), 0, false));
        // The header's date line may differ by a second; the rest may not.
        auto strip = [](std::string t) { return t.substr(t.find('\n', 60)); };
        // strip drops everything before the first line break at or after position 60, which
        // removes the header line with the date.
        EXPECT_EQ(strip(vxtest::read_file(a)), strip(vxtest::read_file(b)));
        EXPECT_EQ(strip(vxtest::read_file(libs)), strip(vxtest::read_file(libs2)));
        // A port read with the SWN_SWONLY_IN keyword must be written with it again, not as a plain
        // IN.
        EXPECT_NE(std::string::npos, vxtest::read_file(b).find("\tSWN_SWONLY_IN\tB\n"));
        EXPECT_EQ(again.get_kp_id("and2b"), body->get_kp_id("and2b"));
    }
}

TEST_F(KpInfo, ArchivesLoadOnFirstQuery) {
    FIO_PATH libs(scratch.path() + "/ddb_albrek.ddb");
    ASSERT_TRUE(body->write_lib_data_to_pdb(DEV_FAMILY_ALBREK, DEV_KP_RECORD_MAX, &libs, 6));
    // The path argument is also an output: each library gets its own file name in the given
    // directory, and the name of the last one written, DFF, remains. That is why a fresh path is
    // built for loading below.
    EXPECT_EQ("ddb_albrek_dff_lib", libs.base());
    const FIO_PATH info(scratch.path() + "/ddb_albrek_kpi.DDB");
    ASSERT_TRUE(body->write_kp_info_to_pdb(&info, 6));
    std::unique_ptr<DEV_KP_INFO_BODY> loaded(DEV_KP_INFO_BODY::load_kp_info_from_pdb(info));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->is_initialized());
    // Loading the info archive brings back the library slots without their records.
    EXPECT_FALSE(loaded->get_library(3)->has_records());
    // Point the libraries at the scratch archives; the first query loads.
    FIO_PATH bulk(scratch.path() + "/ddb_albrek.ddb");
    ASSERT_TRUE(loaded->load_lib_data_from_pdb(DEV_KP_RECORD_MAX, &bulk));
    loaded->unload_library_data(DEV_KP_RECORD_MAX);
    loaded->get_library(3)->set_library_path(scratch.path() + "/ddb_albrek_chle_lib.ddb");
    EXPECT_EQ(body->get_kp_id("and2"), loaded->get_kp_id("and2"));
    EXPECT_TRUE(loaded->get_library(3)->has_records());
    std::vector<int> ids;
    // The mask search and the port map must work from archived data as well: DATAA still maps to
    // DATAB.
    EXPECT_EQ(2, loaded->get_matching_records(DEV_KP_RECORD_CHLE, DEV_KP_FIELD_QWORD_LUTMASK, uint64_t{8}, &ids, false));
    EXPECT_EQ(DB_INPUT_DATAB, loaded->get_mapped_input_port(ids[0], DB_INPUT_DATAA));
    EXPECT_TRUE(body->get_library(5)->has_records());
    // A library without cells writes a null root that loads as a failure.
    DEV_KP_LIBRARY empty(DEV_KP_RECORD_DSP, 4);
    const FIO_PATH none(scratch.path() + "/empty.ddb");
    MSG_CAPTURE capture;
    EXPECT_TRUE(empty.write_to_pdb(&none, 6));
    EXPECT_TRUE(capture.has_debug("WARNING: The DSP library contains no data!"));
    EXPECT_FALSE(empty.load_from_pdb(&none));
    EXPECT_TRUE(capture.has_debug("Failed to load library data from"));
    const FIO_PATH text_file("x.txt");
    // A path with the wrong extension is a programming error and raises, whereas an archive with a
    // null root merely returns false and a missing info archive gives a null pointer.
    EXPECT_NE("", devtest::internal_error_of([&] { empty.load_from_pdb(&text_file); }));
    EXPECT_EQ("compression_level != 0", devtest::internal_error_of([&] { body->write_kp_info_to_pdb(&info, 0); }));
    EXPECT_EQ(nullptr, DEV_KP_INFO_BODY::load_kp_info_from_pdb(FIO_PATH(scratch.path() + "/missing.ddb")));
}

TEST(KpInfoPaths, StandardNamesAreLowerCase) {
    DEV_KP_INFO_BODY body;
    FIO_PATH path;
    DEV_KP_INFO_BODY::get_kp_info_path(DEV_FAMILY_WMZIV, &path);
    EXPECT_EQ("ddb_wmziv_kpi.ddb", path.filename());
    body.get_library_path(DEV_FAMILY_WMZIV, DEV_KP_RECORD_HRAM, &path);
    EXPECT_EQ("ddb_wmziv_hram_lib.ddb", path.filename());
    // A body that has read no file has no family, and that is what gets reported although the path
    // is null too.
    EXPECT_EQ("Missing family data - can't write PDB",
              devtest::internal_error_of([&] { body.write_kp_info_to_pdb(nullptr, 6); }));
}

}  // namespace

// Bodies and libraries of the wrong shape, written as archives: each load is
// a failure, never an out-of-bounds read.
struct DEV_KP_INFO_BODY_ACCESS {
    // Both helpers return references, so a damage function changes the member itself before the
    // archive is written.
    static std::vector<DEV_KP_LIBRARY*>& libs(DEV_KP_INFO_BODY& b) { return b.m_libs; }
    static std::vector<int32_t>& types(DEV_KP_INFO_BODY& b) { return b.m_rec_type_to_lib_id; }
};
struct DEV_KP_LIBRARY_ACCESS {
    static std::vector<int32_t>& fields(DEV_KP_LIBRARY& l) { return l.m_valid_fields; }
    static int32_t& size(DEV_KP_LIBRARY& l) { return l.m_rec_size; }
};

namespace {

using BODY = DEV_KP_INFO_BODY_ACCESS;
using LIB = DEV_KP_LIBRARY_ACCESS;

// Damages one fixture body; the archive written from it must not load.
struct SHAPE_CASE {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(DEV_KP_INFO_BODY&);
};

class KpArchiveShape : public ::testing::TestWithParam<SHAPE_CASE> {};

TEST_P(KpArchiveShape, ADamagedBodyIsAFailedLoad) {
    devtest::SCRATCH_DIR scratch("kp_shape");
    auto body = kptest::read_fixture(scratch.path());
    GetParam().damage(*body);
    const FIO_PATH path(scratch.path() + "/bad.ddb");
    // The writer accepts the damaged body, which leaves it to the loader to notice the wrong
    // shape.
    ASSERT_TRUE(body->write_kp_info_to_pdb(&path, 6));
    // Set to null first, because a load that throws assigns nothing. A null result and a
    // PDB_DATABASE_EXCEPTION both count as a failed load; another exception would fail the test.
    DEV_KP_INFO_BODY* loaded = nullptr;
    try {
        loaded = DEV_KP_INFO_BODY::load_kp_info_from_pdb(path);
    } catch (const PDB_DATABASE_EXCEPTION&) {
    }
    EXPECT_EQ(nullptr, loaded) << GetParam().what;
    delete loaded;
}

// Each case breaks one relation between the tables. The swapped libraries are the subtle one:
// entry 0 of the type table is changed to 4 along with the swap, so it still names an occupied
// slot, and just the library's own slot number disagrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, KpArchiveShape,
    ::testing::Values(
        SHAPE_CASE{"slot count", [](DEV_KP_INFO_BODY& b) { BODY::libs(b).push_back(nullptr); }},
        SHAPE_CASE{"record-type table", [](DEV_KP_INFO_BODY& b) { BODY::types(b).pop_back(); }},
        SHAPE_CASE{"type names an empty slot", [](DEV_KP_INFO_BODY& b) { BODY::types(b)[DEV_KP_RECORD_DSP] = 9; }},
        SHAPE_CASE{"library in the wrong slot",
                   [](DEV_KP_INFO_BODY& b) { std::swap(BODY::libs(b)[3], BODY::libs(b)[4]); BODY::types(b)[0] = 4; }},
        SHAPE_CASE{"25 columns", [](DEV_KP_INFO_BODY& b) { LIB::fields(*BODY::libs(b)[3]).pop_back(); }},
        SHAPE_CASE{"column beyond the record",
                   [](DEV_KP_INFO_BODY& b) { LIB::fields(*BODY::libs(b)[3])[DEV_KP_FIELD_INT_ID] = 6; }},
        SHAPE_CASE{"record size", [](DEV_KP_INFO_BODY& b) { LIB::size(*BODY::libs(b)[5]) = 1000; }}),
    vxtest::CASE_INDEX_NAME());

TEST(KpArchiveShape, APortMapOfTheWrongShapeIsAFailedLoad) {
    devtest::SCRATCH_DIR scratch("kp_map");
    // Variant 0 writes a map of 12 entries, which is the wrong length. Variant 1 has the right
    // length, but entry 3 holds 99999, which is no port type. The data is written directly as the
    // root, without going through a library.
    for (int variant = 0; variant < 2; ++variant) {
        DEV_KP_LIBRARY lib(DEV_KP_RECORD_CHLE, 0);
        DEV_KP_LIB_DATA* data = new DEV_KP_LIB_DATA();
        data->m_iport_map = new std::vector<DB_INPUT_PORT_TYPE>(variant ? DB_MAX_INPUT_PORT_TYPE : 12,
                                                               DB_MAX_INPUT_PORT_TYPE);
        if (variant) (*data->m_iport_map)[3] = static_cast<DB_INPUT_PORT_TYPE>(99999);
        const FIO_PATH path(scratch.path() + "/map.ddb");
        ASSERT_TRUE(pdb_write_root_file(path.fullpath(), data, 6, CLW_COMPRESSION_ZLIB));
        delete data;
        EXPECT_THROW(lib.load_from_pdb(&path), PDB_DATABASE_EXCEPTION);
        // The exception must not leave half-loaded records behind.
        EXPECT_FALSE(lib.has_records());
    }
}

}  // namespace
