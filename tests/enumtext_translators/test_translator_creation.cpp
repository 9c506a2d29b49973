// Creation of a translator under its enumeration's lock: a construction that
// throws leaves nothing behind, and threads racing for the first use all get
// the one translator.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "dstr_enum_translator_support.h"
#include "dstr_enum_translators.h"
#include "translator_registry.h"

namespace {

// A stand-in translator that counts its constructions and the storage it
// holds, and can be told to fail.
struct PROBE_TRANSLATOR {
    static std::atomic<int> constructions;
    static std::atomic<int> live_storage;
    static std::atomic<bool> fail;

    PROBE_TRANSLATOR() {
        // Widen the window in which racing threads meet the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (fail.load()) throw std::runtime_error("construction failed");
        ++constructions;
    }
    static void* operator new(std::size_t size) {
        ++live_storage;
        return ::operator new(size);
    }
    static void operator delete(void* p) {
        --live_storage;
        ::operator delete(p);
    }
};
std::atomic<int> PROBE_TRANSLATOR::constructions{0};
std::atomic<int> PROBE_TRANSLATOR::live_storage{0};
std::atomic<bool> PROBE_TRANSLATOR::fail{false};

class CreationProtocol : public ::testing::Test {
protected:
    void SetUp() override { m_mutex = thr_mutex_create(); }
    void TearDown() override {
        if (const PROBE_TRANSLATOR* t = m_stored.load()) delete t;
        thr_mutex_destroy(m_mutex);
    }
    const PROBE_TRANSLATOR* get() { return dstr_get_or_create_translator(m_mutex, m_ready, m_stored); }

    // True when another thread can take the mutex within a few seconds.
    bool mutex_is_free() {
        auto taken = std::async(std::launch::async, [this] {
            thr_mutex_lock(m_mutex);
            thr_mutex_unlock(m_mutex);
        });
        return taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }

    THR_MUTEX m_mutex = nullptr;
    std::atomic<bool> m_ready{false};
    std::atomic<const PROBE_TRANSLATOR*> m_stored{nullptr};
};

TEST_F(CreationProtocol, FailedConstructionStoresNothingAndUnlocks) {
    PROBE_TRANSLATOR::fail = true;
    EXPECT_THROW(get(), std::runtime_error);
    EXPECT_EQ(m_stored.load(), nullptr);
    EXPECT_FALSE(m_ready.load());
    EXPECT_EQ(PROBE_TRANSLATOR::live_storage.load(), 0) << "storage of the failed translator kept";
    ASSERT_TRUE(mutex_is_free()) << "mutex left locked";

    // The next call tries again and succeeds.
    PROBE_TRANSLATOR::fail = false;
    const PROBE_TRANSLATOR* t = get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(m_stored.load(), t);
    EXPECT_FALSE(m_ready.load());
    EXPECT_EQ(get(), t);
    EXPECT_TRUE(m_ready.load());
    EXPECT_EQ(PROBE_TRANSLATOR::constructions.load(), 1);
    EXPECT_TRUE(mutex_is_free());
}

TEST_F(CreationProtocol, RacingThreadsConstructOnce) {
    constexpr int kThreads = 16;
    std::atomic<int> waiting{kThreads};
    std::vector<const PROBE_TRANSLATOR*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting.load() > 0) std::this_thread::yield();
            seen[i] = get();
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(PROBE_TRANSLATOR::constructions.load(), 1);
    EXPECT_EQ(PROBE_TRANSLATOR::live_storage.load(), 1);
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(seen[i], seen[0]) << i;
    EXPECT_NE(seen[0], nullptr);
}

// The real translators under a race for their first use: every thread gets the
// same translator and correct answers, the largest one included.
TEST(ConcurrentFirstUse, ThreadsGetTheSameTranslator) {
    constexpr int kThreads = 12;
    std::atomic<int> waiting{kThreads};
    const auto& apis = all_translators();
    std::vector<std::vector<const VTL_ENUM_TRANSLATOR*>> seen(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting.load() > 0) std::this_thread::yield();
            // Threads walk the list from different ends so that they meet on
            // different translators.
            for (std::size_t k = 0; k < apis.size(); ++k) {
                const TRANSLATOR_API& api = apis[(i % 2) ? apis.size() - 1 - k : k];
                seen[i].push_back(api.get());
                int last = api.count - 1;
                if (api.lookup(api.debug(last)) != last)
                    ++wrong;
            }
            if (dstr_get_dev_routing_switch_enum_by_string("cap") != DEV_ROUTING_SWITCH_DRIVER_CAP) ++wrong;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_EQ(seen[i].size(), apis.size());
        for (std::size_t k = 0; k < apis.size(); ++k) {
            std::size_t index = (i % 2) ? apis.size() - 1 - k : k;
            EXPECT_EQ(seen[i][k], apis[index].get()) << apis[index].type;
        }
    }
}

}  // namespace
