// The minimal walk interface of bench_mapnetlist_shape.h. Built with
// MAPNETLIST_SHAPE_LIBRARY into the shared library (node_range_in_library),
// without it into the benchmark program (node_range_in_program).
#include "bench_mapnetlist_shape.h"

#include <cstddef>
#include <new>

namespace mapnetlist_shape {
namespace {

// One free list of 16-byte objects (the benchmark runs on one thread).
struct FREE_OBJECT {
    FREE_OBJECT* next;
};
// Blocks are handed out last freed, first reused, so a walk that drops each handle before asking
// for the next keeps getting the same memory back.
FREE_OBJECT* free_objects = nullptr;

// The list records no sizes: a block freed by one derived class may be reused by another, so all
// classes deriving from this must have the same object size. Each one here adds a single pointer
// member to its interface base.
struct POOLED {
    static void* operator new(std::size_t size) {
        if (FREE_OBJECT* f = free_objects) {
            free_objects = f->next;
            return f;
        }
        // A freed block stores the list link in its own first bytes, so it must never be smaller
        // than that link.
        return ::operator new(size < sizeof(FREE_OBJECT) ? sizeof(FREE_OBJECT) : size);
    }
    // Blocks go back to the list and not to the heap, so the list stays as long as the peak number
    // of live objects.
    static void operator delete(void* pointer, std::size_t) noexcept {
        FREE_OBJECT* f = static_cast<FREE_OBJECT*>(pointer);
        f->next = free_objects;
        free_objects = f;
    }
};

template <class C>
class TERM_OF final : public TERM, public POOLED {
public:
    explicit TERM_OF(const C* term) : m_term(term) {}
    unsigned short get_index() const override { return m_term->get_literal_index(); }

private:
    const C* m_term;
};

// Over contiguous pointers to items C, each handed out as a new W.
template <class HANDLE, class W, class C>
class RANGE_OF final : public ITERATOR<HANDLE>, public POOLED {
public:
    explicit RANGE_OF(C* const* at) : m_at(at) {}
    // Each call allocates a new wrapper, and a null item yields a null handle. The end position
    // must not be read, as it lies one past the last pointer.
    HANDLE get() override { return HANDLE(*m_at ? new W(*m_at) : nullptr); }
    ITERATOR<HANDLE>& next() override {
        ++m_at;
        return *this;
    }
    bool not_equal(const ITERATOR<HANDLE>& other) const override {
        // The cast is unchecked: both sides must be the same instantiation, made over the same
        // array.
        return m_at != static_cast<const RANGE_OF&>(other).m_at;
    }

private:
    C* const* m_at;
};

class NODE_OF final : public NODE, public POOLED {
public:
    explicit NODE_OF(const CDB_ATOM_NODE* node) : m_node(node) {}
    unsigned get_id() const override { return m_node->get_id(); }
    TERM_ITERATOR_PTR iterm_begin() const override { return range(m_node->get_iterms(), false); }
    TERM_ITERATOR_PTR iterm_end() const override { return range(m_node->get_iterms(), true); }
    TERM_ITERATOR_PTR oterm_begin() const override { return range(m_node->get_oterms(), false); }
    TERM_ITERATOR_PTR oterm_end() const override { return range(m_node->get_oterms(), true); }

private:
    template <class C>
    static TERM_ITERATOR_PTR range(const std::vector<C*>& terms, bool at_end) {
        // With four terms, begin is data() + 0 and end data() + 4, equal after four next() calls;
        // with no terms they are equal at once.
        return TERM_ITERATOR_PTR(new RANGE_OF<TERM_PTR, TERM_OF<C>, C>(terms.data() + (at_end ? terms.size() : 0)));
    }
    const CDB_ATOM_NODE* m_node;
};

// The iterators point into the vector's storage, so it must outlive them and not reallocate during
// a walk.
NODE_ITERATOR_PTR node_range(const std::vector<CDB_ATOM_NODE*>& nodes, bool at_end) {
    return NODE_ITERATOR_PTR(
        new RANGE_OF<NODE_PTR, NODE_OF, CDB_ATOM_NODE>(nodes.data() + (at_end ? nodes.size() : 0)));
}

}  // namespace

#ifdef MAPNETLIST_SHAPE_LIBRARY
NODE_ITERATOR_PTR node_range_in_library(const std::vector<CDB_ATOM_NODE*>& nodes, bool at_end) {
    return node_range(nodes, at_end);
}
#else
NODE_ITERATOR_PTR node_range_in_program(const std::vector<CDB_ATOM_NODE*>& nodes, bool at_end) {
    return node_range(nodes, at_end);
}
#endif

}  // namespace mapnetlist_shape
