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

    // Namespaces: a namespace is named by a symbol; equal texts in different
    // namespaces are different symbols.
    static VSYM use_namespace(const char* text);
    static VSYM use(const VSYM& name_space, const char* text);
    // The symbol's namespace (null for none).
    VSYM get_namespace() const;
    // "namespace::text", or the text alone outside any namespace.
    std::string get_full_name() const;

    bool is_null() const { return m_id == 0; }
    operator const char*() const { return cname(); }
    operator unsigned() const { return m_id; }
    const char* cname() const;
    std::size_t length() const;
    unsigned id() const { return m_id; }
    // Hints that the text is read soon: prefetch() fetches the symbol's entry
    // of the store, prefetch_text() (best once that entry is there) the text.
    void prefetch() const;
    void prefetch_text() const;
    // The hash of the symbol's text (the same in every run).
    uint32_t hash() const;

    bool operator==(const VSYM& other) const { return m_id == other.m_id; }
    bool operator!=(const VSYM& other) const { return m_id != other.m_id; }
    // By text (a null text equals the null symbol).
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    // Orders symbols by their texts.
    bool operator<(const VSYM& other) const;

    // A symbol moves as its text; one of a namespace as "\1namespace\1text".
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

// Symbols of one namespace each, made from their text or from a symbol.
#define VSYM_DECLARE_TYPED_SYMBOL(NAME, NAMESPACE)                                   \
    class NAME : public VSYM {                                                      \
    public:                                                                         \
        NAME() = default;                                                           \
        NAME(const char* text) : VSYM(VSYM::use(VSYM::use_namespace(NAMESPACE), text)) {} \
        NAME(const std::string& text) : NAME(text.c_str()) {}                        \
        NAME(const VSYM& symbol) : VSYM(symbol) {}                                   \
        static VSYM name_space() { return VSYM::use_namespace(NAMESPACE); }         \
    }
VSYM_DECLARE_TYPED_SYMBOL(ITERM_SYMBOL, "ITERM");
VSYM_DECLARE_TYPED_SYMBOL(OTERM_SYMBOL, "OTERM");
VSYM_DECLARE_TYPED_SYMBOL(ATOM_TYPE_SYMBOL, "ATOM_TYPE");
VSYM_DECLARE_TYPED_SYMBOL(BASIC_ATOM_TYPE_SYMBOL, "BASIC_ATOM_TYPE");
VSYM_DECLARE_TYPED_SYMBOL(LOCATION_ELEMENT_SYMBOL, "LOCATION_ELEMENT");
VSYM_DECLARE_TYPED_SYMBOL(PHYS_IMPL_SYMBOL, "PHYS_IMPL");
VSYM_DECLARE_TYPED_SYMBOL(CDB_IBR_SYMBOL, "CDB_IBR");

struct VSYM_HASH_OPS {
    static uint32_t hash(const VSYM& key) { return key.hash(); }
    static bool equal(const VSYM& a, const VSYM& b) { return a == b; }
};
