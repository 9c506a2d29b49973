// The expression engine is PCRE2 (8-bit code units), compiled once per
// pattern and, when asked, to machine code by its JIT.
#include "vtl_regexp.h"

#include <cstring>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

struct VTL_REGEXP::IMPL {
    std::string text;
    bool optimize = false;
    pcre2_code* code = nullptr;
    // The same pattern compiled anchored, for anchored matches of an
    // optimised pattern: the JIT does not take PCRE2_ANCHORED at match time
    // (pcre2_match would fall back to the interpreter).
    pcre2_code* anchored = nullptr;
    pcre2_match_data* data = nullptr;
    std::size_t group_count = 0;  // group 0 included
    bool have_match = false;

    ~IMPL() { release(); }
    void release() {
        if (data) pcre2_match_data_free(data);
        if (code) pcre2_code_free(code);
        if (anchored) pcre2_code_free(anchored);
        data = nullptr;
        code = nullptr;
        anchored = nullptr;
        group_count = 0;
        have_match = false;
    }
    bool compile() {
        release();
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, &error, &offset,
                             nullptr);
        if (!code) return false;
        if (optimize) {
            pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter
            anchored = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), PCRE2_ANCHORED, &error,
                                     &offset, nullptr);
            if (anchored) pcre2_jit_compile(anchored, PCRE2_JIT_COMPLETE);
        }
        uint32_t captures = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
        group_count = static_cast<std::size_t>(captures) + 1;
        data = pcre2_match_data_create_from_pattern(code, nullptr);
        if (!data) {
            release();
            return false;
        }
        return true;
    }
};

VTL_REGEXP::VTL_REGEXP() : m_impl(new IMPL) {}

VTL_REGEXP::~VTL_REGEXP() { delete m_impl; }

VTL_REGEXP::VTL_REGEXP(const VTL_REGEXP& other) : m_impl(new IMPL) { copy_from(other); }

VTL_REGEXP& VTL_REGEXP::operator=(const VTL_REGEXP& other) {
    if (this != &other) copy_from(other);
    return *this;
}

void VTL_REGEXP::copy_from(const VTL_REGEXP& other) {
    // A copy compiles the same pattern anew; the last match is not copied.
    m_impl->text = other.m_impl->text;
    m_impl->optimize = other.m_impl->optimize;
    if (other.m_impl->code)
        m_impl->compile();
    else
        m_impl->release();
}

bool VTL_REGEXP::pattern(const std::string& text, bool optimize) {
    m_impl->text = text;
    m_impl->optimize = optimize;
    return m_impl->compile();
}

bool VTL_REGEXP::has_pattern() const { return m_impl->code != nullptr; }

void VTL_REGEXP::reset_groups() { m_impl->have_match = false; }

int VTL_REGEXP::run(const char* text, std::size_t size, std::size_t begin, bool anchored) {
    reset_groups();
    if (!m_impl->code || !text || begin > size) return -1;
    int rc;
    if (anchored && m_impl->anchored)
        rc = pcre2_match(m_impl->anchored, reinterpret_cast<PCRE2_SPTR>(text), size, begin, 0, m_impl->data, nullptr);
    else
        rc = pcre2_match(m_impl->code, reinterpret_cast<PCRE2_SPTR>(text), size, begin, anchored ? PCRE2_ANCHORED : 0,
                         m_impl->data, nullptr);
    if (rc < 0) return -1;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_impl->data);
    if (ov[1] < ov[0]) return -1;  // a \K inside a look-ahead: not a usable match
    m_impl->have_match = true;
    return static_cast<int>(ov[1] - ov[0]);
}

namespace {
// The subject ends at its first NUL and, when a length is given, after
// begin + length characters.
std::size_t subject_size(const char* text, std::size_t full, std::size_t begin, std::size_t length) {
    (void)text;
    if (length == VTL_REGEXP::npos || begin > full || length > full - begin) return full;
    return begin + length;
}
}  // namespace

int VTL_REGEXP::match(const char* text, std::size_t begin, std::size_t length) {
    if (!text) return -1;
    std::size_t full = std::strlen(text);
    return run(text, subject_size(text, full, begin, length), begin, true);
}

VTL_REGEXP::RANGE VTL_REGEXP::search(const char* text, std::size_t begin, std::size_t length) {
    if (!text) return RANGE();
    std::size_t full = std::strlen(text);
    if (run(text, subject_size(text, full, begin, length), begin, false) < 0) return RANGE();
    return group(0);
}

VTL_REGEXP::RANGE VTL_REGEXP::search(const std::string& text, std::size_t begin, std::size_t length) {
    return search(text.c_str(), begin, length);
}

VTL_REGEXP::RANGE VTL_REGEXP::group(std::size_t n) const {
    if (!m_impl->have_match || n >= m_impl->group_count) return RANGE();
    if (n >= pcre2_get_ovector_count(m_impl->data)) return RANGE();
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_impl->data);
    if (ov[2 * n] == PCRE2_UNSET || ov[2 * n + 1] < ov[2 * n]) return RANGE();
    return RANGE(ov[2 * n], ov[2 * n + 1]);
}

std::size_t VTL_REGEXP::groups() const { return m_impl->code ? m_impl->group_count : 0; }
