// symboltable stand-in: interned symbols (VSYM, BCM_SYMBOL) and the key
// operations of symbol-keyed hashes. Equal texts give equal symbols; a
// symbol lives as long as the process. The null symbol (id 0) has the empty
// text, and the empty text gives the null symbol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pdb_stl_sys.h"

class VSYM {
public:
    static const VSYM NULL_VALUE;

    VSYM() = default;
    explicit VSYM(const char* text);
    explicit VSYM(const std::string& text);
    VSYM(const char* text, std::size_t length);

    // The symbol of a text that has been interned before, or the null symbol
    // (the text is not interned).
    static VSYM find(const char* text, std::size_t length);

    bool is_null() const { return m_id == 0; }
    const char* cname() const;
    std::size_t length() const;
    unsigned id() const { return m_id; }
    // The hash of the symbol's text (the same in every run).
    uint32_t hash() const;

    bool operator==(const VSYM& other) const { return m_id == other.m_id; }
    bool operator!=(const VSYM& other) const { return m_id != other.m_id; }
    // Orders symbols by their texts.
    bool operator<(const VSYM& other) const;

    // A symbol moves as its text.
    typedef PDB_ANY_SEG_BASE pdb_seg_base;
    void operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment);
    static unsigned pdb_min_bytes() { return 4; }

private:
    unsigned m_id = 0;
};

class BCM_SYMBOL : public VSYM {
public:
    BCM_SYMBOL() = default;
    BCM_SYMBOL(const char* text) : VSYM(text) {}
    BCM_SYMBOL(const std::string& text) : VSYM(text) {}
    BCM_SYMBOL(const VSYM& symbol) : VSYM(symbol) {}
};

struct VSYM_HASH_OPS {
    static uint32_t hash(const VSYM& key) { return key.hash(); }
    static bool equal(const VSYM& a, const VSYM& b) { return a == b; }
};
