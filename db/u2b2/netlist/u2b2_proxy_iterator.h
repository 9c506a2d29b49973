// The iterators of the netlist views: PROXY_ITERATOR adapts one iterator
// kind of the compiler's netlists to the interface's ITERATOR and makes its
// wrapper objects through ALLOCATOR. An iterator kind is described by an
// ITERATOR_TRAITS specialisation: how to read the current item and how to
// step.
#pragma once

#include <typeinfo>

#include "diagpost.h"
#include "u2b2_cdb_memory.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

namespace U2B2_NETLIST {

// Makes wrapper W over a compiler object C (the library's allocator).
template <class W, class C>
struct ALLOCATOR {
    static W* create(C* item) { return new W(item); }
};

// The default iterator kind: dereference gives the item, ++ steps, != compares.
template <class I>
struct ITERATOR_TRAITS {
    static auto item(const I& at) -> decltype(*at) { return *at; }
    static void advance(I& at) { ++at; }
    static bool differ(const I& a, const I& b) { return a != b; }
};

template <class HANDLE, class I, class ALLOC>
class PROXY_ITERATOR : public ITERATOR<HANDLE> {
public:
    U2B2_CDB_ALLOCATED_OBJECT
    using ELEMENT = typename std::remove_reference<decltype(*std::declval<HANDLE>())>::type;

    explicit PROXY_ITERATOR(const I& at) : m_at(at) {}

    HANDLE get() override {
        auto* item = ITERATOR_TRAITS<I>::item(m_at);
        return HANDLE(item ? static_cast<ELEMENT*>(ALLOC::create(item)) : nullptr);
    }
    ITERATOR<HANDLE>& next() override {
        ITERATOR_TRAITS<I>::advance(m_at);
        return *this;
    }
    bool not_equal(const ITERATOR<HANDLE>& other) const override {
        // The exact type first: every walk compares two iterators of one kind.
        const PROXY_ITERATOR* other_proxy = typeid(other) == typeid(PROXY_ITERATOR)
                                                ? static_cast<const PROXY_ITERATOR*>(&other)
                                                : dynamic_cast<const PROXY_ITERATOR*>(&other);
        if (!other_proxy) MSG_INTERNAL_ERROR::report_source("other_proxy != NULL", "U2B2_CDB", __FILE__, __LINE__);
        return ITERATOR_TRAITS<I>::differ(m_at, other_proxy->m_at);
    }
    const I& position() const { return m_at; }

private:
    I m_at;
};

// A new owning range handle of a PROXY_ITERATOR.
template <class HANDLE, class ALLOC, class I>
U2B2_AUTO_PTR<ITERATOR<HANDLE>> make_range(const I& at) {
    return U2B2_AUTO_PTR<ITERATOR<HANDLE>>(new PROXY_ITERATOR<HANDLE, I, ALLOC>(at));
}

}  // namespace U2B2_NETLIST
