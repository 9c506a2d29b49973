/*
 * Puts entries in ascending order of creation by the cheapest method that fits. One scan finds the
 * range and whether the input is already sorted; a placement table serves dense, distinct orders,
 * and a radix sort takes the rest.
 */
#include "dbcm_node_order.h"

#include <algorithm>

void dbcm_sort_by_node_order(std::vector<DBCM_NODE_ORDER_ENTRY>& entries) {
    if (entries.size() < 2) return;
    std::uint64_t low = entries[0].order, high = low;
    bool sorted = true;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const std::uint64_t order = entries[i].order;
        // The strict comparison sends equal orders on to the steps below.
        sorted = sorted && entries[i - 1].order < order;
        low = std::min(low, order);
        high = std::max(high, order);
    }
    // (Entries made in node order, as a dense chip's are, come sorted.)
    if (sorted) return;
    // Orders are distinct, one per node: within a spread of a few times the
    // count, each entry goes straight to the place of its order.
    const std::uint64_t spread = high - low;
    // For 100 entries with orders 1000 to 1300 the spread is 300, below 400, so a table of 301
    // places is used.
    if (spread < 4 * static_cast<std::uint64_t>(entries.size())) {
        constexpr std::uint32_t EMPTY = 0xFFFFFFFFu;
        std::vector<std::uint32_t> place(static_cast<std::size_t>(spread) + 1, EMPTY);
        bool distinct = entries.size() < EMPTY;
        for (std::size_t i = 0; i < entries.size() && distinct; ++i) {
            std::uint32_t& p = place[static_cast<std::size_t>(entries[i].order - low)];
            // A repeated order ends the placement; entries is still untouched, so the radix sort
            // can start from it.
            distinct = p == EMPTY;
            p = static_cast<std::uint32_t>(i);
        }
        if (distinct) {
            std::vector<DBCM_NODE_ORDER_ENTRY> sorted;
            sorted.reserve(entries.size());
            for (std::uint32_t p : place)
                if (p != EMPTY) sorted.push_back(entries[p]);
            entries.swap(sorted);
            return;
        }
    }
    constexpr unsigned BITS = 11;
    constexpr std::size_t DIGITS = std::size_t(1) << BITS;
    std::vector<DBCM_NODE_ORDER_ENTRY> other(entries.size());
    std::vector<std::size_t> start(DIGITS);
    // Only digits within the spread need a pass: a spread of 5000000 takes three, at shifts 0, 11
    // and 22.
    for (unsigned shift = 0; shift < 64 && ((high - low) >> shift) != 0; shift += BITS) {
        std::fill(start.begin(), start.end(), 0);
        for (const DBCM_NODE_ORDER_ENTRY& e : entries) ++start[((e.order - low) >> shift) & (DIGITS - 1)];
        std::size_t at = 0;
        // Counts become start positions: 2, 0, 3 turn into 0, 2, 2.
        for (std::size_t& s : start) {
            const std::size_t n = s;
            s = at;
            at += n;
        }
        // Reading in sequence keeps equal digits in their earlier order, which preserves the work
        // of the lower passes.
        for (const DBCM_NODE_ORDER_ENTRY& e : entries) other[start[((e.order - low) >> shift) & (DIGITS - 1)]++] = e;
        entries.swap(other);
    }
}
