// The configuration creator of the 48-pad IO tiles ("io48tile", families 41
// and 10): one record per DDR or LVDS tile instance with one child record
// per sub-block; population records each atom's pad index, walks the output
// and input paths from every pad to the GPIO registers, delay chains and
// DDIO atoms, and records the serializers, 12-pad lanes and IO PLLs; the
// port maps name each atom port on the tile (top-level map) or on the
// sub-block that holds the atom (timing map), and the tile's inversion bits
// follow the top-level map.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "u2b2_config.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_netlist.h"
#include "symboltable.h"
#include "vgl_types.h"
#include "vx_export.h"

class BCM_HPATH;
class VSYM_PROPERTY_TABLE;

// What one tile's port map has looked up, kept for the rest of the run: the
// tile's block path (named by every block routine of the top-level map) and
// the pad indices of the tile's atoms (kept on the tile record).
struct U2B2_XJ_IO48TILE_RUN_CACHE {
    const BCM_HPATH* m_tile_path = nullptr;
    const U2B2_CONFIG::ATOM_PAD_INDICES* m_pads = nullptr;
};

// The context of one tile's port map, passed by value to every block routine.
struct U2B2_XJ_IO48TILE_PORT_PACKAGE {
    U2B2_PORT_MAP_DB* m_port_map_db = nullptr;
    const DBCM_CHIP* m_chip = nullptr;
    U2B2_NETLIST::NETLIST* m_netlist = nullptr;
    const U2B2_CONFIG* m_tile_config = nullptr;
    bool m_top_level = false;
    U2B2_XJ_IO48TILE_RUN_CACHE* m_run = nullptr;  // the run's, shared by every copy
};

// The context of one atom's port map; it owns the atom's node.
struct U2B2_XJ_IO48TILE_PORT_INFO {
    U2B2_PORT_MAP_DB* m_port_map_db = nullptr;
    const DBCM_DEVICE* m_device = nullptr;
    const BCM_HPATH* m_block_path = nullptr;
    U2B2_NETLIST::NODE_PTR m_node;
    bool m_top_level = false;
};

class VX_EXPORT U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE() = default;
    U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE(const U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE&) = default;
    ~U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE() override = default;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, DBCM_CHIP* chip) override;

private:
    friend struct U2B2_XJ_IO48TILE_TEST_ACCESS;

    virtual void port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip, bool top_level);

    // The pad index recorded for an atom of the tile record (an internal
    // error naming the atom when none is).
    int get_pad_idx(unsigned atom_id, const VSYM_PROPERTY_TABLE& tile_properties) const;
    // Atom b sits in an IO tile element and both carry the same pad index
    // (-1, no pad, is the same IO as nothing).
    bool is_same_io(U2B2_NETLIST::NETLIST* netlist, const VSYM_PROPERTY_TABLE& tile_properties, unsigned atom_a,
                    unsigned atom_b) const;
    // The pad index of an atom of the tile record: from the pad indices of
    // the tile being populated when `tile_properties` is its table and the
    // atom is one of it, else from the table.
    bool find_pad_idx(unsigned atom_id, const VSYM_PROPERTY_TABLE& tile_properties, int32_t& pad_idx) const;
    U2B2_CONFIG* get_ioereg_config(U2B2_CONFIG* tile, int atom_id) const;
    void populate_iobuf_children_hierarchy(U2B2_CONFIG* tile, U2B2_NETLIST::NETLIST* netlist, int buffer_atom_id);
    bool has_atom(const U2B2_CONFIG* config) const;
    void debug_print_ports(U2B2_NETLIST::NODE_PTR node) const;

    void traverse_output_path(U2B2_CONFIG* tile, U2B2_NETLIST::NETLIST* netlist, U2B2_NETLIST::NODE_PTR obuf);
    void traverse_input_path(U2B2_CONFIG* tile, U2B2_NETLIST::NETLIST* netlist, U2B2_NETLIST::NODE_PTR ibuf);
    void traverse_lvds(U2B2_CONFIG* tile, U2B2_NETLIST::NETLIST* netlist, U2B2_NETLIST::NODE_PTR serdes);
    void traverse_phylite(U2B2_CONFIG* tile, U2B2_NETLIST::NETLIST* netlist, U2B2_NETLIST::NODE_PTR lane);
    void traverse_iopll(U2B2_CONFIG* tile, U2B2_NETLIST::NETLIST* netlist, U2B2_NETLIST::NODE_PTR iopll);

    // Block routines of the port maps.
    void port_map_io_12_lane_ddr_wrapper(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_12_lane_lvds_wrapper(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_12_lane(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_serdes_dpa(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_iopll(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_center(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_ioereg(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_gpio_reg(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_gpio_oreg(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_gpio_ireg(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    void port_map_io_gpio_ereg(U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    // The three GPIO registers share one table-driven scheme.
    void port_map_gpio_register(int reg, U2B2_XJ_IO48TILE_PORT_PACKAGE package, const U2B2_CONFIG* config);
    // The serializer, lane and IO PLL routines share one table-driven scheme.
    void map_block_terms(int block, const U2B2_XJ_IO48TILE_PORT_INFO& info, int idx, int lane, bool tx);

    // The record helpers.
    void map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_NETLIST::ITERM_PTR& iterm,
                   BCM_SYMBOL port) const;
    void map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_NETLIST::OTERM_PTR& oterm,
                   BCM_SYMBOL port) const;
    void map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, ITERM_SYMBOL type, BCM_SYMBOL port) const;
    void map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, OTERM_SYMBOL type, BCM_SYMBOL port) const;
    void map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_NETLIST::ITERM_PTR& iterm, const char* format,
                   ...) const;
    void map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_NETLIST::OTERM_PTR& oterm, const char* format,
                   ...) const;
    void map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, ITERM_SYMBOL type, const char* format, ...) const;
    void map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, OTERM_SYMBOL type, const char* format, ...) const;
    void map_iterm_gpio_internal(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_CONFIG* config,
                                 ITERM_SYMBOL type, BCM_SYMBOL port) const;
    void map_oterm_gpio_internal(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_CONFIG* config,
                                 OTERM_SYMBOL type, BCM_SYMBOL port) const;
    void unmap_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_NETLIST::ITERM_PTR& iterm,
                     bool top_level) const;
    void unmap_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, const U2B2_NETLIST::OTERM_PTR& oterm,
                     bool top_level) const;

    // While populate_config runs: the pad index it recorded for each atom of
    // the tile, by atom id, and the tile's property table it wrote them to.
    // The walks ask for an atom's pad index several times; these answer as
    // the table would, without its lookup by key.
    std::vector<std::pair<unsigned, int32_t>> m_populate_pads;
    const VSYM_PROPERTY_TABLE* m_populate_table = nullptr;
};
