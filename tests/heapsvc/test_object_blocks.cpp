// The blocks of archive-read objects: storage cut from them is distinct and
// aligned, every object is freed one by one in any order and from any
// thread, a block goes back to the heap with its last object, and storage of
// ::operator new passes through the same free.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "heapsvc.h"
#include "vx_test_support.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool BLOCKS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool BLOCKS = false;
#else
constexpr bool BLOCKS = true;
#endif
#else
constexpr bool BLOCKS = true;
#endif

struct OBJECT {
    void* p;
    std::size_t size;
    unsigned char mark;
};

// Sizes as persisted classes have them, one above the quarter block among them.
constexpr std::size_t SIZES[] = {8, 24, 32, 40, 48, 64, 100, 200, 20000};

// `count` objects cut on a thread of their own (its run ends with it), every
// one filled with its own mark; every seventh is taken from ::operator new.
std::vector<OBJECT> make_objects(std::size_t count) {
    std::vector<OBJECT> objects(count);
    std::thread maker([&] {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t size = SIZES[i % (sizeof SIZES / sizeof SIZES[0])];
            void* p = i % 7 == 3 ? ::operator new(size) : mem_object_alloc(size);
            objects[i] = OBJECT{p, size, static_cast<unsigned char>(i * 31 + 1)};
            std::memset(p, objects[i].mark, size);
        }
    });
    maker.join();
    return objects;
}

bool intact(const OBJECT& o) {
    const auto* b = static_cast<const unsigned char*>(o.p);
    return std::all_of(b, b + o.size, [&](unsigned char c) { return c == o.mark; });
}

void free_object(const OBJECT& o) {
    ASSERT_TRUE(intact(o)) << "object of " << o.size << " bytes overwritten";
    mem_object_free(o.p, o.size);
}

enum ORDER { FORWARD, BACKWARD, EVENS_THEN_ODDS, SHUFFLED };
struct PATTERN {
    ORDER order;
    int threads;  // threads that free, each taking every threads-th object
};

std::vector<std::size_t> free_order(ORDER order, std::size_t n) {
    std::vector<std::size_t> at(n);
    for (std::size_t i = 0; i < n; ++i) at[i] = i;
    if (order == BACKWARD) std::reverse(at.begin(), at.end());
    if (order == EVENS_THEN_ODDS)
        std::stable_partition(at.begin(), at.end(), [](std::size_t i) { return i % 2 == 0; });
    if (order == SHUFFLED) std::shuffle(at.begin(), at.end(), std::mt19937(12345));
    return at;
}

class ObjectBlocksFreed : public ::testing::TestWithParam<PATTERN> {};

TEST_P(ObjectBlocksFreed, InAnyOrderFromAnyThreadGivesEveryBlockBack) {
    const PATTERN pattern = GetParam();
    const long before = mem_object_block_count();
    std::vector<OBJECT> objects = make_objects(20000);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(objects[i].p);
        EXPECT_EQ(a % (objects[i].size % 16 ? 8 : 16), 0u) << "object " << i;
    }
    if (BLOCKS)
        EXPECT_GT(mem_object_block_count(), before + 10);
    else
        EXPECT_EQ(mem_object_block_count(), before);
    const std::vector<std::size_t> order = free_order(pattern.order, objects.size());
    if (pattern.threads == 0) {
        for (std::size_t i : order) free_object(objects[i]);
    } else {
        std::vector<std::thread> freers;
        for (int t = 0; t < pattern.threads; ++t)
            freers.emplace_back([&, t] {
                for (std::size_t k = static_cast<std::size_t>(t); k < order.size(); k += pattern.threads)
                    free_object(objects[order[k]]);
            });
        for (std::thread& t : freers) t.join();
    }
    EXPECT_EQ(mem_object_block_count(), before);
}

// threads 0: the test's own thread frees everything.
const PATTERN k_patterns[] = {
    {FORWARD, 0}, {BACKWARD, 0}, {EVENS_THEN_ODDS, 0}, {SHUFFLED, 0},
    {FORWARD, 1}, {SHUFFLED, 1}, {EVENS_THEN_ODDS, 4}, {SHUFFLED, 4},
};
INSTANTIATE_TEST_SUITE_P(Patterns, ObjectBlocksFreed, ::testing::ValuesIn(k_patterns), vxtest::CASE_INDEX_NAME());

// Freed in the order they were cut, the blocks go back one by one as their
// last objects go, not all at the end.
TEST(ObjectBlocks, ABlockGoesBackWithItsLastObject) {
    if (!BLOCKS) GTEST_SKIP() << "every object takes ::operator new under AddressSanitizer";
    const long before = mem_object_block_count();
    std::vector<void*> objects(16384);
    std::thread maker([&] {
        for (void*& p : objects) p = mem_object_alloc(64);
    });
    maker.join();
    const long blocks = mem_object_block_count() - before;
    ASSERT_GE(blocks, 8);
    std::vector<long> counts;
    for (void* p : objects) {
        mem_object_free(p, 64);
        counts.push_back(mem_object_block_count() - before);
    }
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
    EXPECT_LE(counts[objects.size() / 2], blocks / 2 + 1);
    EXPECT_EQ(counts.back(), 0);
}

// The run of a thread keeps its current block while objects cut from it are
// freed; the block goes back when the run ends, and a new run starts after.
TEST(ObjectBlocks, TheCurrentBlockStaysUntilTheRunEnds) {
    if (!BLOCKS) GTEST_SKIP() << "every object takes ::operator new under AddressSanitizer";
    mem_object_end_thread_run();
    const long before = mem_object_block_count();
    std::vector<void*> objects;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) objects.push_back(mem_object_alloc(48));
        EXPECT_EQ(mem_object_block_count(), before + 1);
        for (void* p : objects) mem_object_free(p, 48);
        objects.clear();
        EXPECT_EQ(mem_object_block_count(), before + 1);
    }
    mem_object_end_thread_run();
    EXPECT_EQ(mem_object_block_count(), before);
    void* again = mem_object_alloc(48);
    EXPECT_EQ(mem_object_block_count(), before + 1);
    mem_object_end_thread_run();
    EXPECT_EQ(mem_object_block_count(), before + 1);  // `again` still holds it
    mem_object_free(again, 48);
    EXPECT_EQ(mem_object_block_count(), before);
}

// Threads cutting objects while others free objects of the same blocks.
TEST(ObjectBlocks, ThreadsCutAndFreeAtOnce) {
    const long before = mem_object_block_count();
    constexpr int THREADS = 4, PER_THREAD = 30000;
    std::vector<std::atomic<void*>> handoff(THREADS * PER_THREAD);
    for (auto& h : handoff) h.store(nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // Cut into slots of this thread, free the slots of the next one.
            const int next = (t + 1) % THREADS;
            int freed = 0;
            for (int i = 0; i < PER_THREAD; ++i) {
                void* p = mem_object_alloc(32);
                std::memset(p, t, 32);
                handoff[t * PER_THREAD + i].store(p, std::memory_order_release);
                for (; freed < PER_THREAD; ++freed) {
                    void* q = handoff[next * PER_THREAD + freed].exchange(nullptr, std::memory_order_acquire);
                    if (!q) break;
                    EXPECT_EQ(static_cast<unsigned char*>(q)[31], next);
                    mem_object_free(q, 32);
                }
            }
        });
    for (std::thread& t : threads) t.join();
    for (auto& h : handoff)
        if (void* p = h.exchange(nullptr)) mem_object_free(p, 32);
    EXPECT_EQ(mem_object_block_count(), before);
}

}  // namespace
