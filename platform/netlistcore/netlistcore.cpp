// netlistcore stand-in: fanout chains and LUT masks.
#include "netlistcore.h"

#include <unordered_set>

int CDB_NET_OTERM::get_number_of_fanout() const {
    int count = 0;
    for (const CDB_NET_ITERM* t = m_net_first_fanout; t; t = t->m_net_next_fanout) ++count;
    return count;
}

int CDB_NET_OTERM::get_number_of_fanout_nodes() const {
    std::unordered_set<const void*> owners;
    for (const CDB_NET_ITERM* t = m_net_first_fanout; t; t = t->m_net_next_fanout) owners.insert(owner_key_of(t));
    return static_cast<int>(owners.size());
}

bool CDB_NET_OTERM::link_fanout(CDB_NET_ITERM* term) {
    if (!term || term->m_net_source) return false;
    term->m_net_source = this;
    term->m_net_next_fanout = nullptr;
    if (m_net_last_fanout)
        m_net_last_fanout->m_net_next_fanout = term;
    else
        m_net_first_fanout = term;
    m_net_last_fanout = term;
    return true;
}

void CDB_NET_OTERM::unlink_fanout(CDB_NET_ITERM* term) {
    if (!term || term->m_net_source != this) return;
    CDB_NET_ITERM* prev = nullptr;
    for (CDB_NET_ITERM* t = m_net_first_fanout; t; prev = t, t = t->m_net_next_fanout) {
        if (t != term) continue;
        (prev ? prev->m_net_next_fanout : m_net_first_fanout) = t->m_net_next_fanout;
        if (m_net_last_fanout == t) m_net_last_fanout = prev;
        break;
    }
    term->m_net_source = nullptr;
    term->m_net_next_fanout = nullptr;
}

void CDB_LUTMASK::set(int num_inputs, uint64_t mask) {
    m_num_inputs = num_inputs < 0 ? 0 : num_inputs > 6 ? 6 : num_inputs;
    m_mask = m_num_inputs == 6 ? mask : mask & ((uint64_t(1) << (uint64_t(1) << m_num_inputs)) - 1);
}
