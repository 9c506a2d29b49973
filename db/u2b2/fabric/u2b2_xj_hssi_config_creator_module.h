// The configuration creator of the Caldrix transceiver blocks ("hssi",
// families 41 and 10): one record per transceiver block whose type gets a
// port map (with timing maps enabled also for the listed blocks inside one);
// populating a record walks the block's routing from its input and
// bidirectional ports with a walker of its own per map kind; the walkers'
// tables become the block's maps, unmaps and port-inversion bits. The
// settings of transceiver blocks are written by another tool.
#pragma once

#include <memory>
#include <vector>

#include "u2b2_blc_walker.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_xj_dcm_config_creator_module.h"
#include "u2b2_xj_hssi_common_module.h"

class BCM_HPATH;
class DBCM_INTENT;

class VX_EXPORT U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE,
                                                     public U2B2_BLC_VISITOR,
                                                     protected U2B2_XJ_HSSI_COMMON_MODULE {
public:
    using REGISTER_MAPPING = U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::REGISTER_MAPPING;

    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE();
    ~U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE() override;
    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE(const U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE&) = delete;
    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE& operator=(const U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE&) = delete;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, DBCM_CHIP* chip) override;
    virtual void port_map(U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, const CDB_CHIP_DB_ENTRY*, const DBCM_CHIP*) {}
    virtual std::vector<BCM_SYMBOL> get_top_level_physical_ports(CDB_ATOM_ITERM*) { return {}; }
    virtual std::vector<BCM_SYMBOL> get_top_level_physical_ports(CDB_ATOM_OTERM*) { return {}; }

    // The walkers record their own tables; the visits do nothing.
    void visit_edge(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, const std::string&,
                    const std::string&, unsigned) override {}
    void visit_edge_into_atom(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, DB_INPUT_PORT_TYPE,
                              unsigned short, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>*) override {}
    void visit_edge_from_atom(U2B2_CONFIG*, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>&,
                              DB_OUTPUT_PORT_TYPE, unsigned short, const std::string&, const std::string&,
                              unsigned) override {}

    // The kind's walker (TOP_LEVEL: the top-level one, TIMING: the timing
    // one); made on first use, since a walker needs a current device.
    U2B2_BLC_WALKER* walker_of(U2B2_PORT_MAP_TYPE_ENUM kind);
    // The name a port is walked under in the second pass: "_bidir_in"
    // before its first "[", unchanged without one.
    static std::string bidir_in_name(const std::string& name);

    // The switches, for hosts that try both settings in one process.
    static bool debug_switch() { return m_debug; }
    static bool timing_maps_disabled() { return m_disable_timing_maps; }
    static void set_switches(bool debug, bool disable_timing_maps) {
        m_debug = debug;
        m_disable_timing_maps = disable_timing_maps;
    }
    static bool is_listed(const BCM_SYMBOL& type, U2B2_PORT_MAP_TYPE_ENUM kind) {
        return is_top_level_hssi_bcm(type, kind);
    }

    // Members kept beside the clock-network creator's: names in the namespace
    // "cc_HSSI", a property setter whose debug line names the record's type,
    // and register mappings that are held but never committed (the two commit
    // operations do nothing). Nothing in the mapping flow calls them.
    BCM_SYMBOL get_config_type(const U2B2_CONFIG* config) const;
    static VSYM vsym(const char* name);
    static VSYM indexed_vsym(const char* format, unsigned n);
    static BCM_SYMBOL indexed_bsym(const char* format, unsigned n);
    void set_attribute(U2B2_CONFIG* config, const VSYM& attribute, const VSYM& value);
    void add_register_mapping(unsigned atom, VSYM port, VGL::UID32 physical_port);
    void add_unregister_mapping(unsigned atom, VSYM port, VGL::UID32 physical_port);
    void commit_register_mappings_for_atom(U2B2_PORT_MAP_DB*, unsigned) {}
    void commit_register_mapping(U2B2_PORT_MAP_DB*, REGISTER_MAPPING, unsigned short) {}
    const std::vector<REGISTER_MAPPING>& register_mappings() const { return m_register_mappings; }

private:
    void create_configs(const DBCM_INTENT* intent, const BCM_HPATH* path, U2B2_CFG_DB* db);
    void intuit_port_maps(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device,
                          U2B2_PORT_MAP_TYPE_ENUM kind);
    void port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                  U2B2_PORT_MAP_TYPE_ENUM kind);
    void mark_atom_ports_as_unmap(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                                  U2B2_PORT_MAP_TYPE_ENUM kind);

    std::vector<REGISTER_MAPPING> m_register_mappings;
    const DBCM_DEVICE* m_device = nullptr;
    std::unique_ptr<U2B2_BLC_WALKER> m_top_level_walker;
    std::unique_ptr<U2B2_BLC_WALKER> m_timing_walker;
};
