// The package archive: text -> archive -> body keeps every pin, value,
// validity bit and the name table with its shape and order; the writer's
// refusals and failures; damaged and inconsistent archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../devcore/devcore_test_support.h"
#include "../vx_test_support.h"
#include "dev_pkg_info.h"
#include "dev_pkg_parser.h"
#include "diagpost.h"

namespace {

using devtest::internal_error_of;

// The text the writer gives for a body: every value and pin it holds.
std::string text_of(const DEV_PKG_INFO_BODY& body, const std::string& path) {
    // Level 0 writes plain text, so two bodies can be compared by the strings returned here. The
    // file at path stays behind and is written anew by the next call with the same path.
    dev_write_pkg_file(&body, FIO_PATH(path), 0);
    return vxtest::read_file(path);
}

// Walks the table with its own get_first and get_next and does not sort, so comparing two results
// checks the iteration order as well as the set of names.
std::vector<std::string> names_in_order(const DEV_PKG_INFO_BODY& body) {
    std::vector<std::string> names;
    for (auto* e = body.get_ids_by_string().get_first(); e; e = e->get_next()) names.push_back(e->get_key());
    return names;
}

// Compares the validity bits, the shape and order of the name table and the pad ids. Stored values
// are not compared here; a caller that wants them checked compares the text_of of both bodies too.
void expect_same(const DEV_PKG_INFO_BODY& a, const DEV_PKG_INFO_BODY& b) {
    EXPECT_TRUE(a.m_pin_bool_enum_is_valid == b.m_pin_bool_enum_is_valid);
    EXPECT_TRUE(a.m_pin_int_enum_is_valid == b.m_pin_int_enum_is_valid);
    EXPECT_TRUE(a.m_pin_string_enum_is_valid == b.m_pin_string_enum_is_valid);
    EXPECT_TRUE(a.m_pin_vec_int_enum_is_valid == b.m_pin_vec_int_enum_is_valid);
    EXPECT_TRUE(a.m_pin_string_hash_enum_is_valid == b.m_pin_string_hash_enum_is_valid);
    EXPECT_TRUE(a.m_int_enum_is_valid == b.m_int_enum_is_valid);
    EXPECT_EQ(a.get_ids_by_string().get_bucket_count(), b.get_ids_by_string().get_bucket_count());
    EXPECT_EQ(a.get_ids_by_string().get_auto_grow(), b.get_ids_by_string().get_auto_grow());
    EXPECT_EQ(names_in_order(a), names_in_order(b));
    // A differing pin count ends the helper here, before the loop asks b for a pin it does not
    // have. ASSERT_EQ returns from this function only, so the calling test goes on.
    ASSERT_EQ(a.get_number_of_pins(), b.get_number_of_pins());
    for (unsigned i = 0; i < a.get_number_of_pins(); ++i) {
        // A pin's id must equal its position, in the loaded body too.
        EXPECT_EQ(i, b.get_pin(i)->get_id());
        EXPECT_TRUE(a.get_pin(i)->m_bool_enum_is_valid == b.get_pin(i)->m_bool_enum_is_valid) << i;
        EXPECT_TRUE(a.get_pin(i)->m_string_hash_enum_is_valid == b.get_pin(i)->m_string_hash_enum_is_valid) << i;
        EXPECT_EQ(a.get_list_of_pad_ids(i), b.get_list_of_pad_ids(i)) << i;
    }
}

class PkgArchive : public ::testing::Test {
protected:
    PkgArchive() : m_dir("pkg_archive") {}
    std::string path(const std::string& name) const { return m_dir.path() + "/" + name; }
    // A package of every value kind, read from text.
    void read_sample(DEV_PKG_INFO_BODY& body) {
        // The blocks come as pin 3, then pin 0, and pins 1 and 2 get none, so filled and blank
        // pins both go through the archive. PAD_IDS = 9, 2, 9 is unsorted with a repeat, which a
        // store that sorted or merged ids would lose. Key names are taken from the enums, so the
        // text follows them when they are renamed.
        const std::string text = std::string(astr_get_debug_string(DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM(0))) +
                                 " = {0.1, 2.5}\n" + astr_get_debug_string(DEV_PKG_INFO_2D_INT_DATA_ENUM(0)) +
                                 " = {\n{1, 2}\n{3}}\nINT_NUM_PINS = 4\npin 3\n" +
                                 astr_get_debug_string(DEV_PIN_STRING_DATA_ENUM(0)) + " = \"d4\"\nPAD_IDS = 9, 2, 9\n" +
                                 astr_get_debug_string(DEV_PIN_STRING_HASH_DATA_ENUM(1)) +
                                 " = {\n\"k\" -> \"v\"}\nend\npin 0\n" + astr_get_debug_string(DEV_PIN_STRING_DATA_ENUM(0)) +
                                 " = \"a1\"\n" + astr_get_debug_string(DEV_PIN_INT_DATA_ENUM(3)) + " = -7\n" +
                                 astr_get_debug_string(DEV_PIN_BOOL_DATA_ENUM(5)) + " = true\n" +
                                 astr_get_debug_string(DEV_PIN_VEC_INT_DATA_ENUM(2)) + " = 1 2 3\nend\n";
        body.read_pkg_file(FIO_PATH(vxtest::write_file(path("sample.pkg"), text)));
    }
    devtest::SCRATCH_DIR m_dir;
};

TEST_F(PkgArchive, TextArchiveBodyIsEqualWhateverTheExtensionCase) {
    DEV_PKG_INFO_BODY body;
    read_sample(body);
    for (const char* name : {"p.ddb", "P.DDB", "p.Ddb"}) {
        ASSERT_TRUE(body.write_pkg_to_pdb(FIO_PATH(path(name)), 6)) << name;
        // The loader returns a raw pointer that the caller must delete, hence the unique_ptr.
        std::unique_ptr<DEV_PKG_INFO_BODY> back(DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(path(name))));
        ASSERT_NE(nullptr, back) << name;
        // A loaded body belongs to no device yet.
        EXPECT_EQ(nullptr, back->get_device());
        expect_same(body, *back);
        EXPECT_EQ(text_of(body, path("a.pkg")), text_of(*back, path("b.pkg"))) << name;
        // The sample stores "a1" and the lookup asks for "A1": names are found whatever their
        // case, after loading as well.
        EXPECT_EQ(0u, back->get_pin_id_by_string("A1"));
        EXPECT_EQ(3u, back->get_pin_id_by_string("d4"));
    }
}

TEST_F(PkgArchive, NameTableKeepsBucketsGrowthAndOrder) {
    struct CASE {
        int buckets;
        bool grow;
        int names;
    } cases[] = {{7, false, 30}, {1021, true, 1500}, {1, false, 3}, {1021, true, 0}};
    // With 7 buckets that may not grow, 30 names force at least one bucket to hold five or more;
    // with 1 bucket all three names share a chain. 1500 names exceed the 1021 starting buckets of
    // a table that may grow, and the last case archives a table with no names.
    for (const CASE& c : cases) {
        DEV_PKG_INFO_BODY body;
        body.m_ids_by_string.reset(c.buckets, c.grow);
        for (int i = 0; i < c.names; ++i) {
            // Each name gets a pin of the same number, because the loader refuses an archive whose
            // table names a pin that does not exist. The names do not repeat: 10007 is prime, so i
            // * 7919 modulo 10007 differs for every i below 10007, giving N0, N7919, N5831 and so
            // on.
            body.add_pin(new DEV_PIN);
            // Names out of their sorted order, so that tree order differs.
            body.add_to_ids_by_string_hash("N" + std::to_string((i * 7919) % 10007), static_cast<unsigned>(i));
        }
        const std::string file = path("names.ddb");
        ASSERT_TRUE(body.write_pkg_to_pdb(FIO_PATH(file), 1));
        std::unique_ptr<DEV_PKG_INFO_BODY> back(DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(file)));
        ASSERT_NE(nullptr, back);
        // Compared with the count of the written body, not with c.buckets, so the check also holds
        // for a table that has grown since reset.
        EXPECT_EQ(body.get_ids_by_string().get_bucket_count(), back->get_ids_by_string().get_bucket_count()) << c.buckets;
        EXPECT_EQ(c.grow, back->get_ids_by_string().get_auto_grow());
        EXPECT_EQ(names_in_order(body), names_in_order(*back));
        // Looks up "n..." where "N..." was stored, so this also depends on lookups ignoring case.
        for (int i = 0; i < c.names; ++i)
            EXPECT_EQ(static_cast<unsigned>(i), back->get_pin_id_by_string("n" + std::to_string((i * 7919) % 10007)));
    }
}

TEST_F(PkgArchive, WriterRefusalsAndFailures) {
    DEV_PKG_INFO_BODY body;
    read_sample(body);
    // Refused before any file is touched.
    const std::string zero = path("zero.ddb");
    // internal_error_of gives the text of the failed check, so the expected strings here must
    // match the conditions in the source letter by letter.
    EXPECT_EQ("compression_level != 0", internal_error_of([&] { body.write_pkg_to_pdb(FIO_PATH(zero), 0); }));
    EXPECT_FALSE(std::filesystem::exists(zero));
    const std::string text = path("x.pkg");
    EXPECT_EQ("gen_stricmp(\"ddb\", filename.extension().c_str()) == 0",
              internal_error_of([&] { body.write_pkg_to_pdb(FIO_PATH(text), 6); }));
    // Nothing exists at x.pkg, so the load below can only be refused for its extension, not for
    // what the file holds.
    EXPECT_FALSE(std::filesystem::exists(text));
    EXPECT_EQ("gen_stricmp(\"ddb\", filename.extension().c_str()) == 0",
              internal_error_of([&] { DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(text)); }));
    // A target that does not open: posted, false.
    MSG_CAPTURE capture;
    const std::string nowhere = path("no/such/dir/x.ddb");
    EXPECT_FALSE(body.write_pkg_to_pdb(FIO_PATH(nowhere), 6));
    // Must be an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_NE(std::string::npos, capture.posted().back().text.find("\narchive.is_open()"));
    // The timing line is written even when the archive did not open. The match needs the measured
    // time to print as 0.
    EXPECT_TRUE(capture.has_debug("Spent 0 seconds writing PKG info to PDB: " + nowhere));
}

TEST_F(PkgArchive, DamagedArchivesAreErrorsNeverCrashes) {
    DEV_PKG_INFO_BODY body;
    read_sample(body);
    const std::string good = path("good.ddb");
    ASSERT_TRUE(body.write_pkg_to_pdb(FIO_PATH(good), 6));
    const std::string bytes = vxtest::read_file(good);
    const std::string cut = path("cut.ddb");
    // Tries every proper prefix, from the empty file up to one byte short of the whole; the full
    // length is left out because it loads. One file is rewritten for each length.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        vxtest::write_file(cut, bytes.substr(0, n));
        // Reset to null on each pass, so a load that throws leaves null behind. Only the two
        // exception types caught below count as a proper refusal; another type leaves the loop and
        // fails the test.
        DEV_PKG_INFO_BODY* back = nullptr;
        try {
            back = DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(cut));
        } catch (const PDB_DATABASE_EXCEPTION&) {
        } catch (const ERR_MSG_EXCEPTION&) {
        }
        // A cut archive never gives a package back.
        EXPECT_EQ(nullptr, back) << n;
        // Does nothing in the expected case, where back is null, and frees the body if a cut
        // archive did load.
        delete back;
    }
}

TEST_F(PkgArchive, InconsistentArchiveIsRefused) {
    // The spoilers capture nothing, which is what lets the lambdas convert to plain function
    // pointers. Each breaks one rule of the four-pin sample: pin 1 takes the id of pin 0, or GHOST
    // points to pin 99 when the ids end at 3.
    struct CASE {
        const char* name;
        void (*spoil)(DEV_PKG_INFO_BODY&);
    } cases[] = {
        {"pin id", [](DEV_PKG_INFO_BODY& b) { b.get_pin(1)->set_id(0); }},
        {"name of no pin", [](DEV_PKG_INFO_BODY& b) { b.m_ids_by_string.set("GHOST", 99); }},
        {"pin key bits", [](DEV_PKG_INFO_BODY& b) { b.m_pin_int_enum_is_valid.resize(3); }},
        {"pin store", [](DEV_PKG_INFO_BODY& b) { b.get_pin(0)->m_bool_data.resize(2); }},
    };
    for (const CASE& c : cases) {
        DEV_PKG_INFO_BODY body;
        read_sample(body);
        c.spoil(body);
        const std::string file = path("spoilt.ddb");
        // The writer does not check consistency and succeeds on the spoilt body; the refusal has
        // to come from the loader.
        ASSERT_TRUE(body.write_pkg_to_pdb(FIO_PATH(file), 6)) << c.name;
        EXPECT_EQ("The package information of the archive is not consistent",
                  internal_error_of([&] { delete DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(file)); }))
            << c.name;
        // Puts the id back so that ids match positions again when body is destroyed at the end of
        // the pass. The other cases are left spoilt.
        if (std::string(c.name) == "pin id") body.get_pin(1)->set_id(1);
    }
}

}  // namespace
