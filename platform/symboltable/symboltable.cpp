#include "symboltable.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "symboltable__pdb_auto.h"

// ---- VSYM_TABLE ------------------------------------------------------------

VSYM_TABLE::VSYM_TABLE(std::size_t rows, std::size_t columns) {
    // The counts are hints: cap them so that a huge request reserves nothing absurd.
    m_rows.reserve(rows < 4096 ? rows : 4096);
    m_cols.reserve(columns < 4096 ? columns : 4096);
}

bool VSYM_TABLE::add_row(const VSYM& row) {
    if (row_exists(row)) return false;
    m_row_index.emplace(row.id(), m_rows.size());
    m_rows.push_back(row);
    m_cells.emplace_back(m_cols.size());
    return true;
}

void VSYM_TABLE::set(const VSYM& row, const VSYM& column, const VSYM& value) {
    add_row(row);
    auto c = m_col_index.find(column.id());
    std::size_t ci;
    if (c == m_col_index.end()) {
        ci = m_cols.size();
        m_col_index.emplace(column.id(), ci);
        m_cols.push_back(column);
        for (auto& r : m_cells) r.resize(m_cols.size());
    } else {
        ci = c->second;
    }
    m_cells[m_row_index.at(row.id())][ci] = value;
}

VSYM VSYM_TABLE::at(const VSYM& row, const VSYM& column) const {
    auto r = m_row_index.find(row.id());
    auto c = m_col_index.find(column.id());
    if (r == m_row_index.end() || c == m_col_index.end()) return VSYM();
    return m_cells[r->second][c->second];
}

VSYM VSYM_TABLE::at(std::size_t row, std::size_t column) const {
    if (row >= m_cells.size() || column >= m_cells[row].size()) return VSYM();
    return m_cells[row][column];
}

void VSYM_TABLE::rebuild_indexes() {
    m_row_index.clear();
    m_col_index.clear();
    if (m_cells.size() != m_rows.size())
        throw PDB_DATABASE_EXCEPTION("Damaged archive: a symbol table's cells do not match its rows");
    for (const auto& r : m_cells)
        if (r.size() != m_cols.size())
            throw PDB_DATABASE_EXCEPTION("Damaged archive: a symbol table's cells do not match its columns");
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!m_row_index.emplace(m_rows[i].id(), i).second)
            throw PDB_DATABASE_EXCEPTION("Damaged archive: a symbol table names a row twice");
    for (std::size_t i = 0; i < m_cols.size(); ++i)
        if (!m_col_index.emplace(m_cols[i].id(), i).second)
            throw PDB_DATABASE_EXCEPTION("Damaged archive: a symbol table names a column twice");
}

// ---- path trees ------------------------------------------------------------

std::uint64_t VSYM_HPATH::next_creation_order() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void VSYM_HPATH::CHILDREN::sort() const {
    // One lock for all nodes: sorting is rare (once after adds out of name
    // order), and two walks of one node may come at once.
    static std::mutex s_sorting;
    std::lock_guard<std::mutex> lock(s_sorting);
    if (m_sorted.load(std::memory_order_relaxed)) return;
    std::sort(m_entries.begin(), m_entries.end(),
              [](const value_type& a, const value_type& b) { return a.first < b.first; });
    m_sorted.store(true, std::memory_order_release);
}

VSYM_HPATH::~VSYM_HPATH() {
    // Iteratively, so that a deep tree cannot exhaust the stack.
    std::vector<VSYM_HPATH*> doomed;
    for (auto& c : m_children.entries())
        if (c.second) doomed.push_back(c.second);
    m_children.clear();
    while (!doomed.empty()) {
        VSYM_HPATH* n = doomed.back();
        doomed.pop_back();
        for (auto& c : n->m_children.entries())
            if (c.second) doomed.push_back(c.second);
        n->m_children.clear();
        delete n;
    }
}

VSYM_HPATH* VSYM_HPATH::get_element(const char* text, std::size_t length) const {
    if (m_children.empty()) return nullptr;
    VSYM name = VSYM::find(text, length);
    return name.is_null() ? nullptr : find_child(name.id());
}

VSYM_HPATH* VSYM_HPATH::add_element(const VSYM& name) {
    if (VSYM_HPATH* c = find_child(name.id())) return c;
    VSYM_HPATH* n = make_node();
    n->m_name = name;
    n->m_parent = this;
    m_children.add(name, n);
    m_index.emplace(name.id(), n);
    return n;
}

std::string VSYM_HPATH::get_path(const char* separator, bool flag) const {
    std::vector<const VSYM_HPATH*> chain;
    for (const VSYM_HPATH* n = this; n->m_parent; n = n->m_parent) chain.push_back(n);
    const VSYM_HPATH* root = this;
    while (root->m_parent) root = root->m_parent;
    std::string out;
    const std::size_t sep_len = separator ? std::strlen(separator) : 0;
    bool first = true;
    if (flag && !root->m_name.is_null()) {
        out.append(root->m_name.cname(), root->m_name.length());
        first = false;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!first && sep_len) out.append(separator, sep_len);
        out.append((*it)->m_name.cname(), (*it)->m_name.length());
        first = false;
    }
    return out;
}

void VSYM_HPATH::adopt_children() {
    m_index.clear();
    auto& children = m_children.entries();
    bool null_read = false;
    for (auto& c : children) {
        if (!m_index.emplace(c.first.id(), c.second).second)
            throw PDB_DATABASE_EXCEPTION("Damaged archive: a path node has two children of one name");
        if (!c.second) {
            null_read = true;
            continue;
        }
        c.second->m_parent = this;
        c.second->m_name = c.first;
    }
    if (!null_read) return;
    // A null child read is dropped: the node has no child of that name (a
    // walk would meet a null node, an add would give the name twice).
    auto is_null = [](const CHILDREN::value_type& c) { return c.second == nullptr; };
    children.erase(std::remove_if(children.begin(), children.end(), is_null), children.end());
    for (auto it = m_index.begin(); it != m_index.end();) it = it->second ? std::next(it) : m_index.erase(it);
}

namespace {
struct SYMBOLTABLE_REGISTRATION {
    SYMBOLTABLE_REGISTRATION() { symboltable_pdb_register_classes(); }
};
SYMBOLTABLE_REGISTRATION s_registration;
}  // namespace
