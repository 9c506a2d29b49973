// The storage of the records that a count line makes: objects made in the
// room reserved lie in the block and end in place, the ones past it come
// from the heap and end by delete; each ends exactly once.
#include <gtest/gtest.h>

#include <vector>

#include "dev_object_block.h"

namespace {

int g_alive = 0;

template <int BYTES>
struct COUNTED {
    explicit COUNTED(int v) : value(v) { ++g_alive; }
    ~COUNTED() { --g_alive; }
    int value;
    char fill[BYTES];
};

struct BLOCK_CASE {
    const char* name;
    std::vector<unsigned> reserves;  // one reserve() call each, before make() is called `makes` times
    unsigned makes;
    unsigned in_block;  // of the objects made, those that lie in the block
};

template <class T>
void run_case(const BLOCK_CASE& c) {
    SCOPED_TRACE(c.name);
    {
        DEV_OBJECT_BLOCK<T> block;
        for (unsigned n : c.reserves) block.reserve(n);
        std::vector<T*> made;
        for (unsigned i = 0; i < c.makes; ++i) made.push_back(block.make(static_cast<int>(i)));
        unsigned held = 0;
        for (unsigned i = 0; i < c.makes; ++i) {
            EXPECT_EQ(static_cast<int>(i), made[i]->value);
            held += block.holds(made[i]);
        }
        EXPECT_EQ(c.in_block, held);
        EXPECT_EQ(static_cast<int>(c.makes), g_alive);
        T outside(-1);
        EXPECT_FALSE(block.holds(&outside));
        // Ended in another order than made.
        for (unsigned i = c.makes; i-- > 0;) block.destroy(made[i]);
        EXPECT_EQ(1, g_alive);
    }
    EXPECT_EQ(0, g_alive);
}

const BLOCK_CASE k_cases[] = {
    {"nothing reserved: every object on the heap", {}, 3, 0},
    {"room for all", {5}, 5, 5},
    {"room for some", {2}, 5, 2},
    {"two reserves", {2, 3}, 5, 5},
    {"room left over", {10}, 4, 4},
    {"an empty reserve", {0}, 2, 0},
};

TEST(ObjectBlock, SmallObjectsShareAChunk) {
    for (const BLOCK_CASE& c : k_cases) run_case<COUNTED<8>>(c);
}

// Objects larger than a chunk's bytes: one object a chunk.
TEST(ObjectBlock, LargeObjectsTakeAChunkEach) {
    for (const BLOCK_CASE& c : k_cases) run_case<COUNTED<100000>>(c);
}

// Many objects over several chunks, asked for out of order.
TEST(ObjectBlock, ManyObjectsOverSeveralChunks) {
    {
        DEV_OBJECT_BLOCK<COUNTED<1000>> block;
        block.reserve(1000);
        std::vector<COUNTED<1000>*> made;
        for (int i = 0; i < 1000; ++i) made.push_back(block.make(i));
        for (int i = 999; i >= 0; i -= 7) EXPECT_TRUE(block.holds(made[i]));
        for (int i = 0; i < 1000; i += 2) block.destroy(made[i]);
        for (int i = 1; i < 1000; i += 2) block.destroy(made[i]);
        EXPECT_EQ(0, g_alive);
        // Released storage takes new reserves.
        block.release();
        block.reserve(1);
        COUNTED<1000>* again = block.make(7);
        EXPECT_TRUE(block.holds(again));
        block.destroy(again);
    }
    EXPECT_EQ(0, g_alive);
}

}  // namespace
