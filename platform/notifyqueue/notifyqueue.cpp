#include "notifyqueue.h"

#include <mutex>

namespace {

std::mutex& queue_mutex() {
    static std::mutex m;
    return m;
}
std::vector<NTFQ_BROADCAST>& queue() {
    static std::vector<NTFQ_BROADCAST> q;
    return q;
}

}  // namespace

void ntfq_broadcast_notify(NTFQ_MSG msg, const void* data) {
    std::lock_guard<std::mutex> lock(queue_mutex());
    queue().push_back({msg, data});
}

std::vector<NTFQ_BROADCAST> ntfq_test_broadcasts() {
    std::lock_guard<std::mutex> lock(queue_mutex());
    return queue();
}

void ntfq_test_clear() {
    std::lock_guard<std::mutex> lock(queue_mutex());
    queue().clear();
}
