// The chip database manager: the process-wide owner of one chip per device
// layer of the current revision (layer 0 dense, higher layers sparse), kept
// in the revision's project database "bcm_chip_mgr".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "dev_catalogue_enums.h"
#include "vx_export.h"

class VX_EXPORT DBCM_DB_MANAGER : public PDB_OBJECT<DBCM_DB_MANAGER> {
    PDB_PERSISTENT_CLASS(DBCM_DB_MANAGER, PDB_DDB_SEG_BASE)
public:
    static DBCM_DB_MANAGER* get_instance() { return s_instance; }
    static DBCM_DB_MANAGER* create_instance();
    static DBCM_DB_MANAGER* create_instance(const char* revision_name);
    static DBCM_DB_MANAGER* get_or_create_instance();
    static void destroy_instance();
    static void read_bcm_db_manager();
    // Whether the archive was written; when not, `error` gets the message
    // naming the file and the cause. `file` gets the archive's path.
    static bool write_bcm_db_manager(std::string* error = nullptr, std::string* file = nullptr);
    // The archive file write_bcm_db_manager writes (the current revision's).
    static std::string get_database_file();

    ~DBCM_DB_MANAGER();
    DBCM_DB_MANAGER(const DBCM_DB_MANAGER&) = delete;
    DBCM_DB_MANAGER& operator=(const DBCM_DB_MANAGER&) = delete;

    const std::string& get_revision() const { return m_revision_name; }
    uint32_t get_num_chips() const { return static_cast<uint32_t>(m_chips.size()); }
    DBCM_CHIP* get_chip(uint32_t layer_id) const;
    DBCM_CHIP* read_chip() const { return get_chip(0); }
    // Chips the manager makes and owns. A device read for a part is owned by
    // the manager too, and freed after its last chip.
    DBCM_CHIP* create_chip(const DBCM_DEVICE* device);
    DBCM_CHIP* create_chip(DEV_PART_ENUM part);
    DBCM_CHIP* create_chip(const DBCM_CHIP* chip, uint32_t layer_id);
    DBCM_CHIP* create_sparse_chip(const DBCM_DEVICE* device, uint32_t layer_id);
    DBCM_CHIP* read_or_create_chip(const DBCM_DEVICE* device);
    DBCM_CHIP* read_or_create_chip(DEV_PART_ENUM part);
    void delete_chips_for_layer_and_above(uint32_t layer_id);
    void delete_chip() { delete_chips_for_layer_and_above(0); }

    // After a read: takes over the devices the chips were read with and
    // answers why the manager is not sound ("" when it is).
    std::string adopt_read_objects();

private:
    static std::string get_revision_name();
    DBCM_DB_MANAGER() = default;
    explicit DBCM_DB_MANAGER(const std::string& revision_name) : m_chips(1, nullptr), m_revision_name(revision_name) {}
    // Frees the owned devices that no chip uses any more.
    void release_unused_devices();

    std::vector<DBCM_CHIP*> m_chips;
    std::string m_revision_name;
    std::vector<DBCM_DEVICE*> m_owned_devices;

    static DBCM_DB_MANAGER* s_instance;
};
