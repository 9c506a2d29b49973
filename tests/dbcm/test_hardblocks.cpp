// The hard-block stand-in: the text form, port ids and paths of a block
// tree, the hard-block file and damaged files.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

#include "dbcm_test_support.h"
#include "hardblocks.h"

namespace {

// Checks the hard-block classes from three sides: the text form read by ihc_read_text_form, a tree
// put together in a factory, and the file that write_block_to_pdb writes. The text cases pair an
// input with part of the expected error. The LabTree tests share a small tree in which one loaded
// block is used twice, so ids and paths must tell instances apart even where the block is the same
// object. The file tests load into a new factory, where the block count shows exactly what a load
// added.
struct TEXT_CASE {
    const char* text;
    const char* error;  // "" when the form is good
};
// gtest finds this overload by argument type and uses it to print the parameter of a failed case.
void PrintTo(const TEXT_CASE& c, std::ostream* os) { *os << (*c.error ? c.error : "good form"); }
class TextForm : public ::testing::TestWithParam<TEXT_CASE> {};

// An empty error string selects the good branch. A bad form must give both a null block and a
// message, and a good one must return the block named by the 'top' line.
TEST_P(TextForm, ReadsGoodFormsAndNamesTheFaultOfBadOnes) {
    IHC_FACTORY_MANAGER f;
    std::string error;
    IHC_BLOCK* top = ihc_read_text_form(GetParam().text, f, &error);
    if (*GetParam().error) {
        EXPECT_EQ(top, nullptr);
        // The expected text may be any part of the message, so a case such as "contains itself"
        // need not give the line number.
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    } else {
        ASSERT_NE(top, nullptr) << error;
        EXPECT_EQ(top->get_name(), "t");
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TextForm,
    ::testing::Values(TEXT_CASE{"block t\n in a # comment\nend\ntop t\n", ""},
                      TEXT_CASE{"top t\nblock t\n sub s u\nend\nblock u\nend\n", ""},
                      TEXT_CASE{"block t\nend\n", "no 'top' line"},
                      TEXT_CASE{"block t\n sub s nowhere\nend\ntop t\n", "line 2: unknown block nowhere"},
                      TEXT_CASE{"block t\n in a\n out a\nend\ntop t\n", "line 3: port a is declared twice"},
                      TEXT_CASE{"block t\n sub s t\nend\ntop t\n", "contains itself"},
                      TEXT_CASE{"block t\nblock u\nend\ntop t\n", "line 2: block t has no end"},
                      TEXT_CASE{"block t\nend\nblock t\nend\ntop t\n", "defined twice"},
                      TEXT_CASE{"block t\n sub s\nend\ntop t\n", "expected 'sub INSTANCE TYPE'"},
                      TEXT_CASE{"wire t\n", "unknown line 'wire'"},
                      TEXT_CASE{"block t\nend\ntop x\n", "unknown top block x"}),
    vxtest::CASE_INDEX_NAME());

// The lab fixture's tree read from its file.
class LabTree : public ::testing::Test {
protected:
    // The same lab block goes in under two instance names, so the tree has two lab instances but
    // one lab object. finalize comes last, after the port and both sub-blocks are in place.
    void SetUp() override {
        top = factory.create_block("fpga");
        lab = factory.load_block_from_pdb(dbcmtest::fixture("lab").c_str());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use lab
        // without a null check.
        ASSERT_NE(lab, nullptr);
        top->add_port("gclk", IHC_PORT_TYPE_INPUT);
        top->add_sub_block(lab, "a");
        top->add_sub_block(lab, "b");
        top->finalize();
    }
    // gtest builds a new fixture for each test, so a block changed in one test is unchanged in the
    // next.
    IHC_FACTORY_MANAGER factory;
    IHC_BLOCK* top = nullptr;
    IHC_BLOCK* lab = nullptr;
};

// Port ids within a block are grouped by type, and an end id is one past the last. The inputs are
// 0 to 3, the outputs start at 4, and the last in-out port is 6, so 7 is already out of range.
TEST_F(LabTree, ThePortsOfABlockComeByType) {
    EXPECT_EQ(lab->begin_port_id(IHC_PORT_TYPE_INPUT).m_val, 0u);
    EXPECT_EQ(lab->end_port_id(IHC_PORT_TYPE_INPUT).m_val, 4u);
    EXPECT_EQ(lab->begin_port_id(IHC_PORT_TYPE_OUTPUT).m_val, 4u);
    EXPECT_EQ(lab->end_port_id(IHC_PORT_TYPE_INOUT).m_val, 7u);
    IHC_PORT p;
    ASSERT_TRUE(lab->get_port_from_id(VGL::UID32(6), p));
    EXPECT_EQ(p.get_name(), "tst");
    EXPECT_EQ(p.get_type(), IHC_PORT_TYPE_INOUT);
    EXPECT_FALSE(lab->get_port_from_id(VGL::UID32(7), p));
    // Every block of the file is the factory's now.
    for (const char* b : {"lab", "le", "lut"}) EXPECT_TRUE(factory.block_exists(b)) << b;
    EXPECT_EQ(factory.get_block("le"), lab->get_sub_block("le0", &factory));
    // Looking up an instance gives the block it is made of, so two instances of le give the same
    // pointer.
    EXPECT_EQ(lab->get_sub_block("le0", &factory), lab->get_sub_block("le1", &factory));
}

// Takes each id to its path and back. Both directions must agree and no path may repeat, so the
// numbering is one to one. The sum is 4 + 3 = 7 per le, 7 + 14 = 21 per lab and 1 + 42 = 43 in
// all, giving ids 0 to 42.
TEST_F(LabTree, EveryPortIdAndItsPathMeet) {
    // 1 top port + 2 x (7 lab ports + 2 x (4 le ports + 3 lut ports)).
    ASSERT_EQ(top->total_port_count(), 1u + 2u * (7u + 2u * (4u + 3u)));
    std::set<std::string> paths;
    for (unsigned id = 0; id < top->total_port_count(); ++id) {
        const std::string path = top->get_path_by_port_id(VGL::UID32(id), &factory);
        ASSERT_EQ(path.compare(0, 5, "fpga/"), 0) << path;
        EXPECT_TRUE(paths.insert(path).second) << "one path per id: " << path;
        const std::size_t slash = path.rfind('/');
        // Cuts the instance path out from between "fpga/" and the port name. In "fpga/gclk" the
        // last slash is at 4 and the block is empty; in "fpga/a/clk" it is at 6 and substr(5, 1)
        // gives "a".
        const std::string block = slash > 4 ? path.substr(5, slash > 5 ? slash - 5 : 0) : "";
        const std::string port = path.substr(slash + 1);
        EXPECT_EQ(top->get_port_id_by_path(slash == 4 ? "" : block, port, &factory).m_val, id) << path;
        EXPECT_EQ(top->get_port_name(VGL::UID32(id), &factory), port);
    }
    // The top block's own port comes before those of its first instance.
    EXPECT_EQ(top->get_path_by_port_id(VGL::UID32(0), &factory), "fpga/gclk");
    EXPECT_EQ(top->get_path_by_port_id(VGL::UID32(1), &factory), "fpga/a/clk");
    EXPECT_TRUE(top->path_to_port_exists("b/le1/lut", "f"));
    EXPECT_FALSE(top->path_to_port_exists("b/le2/lut", "f"));
    // Port f belongs to lut, so the path has to go all the way down; the enclosing le1 does not
    // answer for it.
    EXPECT_FALSE(top->path_to_port_exists("b/le1", "f"));
    EXPECT_FALSE(top->get_port_id_by_path("b/le1", "f", &factory).is_valid());
    EXPECT_EQ(top->get_path_by_port_id(VGL::UID32(10000), &factory), "");
    EXPECT_EQ(top->get_path_by_port_id(VGL::UID32(), &factory), "");
}

// The second argument says how many leading instances to drop. The result then counts from the
// first port of the instance reached, which is why clk and a are looked up as the first ports of
// lab and le.
TEST_F(LabTree, IdsRelativeToASubpath) {
    const VGL::UID32 id = top->get_port_id_by_path("b/le1/lut", "f", &factory);
    const VGL::UID32 b_first = top->get_port_id_by_path("b", "clk", &factory);
    const VGL::UID32 le1_first = top->get_port_id_by_path("b/le1", "a", &factory);
    EXPECT_EQ(top->get_unique_port_id_relative_to_subpath(id, 0), static_cast<int>(id.m_val));
    EXPECT_EQ(top->get_unique_port_id_relative_to_subpath(id, 1), static_cast<int>(id.m_val - b_first.m_val));
    EXPECT_EQ(top->get_unique_port_id_relative_to_subpath(id, 2), static_cast<int>(id.m_val - le1_first.m_val));
    // The path b/le1/lut has only three instances, so a depth of four has no answer and gives -1.
    EXPECT_EQ(top->get_unique_port_id_relative_to_subpath(id, 4), -1);
}

// The port is added through the factory, not through top, after top has already been counted. One
// lut object stands at 2 x 2 = 4 places, so a single new port adds four ids.
TEST_F(LabTree, AChangedTreeIsNumberedAgain) {
    const uint64_t before = top->total_port_count();
    factory.get_block("lut")->add_port("c", IHC_PORT_TYPE_INPUT);
    EXPECT_EQ(top->total_port_count(), before + 4);
    EXPECT_TRUE(top->path_to_port_exists("a/le0/lut", "c"));
}

TEST(HardBlockFile, WritesAndReadsBackTheTree) {
    IHC_FACTORY_MANAGER f;
    std::string error;
    IHC_BLOCK* pair = ihc_read_text_form(vxtest::read_file(dbcmtest::data("pair.ihc")), f, &error);
    ASSERT_NE(pair, nullptr) << error;
    const std::string path = dbcmtest::out_path("pair.ddb");
    ASSERT_TRUE(IHC_FACTORY_MANAGER::write_block_to_pdb(pair, path.c_str()));
    // A second factory makes sure that the blocks found below come from the file and not from the
    // tree just written.
    IHC_FACTORY_MANAGER g;
    IHC_BLOCK* back = g.load_block_from_pdb(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_name(), "pair");
    ASSERT_EQ(back->num_sub_blocks(), 2u);
    EXPECT_EQ(*back->get_sub_block_instance_name_begin_iter(), "x");
    EXPECT_EQ(back->get_sub_block(0), back->get_sub_block(1)) << "a shared block stays shared";
    // The count is pair and cell. It would be three if the two instances had been read as separate
    // blocks.
    EXPECT_EQ(g.num_blocks(), 2u);
    IHC_BLOCK* cell = g.get_block("cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->num_ports(), 4u);
    EXPECT_TRUE(cell->does_port_exist_in_block("t"));
    EXPECT_EQ(g.load_block_from_pdb("no/such/file.ddb"), nullptr);
}

// A shortened file must be refused at each length tried. A file with one changed byte may still
// load, but then its tree must be consistent.
TEST(HardBlockFile, DamagedFilesAreRefused) {
    const std::string good = vxtest::read_file(dbcmtest::fixture("lab"));
    ASSERT_GT(good.size(), 64u);
    MSG_CAPTURE capture;
    int refused = 0;
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        const std::string path = dbcmtest::out_path("cut.ddb");
        vxtest::write_file(path, good.substr(0, cut));
        IHC_FACTORY_MANAGER f;
        refused += f.load_block_from_pdb(path.c_str()) == nullptr;
        // A refused load must not leave blocks behind in the factory.
        EXPECT_EQ(f.num_blocks(), 0u);
    }
    // The loop runs once for each multiple of 7 below the size, which is the size divided by 7 and
    // rounded up: 100 bytes give cuts 0 to 98, and (100 + 6) / 7 = 15.
    EXPECT_EQ(refused, static_cast<int>((good.size() + 6) / 7));
    for (std::size_t at = 20; at < good.size(); at += 5) {
        std::string bad = good;
        // XOR with a nonzero value changes the byte whatever it held.
        bad[at] = static_cast<char>(bad[at] ^ 0x5A);
        const std::string path = dbcmtest::out_path("flip.ddb");
        vxtest::write_file(path, bad);
        IHC_FACTORY_MANAGER f;
        IHC_BLOCK* b = f.load_block_from_pdb(path.c_str());
        if (b) {
            EXPECT_TRUE(b->check_tree().empty());
        }
    }
}

}  // namespace
