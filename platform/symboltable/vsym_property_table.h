// A table of named values (integers, booleans, symbols, bit vectors) that one step of the
// mapping flow leaves for another; reads and writes are virtual so that a
// host can supply its own table.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "vsym.h"
#include "vtl_bool_vector_sys.h"

class VSYM_PROPERTY_TABLE {
public:
    enum KIND { KIND_NONE = 0, KIND_INT32, KIND_BOOL, KIND_SYMBOL, KIND_BITVEC };

    // A new, empty table; the caller deletes it.
    static VSYM_PROPERTY_TABLE* create();
    virtual ~VSYM_PROPERTY_TABLE();

    // A write replaces whatever value the name held.
    virtual void set_int32(const VSYM& name, int32_t value);
    virtual void set_bool(const VSYM& name, bool value);
    virtual void set_symbol(const VSYM& name, const VSYM& value);
    virtual void set_bitvec(const VSYM& name, const VTL_BOOL_VECTOR& value);
    virtual bool remove(const VSYM& name);
    // What the name holds (KIND_NONE when nothing).
    virtual KIND get_kind(const VSYM& name) const;
    // False, with the output untouched, when the name holds no value of the kind.
    virtual bool find_int32(const VSYM& name, int32_t& value) const;
    virtual bool find_bool(const VSYM& name, bool& value) const;
    virtual bool find_symbol(const VSYM& name, VSYM& value) const;
    virtual bool find_bitvec(const VSYM& name, VTL_BOOL_VECTOR& value) const;
    virtual std::size_t size() const { return m_values.size(); }

    // The value, or 0 / false / the null symbol when the name holds none.
    int32_t get_int32(const VSYM& name) const;
    bool get_bool(const VSYM& name) const;
    VSYM get_symbol(const VSYM& name) const;
    bool exists(const VSYM& name) const { return get_kind(name) != KIND_NONE; }
    // Whether the name holds a value of that kind (the table's schema).
    bool has_int32(const VSYM& name) const { return get_kind(name) == KIND_INT32; }
    bool has_bool(const VSYM& name) const { return get_kind(name) == KIND_BOOL; }
    bool has_symbol(const VSYM& name) const { return get_kind(name) == KIND_SYMBOL; }
    bool has_bitvec(const VSYM& name) const { return get_kind(name) == KIND_BITVEC; }

    // Every symbol-valued entry as (key, value), in key order (VSYM::operator<).
    virtual std::vector<std::pair<VSYM, VSYM>> symbol_entries() const;
    // A number that changes with every write and removal through this
    // class, never 0 and never the same for two tables or two states of
    // one: what a reader kept from the table holds while it is unchanged.
    uint64_t version() const { return m_version; }

protected:
    VSYM_PROPERTY_TABLE() : m_version(next_version()) {}
    VSYM_PROPERTY_TABLE(const VSYM_PROPERTY_TABLE&) = delete;
    VSYM_PROPERTY_TABLE& operator=(const VSYM_PROPERTY_TABLE&) = delete;

private:
    struct VALUE {
        KIND kind;
        int32_t number;  // integers and booleans
        VSYM symbol;
        VTL_BOOL_VECTOR bits;  // bit vectors
        VSYM key;  // the name, for listings in key order
    };
    static uint64_t next_version();
    std::map<unsigned, VALUE> m_values;  // by name id
    uint64_t m_version;
};
