// The M20K memory rows read back to the words they came from: memory atoms
// with known words go through the translator (the repacking of their
// contents and the row placement) into the sample device's memory block, and
// every row bit is decoded to the memory, word and bit it holds. Each data
// bit of each memory must come back exactly once and hold its value; row
// bits of no word stay 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "devcore_test_support.h"
#include "dev_device.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_memory_tables.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_ram_util.h"
#include "u2b2_xj_m20k_ibr.h"
#include "u2b2_xj_m20k_translator_module.h"

namespace {

using devtest::internal_error_of;
using ramtest::ATOM;
using ramtest::NETLIST_OF_ATOMS;
using ramtest::RECORD;

const char* const BLOCK = "mm_m20k_x1_y1";

// A memory: `width` data bits per word (at most 40), `depth` words.
struct MEMORY {
    int width = 0;
    int depth = 0;
    std::vector<uint64_t> words;
    bool bit(int word, int b) const { return ((words[static_cast<std::size_t>(word)] >> b) & 1) != 0; }
};

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Words of a seed's own pattern: no two memories of different seeds match.
MEMORY random_memory(int width, int depth, uint64_t seed) {
    MEMORY m;
    m.width = width;
    m.depth = depth;
    const uint64_t mask = (1ull << width) - 1;
    for (int a = 0; a < depth; ++a) m.words.push_back(mix(seed * 100003 + static_cast<uint64_t>(a)) & mask);
    return m;
}

// The contents of data bits [first, first + count) of the memory, literal by
// literal (bit i of word a at i x depth + a), as a memory atom carries them.
VTL_BOOL_VECTOR literals(const MEMORY& m, int first, int count) {
    VTL_BOOL_VECTOR v(static_cast<uint32_t>(count * m.depth));
    for (int i = 0; i < count; ++i)
        for (int a = 0; a < m.depth; ++a)
            if (m.bit(a, first + i)) v.set(static_cast<uint32_t>(i * m.depth + a));
    return v;
}

// An initialised RAM atom in RAM mode `mode` of data width `width` in width
// mode `width_mode` on both ports, on physical port `physical`, holding the
// memory's data bits from `first` on over all its words.
ATOM& memory_atom(NETLIST_OF_ATOMS& netlist, unsigned id, int z, int mode, int width_mode, int physical,
                  const MEMORY& m, int first, int width) {
    ATOM& atom = netlist.add(id, z);
    atom.width(0, width, width_mode).width(1, width, width_mode).physical(physical).view(0).flag(0, mode);
    atom.flag(0, 2).flag(0, 78).flag(1, 78).flag(1, 11).addresses(0, 0, m.depth - 1);
    atom.content = literals(m, first, width);
    return atom;
}

// Where row bits of a width mode come from. A row holds `columns` columns
// of `entries` entries; entry k of column c sits at row bit k x columns +
// order[c]. Within a row of its half, column c's entry k holds bit `bit[k]`
// of the word row x words_per_row + c x column_step + offset[k] (bit -1:
// the entry holds nothing).
struct LAYOUT {
    int entries, columns, words_per_row, column_step;
    std::vector<int> order, bit, offset;
};

LAYOUT layout_of(int w) {
    const bool w40 = w == 32 || w == 40;
    const bool five = w % 5 == 0;
    LAYOUT l;
    l.entries = w40 ? 40 : 20;
    l.columns = w40 ? 4 : 8;
    l.order.assign(w40 ? U2B2_XJ_M20K_ERAM_C40 : U2B2_XJ_M20K_ERAM_C20,
                   (w40 ? U2B2_XJ_M20K_ERAM_C40 : U2B2_XJ_M20K_ERAM_C20) + l.columns);
    // A row carries 160 data bits (128 when every fifth entry is unused),
    // its columns an equal share of its words each.
    l.words_per_row = five ? 160 / w : 128 / w;
    l.column_step = l.words_per_row / l.columns;
    const int32_t* table = five ? (w40 ? U2B2_XJ_M20K_ERAM_T3 : U2B2_XJ_M20K_ERAM_T1)
                                : (w40 ? U2B2_XJ_M20K_ERAM_T4 : U2B2_XJ_M20K_ERAM_T2);
    for (int k = 0; k < l.entries; ++k) {
        const int v = table[k];
        if (v < 0) {
            l.bit.push_back(-1);
            l.offset.push_back(0);
        } else if (w == 32) {
            // The x32 entries count as in the x40 layout, which leaves 16 to
            // 19 unused: 20 to 35 are the word's bits 16 to 31.
            l.bit.push_back(v < 20 ? v : v - 4);
            l.offset.push_back(0);
        } else {
            l.bit.push_back(v % w);
            l.offset.push_back(v / w);
        }
    }
    return l;
}

// Decodes rows [first_row, first_row + row_count) into the memory and checks
// each row bit against it; every data bit of the memory must be met exactly
// once. Returns the number of mismatches (the first few are reported).
int read_back(const std::vector<VTL_BOOL_VECTOR>& rows, int first_row, int row_count, const MEMORY& m,
              const char* half) {
    const LAYOUT l = layout_of(m.width);
    std::vector<int> met(static_cast<std::size_t>(m.width * m.depth), 0);
    int wrong = 0;
    auto report = [&](const std::string& what) {
        if (++wrong <= 6) ADD_FAILURE() << half << ": " << what;
    };
    for (int r = 0; r < row_count; ++r) {
        const VTL_BOOL_VECTOR& row = rows[static_cast<std::size_t>(first_row + r)];
        for (int c = 0; c < l.columns; ++c)
            for (int k = 0; k < l.entries; ++k) {
                const uint32_t at = static_cast<uint32_t>(k * l.columns + l.order[static_cast<std::size_t>(c)]);
                const int b = l.bit[static_cast<std::size_t>(k)];
                const int word = r * l.words_per_row + c * l.column_step + l.offset[static_cast<std::size_t>(k)];
                const bool expected = b >= 0 && word < m.depth && m.bit(word, b);
                if (b >= 0 && word < m.depth) ++met[static_cast<std::size_t>(b * m.depth + word)];
                if (row.test(at) != expected)
                    report("row " + std::to_string(first_row + r) + " bit " + std::to_string(at) + " (word " +
                           std::to_string(word) + " bit " + std::to_string(b) + ")");
            }
    }
    for (int b = 0; b < m.width; ++b)
        for (int a = 0; a < m.depth; ++a) {
            const int n = met[static_cast<std::size_t>(b * m.depth + a)];
            if (n != 1)
                report("word " + std::to_string(a) + " bit " + std::to_string(b) + " in " + std::to_string(n) +
                       " row bits");
        }
    return wrong;
}

int set_bits(const VTL_BOOL_VECTOR& v) {
    int n = 0;
    for (uint32_t i = 0; i < v.size(); ++i) n += v.test(i) ? 1 : 0;
    return n;
}

struct XjM20kRowsReadBack : testing::Test {
    static void SetUpTestSuite() {
        if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        device.reset(DBCM_DEVICE::read_from_pdb(dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2")));
    }
    static void TearDownTestSuite() { device.reset(); }
    void SetUp() override { ASSERT_NE(nullptr, device); }

    // Binds the record's atoms as the creator does, translates it into a
    // fresh chip and returns the block's 128 rows.
    std::vector<VTL_BOOL_VECTOR> translate(RECORD& record) {
        record.config().set_hpath(device->get_path(BLOCK));
        DBCM_SPARSE_CHIP chip(device.get());
        U2B2_XJ_M20K_TRANSLATOR_MODULE translator;
        const std::string error = internal_error_of([&] {
            U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr();
            translator.translate(&record.config(), &chip);
        });
        EXPECT_EQ("", error);
        std::vector<VTL_BOOL_VECTOR> rows;
        DBCM_INSTANCE& inst = chip.get_instance(device->get_path(BLOCK));
        for (const char* name : U2B2_XJ_M20K_ERAM_ROWS) rows.push_back(inst.get_bitvec(BCM_SYMBOL(name)));
        return rows;
    }

    static std::unique_ptr<DBCM_DEVICE> device;
};

std::unique_ptr<DBCM_DEVICE> XjM20kRowsReadBack::device;

}  // namespace

// An x32 block: 512 words of 32 bits in 128 rows of four words. Bits 16 to
// 19 of each word have row bits of their own: words whose only set bits are
// 16 to 19 reach the rows, and random words (whose bits 16 to 19 differ from
// the next word's bits 0 to 3) read back exactly. Taking the x32 entries 20
// to 35 modulo 32 would drop bits 16 to 19 of every word and repeat the next
// word's bits 0 to 3 in their place.
TEST_F(XjM20kRowsReadBack, X32WordsKeepTheirBitsSixteenToNineteen) {
    MEMORY only_16_to_19;
    only_16_to_19.width = 32;
    only_16_to_19.depth = 512;
    for (int a = 0; a < 512; ++a) only_16_to_19.words.push_back(static_cast<uint64_t>(a % 15 + 1) << 16);
    const struct {
        const char* what;
        MEMORY memory;
    } cases[] = {{"bits 16 to 19 only", only_16_to_19}, {"random words", random_memory(32, 512, 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NETLIST_OF_ATOMS netlist;
        memory_atom(netlist, 1, 0, 3, 32, 0, c.memory, 0, 32);
        RECORD record(netlist, "mm_m20k", {1});
        const std::vector<VTL_BOOL_VECTOR> rows = translate(record);
        ASSERT_EQ(128u, rows.size());
        EXPECT_EQ(0, read_back(rows, 0, 128, c.memory, "x32"));
        int in_rows = 0, in_words = 0;
        for (const VTL_BOOL_VECTOR& row : rows) in_rows += set_bits(row);
        for (uint64_t w : c.memory.words) in_words += __builtin_popcountll(w);
        EXPECT_EQ(in_words, in_rows) << "every set word bit is one set row bit";
    }
}

// One memory filling the block in each width mode: all 128 rows read back
// to its words. In widths 1, 2 and 4 a column holds 16 / w consecutive
// words (a row's 128 data bits over eight columns).
TEST_F(XjM20kRowsReadBack, EveryWidthModeReadsBackToItsWords) {
    for (const int mode : {1, 2, 4, 5, 8, 10, 16, 20, 32, 40}) {
        SCOPED_TRACE("width mode " + std::to_string(mode));
        const int depth = 1 << U2B2_RAM_UTIL::get_address_width_by_data_width_mode(static_cast<unsigned>(mode));
        const MEMORY m = random_memory(mode, depth, static_cast<uint64_t>(mode));
        NETLIST_OF_ATOMS netlist;
        memory_atom(netlist, 1, 0, 3, mode, 0, m, 0, mode);
        RECORD record(netlist, "mm_m20k", {1});
        const std::vector<VTL_BOOL_VECTOR> rows = translate(record);
        ASSERT_EQ(128u, rows.size());
        EXPECT_EQ(0, read_back(rows, 0, 128, m, "block"));
    }
}

// A packed block: a memory on physical port A (one atom) and another on
// physical port B (one atom per data bit, from z = the width mode on), each of half the
// block, with patterns of their own. Rows 0 to 63 read back to port A's
// words, rows 64 to 127 to port B's, in every width mode; port B's memory
// is a little shallower than its half, whose last words stay 0.
TEST_F(XjM20kRowsReadBack, PackedHalvesReadBackToTheirOwnMemories) {
    for (const int mode : {1, 2, 4, 5, 8, 10, 16, 20, 32, 40}) {
        SCOPED_TRACE("width mode " + std::to_string(mode));
        const unsigned d = U2B2_RAM_UTIL::get_address_width_by_data_width_mode(static_cast<unsigned>(mode));
        const int half_depth = 1 << (d - 1);
        const MEMORY a = random_memory(mode, half_depth, 10 + static_cast<uint64_t>(mode));
        const MEMORY b = random_memory(mode, half_depth - 3, 50 + static_cast<uint64_t>(mode));
        NETLIST_OF_ATOMS netlist;
        std::vector<unsigned> ids{1};
        memory_atom(netlist, 1, 0, 4, mode, 0, a, 0, mode);
        for (int i = 0; i < mode; ++i) {
            const unsigned id = 2 + static_cast<unsigned>(i);
            memory_atom(netlist, id, mode + i, 4, mode, 1, b, i, 1);
            ids.push_back(id);
        }
        RECORD record(netlist, "mm_m20k", ids);
        const std::vector<VTL_BOOL_VECTOR> rows = translate(record);
        ASSERT_EQ(128u, rows.size());
        EXPECT_EQ(0, read_back(rows, 0, 64, a, "port A half"));
        MEMORY b_half = b;
        b_half.depth = half_depth;
        b_half.words.resize(static_cast<std::size_t>(half_depth), 0);
        EXPECT_EQ(0, read_back(rows, 64, 64, b_half, "port B half"));
    }
}
