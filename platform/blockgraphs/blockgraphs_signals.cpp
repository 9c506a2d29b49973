// Control signals, their collection and the occupancy of graph ports.
#include <cstdio>
#include <string>

#include "blockgraphs.h"
#include "diagpost.h"

namespace {
bool ibr_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool ibr_debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool written = msg_local_vdebug(VX_MODULE_TAG, MSG_D_LEVEL_2, format, args);
    va_end(args);
    return written;
}
}  // namespace

const char* cdb_ibr_get_debug_string(CDB_IBR_SIGNAL_TYPE_ENUM type) {
    switch (type) {
        case CDB_IBR_SIGNAL_CLOCK: return "CDB_IBR_SIGNAL_CLOCK";
        case CDB_IBR_SIGNAL_ENABLE: return "CDB_IBR_SIGNAL_ENABLE";
        case CDB_IBR_SIGNAL_CLOCK_ENABLE: return "CDB_IBR_SIGNAL_CLOCK_ENABLE";
        case CDB_IBR_SIGNAL_ASYNC_CLEAR: return "CDB_IBR_SIGNAL_ASYNC_CLEAR";
        case CDB_IBR_SIGNAL_SYNC_CLEAR: return "CDB_IBR_SIGNAL_SYNC_CLEAR";
        case CDB_IBR_SIGNAL_SYNC_LOAD: return "CDB_IBR_SIGNAL_SYNC_LOAD";
        case CDB_IBR_SIGNAL_SLOAD_OR_SCLR: return "CDB_IBR_SIGNAL_SLOAD_OR_SCLR";
        default: return "UNKNOWN_SIGNAL_TYPE";
    }
}

std::string CDB_IBR_SIGNAL::debug_string() const {
    char line[512];
    std::snprintf(line, sizeof line, "%s#%d %s driver=(%u,%s,%u) prio=%u flags=%u", name(),
                  m_id == NO_ID ? -1 : static_cast<int>(m_id), cdb_ibr_get_debug_string(m_type), m_driver.m_atom_id,
                  m_driver.m_port_type.cname(), m_driver.m_index, m_priority, m_flags);
    std::string out = line;
    for (unsigned i = 0; i < 2; ++i) {
        if (!m_operands[i]) continue;
        std::snprintf(line, sizeof line, " op%u=%s#%d", i, m_operands[i]->name(),
                      m_operands[i]->m_id == NO_ID ? -1 : static_cast<int>(m_operands[i]->m_id));
        out += line;
    }
    return out;
}

CDB_IBR_SIGNALS::~CDB_IBR_SIGNALS() {
    for (CDB_IBR_SIGNAL* s : m_signals) delete s;
}

CDB_IBR_SIGNAL* CDB_IBR_SIGNALS::add(CDB_IBR_SIGNAL* owned) {
    if (!owned) return nullptr;
    if (CDB_IBR_SIGNAL* held = get(*owned)) return held;
    owned->m_id = static_cast<unsigned>(m_signals.size());
    m_signals.push_back(owned);
    return owned;
}

CDB_IBR_SIGNAL* CDB_IBR_SIGNALS::get(const CDB_IBR_SIGNAL& probe) const {
    for (CDB_IBR_SIGNAL* s : m_signals)
        if (s->same_signal(probe)) return s;
    return nullptr;
}

CDB_IBR_SIGNAL* CDB_IBR_SIGNALS::get(const CDB_IBR_SYMBOL& name) const {
    for (const auto& n : m_names)
        if (n.first == name) return m_signals[n.second];
    return nullptr;
}

bool CDB_IBR_SIGNALS::named_signal_exists(const CDB_IBR_SIGNAL* s) const {
    if (!exists(s)) return false;
    for (const auto& n : m_names)
        if (n.second == s->m_id) return true;
    return false;
}

void CDB_IBR_SIGNALS::add_named_signal(const CDB_IBR_SYMBOL& name, CDB_IBR_SIGNAL* s) {
    VX_ASSERT_TEXT(exists(s), "exists(signal)");
    VX_ASSERT_TEXT(!exists(name), "!exists(name)");
    m_names.emplace_back(name, s->m_id);
}

CDB_IBR_SYMBOL CDB_IBR_SIGNALS::get_signal_name(const CDB_IBR_SIGNAL* s) const {
    if (exists(s))
        for (const auto& n : m_names)
            if (n.second == s->m_id) return n.first;
    return CDB_IBR_SYMBOL();
}

unsigned CDB_IBR_SIGNALS::resolve(const CDB_IBR_SIGNAL* s) const {
    VX_ASSERT_TEXT(exists(s), "exists(signal)");
    return s->m_id;
}

void CDB_IBR_SIGNALS::internal_error(const CDB_IBR_SIGNAL* s, const char* text) const {
    if (s) ibr_debug("Signal %s: %s", s->debug_string().c_str(), text);
    VX_INTERNAL_ERROR(text);
}

void CDB_IBR_SIGNALS::debug() const {
    ibr_debug("Signals: %u", size());
    for (const CDB_IBR_SIGNAL* s : m_signals) ibr_debug("  %s", s->debug_string().c_str());
    for (const auto& n : m_names) ibr_debug("  %s = #%u", n.first.cname(), n.second);
}

CDB_IBR_OCCUPANCY_MANAGER::CDB_IBR_OCCUPANCY_MANAGER(const CDB_IBR_GRAPH* graph) : m_graph(graph) {
    VX_ASSERT_TEXT(graph != nullptr, "graph != NULL");
    m_occupant.assign(graph->get_num_ports(), VACANT);
    for (auto& m : m_memo) m = std::make_pair(0u, VACANT);
}

CDB_IBR_OCCUPANCY_MANAGER& CDB_IBR_OCCUPANCY_MANAGER::operator=(const CDB_IBR_OCCUPANCY_MANAGER& o) {
    if (this == &o) return *this;
    if (m_graph != o.m_graph) {
        m_graph = o.m_graph;
        for (auto& m : m_memo) m = std::make_pair(0u, VACANT);
    }
    m_occupant = o.m_occupant;  // the same size: copied into the buffer there is
    return *this;
}

unsigned CDB_IBR_OCCUPANCY_MANAGER::id_of(const CDB_IBR_SYMBOL& name) const {
    std::pair<unsigned, unsigned>& memo = m_memo[name.id() % MEMO_SIZE];
    if (memo.first == name.id() && memo.second != VACANT) return memo.second;
    const unsigned id = m_graph->get_port_id(name);
    if (id >= m_occupant.size()) VX_INTERNAL_ERRORF("Unknown port %s", name.cname());
    memo = std::make_pair(name.id(), id);
    return id;
}

unsigned CDB_IBR_OCCUPANCY_MANAGER::get_occupant(unsigned port_id) const {
    if (port_id >= m_occupant.size()) VX_INTERNAL_ERRORF("Unknown port id %u", port_id);
    return m_occupant[port_id];
}

void CDB_IBR_OCCUPANCY_MANAGER::occupy(const CDB_IBR_SYMBOL& name, const CDB_IBR_SIGNAL* s) {
    unsigned& slot = m_occupant[id_of(name)];
    VX_ASSERT_TEXT(slot == VACANT, "is_vacant(name)");
    slot = s->m_id;
}

bool CDB_IBR_OCCUPANCY_MANAGER::try_occupy(const CDB_IBR_SYMBOL& name, const CDB_IBR_SIGNAL* s) {
    unsigned& slot = m_occupant[id_of(name)];
    if (slot == VACANT) {
        slot = s->m_id;
        return true;
    }
    return slot == s->m_id;
}

void CDB_IBR_OCCUPANCY_MANAGER::reset() {
    for (unsigned& o : m_occupant) o = VACANT;
}

void CDB_IBR_OCCUPANCY_MANAGER::debug() const {
    ibr_debug("Occupancy:");
    for (unsigned id = 0; id < m_occupant.size(); ++id)
        if (m_occupant[id] != VACANT) ibr_debug("  %s = #%u", m_graph->get_port(id)->get_name().cname(), m_occupant[id]);
}
