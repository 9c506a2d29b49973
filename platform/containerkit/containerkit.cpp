#include "containerkit.h"

#include <cstdlib>
#include <new>

#include "basicutil.h"

namespace {
// Primes come from basicutil's sizing rule, capped to the largest 32-bit prime.
unsigned next_prime(uint64_t n) {
    uint64_t p = gen_hash_next_size(n);
    return p > 0xFFFFFFFBull ? 0xFFFFFFFBu : static_cast<unsigned>(p);
}
}  // namespace

unsigned vtl_hash_lite_get_next_prime(unsigned n) { return next_prime(n); }

unsigned vtl_hash_50_percent_increase_size(unsigned n) {
    return next_prime(static_cast<uint64_t>(n) + n / 2);
}

unsigned vtl_hash_lite_50_percent_increase_size(unsigned n) {
    return next_prime(static_cast<uint64_t>(n) + n / 2 + 1);
}

const VTL_INT_FACTOR vtl_hash_load_factor_to_resize = {3, 4};

namespace {
uint32_t scaled(uint32_t n, int32_t mul, int32_t div, bool round_up) {
    if (mul <= 0 || div <= 0) return n;
    const uint64_t num = static_cast<uint64_t>(n) * static_cast<uint64_t>(mul);
    const uint64_t q = round_up ? (num + static_cast<uint64_t>(div) - 1) / static_cast<uint64_t>(div)
                                : num / static_cast<uint64_t>(div);
    return q > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(q);
}
}  // namespace

uint32_t VTL_INT_FACTOR::apply_to(uint32_t n, bool round_up) const {
    return scaled(n, m_numerator, m_denominator, round_up);
}

uint32_t VTL_INT_FACTOR::apply_to_reversely(uint32_t n, bool round_up) const {
    return scaled(n, m_denominator, m_numerator, round_up);
}

VTL_TOKENIZER::VTL_TOKENIZER(const char* text, const char* separators) : m_pos(text ? text : "") {
    for (bool& b : m_is_separator) b = false;
    for (const char* s = separators ? separators : ""; *s; ++s) m_is_separator[static_cast<unsigned char>(*s)] = true;
}

bool VTL_TOKENIZER::next(const char*& begin, std::size_t& length) {
    while (*m_pos && is_separator(*m_pos)) ++m_pos;
    if (!*m_pos) {
        begin = m_pos;
        length = 0;
        return false;
    }
    begin = m_pos;
    while (*m_pos && !is_separator(*m_pos)) ++m_pos;
    length = static_cast<std::size_t>(m_pos - begin);
    return true;
}

bool VTL_TOKENIZER::get_token(std::string& token) {
    const char* begin;
    std::size_t length;
    if (!next(begin, length)) {
        token.clear();
        return false;
    }
    token.assign(begin, length);
    return true;
}

VTL_MEM_POOL::VTL_MEM_POOL(const VTL_MEM_POOL_SETUP_TABLE& setup) : m_setup(setup) {
    if (m_setup.m_alignment == 0 || (m_setup.m_alignment & (m_setup.m_alignment - 1)) != 0)
        m_setup.m_alignment = alignof(std::max_align_t);
    if (m_setup.m_alignment < alignof(void*)) m_setup.m_alignment = alignof(void*);
    if (m_setup.m_first_chunk_objects == 0) m_setup.m_first_chunk_objects = 1;
    if (m_setup.m_growth_factor == 0) m_setup.m_growth_factor = 1;
}

namespace {
// Chunks of the thread's destroyed pools, kept for its next pools: tables are
// often made and dropped in quick succession (a settings resolution makes
// hundreds), and a chunk of several kilobytes costs a slow malloc and free
// every time. At most SLOTS chunks of at most MAX_BYTES each are kept; the
// rest go back to the heap. Under AddressSanitizer nothing is kept, so that
// it sees every chunk freed.
#if defined(__SANITIZE_ADDRESS__)
#define VTL_POOL_CHUNK_SLOTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VTL_POOL_CHUNK_SLOTS 0
#endif
#endif
#ifndef VTL_POOL_CHUNK_SLOTS
#define VTL_POOL_CHUNK_SLOTS 16
#endif

// Trivially destructible, so that pools destroyed late in the thread's exit
// (after the closer below) still find it: once closed it keeps nothing.
struct POOL_CHUNK_CACHE {
    static constexpr int SLOTS = VTL_POOL_CHUNK_SLOTS;
    static constexpr std::size_t MAX_BYTES = 64 * 1024;
    struct SLOT {
        char* chunk;
        std::size_t bytes;
    };
    SLOT slots[SLOTS > 0 ? SLOTS : 1];
    int count;
    bool open;
    bool closed;

    // A kept chunk of exactly `bytes`, the last one kept first; null if none.
    char* take(std::size_t bytes) {
        for (int i = count; i-- > 0;) {
            if (slots[i].bytes != bytes) continue;
            char* c = slots[i].chunk;
            slots[i] = slots[--count];
            return c;
        }
        return nullptr;
    }
    void give_back(char* chunk, std::size_t bytes);
    void close() {
        for (int i = 0; i < count; ++i) std::free(slots[i].chunk);
        count = 0;
        closed = true;
    }
};
thread_local POOL_CHUNK_CACHE t_pool_chunks;

// Frees the thread's kept chunks when the thread ends.
struct POOL_CHUNK_CACHE_CLOSER {
    ~POOL_CHUNK_CACHE_CLOSER() { t_pool_chunks.close(); }
};

void POOL_CHUNK_CACHE::give_back(char* chunk, std::size_t bytes) {
    if (closed || count >= SLOTS || bytes > MAX_BYTES) {
        std::free(chunk);
        return;
    }
    if (!open) {
        // The closer is made on the first chunk kept, so it is destroyed
        // with the thread's other objects.
        thread_local POOL_CHUNK_CACHE_CLOSER closer;
        (void)closer;
        open = true;
    }
    slots[count++] = {chunk, bytes};
}
}  // namespace

VTL_MEM_POOL::~VTL_MEM_POOL() {
    if (!m_first_chunk) return;
    POOL_CHUNK_CACHE& cache = t_pool_chunks;
    for (auto it = m_more_chunks.rbegin(); it != m_more_chunks.rend(); ++it) cache.give_back(it->bytes, it->size);
    cache.give_back(m_first_chunk, m_first_chunk_bytes);
}

void* VTL_MEM_POOL::allocate(unsigned size) {
    const std::size_t need = stride(size);
    if (need > m_left) {
        std::size_t chunk = m_next_chunk;
        if (chunk == 0) chunk = need * m_setup.m_first_chunk_objects;
        if (chunk < need) chunk = need;
        char* c = t_pool_chunks.take(chunk);
        if (!c) c = static_cast<char*>(std::malloc(chunk));
        if (!c) throw std::bad_alloc();
        if (!m_first_chunk) {
            m_first_chunk = c;
            m_first_chunk_bytes = chunk;
        } else {
            // What the current chunk handed out stays with it.
            const std::size_t handed =
                (m_more_chunks.empty() ? m_first_chunk_bytes : m_more_chunks.back().size) - m_left;
            try {
                m_more_chunks.push_back(CHUNK{c, chunk, 0});
            } catch (...) {
                std::free(c);
                throw;
            }
            if (m_more_chunks.size() == 1)
                m_first_chunk_handed = handed;
            else
                m_more_chunks[m_more_chunks.size() - 2].handed = handed;
        }
        m_cursor = c;
        m_left = chunk;
        std::size_t next = chunk;
        if (m_steps < m_setup.m_growth_steps) {
            next = chunk * m_setup.m_growth_factor;
            ++m_steps;
        }
        if (m_setup.m_max_chunk_bytes && next > m_setup.m_max_chunk_bytes)
            next = chunk > m_setup.m_max_chunk_bytes ? chunk : m_setup.m_max_chunk_bytes;
        m_next_chunk = next;
    }
    void* p = m_cursor;
    m_cursor += need;
    m_left -= need;
    return p;
}
