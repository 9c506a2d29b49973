// GEN_STRING_RBTREE: the red-black tree that holds one bucket of a
// GEN_STRING_HASH. Keys are ordered by their bytes compared as unsigned
// values, a shorter key sorting first when it is a prefix of the other. Every
// tree has its own black sentinel; the tree has no erase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "diagpost.h"
#include "heapsvc.h"

template <class V>
struct GEN_STRING_PAIR {
    std::string m_key;  // the entry's own copy
    V m_value;

    template <class VV>
    GEN_STRING_PAIR(const char* key, std::size_t len, VV&& value) : m_key(key, len), m_value(std::forward<VV>(value)) {}
};

template <class V>
class GEN_STRING_RBTREE;

enum : uint8_t { GEN_RB_BLACK = 0, GEN_RB_RED = 1 };

template <class V>
struct GEN_STRING_RBTREE_NODE {
    using PAIR = GEN_STRING_PAIR<V>;
    using TREE = GEN_STRING_RBTREE<V>;

    PAIR* m_pair;  // owned; null for a sentinel
    GEN_STRING_RBTREE_NODE* m_parent;
    GEN_STRING_RBTREE_NODE* m_left;
    GEN_STRING_RBTREE_NODE* m_right;
    GEN_STRING_RBTREE_NODE* m_prev;  // neighbours on the owning hash's insertion-order list
    GEN_STRING_RBTREE_NODE* m_next;
    TREE* m_tree;     // the tree that holds the node
    uint8_t m_color;  // GEN_RB_RED or GEN_RB_BLACK

    const std::string& get_key() const { return m_pair->m_key; }
    V& get_value() const { return m_pair->m_value; }
    GEN_STRING_RBTREE_NODE* get_next() const { return m_next; }
    GEN_STRING_RBTREE_NODE* get_prev() const { return m_prev; }

    // A node with its pair (a copy of the key and the value), in one block of
    // storage: the pair first, the node right behind it, so that a search
    // reads the key and the links from neighbouring bytes. Links are null,
    // colour black.
    template <class VV>
    static GEN_STRING_RBTREE_NODE* create(const char* key, std::size_t len, VV&& value) {
        char* p = static_cast<char*>(mem_malloc_wrapper(block_size(), "GEN_STRING_RBTREE_NODE", "gen_string_hash_sys"));
        PAIR* pair;
        try {
            pair = new (p) PAIR(key, len, std::forward<VV>(value));
        } catch (...) {
            mem_free_wrapper(p);
            throw;
        }
        GEN_STRING_RBTREE_NODE* n = new (p + node_offset()) GEN_STRING_RBTREE_NODE();
        n->m_pair = pair;
        return n;
    }
    // The pair of a node made by create(): it sits at the start of the node's
    // block, so a search reaches the key without first loading m_pair. Not
    // for a sentinel, which has no pair.
    static PAIR* pair_of(GEN_STRING_RBTREE_NODE* n) {
        return reinterpret_cast<PAIR*>(reinterpret_cast<char*>(n) - node_offset());
    }

    // Releases the pair (with its key) and then the node.
    static void destroy(GEN_STRING_RBTREE_NODE* n) {
        PAIR* pair = n->m_pair;
        pair->~PAIR();
        n->~GEN_STRING_RBTREE_NODE();
        mem_free_wrapper(pair);
    }

private:
    static constexpr std::size_t node_offset() {
        return (sizeof(PAIR) + alignof(GEN_STRING_RBTREE_NODE) - 1) / alignof(GEN_STRING_RBTREE_NODE) *
               alignof(GEN_STRING_RBTREE_NODE);
    }
    static constexpr std::size_t block_size() { return node_offset() + sizeof(GEN_STRING_RBTREE_NODE); }

public:
    GEN_STRING_RBTREE_NODE()
        : m_pair(nullptr), m_parent(nullptr), m_left(nullptr), m_right(nullptr), m_prev(nullptr), m_next(nullptr),
          m_tree(nullptr), m_color(GEN_RB_BLACK) {}
};

namespace gen_string_detail {

#if defined(__GNUC__) && defined(__BYTE_ORDER__)
#define GEN_STRING_FAST_COMPARE 1
// Bytes read as a big-endian number, so that comparing the numbers as
// unsigned integers compares the bytes as unsigned values in order.
inline uint64_t load_be64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}
inline uint64_t load_be32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}
#endif

// memcmp over n bytes as unsigned values: negative, 0 or positive. Reads only
// the n bytes of each side. The keys are short, so the comparison runs inline
// on 8-byte words; a last partial word is read as the final 8 bytes, whose
// overlap with the previous word is known to be equal.
inline int compare_bytes(const char* a, const char* b, std::size_t n) {
#ifdef GEN_STRING_FAST_COMPARE
    uint64_t x, y;
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            x = load_be64(a + i);
            y = load_be64(b + i);
            if (x != y) return x < y ? -1 : 1;
        }
        if (i == n) return 0;
        x = load_be64(a + n - 8);
        y = load_be64(b + n - 8);
    } else if (n >= 4) {
        // The first four bytes, then the last four (overlapping when n < 8).
        x = (load_be32(a) << 32) | load_be32(a + n - 4);
        y = (load_be32(b) << 32) | load_be32(b + n - 4);
    } else if (n > 0) {
        // Bytes 0, n/2 and n-1: for n of 1 to 3 that is every byte in order.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
        const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
        x = (uint64_t{p[0]} << 16) | (uint64_t{p[n / 2]} << 8) | p[n - 1];
        y = (uint64_t{q[0]} << 16) | (uint64_t{q[n / 2]} << 8) | q[n - 1];
    } else {
        return 0;
    }
    return x == y ? 0 : (x < y ? -1 : 1);
#else
    return n ? std::memcmp(a, b, n) : 0;
#endif
}

}  // namespace gen_string_detail

// Three-way comparison of two keys given with their lengths: bytes as
// unsigned values over the shorter length, then the shorter is smaller.
inline int gen_string_key_compare(const char* a, std::size_t alen, const char* b, std::size_t blen) {
    const int c = gen_string_detail::compare_bytes(a, b, alen < blen ? alen : blen);
    if (c) return c;
    return alen < blen ? -1 : (alen > blen ? 1 : 0);
}

// The same with the stored key as a string.
inline int gen_string_key_compare(const std::string& a, const char* b, std::size_t blen) {
    return gen_string_key_compare(a.data(), a.size(), b, blen);
}

template <class V>
class GEN_STRING_RBTREE {
public:
    using NODE = GEN_STRING_RBTREE_NODE<V>;

    // Allocates the sentinel: black, its links pointing to itself; the root is
    // the sentinel and the count 0.
    GEN_STRING_RBTREE() : m_root(nullptr), m_nil(nullptr), m_count(0) {
        void* p = mem_malloc_wrapper(sizeof(NODE), "GEN_STRING_RBTREE_NODE", "gen_string_rbtree_sys");
        m_nil = new (p) NODE();
        reset_sentinel();
        m_root = m_nil;
    }

    // A tree slot of a GEN_STRING_HASH bucket table before its first key: no
    // sentinel, root and sentinel both null (a search finds nothing), until
    // make() gives it its sentinel.
    struct UNMADE {};
    explicit GEN_STRING_RBTREE(UNMADE) : m_root(nullptr), m_nil(nullptr), m_count(0) {}
    bool is_made() const { return m_nil != nullptr; }
    // Allocates the sentinel of an unmade tree, as the constructor does.
    void make() {
        void* p = mem_malloc_wrapper(sizeof(NODE), "GEN_STRING_RBTREE_NODE", "gen_string_rbtree_sys");
        m_nil = new (p) NODE();
        reset_sentinel();
        m_root = m_nil;
    }
    // Takes the sentinel of `from` (an empty tree: its nodes are detached)
    // into this unmade tree; `from` is left unmade.
    void take_sentinel(GEN_STRING_RBTREE& from) {
        m_nil = from.m_nil;
        m_root = m_nil;
        m_count = 0;
        reset_sentinel();
        from.m_root = from.m_nil = nullptr;
        from.m_count = 0;
    }

    // Destroys every node and the sentinel (nothing for an unmade tree).
    ~GEN_STRING_RBTREE() {
        if (!m_nil) return;
        destroy_nodes();
        m_nil->~NODE();
        mem_free_wrapper(m_nil);
    }

    GEN_STRING_RBTREE(const GEN_STRING_RBTREE&) = delete;
    GEN_STRING_RBTREE& operator=(const GEN_STRING_RBTREE&) = delete;

    NODE* nil() const { return m_nil; }
    NODE* get_root() const { return m_root; }
    uint32_t size() const { return m_count; }

    // The node whose key equals the search key, or the sentinel (null for an
    // unmade tree).
    NODE* find(const char* key, std::size_t len) const {
        NODE* const nil = m_nil;
        NODE* x = m_root;
        while (x != nil) {
            const std::string& k = NODE::pair_of(x)->m_key;
            const int c = gen_string_key_compare(k.data(), k.size(), key, len);
            if (c == 0) return x;
            x = c < 0 ? x->m_right : x->m_left;
        }
        return nil;
    }
    NODE* find(const char* key) const { return find(key, std::strlen(key)); }

    // Links a prepared node (its parent and children the sentinel) and
    // restores the red-black properties; the count grows by 1.
    void insert(NODE* z) {
        const std::string& zk = z->m_pair->m_key;
        NODE* y = m_nil;
        NODE* x = m_root;
        while (x != m_nil) {
            y = x;
            x = less(zk, x) ? x->m_left : x->m_right;
        }
        z->m_parent = y;
        if (y == m_nil)
            m_root = z;
        else if (less(zk, y))
            y->m_left = z;
        else
            y->m_right = z;
        ++m_count;

        z->m_color = GEN_RB_RED;
        while (z != m_root && z->m_parent->m_color == GEN_RB_RED) {
            NODE* p = z->m_parent;
            NODE* g = p->m_parent;
            if (p == g->m_left) {
                NODE* u = g->m_right;
                if (u->m_color == GEN_RB_RED) {
                    p->m_color = GEN_RB_BLACK;
                    u->m_color = GEN_RB_BLACK;
                    g->m_color = GEN_RB_RED;
                    z = g;
                } else {
                    if (z == p->m_right) {
                        z = p;
                        rotate_left(z);
                    }
                    z->m_parent->m_color = GEN_RB_BLACK;
                    z->m_parent->m_parent->m_color = GEN_RB_RED;
                    rotate_right(z->m_parent->m_parent);
                }
            } else {
                NODE* u = g->m_left;
                if (u->m_color == GEN_RB_RED) {
                    p->m_color = GEN_RB_BLACK;
                    u->m_color = GEN_RB_BLACK;
                    g->m_color = GEN_RB_RED;
                    z = g;
                } else {
                    if (z == p->m_left) {
                        z = p;
                        rotate_right(z);
                    }
                    z->m_parent->m_color = GEN_RB_BLACK;
                    z->m_parent->m_parent->m_color = GEN_RB_RED;
                    rotate_left(z->m_parent->m_parent);
                }
            }
        }
        m_root->m_color = GEN_RB_BLACK;
    }

    // Lifts x's right child into x's place.
    void rotate_left(NODE* x) {
        if (!(x->m_right != this->nil()))
            MSG_INTERNAL_ERROR::report("x->m_right != this->nil()", VX_MODULE_TAG, "gen_string_rbtree_sys", __LINE__);
        NODE* y = x->m_right;
        x->m_right = y->m_left;
        if (y->m_left != m_nil) y->m_left->m_parent = x;
        y->m_parent = x->m_parent;
        if (x->m_parent == m_nil)
            m_root = y;
        else if (x == x->m_parent->m_left)
            x->m_parent->m_left = y;
        else
            x->m_parent->m_right = y;
        y->m_left = x;
        x->m_parent = y;
    }

    // Lifts y's left child into y's place.
    void rotate_right(NODE* y) {
        if (!(y->m_left != this->nil()))
            MSG_INTERNAL_ERROR::report("y->m_left != this->nil()", VX_MODULE_TAG, "gen_string_rbtree_sys", __LINE__);
        NODE* x = y->m_left;
        y->m_left = x->m_right;
        if (x->m_right != m_nil) x->m_right->m_parent = y;
        x->m_parent = y->m_parent;
        if (y->m_parent == m_nil)
            m_root = x;
        else if (y == y->m_parent->m_right)
            y->m_parent->m_right = x;
        else
            y->m_parent->m_left = x;
        x->m_right = y;
        y->m_parent = x;
    }

    // Destroys every node, post-order (right subtree, left subtree, node);
    // the tree is then empty with its sentinel reset.
    void destroy_nodes() {
        destroy_subtree(m_root);
        m_root = m_nil;
        reset_sentinel();
        m_count = 0;
    }

    // Empties the tree without destroying its nodes (they are re-inserted
    // elsewhere by the owner).
    void detach_nodes() {
        m_root = m_nil;
        reset_sentinel();
        m_count = 0;
    }

    // In-order walk: the smallest key, then each successor; the sentinel ends it.
    NODE* first() const {
        NODE* x = m_root;
        if (x == m_nil) return m_nil;
        while (x->m_left != m_nil) x = x->m_left;
        return x;
    }
    NODE* next(NODE* x) const {
        if (x->m_right != m_nil) {
            x = x->m_right;
            while (x->m_left != m_nil) x = x->m_left;
            return x;
        }
        NODE* y = x->m_parent;
        while (y != m_nil && x == y->m_right) {
            x = y;
            y = y->m_parent;
        }
        return y;
    }

private:
    bool less(const std::string& k, const NODE* n) const {
        return gen_string_key_compare(n->m_pair->m_key, k.data(), k.size()) > 0;
    }

    void reset_sentinel() {
        m_nil->m_parent = m_nil;
        m_nil->m_left = m_nil;
        m_nil->m_right = m_nil;
        m_nil->m_color = GEN_RB_BLACK;
    }

    // Iterative post-order over the right, then the left subtree; the parent
    // links drive the walk, so deep trees need no recursion.
    void destroy_subtree(NODE* x) {
        while (x != m_nil) {
            if (x->m_right != m_nil) {
                x = x->m_right;
            } else if (x->m_left != m_nil) {
                x = x->m_left;
            } else {
                NODE* p = x->m_parent;
                if (p != m_nil) {
                    if (p->m_right == x)
                        p->m_right = m_nil;
                    else
                        p->m_left = m_nil;
                }
                NODE::destroy(x);
                x = p;
            }
        }
    }

    NODE* m_root;  // the sentinel when the tree is empty
    NODE* m_nil;   // the sentinel
    uint32_t m_count;
};
