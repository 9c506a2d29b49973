// symboltable stand-in: symbols, abstract iterators, tables of symbols and
// hierarchical path trees whose nodes keep their addresses for the life of
// their root.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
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
    // Children by name, walked in the order of their texts. They are kept in
    // one array, as added, and sorted when a walk next wants them: a walk then
    // reads the array instead of chasing tree nodes, and adding a child costs
    // the same however many its parent has. (Children added in name order, as
    // an archive lists them, need no sort.)
    class CHILDREN {
    public:
        using value_type = std::pair<VSYM, VSYM_HPATH*>;
        using const_iterator = std::vector<value_type>::const_iterator;

        CHILDREN() = default;
        CHILDREN(const CHILDREN&) = delete;
        CHILDREN& operator=(const CHILDREN&) = delete;

        bool empty() const { return m_entries.empty(); }
        std::size_t size() const { return m_entries.size(); }
        // In name order (sorted first where an add broke it; concurrent
        // walks of an unchanged node are safe).
        const_iterator begin() const {
            if (!m_sorted.load(std::memory_order_acquire)) sort();
            return m_entries.begin();
        }
        const_iterator end() const { return m_entries.end(); }
        // In name order, to change the children in place.
        std::vector<value_type>& in_name_order() {
            if (!m_sorted.load(std::memory_order_acquire)) sort();
            return m_entries;
        }
        // In the order kept (for walks that need no order).
        std::vector<value_type>& entries() { return m_entries; }

        // Adds a child whose name the node does not have yet.
        VSYM_HPATH*& add(const VSYM& name, VSYM_HPATH* child) {
            if (m_sorted.load(std::memory_order_relaxed) && !m_entries.empty() && !(m_entries.back().first < name))
                m_sorted.store(false, std::memory_order_relaxed);
            m_entries.emplace_back(name, child);
            return m_entries.back().second;
        }
        void reserve(std::size_t n) { m_entries.reserve(n); }
        // The entries in the order kept (for hints to fetch them ahead).
        const value_type* data() const { return m_entries.data(); }
        void clear() {
            m_entries.clear();
            m_sorted.store(true, std::memory_order_relaxed);
        }

    private:
        void sort() const;

        mutable std::vector<value_type> m_entries;
        mutable std::atomic<bool> m_sorted{true};
    };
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
    // Hints for a writer that walks the tree, some children ahead: first the
    // node's children array, then (once it is there) the objects, table slots
    // and names of the first children in it.
    void prefetch_children() const { __builtin_prefetch(m_children.data()); }
    void prefetch_first_children(const PDB_SEGMENT& writer) const {
        constexpr std::size_t MOST = 4;
        const CHILDREN::value_type* e = m_children.data();
        for (std::size_t i = 0, n = m_children.size(); i < n && i < MOST; ++i) {
            writer.prefetch_object(e[i].second);
            e[i].first.prefetch();
        }
    }
    // A hint that creation_order() is read soon.
    void prefetch_creation_order() const { __builtin_prefetch(&m_creation_order); }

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

// The children of a node move as a keyed collection in name order. Reading
// adds each child as it comes; the node refuses a name read twice once all
// are read (adopt_children).
template <>
struct PDB_KEYED_TRAITS<VSYM_HPATH::CHILDREN>
    : PDB_KEYED_TRAITS_COMMON<VSYM_HPATH::CHILDREN, VSYM, VSYM_HPATH*, true> {
    static VSYM_HPATH*& find_or_insert(VSYM_HPATH::CHILDREN& c, const VSYM& k) { return c.add(k, nullptr); }
    // (for_each below fetches the children's table slots ahead itself.)
    static constexpr bool prefetches_ahead = true;
    // The children lie in one array, their objects and names elsewhere: the
    // child, its slot of the writer's object table and its name's entry of the
    // symbol store are fetched a few entries ahead, the name's text and the
    // child's children array after, and the next child's first children one
    // entry ahead.
    template <class F>
    static void for_each(VSYM_HPATH::CHILDREN& c, F f) {
        constexpr std::size_t AHEAD = 6;
        auto& e = c.in_name_order();
        const std::size_t n = e.size();
        const PDB_SEGMENT* writer = n > 2 ? pdb_current_writer() : nullptr;
        if (writer)
            for (std::size_t i = 0; i < AHEAD && i < n; ++i) {
                writer->prefetch_object(e[i].second);
                e[i].first.prefetch_text();
            }
        for (std::size_t i = 0; i < n; ++i) {
            if (writer) {
                if (i + AHEAD < n) {
                    writer->prefetch_object(e[i + AHEAD].second);
                    e[i + AHEAD].first.prefetch();
                }
                if (i + AHEAD / 2 < n) {
                    e[i + AHEAD / 2].first.prefetch_text();
                    if (e[i + AHEAD / 2].second) e[i + AHEAD / 2].second->prefetch_children();
                }
                // The next child's own children are written right after this one.
                if (i + 1 < n && e[i + 1].second) e[i + 1].second->prefetch_first_children(*writer);
            }
            f(e[i].first, e[i].second);
        }
    }
};

// Registers the persisted classes of the symbol library (done at load).
void symboltable_pdb_register_classes();
