// A chip: the configuration of one layer of a device, one instance per
// intent instance it covers and one RPI record per top-level block. A dense
// chip makes all of them when it is initialised; a sparse chip makes the
// instances of a top-level block when one of them is first looked up.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_instance.h"
#include "dbcm_rpi.h"
#include "pdb_vtl_sys.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class DBCM_CHIP_HOLDER;

// A path of symbols below a block: block names from a given block down, then
// a bit's name.
using VSYM_PATH = std::vector<VSYM>;
struct VSYM_PATH_OPS {
    static uint32_t hash(const VSYM_PATH& path) {
        uint32_t h = 0x86493715u;
        for (const VSYM& s : path) h = h + (h >> 4) + s.id();
        return h;
    }
    static bool equal(const VSYM_PATH& a, const VSYM_PATH& b) { return a == b; }
};

// The nested-bit maps (symbol to bit settings) draw their nodes from pools
// made with 560, 4096, 4, 7.
template <>
struct VTL_HASH_LITE_POOL_SETUP<VSYM, VTL_HASH_LITE<VSYM_PATH, VSYM, VSYM_PATH_OPS>, VSYM_HASH_OPS> {
    static const VTL_MEM_POOL_SETUP_TABLE& get() {
        static const VTL_MEM_POOL_SETUP_TABLE setup = {4, 560, 4096, 4, 7};
        return setup;
    }
};

class VX_EXPORT DBCM_CHIP : public PDB_VIRTUAL_OBJECT<DBCM_CHIP> {
    PDB_VIRTUAL_CLASS(DBCM_CHIP, PDB_DDB_SEG_BASE)
public:
    using INSTANCE_MAP = VTL_HASH_LITE<const BCM_HPATH*, DBCM_INSTANCE*, VTL_OPS<const BCM_HPATH*>>;
    using RPI_MAP = std::map<const BCM_HPATH*, DBCM_RPI*>;
    using rpi_iterator = RPI_MAP::const_iterator;
    // Bit values by scoped bit, and the leaf bits each nested bit fixes.
    using BIT_SETTINGS = VTL_HASH_LITE<VSYM_PATH, VSYM, VSYM_PATH_OPS>;
    using NESTED_BIT_SETTINGS = VTL_HASH_LITE<VSYM, BIT_SETTINGS, VSYM_HASH_OPS>;

    ~DBCM_CHIP() override;
    DBCM_CHIP(const DBCM_CHIP&) = delete;
    DBCM_CHIP& operator=(const DBCM_CHIP&) = delete;

    virtual void initialize() = 0;
    virtual DBCM_INSTANCE& get_instance(const BCM_HPATH* path) = 0;

    const DBCM_DEVICE* get_device() const { return m_device; }
    const BCM_HPATH& get_root() const;
    const BCM_HPATH* get_path(const char* text) const;
    const BCM_HPATH* get_path(const std::string& text) const { return get_path(text.c_str()); }
    std::size_t get_number_of_instances() const { return m_instances.count(); }
    rpi_iterator rpi_map_begin() const { return m_rpis.begin(); }
    rpi_iterator rpi_map_end() const { return m_rpis.end(); }

    const DBCM_INSTANCE& get_instance(const BCM_HPATH* path) const;
    DBCM_INSTANCE& get_instance(const BCM_SYMBOL& name);
    const DBCM_INSTANCE& get_instance(const BCM_SYMBOL& name) const;
    DBCM_INSTANCE& get_instance(int x, int y, int z);
    const DBCM_INSTANCE& get_instance(int x, int y, int z) const;
    DBCM_INSTANCE& get_instance(const DBCM_COORDINATE& c) { return get_instance(c.get_x(), c.get_y(), c.get_z()); }
    const DBCM_INSTANCE& get_instance(const DBCM_COORDINATE& c) const {
        return get_instance(c.get_x(), c.get_y(), c.get_z());
    }
    void reset();
    void unset_all_attributes(const DBCM_INSTANCE& instance);

    void add_rpi(const BCM_HPATH* path, const DBCM_DEVICE* device);
    DBCM_RPI& get_rpi(const BCM_HPATH* path);
    const DBCM_RPI& get_rpi(const BCM_HPATH* path) const;

    // A new instance of the flattened companion of a top-level block's
    // intent, holding the settings of the block's whole tree.
    std::unique_ptr<DBCM_INSTANCE> flatten(const DBCM_INSTANCE& instance) const;
    // One Start line, one line per attribute and one End line per top-level
    // block; false when the file cannot be written.
    bool write_debug_file(const char* file_name) const;
    bool validate() const;

    // Settings propagation and resolution through nested bits.
    bool propagate_resolve_and_validate(DBCM_INSTANCE& instance);
    bool propagate_settings_to_nested_attributes(DBCM_INSTANCE& instance);
    bool resolve_and_validate_assignments(DBCM_INSTANCE& instance);
    static bool resolve_or_set_bit(BIT_SETTINGS& bit_settings, const VSYM_PATH& bit, BCM_SYMBOL setting, bool set);

    // Chip archives. The reader hands over the chip with the device it was
    // read with (an empty holder on failure).
    static DBCM_CHIP_HOLDER read_from_pdb(const std::string& file_name);
    static bool write_to_pdb(DBCM_CHIP* chip, const std::string& file_name);

    // Why a chip read from an archive is not sound over its device ("" when
    // it is); the device must have been adopted first.
    std::string check_read() const;
    // The intent instances the chip's instances point to: a read chip's
    // device takes in those it does not own (see adopt_read_objects).
    std::vector<DBCM_INTENT_INSTANCE*> pointed_intent_instances() const;

protected:
    DBCM_CHIP() = default;
    explicit DBCM_CHIP(const DBCM_DEVICE* device) : m_device(device) {}

    void add_instance(const BCM_HPATH* path, const DBCM_INTENT_INSTANCE* intent_instance);
    // A new instance: in the instance block while it has room, else on its own.
    DBCM_INSTANCE* make_instance(const DBCM_INTENT_INSTANCE* intent_instance);
    bool in_instance_block(const DBCM_INSTANCE* instance) const;
    // add_rpi with a hint where the path goes in the ordered map.
    void add_rpi(const BCM_HPATH* path, const DBCM_DEVICE* device, RPI_MAP::const_iterator hint);
    DBCM_INSTANCE* find_instance(const BCM_HPATH* path) const;
    // The child instance of `instance` named `child` (through the virtual lookup).
    DBCM_INSTANCE& child_instance(const DBCM_INSTANCE& instance, const VSYM& child);
    void flatten_helper(DBCM_INSTANCE* flat, const DBCM_INSTANCE& instance, BCM_HPATH& relative_path) const;
    // Flattens a top-level instance, or null when its intent has no companion.
    std::unique_ptr<DBCM_INSTANCE> flatten_if_possible(const DBCM_INSTANCE& instance) const;

    bool resolve_and_validate_assignments_helper(DBCM_INSTANCE& instance, BIT_SETTINGS& bit_settings,
                                                 NESTED_BIT_SETTINGS& nested_attribute_to_bit_settings);
    bool check_settings_and_map_nested_bits(const DBCM_ATTRIBUTE* attribute, const DBCM_INSTANCE& instance,
                                            NESTED_BIT_SETTINGS& nested_attribute_to_bit_settings,
                                            NESTED_BIT_SETTINGS& my_nested_attribute_to_bit_settings,
                                            BIT_SETTINGS& bit_settings, bool record);
    static bool resolve_bit_settings(const DBCM_INSTANCE& instance, BIT_SETTINGS& bit_settings,
                                     NESTED_BIT_SETTINGS& nested_attribute_to_bit_settings);

    const DBCM_DEVICE* m_device = nullptr;
    INSTANCE_MAP m_instances;
    RPI_MAP m_rpis;

    // The instances a dense chip makes when it is initialised lie side by side
    // in one block, made then and freed with the chip (not archived).
    DBCM_INSTANCE* m_instance_block = nullptr;
    std::size_t m_instance_block_size = 0;
    std::size_t m_instance_block_used = 0;
};

class VX_EXPORT DBCM_DENSE_CHIP : public DBCM_CHIP {
    PDB_VIRTUAL_CLASS(DBCM_DENSE_CHIP, PDB_DDB_SEG_BASE)
public:
    explicit DBCM_DENSE_CHIP(const DBCM_DEVICE* device) : DBCM_CHIP(device) {}
    DBCM_DENSE_CHIP() = default;
    void initialize() override;
    using DBCM_CHIP::get_instance;
    DBCM_INSTANCE& get_instance(const BCM_HPATH* path) override;
};

class VX_EXPORT DBCM_SPARSE_CHIP : public DBCM_CHIP {
    PDB_VIRTUAL_CLASS(DBCM_SPARSE_CHIP, PDB_DDB_SEG_BASE)
public:
    explicit DBCM_SPARSE_CHIP(const DBCM_DEVICE* device) : DBCM_CHIP(device) {}
    DBCM_SPARSE_CHIP() = default;
    void initialize() override {}
    using DBCM_CHIP::get_instance;
    DBCM_INSTANCE& get_instance(const BCM_HPATH* path) override;
};

// A chip read from an archive together with the device it came with: the
// holder frees the chip, then the device, unless they were released.
class VX_EXPORT DBCM_CHIP_HOLDER {
public:
    DBCM_CHIP_HOLDER() = default;
    DBCM_CHIP_HOLDER(DBCM_CHIP* chip, DBCM_DEVICE* device) : m_chip(chip), m_device(device) {}
    DBCM_CHIP_HOLDER(DBCM_CHIP_HOLDER&& other) noexcept : m_chip(other.m_chip), m_device(other.m_device) {
        other.m_chip = nullptr;
        other.m_device = nullptr;
    }
    DBCM_CHIP_HOLDER& operator=(DBCM_CHIP_HOLDER&& other) noexcept;
    DBCM_CHIP_HOLDER(const DBCM_CHIP_HOLDER&) = delete;
    DBCM_CHIP_HOLDER& operator=(const DBCM_CHIP_HOLDER&) = delete;
    ~DBCM_CHIP_HOLDER() { reset(); }

    explicit operator bool() const { return m_chip != nullptr; }
    DBCM_CHIP* get() const { return m_chip; }
    DBCM_CHIP* operator->() const { return m_chip; }
    DBCM_DEVICE* get_device() const { return m_device; }
    // Hands both over to the caller, who frees the chip before the device.
    DBCM_CHIP* release_chip() {
        DBCM_CHIP* c = m_chip;
        m_chip = nullptr;
        return c;
    }
    DBCM_DEVICE* release_device() {
        DBCM_DEVICE* d = m_device;
        m_device = nullptr;
        return d;
    }
    void reset();

private:
    DBCM_CHIP* m_chip = nullptr;
    DBCM_DEVICE* m_device = nullptr;
};
