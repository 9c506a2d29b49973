#include "u2b2_config.h"

#include <algorithm>

#include "diagpost.h"
#include "u2b2_cfg_db_manager.h"

U2B2_CONFIG::U2B2_CONFIG(BCM_SYMBOL module, BCM_SYMBOL type)
    : m_module(module), m_type(type), m_properties(VSYM_PROPERTY_TABLE::create()) {}

U2B2_CONFIG::U2B2_CONFIG() : U2B2_CONFIG(VSYM::NULL_VALUE, VSYM::NULL_VALUE) {}

U2B2_CONFIG::~U2B2_CONFIG() {
    U2B2_CFG_DB_MANAGER* u2b2_cfg_db_mgr = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    VX_ASSERT(u2b2_cfg_db_mgr != NULL);
    // An atom that a later record took over keeps that record's entry.
    for (unsigned id : m_atoms)
        if (u2b2_cfg_db_mgr->get_config(id) == this) u2b2_cfg_db_mgr->clear_id_to_config(id);
    delete m_properties;
    m_properties = nullptr;
    m_child_index.clear();
    m_child_order.clear();
    m_children.clear();
    m_atoms.clear();
    for (U2B2_CONFIG* child : m_made_children) delete child;
    m_made_children.clear();
}

void U2B2_CONFIG::set_netlist_bridge(U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* bridge) {
    m_bridge = bridge;
    for (auto& child : m_children) child.second->set_netlist_bridge(bridge);
}

void U2B2_CONFIG::set_netlist_abstraction(U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction) {
    m_abstraction = abstraction;
    for (auto& child : m_children) child.second->set_netlist_abstraction(abstraction);
}

void U2B2_CONFIG::add_atom(unsigned id) {
    m_atoms.insert(id);
    U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_config(id, this);
}

void U2B2_CONFIG::remove_atom(unsigned id) {
    m_atoms.erase(id);
    U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    if (mgr->get_config(id) == this) mgr->clear_id_to_config(id);
}

void U2B2_CONFIG::add_child(BCM_SYMBOL name, U2B2_CONFIG* child) {
    VX_ASSERT(! child_exists(name));
    const CHILD_MAP::iterator at = m_children.emplace(name, child).first;
    CHILD_MAP::value_type* entry = &*at;
    m_child_order.insert(m_child_order.begin() + std::distance(m_children.begin(), at), entry);
    const std::pair<unsigned, CHILD_MAP::value_type*> key(name.id(), entry);
    m_child_index.insert(std::lower_bound(m_child_index.begin(), m_child_index.end(), key,
                                          [](const std::pair<unsigned, CHILD_MAP::value_type*>& a,
                                             const std::pair<unsigned, CHILD_MAP::value_type*>& b) {
                                              return a.first < b.first;
                                          }),
                         key);
    child->set_parent(this);
    child->set_netlist_bridge(m_bridge);
}

U2B2_CONFIG::CHILD_MAP::value_type* U2B2_CONFIG::find_child_entry(BCM_SYMBOL name) const {
    // The last entry whose id is at most the name's, by halving without
    // branches on the data (the ids of a record's children are no pattern
    // a branch predictor could learn).
    std::size_t n = m_child_index.size();
    if (n == 0) return nullptr;
    const unsigned id = name.id();
    const std::pair<unsigned, CHILD_MAP::value_type*>* base = m_child_index.data();
    while (n > 1) {
        const std::size_t half = n / 2;
        base = base[half].first <= id ? base + half : base;
        n -= half;
    }
    return base->first == id ? base->second : nullptr;
}

U2B2_CONFIG* U2B2_CONFIG::get_child(BCM_SYMBOL name) const {
    CHILD_MAP::value_type* entry = find_child_entry(name);
    VX_ASSERT_TEXT(entry != nullptr, "iter != m_children.end()");
    return entry->second;
}

void U2B2_CONFIG::create_hier_config(const VSYM_HPATH* path) {
    set_hpath(path);
    if (!path) return;
    for (auto it = path->children_begin(); it != path->children_end(); ++it) {
        const BCM_SYMBOL name(it->second->get_symbol());
        U2B2_CONFIG* child = new U2B2_CONFIG(m_module, m_type);
        add_child(name, child);
        m_made_children.push_back(child);
        child->create_hier_config(it->second);
    }
}

int U2B2_CONFIG::get_atom_of_type(BASIC_ATOM_TYPE_SYMBOL type) const {
    const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* bridge = m_bridge;
    VX_ASSERT(bridge != NULL);
    const auto* impl = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(bridge);
    const U2B2_NETLIST::NETLIST* atom_netlist = impl ? impl->m_atom_netlist : nullptr;
    VX_ASSERT(atom_netlist != NULL);
    int return_id = -1;
    for (unsigned id : m_atoms) {
        U2B2_NETLIST::NODE_PTR node = atom_netlist->get_node(id);
        if (!node.get() || node->get_basic_type() != type) continue;
        VX_ASSERT(return_id == -1);
        return_id = static_cast<int>(id);
    }
    return return_id;
}

U2B2_CONFIG::ATOM_PAD_INDICES::ATOM_PAD_INDICES(std::vector<std::pair<unsigned, int32_t>> pads)
    : m_count(pads.size()) {
    if (pads.empty()) return;
    m_first = pads.front().first;
    const uint64_t span = static_cast<uint64_t>(pads.back().first) - m_first + 1;
    // A table by id while it is at most four entries an index (and a few
    // more for small sets); else the list itself.
    if (span <= 4 * static_cast<uint64_t>(pads.size()) + 64) {
        m_by_id.assign(static_cast<std::size_t>(span), NONE);
        for (const auto& p : pads) m_by_id[p.first - m_first] = p.second;
    } else {
        m_sorted = std::move(pads);
    }
}

bool U2B2_CONFIG::ATOM_PAD_INDICES::find_sorted(unsigned atom, int32_t& pad_idx) const {
    if (m_sorted.empty()) return false;
    // The last entry whose atom is at most `atom`, halving without branches
    // on the data.
    const std::pair<unsigned, int32_t>* base = m_sorted.data();
    for (std::size_t n = m_sorted.size(); n > 1;) {
        const std::size_t half = n / 2;
        base = base[half].first <= atom ? base + half : base;
        n -= half;
    }
    if (base->first != atom) return false;
    pad_idx = base->second;
    return true;
}

GEN_COORD U2B2_CONFIG::get_location(unsigned id, bool top_level) const {
    const U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_instance();
    VX_ASSERT(mgr != NULL);
    return mgr->get_location(id, top_level);
}
