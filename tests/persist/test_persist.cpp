// Round trips of the test class graph through archives, the layout hashes,
// damaged archives and failed writes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "dev_pdb_archive.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "test_graph.h"
#include "test_persist__pdb_auto.h"
#include "vx_test_faults.h"
#include "vx_test_support.h"

namespace {

struct REGISTRATION {
    REGISTRATION() { test_persist_pdb_register_classes(); }
} s_registration;

constexpr unsigned P = 16777619u;
unsigned step(unsigned h, unsigned n) { return (h ^ n) * P; }

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(f.tellg()));
    f.seekg(0);
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}
void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::vector<std::string> list_dir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

std::string str15() { return "abcdefghijklmno"; }
std::string str16() { return "abcdefghijklmnop"; }

// The graph: `large` adds big collections.
TP_NODE* make_graph(bool large) {
    TP_NODE* n = new TP_NODE();
    n->m_flag = true;
    n->m_flag_by_address = true;
    n->m_byte = 0xAB;
    n->m_short = -12345;
    n->m_ushort = 54321;
    n->m_int = -2000000000;
    n->m_uint = 4000000000u;
    n->m_u64 = 0xFEDCBA9876543210ull;
    n->m_float = 1.5f;
    n->m_double = -2.25e300;
    n->m_colour = TP_BLUE;
    n->m_name = "root";
    n->m_labels[0] = "";
    n->m_labels[1] = str15();
    n->m_labels[2] = str16();
    n->m_origin.m_x = -3;
    n->m_origin.m_y = 7;
    n->m_points.resize(3);
    for (int i = 0; i < 3; ++i) n->m_points[i].m_x = static_cast<short>(i * 10);
    n->m_traits.m_flags[0] = 0x81;
    n->m_traits.m_flags[24] = 0x40;
    n->m_trigger.m_value = 99;
    n->m_self = n;
    TP_NODE* child = new TP_NODE();  // an almost empty node
    delete child->m_tags;
    child->m_tags = new std::vector<TP_TAG>(2);
    (*child->m_tags)[1].m_code = 5;
    child->m_peer = n;
    n->m_children.push_back(child);
    n->m_peer = child;
    int leaves = large ? 1000 : 3;
    for (int i = 0; i < leaves; ++i) {
        TP_LEAF* l = new TP_LEAF();
        l->m_id = i;
        l->m_name = "leaf" + std::to_string(i);
        l->m_owner = (i % 2) ? child : n;
        n->m_leaves.push_back(l);
        n->m_leaf_by_name[l->m_name] = l;
    }
    n->m_leaf_by_slot[0] = n->m_leaves[2];
    n->m_leaf_by_slot[3] = n->m_leaves[0];
    for (unsigned i = 0; i < (large ? 5000u : 3u); ++i) n->m_ids[i * 7] = static_cast<int>(i) - 1;
    n->m_grid[0].push_back({1, 2, 3});
    n->m_grid[0].push_back({});
    n->m_grid[1].push_back(std::vector<int>(large ? 200000 : 4, 42));
    n->m_order = {3, 1, 3, 2};
    n->m_pairs["a"] = {1, "one"};
    n->m_pairs["b"] = {2, str16()};
    auto* s = new TH_STRING_VALUE();
    s->m_value = "text";
    auto* i = new TH_INT_VALUE();
    i->m_value = -7;
    auto* q = new TH_QWORD_VALUE();
    q->m_value = 0x8000000000000001ull;
    auto* b = new TH_BOOL_VALUE();
    b->m_value = true;
    n->m_values = {s, i, nullptr, q, b};
    n->m_favourite = q;
    n->m_names = new std::vector<std::string>{"x", str15()};
    n->m_extra = new std::list<TP_LEAF*>();
    TP_LEAF* extra = new TP_LEAF();
    extra->m_id = 77;
    n->m_extra->push_back(extra);
    n->m_leaf_by_name["extra"] = extra;
    delete n->m_tags;
    n->m_tags = nullptr;
    for (unsigned k = 0; k < 3; ++k) {
        TP_FACADE* f = new TP_FACADE();
        f->m_body = new TP_BODY();
        f->m_body->m_id = k;
        f->m_body->m_data.assign(k, static_cast<int>(k));
        n->m_facades.push_back(f);
    }
    // A body that names a later pad's body first: it is built there.
    n->m_facades[0]->m_body->m_default_body = n->m_facades[2]->m_body;
    n->m_bits.resize(33);
    n->m_bits.set(0);
    n->m_bits.set(32);
    n->m_bits.get_words()[1] |= 0xFFFFFFFEu;  // garbage beyond the bit count
    for (std::size_t k = 0; k < n->m_leaves.size(); ++k) n->m_leaf_hash[n->m_leaves[k]->m_name] = n->m_leaves[k];
    n->m_port_lists[1] = new std::vector<std::string>{"a", "b"};
    n->m_port_lists[2] = nullptr;  // a null list moves as presence byte 0
    n->m_port_lists[3] = new std::vector<std::string>();
    return n;
}

void check_graph(const TP_NODE* n, bool large) {
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->m_flag);
    EXPECT_TRUE(n->m_flag_by_address);
    EXPECT_EQ(n->m_byte, 0xAB);
    EXPECT_EQ(n->m_short, -12345);
    EXPECT_EQ(n->m_ushort, 54321);
    EXPECT_EQ(n->m_int, -2000000000);
    EXPECT_EQ(n->m_uint, 4000000000u);
    EXPECT_EQ(n->m_u64, 0xFEDCBA9876543210ull);
    EXPECT_EQ(n->m_float, 1.5f);
    EXPECT_EQ(n->m_double, -2.25e300);
    EXPECT_EQ(n->m_colour, TP_BLUE);
    EXPECT_EQ(n->m_name, "root");
    EXPECT_EQ(n->m_labels[0], "");
    EXPECT_EQ(n->m_labels[1], str15());
    EXPECT_EQ(n->m_labels[1].size(), 15u);
    EXPECT_EQ(n->m_labels[2], str16());
    EXPECT_EQ(n->m_labels[2].size(), 16u);
    EXPECT_EQ(n->m_origin.m_x, -3);
    EXPECT_EQ(n->m_origin.m_y, 7);
    ASSERT_EQ(n->m_points.size(), 3u);
    EXPECT_EQ(n->m_points[2].m_x, 20);
    EXPECT_EQ(n->m_traits.m_flags[0], 0x81);
    EXPECT_EQ(n->m_traits.m_flags[24], 0x40);
    EXPECT_EQ(n->m_trigger.m_value, 99);
    // Object identity: every pointer to one object comes back as one object.
    EXPECT_EQ(n->m_self, n);
    ASSERT_EQ(n->m_children.size(), 1u);
    const TP_NODE* child = n->m_children[0];
    EXPECT_EQ(n->m_peer, child);
    EXPECT_EQ(child->m_peer, n);
    ASSERT_EQ(n->m_leaves.size(), large ? 1000u : 3u);
    for (std::size_t k = 0; k < n->m_leaves.size(); ++k) {
        const TP_LEAF* l = n->m_leaves[k];
        EXPECT_EQ(l->m_id, static_cast<int>(k));
        EXPECT_EQ(l->m_owner, (k % 2) ? child : n);
        auto it = n->m_leaf_by_name.find(l->m_name);
        ASSERT_NE(it, n->m_leaf_by_name.end());
        EXPECT_EQ(it->second, l);
    }
    EXPECT_EQ(n->m_leaf_by_slot[0], n->m_leaves[2]);
    EXPECT_EQ(n->m_leaf_by_slot[1], nullptr);
    EXPECT_EQ(n->m_leaf_by_slot[2], nullptr);
    EXPECT_EQ(n->m_leaf_by_slot[3], n->m_leaves[0]);
    EXPECT_EQ(n->m_ids.size(), large ? 5000u : 3u);
    EXPECT_EQ(n->m_ids.at(14), 1);
    ASSERT_EQ(n->m_grid[0].size(), 2u);
    EXPECT_EQ(n->m_grid[0][0], (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(n->m_grid[0][1].empty());
    ASSERT_EQ(n->m_grid[1].size(), 1u);
    EXPECT_EQ(n->m_grid[1][0].size(), large ? 200000u : 4u);
    EXPECT_EQ(n->m_order, (std::list<unsigned>{3, 1, 3, 2}));
    EXPECT_EQ(n->m_pairs.at("b").second, str16());
    ASSERT_EQ(n->m_values.size(), 5u);
    EXPECT_EQ(n->m_values[0]->kind(), 1);
    EXPECT_EQ(static_cast<TH_STRING_VALUE*>(n->m_values[0])->m_value, "text");
    EXPECT_EQ(n->m_values[1]->kind(), 2);
    EXPECT_EQ(static_cast<TH_INT_VALUE*>(n->m_values[1])->m_value, -7);
    EXPECT_EQ(n->m_values[2], nullptr);
    EXPECT_EQ(n->m_values[3]->kind(), 3);
    EXPECT_EQ(static_cast<TH_QWORD_VALUE*>(n->m_values[3])->m_value, 0x8000000000000001ull);
    EXPECT_EQ(n->m_values[4]->kind(), 4);
    EXPECT_TRUE(static_cast<TH_BOOL_VALUE*>(n->m_values[4])->m_value);
    EXPECT_EQ(n->m_favourite, n->m_values[3]);
    ASSERT_NE(n->m_names, nullptr);
    EXPECT_EQ(*n->m_names, (std::vector<std::string>{"x", str15()}));
    ASSERT_NE(n->m_extra, nullptr);
    ASSERT_EQ(n->m_extra->size(), 1u);
    EXPECT_EQ(n->m_extra->front()->m_id, 77);
    EXPECT_EQ(n->m_leaf_by_name.at("extra"), n->m_extra->front());
    EXPECT_EQ(n->m_tags, nullptr);
    ASSERT_NE(child->m_tags, nullptr);
    ASSERT_EQ(child->m_tags->size(), 2u);
    EXPECT_EQ((*child->m_tags)[1].m_code, 5);
    EXPECT_EQ(child->m_names, nullptr);
    EXPECT_TRUE(child->m_leaves.empty());
    EXPECT_TRUE(child->m_ids.empty());
    EXPECT_TRUE(child->m_order.empty());
    ASSERT_EQ(n->m_facades.size(), 3u);
    for (unsigned k = 0; k < 3; ++k) {
        ASSERT_NE(n->m_facades[k]->m_body, nullptr);
        EXPECT_EQ(n->m_facades[k]->m_body->m_id, k);
        EXPECT_EQ(n->m_facades[k]->m_body->m_data.size(), k);
    }
    EXPECT_EQ(n->m_facades[0]->m_body->m_default_body, n->m_facades[2]->m_body);
    // 33 bits: two words, and the bits beyond the count read back clear.
    EXPECT_EQ(n->m_bits.size(), 33u);
    EXPECT_EQ(n->m_bits.get_word_count(), 2u);
    EXPECT_TRUE(n->m_bits.test(0));
    EXPECT_TRUE(n->m_bits.test(32));
    EXPECT_EQ(n->m_bits.get_words()[1], 1u);
    EXPECT_EQ(n->m_no_bits.size(), 0u);
    ASSERT_EQ(n->m_leaf_hash.size(), n->m_leaves.size());
    for (const TP_LEAF* l : n->m_leaves) {
        auto it = n->m_leaf_hash.find(l->m_name);
        ASSERT_FALSE(it.is_end());
        EXPECT_EQ(it.get_value(), l);
    }
    ASSERT_EQ(n->m_port_lists.size(), 3u);
    ASSERT_NE(n->m_port_lists.find(1).get_value(), nullptr);
    EXPECT_EQ(*n->m_port_lists.find(1).get_value(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(n->m_port_lists.find(2).is_end());
    EXPECT_EQ(n->m_port_lists.find(2).get_value(), nullptr);
    ASSERT_NE(n->m_port_lists.find(3).get_value(), nullptr);
    EXPECT_TRUE(n->m_port_lists.find(3).get_value()->empty());
    EXPECT_TRUE(n->m_children[0]->m_leaf_hash.empty());
}

class PersistTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = vxtest::make_temp_dir("persist");
        ASSERT_FALSE(m_dir.empty());
        m_path = m_dir + "/graph.ddb";
    }
    void TearDown() override {
        chmod(m_dir.c_str(), 0755);
        for (const std::string& name : list_dir(m_dir)) std::remove((m_dir + "/" + name).c_str());
        rmdir(m_dir.c_str());
        EXPECT_EQ(TP_COUNTS::total(), 0) << "objects leaked or destroyed twice";
    }
    template <class T>
    bool write_graph(T* root, CLW_COMPRESSION_TYPE type = CLW_COMPRESSION_NONE, const char* segment = "") {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, segment, PDB_DDB_SEG_BASE::extension());
        return pdb_write_root(writer, root, 6, type);
    }
    // Writes `a` and `b` as the segments "a" and "b" of the archive.
    void write_segments_a_b(TS_VEC& a, TS_VEC& b) {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER wa(archive, PDB_DDB_SEG_BASE::s_segment_info, "a", "ddb");
        ASSERT_TRUE(pdb_write_root(wa, &a, 6, CLW_COMPRESSION_NONE));
        PDB_SEGMENT_WRITER wb(archive, PDB_DDB_SEG_BASE::s_segment_info, "b", "ddb");
        ASSERT_TRUE(pdb_write_root(wb, &b, 6, CLW_COMPRESSION_NONE));
    }
    template <class T>
    T* read_back(const std::string& path, const char* segment = "", PDB_INFLATER inflater = PDB_INFLATE_AS_READ) {
        PDB_ARCHIVE archive(path.c_str());
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, segment, PDB_DDB_SEG_BASE::extension());
        reader.set_inflater(inflater);
        T* root = nullptr;
        pdb_read_root(reader, root);
        return root;
    }
    // The message of the PDB_DATABASE_EXCEPTION that reading `bytes` as a
    // root of class T raises.
    template <class T = TP_NODE>
    std::string read_failure(const std::vector<unsigned char>& bytes, PDB_INFLATER inflater = PDB_INFLATE_AS_READ) {
        std::string path = m_dir + "/bad.ddb";
        write_file(path, bytes);
        try {
            T* n = read_back<T>(path, "", inflater);
            delete n;
        } catch (const PDB_DATABASE_EXCEPTION& e) {
            return e.text();
        }
        return "";
    }
    // The archive at m_path as its segment payload, and the member stream's
    // size in it.
    std::vector<unsigned char> written_payload(std::uint32_t& stream) {
        std::vector<unsigned char> payload =
            pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
        std::memcpy(&stream, payload.data(), 4);
        return payload;
    }
    // An archive image of the payload with its member stream cut at `len`
    // bytes, followed by the intact object and class table.
    static std::vector<unsigned char> stream_cut(const std::vector<unsigned char>& payload, std::uint32_t stream,
                                                 std::uint32_t len) {
        std::vector<unsigned char> cut(payload.begin(), payload.begin() + 4 + len);
        std::memcpy(cut.data(), &len, 4);
        cut.insert(cut.end(), payload.begin() + 4 + stream, payload.end());
        return pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", cut, false);
    }
    std::string m_dir;
    std::string m_path;
};

TEST_F(PersistTest, GraphRoundTripKeepsEveryMemberKindAndObjectIdentity) {
    for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
        SCOPED_TRACE(type);
        TP_NODE* graph = make_graph(true);
        ASSERT_TRUE(write_graph(graph, type));
        delete graph;
        TP_NODE* back = read_back<TP_NODE>(m_path);
        check_graph(back, true);
        // Reading replaced the containers the default nodes held: only the
        // two tags of the archive are alive.
        EXPECT_EQ(TP_COUNTS::tags, 2);
        delete back;
        EXPECT_EQ(TP_COUNTS::total(), 0);
    }
}

TEST_F(PersistTest, LayoutHashesFollowTheRule) {
    struct ROW {
        const char* what;
        unsigned computed, expected;
    };
    const unsigned string_step_signal = (pdb_type_id_hash(909598832u, typeid(std::string)) ^ 1u) * P;
    const ROW rows[] = {
        {"bit setting", TH_BIT_SETTING::pdb_compute_body_hash(), 569793889u},
        {"signal setting", TH_SIGNAL_SETTING::pdb_compute_body_hash(), string_step_signal},
        {"abstract value root", TH_SMART_VALUE::pdb_compute_body_hash(), 1011985063u},
        {"string value", TH_STRING_VALUE::pdb_compute_body_hash(),
         pdb_type_id_hash(3376573211u, typeid(std::string))},
        {"int value", TH_INT_VALUE::pdb_compute_body_hash(), 2777881742u},
        {"qword value", TH_QWORD_VALUE::pdb_compute_body_hash(), 1027968775u},
        {"bool value", TH_BOOL_VALUE::pdb_compute_body_hash(), 1025040657u},
        {"input port positions", TH_IPORT_POSITIONS::pdb_compute_body_hash(), 3826631776u},
        {"output port positions", TH_OPORT_POSITIONS::pdb_compute_body_hash(), 4156106853u},
        {"pad body after m_id", TH_PAD_BODY_ID::pdb_compute_body_hash(), 1193360577u},
        {"pin after m_id", TH_PIN_ID::pdb_compute_body_hash(), 1300535413u},
        {"family traits", DEV_ENUM_FLAG<TH_FAMILY_TRAIT, 198>::pdb_compute_body_hash(), 822709171u},
        {"device traits", DEV_ENUM_FLAG<TH_DEVICE_TRAIT, 19>::pdb_compute_body_hash(), 1258927265u},
        {"part traits", DEV_ENUM_FLAG<TH_PART_TRAIT, 32>::pdb_compute_body_hash(), 1292482503u},
        {"parent-only class", TP_SQUARE::pdb_compute_body_hash(), 1721727929u},
        // A pointer member: the pointee's type, then the prime.
        {"facade", TP_FACADE::pdb_compute_body_hash(), pdb_type_id_hash(3973355526u, typeid(TP_BODY)) * P},
        // The rule as the scheme states it, step by step.
        {"bit setting by steps", step(step(2135455642u, 4), 1), 569793889u},
        {"trait array by steps", step(step(1675888427u, 1), 26214u ^ 25u), 822709171u},
    };
    for (const ROW& r : rows) EXPECT_EQ(r.computed, r.expected) << r.what;
    EXPECT_EQ((DEV_ENUM_FLAG<TH_FAMILY_TRAIT, 198>::BYTE_COUNT), 25);
    EXPECT_EQ((DEV_ENUM_FLAG<TH_DEVICE_TRAIT, 19>::BYTE_COUNT), 3);
    EXPECT_EQ((DEV_ENUM_FLAG<TH_PART_TRAIT, 32>::BYTE_COUNT), 5);
    // The registered hash is the class's own.
    TH_INT_VALUE v;
    EXPECT_EQ(v.pdb_class_info()->layout_hash(), 2777881742u);
    EXPECT_EQ(v.pdb_class_body_hash(), 2777881742u);
}

TEST_F(PersistTest, RegistrationSharesOneObjectInformationPerFamily) {
    PDB_OBJECT_INFO* family = TH_SMART_VALUE::s_base_thunk.m_object_info;
    ASSERT_NE(family, nullptr);
    EXPECT_TRUE(family->is_virtual);
    EXPECT_EQ(TH_INT_VALUE::s_base_thunk.m_class_info->object_info(), family);
    EXPECT_EQ(TH_BOOL_VALUE::s_base_thunk.m_class_info->object_info(), family);
    EXPECT_EQ(TH_INT_VALUE::s_base_thunk.m_object_info, nullptr);  // the family's slot is the root's
    EXPECT_NE(TH_INT_VALUE::s_base_thunk.m_class_info, TH_SMART_VALUE::s_base_thunk.m_class_info);
    EXPECT_EQ(TH_SMART_VALUE::s_base_thunk.m_class_info->construct_fn(), nullptr);
    EXPECT_EQ(TH_BIT_SETTING::s_base_thunk.m_class_info->segment_kind(), PDB_KIND_CDB);
    EXPECT_EQ(TH_BIT_SETTING::s_base_thunk.m_class_info->destroy_fn(), nullptr);
    EXPECT_NE(PDB_CLASS_INFO::find(typeid(DEV_ENUM_FLAG<TH_PART_TRAIT, 32>).name()), nullptr);
    // The last transferred object, and setting it explicitly.
    TP_LEAF leaf;
    leaf << PDB_SET_LAST_THIS_PTR{&leaf};
    EXPECT_EQ(TP_LEAF::s_base_thunk.m_class_info->last_this(), &leaf);
}

TEST_F(PersistTest, StubsReportTheirClass) {
    TP_LEAF leaf;
    try {
        leaf.is_auto_match_pdb_xfr(&leaf, nullptr);
        FAIL() << "the stub returned";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "Auto-generation of TP_LEAF::is_auto_match_pdb_xfr is not enabled");
        EXPECT_EQ(e.file(), "tests/persist/test_persist__pdbg");
        EXPECT_EQ(e.module_tag(), "TEST");
    }
    TH_INT_VALUE v;
    EXPECT_THROW(v.is_auto_match_pdb_xfr(&v, nullptr), ERR_MSG_EXCEPTION);
    DEV_ENUM_FLAG<TH_PART_TRAIT, 32> flags;
    try {
        flags.is_auto_match_pdb_xfr(&flags, nullptr);
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "Auto-generation of DEV_ENUM_FLAG::is_auto_match_pdb_xfr is not enabled");
        EXPECT_EQ(e.module_tag(), "DEV");
        EXPECT_EQ(e.file(), "ddb/dev/partbase__pdbg");
    }
}

// References to objects already written, in the orders a writer may meet
// them (onwards, backwards, one object again, far apart): each comes back as
// the object it named.
struct REFERENCE_ORDER_CASE {
    const char* label;
    std::vector<int> order;  // the leaf that each key, in key order, names
};
void PrintTo(const REFERENCE_ORDER_CASE& c, std::ostream* os) { *os << c.label; }
class ReferenceOrder : public PersistTest, public ::testing::WithParamInterface<REFERENCE_ORDER_CASE> {};

TEST_P(ReferenceOrder, EveryReferenceNamesItsObject) {
    {
        std::unique_ptr<TP_NODE> n(new TP_NODE());
        for (int i = 0; i < 8; ++i) {
            TP_LEAF* l = new TP_LEAF();
            l->m_id = i;
            l->m_owner = n.get();
            n->m_leaves.push_back(l);
        }
        for (std::size_t k = 0; k < GetParam().order.size(); ++k)
            n->m_leaf_by_name[std::string(1, static_cast<char>('a' + k))] = n->m_leaves[GetParam().order[k]];
        ASSERT_TRUE(write_graph(n.get()));
    }
    std::unique_ptr<TP_NODE> back(read_back<TP_NODE>(m_path));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_leaves.size(), 8u);
    for (const TP_LEAF* l : back->m_leaves) EXPECT_EQ(l->m_owner, back.get());
    ASSERT_EQ(back->m_leaf_by_name.size(), GetParam().order.size());
    for (std::size_t k = 0; k < GetParam().order.size(); ++k) {
        const std::string key(1, static_cast<char>('a' + k));
        EXPECT_EQ(back->m_leaf_by_name.at(key), back->m_leaves[GetParam().order[k]]) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceOrder,
    ::testing::Values(REFERENCE_ORDER_CASE{"onwards", {0, 1, 2, 3, 4, 5, 6, 7}},
                      REFERENCE_ORDER_CASE{"backwards", {7, 6, 5, 4, 3, 2, 1, 0}},
                      REFERENCE_ORDER_CASE{"one object again", {3, 3, 3, 4, 4, 2, 2}},
                      REFERENCE_ORDER_CASE{"far apart", {0, 5, 1, 6, 2, 7, 0}},
                      REFERENCE_ORDER_CASE{"around one", {4, 5, 4, 3, 3, 6, 0, 7}}),
    [](const auto& info) { return vxtest::label_name(info.index, info.param.label); });

// Fixed tables of references, read a run at a time where the slots name
// nulls or objects read already: slots that bring a new object (the child's
// table is read before the root's list owns the leaves), repeats, nulls and
// full tables each come back as the objects they named.
struct REFERENCE_TABLE_CASE {
    const char* label;
    int child_slots[4];  // the leaf each slot of the child's table names, -1 for null
    int root_slots[4];
};
void PrintTo(const REFERENCE_TABLE_CASE& c, std::ostream* os) { *os << c.label; }
class ReferenceTable : public PersistTest, public ::testing::WithParamInterface<REFERENCE_TABLE_CASE> {};

TEST_P(ReferenceTable, EverySlotNamesItsObject) {
    const REFERENCE_TABLE_CASE& c = GetParam();
    for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
        {
            std::unique_ptr<TP_NODE> n(new TP_NODE());
            TP_NODE* child = new TP_NODE();
            n->m_children.push_back(child);
            for (int i = 0; i < 3; ++i) {
                TP_LEAF* l = new TP_LEAF();
                l->m_id = i;
                l->m_owner = n.get();
                n->m_leaves.push_back(l);
            }
            for (int k = 0; k < 4; ++k) {
                child->m_leaf_by_slot[k] = c.child_slots[k] < 0 ? nullptr : n->m_leaves[c.child_slots[k]];
                n->m_leaf_by_slot[k] = c.root_slots[k] < 0 ? nullptr : n->m_leaves[c.root_slots[k]];
            }
            ASSERT_TRUE(write_graph(n.get(), type));
        }
        std::unique_ptr<TP_NODE> back(read_back<TP_NODE>(m_path));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->m_leaves.size(), 3u);
        ASSERT_EQ(back->m_children.size(), 1u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(back->m_leaves[i]->m_id, i);
        for (int k = 0; k < 4; ++k) {
            const TP_LEAF* child_want = c.child_slots[k] < 0 ? nullptr : back->m_leaves[c.child_slots[k]];
            const TP_LEAF* root_want = c.root_slots[k] < 0 ? nullptr : back->m_leaves[c.root_slots[k]];
            EXPECT_EQ(back->m_children[0]->m_leaf_by_slot[k], child_want) << "child slot " << k;
            EXPECT_EQ(back->m_leaf_by_slot[k], root_want) << "root slot " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceTable,
    ::testing::Values(REFERENCE_TABLE_CASE{"all null", {-1, -1, -1, -1}, {-1, -1, -1, -1}},
                      REFERENCE_TABLE_CASE{"new object first", {2, -1, -1, -1}, {2, 1, 0, 2}},
                      REFERENCE_TABLE_CASE{"new object last", {-1, -1, -1, 1}, {-1, 1, -1, -1}},
                      REFERENCE_TABLE_CASE{"new then read again", {0, 0, 1, 0}, {0, -1, 1, -1}},
                      REFERENCE_TABLE_CASE{"every slot new", {2, 1, 0, -1}, {0, 1, 2, 0}}),
    [](const auto& info) { return vxtest::label_name(info.index, info.param.label); });

// A root judged as it is read: the check sees how many objects of each
// class the read built, and a root it refuses goes with every object read,
// a leaf that only a reference names (which no member owns) too.
TEST_F(PersistTest, ARefusedRootIsFreedWithEveryObjectRead) {
    {
        std::unique_ptr<TP_NODE> n(new TP_NODE());
        for (int i = 0; i < 2; ++i) {
            TP_LEAF* l = new TP_LEAF();
            l->m_id = i;
            n->m_leaves.push_back(l);
        }
        TP_LEAF stray;
        stray.m_id = 9;
        n->m_leaf_by_slot[0] = n->m_leaves[1];
        n->m_leaf_by_slot[1] = &stray;
        ASSERT_TRUE(write_graph(n.get(), CLW_COMPRESSION_ZLIB));
    }
    ASSERT_EQ(TP_COUNTS::total(), 0);
    static std::size_t leaves_read, nodes_read;
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        leaves_read = nodes_read = 0;
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        PDB_ROOT_CHECK check = accept ? +[](const void*, const PDB_SEGMENT_READER& r) {
            leaves_read = r.objects_read_of(TP_LEAF::s_base_thunk.m_object_info);
            nodes_read = r.objects_read_of(TP_NODE::s_base_thunk.m_object_info);
            return true;
        }
                                      : +[](const void*, const PDB_SEGMENT_READER&) { return false; };
        void* root = nullptr;
        bool refused = !accept;
        EXPECT_EQ(accept, pdb_read_checked_ptr(reader, &pdb_root_ptr_fn<TP_NODE>, check, root, refused));
        EXPECT_EQ(!accept, refused);
        std::unique_ptr<TP_NODE> back(static_cast<TP_NODE*>(root));
        if (accept) {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(3u, leaves_read);
            EXPECT_EQ(1u, nodes_read);
            EXPECT_EQ(back->m_leaves[1], back->m_leaf_by_slot[0]);
            ASSERT_NE(back->m_leaf_by_slot[1], nullptr);
            EXPECT_EQ(9, back->m_leaf_by_slot[1]->m_id);
            delete back->m_leaf_by_slot[1];  // nothing owns it
        } else {
            EXPECT_EQ(back, nullptr);
            EXPECT_EQ(TP_COUNTS::total(), 0) << "objects of the refused read left behind";
        }
    }
}

// An archive given to the reader of another class names the file, the class
// it holds and the class the read takes, as the source spells them (no
// compiler encoding, no member context of the root function).
TEST_F(PersistTest, AnArchiveOfAnotherClassNamesBothClassesAndTheFile) {
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        TS_VEC v;
        ASSERT_TRUE(pdb_write_root(w, &v, 6, CLW_COMPRESSION_NONE));
        PDB_SEGMENT_WRITER w2(archive, PDB_DDB_SEG_BASE::s_segment_info, "square", "ddb");
        TP_SQUARE sq;
        ASSERT_TRUE(pdb_write_virtual_root<TP_SHAPE>(w2, &sq, 6, CLW_COMPRESSION_NONE));
    }
    struct ROW {
        const char* what;
        std::function<void(PDB_ARCHIVE&)> read;
        std::string message;
    };
    const ROW rows[] = {
        {"plain root",
         [](PDB_ARCHIVE& a) {
             PDB_SEGMENT_READER r(a, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
             TP_POINT* p = nullptr;
             pdb_read_root(r, p);
             delete p;
         },
         "Archive " + m_path + " holds a TS_VEC, not the TP_POINT this read takes"},
        {"family root",
         [](PDB_ARCHIVE& a) {
             PDB_SEGMENT_READER r(a, PDB_DDB_SEG_BASE::s_segment_info, "square", "ddb");
             TH_SMART_VALUE* v = nullptr;
             pdb_read_virtual_root(r, v);
             delete v;
         },
         "Archive " + m_path + " holds a TP_SQUARE, not the TH_SMART_VALUE this read takes"},
    };
    for (const ROW& row : rows) {
        std::string text = "no error";
        try {
            PDB_ARCHIVE archive(m_path.c_str());
            row.read(archive);
        } catch (const PDB_DATABASE_EXCEPTION& e) {
            text = e.text();
        }
        EXPECT_EQ(text, row.message) << row.what;
    }
}

TEST_F(PersistTest, PolymorphicRootsComeBackAsTheirOwnClass) {
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "square", "ddb");
        TP_SQUARE sq;
        sq.m_size = 12;
        ASSERT_TRUE(pdb_write_virtual_root<TP_SHAPE>(writer, &sq, 6, CLW_COMPRESSION_ZLIB));
        PDB_SEGMENT_WRITER w2(archive, PDB_DDB_SEG_BASE::s_segment_info, "value", "ddb");
        TH_QWORD_VALUE q;
        q.m_value = 5;
        ASSERT_TRUE(pdb_write_virtual_root<TH_SMART_VALUE>(w2, &q, -1, CLW_COMPRESSION_NONE));
    }
    PDB_ARCHIVE archive(m_path.c_str());
    PDB_SEGMENT_READER r1(archive, PDB_DDB_SEG_BASE::s_segment_info, "square", "ddb");
    TP_SHAPE* shape = nullptr;
    ASSERT_TRUE(pdb_read_virtual_root(r1, shape));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->sides(), 4);
    EXPECT_EQ(shape->m_size, 12);
    delete shape;
    PDB_SEGMENT_READER r2(archive, PDB_DDB_SEG_BASE::s_segment_info, "value", "ddb");
    TH_SMART_VALUE* value = nullptr;
    ASSERT_TRUE(pdb_read_virtual_root(r2, value));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->kind(), 3);
    delete value;
    // A segment that does not exist is no failure of the archive.
    PDB_SEGMENT_READER r3(archive, PDB_DDB_SEG_BASE::s_segment_info, "absent", "ddb");
    value = nullptr;
    EXPECT_FALSE(pdb_read_virtual_root(r3, value));
    EXPECT_EQ(value, nullptr);
}

// The writer finds an object of a family by the address of its virtual base
// and by its own: one whose base does not lie at its start is written once
// and every member naming it names the same object again.
TEST_F(PersistTest, FamilyObjectsWithTheirBaseInsideAreWrittenOnce) {
    TP_NODE source;
    auto* inner = new TH_OFFSET_VALUE();
    inner->m_value = 41;
    ASSERT_NE(static_cast<void*>(static_cast<TH_SMART_VALUE*>(inner)), static_cast<void*>(inner));
    source.m_values = {inner};
    source.m_favourite = inner;
    for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
        {
            PDB_ARCHIVE archive(m_path.c_str());
            PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
            ASSERT_TRUE(pdb_write_root(w, &source, 6, type));
        }
        TP_NODE* back = read_back<TP_NODE>(m_path);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->m_values.size(), 1u);
        ASSERT_NE(back->m_values[0], nullptr);
        EXPECT_EQ(back->m_values[0]->kind(), 5);
        EXPECT_EQ(static_cast<TH_OFFSET_VALUE*>(back->m_values[0])->m_value, 41);
        EXPECT_EQ(back->m_favourite, back->m_values[0]);
        delete back;
    }
}

TEST_F(PersistTest, SegmentsOfOneArchiveAreKeptWhenOneIsRewritten) {
    TS_VEC a, b;
    a.m_s = "first";
    b.m_s = "second";
    write_segments_a_b(a, b);
    {
        PDB_ARCHIVE archive(m_path.c_str());
        a.m_s = "third";
        PDB_SEGMENT_WRITER wa(archive, PDB_DDB_SEG_BASE::s_segment_info, "a", "ddb");
        ASSERT_TRUE(pdb_write_root(wa, &a, 6, CLW_COMPRESSION_ZLIB));
    }
    TS_VEC* ra = read_back<TS_VEC>(m_path, "a");
    TS_VEC* rb = read_back<TS_VEC>(m_path, "b");
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(ra->m_s, "third");
    EXPECT_EQ(rb->m_s, "second");
    delete ra;
    delete rb;
    // A class of the compiler-database kind does not go into a device segment.
    PDB_ARCHIVE archive(m_path.c_str());
    PDB_SEGMENT_WRITER wd(archive, PDB_DDB_SEG_BASE::s_segment_info, "bits", "ddb");
    TH_BIT_SETTING bit;
    EXPECT_THROW(pdb_write_root(wd, &bit, 6, CLW_COMPRESSION_NONE), PDB_DATABASE_EXCEPTION);
    PDB_SEGMENT_WRITER wc(archive, PDB_CDB_SEG_BASE::s_segment_info, "bits", "cdb");
    bit.bit = 17;
    bit.setting = true;
    EXPECT_TRUE(pdb_write_root(wc, &bit, 6, CLW_COMPRESSION_NONE));
    PDB_SEGMENT_READER rc(archive, PDB_CDB_SEG_BASE::s_segment_info, "bits", "cdb");
    TH_BIT_SETTING* rbit = nullptr;
    ASSERT_TRUE(pdb_read_root(rc, rbit));
    EXPECT_EQ(rbit->bit, 17);
    EXPECT_TRUE(rbit->setting);
    delete rbit;
    // Bad compression arguments are refused before anything is written.
    EXPECT_THROW(pdb_write_root(wc, &bit, 6, static_cast<CLW_COMPRESSION_TYPE>(2)), PDB_DATABASE_EXCEPTION);
    EXPECT_THROW(pdb_write_root(wc, &bit, 10, CLW_COMPRESSION_ZLIB), PDB_DATABASE_EXCEPTION);
}

TEST_F(PersistTest, ArchiveTruncatedAtEveryOffsetIsRefusedWithoutLeaks) {
    for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
        TP_NODE* graph = make_graph(false);
        ASSERT_TRUE(write_graph(graph, type));
        delete graph;
        std::vector<unsigned char> good = read_file(m_path);
        for (std::size_t len = 0; len < good.size(); ++len) {
            std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len));
            EXPECT_NE(read_failure(cut), "") << "truncated at " << len;
            ASSERT_EQ(TP_COUNTS::total(), 0) << "truncated at " << len;
        }
    }
}

// The same behind a valid checksum: the object decoder meets the end of the
// segment inside every member and releases what it has built.
TEST_F(PersistTest, PayloadTruncatedAtEveryOffsetReleasesHalfReadObjects) {
    TP_NODE* graph = make_graph(false);
    ASSERT_TRUE(write_graph(graph));
    delete graph;
    std::uint32_t stream;
    const std::vector<unsigned char> payload = written_payload(stream);
    for (std::uint32_t len = 0; len < stream; ++len) {
        std::string text = read_failure(stream_cut(payload, stream, len));
        EXPECT_NE(text, "") << "stream cut at " << len;
        // A facade whose body pointer was cut off is freed without its
        // destructor (which refuses a facade without body); it holds nothing.
        EXPECT_LE(TP_COUNTS::facades, 1) << "stream cut at " << len;
        TP_COUNTS::facades = 0;
        ASSERT_EQ(TP_COUNTS::total(), 0) << "stream cut at " << len;
    }
}

// A thread's writes share one object table, kept from write to write without
// being cleared: what a larger, a failed or a like write of the same objects
// left in it must not pass for an object this write has moved.
TEST_F(PersistTest, WritesInARowOnOneThreadEachMoveAllTheirObjects) {
    auto make = [](int leaves) {
        std::unique_ptr<TP_NODE> n(new TP_NODE());
        for (int i = 0; i < leaves; ++i) {
            TP_LEAF* l = new TP_LEAF();
            l->m_id = i;
            l->m_owner = n.get();
            n->m_leaves.push_back(l);
        }
        return n;
    };
    const std::unique_ptr<TP_NODE> small = make(8), large = make(5000);
    struct STEP {
        TP_NODE* root;
        bool fail;
    };
    const STEP steps[] = {{small.get(), false}, {small.get(), false}, {large.get(), false}, {small.get(), false},
                          {small.get(), true},  {small.get(), false}, {large.get(), false}, {large.get(), false}};
    for (std::size_t k = 0; k < sizeof steps / sizeof steps[0]; ++k) {
        SCOPED_TRACE(k);
        if (steps[k].fail) {
            TP_TRIGGER::s_fail = true;
            EXPECT_THROW(write_graph(steps[k].root), ERR_MSG_EXCEPTION);
            TP_TRIGGER::s_fail = false;
            continue;
        }
        ASSERT_TRUE(write_graph(steps[k].root));
        std::unique_ptr<TP_NODE> back(read_back<TP_NODE>(m_path));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->m_leaves.size(), steps[k].root->m_leaves.size());
        for (std::size_t i = 0; i < back->m_leaves.size(); ++i) {
            EXPECT_EQ(back->m_leaves[i]->m_id, static_cast<int>(i));
            EXPECT_EQ(back->m_leaves[i]->m_owner, back.get());
        }
    }
}

// Objects a read creates are freed long after it, on another thread, mixed
// with objects made with new; reads refused half-way free what they built.
// Once the reading thread has ended and every object is gone, every block the
// reads took is back with the heap.
TEST_F(PersistTest, ObjectsReadOnOneThreadAreFreedOnAnotherMixedWithNewOnes) {
    TP_NODE* small = make_graph(false);
    ASSERT_TRUE(write_graph(small));
    delete small;
    std::uint32_t stream;
    const std::vector<unsigned char> payload = written_payload(stream);
    TP_NODE* graph = make_graph(true);
    ASSERT_TRUE(write_graph(graph));
    delete graph;
    const long blocks = mem_object_block_count();
    std::vector<TP_NODE*> read(3, nullptr);
    std::thread reader([&] {
        for (std::uint32_t len = 0; len < stream; ++len) {
            EXPECT_NE(read_failure(stream_cut(payload, stream, len)), "") << "stream cut at " << len;
            TP_COUNTS::facades = 0;  // a facade cut off from its body is freed without destructor
        }
        for (TP_NODE*& n : read) n = read_back<TP_NODE>(m_path);
    });
    reader.join();
    for (TP_NODE* n : read) {
        ASSERT_NE(n, nullptr);
        ASSERT_FALSE(n->m_leaves.empty());
        // A leaf made with new among the read ones, and a read one moved out.
        TP_LEAF* moved = n->m_leaves.front();
        n->m_leaves.front() = new TP_LEAF();
        n->m_leaves.push_back(moved);
        n->m_values.push_back(new TH_OFFSET_VALUE());
    }
    delete read[1];
    delete read[2];
    delete read[0];
    EXPECT_EQ(mem_object_block_count(), blocks);
}

// An input found by fuzzing: a payload whose stream puts an enumeration
// member far outside its range before the read fails. It is refused, and the
// release of the half-read objects never looks at that member again.
TEST_F(PersistTest, FuzzedPayloadWithAnEnumerationOutOfRangeIsRefused) {
    const std::vector<unsigned char> input =
        read_file(std::string(VX_TEST_DATA_DIR) + "/persist/reader_enum_out_of_range.bin");
    ASSERT_FALSE(input.empty());
    for (bool compress : {false, true}) {
        const std::string text =
            read_failure(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", input, compress));
        EXPECT_NE(text.find("Enumeration value 13077518 is outside the range 0..2"), std::string::npos) << text;
        EXPECT_EQ(TP_COUNTS::total(), 0);
    }
}

// The fixed-size members m_byte to m_double are read at once where their
// bytes are all there; a stream that ends inside them is still refused naming
// the member whose bytes run out, and every object read is released.
TEST_F(PersistTest, StreamEndingInsideARunOfFixedSizeMembersNamesTheMember) {
    TP_NODE node;
    node.m_double = 1234.5678;  // marks the place: the run ends with it
    ASSERT_TRUE(write_graph(&node));
    std::uint32_t stream;
    const std::vector<unsigned char> payload = written_payload(stream);
    unsigned char marker[8];
    std::memcpy(marker, &node.m_double, 8);
    const auto at = std::search(payload.begin() + 4, payload.begin() + 4 + stream, marker, marker + 8);
    ASSERT_NE(at, payload.begin() + 4 + stream);
    struct MEMBER {
        const char* name;
        std::uint32_t size;
    };
    const MEMBER run[] = {{"m_byte", 1}, {"m_short", 2}, {"m_ushort", 2}, {"m_int", 4},
                          {"m_uint", 4}, {"m_u64", 8},   {"m_float", 4},  {"m_double", 8}};
    std::uint32_t offset = static_cast<std::uint32_t>(at - (payload.begin() + 4)) + 8 - 33;
    const int live = TP_COUNTS::total();  // the node above
    for (const MEMBER& m : run) {
        for (std::uint32_t cut = offset; cut < offset + m.size; ++cut) {
            const std::string text = read_failure(stream_cut(payload, stream, cut));
            EXPECT_NE(text.find(std::string("ends inside a member (member ") + m.name + ","), std::string::npos)
                << "cut at " << cut << ": " << text;
            EXPECT_EQ(TP_COUNTS::total(), live) << "cut at " << cut;
        }
        offset += m.size;
    }
    // Cut right after the run: the next member runs out.
    const std::string text = read_failure(stream_cut(payload, stream, offset));
    EXPECT_NE(text.find("ends inside a member (member m_colour,"), std::string::npos) << text;
}

// An enumeration member is checked against the range of its type when read:
// values inside come back, values outside are refused naming the member.
TEST_F(PersistTest, EnumerationValuesOutsideTheirRangeAreRefused) {
    TP_NODE node;
    node.m_double = 1234.5678;  // marks the place: m_colour follows it
    node.m_colour = TP_GREEN;
    ASSERT_TRUE(write_graph(&node));
    const std::vector<unsigned char> payload =
        pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
    unsigned char marker[8];
    std::memcpy(marker, &node.m_double, 8);
    const auto at = std::search(payload.begin(), payload.end(), marker, marker + 8);
    ASSERT_NE(at, payload.end());
    const std::size_t colour_at = static_cast<std::size_t>(at - payload.begin()) + 8;
    const int live = TP_COUNTS::total();  // the node above
    struct ROW {
        std::int32_t value;
        bool accepted;
    };
    const ROW rows[] = {{TP_RED, true}, {TP_BLUE, true}, {3, false}, {-1, false}, {INT_MAX, false}, {INT_MIN, false}};
    for (const ROW& r : rows) {
        std::vector<unsigned char> patched = payload;
        std::memcpy(&patched[colour_at], &r.value, 4);
        for (bool compress : {false, true}) {
            SCOPED_TRACE(std::to_string(r.value) + (compress ? " compressed" : ""));
            write_file(m_path, pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", patched, compress));
            if (r.accepted) {
                TP_NODE* back = read_back<TP_NODE>(m_path);
                ASSERT_NE(back, nullptr);
                EXPECT_EQ(static_cast<int>(back->m_colour), r.value);
                delete back;
                continue;
            }
            const std::string text = read_failure(read_file(m_path));
            EXPECT_NE(text.find("Enumeration value " + std::to_string(r.value) + " is outside the range 0..2"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("member m_colour"), std::string::npos) << text;
            EXPECT_EQ(TP_COUNTS::total(), live);
        }
    }
}

// Releasing a failed read never looks at a pointer member it has not read:
// cut anywhere, the stale values of the members after the cut stay as they
// are (a dereference would crash) and nothing leaks.
TEST_F(PersistTest, ReleaseLeavesPointersNotYetReadAlone) {
    TS_STALE source;
    source.m_count = 7;
    source.m_value = new TH_INT_VALUE();
    source.m_leaf = nullptr;
    ASSERT_TRUE(write_graph(&source));
    delete source.m_value;
    std::uint32_t stream;
    const std::vector<unsigned char> payload = written_payload(stream);
    for (std::uint32_t len = 0; len < stream; ++len) {
        EXPECT_NE(read_failure<TS_STALE>(stream_cut(payload, stream, len)), "") << "stream cut at " << len;
        ASSERT_EQ(TP_COUNTS::total(), 0) << "stream cut at " << len;
    }
}

// A string hash comes back with its entries in their order; a damaged one
// whose keys repeat or hold a NUL character is refused with its reason.
TEST_F(PersistTest, StringHashKeysAreCheckedWhenRead) {
    TS_STRHASH source;
    source.m_ids["alpha"] = 1;
    source.m_ids["gamma"] = 2;
    ASSERT_TRUE(write_graph(&source));
    std::uint32_t stream;
    const std::vector<unsigned char> payload = written_payload(stream);
    const char old_key[] = "gamma";
    const auto at = std::search(payload.begin(), payload.end(), old_key, old_key + 5) - payload.begin();
    ASSERT_LT(static_cast<std::size_t>(at), payload.size());
    struct ROW {
        const char* key;  // what "gamma" is patched to
        const char* message;
    };
    const ROW rows[] = {
        {"gamma", nullptr},
        {"alpha", "a key of a string hash occurs twice"},
        {"ga\0ma", "a key of a string hash holds a NUL character"},
    };
    for (const ROW& r : rows) {
        std::vector<unsigned char> patched = payload;
        std::memcpy(&patched[static_cast<std::size_t>(at)], r.key, 5);
        const std::vector<unsigned char> image =
            pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", patched, false);
        if (r.message) {
            EXPECT_NE(read_failure<TS_STRHASH>(image).find(r.message), std::string::npos) << r.key;
            continue;
        }
        write_file(m_path, image);
        std::unique_ptr<TS_STRHASH> back(read_back<TS_STRHASH>(m_path));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->m_ids.size(), 2u);
        EXPECT_EQ(back->m_ids.get_first()->get_key(), "alpha");
        EXPECT_EQ(back->m_ids.get_first()->get_value(), 1u);
        EXPECT_EQ(back->m_ids.get_last()->get_key(), "gamma");
        EXPECT_EQ(back->m_ids.get_last()->get_value(), 2u);
    }
}

// The fuzzer's seed archives are current: they read back without error
// (after a format or class change, fuzz/persist's persist_seed_writer
// writes them anew).
TEST_F(PersistTest, SeedArchivesReadBack) {
    for (const char* name : {"graph_small.ddb", "graph_small_zlib.ddb", "graph_empty.ddb"}) {
        TP_NODE* n = read_back<TP_NODE>(std::string(VX_TEST_DATA_DIR) + "/persist/" + name);
        ASSERT_NE(n, nullptr) << name;
        delete n;
    }
}

TEST_F(PersistTest, FlippedByteAnywhereIsRefused) {
    TP_NODE* graph = make_graph(false);
    ASSERT_TRUE(write_graph(graph));
    delete graph;
    std::vector<unsigned char> good = read_file(m_path);
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::vector<unsigned char> bad = good;
        bad[at] ^= 0x10;
        EXPECT_NE(read_failure(bad), "") << "flipped at " << at;
        ASSERT_EQ(TP_COUNTS::total(), 0);
    }
}

// Damaged payloads behind a valid checksum: the decoder itself refuses them.
TEST_F(PersistTest, DamagedPayloadsAreRefusedWithTheirReason) {
    TS_VEC v;
    v.m_v = {1, 2};
    v.m_s = "ab";
    v.m_b = true;
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        ASSERT_TRUE(pdb_write_root(w, &v, 6, CLW_COMPRESSION_NONE));
    }
    const std::vector<unsigned char> payload =
        pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
    // Payload: stream size @0; stream: tag @4, class @8, count @12, ints @16,
    // @20, string length @24, chars @28, bool @30, next @31; then the object
    // count @35, class count @39, name length @43, name @47.
    ASSERT_EQ(payload.size() > 47, true);
    auto patch32 = [&](std::size_t at, std::uint32_t value) {
        std::vector<unsigned char> p = payload;
        std::memcpy(&p[at], &value, 4);
        return p;
    };
    std::uint32_t name_len;
    std::memcpy(&name_len, &payload[43], 4);
    std::vector<unsigned char> unknown = payload;
    unknown[47] ^= 0x20;
    std::vector<unsigned char> bad_bool = payload;
    bad_bool[30] = 2;
    struct ROW {
        const char* what;
        std::vector<unsigned char> payload;
        const char* message;
    };
    const ROW rows[] = {
        {"count above 32 bits of collection", patch32(12, 0xFFFFFFFFu), "size < PDB_MAX_COLLECTION_SIZE"},
        {"count at the collection limit", patch32(12, 1073741823u), "size < PDB_MAX_COLLECTION_SIZE"},
        {"count just below the limit", patch32(12, 1073741822u), "Truncated"},
        {"huge string length", patch32(24, 0x7FFFFFFFu), "exceeds"},
        {"bad pointer id", patch32(4, 7), "Bad pointer id 7"},
        {"bad class index", patch32(8, 5), "Bad class index 5"},
        {"bad bool", bad_bool, "Bad bool value 2 (member m_b"},
        {"unknown class", unknown, "unknown class"},
        {"layout hash mismatch", patch32(47 + name_len, 12345), "does not match"},
        {"more objects declared", patch32(35, 2), "declares"},
        {"huge object count", patch32(35, 0xFFFFFFF0u), "cannot fit"},
        {"huge class count", patch32(39, 0xFFFFFFF0u), "exceeds the segment"},
        {"stream size beyond payload", patch32(0, 0xFFFFFF00u), "Truncated"},
    };
    for (const ROW& r : rows) {
        std::string text =
            read_failure<TS_VEC>(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", r.payload, false));
        EXPECT_NE(text.find(r.message), std::string::npos) << r.what << ": " << text;
        text = read_failure<TS_VEC>(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", r.payload, true));
        EXPECT_NE(text.find(r.message), std::string::npos) << r.what << " (compressed): " << text;
    }
    // The unpatched payload reads back.
    write_file(m_path, pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", payload, true));
    TS_VEC* back = read_back<TS_VEC>(m_path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_v, (std::vector<int>{1, 2}));
    delete back;
}

TEST_F(PersistTest, OwnershipIsCheckedWhenReading) {
    TS_OWNERS o;
    TP_LEAF* leaf = new TP_LEAF();
    o.m_a = {leaf, leaf};  // one object held by two owners
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        ASSERT_TRUE(pdb_write_root(w, &o, 6, CLW_COMPRESSION_NONE));
    }
    o.m_a = {leaf};
    std::string text;
    try {
        delete read_back<TS_OWNERS>(m_path);
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        text = e.text();
    }
    EXPECT_NE(text.find("owned by two members"), std::string::npos) << text;
    EXPECT_EQ(TP_COUNTS::leaves, 1);

    // A facade without a body is neither written nor read.
    TP_FACADE* empty = new TP_FACADE();
    o.m_facades = {empty};
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        EXPECT_THROW(pdb_write_root(w, &o, 6, CLW_COMPRESSION_NONE), PDB_DATABASE_EXCEPTION);
    }
    empty->m_body = new TP_BODY();
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        ASSERT_TRUE(pdb_write_root(w, &o, 6, CLW_COMPRESSION_NONE));
    }
    std::vector<unsigned char> payload = pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
    // The root's stream: tag, class, m_a count, leaf (tag, class, id, name
    // length, owner), m_facades count, facade tag, class, then the body pointer.
    const std::size_t body_at = 4 + 8 + 4 + (8 + 4 + 4 + 4) + 4 + 8;
    std::uint32_t tag;
    std::memcpy(&tag, &payload[body_at], 4);
    ASSERT_EQ(tag, 0xFFFFFFFFu);
    // Replace the body (tag, class, m_id, m_default_body, m_data count) by
    // null: the stream is 16 bytes shorter and declares one object less.
    std::vector<unsigned char> bad(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(body_at));
    bad.resize(bad.size() + 4, 0);
    bad.insert(bad.end(), payload.begin() + static_cast<std::ptrdiff_t>(body_at + 20), payload.end());
    std::uint32_t stream;
    std::memcpy(&stream, &bad[0], 4);
    stream -= 16;
    std::memcpy(&bad[0], &stream, 4);
    std::uint32_t objects;
    std::memcpy(&objects, &bad[4 + stream], 4);
    objects -= 1;
    std::memcpy(&bad[4 + stream], &objects, 4);
    text = read_failure<TS_OWNERS>(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", bad, false));
    EXPECT_NE(text.find("required pointer is null"), std::string::npos) << text;
    // The facade read without a body cannot run its destructor: its storage
    // is freed without it (it holds nothing else), so its counter stays up.
    EXPECT_EQ(TP_COUNTS::facades, 2);
    TP_COUNTS::facades = 1;
}

TEST_F(PersistTest, GraphsNestedTooDeeplyAreRefusedNotCrashed) {
    TS_OWNERS* head = new TS_OWNERS();
    TS_OWNERS* cur = head;
    for (int i = 0; i < 1500; ++i) {
        cur->m_chain = new TS_OWNERS();
        cur = cur->m_chain;
    }
    PDB_ARCHIVE archive(m_path.c_str());
    PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
    std::string text;
    try {
        pdb_write_root(w, head, 6, CLW_COMPRESSION_NONE);
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        text = e.text();
    }
    EXPECT_NE(text.find("nested more than"), std::string::npos) << text;
    EXPECT_TRUE(list_dir(m_dir).empty());
    delete head;
}

// A root persisted in memory gives the payload that a write of it stores,
// with no file made (the archive is not even open); one that fails midway
// leaves the writer's next output whole.
TEST_F(PersistTest, PersistingInMemoryGivesTheWrittenPayload) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        TP_NODE* graph = make_graph(large);
        ASSERT_TRUE(write_graph(graph));
        std::uint32_t stream;
        const std::vector<unsigned char> written = written_payload(stream);
        std::remove(m_path.c_str());
        PDB_ARCHIVE archive("");
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        void* root = graph;
        std::vector<unsigned char> payload;
        EXPECT_EQ(pdb_persist_in_memory(writer, &pdb_root_ptr_fn<TP_NODE>, root, &payload), written.size());
        EXPECT_TRUE(payload == written);
        TP_TRIGGER::s_fail = true;
        EXPECT_THROW(pdb_persist_in_memory(writer, &pdb_root_ptr_fn<TP_NODE>, root), ERR_MSG_EXCEPTION);
        TP_TRIGGER::s_fail = false;
        payload.clear();
        EXPECT_EQ(pdb_persist_in_memory(writer, &pdb_root_ptr_fn<TP_NODE>, root, &payload), written.size());
        EXPECT_TRUE(payload == written);
        EXPECT_TRUE(list_dir(m_dir).empty());
        delete graph;
    }
}

TEST_F(PersistTest, FailedWritesLeaveThePreviousArchive) {
    TP_NODE* graph = make_graph(false);
    ASSERT_TRUE(write_graph(graph));
    const std::vector<unsigned char> before = read_file(m_path);

    // An internal error raised inside a transfer.
    graph->m_name = "changed";
    TP_TRIGGER::s_fail = true;
    EXPECT_THROW(write_graph(graph), ERR_MSG_EXCEPTION);
    {
        MSG_CAPTURE capture;
        EXPECT_FALSE(dev_pdb_write_tree(m_path.c_str(), graph, 6));
        ASSERT_EQ(capture.posted().size(), 1u);
        EXPECT_NE(capture.posted()[0].text.find("trigger fired"), std::string::npos);
    }
    TP_TRIGGER::s_fail = false;
    EXPECT_EQ(read_file(m_path), before);
    EXPECT_EQ(list_dir(m_dir), std::vector<std::string>{"graph.ddb"});

    // The file system refuses the bytes midway.
    std::string text;
    {
        const vxtest::FILE_SIZE_LIMIT small(512);
        ASSERT_TRUE(small.set());
        try {
            write_graph(graph);
        } catch (const PDB_DATABASE_EXCEPTION& e) {
            text = e.text();
        }
    }
    EXPECT_NE(text.find("Cannot write archive"), std::string::npos) << text;
    EXPECT_EQ(read_file(m_path), before);
    EXPECT_EQ(list_dir(m_dir), std::vector<std::string>{"graph.ddb"});

    // A directory that cannot be written (only meaningful without root rights).
    if (geteuid() != 0) {
        chmod(m_dir.c_str(), 0555);
        EXPECT_THROW(write_graph(graph), PDB_DATABASE_EXCEPTION);
        chmod(m_dir.c_str(), 0755);
        EXPECT_EQ(read_file(m_path), before);
    }
    delete graph;
    TP_NODE* back = read_back<TP_NODE>(m_path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_name, "root");
    delete back;
}

// Rewriting one segment of a file checks the segments kept, not the one
// replaced: a damaged segment that is replaced costs the file nothing, a
// damaged one that would be kept makes the file be written anew.
TEST_F(PersistTest, ARewriteChecksOnlyTheSegmentsItKeeps) {
    struct CASE {
        const char* damaged;
        bool b_kept;
    };
    for (const CASE& c : {CASE{"first", true}, CASE{"second", false}}) {
        SCOPED_TRACE(c.damaged);
        std::remove(m_path.c_str());
        TS_VEC a, b;
        a.m_s = "first";
        b.m_s = "second";
        write_segments_a_b(a, b);
        std::vector<unsigned char> file = read_file(m_path);
        const std::string text = c.damaged;
        auto at = std::search(file.begin(), file.end(), text.begin(), text.end());
        ASSERT_NE(at, file.end());
        *at ^= 0x20;
        write_file(m_path, file);
        // Each segment is checked when it is read: the other one reads.
        auto failure = [&](const char* segment) {
            try {
                std::unique_ptr<TS_VEC> r(read_back<TS_VEC>(m_path, segment));
            } catch (const PDB_DATABASE_EXCEPTION& e) {
                return e.text();
            }
            return std::string();
        };
        EXPECT_EQ(failure("a").find("is corrupt") != std::string::npos, c.b_kept);
        EXPECT_EQ(failure("b").find("is corrupt") != std::string::npos, !c.b_kept);
        MSG_CAPTURE capture;
        {
            PDB_ARCHIVE archive(m_path.c_str());
            a.m_s = "third";
            PDB_SEGMENT_WRITER wa(archive, PDB_DDB_SEG_BASE::s_segment_info, "a", "ddb");
            ASSERT_TRUE(pdb_write_root(wa, &a, 6, CLW_COMPRESSION_NONE));
        }
        EXPECT_EQ(capture.has_debug("Replacing damaged archive"), !c.b_kept);
        std::unique_ptr<TS_VEC> ra(read_back<TS_VEC>(m_path, "a"));
        ASSERT_NE(ra, nullptr);
        EXPECT_EQ(ra->m_s, "third");
        std::unique_ptr<TS_VEC> rb(read_back<TS_VEC>(m_path, "b"));
        ASSERT_EQ(rb != nullptr, c.b_kept);
        if (rb) {
            EXPECT_EQ(rb->m_s, "second");
        }
    }
}

TEST_F(PersistTest, OtherFilesAreNotOverwrittenButDamagedArchivesAre) {
    write_file(m_path, {'h', 'e', 'l', 'l', 'o'});
    TP_NODE* graph = make_graph(false);
    EXPECT_THROW(write_graph(graph), PDB_DATABASE_EXCEPTION);
    EXPECT_EQ(read_file(m_path), (std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_NE(read_failure(read_file(m_path)), "");

    std::remove(m_path.c_str());
    ASSERT_TRUE(write_graph(graph));
    std::vector<unsigned char> cut = read_file(m_path);
    cut.resize(cut.size() / 2);
    write_file(m_path, cut);
    ASSERT_TRUE(write_graph(graph));
    delete graph;
    TP_NODE* back = read_back<TP_NODE>(m_path);
    check_graph(back, false);
    delete back;
}

// Only regular files are opened as archives; a FIFO is refused at once
// (opening it must not wait for a writer), and so is a directory. A missing
// file in an existing directory opens, for a first write.
TEST_F(PersistTest, OnlyRegularFilesOpenAsArchives) {
    const std::string fifo = m_dir + "/fifo.ddb";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        bool opens;
    } cases[] = {{fifo, false}, {m_dir, false}, {m_dir + "/missing.ddb", true}, {m_dir + "/no/such.ddb", false}};
    for (const auto& c : cases) {
        PDB_ARCHIVE archive("");
        EXPECT_EQ(archive.open(c.path.c_str()), c.opens) << c.path;
    }
    std::remove(fifo.c_str());
}

TEST_F(PersistTest, DeviceArchiveServices) {
    try {
        dev_pdb_write_tree<TP_NODE>(m_path.c_str(), nullptr, 0);
        FAIL();
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "compression_level != 0");
    }
    try {
        dev_pdb_write_tree<TP_NODE>((m_dir + "/no/such/dir.ddb").c_str(), nullptr, 6);
        FAIL();
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "archive.is_open()");
    }
    TP_NODE* graph = make_graph(false);
    ASSERT_TRUE(dev_pdb_write_tree(m_path.c_str(), graph, 9));
    // Reading deletes what the root held before.
    EXPECT_TRUE(dev_pdb_read_tree(m_path.c_str(), graph));
    check_graph(graph, false);
    EXPECT_FALSE(dev_pdb_read_tree((m_dir + "/missing.ddb").c_str(), graph));
    EXPECT_EQ(graph, nullptr);
    // A damaged archive is not caught by the reader.
    write_file(m_path, {1, 2, 3});
    EXPECT_THROW(dev_pdb_read_tree(m_path.c_str(), graph), PDB_DATABASE_EXCEPTION);
    EXPECT_EQ(graph, nullptr);
    PDB_DATABASE_EXCEPTION e("some failure");
    MSG_CAPTURE capture;
    e.post();
    ASSERT_EQ(capture.posted().size(), 1u);
    EXPECT_NE(capture.posted()[0].text.find("some failure"), std::string::npos);
}

TEST_F(PersistTest, CollectionLimitsOnWriting) {
    // The count checks of the scheme, on a segment that only counts.
    PDB_ARCHIVE archive(m_path.c_str());
    PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
    EXPECT_EQ(pdb_collection_count(w, 1073741822u, 4), 1073741822u);
    try {
        pdb_collection_count(w, 1073741823u, 4);
        FAIL();
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "size < PDB_MAX_COLLECTION_SIZE");
    }
    try {
        pdb_collection_count(w, static_cast<std::size_t>(UINT_MAX) + 1, 4);
        FAIL();
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "stsize <= UINT_MAX");
    }
}

// ---- compressed segments, block moves and large archives ------------------

// An archive image of one compressed segment whose stored bytes are `stored`
// as given (a zlib stream, sound or not) and whose record claims `raw_size`
// decompressed bytes. The segment checksum covers the stored bytes only: the
// image is made uncompressed and its record is patched, its CRC-32 redone.
std::vector<unsigned char> compressed_image(const std::vector<unsigned char>& stored, std::uint64_t raw_size) {
    std::vector<unsigned char> image = pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", stored, false);
    // The record of segment "" with extension "ddb" follows the 20-byte file
    // header: magic, kind, name length, extension length and "ddb", then the
    // compression @39, level @40, raw size @43, stored size, checksum, and
    // the record's CRC-32 @67 over the 47 bytes before it.
    image[39] = 1;
    image[40] = 6;
    std::memcpy(&image[43], &raw_size, 8);
    const std::uint32_t sum = static_cast<std::uint32_t>(crc32(0L, &image[20], 47));
    std::memcpy(&image[67], &sum, 4);
    return image;
}

std::vector<unsigned char> zlib_bytes(const std::vector<unsigned char>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

// The stream with header bytes CMF = `cmf` and the flag bits of `flg`, the
// check bits made right (so that only the field under test is wrong).
std::vector<unsigned char> with_zlib_header(std::vector<unsigned char> z, unsigned cmf, unsigned flg) {
    z[0] = static_cast<unsigned char>(cmf);
    flg &= 0xE0;
    flg += (31 - ((cmf << 8) | flg) % 31) % 31;
    z[1] = static_cast<unsigned char>(flg);
    return z;
}

TEST_F(PersistTest, DamagedZlibStreamsBehindAValidChecksumAreRefused) {
    TS_VEC v;
    v.m_v = {1, 2, 3};
    v.m_s = "zlib";
    {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        ASSERT_TRUE(pdb_write_root(w, &v, 6, CLW_COMPRESSION_NONE));
    }
    const std::vector<unsigned char> payload =
        pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
    const std::vector<unsigned char> good = zlib_bytes(payload);
    const std::uint64_t raw = payload.size();
    ASSERT_EQ(good[0], 0x78);
    // The stream, and the stream of a payload of 5 MiB (its buffer is mapped).
    const std::vector<unsigned char> big = zlib_bytes(std::vector<unsigned char>(5u << 20, 0));
    const std::uint64_t big_raw = 5u << 20;

    auto cat = [](std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto cut = [](const std::vector<unsigned char>& a, std::size_t drop) {
        return std::vector<unsigned char>(a.begin(), a.end() - static_cast<std::ptrdiff_t>(drop));
    };
    std::vector<unsigned char> bad_check = good;
    bad_check[1] ^= 0x01;
    // Final block of the reserved block type 3.
    const std::vector<unsigned char> bad_block = {0x78, 0x9C, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::vector<unsigned char> half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));

    struct ROW {
        const char* what;
        std::vector<unsigned char> stored;
        std::uint64_t raw_size;
        const char* message;
    };
    const ROW rows[] = {
        {"method other than deflate", with_zlib_header(good, 0x79, good[1]), raw, "does not decompress (-3)"},
        {"window above 32 KiB", with_zlib_header(good, 0x88, good[1]), raw, "does not decompress (-3)"},
        {"header check bits", bad_check, raw, "does not decompress (-3)"},
        {"preset dictionary", with_zlib_header(good, 0x78, good[1] | 0x20), raw, "does not decompress (-3)"},
        {"shorter than a header and trailer", std::vector<unsigned char>(good.begin(), good.begin() + 5), raw,
         "does not decompress"},
        {"reserved block type", bad_block, raw, "does not decompress (-3)"},
        {"deflate data cut in half", half, raw, "does not decompress"},
        {"size one short", good, raw - 1, "does not decompress"},
        {"size one over", good, raw + 1, "does not decompress"},
        {"size zero", good, 0, "does not decompress"},
        {"mapped size one short", big, big_raw - 1, "does not decompress"},
        {"mapped size one over", big, big_raw + 1, "does not decompress"},
        {"size beyond what zlib can give", good, good.size() * 1032 + 65, "claims"},
        {"one byte after the trailer", cat(good, {0}), raw, "does not decompress (-3)"},
        {"a second stream after the trailer", cat(good, good), raw, "does not decompress (-3)"},
        {"trailer missing", cut(good, 4), raw, "does not decompress (-3)"},
        {"trailer cut short", cut(good, 2), raw, "does not decompress (-3)"},
        {"mapped stream with a byte after it", cat(big, {0}), big_raw, "does not decompress (-3)"},
    };
    // A reader told to inflate with zlib alone refuses each with the same text.
    for (PDB_INFLATER inflater : {PDB_INFLATE_AS_READ, PDB_INFLATE_ZLIB})
        for (const ROW& r : rows) {
            std::string text = read_failure<TS_VEC>(compressed_image(r.stored, r.raw_size), inflater);
            EXPECT_NE(text.find(r.message), std::string::npos) << r.what << " (" << inflater << "): " << text;
            EXPECT_NE(text.find("segment \"\""), std::string::npos) << r.what << ": " << text;
        }
    // The header helper and the image helper are sound: the stream as
    // compress2 made it, and the same with its header rebuilt, read back
    // (with either inflater).
    for (PDB_INFLATER inflater : {PDB_INFLATE_AS_READ, PDB_INFLATE_ZLIB})
        for (const std::vector<unsigned char>& stored : {good, with_zlib_header(good, good[0], good[1])}) {
            write_file(m_path, compressed_image(stored, raw));
            TS_VEC* back = read_back<TS_VEC>(m_path, "", inflater);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->m_v, v.m_v);
            EXPECT_EQ(back->m_s, "zlib");
            delete back;
        }
}

// The payload of a TS_VEC of `n` ints that deflate finds matches and
// literals in, as written uncompressed to `path`.
std::vector<unsigned char> vec_payload(TS_VEC& v, std::size_t n, const std::string& path) {
    std::uint32_t x = 12345;
    v.m_v.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v.m_v[i] = i % 7 == 0 ? static_cast<int>(x >> 20) : static_cast<int>(i % 300);
    }
    v.m_s = "whole-buffer inflate";
    {
        PDB_ARCHIVE archive(path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        if (!pdb_write_root(w, &v, 6, CLW_COMPRESSION_NONE)) return {};
    }
    return pdb_segment_payload(read_file(path), PDB_DDB_SEG_BASE::s_segment_info, "");
}

// The payload deflated by zlib at `level` with `strategy`, with a full flush
// every `flush_every` input bytes when that is not 0.
std::vector<unsigned char> deflated(const std::vector<unsigned char>& raw, int level, int strategy,
                                    std::size_t flush_every) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, MAX_WBITS, 8, strategy) != Z_OK) return {};
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(raw.size())) + raw.size() / 16 + 1024);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t at = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        const std::size_t step = flush_every ? std::min(flush_every, raw.size() - at) : raw.size() - at;
        z.next_in = const_cast<unsigned char*>(raw.data() + at);
        z.avail_in = static_cast<uInt>(step);
        at += step;
        rc = deflate(&z, at == raw.size() ? Z_FINISH : Z_FULL_FLUSH);
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::vector<unsigned char>();
}

// Streams that zlib writes with any level and strategy (stored, fixed and
// dynamic blocks, flushes between them) inflate as zlib inflates them and
// read back to equal objects.
TEST_F(PersistTest, StreamsDeflatedByZlibAtAnyLevelReadToEqualObjects) {
    TS_VEC v;
    const std::vector<unsigned char> raw = vec_payload(v, 300000, m_path);
    ASSERT_GT(raw.size(), std::size_t(1) << 20);
    struct ROW {
        const char* what;
        int level, strategy;
        std::size_t flush_every;
    } rows[] = {
        {"level 1", 1, Z_DEFAULT_STRATEGY, 0},
        {"level 6", 6, Z_DEFAULT_STRATEGY, 0},
        {"level 9", 9, Z_DEFAULT_STRATEGY, 0},
        {"stored blocks (level 0)", 0, Z_DEFAULT_STRATEGY, 0},
        {"fixed codes", 6, Z_FIXED, 0},
        {"Huffman codes only", 6, Z_HUFFMAN_ONLY, 0},
        {"run lengths", 6, Z_RLE, 0},
        {"filtered, full flush every 4 KiB", 9, Z_FILTERED, 4096},
    };
    std::vector<unsigned char> out(raw.size());
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<unsigned char> stored = deflated(raw, r.level, r.strategy, r.flush_every);
        ASSERT_FALSE(stored.empty());
        for (PDB_INFLATER inflater : {PDB_INFLATE_AS_READ, PDB_INFLATE_ZLIB}) {
            std::fill(out.begin(), out.end(), 0xA5);
            ASSERT_EQ(pdb_inflate_stored(stored.data(), stored.size(), out.data(), out.size(), inflater), 0);
            EXPECT_TRUE(out == raw);
        }
        write_file(m_path, compressed_image(stored, raw.size()));
        std::unique_ptr<TS_VEC> back(read_back<TS_VEC>(m_path));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->m_v == v.m_v);
        EXPECT_EQ(back->m_s, v.m_s);
    }
}

// A stream cut at every length, or with any byte of it changed, behind a
// valid checksum: the read refuses it as zlib does, with zlib's code, or
// takes it with the bytes zlib gives, and frees what it holds. (The one
// difference allowed: a stream that breaks a rule of the format which the
// whole-buffer inflater does not check, such as a reserved length code, may
// be taken where zlib refuses it; its bytes then meet the decoder's checks.)
// A reader told to inflate with zlib alone refuses every changed stream that
// zlib refuses, with zlib's code.
TEST_F(PersistTest, CutOrChangedStreamsAreRefusedAsZlibRefusesThem) {
    TS_VEC v;
    const std::vector<unsigned char> raw = vec_payload(v, 3000, m_path);
    const std::vector<unsigned char> good = zlib_bytes(raw);
    ASSERT_GT(good.size(), 1000u);
    std::vector<unsigned char> by_read(raw.size()), by_zlib(raw.size());
    auto same_as_zlib = [&](const std::vector<unsigned char>& stored) {
        const int rc = pdb_inflate_stored(stored.data(), stored.size(), by_read.data(), raw.size(), PDB_INFLATE_AS_READ);
        const int zrc = pdb_inflate_stored(stored.data(), stored.size(), by_zlib.data(), raw.size(), PDB_INFLATE_ZLIB);
        EXPECT_TRUE(rc == zrc || (rc == 0 && zrc == Z_DATA_ERROR)) << rc << " against zlib's " << zrc;
        if (rc == 0 && zrc == 0) {
            EXPECT_TRUE(by_read == by_zlib);
        }
        return rc;
    };
    // (No stored bytes at all leave no room for the segment's record.)
    for (std::size_t len = 1; len < good.size(); ++len) {
        const std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len));
        const int zrc = same_as_zlib(cut);
        ASSERT_NE(zrc, 0) << "cut at " << len;
        // (Cut to a few bytes, the record claims more than they can give.)
        const std::string text = read_failure<TS_VEC>(compressed_image(cut, raw.size()));
        const std::string why = raw.size() > len * 1032 + 64 ? "claims" : "does not decompress (" + std::to_string(zrc) + ")";
        EXPECT_NE(text.find("segment \"\" " + why), std::string::npos) << "cut at " << len << ": " << text;
        ASSERT_EQ(TP_COUNTS::total(), 0) << "cut at " << len;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (unsigned mask : {0x01u, 0x10u, 0x80u, 0xFFu}) {
            std::vector<unsigned char> bad = good;
            bad[at] = static_cast<unsigned char>(bad[at] ^ mask);
            const int rc = same_as_zlib(bad);
            if (mask != 0x10u) continue;
            const std::string text = read_failure<TS_VEC>(compressed_image(bad, raw.size()));
            if (rc != 0) {
                EXPECT_NE(text.find("does not decompress (" + std::to_string(rc) + ")"), std::string::npos)
                    << "changed at " << at << ": " << text;
            }
            ASSERT_EQ(TP_COUNTS::total(), 0) << "changed at " << at;
            // A reader told to inflate with zlib alone refuses what zlib refuses, with its code.
            const int zrc = pdb_inflate_stored(bad.data(), bad.size(), by_zlib.data(), raw.size(), PDB_INFLATE_ZLIB);
            if (zrc != 0) {
                const std::string ztext = read_failure<TS_VEC>(compressed_image(bad, raw.size()), PDB_INFLATE_ZLIB);
                EXPECT_NE(ztext.find("does not decompress (" + std::to_string(zrc) + ")"), std::string::npos)
                    << "changed at " << at << ": " << ztext;
            }
            ASSERT_EQ(TP_COUNTS::total(), 0) << "changed at " << at;
        }
    }
}

// A segment that is neither the archive reader nor the writer: it moves every
// member through the virtual transfers, element by element, over bytes in
// memory (the base's bounded cursor and output buffer).
class MEMORY_SEGMENT : public PDB_SEGMENT {
public:
    MEMORY_SEGMENT(PDB_ARCHIVE_BASE& archive, bool reading, const std::vector<unsigned char>& bytes = {})
        : PDB_SEGMENT(archive, PDB_DDB_SEG_BASE::s_segment_info, "memory", "ddb", reading), m_in(bytes) {
        m_pos = m_in.data();
        m_end = m_in.data() + m_in.size();
    }
    std::vector<unsigned char> bytes() const { return std::vector<unsigned char>(m_out_begin, m_out_pos); }
    std::size_t left() const { return static_cast<std::size_t>(m_end - m_pos); }

    void xfer_virtual_pointer(PDB_VIRTUAL_OBJECT_BASE*&, PDB_VIRTUAL_OBJECT_INFO*) override { no_pointers(); }
    void xfer_pointer(void*&, PDB_OBJECT_INFO*) override { no_pointers(); }
    void write_flag(unsigned char flag) override { put_raw(&flag, 1); }
    void write_length(unsigned length) override { put_raw(&length, 4); }
    unsigned char read_flag() override { return *take(1); }
    unsigned read_length() override {
        unsigned n = value<unsigned>(0);
        if (n > left()) fail_length(n);
        return n;
    }
    unsigned char xfer_uchar(unsigned char v) override { return value(v); }
    short xfer_short(short v) override { return value(v); }
    int xfer_int(int v) override { return value(v); }
    std::uint64_t xfer_uint64(std::uint64_t v) override { return value(v); }
    void xfer_chars(char* chars, unsigned count) override {
        if (m_is_reading) std::memcpy(chars, take(count), count);
        else put_raw(chars, count);
    }
    unsigned xfer_count(unsigned v) override { return value(v); }
    float xfer_float(float v) override { return value(v); }
    double xfer_double(double v) override { return value(v); }
    bool xfer_bool(bool v) override {
        unsigned char b = value<unsigned char>(v ? 1 : 0);
        if (b > 1) fail("Bad bool value %u", b);
        return b != 0;
    }
    void xfer_bool_ptr(bool* v) override { *v = xfer_bool(*v); }
    int xfer_enum(int v) override { return value(v); }

private:
    template <class V>
    V value(V v) {
        if (m_is_reading) std::memcpy(&v, take(sizeof v), sizeof v);
        else put_raw(&v, sizeof v);
        return v;
    }
    [[noreturn]] void no_pointers() { pdb_internal_error("The memory segment moves no pointers"); }
    std::vector<unsigned char> m_in;
};

void fill_numbers(TS_NUMBERS& n, bool empty, bool single) {
    n.m_ints.clear();
    n.m_u64s.clear();
    n.m_bits.resize(0);
    n.m_tail = true;
    if (empty) return;
    const float fnan = std::nanf("0x2a");
    const double dnan = -std::nan("0x1234");
    if (single) {
        n.m_bytes = {0x80};
        n.m_shorts = {-1};
        n.m_ushorts = {65535};
        n.m_ints = {INT_MIN};
        n.m_uints = {4000000000u};
        n.m_u64s = {~0ull};
        n.m_i64s = {INT64_MIN};
        n.m_floats = {fnan};
        n.m_doubles = {dnan};
        n.m_colours = {TP_GREEN};
        n.m_bits.resize(32);
        n.m_bits.set(31);
        n.m_word_bits.resize(1);
        n.m_word_bits.set(0);
    } else {
        n.m_bytes = {0, 0x7F, 0x80, 0xFF, 1};
        n.m_shorts = {-32768, 32767, -1, 0};
        n.m_ushorts = {0, 65535, 0x8001};
        n.m_ints = {INT_MIN, -1, 0, INT_MAX, 123456789};
        n.m_uints = {0, 4000000000u, 1};
        n.m_u64s = {0, ~0ull, 0x0123456789ABCDEFull};
        n.m_i64s = {INT64_MIN, -2, INT64_MAX};
        n.m_floats = {-0.0f, 1.5f, fnan, INFINITY, 1e-40f};
        n.m_doubles = {-0.0, dnan, 1e-310, -INFINITY};
        n.m_colours = {TP_BLUE, TP_RED, TP_GREEN, TP_BLUE};
        n.m_bits.resize(33);
        n.m_bits.set(0);
        n.m_bits.set(31);
        n.m_bits.set(32);
        n.m_word_bits.resize(64, true);
    }
    n.m_quad[0] = 1;
    n.m_quad[3] = -4;
    n.m_halves[0] = dnan;
    n.m_halves[1] = -0.0;
}

template <class V>
std::string bytes_of(const V& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
}

// The two objects hold the same values, bit for bit (NaN payloads and the
// sign of zero included).
void expect_same_numbers(const TS_NUMBERS& a, const TS_NUMBERS& b) {
    EXPECT_EQ(a.m_bytes, b.m_bytes);
    EXPECT_EQ(a.m_shorts, b.m_shorts);
    EXPECT_EQ(a.m_ushorts, b.m_ushorts);
    EXPECT_EQ(a.m_ints, b.m_ints);
    EXPECT_EQ(a.m_uints, b.m_uints);
    EXPECT_EQ(a.m_u64s, b.m_u64s);
    EXPECT_EQ(a.m_i64s, b.m_i64s);
    EXPECT_EQ(a.m_floats.size(), b.m_floats.size());
    EXPECT_EQ(bytes_of(a.m_floats), bytes_of(b.m_floats));
    EXPECT_EQ(a.m_doubles.size(), b.m_doubles.size());
    EXPECT_EQ(bytes_of(a.m_doubles), bytes_of(b.m_doubles));
    EXPECT_EQ(a.m_colours, b.m_colours);
    EXPECT_EQ(std::memcmp(a.m_quad, b.m_quad, sizeof a.m_quad), 0);
    EXPECT_EQ(std::memcmp(a.m_halves, b.m_halves, sizeof a.m_halves), 0);
    EXPECT_EQ(a.m_bits.to_string(), b.m_bits.to_string());
    EXPECT_TRUE(a.m_bits == b.m_bits);
    EXPECT_EQ(a.m_word_bits.to_string(), b.m_word_bits.to_string());
    EXPECT_TRUE(a.m_word_bits == b.m_word_bits);
    EXPECT_EQ(a.m_tail, b.m_tail);
}

// Vectors of plain numbers and bit vectors through the archive writer and
// reader (which move them as blocks of bytes) and through a segment that
// moves them element by element: the same bytes, and the same objects back
// (a read replaces what the default object holds).
// Enumerations of a fixed underlying type take every value of that type
// (unsigned ones above INT_MAX too) and no other; one moved as 32 bits that
// does not fit its type is refused, not cut.
enum TP_WIDE : unsigned { TP_WIDE_TOP = 0xFFFFFFF0u };
enum TP_SMALL : unsigned char { TP_SMALL_TOP = 255 };
enum class TP_SIGNED : short { LOW = -32768 };

template <class E>
std::string enum_round_trip(std::int32_t stored, E& back) {
    PDB_ARCHIVE_BASE no_archive;
    std::vector<unsigned char> bytes(4);
    std::memcpy(bytes.data(), &stored, 4);
    MEMORY_SEGMENT in(no_archive, true, bytes);
    try {
        PDB_K_ENUM::xfer(in, back);
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

TEST(PersistEnum, FixedUnderlyingTypesTakeTheirOwnValues) {
    TP_WIDE wide{};
    EXPECT_EQ(enum_round_trip(static_cast<std::int32_t>(0xFFFFFFF0u), wide), "");
    EXPECT_EQ(wide, TP_WIDE_TOP);
    TP_SMALL small{};
    EXPECT_EQ(enum_round_trip(255, small), "");
    EXPECT_EQ(small, TP_SMALL_TOP);
    EXPECT_NE(enum_round_trip(256, small).find("Enumeration value 256 is outside the range 0..255"), std::string::npos);
    EXPECT_NE(enum_round_trip(-1, small).find("Enumeration value -1 is outside the range 0..255"), std::string::npos);
    EXPECT_EQ(small, TP_SMALL_TOP);  // a refused value leaves the member as it was
    TP_SIGNED s{};
    EXPECT_EQ(enum_round_trip(-32768, s), "");
    EXPECT_EQ(s, TP_SIGNED::LOW);
    EXPECT_NE(enum_round_trip(40000, s).find("outside the range -32768..32767"), std::string::npos);
}

// A run of enumerations of every width with other plain members: read at
// once when every value is in its range, each to its own width; a value
// outside is refused as its member would refuse it alone, naming it.
TEST_F(PersistTest, RunsOfEnumerationsTakeEachWidthAndRefuseValuesOutside) {
    TS_ENUM_RUN run;
    run.m_small = TS_SMALL_TOP;
    run.m_wide = TS_WIDE_TOP;
    run.m_signed = TS_SIGNED::LOW;
    run.m_count = -5;
    run.m_colour = TP_BLUE;
    run.m_last = 0x5A;
    ASSERT_TRUE(write_graph(&run));
    const std::vector<unsigned char> payload =
        pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
    // Stream size @0, root tag @4, class @8, then the members 4 bytes each
    // from @12 (m_last: one byte @32).
    ASSERT_GT(payload.size(), 33u);
    struct ROW {
        const char* what;
        std::size_t at;
        std::int32_t value;
        const char* refusal;  // null: read back
    };
    const ROW rows[] = {
        {"as written", 12, 255, nullptr},
        {"small at its lowest", 12, 0, nullptr},
        {"small beyond its byte", 12, 256, "Enumeration value 256 is outside the range 0..255 of its type (member m_small,"},
        {"wide at its top", 16, static_cast<std::int32_t>(0xFFFFFFF0u), nullptr},
        {"signed beyond 16 bits", 20, 40000, "outside the range -32768..32767 of its type (member m_signed,"},
        {"signed at its top", 20, 32767, nullptr},
        {"colour beyond its range", 28, 3, "Enumeration value 3 is outside the range 0..2 of its type (member m_colour,"},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<unsigned char> patched = payload;
        std::memcpy(&patched[r.at], &r.value, 4);
        write_file(m_path, pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", patched, true));
        if (r.refusal) {
            const std::string text = read_failure<TS_ENUM_RUN>(read_file(m_path));
            EXPECT_NE(text.find(r.refusal), std::string::npos) << text;
            continue;
        }
        std::unique_ptr<TS_ENUM_RUN> back(read_back<TS_ENUM_RUN>(m_path));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(static_cast<int>(back->m_small), r.at == 12 ? r.value : 255);
        EXPECT_EQ(static_cast<unsigned>(back->m_wide), 0xFFFFFFF0u);
        EXPECT_EQ(static_cast<int>(back->m_signed), r.at == 20 ? r.value : -32768);
        EXPECT_EQ(back->m_count, -5);
        EXPECT_EQ(back->m_colour, TP_BLUE);
        EXPECT_EQ(back->m_last, 0x5A);
    }
}

TEST_F(PersistTest, NumberAndBitVectorsMoveTheSameAsBlocksAndOneByOne) {
    struct ROW {
        const char* what;
        bool empty, single;
    };
    const ROW rows[] = {{"empty", true, false}, {"one element each", false, true}, {"several", false, false}};
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        TS_NUMBERS source;
        fill_numbers(source, r.empty, r.single);
        PDB_ARCHIVE_BASE no_archive;
        MEMORY_SEGMENT out(no_archive, false);
        source.serialize(out);
        const std::vector<unsigned char> generic = out.bytes();

        for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
            SCOPED_TRACE(type);
            {
                PDB_ARCHIVE archive(m_path.c_str());
                PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
                ASSERT_TRUE(pdb_write_root(w, &source, 6, type));
            }
            // The root's members follow its new-object tag and class index.
            const std::vector<unsigned char> payload =
                pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
            std::uint32_t stream;
            std::memcpy(&stream, payload.data(), 4);
            ASSERT_GE(stream, 8u);
            EXPECT_EQ(std::vector<unsigned char>(payload.begin() + 12, payload.begin() + 4 + stream), generic);
            TS_NUMBERS* back = read_back<TS_NUMBERS>(m_path);
            ASSERT_NE(back, nullptr);
            expect_same_numbers(*back, source);
            delete back;
        }

        // Element by element, into an object that holds values already.
        MEMORY_SEGMENT in(no_archive, true, generic);
        TS_NUMBERS generic_back;
        generic_back.m_bytes = {9};
        generic_back.m_colours = {TP_RED};
        generic_back.m_word_bits.resize(5, true);
        generic_back.serialize(in);
        EXPECT_EQ(in.left(), 0u);
        expect_same_numbers(generic_back, source);

        // A count beyond the bytes that remain is refused before the vector
        // is sized, element by element too.
        std::vector<unsigned char> huge = generic;
        const std::uint32_t count = PDB_MAX_COLLECTION_SIZE - 1;
        std::memcpy(huge.data(), &count, 4);
        MEMORY_SEGMENT bad(no_archive, true, huge);
        TS_NUMBERS target;
        try {
            target.serialize(bad);
            ADD_FAILURE() << "a count of " << count << " was read";
        } catch (const PDB_DATABASE_EXCEPTION& e) {
            EXPECT_NE(e.text().find("Truncated archive"), std::string::npos) << e.text();
            EXPECT_NE(e.text().find("member m_bytes"), std::string::npos) << e.text();
        }

        // The archive reader failing on the last member releases the object
        // whose vectors it has read (visiting them one by one).
        std::vector<unsigned char> payload =
            pdb_segment_payload(read_file(m_path), PDB_DDB_SEG_BASE::s_segment_info, "");
        std::uint32_t stream;
        std::memcpy(&stream, payload.data(), 4);
        payload[4 + stream - 1] = 2;  // m_tail
        for (bool compress : {false, true}) {
            std::string text = read_failure<TS_NUMBERS>(
                pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", payload, compress));
            EXPECT_NE(text.find("Bad bool value 2 (member m_tail"), std::string::npos) << text;
        }
    }
}

// The writer copies short runs of bytes itself: strings and bit vectors of
// every short length (and a few longer ones) come back as they were written.
TEST_F(PersistTest, StringsAndBitVectorsOfEveryShortLengthComeBack) {
    for (std::size_t n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        TP_LEAF leaf;
        for (std::size_t i = 0; i < n; ++i) leaf.m_name.push_back(static_cast<char>('A' + (i * 7 + n) % 58));
        ASSERT_TRUE(write_graph(&leaf));
        std::unique_ptr<TP_LEAF> name_back(read_back<TP_LEAF>(m_path));
        ASSERT_NE(name_back, nullptr);
        EXPECT_EQ(name_back->m_name, leaf.m_name);

        // Bit vectors of n words (the last one less a bit).
        TS_NUMBERS numbers;
        const std::uint32_t bits = n == 0 ? 0 : static_cast<std::uint32_t>(n * 32 - 1);
        numbers.m_word_bits.resize(bits);
        for (std::uint32_t i = 0; i < bits; ++i) numbers.m_word_bits.set_value(i, (i * 5 + n) % 3 == 0);
        ASSERT_TRUE(write_graph(&numbers));
        std::unique_ptr<TS_NUMBERS> bits_back(read_back<TS_NUMBERS>(m_path));
        ASSERT_NE(bits_back, nullptr);
        ASSERT_EQ(bits_back->m_word_bits.size(), bits);
        for (std::uint32_t i = 0; i < bits; ++i) ASSERT_EQ(bits_back->m_word_bits.test(i), (i * 5 + n) % 3 == 0) << i;
    }
}

// Archives above 4 MiB are read through mapped buffers (the file's bytes, and
// the inflated payload): big vectors come back whole, stored as they are and
// compressed, and a cut file is refused.
TEST_F(PersistTest, ArchivesAbove4MiBRoundTripAndAreRefusedWhenCut) {
    TS_NUMBERS source;
    fill_numbers(source, false, false);
    // Random words that do not compress (so that the compressed file is also
    // above 4 MiB), and zeros that compress as far as zlib goes.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    source.m_u64s.resize(600000);
    for (std::uint64_t& w : source.m_u64s) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        w = x;
    }
    source.m_bytes.assign(5u << 20, 0);
    source.m_bits.resize(1000001);
    for (unsigned i = 0; i < 1000001; i += 3) source.m_bits.set(i);
    for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
        SCOPED_TRACE(type);
        {
            PDB_ARCHIVE archive(m_path.c_str());
            PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
            ASSERT_TRUE(pdb_write_root(w, &source, 6, type));
        }
        const std::vector<unsigned char> file = read_file(m_path);
        ASSERT_GT(file.size(), std::size_t(4) << 20);
        TS_NUMBERS* back = read_back<TS_NUMBERS>(m_path);
        ASSERT_NE(back, nullptr);
        expect_same_numbers(*back, source);
        // Written again, the object read gives the same file.
        {
            PDB_ARCHIVE archive(m_path.c_str());
            PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
            ASSERT_TRUE(pdb_write_root(w, back, 6, type));
        }
        delete back;
        EXPECT_EQ(read_file(m_path) == file, true);
        // Cut by its last byte, and inside the stored bytes just above 4 MiB.
        for (std::size_t len : {file.size() - 1, (std::size_t(4) << 20) + 4097}) {
            std::string text = read_failure<TS_NUMBERS>(
                std::vector<unsigned char>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(len)));
            EXPECT_NE(text.find("Truncated archive"), std::string::npos) << "cut at " << len << ": " << text;
        }
    }
}

// Once a thread has written a large segment, its next large writes without
// compression go to the file while they are made (the output buffer it keeps
// is large): the file is the one a plain write makes, with segments before
// and after the one written, a larger segment grows the buffer midway, and a
// write that fails or that the file refuses leaves the old file and no
// temporary one.
TEST_F(PersistTest, SegmentsStreamedToTheFileMakeTheFileAPlainWriteMakes) {
    auto numbers = [](std::size_t bytes) {
        std::unique_ptr<TS_NUMBERS> n(new TS_NUMBERS());
        fill_numbers(*n, false, false);
        n->m_bytes.resize(bytes);
        for (std::size_t i = 0; i < bytes; ++i) n->m_bytes[i] = static_cast<unsigned char>(i * 131 + (i >> 12));
        return n;
    };
    const std::unique_ptr<TS_NUMBERS> large = numbers(6u << 20), larger = numbers(13u << 20);
    TS_VEC before, after;
    before.m_s = "before";
    after.m_s = "after";
    auto write = [&](const char* segment, auto* root) {
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, segment, "ddb");
        return pdb_write_root(w, root, 6, CLW_COMPRESSION_NONE);
    };
    auto expect_file = [&](const TS_NUMBERS& b, bool with_others) {
        std::unique_ptr<TS_NUMBERS> rb(read_back<TS_NUMBERS>(m_path, "b"));
        ASSERT_NE(rb, nullptr);
        expect_same_numbers(*rb, b);
        std::unique_ptr<TS_VEC> ra(read_back<TS_VEC>(m_path, "a")), rc(read_back<TS_VEC>(m_path, "c"));
        ASSERT_EQ(ra != nullptr, with_others);
        ASSERT_EQ(rc != nullptr, with_others);
        if (with_others) {
            EXPECT_EQ(ra->m_s, "before");
            EXPECT_EQ(rc->m_s, "after");
        }
        EXPECT_EQ(list_dir(m_dir), std::vector<std::string>{"graph.ddb"});
    };
    // The plain file, written on a thread of its own (which keeps no buffer).
    std::vector<unsigned char> plain;
    std::thread([&] {
        ASSERT_TRUE(write("a", &before));
        ASSERT_TRUE(write("b", large.get()));
        ASSERT_TRUE(write("c", &after));
        plain = read_file(m_path);
    }).join();
    ASSERT_FALSE(plain.empty());
    // Here the first write is plain too, the next ones stream.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(write("b", large.get()));
        EXPECT_EQ(read_file(m_path) == plain, true);
    }
    expect_file(*large, true);
    ASSERT_TRUE(write("b", larger.get()));
    expect_file(*larger, true);

    // The file refuses the bytes.
    std::string text;
    {
        const vxtest::FILE_SIZE_LIMIT small(1u << 20);
        ASSERT_TRUE(small.set());
        try {
            write("b", large.get());
        } catch (const PDB_DATABASE_EXCEPTION& e) {
            text = e.text();
        }
    }
    EXPECT_NE(text.find("Cannot write archive"), std::string::npos) << text;
    expect_file(*larger, true);
    // A damaged segment to keep: the file is written anew, with the one
    // streamed alone.
    std::vector<unsigned char> file = read_file(m_path);
    const std::string kept = "after";
    auto at = std::search(file.begin(), file.end(), kept.begin(), kept.end());
    ASSERT_NE(at, file.end());
    *at ^= 0x20;
    write_file(m_path, file);
    ASSERT_TRUE(write("b", large.get()));
    expect_file(*large, false);
    // A write that fails midway, after the first megabytes of its name (the
    // thread then keeps no buffer).
    TP_NODE* graph = make_graph(false);
    graph->m_name.assign(5u << 20, 'n');
    TP_TRIGGER::s_fail = true;
    EXPECT_THROW(write("b", graph), ERR_MSG_EXCEPTION);
    TP_TRIGGER::s_fail = false;
    delete graph;
    expect_file(*large, false);
}

}  // namespace

// Walks ask the thread for its current writer: the writer of the root being
// moved, and none once the write ends (completed or failed).
namespace {
const PDB_SEGMENT* s_writer_seen = nullptr;
bool s_fail_root = false;
void record_current_writer(PDB_SEGMENT& segment, void*& root) {
    s_writer_seen = pdb_current_writer();
    if (s_fail_root) segment.fail("root refused");
    segment.xfer_pointer(root, nullptr);
}
}  // namespace

TEST_F(PersistTest, TheCurrentWriterIsKnownOnlyWhileItWrites) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed write" : "completed write");
        PDB_ARCHIVE archive(m_path.c_str());
        PDB_SEGMENT_WRITER w(archive, PDB_DDB_SEG_BASE::s_segment_info, "", "ddb");
        void* root = nullptr;
        s_writer_seen = nullptr;
        s_fail_root = fail;
        EXPECT_EQ(pdb_current_writer(), nullptr);
        if (fail) EXPECT_THROW(pdb_write_ptr(w, &record_current_writer, root, 6, CLW_COMPRESSION_NONE),
                               PDB_DATABASE_EXCEPTION);
        else EXPECT_TRUE(pdb_write_ptr(w, &record_current_writer, root, 6, CLW_COMPRESSION_NONE));
        EXPECT_EQ(s_writer_seen, &w);
        EXPECT_EQ(pdb_current_writer(), nullptr);
    }
    s_fail_root = false;
}
