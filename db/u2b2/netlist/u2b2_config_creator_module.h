// The configuration-creator half of a mapping module: the six operations by
// which the director drives a creator for one block type, layer by layer, and
// the run-wide steps done once before the first layer (carry chains cut into
// clusters, every atom located on its layer) and the port-inversion bits the
// creators set.
#pragma once

#include "dstr_translator.h"
#include "u2b2_netlist.h"
#include "vgl_types.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;
class DBCM_CHIP;
class DBCM_DEVICE;
class DBCM_INTENT_INSTANCE;
class U2B2_CFG_DB;
class U2B2_CONFIG;
class U2B2_MODULE;
class U2B2_PORT_MAP_DB;

class VX_EXPORT U2B2_CONFIG_CREATOR_MODULE {
public:
    U2B2_CONFIG_CREATOR_MODULE() = default;
    U2B2_CONFIG_CREATOR_MODULE(const U2B2_CONFIG_CREATOR_MODULE&) = default;
    U2B2_CONFIG_CREATOR_MODULE& operator=(const U2B2_CONFIG_CREATOR_MODULE&) = default;

    virtual ~U2B2_CONFIG_CREATOR_MODULE() = default;
    // One configuration record per block instance of the creator's type in the layer's database.
    virtual void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) = 0;
    // Fills a record from its placed atoms.
    virtual void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) = 0;
    virtual void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) = 0;
    virtual void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) = 0;
    // Writes the inversion bits of the record's ports; nothing by default.
    virtual void rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, DBCM_CHIP* chip);
    // Whether a record without atoms is populated and translated too.
    virtual bool run_on_empty_blocks() const;

    U2B2_MODULE* get_module() const { return m_module; }
    void set_module(U2B2_MODULE* module) { m_module = module; }

    // Records every carry chain of unplaced atoms, cut into block-sized
    // clusters, in the atom-to-cluster store.
    static void process_carry_chains(CDB_CHIP_DB_ENTRY* entry);
    // Locates every atom in the configuration-store manager: placed atoms on
    // layer 0, unplaced atoms and clusters each on a layer of their own.
    static void set_atom_locations(CDB_CHIP_DB_ENTRY* entry);
    static void set_rpi_for_bcm_port(bool inverted, VGL::UID32 port, DBCM_CHIP* chip);
    static void set_rpi_for_iterm(const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>& node,
                                  const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::ITERM>& iterm, VGL::UID32 port,
                                  DBCM_CHIP* chip);

protected:
    // The place-block type that can host an atom of the element type.
    static DEV_ELEMENT_ENUM get_place_element_for_atom_element(DEV_ELEMENT_ENUM element);

private:
    U2B2_MODULE* m_module = nullptr;
};
