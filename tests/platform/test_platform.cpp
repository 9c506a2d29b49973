// The stand-ins of the outside libraries: what the system relies on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "basicutil.h"
#include "containerkit.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "lockkit.h"
#include "startupopts.h"

// Checks the support libraries one by one: settings, messages, string helpers, hash sizes and
// pools, locks and library loading, and counted allocation. The settings are one table for the
// whole process: cfg_test_load_file and cfg_test_set_value fill it, and the cfg_ getters, the
// debug channel and the library path lookup read it. A test that relies on a missing key or a
// silent debug channel therefore clears the table first. While a MSG_CAPTURE lives, it collects
// posted messages and debug lines for the test to read.
TEST(StartupOpts, ReadsIniFileCaseInsensitivelyWithComments) {
    const char* path = "test_platform.ini";
    {
        // Binary mode keeps the "\r\n" as written, and the inner block closes the file before it
        // is loaded.
        std::ofstream f(path, std::ios::binary);
        f << "# comment\r\nDev_Debug_Path = on\r\nddb_compression_level=4\n  empty_value =\nbad line\n"
             "off_key = off\nnumber_key = 0x10\n";
    }
    ASSERT_TRUE(cfg_test_load_file(path));
    EXPECT_TRUE(cfg_is_on("dev_debug_path"));
    EXPECT_TRUE(cfg_is_on("DEV_DEBUG_PATH"));
    // The default is true on purpose: false can only come from the word "off" in the file.
    EXPECT_FALSE(cfg_is_on("off_key", true));
    EXPECT_TRUE(cfg_is_on("missing", true));
    EXPECT_FALSE(cfg_is_on("missing"));
    // The default 9 differs from the 4 in the file, so the result shows which of the two was used.
    EXPECT_EQ(cfg_get_int_value("ddb_compression_level", 9), 4);
    EXPECT_EQ(cfg_get_int_value("number_key", 9), 9);  // not decimal: default
    EXPECT_TRUE(cfg_key_exists("empty_value"));
    // A key with nothing after the '=' is present with an empty value, so the default "x" is not
    // used.
    EXPECT_EQ(cfg_get_value("empty_value", "x"), "");
    // A line without '=' sets no key, and it does not make the load fail either.
    EXPECT_FALSE(cfg_key_exists("bad line"));
    std::remove(path);
}

// Only a line whose first non-blank character is '#' is a comment: a '#'
// after a key or a value is text of that key or value (a path or a value may
// hold one), as docs/configuration.md tells the reader.
TEST(StartupOpts, OnlyWholeLinesAreComments) {
    struct CASE {
        const char* line;
        const char* key;    // the key the line sets, or null for none
        const char* value;  // its value
    };
    // Blanks around key and value are dropped, those inside are kept: "X   # the db" keeps its
    // three. The two comment lines come before the case that sets device_db_path, so no earlier
    // round can have set that key.
    const CASE cases[] = {
        {"# device_db_path = commented", nullptr, nullptr},
        {"   \t# device_db_path = indented comment", nullptr, nullptr},
        {"device_db_path = X   # the db", "device_db_path", "X   # the db"},
        {"dev_debug_migration = on # trailing", "dev_debug_migration", "on # trailing"},
        {"u2b2_module_disable = lab#m20k", "u2b2_module_disable", "lab#m20k"},
        {"debug_level =#2", "debug_level", "#2"},
        {"odd#key = 1", "odd#key", "1"},
    };
    const char* path = "test_platform_comments.ini";
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.line);
        {
            std::ofstream f(path, std::ios::binary);
            f << c.line << "\n";
        }
        ASSERT_TRUE(cfg_test_load_file(path));
        if (c.key == nullptr) {
            EXPECT_FALSE(cfg_key_exists("device_db_path"));
            // Nor may the line end up as a key that begins with the '#'.
            EXPECT_FALSE(cfg_key_exists("# device_db_path"));
        } else {
            EXPECT_TRUE(cfg_key_exists(c.key));
            EXPECT_EQ(cfg_get_value(c.key, "absent"), c.value);
        }
    }
    // A '#' after an on/off word leaves a word that is neither: the default holds.
    {
        std::ofstream f(path, std::ios::binary);
        f << "dev_debug_migration = on # trailing\n";
    }
    ASSERT_TRUE(cfg_test_load_file(path));
    // Asking with both defaults shows that the value counts as neither on nor off: the answer
    // follows the default each time.
    EXPECT_FALSE(cfg_is_on("dev_debug_migration"));
    EXPECT_TRUE(cfg_is_on("dev_debug_migration", true));
    std::remove(path);
    // Keys loaded here would otherwise stay set for later tests in the same process.
    cfg_test_clear_all();
}

TEST(StartupOpts, TestFunctionsSetAndClear) {
    cfg_test_clear_all();
    EXPECT_FALSE(cfg_is_on("u2b2_module_disable"));
    // Set in upper case and read in lower case: key case does not matter here either, while the
    // value comes back unchanged.
    cfg_test_set_value("U2B2_MODULE_DISABLE", "lab m20k");
    EXPECT_EQ(cfg_get_value("u2b2_module_disable"), "lab m20k");
    cfg_test_clear_value("u2b2_module_disable");
    EXPECT_FALSE(cfg_key_exists("u2b2_module_disable"));
}

TEST(DiagPost, InternalErrorCarriesTextTagFileAndLine) {
    try {
        MSG_INTERNAL_ERROR::reportf("DEV", "dev_archive", 42, "Failed obtaining data for part %s", "X1");
        // Reached only if reportf returns; it has to leave by the exception.
        FAIL() << "report returned";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_STREQ(e.what(), "Failed obtaining data for part X1");
        EXPECT_EQ(e.module_tag(), "DEV");
        EXPECT_EQ(e.file(), "dev_archive");
        EXPECT_EQ(e.line(), 42);
        MSG_CAPTURE cap;
        // Throwing and posting are separate steps, so the capture has to exist before this call.
        e.post();
        ASSERT_EQ(cap.posted().size(), 1u);
        EXPECT_EQ(cap.posted()[0].type, MSG_POST_ERROR);
        // Searched for, not compared whole, since the posted text may hold more than the message.
        EXPECT_NE(cap.posted()[0].text.find("Failed obtaining data for part X1"), std::string::npos);
    }
    // A failed VX_ASSERT leaves by the same exception type, so one handler covers both.
    EXPECT_THROW(VX_ASSERT(2 < 1), ERR_MSG_EXCEPTION);
}

TEST(DiagPost, DebugChannelGoesToSinkOrByIniLevel) {
    cfg_test_clear_all();
    {
        MSG_CAPTURE cap;
        // The last argument looks like a format but is data: it must come out as "%s%n" and not be
        // formatted a second time.
        EXPECT_TRUE(msg_local_debug("DEV", MSG_D_LEVEL_2, "Syntax error in file %s, line %d: %s", "a.txt", 3, "%s%n"));
        ASSERT_EQ(cap.debug_lines().size(), 1u);
        EXPECT_EQ(cap.debug_lines()[0], "Syntax error in file a.txt, line 3: %s%n");
    }
    // With the capture gone and no debug_level set, the line has nowhere to go, which the false
    // reports.
    EXPECT_FALSE(msg_local_debug("DEV", MSG_D_LEVEL_2, "quiet"));
    cfg_test_set_value("debug_level", "2");
    EXPECT_TRUE(msg_local_debug("DEV", MSG_D_LEVEL_2, "to stderr"));
}

TEST(BasicUtil, StringHelpers) {
    EXPECT_EQ(gen_stricmp("NONE", "none"), 0);
    EXPECT_LT(gen_stricmp("abc", "abd"), 0);
    EXPECT_NE(gen_strcmp("a", "A"), 0);
    std::string s = "mux_In0";
    gen_toupper(s);
    EXPECT_EQ(s, "MUX_IN0");
    int v = 0;
    // Blanks around the number are accepted; trailing letters, an empty text and a value too large
    // for an int are refused.
    EXPECT_TRUE(gen_atoi(" -12 ", v));
    EXPECT_EQ(v, -12);
    EXPECT_FALSE(gen_atoi("12x", v));
    EXPECT_FALSE(gen_atoi("99999999999", v));
    EXPECT_FALSE(gen_atoi("", v));
    EXPECT_TRUE(gen_is_empty_string(" \t"));
    std::string t = " \t a b \r\n";
    gen_remove_leading_and_trailing_white_spaces(t);
    EXPECT_EQ(t, "a b");
    // 2053 is the first prime not below 2042.
    EXPECT_EQ(gen_hash_next_size(2042), 2053u);
    // The trailing slash is cut off. The path is kept beyond this call, so later code in the
    // process sees it too.
    gen_set_device_db_fullpath("/tmp/ddb/");
    EXPECT_EQ(gen_get_device_db_fullpath(), "/tmp/ddb");
}

TEST(ContainerKit, SizingRules) {
    // Half as much again on 4000000000 is 6000000000, more than 32 bits hold, so the last value
    // checks that a size does not wrap round to a small one.
    for (unsigned n : {1u, 2u, 48u, 65u, 1000u, 4000000000u}) {
        EXPECT_GE(vtl_hash_50_percent_increase_size(n), n);
        // Strict growth is asked for except at the largest value, where any result above zero will
        // do.
        EXPECT_GT(vtl_hash_lite_50_percent_increase_size(n), n < 4000000000u ? n : 0u);
        EXPECT_GE(vtl_hash_lite_get_next_prime(n), n);
    }
    // 65 is 5 * 13 and 66 is even, so 67 is the next prime after 64.
    EXPECT_EQ(vtl_hash_lite_get_next_prime(64), 67u);
    EXPECT_NE(vtl_hash_load_factor_to_resize.m_numerator, 0);
    EXPECT_NE(vtl_hash_load_factor_to_resize.m_denominator, 0);
}

TEST(ContainerKit, MemPoolGivesDistinctAlignedStorage) {
    VTL_MEM_POOL pool({4, 256, 4096, 4, 7});
    std::set<void*> seen;
    // These are 160000 bytes in all, more than one chunk takes, which the chunk count at the end
    // confirms.
    for (int i = 0; i < 10000; ++i) {
        void* p = pool.allocate(16);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void*), 0u);
        // insert reports false for an address seen before, so a block handed out twice fails here.
        EXPECT_TRUE(seen.insert(p).second);
        *static_cast<long*>(p) = i;
    }
    EXPECT_GT(pool.chunk_count(), 1u);
}

// The chunks in the order they were filled and the bytes handed out of each
// give back every block in the order it was handed out, also where the
// largest chunk is no multiple of the block (its tail is left unused).
TEST(ContainerKit, MemPoolWalksItsBlocksInTheOrderHandedOut) {
    // Neither size is a multiple of the 24-byte stride: 4096 bytes have room for at most 170
    // blocks with 16 bytes over, 100 bytes for four with 4 over.
    for (unsigned max_chunk : {4096u, 100u}) {
        VTL_MEM_POOL pool({8, 3, max_chunk, 2, 7});
        const std::size_t stride = pool.stride(20);
        EXPECT_EQ(stride, 24u);
        std::vector<const char*> handed;
        for (int i = 0; i < 200; ++i) handed.push_back(static_cast<const char*>(pool.allocate(20)));
        ASSERT_GT(pool.chunk_count(), 2u);
        std::vector<const char*> walked;
        pool.for_each_handed([&](const char* begin, std::size_t bytes) {
            // Steps by the stride and not by the 20 bytes asked for, and stops before a tail too
            // short for a block.
            for (std::size_t at = 0; at + stride <= bytes; at += stride) walked.push_back(begin + at);
        });
        EXPECT_EQ(walked, handed) << max_chunk;
    }
    // A pool that has handed out nothing must not call back at all.
    VTL_MEM_POOL empty({8, 3, 4096, 2, 7});
    int calls = 0;
    empty.for_each_handed([&](const char*, std::size_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Pools made and dropped in turn (their chunks are reused by the thread's
// next pools): the storage of live pools never overlaps, with chunks of
// several sizes and pools that grow past their first chunk.
TEST(ContainerKit, MemPoolsMadeAndDroppedInTurnNeverShareStorage) {
    // Every cell of a pool holds the pool's tag, so a cell with another value has been written
    // through a different pool.
    struct LIVE {
        std::unique_ptr<VTL_MEM_POOL> pool;
        std::vector<long*> cells;
        long tag;
    };
    // The fixed seed gives the same run of pools each time, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<LIVE> live;
    long next_tag = 1;
    auto check_and_drop = [&](std::size_t i) {
        for (long* c : live[i].cells) ASSERT_EQ(*c, live[i].tag);
        // Erasing the entry destroys its pool, which frees the chunks for the pools made next.
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (int step = 0; step < 3000; ++step) {
        // Makes a pool about two times in three while fewer than 24 live, and always when none
        // does.
        if (live.size() < 24 && (live.empty() || rng() % 3 != 0)) {
            // Even the smallest block has to hold a long, since the tag is written into each one.
            const unsigned sizes[] = {8, 16, 40, 64};
            const unsigned size = sizes[rng() % 4];
            LIVE l{std::make_unique<VTL_MEM_POOL>(VTL_MEM_POOL_SETUP_TABLE{4, rng() % 2 ? 512u : 16u, 4096, 4, 7}),
                   {}, next_tag++};
            // Up to 299 blocks of up to 64 bytes, which is 19136 bytes, take a pool past its first
            // chunk; 0 gives a pool that is never used.
            const int n = static_cast<int>(rng() % 300);
            for (int k = 0; k < n; ++k) {
                long* c = static_cast<long*>(l.pool->allocate(size));
                *c = l.tag;
                l.cells.push_back(c);
            }
            live.push_back(std::move(l));
        } else {
            // The list is not empty here, as an empty one takes the branch above, so the remainder
            // is defined.
            check_and_drop(rng() % live.size());
        }
    }
    while (!live.empty()) check_and_drop(live.size() - 1);
}

TEST(LockKit, MutexAndLibraryLoading) {
    THR_MUTEX m = thr_mutex_create();
    thr_mutex_lock(m);
    thr_mutex_unlock(m);
    thr_mutex_destroy(m);

    // A failed load gives null and leaves its reason for thr_drl_get_error.
    EXPECT_EQ(thr_drl_load("no_such_library_here"), nullptr);
    EXPECT_STRNE(thr_drl_get_error(), "");
    // A bare name resolves next to lockkit itself, never through a search path.
    std::string p = thr_drl_resolve_path("vx_startupopts");
    // A path with a slash in it is opened as given; the system loader searches its directories
    // only for bare names.
    EXPECT_EQ(p.rfind('/') != std::string::npos, true);
    THR_DRL_HANDLE h = thr_drl_load("vx_startupopts");
    ASSERT_NE(h, nullptr) << thr_drl_get_error();
    // Symbols are looked up by their linker name, so a C++ function needs its mangled form, here
    // that of cfg_test_clear_all().
    EXPECT_NE(thr_drl_find_function(h, "_Z18cfg_test_clear_allv"), nullptr);
    EXPECT_EQ(thr_drl_find_function(h, "no_such_symbol"), nullptr);
    thr_drl_unload(h);
    // A drl_path_ setting with the library's name overrides the place next to lockkit. Resolving
    // only builds the path, so the file need not exist.
    cfg_test_set_value("drl_path_diestream", "/nonexistent/libdiestream.so");
    EXPECT_EQ(thr_drl_resolve_path("diestream"), "/nonexistent/libdiestream.so");
}

TEST(HeapSvc, InitialiserRecordsTagAndAllocatorWorks) {
    MEM_INITIALIZER init("DSTR");
    auto tags = mem_registered_module_tags();
    EXPECT_EQ(tags.back(), "DSTR");
    std::vector<int, MEM_STL_ALLOCATOR<int>> v(100, 7);
    EXPECT_EQ(v[99], 7);
    // Other allocations may be live already, so only the difference from this count is checked.
    long before = mem_live_allocation_count();
    void* p = mem_malloc_wrapper(10, "int", "test");
    EXPECT_EQ(mem_live_allocation_count(), before + 1);
    mem_free_wrapper(p);
    EXPECT_EQ(mem_live_allocation_count(), before);
}

TEST(DiagPost, DebugChannelIsOnWhereALineWouldGo) {
    cfg_test_clear_all();
    EXPECT_FALSE(msg_local_debug_is_on(MSG_D_LEVEL_2));
    {
        MSG_CAPTURE cap;
        // A capture takes lines of level 3 too, although no debug_level is set.
        EXPECT_TRUE(msg_local_debug_is_on(MSG_D_LEVEL_3));
    }
    cfg_test_set_value("debug_level", "2");
    EXPECT_TRUE(msg_local_debug_is_on(MSG_D_LEVEL_2));
    // debug_level is an upper bound: 2 lets level 2 through and holds level 3 back.
    EXPECT_FALSE(msg_local_debug_is_on(MSG_D_LEVEL_3));
    cfg_test_clear_all();
}
