// chipentries stand-in: chip entries and the registry of a compilation's entries.
#include "chipentries.h"

#include <map>

#include "blockgraphs.h"
#include "cellnetlist.h"
#include "routingnetlist.h"

namespace {
// The entry of each routing netlist that an entry holds (never freed: entries
// held in statics may go after it at exit).
std::map<const CDB_RE_NETLIST*, CDB_CHIP_DB_ENTRY*>& re_netlist_owners() {
    static auto* owners = new std::map<const CDB_RE_NETLIST*, CDB_CHIP_DB_ENTRY*>();
    return *owners;
}
}  // namespace

CDB_CHIP_DB_ENTRY::CDB_CHIP_DB_ENTRY(int chip_index) : m_chip_index(chip_index) {}

CDB_CHIP_DB_ENTRY::~CDB_CHIP_DB_ENTRY() {
    if (m_re_netlist) re_netlist_owners().erase(m_re_netlist);
    delete m_ibr_manager;
    delete m_re_netlist;
    delete m_atom_netlist;
}

void CDB_CHIP_DB_ENTRY::set_atom_netlist(CDB_ATOM_NETLIST* netlist) {
    if (netlist == m_atom_netlist) return;
    delete m_atom_netlist;
    m_atom_netlist = netlist;
}

void CDB_CHIP_DB_ENTRY::set_re_netlist(CDB_RE_NETLIST* netlist) {
    if (netlist == m_re_netlist) return;
    if (m_re_netlist) re_netlist_owners().erase(m_re_netlist);
    delete m_re_netlist;
    m_re_netlist = netlist;
    if (netlist) re_netlist_owners()[netlist] = this;
}

CDB_CHIP_DB_ENTRY* CDB_CHIP_DB_ENTRY::get_entry_of_re_netlist(const CDB_RE_NETLIST* netlist) {
    auto it = re_netlist_owners().find(netlist);
    return it == re_netlist_owners().end() ? nullptr : it->second;
}

void CDB_CHIP_DB_ENTRY::set_ibr_manager(CDB_IBR_MANAGER* manager) {
    if (manager == m_ibr_manager) return;
    delete m_ibr_manager;
    m_ibr_manager = manager;
}

void CDB_DB_ENTRIES::set_chip_db_entry(unsigned index, CDB_CHIP_DB_ENTRY* entry) {
    if (index >= m_entries.size()) m_entries.resize(static_cast<std::size_t>(index) + 1, nullptr);
    m_entries[index] = entry;
}

namespace {
std::map<const HDB_CMP_ACTION_PT_INSTANCE*, CDB_DB_ENTRIES*>& registry() {
    static std::map<const HDB_CMP_ACTION_PT_INSTANCE*, CDB_DB_ENTRIES*> entries;
    return entries;
}
}  // namespace

CDB_DB_ENTRIES* CDB_CMP_ENTRY::get_db_entries(const HDB_CMP_ACTION_PT_INSTANCE* action_point) {
    auto it = registry().find(action_point);
    return it == registry().end() ? nullptr : it->second;
}

void CDB_CMP_ENTRY::set_db_entries(const HDB_CMP_ACTION_PT_INSTANCE* action_point, CDB_DB_ENTRIES* entries) {
    if (entries)
        registry()[action_point] = entries;
    else
        registry().erase(action_point);
}
