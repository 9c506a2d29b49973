// Repacking a memory block's initial contents from its atoms' logical layouts
// into the block's physical layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startupopts.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_ram_util.h"

namespace {

using ramtest::ATOM;
using ramtest::NETLIST_OF_ATOMS;
using ramtest::RECORD;

// 20480 bits hold 40 literals of 512 words or 20 literals of 1024 words, so modes 40 and 20 give
// results of the same size, while mode 32 gives only 512 * 32 = 16384.
constexpr int CAPACITY = 20480;

template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// Contents whose bit (literal i, word w) is set when (i * 7 + w * 3 + salt) % 5 < 2.
bool bit_of(unsigned literal, unsigned word, unsigned salt) { return (literal * 7 + word * 3 + salt) % 5 < 2; }

// The words of one literal lie next to each other: literal i, word w is bit i * depth + w, so in a
// 2 x 1024 atom literal 1 starts at bit 1024.
VTL_BOOL_VECTOR contents(unsigned width, unsigned depth, unsigned salt) {
    VTL_BOOL_VECTOR v(width * depth);
    for (unsigned i = 0; i < width; ++i)
        for (unsigned w = 0; w < depth; ++w)
            if (bit_of(i, w, salt)) v.set(i * depth + w);
    return v;
}

// A RAM atom of one data width mode, content view port A.
ATOM& ram(NETLIST_OF_ATOMS& netlist, unsigned id, int z, int physical, int mode, int width, int depth, unsigned salt) {
    ATOM& atom = netlist.add(id, z);
    // Both ports get the same width and mode, but only port A gets an address range. A test that
    // views port B has to set that port's range itself.
    atom.width(0, width, mode).width(1, width, mode).addresses(0, 0, depth - 1).physical(physical).view(0);
    // The salt tells atoms apart in the merged result. Salts that differ by a multiple of 5 give
    // the same pattern, so the atoms of one test need different remainders.
    atom.content = contents(static_cast<unsigned>(width), static_cast<unsigned>(depth), salt);
    return atom;
}

// Every bit of the result: literal k of a side at k * D + P holds the atom's
// literal, the rest 0.
struct EXPECTED_SLICE {
    unsigned first_literal;  // in the block
    unsigned width;
    // Words the atom holds for each literal. This may be less than depth, and the words above it
    // must then read 0.
    unsigned logical_depth;
    unsigned depth;   // D
    unsigned offset;  // P
    unsigned salt;
};

void expect_layout(const VTL_BOOL_VECTOR& got, uint32_t size, const std::vector<EXPECTED_SLICE>& slices) {
    ASSERT_EQ(size, got.size());
    VTL_BOOL_VECTOR want(size);
    for (const EXPECTED_SLICE& s : slices)
        for (unsigned i = 0; i < s.width; ++i)
            for (unsigned w = 0; w < s.logical_depth; ++w)
                if (bit_of(i, w, s.salt)) want.set((s.first_literal + i) * s.depth + s.offset + w);
    for (uint32_t b = 0; b < size; ++b) ASSERT_EQ(want.test(b), got.test(b)) << "bit " << b;
}

struct RepackTest : testing::Test {
    NETLIST_OF_ATOMS netlist;
    // Starts with 3 bits, a size no repack here produces, so that contents left alone can be told
    // from contents rewritten.
    VTL_BOOL_VECTOR result = VTL_BOOL_VECTOR(3);
    void repack(const std::vector<unsigned>& atoms) {
        RECORD record(netlist, "mm_m20k", atoms);
        U2B2_RAM_UTIL::pre_process_memory_initialization(record.config(), CAPACITY, result);
    }
};

TEST_F(RepackTest, OneX40AtomOnPortA) {
    ram(netlist, 1, 0, 0, 40, 40, 512, 0);
    repack({1});
    expect_layout(result, 20480, {{0, 40, 512, 512, 0, 0}});
}

TEST_F(RepackTest, Mode32SlicesAtTheirZ) {
    // Two slices of width 16 in mode 32: the second at z 1 starts at literal 16.
    ram(netlist, 1, 0, 0, 32, 16, 512, 1);
    ram(netlist, 2, 1, 0, 32, 16, 512, 2);
    repack({1, 2});
    expect_layout(result, 512 * 32, {{0, 16, 512, 512, 0, 1}, {16, 16, 512, 512, 0, 2}});
}

TEST_F(RepackTest, PackedPairInMode20) {
    ram(netlist, 1, 0, 0, 20, 20, 512, 3);
    // Physical port 1 fills the upper half, from bit 20 * 512 = 10240. Literal 19 of this atom
    // starts at 19 * 512 + 10240 = 19968 and ends exactly at 20480.
    ram(netlist, 2, 20, 1, 20, 20, 512, 4);
    repack({1, 2});
    expect_layout(result, 20480, {{0, 20, 512, 512, 0, 3}, {0, 20, 512, 512, 10240, 4}});
}

// Literal 1 starts at bit 512, not 300, because literals are spaced by the physical depth. Bits
// 300 to 511 and 812 to 1023 stay 0.
TEST_F(RepackTest, ShallowAtomLeavesTheRestOfEachLiteralClear) {
    ram(netlist, 1, 0, 0, 40, 2, 300, 5);
    repack({1});
    expect_layout(result, 20480, {{0, 2, 300, 512, 0, 5}});
}

TEST_F(RepackTest, ContentViewOfPortBGivesTheGeometry) {
    ATOM& atom = ram(netlist, 1, 0, 0, 40, 1, 512, 6);
    // The view moves to port B, whose 2 x 1024 shape in mode 20 replaces port A's 1 x 512 in mode
    // 40. The content is rebuilt because ram() sized it for port A.
    atom.width(1, 2, 20).addresses(1, 0, 1023).view(1);
    atom.content = contents(2, 1024, 6);
    repack({1});
    expect_layout(result, 1024 * 20, {{0, 2, 1024, 1024, 0, 6}});
}

TEST_F(RepackTest, PortBAtomsAloneStayInsideTheResult) {
    // Was: 10240 bits, and port B's literals written from bit 10240 on.
    ram(netlist, 1, 20, 1, 20, 1, 512, 7);
    ram(netlist, 2, 21, 1, 20, 1, 512, 8);
    repack({1, 2});
    expect_layout(result, 20480, {{0, 1, 512, 512, 10240, 7}, {1, 1, 512, 512, 10240, 8}});
}

TEST_F(RepackTest, PortBSlicesCountFromTheirSmallestZ) {
    // Port-B atoms all above z 40: the first is slice 0 (was z - 40).
    ram(netlist, 1, 0, 0, 20, 1, 512, 9);
    // z 43 comes before z 42 in the list, yet 42 is the smallest and takes literal 0, while 43
    // takes literal 43 - 42 = 1.
    ram(netlist, 2, 43, 1, 20, 1, 512, 10);
    ram(netlist, 3, 42, 1, 20, 1, 512, 11);
    repack({1, 2, 3});
    expect_layout(result, 20480,
                  {{0, 1, 512, 512, 0, 9}, {1, 1, 512, 512, 10240, 10}, {0, 1, 512, 512, 10240, 11}});
}

TEST_F(RepackTest, UnknownModeOrEmptyRecordLeavesTheContents) {
    const std::string before = result.to_string();
    repack({});
    EXPECT_EQ(before, result.to_string());
    // A valid atom comes first, so the equal contents afterwards show that the modes of the record
    // are checked before the result is changed.
    ram(netlist, 1, 0, 0, 40, 40, 512, 0);
    ram(netlist, 2, 1, 0, 3, 1, 512, 0);
    EXPECT_EQ("Unexpected RAM data width mode 3", error_of([&] { repack({1, 2}); }));
    EXPECT_EQ(before, result.to_string());
    // A mode-0 record has no size.
    NETLIST_OF_ATOMS zero;
    ram(zero, 5, 0, 0, 0, 1, 4, 0);
    RECORD record(zero, "mm_m20k", {5});
    U2B2_RAM_UTIL::pre_process_memory_initialization(record.config(), CAPACITY, result);
    EXPECT_EQ(before, result.to_string());
}

TEST(RamSetMif, CopiesOneLiteralAndChecksTheWholeRange) {
    VTL_BOOL_VECTOR old_content(8);
    old_content = "11010110";  // literal 1 (depth 4): bits 4..7 = 1101 read from bit 7 down
    VTL_BOOL_VECTOR content(16);
    // Reads bits 4 to 7 and writes them from bit 1 * 6 + 2 = 8 to 11. The string shows the highest
    // bit first, hence four zeros, then 1101, then eight zeros.
    U2B2_RAM_UTIL::set_mif(content, 1, old_content, 1, 2, 4, 6);
    EXPECT_EQ("0000110100000000", content.to_string());
    // In the first case the write would end at 1 * 512 + 256 + 512 = 1280, past 1024. In the
    // second the source would have to reach (1 + 1) * 8 = 16 bits but has 8. For new_literal -1
    // the sum is 0, so a test of the sum alone would let it through, and the sign has to be
    // refused too. An empty vector on either side is no error, whatever the literals are.
    const struct {
        uint32_t content_bits, old_bits;
        int new_literal, old_literal, offset, logical_depth, depth;
        const char* error;
    } cases[] = {
        // new_literal x logical_depth fits, the written range does not (was a write past the end).
        {1024, 1024, 1, 0, 256, 512, 512, "content.size() >= (unsigned)(new_literal * depth + offset + logical_depth)"},
        {16, 8, 0, 1, 0, 8, 8, "old_content.size() >= (unsigned) end"},
        {16, 8, -1, 0, 0, 4, 4, "content.size() >= (unsigned)(new_literal * depth + offset + logical_depth)"},
        {0, 8, 5, 0, 0, 4, 4, ""},
        {16, 0, 1, 9, 0, 4, 4, ""},
    };
    for (const auto& c : cases) {
        VTL_BOOL_VECTOR to(c.content_bits), from(c.old_bits);
        const std::string before = to.to_string();
        EXPECT_EQ(c.error, error_of([&] {
                      U2B2_RAM_UTIL::set_mif(to, c.new_literal, from, c.old_literal, c.offset, c.logical_depth,
                                             c.depth);
                  }));
        EXPECT_EQ(before, to.to_string());
    }
}

TEST(RamRepackDebug, TraceAndDumpsUnderTheSwitch) {
    cfg_test_set_value("u2b2_ram_block_debug", "on");
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the previous one must be put back before lines goes
    // out of scope.
    MSG_DEBUG_SINK previous =
        msg_set_debug_sink([&](const char*, int, const std::string& text) { lines.push_back(text); });
    NETLIST_OF_ATOMS netlist;
    ATOM& atom = netlist.add(1, 0);
    atom.width(0, 1, 40).width(1, 1, 40).addresses(0, 0, 3).physical(0).view(0);
    atom.content = "1011";
    VTL_BOOL_VECTOR result;
    {
        RECORD record(netlist, "mm_m20k", {1});
        U2B2_RAM_UTIL::pre_process_memory_initialization(record.config(), CAPACITY, result);
    }
    msg_set_debug_sink(previous);
    cfg_test_clear_value("u2b2_ram_block_debug");
    const std::string old_row = std::string(252, '0') + "1011";
    std::vector<std::string> want = {
        "U2B2: entering pre_process_memory_initialization",
        "pre-process, cur_slice_size = 4",
        "pre-process, pack_mode_offset = 0",
        "pre-process, dest_index = 0",
        "pre-process, slice_bus_index = 0",
        "pre-process, slice_data_width = 1",
        "pre-process, first - last = 4",
        "pre-process, new_lit = 0",
        "set_mif, start = 0",
        "set_mif, end = 4",
        "set_mif, old_content_size = 4",
        "set_mif, new_content_size = 20480",
        "set_mif, new_literal = 0",
        "set_mif, logical_depth = 4",
        "pre_process: old_content Row 0:  " + old_row,
        "pre_process: new_content Row 0:  " + old_row,
    };
    // A row prints 256 bits, so 20480 bits fill 80 rows; row 0 is already listed above.
    for (int row = 1; row < 80; ++row)
        want.push_back("pre_process: new_content Row " + std::to_string(row) + ":  " + std::string(256, '0'));
    EXPECT_EQ(want, lines);
}

}  // namespace
