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

VTL_MEM_POOL::VTL_MEM_POOL(const VTL_MEM_POOL_SETUP_TABLE& setup) : m_setup(setup) {
    if (m_setup.m_alignment == 0 || (m_setup.m_alignment & (m_setup.m_alignment - 1)) != 0)
        m_setup.m_alignment = alignof(std::max_align_t);
    if (m_setup.m_alignment < alignof(void*)) m_setup.m_alignment = alignof(void*);
    if (m_setup.m_first_chunk_objects == 0) m_setup.m_first_chunk_objects = 1;
    if (m_setup.m_growth_factor == 0) m_setup.m_growth_factor = 1;
}

VTL_MEM_POOL::~VTL_MEM_POOL() {
    for (char* c : m_chunks) std::free(c);
}

void* VTL_MEM_POOL::allocate(unsigned size) {
    std::size_t a = m_setup.m_alignment;
    std::size_t need = (static_cast<std::size_t>(size ? size : 1) + a - 1) & ~(a - 1);
    if (need > m_left) {
        std::size_t chunk = m_next_chunk;
        if (chunk == 0) chunk = need * m_setup.m_first_chunk_objects;
        if (chunk < need) chunk = need;
        char* c = static_cast<char*>(std::malloc(chunk));
        if (!c) throw std::bad_alloc();
        m_chunks.push_back(c);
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
