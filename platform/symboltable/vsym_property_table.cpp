/*
 * Keeps named values in a map keyed by the name's symbol id, each tagged with the one kind it
 * holds. Every setter replaces the whole entry and takes a fresh version from a process-wide
 * counter, while a removal does so only if an entry was there. The find functions check the kind
 * before they touch the output, and the plain getters are built on them. Nothing here takes a lock
 * around the map; only the version counter is atomic.
 */
#include "vsym_property_table.h"

#include <algorithm>
#include <atomic>

VSYM_PROPERTY_TABLE* VSYM_PROPERTY_TABLE::create() { return new VSYM_PROPERTY_TABLE(); }

VSYM_PROPERTY_TABLE::~VSYM_PROPERTY_TABLE() = default;

// One counter for every table of the process, so that no two tables and no
// two states of one share a version.
uint64_t VSYM_PROPERTY_TABLE::next_version() {
    // Relaxed order is enough, as only the uniqueness of the numbers matters. The first version is
    // 1, which leaves 0 unused.
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void VSYM_PROPERTY_TABLE::set_int32(const VSYM& name, int32_t value) {
    // All the fields are assigned, so nothing of an earlier value of another kind stays behind.
    // The version changes even when the same value is written again.
    m_values[name.id()] = {KIND_INT32, value, VSYM(), VTL_BOOL_VECTOR(), name};
    m_version = next_version();
}
void VSYM_PROPERTY_TABLE::set_bool(const VSYM& name, bool value) {
    m_values[name.id()] = {KIND_BOOL, value ? 1 : 0, VSYM(), VTL_BOOL_VECTOR(), name};
    m_version = next_version();
}
void VSYM_PROPERTY_TABLE::set_symbol(const VSYM& name, const VSYM& value) {
    m_values[name.id()] = {KIND_SYMBOL, 0, value, VTL_BOOL_VECTOR(), name};
    m_version = next_version();
}
void VSYM_PROPERTY_TABLE::set_bitvec(const VSYM& name, const VTL_BOOL_VECTOR& value) {
    m_values[name.id()] = {KIND_BITVEC, 0, VSYM(), value, name};
    m_version = next_version();
}
bool VSYM_PROPERTY_TABLE::remove(const VSYM& name) {
    const bool removed = m_values.erase(name.id()) != 0;
    if (removed) m_version = next_version();
    return removed;
}

VSYM_PROPERTY_TABLE::KIND VSYM_PROPERTY_TABLE::get_kind(const VSYM& name) const {
    auto it = m_values.find(name.id());
    return it == m_values.end() ? KIND_NONE : it->second.kind;
}

bool VSYM_PROPERTY_TABLE::find_int32(const VSYM& name, int32_t& value) const {
    auto it = m_values.find(name.id());
    // Kinds are not converted: a name set to true by set_bool() is not found as an integer,
    // although both use `number`.
    if (it == m_values.end() || it->second.kind != KIND_INT32) return false;
    value = it->second.number;
    return true;
}
bool VSYM_PROPERTY_TABLE::find_bool(const VSYM& name, bool& value) const {
    auto it = m_values.find(name.id());
    if (it == m_values.end() || it->second.kind != KIND_BOOL) return false;
    value = it->second.number != 0;
    return true;
}
bool VSYM_PROPERTY_TABLE::find_symbol(const VSYM& name, VSYM& value) const {
    auto it = m_values.find(name.id());
    if (it == m_values.end() || it->second.kind != KIND_SYMBOL) return false;
    value = it->second.symbol;
    return true;
}

bool VSYM_PROPERTY_TABLE::find_bitvec(const VSYM& name, VTL_BOOL_VECTOR& value) const {
    auto it = m_values.find(name.id());
    if (it == m_values.end() || it->second.kind != KIND_BITVEC) return false;
    value = it->second.bits;
    return true;
}

int32_t VSYM_PROPERTY_TABLE::get_int32(const VSYM& name) const {
    // The default survives a failed find, so a stored 0 and a missing name look alike here. The
    // find is virtual, so a derived table's own lookup is used.
    int32_t v = 0;
    find_int32(name, v);
    return v;
}
bool VSYM_PROPERTY_TABLE::get_bool(const VSYM& name) const {
    bool v = false;
    find_bool(name, v);
    return v;
}
VSYM VSYM_PROPERTY_TABLE::get_symbol(const VSYM& name) const {
    VSYM v;
    find_symbol(name, v);
    return v;
}

std::vector<std::pair<VSYM, VSYM>> VSYM_PROPERTY_TABLE::symbol_entries() const {
    std::vector<std::pair<VSYM, VSYM>> out;
    for (const auto& entry : m_values)
        if (entry.second.kind == KIND_SYMBOL) out.emplace_back(entry.second.key, entry.second.symbol);
    // The map runs in id order, which depends on when each name was interned; sorting by the
    // symbols' own order makes the listing independent of that.
    std::sort(out.begin(), out.end(),
              [](const std::pair<VSYM, VSYM>& a, const std::pair<VSYM, VSYM>& b) { return a.first < b.first; });
    return out;
}
