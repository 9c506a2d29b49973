// The block-configuration device: the hard blocks of a device, the intents
// made from them and every intent instance at a node of one path tree, with
// the coordinate, UID and port-to-RPI-mux maps and the device archive.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dbcm_coordinate.h"
#include "dev_catalogue_enums.h"
#include "dbcm_intent.h"
#include "hardblocks.h"
#include "pdb_vtl_sys.h"
#include "symboltable.h"
#include "dbcm_intent_sys.h"
#include "dbcm_node_order.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"


class VX_EXPORT DBCM_INTENT_INSTANCE : public PDB_OBJECT<DBCM_INTENT_INSTANCE> {
    PDB_PERSISTENT_CLASS(DBCM_INTENT_INSTANCE, PDB_DDB_SEG_BASE)
public:
    DBCM_INTENT_INSTANCE(const BCM_HPATH* path, DBCM_INTENT* intent);
    DBCM_INTENT_INSTANCE(const DBCM_INTENT_INSTANCE&) = delete;
    DBCM_INTENT_INSTANCE& operator=(const DBCM_INTENT_INSTANCE&) = delete;

    const BCM_HPATH* get_path() const { return m_hpath; }
    DBCM_INTENT* get_intent() const { return m_intent; }
    VSYM get_name() const { return m_hpath->get_symbol(); }
    // The intent's block name (the instance's block type).
    BCM_SYMBOL get_type() const {
        if (!m_intent || !m_intent->get_ihc_block()) report_no_type();
        return m_intent->get_name();
    }
    unsigned short get_attribute_id(const VSYM& name) const;
    unsigned short get_number_of_custom_attributes() const;
    unsigned short get_number_of_direct_attributes() const;

protected:
    friend class DBCM_DEVICE;
    DBCM_INTENT_INSTANCE() = default;

private:
    // The internal error of get_type without an intent or block (out of
    // line: it is reported as this library's).
    [[noreturn]] void report_no_type() const;

    const BCM_HPATH* m_hpath = nullptr;
    DBCM_INTENT* m_intent = nullptr;
};

class VX_EXPORT DBCM_DEVICE : public PDB_OBJECT<DBCM_DEVICE> {
    PDB_PERSISTENT_CLASS(DBCM_DEVICE, PDB_DDB_SEG_BASE)
public:
    using INTENT_MAP = VTL_HASH_LITE<BCM_SYMBOL, DBCM_INTENT*, VSYM_HASH_OPS>;
    using INSTANCE_MAP = VTL_HASH_LITE<const BCM_HPATH*, DBCM_INTENT_INSTANCE*, VTL_OPS<const BCM_HPATH*>>;
    using COORDINATE_MAP = VTL_HASH_LITE<unsigned, DBCM_INTENT_INSTANCE*, VTL_OPS<unsigned>>;
    using UID_MAP = VTL_HASH_LITE<VSYM, unsigned, VSYM_HASH_OPS>;
    using RPI_MUX_MAP = std::map<VGL::UID32, std::string>;
    using intent_iterator = INTENT_MAP::const_iterator;
    using instance_iterator = INSTANCE_MAP::const_iterator;

    DBCM_DEVICE();
    explicit DBCM_DEVICE(const char* part);
    explicit DBCM_DEVICE(const std::string& part);
    ~DBCM_DEVICE();
    DBCM_DEVICE(const DBCM_DEVICE&) = delete;
    DBCM_DEVICE& operator=(const DBCM_DEVICE&) = delete;

    const BCM_SYMBOL& get_part() const { return m_part; }
    const BCM_HPATH* get_root() const { return &m_root; }
    BCM_HPATH* get_root() { return &m_root; }
    const IHC_FACTORY_MANAGER* get_ihc_factory_manager() const { return m_ihc_factory; }
    IHC_FACTORY_MANAGER* get_ihc_factory_manager() { return m_ihc_factory; }
    operator IHC_FACTORY_MANAGER*() { return m_ihc_factory; }
    void finalize_block();

    // Hard blocks.
    IHC_BLOCK* create_block(const BCM_SYMBOL& name) { return m_ihc_factory->create_block(name.cname()); }
    IHC_BLOCK* get_block(const BCM_SYMBOL& name) const { return m_ihc_factory->get_block(name.cname()); }
    bool block_exists(const BCM_SYMBOL& name) const { return m_ihc_factory->block_exists(name.cname()); }
    IHC_BLOCK* get_or_create_block(const BCM_SYMBOL& name) {
        return m_ihc_factory->get_or_create_block(name.cname());
    }
    bool load_ihc_file(const char* path) { return m_ihc_factory->load_block_from_pdb(path) != nullptr; }

    // Intents.
    DBCM_INTENT* create_intent(const BCM_SYMBOL& name);
    DBCM_INTENT* get_or_create_intent(const BCM_SYMBOL& name);
    DBCM_INTENT* get_intent(const BCM_SYMBOL& name) const;
    bool intent_exists(const BCM_SYMBOL& name) const { return get_intent(name) != nullptr; }
    DBCM_INTENT* get_flattened_intent(const BCM_SYMBOL& name) const;
    bool flattened_intent_exists(const BCM_SYMBOL& name) const { return get_flattened_intent(name) != nullptr; }
    bool import_intent(DBCM_INTENT* intent, bool top_level);
    bool add_attribute(const BCM_SYMBOL& intent, DBCM_ATTRIBUTE* attribute);
    DBCM_ATTRIBUTE* get_attribute(const BCM_SYMBOL& intent, const BCM_SYMBOL& attribute) const;
    bool add_attribute_setting(const BCM_SYMBOL& intent, const BCM_SYMBOL& attribute, const BCM_SYMBOL& setting);
    intent_iterator intent_begin() const { return m_bcm_intent_map.begin(); }
    intent_iterator intent_end() const { return m_bcm_intent_map.end(); }
    intent_iterator top_level_intent_begin() const { return m_top_level_bcm_intent_map.begin(); }
    intent_iterator top_level_intent_end() const { return m_top_level_bcm_intent_map.end(); }
    std::size_t num_intents() const { return m_bcm_intent_map.count(); }

    // Intent instances.
    bool add_bcm_intent_instance(const BCM_SYMBOL& intent, BCM_HPATH* parent, const BCM_SYMBOL& instance,
                                 bool top_level);
    bool add_bcm_intent_instance(const BCM_SYMBOL& intent, const BCM_SYMBOL& instance) {
        return add_bcm_intent_instance(intent, &m_root, instance, true);
    }
    DBCM_INTENT_INSTANCE* get_intent_instance(const BCM_HPATH* path) const;
    // The intent instance at the node, null when there is none.
    DBCM_INTENT_INSTANCE* find_intent_instance(const BCM_HPATH* path) const {
        auto it = m_bcm_intent_instance_map.find(path);
        return it.is_end() ? nullptr : it.get_value();
    }
    bool intent_instance_exists(const BCM_SYMBOL& name) const;
    void create_flattened_intent_instance(const BCM_HPATH* path, DBCM_INTENT* intent);
    DBCM_INTENT_INSTANCE* get_flattened_intent_instance(const BCM_HPATH* path, DBCM_INTENT* intent) const;
    instance_iterator intent_instance_begin() const { return m_bcm_intent_instance_map.begin(); }
    instance_iterator intent_instance_end() const { return m_bcm_intent_instance_map.end(); }
    instance_iterator top_level_intent_instance_begin() const { return m_top_level_intent_instance_map.begin(); }
    instance_iterator top_level_intent_instance_end() const { return m_top_level_intent_instance_map.end(); }
    // Calls f(node, intent instance) on each top-level intent instance in the
    // order in which the nodes were made, the order archives list them in.
    template <class F>
    void for_each_top_level_intent_instance_in_node_order(F f) const {
        dbcm_for_each_in_node_order(m_top_level_intent_instance_map, f);
    }
    std::size_t num_intent_instances() const { return m_bcm_intent_instance_map.count(); }
    std::size_t num_flattened_intent_instances() const { return m_flattened_bcm_intent_instance_map.count(); }

    // Paths: the node a text of instance names joined by "/" names (null as
    // soon as a name is no child), and whether the text names one.
    BCM_HPATH* get_path(const char* text) const;
    BCM_HPATH* get_path(const std::string& text) const { return get_path(text.c_str()); }
    bool is_legal_path(const std::string& text) const;

    // Coordinates and UIDs.
    bool add_uid_mapping(const BCM_SYMBOL& uid, int x, int y, int z);
    GEN_COORD get_uid_mapping(const BCM_SYMBOL& uid) const;
    DBCM_INTENT_INSTANCE* get_instance(int x, int y, int z) const;
    DBCM_INTENT_INSTANCE* get_instance(const DBCM_COORDINATE& c) const { return get_instance(c.get_x(), c.get_y(), c.get_z()); }
    bool instance_exists(int x, int y, int z) const;
    bool instance_exists(const DBCM_COORDINATE& c) const { return instance_exists(c.get_x(), c.get_y(), c.get_z()); }

    // Ports.
    VGL::UID32 get_port_id(const BCM_HPATH* path, const BCM_SYMBOL& port) const;
    bool port_exists(const BCM_HPATH* path, const BCM_SYMBOL& port) const;
    std::string get_port_name(VGL::UID32 id) const;
    bool is_top_level_port(const BCM_SYMBOL& port, const BCM_SYMBOL& intent) const;
    BCM_HPATH* get_port_path(VGL::UID32 id) const;
    void load_full_path(VGL::UID32 id, std::string& path) const;
    int get_unique_id_relative_to_subpath(VGL::UID32 id, unsigned levels) const;

    // RPI muxes.
    void add_port_to_rpi_mux_mapping(VGL::UID32 id, const std::string& text) { m_port_to_rpi_mux_map[id] = text; }
    bool has_rpi_mux(VGL::UID32 id) const { return m_port_to_rpi_mux_map.count(id) != 0; }
    void get_rpi_mux_and_signal_name(VGL::UID32 id, std::string& mux, std::string& signal) const;
    bool create_port_to_rpi_mux_mapping(const char* path);
    RPI_MUX_MAP::const_iterator port_to_rpi_map_begin() const { return m_port_to_rpi_mux_map.begin(); }
    RPI_MUX_MAP::const_iterator port_to_rpi_map_end() const { return m_port_to_rpi_mux_map.end(); }

    // Archives. The writer answers whether the file was written; the reader
    // answers the device, which owns everything it was read with, or null.
    // A path without extension gets ".ddb".
    static bool write_to_pdb(DBCM_DEVICE* device, const char* path);
    static DBCM_DEVICE* read_from_pdb(const char* path);
    static DBCM_DEVICE* read_from_pdb(DEV_PART_ENUM part) { return read_from_pdb(get_pdb_filename(part).c_str()); }

    // The device archive of a part (of its device's base device, when it has
    // one), of a device, or of a device named by text: "<device>_bcm_device"
    // in the device-level directory. The text form answers false, and leaves
    // the string alone, for a name that is no device.
    static std::string get_pdb_filename(DEV_PART_ENUM part);
    static std::string get_pdb_filename(DEV_DEVICE_ENUM device);
    static bool get_pdb_filename(const char* device_name, std::string& path);

    // After a device was read from an archive (here or inside another root):
    // takes in the blocks it was read with and the intents that no map
    // holds; answers why the device is not a sound model ("" when it is).
    // `pointed_to`: the intent instances read objects outside the device (a
    // chip's instances) point to; those no map owns are taken in too, so that
    // they go with the device.
    std::string adopt_read_objects(const std::vector<DBCM_INTENT_INSTANCE*>& pointed_to = {});

protected:
    IHC_BLOCK* create_top_block();
    IHC_BLOCK* get_top_block() const { return m_top_block; }

private:
    void construct();

    BCM_SYMBOL m_part;
    IHC_FACTORY_MANAGER* m_ihc_factory = nullptr;
    IHC_BLOCK* m_top_block = nullptr;
    BCM_HPATH m_root;
    INTENT_MAP m_bcm_intent_map;
    INTENT_MAP m_top_level_bcm_intent_map;
    INSTANCE_MAP m_top_level_intent_instance_map;
    INSTANCE_MAP m_bcm_intent_instance_map;
    INSTANCE_MAP m_flattened_bcm_intent_instance_map;
    COORDINATE_MAP m_coordinate_to_intent_instance_map;
    UID_MAP m_uid_to_coordinate_map;
    RPI_MUX_MAP m_port_to_rpi_mux_map;

    // Intents the device owns that no map holds under their name (an
    // imported intent whose name was taken, and what it stands above).
    std::vector<DBCM_INTENT*> m_unlisted_intents;
    // What a damaged archive gave that nothing owns: freed with the device.
    std::vector<DBCM_INTENT_INSTANCE*> m_unlisted_instances;
    std::vector<VSYM_HPATH*> m_unlisted_nodes;
};
