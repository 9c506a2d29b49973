// The symbol store: texts in never-freed chunks, entries by id in a two-level
// array, and an open-addressing index from text to id that readers probe
// without a lock (a grown index replaces the old one, which stays readable).
#include "vsym.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "vtl_hash_sys.h"

namespace {

// A namespaced symbol is interned under "\1<namespace id>\1<text>": `offset`
// skips to its own text, `ns` names its namespace (0: none).
struct ENTRY {
    // Points at the whole interned text, prefix included; `length` and `hash` cover the same
    // bytes, so a symbol's own length is `length - offset`.
    const char* text;
    uint32_t length;
    uint32_t hash;
    uint32_t ns;
    uint32_t offset;
};

// The low 14 bits of an id pick the entry, the rest the chunk: id 16385 is entry 1 of chunk 1.
constexpr unsigned CHUNK_BITS = 14;
constexpr unsigned CHUNK_SIZE = 1u << CHUNK_BITS;
constexpr unsigned MAX_CHUNKS = 1u << (32 - CHUNK_BITS);

// The slot count is a power of two and `mask` is one less, so `& mask` wraps a probe round to slot
// 0.
struct INDEX {
    uint32_t mask;
    std::atomic<uint32_t>* slots;  // 0: empty
};

// Writers change the store only under `mutex`; readers go through the atomics alone. Chunks are
// added but never moved, so a reference from entry() stays valid while the table grows.
struct STORE {
    std::atomic<ENTRY*> chunks[MAX_CHUNKS];
    std::atomic<INDEX*> index{nullptr};
    // Replaced indexes are kept because a reader may still be probing one. Such a reader can miss
    // a newer symbol, which is why intern() probes again under the lock.
    std::vector<INDEX*> retired;
    std::mutex mutex;
    // Ids start at 1, since 0 means both an empty slot and the null symbol.
    uint32_t next_id = 1;
    char* text_pool = nullptr;
    std::size_t text_left = 0;

    STORE() {
        for (auto& c : chunks) c.store(nullptr, std::memory_order_relaxed);
        index.store(make_index(1024), std::memory_order_release);
        // Entry 0: the null symbol with the empty text.
        ENTRY* first = new ENTRY[CHUNK_SIZE]();
        first[0] = ENTRY{"", 0, vtl_string_hash("", 0), 0, 0};
        chunks[0].store(first, std::memory_order_release);
    }

    static INDEX* make_index(uint32_t size) {
        INDEX* x = new INDEX;
        x->mask = size - 1;
        x->slots = new std::atomic<uint32_t>[size];
        for (uint32_t i = 0; i < size; ++i) x->slots[i].store(0, std::memory_order_relaxed);
        return x;
    }

    const ENTRY& entry(uint32_t id) const {
        return chunks[id >> CHUNK_BITS].load(std::memory_order_acquire)[id & (CHUNK_SIZE - 1)];
    }

    // Linear probing that ends at the first empty slot, so the index must always have one;
    // intern() sees to that by growing it. The hash and length are compared first, which spares
    // most memcmp calls.
    uint32_t probe(const INDEX* x, const char* text, std::size_t length, uint32_t h) const {
        for (uint32_t i = h & x->mask;; i = (i + 1) & x->mask) {
            const uint32_t id = x->slots[i].load(std::memory_order_acquire);
            if (id == 0) return 0;
            const ENTRY& e = entry(id);
            if (e.hash == h && e.length == length && std::memcmp(e.text, text, length) == 0) return id;
        }
    }

    uint32_t find(const char* text, std::size_t length, uint32_t h) const {
        return probe(index.load(std::memory_order_acquire), text, length, h);
    }

    // Called with the mutex held. A text that does not fit starts a new pool and the rest of the
    // old one is left unused. A text of 65535 bytes just fills a pool with its final zero; a
    // longer one gets a block of its own size.
    const char* keep_text(const char* text, std::size_t length) {
        if (length + 1 > text_left) {
            const std::size_t size = length + 1 > 65536 ? length + 1 : 65536;
            text_pool = static_cast<char*>(std::malloc(size));
            if (!text_pool) throw std::bad_alloc();
            text_left = size;
        }
        char* t = text_pool;
        std::memcpy(t, text, length);
        t[length] = '\0';
        text_pool += length + 1;
        text_left -= length + 1;
        return t;
    }

    // The release store pairs with the acquire load in probe(): a reader that sees the id also
    // sees the entry and text written before it. The caller must have checked that the text is not
    // in the index yet.
    static void place(INDEX* x, uint32_t id, uint32_t h) {
        for (uint32_t i = h & x->mask;; i = (i + 1) & x->mask) {
            if (x->slots[i].load(std::memory_order_relaxed) == 0) {
                x->slots[i].store(id, std::memory_order_release);
                return;
            }
        }
    }

    uint32_t intern(const char* text, std::size_t length, uint32_t ns = 0, uint32_t offset = 0) {
        if (length == 0) return 0;
        if (length > 0xFFFFFFFEu) throw std::length_error("symbol text too long");
        const uint32_t h = vtl_string_hash(text, length);
        // Known texts are answered here without the lock.
        if (uint32_t id = find(text, length, h)) return id;
        std::lock_guard<std::mutex> lock(mutex);
        INDEX* x = index.load(std::memory_order_acquire);
        // Another thread may have added the text between the first probe and the lock; without
        // this second look one text could get two ids.
        if (uint32_t id = probe(x, text, length, h)) return id;
        if (next_id == 0xFFFFFFFFu) throw std::length_error("symbol table full");
        const uint32_t id = next_id;
        ENTRY* chunk = chunks[id >> CHUNK_BITS].load(std::memory_order_acquire);
        if (!chunk) {
            chunk = new ENTRY[CHUNK_SIZE]();
            chunks[id >> CHUNK_BITS].store(chunk, std::memory_order_release);
        }
        // The id counter moves on only after the entry is filled, so if keep_text() throws the id
        // is still free for the next call.
        chunk[id & (CHUNK_SIZE - 1)] = ENTRY{keep_text(text, length), static_cast<uint32_t>(length), h, ns, offset};
        ++next_id;
        // Keep the index at most half full: a larger copy replaces it.
        if (static_cast<uint64_t>(id) * 2 > x->mask) {
            // With 1024 slots the mask is 1023, so id 512 is the first to double the index. The
            // copy takes all older ids before it is published, and the new id is then placed below
            // in whichever index is current.
            INDEX* bigger = make_index((x->mask + 1) * 2);
            for (uint32_t i = 1; i < id; ++i) place(bigger, i, entry(i).hash);
            retired.push_back(x);
            x = bigger;
            index.store(bigger, std::memory_order_release);
        }
        place(x, id, h);
        return id;
    }
};

// Created on first use and never destroyed, so symbols still work in destructors that run at
// process exit.
STORE& store() {
    static STORE* s = new STORE();
    return *s;
}

}  // namespace

const VSYM VSYM::NULL_VALUE;

VSYM::VSYM(const char* text) : m_id(text ? store().intern(text, std::strlen(text)) : 0) {}
VSYM::VSYM(const std::string& text) : m_id(store().intern(text.data(), text.size())) {}
VSYM::VSYM(const char* text, std::size_t length) : m_id(text ? store().intern(text, length) : 0) {}

// Looks the text up as given, so a symbol that use() made in a namespace is not found by its own
// text alone.
VSYM VSYM::find(const char* text, std::size_t length) {
    VSYM s;
    if (text && length) s.m_id = store().find(text, length, vtl_string_hash(text, length));
    return s;
}

const char* VSYM::cname() const {
    const ENTRY& e = store().entry(m_id);
    return e.text + e.offset;
}
void VSYM::prefetch() const { __builtin_prefetch(&store().entry(m_id)); }
// Has to read the entry to learn the text's address, so it may wait for memory itself if the entry
// is not cached.
void VSYM::prefetch_text() const {
    const ENTRY& e = store().entry(m_id);
    __builtin_prefetch(e.text + e.offset);
}
std::size_t VSYM::length() const {
    const ENTRY& e = store().entry(m_id);
    return e.length - e.offset;
}

VSYM VSYM::use_namespace(const char* text) { return VSYM(text); }

// With a namespace of id 5, "CLK" is interned as "\1" "5" "\1CLK" with offset 3: the entry's
// length is 6 and length() gives 3.
VSYM VSYM::use(const VSYM& name_space, const char* text) {
    if (name_space.is_null()) return VSYM(text);
    // An empty text is the null symbol in a namespace too, so a bare prefix is never interned.
    if (!text || !*text) return VSYM();
    std::string key = "\1" + std::to_string(name_space.id()) + "\1";
    const uint32_t offset = static_cast<uint32_t>(key.size());
    key += text;
    VSYM s;
    s.m_id = store().intern(key.data(), key.size(), name_space.id(), offset);
    return s;
}

VSYM VSYM::get_namespace() const {
    VSYM s;
    s.m_id = store().entry(m_id).ns;
    return s;
}

std::string VSYM::get_full_name() const {
    const VSYM ns = get_namespace();
    if (ns.is_null()) return std::string(cname(), length());
    return std::string(ns.cname()) + "::" + std::string(cname(), length());
}

// Compares the symbol's own text only; its namespace plays no part.
bool VSYM::operator==(const char* text) const {
    return text ? std::strcmp(cname(), text) == 0 : m_id == 0;
}
uint32_t VSYM::hash() const { return store().entry(m_id).hash; }

bool VSYM::operator<(const VSYM& other) const {
    if (m_id == other.m_id) return false;
    const int c = std::strcmp(cname(), other.cname());
    if (c != 0) return c < 0;
    // Equal texts in different namespaces: by namespace, then by id.
    const VSYM a = get_namespace(), b = other.get_namespace();
    // This recurses into the namespaces' own order. It ends because a namespace is interned before
    // its symbols and so has a lower id. A symbol without a namespace sorts before its namesakes,
    // as the null symbol's text is empty.
    if (a != b) return a < b;
    return m_id < other.m_id;
}

// Ids depend on the order of interning in this process, so the text is moved and interned again on
// reading. Releasing has nothing to do, since a symbol owns no memory.
void VSYM::operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment) {
    PDB_SEGMENT& s = segment.segment();
    if (s.is_releasing()) return;
    if (s.is_reading()) {
        std::string text;
        PDB_K_STRING::xfer(s, text);
        // "\1namespace\1text": a symbol of that namespace.
        const std::size_t end = text.size() > 1 && text[0] == '\1' ? text.find('\1', 1) : std::string::npos;
        // For "\1ITERM\1A" the second marker is at 6, giving the namespace "ITERM" and the text
        // "A". Without a second marker the whole text becomes a plain symbol.
        if (end != std::string::npos) {
            *this = VSYM::use(VSYM::use_namespace(text.substr(1, end - 1).c_str()), text.c_str() + end + 1);
        } else {
            *this = VSYM(text);
        }
    } else {
        const ENTRY& e = store().entry(m_id);
        if (e.ns != 0) {
            // A symbol of a namespace keeps it: "\1namespace\1text".
            VSYM name_space;
            name_space.m_id = e.ns;
            std::string text = "\1" + std::string(name_space.cname(), name_space.length()) + "\1" +
                               std::string(cname(), length());
            PDB_K_STRING::xfer(s, text);
            return;
        }
        // The text's length and bytes, as a string moves them, straight from
        // the store (the text is never changed by a writer).
        const unsigned n = e.length - e.offset;
        char* text = const_cast<char*>(e.text + e.offset);
        // True means that the length and bytes are already written; otherwise they are moved one
        // after the other below.
        if (s.put_counted_bytes(n, text, n)) return;
        s.move_length(n);
        if (n) s.xfer_chars(text, n);
    }
}
