#include "dbcm_node_order.h"

#include <algorithm>

void dbcm_sort_by_node_order(std::vector<DBCM_NODE_ORDER_ENTRY>& entries) {
    if (entries.size() < 2) return;
    std::uint64_t low = entries[0].order, high = low;
    for (const DBCM_NODE_ORDER_ENTRY& e : entries) {
        low = std::min(low, e.order);
        high = std::max(high, e.order);
    }
    constexpr unsigned BITS = 11;
    constexpr std::size_t DIGITS = std::size_t(1) << BITS;
    std::vector<DBCM_NODE_ORDER_ENTRY> other(entries.size());
    std::vector<std::size_t> start(DIGITS);
    for (unsigned shift = 0; shift < 64 && ((high - low) >> shift) != 0; shift += BITS) {
        std::fill(start.begin(), start.end(), 0);
        for (const DBCM_NODE_ORDER_ENTRY& e : entries) ++start[((e.order - low) >> shift) & (DIGITS - 1)];
        std::size_t at = 0;
        for (std::size_t& s : start) {
            const std::size_t n = s;
            s = at;
            at += n;
        }
        for (const DBCM_NODE_ORDER_ENTRY& e : entries) other[start[((e.order - low) >> shift) & (DIGITS - 1)]++] = e;
        entries.swap(other);
    }
}
