// The configuration creator of the Caldrix clock-network tiles ("dcm",
// families 41 and 10): one record per tile instance of the nine variants,
// with child records along the instance's path. Populating a record walks the
// tile's intra-block routing from its input and bidirectional ports with the
// bundle's walker; the clock-mux, clock-output and clock-line edges it is
// shown become "cc_dcm" symbol properties of the tile record and of its
// "gmux%u" children, which the translator writes over the block's defaults.
#pragma once

#include <list>
#include <string>

#include "u2b2_blc_walker.h"
#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_dcm_tile_variants_auto.h"
#include "vsym.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

class VX_EXPORT U2B2_XJ_DCM_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE, public U2B2_BLC_VISITOR {
public:
    // A pair of atom port and physical port that the creator can hold and
    // commit into the timing map as a register (or unregister) port.
    struct REGISTER_MAPPING {
        uint32_t m_atom_id;
        VSYM m_port;
        VGL::UID32 m_physical_port;
        bool m_unregister;
    };

    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE();
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE(const U2B2_XJ_DCM_CONFIG_CREATOR_MODULE&) = default;
    ~U2B2_XJ_DCM_CONFIG_CREATOR_MODULE() override;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    virtual void port_map(U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, const CDB_CHIP_DB_ENTRY*, const DBCM_CHIP*) {}
    virtual std::vector<BCM_SYMBOL> get_top_level_physical_ports(CDB_ATOM_ITERM*) { return {}; }
    virtual std::vector<BCM_SYMBOL> get_top_level_physical_ports(CDB_ATOM_OTERM*) { return {}; }

    // The edge rules (second base).
    void visit_edge(U2B2_CONFIG* record, const std::string& from_path, const std::string& from_port,
                    unsigned from_index, const std::string& to_path, const std::string& to_port,
                    unsigned to_index) override;
    void visit_edge_into_atom(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, DB_INPUT_PORT_TYPE,
                              unsigned short, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>*) override {}
    void visit_edge_from_atom(U2B2_CONFIG*, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>&,
                              DB_OUTPUT_PORT_TYPE, unsigned short, const std::string&, const std::string&,
                              unsigned) override {}

    // The group of a block type; NONE for a type of no tile variant.
    static U2B2_DCM_GROUP_ENUM group_of(const BCM_SYMBOL& type);
    static bool is_top_dcm_tile_variant(const BCM_SYMBOL& type) { return group_of(type) == U2B2_DCM_GROUP_TOP; }
    static bool is_middle_dcm_tile_variant(const BCM_SYMBOL& type) {
        return group_of(type) == U2B2_DCM_GROUP_MIDDLE;
    }
    static bool is_bottom_dcm_tile_variant(const BCM_SYMBOL& type) {
        return group_of(type) == U2B2_DCM_GROUP_BOTTOM;
    }
    static bool is_top_level_dcm_bcm(const BCM_SYMBOL& type) { return group_of(type) != U2B2_DCM_GROUP_NONE; }

    // Names in the namespace "cc_dcm"; the indexed forms format into a
    // 100-byte buffer first.
    static VSYM vsym(const char* name);
    static VSYM indexed_vsym(const char* format, unsigned n);
    static BCM_SYMBOL indexed_bsym(const char* format, unsigned n);

    // The register mappings: held in a list, committed per atom into the
    // timing map. Nothing in the mapping flow adds one.
    void add_register_mapping(unsigned atom, VSYM port, VGL::UID32 physical_port);
    void add_unregister_mapping(unsigned atom, VSYM port, VGL::UID32 physical_port);
    void commit_register_mappings_for_atom(U2B2_PORT_MAP_DB* db, unsigned atom);
    void commit_register_mapping(U2B2_PORT_MAP_DB* db, REGISTER_MAPPING mapping, unsigned short index);
    const std::list<REGISTER_MAPPING>& register_mappings() const { return m_register_mappings; }

    // The settings helpers, used by the edge rules (open for the tests).
    BCM_SYMBOL get_config_type(const U2B2_CONFIG* config) const;
    void set_attribute(U2B2_CONFIG* config, const VSYM& attribute, const VSYM& value);
    void set_dcm_variant_specific_symbols(U2B2_CONFIG* config);
    bool is_above_data_register(const U2B2_CONFIG* config) const;
    void set_gclk_tri_state_to_pass_through(U2B2_CONFIG* config, unsigned gclk, bool pass);
    void set_bottom_tile_gclk_bus_line_to_pass_through(U2B2_CONFIG* config, unsigned gclk, bool pass);

    const std::string& first_clock_line() const { return m_first_line; }
    const std::string& second_clock_line() const { return m_second_line; }
    // Stores the device that later look-ups use (populate_config does too).
    void set_device(const DBCM_DEVICE* device) { m_device = device; }

    // True when a top-level port name holds one of the nine clock keywords
    // (such a port keeps its index in the port map).
    static bool has_clock_keyword(const std::string& name);

private:
    void handle_edge_from_gclk_mux_input_to_gclk_mux(U2B2_CONFIG* record, std::string from_path,
                                                     std::string from_port, unsigned from_index, std::string to_path,
                                                     std::string to_port, unsigned to_index);
    void handle_edge_from_gclk_clock_out(U2B2_CONFIG* record, std::string from_path, std::string from_port,
                                         unsigned from_index, std::string to_path, std::string to_port,
                                         unsigned to_index);
    void handle_edge_gclk_line(U2B2_CONFIG* record, std::string from_path, std::string from_port,
                               unsigned from_index, std::string to_path, std::string to_port, unsigned to_index);
    void port_map_helper(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                         U2B2_PORT_MAP_TYPE_ENUM kind);
    U2B2_DCM_GROUP_ENUM record_group(const U2B2_CONFIG* config) const;

    std::list<REGISTER_MAPPING> m_register_mappings;
    const DBCM_DEVICE* m_device = nullptr;
    U2B2_BLC_WALKER* m_walker = nullptr;
    BCM_SYMBOL m_module;
    BCM_SYMBOL m_types[U2B2_DCM_NUM_TILE_VARIANTS];
    BCM_SYMBOL m_sub_block_types[5];
    std::string m_first_line;
    std::string m_second_line;
};
