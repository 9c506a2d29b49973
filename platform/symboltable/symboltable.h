// symboltable stand-in: symbols, abstract iterators, tables of symbols and
// hierarchical path trees whose nodes keep their addresses for the life of
// their root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdb_stl_sys.h"
#include "vsym.h"

namespace VTL {

// Slot order: destructor, first, next, is_done, current_item.
template <class T>
class ABSTRACT_ITERATOR {
public:
    virtual ~ABSTRACT_ITERATOR() {}
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool is_done() const = 0;
    virtual T current_item() const = 0;
};

// Walks a copy of a vector taken when the iterator is made.
template <class T>
class STL_CONTAINER_ITERATOR : public ABSTRACT_ITERATOR<T> {
public:
    explicit STL_CONTAINER_ITERATOR(std::vector<T> items)
        : m_items(std::move(items)), m_pos(0), m_end(m_items.size()) {}
    void first() override { m_pos = 0; }
    void next() override {
        if (m_pos < m_end) ++m_pos;
    }
    bool is_done() const override { return m_pos >= m_end; }
    T current_item() const override { return m_pos < m_end ? m_items[m_pos] : T(); }

private:
    std::vector<T> m_items;
    std::size_t m_pos;
    std::size_t m_end;
};

}  // namespace VTL

// A dense table of symbols: rows and columns named by symbols, one symbol
// per cell (null until set).
class VSYM_TABLE : public PDB_OBJECT<VSYM_TABLE> {
    PDB_PERSISTENT_CLASS(VSYM_TABLE, PDB_ANY_SEG_BASE)
public:
    VSYM_TABLE() = default;
    // The counts are the rows and columns to make room for.
    VSYM_TABLE(std::size_t rows, std::size_t columns);
    VSYM_TABLE(const VSYM_TABLE& other) = default;
    VSYM_TABLE& operator=(const VSYM_TABLE& other) = default;

    // Adds a row (false when it is present).
    bool add_row(const VSYM& row);
    bool row_exists(const VSYM& row) const { return m_row_index.count(row.id()) != 0; }
    bool col_exists(const VSYM& column) const { return m_col_index.count(column.id()) != 0; }
    // Stores the value; a new column (or row) comes into being.
    void set(const VSYM& row, const VSYM& column, const VSYM& value);
    // The value of a cell, null when the row or the column is absent.
    VSYM at(const VSYM& row, const VSYM& column) const;
    VSYM at(std::size_t row, std::size_t column) const;
    VSYM row(std::size_t position) const { return position < m_rows.size() ? m_rows[position] : VSYM(); }
    VSYM col(std::size_t position) const { return position < m_cols.size() ? m_cols[position] : VSYM(); }
    std::size_t num_rows() const { return m_rows.size(); }
    std::size_t num_cols() const { return m_cols.size(); }
    VTL::ABSTRACT_ITERATOR<VSYM>* get_row_iterator() const { return new VTL::STL_CONTAINER_ITERATOR<VSYM>(m_rows); }
    VTL::ABSTRACT_ITERATOR<VSYM>* get_col_iterator() const { return new VTL::STL_CONTAINER_ITERATOR<VSYM>(m_cols); }
    const char* get_impl_type() const { return "VSYM_DENSE_TABLE"; }

    bool operator==(const VSYM_TABLE& other) const {
        return m_rows == other.m_rows && m_cols == other.m_cols && m_cells == other.m_cells;
    }

private:
    // Rebuilds the indexes of a table read from an archive; refuses one whose
    // cells do not fill its rows and columns or whose names repeat.
    void rebuild_indexes();

    std::vector<VSYM> m_rows;
    std::vector<VSYM> m_cols;
    std::vector<std::vector<VSYM>> m_cells;  // by row, then column
    std::unordered_map<unsigned, std::size_t> m_row_index;
    std::unordered_map<unsigned, std::size_t> m_col_index;
};

// A node of a path tree: its name, its parent and its children by name. A
// node owns its children; node addresses stay valid as long as the root.
class VSYM_HPATH : public PDB_VIRTUAL_OBJECT<VSYM_HPATH> {
    PDB_VIRTUAL_CLASS(VSYM_HPATH, PDB_ANY_SEG_BASE)
public:
    // Children by name, in the order of their texts; refuses a name read twice.
    class CHILDREN : public std::map<VSYM, VSYM_HPATH*> {};
    using child_iterator = CHILDREN::const_iterator;

    VSYM_HPATH() = default;
    ~VSYM_HPATH() override;
    VSYM_HPATH(const VSYM_HPATH&) = delete;
    VSYM_HPATH& operator=(const VSYM_HPATH&) = delete;

    VSYM get_symbol() const { return m_name; }
    const char* get_cname() const { return m_name.cname(); }
    VSYM_HPATH* get_parent() const { return m_parent; }
    bool element_exists(const VSYM& name) const { return find_child(name.id()) != nullptr; }
    child_iterator children_begin() const { return m_children.begin(); }
    child_iterator children_end() const { return m_children.end(); }
    std::size_t num_children() const { return m_children.size(); }

    // The child of that name, or null; the text form looks the name up
    // without interning it.
    VSYM_HPATH* get_element(const VSYM& name) const { return find_child(name.id()); }
    VSYM_HPATH* get_element(const char* text, std::size_t length) const;
    // The child of that name, made when absent.
    VSYM_HPATH* add_element(const VSYM& name);
    VSYM_HPATH* use_element(const VSYM& name) { return add_element(name); }

    // The names from below the root down to this node joined by the
    // separator; with `flag` the root's own name, when it has one, leads.
    std::string get_path(const char* separator, bool flag) const;

    // Where the node stands in the order in which the process made its path
    // nodes. The same steps always make the same nodes in the same order,
    // whereas their addresses change from run to run: archives list maps
    // keyed by nodes in this order.
    std::uint64_t creation_order() const { return m_creation_order; }

protected:
    // A new, unattached node of this node's class.
    virtual VSYM_HPATH* make_node() const = 0;

private:
    VSYM_HPATH* find_child(unsigned id) const {
        if (m_children.empty()) return nullptr;
        auto it = m_index.find(id);
        return it == m_index.end() ? nullptr : it->second;
    }
    // After reading: the children know their parent and the index is built.
    void adopt_children();

    VSYM m_name;
    CHILDREN m_children;
    VSYM_HPATH* m_parent = nullptr;
    std::unordered_map<unsigned, VSYM_HPATH*> m_index;  // children by symbol id
    std::uint64_t m_creation_order = next_creation_order();

    static std::uint64_t next_creation_order();
};

class BCM_HPATH : public VSYM_HPATH {
    PDB_VIRTUAL_CLASS(BCM_HPATH, PDB_ANY_SEG_BASE)
public:
    BCM_HPATH() = default;

    BCM_HPATH* get_parent() const { return static_cast<BCM_HPATH*>(VSYM_HPATH::get_parent()); }
    BCM_HPATH* get_element(const VSYM& name) const {
        return static_cast<BCM_HPATH*>(VSYM_HPATH::get_element(name));
    }
    BCM_HPATH* get_element(const char* text, std::size_t length) const {
        return static_cast<BCM_HPATH*>(VSYM_HPATH::get_element(text, length));
    }
    BCM_HPATH* add_element(const VSYM& name) { return static_cast<BCM_HPATH*>(VSYM_HPATH::add_element(name)); }
    BCM_HPATH* use_element(const VSYM& name) { return add_element(name); }

protected:
    VSYM_HPATH* make_node() const override { return new BCM_HPATH(); }
};

// The children of a node move as a keyed collection whose reading refuses
// a name that occurs twice.
template <>
struct PDB_KEYED_TRAITS<VSYM_HPATH::CHILDREN>
    : PDB_STD_KEYED_TRAITS<VSYM_HPATH::CHILDREN, VSYM, VSYM_HPATH*, false> {
    static VSYM_HPATH*& find_or_insert(VSYM_HPATH::CHILDREN& c, const VSYM& k) {
        auto r = c.emplace(k, nullptr);
        if (!r.second) throw PDB_DATABASE_EXCEPTION("Damaged archive: a path node has two children of one name");
        return r.first->second;
    }
    // In name order, which is not the order in which the children lie: a
    // second iterator a few entries ahead fetches the child and its slot of
    // the writer's object table meanwhile.
    template <class F>
    static void for_each(VSYM_HPATH::CHILDREN& c, F f) {
        constexpr int AHEAD = 6;
        const PDB_SEGMENT* writer = c.size() > 2 ? pdb_current_writer() : nullptr;
        if (!writer) {
            for (auto& e : c) f(e.first, e.second);
            return;
        }
        auto ahead = c.begin();
        for (int i = 0; i < AHEAD && ahead != c.end(); ++i, ++ahead) writer->prefetch_object(ahead->second);
        for (auto& e : c) {
            if (ahead != c.end()) {
                writer->prefetch_object(ahead->second);
                ++ahead;
            }
            f(e.first, e.second);
        }
    }
};

// Registers the persisted classes of the symbol library (done at load).
void symboltable_pdb_register_classes();
