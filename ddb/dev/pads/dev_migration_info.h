// Pin migration: which pin of another part of the migration chain takes the
// place of a pin of the current device. DEV_MIGRATION_INFO is the facade the
// device hands out; DEV_MIGRATION_INFO_BODY holds the chain and every mapping
// rule. The body is abstract: the device assembler's concrete bodies fill the
// chain.
#pragma once

#include <string>
#include <vector>

#include "dev_catalogue_enums.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class DEV_DEVICE;
class DEV_PAD_INFO;
class DEV_PKG_INFO;
class DEV_7K_MIGRATION_INFO_BODY;
class DEV_WRZ_MIGRATION_INFO_BODY;

class VX_EXPORT DEV_MIGRATION_INFO_BODY {
public:
    // One chain entry: the part with its package and pads (owned by the
    // body), and the bridge part of a non-socket migration with its package
    // and pads (not owned; DEV_PART_INVALID and null without a bridge).
    struct MIG_PART_DATA {
        DEV_PART_ENUM m_part;
        DEV_PKG_INFO* m_pkg_info;
        DEV_PAD_INFO* m_pad_info;
        DEV_PART_ENUM m_bridge_part;
        DEV_PKG_INFO* m_bridge_pkg_info;
        DEV_PAD_INFO* m_bridge_pad_info;
    };

    DEV_MIGRATION_INFO_BODY();
    // Deletes the package and pad data of every entry.
    virtual ~DEV_MIGRATION_INFO_BODY();
    DEV_MIGRATION_INFO_BODY(const DEV_MIGRATION_INFO_BODY&) = delete;
    DEV_MIGRATION_INFO_BODY& operator=(const DEV_MIGRATION_INFO_BODY&) = delete;

    // Supplied by the concrete bodies, which fill the chain; unused here.
    virtual void fill_migration_chain() = 0;
    virtual const DEV_7K_MIGRATION_INFO_BODY* cast_to_7k_migration_info() const { return nullptr; }
    virtual DEV_7K_MIGRATION_INFO_BODY* cast_to_7k_migration_info() { return nullptr; }
    virtual const DEV_WRZ_MIGRATION_INFO_BODY* cast_to_wrz_migration_info() const { return nullptr; }
    virtual DEV_WRZ_MIGRATION_INFO_BODY* cast_to_wrz_migration_info() { return nullptr; }

    DEV_DEVICE* get_device() const { return m_device; }
    void set_device(DEV_DEVICE* device) { m_device = device; }

    // Appends an entry and takes the package and pad data; false (nothing
    // changes) when the part is already in the chain.
    bool add_part_data(DEV_PART_ENUM part, DEV_PAD_INFO* pad_info, DEV_PKG_INFO* pkg_info, DEV_PART_ENUM bridge_part,
                       DEV_PAD_INFO* bridge_pad_info, DEV_PKG_INFO* bridge_pkg_info);
    // Whether the parts (in any order, duplicates collapsed) are exactly the
    // chain's.
    bool represents(const std::vector<DEV_PART_ENUM>& parts) const;

    DEV_PART_ENUM get_part_enum_of(unsigned part_id) const;
    DEV_PKG_INFO* get_pkg_info_of(unsigned part_id) const;
    DEV_PAD_INFO* get_pad_info_of(unsigned part_id) const;
    DEV_PART_ENUM get_nonsocket_bridge_part_enum_of(unsigned part_id) const;
    DEV_PKG_INFO* get_nonsocket_bridge_pkg_info_of(unsigned part_id) const;
    DEV_PAD_INFO* get_nonsocket_bridge_pad_info_of(unsigned part_id) const;
    unsigned get_number_of_migratable_parts() const { return static_cast<unsigned>(m_mig_part_data.size()); }
    std::vector<DEV_PART_ENUM> get_part_enum_list_in_migration_chain() const;
    bool is_initialized() const { return !m_mig_part_data.empty(); }
    bool has_nonsocket_migration() const { return m_has_nonsocket_migration; }

    // The pin of the target entry's package that takes the place of the
    // current device's pin, or DEV_ILLEGAL_PIN_ID: by name when the pin
    // counts agree, through the bridge part for non-socket families, else by
    // grid position.
    unsigned get_pin_mapping(unsigned part_id, unsigned pin_id) const;
    unsigned get_nonsocket_pin_mapping(unsigned part_id, unsigned pin_id) const;

protected:
    unsigned get_forward_nonsocket_pin_mapping(unsigned part_id, unsigned pin_id) const;
    unsigned get_reverse_nonsocket_pin_mapping(unsigned part_id, unsigned pin_id) const;
    unsigned get_pll_power_pin_mapping(unsigned part_id, unsigned pin_id) const;
    unsigned get_config_pin_mapping(unsigned part_id, unsigned pin_id) const;
    // The pin's configuration name (MSEL followed by digits) or "".
    std::string get_config_pin_name(const DEV_PKG_INFO* pkg_info, const DEV_PAD_INFO* pad_info,
                                    unsigned pin_id) const;

private:
    const MIG_PART_DATA& entry(unsigned part_id, int line) const;
    const DEV_PKG_INFO* current_pkg_info() const;
    const DEV_PAD_INFO* current_pad_info() const;
    const DEV_PKG_INFO* rule_start(unsigned part_id, const MIG_PART_DATA*& e) const;
    unsigned get_grid_pin_mapping(const DEV_PKG_INFO* current, const DEV_PKG_INFO* target, unsigned pin_id) const;
    unsigned fallback_pin_mapping(unsigned part_id, unsigned pin_id) const;

    DEV_DEVICE* m_device;
    std::vector<MIG_PART_DATA> m_mig_part_data;
    VTL_BOOL_VECTOR m_part_set;
    bool m_has_nonsocket_migration;
};

class VX_EXPORT DEV_MIGRATION_INFO {
public:
    explicit DEV_MIGRATION_INFO(DEV_MIGRATION_INFO_BODY* body) : m_body(body) {}
    ~DEV_MIGRATION_INFO();
    DEV_MIGRATION_INFO(const DEV_MIGRATION_INFO&) = delete;
    DEV_MIGRATION_INFO& operator=(const DEV_MIGRATION_INFO&) = delete;

    DEV_MIGRATION_INFO_BODY* get_body() const { return m_body; }

    // Each checks that the body exists ("this->m_body != 0") and forwards.
    DEV_PART_ENUM get_part_enum_of(unsigned part_id) const;
    DEV_PKG_INFO* get_pkg_info_of(unsigned part_id) const;
    DEV_PAD_INFO* get_pad_info_of(unsigned part_id) const;
    unsigned get_number_of_migratable_parts() const;
    std::vector<DEV_PART_ENUM> get_part_enum_list_in_migration_chain() const;
    unsigned get_pin_mapping(unsigned part_id, unsigned pin_id) const;
    bool is_initialized() const;
    bool has_nonsocket_migration() const;

private:
    const DEV_MIGRATION_INFO_BODY* body() const;

    DEV_MIGRATION_INFO_BODY* m_body;
};
