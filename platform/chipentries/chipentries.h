// chipentries stand-in: the chip database entries of a compilation. An entry
// holds the chip's atom netlist and routing-element netlist (owned), the two
// routing-element forests, the part, device name and families, and the
// intra-block routing manager (owned). A compilation's entries
// are found by its action point.
#pragma once

#include <string>
#include <vector>

#include "dstr_translator.h"
#include "vgl_forest.h"

class CDB_ATOM_NETLIST;
class CDB_RE_NETLIST;
class CDB_IBR_MANAGER;
class HDB_CMP_ACTION_PT_INSTANCE;
class HDB_CHIP;

using CDB_RE_FOREST = VGL::FOREST<VGL::UID32, VGL::UID32>;

class CDB_CHIP_DB_ENTRY {
public:
    // `chip_index`: the entry's place among the compilation's chips.
    explicit CDB_CHIP_DB_ENTRY(int chip_index);
    // Deletes both netlists.
    ~CDB_CHIP_DB_ENTRY();
    CDB_CHIP_DB_ENTRY(const CDB_CHIP_DB_ENTRY&) = delete;
    CDB_CHIP_DB_ENTRY& operator=(const CDB_CHIP_DB_ENTRY&) = delete;

    int get_chip_index() const { return m_chip_index; }
    CDB_ATOM_NETLIST* get_atom_netlist() const { return m_atom_netlist; }
    CDB_RE_NETLIST* get_re_netlist() const { return m_re_netlist; }
    // Take the netlist (an earlier one is deleted).
    void set_atom_netlist(CDB_ATOM_NETLIST* netlist);
    void set_re_netlist(CDB_RE_NETLIST* netlist);
    // The entry that holds a routing netlist (null for none): the reader of
    // the routing text files the forests read with a netlist into its entry.
    static CDB_CHIP_DB_ENTRY* get_entry_of_re_netlist(const CDB_RE_NETLIST* netlist);

    CDB_RE_FOREST* get_blc_re_network() { return &m_blc_re_network; }
    CDB_RE_FOREST* get_fcd_re_network() { return &m_fcd_re_network; }

    DEV_PART_ENUM get_part_enum() const { return m_part; }
    void set_part_enum(DEV_PART_ENUM part) { m_part = part; }
    const std::string& get_device_name() const { return m_device_name; }
    void set_device_name(std::string name) { m_device_name = std::move(name); }
    DEV_FAMILY_ENUM get_family_enum() const { return m_family; }
    void set_family_enum(DEV_FAMILY_ENUM family) { m_family = family; }
    DEV_FAMILY_ENUM get_base_family_enum() const { return m_base_family; }
    void set_base_family_enum(DEV_FAMILY_ENUM family) { m_base_family = family; }

    // The hierarchy chip of the entry (not owned).
    HDB_CHIP* get_hdb_chip() const { return m_hdb_chip; }
    void set_hdb_chip(HDB_CHIP* chip) { m_hdb_chip = chip; }

    CDB_IBR_MANAGER* get_ibr_manager() const { return m_ibr_manager; }
    // Takes the manager (an earlier one is deleted).
    void set_ibr_manager(CDB_IBR_MANAGER* manager);

private:
    int m_chip_index;
    CDB_ATOM_NETLIST* m_atom_netlist = nullptr;
    CDB_RE_NETLIST* m_re_netlist = nullptr;
    CDB_RE_FOREST m_blc_re_network;
    CDB_RE_FOREST m_fcd_re_network;
    DEV_PART_ENUM m_part = DEV_PART_INVALID;
    std::string m_device_name;
    DEV_FAMILY_ENUM m_family = DEV_FAMILY_INVALID;
    DEV_FAMILY_ENUM m_base_family = DEV_FAMILY_INVALID;
    CDB_IBR_MANAGER* m_ibr_manager = nullptr;
    HDB_CHIP* m_hdb_chip = nullptr;
};

// The chip entries of one compilation, by index (not owned).
class CDB_DB_ENTRIES {
public:
    explicit CDB_DB_ENTRIES(HDB_CMP_ACTION_PT_INSTANCE* action_point = nullptr) : m_action_point(action_point) {}
    HDB_CMP_ACTION_PT_INSTANCE* get_action_point() const { return m_action_point; }
    // Null for an index without entry.
    CDB_CHIP_DB_ENTRY* get_chip_db_entry(unsigned index) const {
        return index < m_entries.size() ? m_entries[index] : nullptr;
    }
    void set_chip_db_entry(unsigned index, CDB_CHIP_DB_ENTRY* entry);

private:
    HDB_CMP_ACTION_PT_INSTANCE* m_action_point;
    std::vector<CDB_CHIP_DB_ENTRY*> m_entries;
};

// The entries of the compilations, by action point.
class CDB_CMP_ENTRY {
public:
    // Null when none was registered for the action point.
    static CDB_DB_ENTRIES* get_db_entries(const HDB_CMP_ACTION_PT_INSTANCE* action_point);
    // Registers (null: forgets) the entries of an action point; not owned.
    static void set_db_entries(const HDB_CMP_ACTION_PT_INSTANCE* action_point, CDB_DB_ENTRIES* entries);
};
