// containerkit's regular-expression engine: Perl-style patterns compiled once
// and matched anchored at a position (match) or searched for (search), with
// the capture groups of the last successful match or search kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class VTL_REGEXP {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A pair of positions (begin, end) into the subject text; begin equal to
    // end is an empty range: no match, or a group that did not take part.
    class RANGE {
    public:
        RANGE() = default;
        RANGE(std::size_t b, std::size_t e) : m_begin(b), m_end(e) {}
        std::size_t begin() const { return m_begin; }
        std::size_t end() const { return m_end; }
        std::size_t size() const { return m_end - m_begin; }
        bool empty() const { return m_begin == m_end; }

    private:
        std::size_t m_begin = 0;
        std::size_t m_end = 0;
    };

    VTL_REGEXP();
    ~VTL_REGEXP();
    VTL_REGEXP(const VTL_REGEXP& other);
    VTL_REGEXP& operator=(const VTL_REGEXP& other);

    // Compiles the pattern; false when the engine rejects it (the expression
    // then matches nothing). `optimize` true compiles the pattern to machine
    // code where the engine can (JIT), false interprets it.
    bool pattern(const std::string& text, bool optimize);
    bool has_pattern() const;

    // Anchored match of the subject's characters from `begin` over `length`
    // (npos: to the end of the text, which ends at its first NUL). Answers
    // the number of characters matched, or -1; on a match the groups are set.
    int match(const char* text, std::size_t begin, std::size_t length);

    // First match found at or after `begin` within `length` characters; an
    // empty range when there is none. On a match the groups are set.
    RANGE search(const std::string& text, std::size_t begin, std::size_t length);
    RANGE search(const char* text, std::size_t begin, std::size_t length);

    // Group n of the last successful match or search (0: the whole match);
    // an empty range when the group took no part or n is out of range.
    RANGE group(std::size_t n) const;
    // Number of groups, group 0 (the whole match) included; 0 without pattern.
    std::size_t groups() const;

private:
    struct IMPL;
    int run(const char* text, std::size_t size, std::size_t begin, bool anchored);
    void reset_groups();
    void copy_from(const VTL_REGEXP& other);

    IMPL* m_impl = nullptr;
};
