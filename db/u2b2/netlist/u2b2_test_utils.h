// The kit with which a stand-alone program exercises the mapping flow without
// a compilation: U2B2_TEST_UTILS builds a small compile environment in memory
// (action point, chip entry with an empty atom netlist, flow facade with the
// family and top-level assignments, operating conditions, the atom-to-cluster
// store and the configuration-store manager with its layer-0 database) and
// makes placed atoms and connects them; U2B2_DEVICE_LOADER makes a part's
// device current and caches block-configuration devices by part.
#pragma once

#include <map>

#include "cellnetlist.h"
#include "dstr_translator.h"
#include "flowfacade.h"
#include "heapsvc.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;
class CDB_DB_ENTRIES;
class DBCM_DEVICE;
class DEV_DEVICE;
class HDB_CMP_ACTION_PT_INSTANCE;
class HDB_INSTANCE_NAME;

class VX_EXPORT U2B2_TEST_UTILS {
public:
    U2B2_TEST_UTILS() : m_chip_entry(nullptr) {}
    U2B2_TEST_UTILS(const U2B2_TEST_UTILS&) = default;
    U2B2_TEST_UTILS& operator=(const U2B2_TEST_UTILS&) = default;

    // The environment of the named part; its chip database entry.
    CDB_CHIP_DB_ENTRY* create_fitter_environment(const char* part_name);
    // Deletes the database entries and the store and manager singletons; the
    // chip entry, atom netlist, facade and action point stay.
    void destroy_fitter_environment();
    CDB_ATOM_NETLIST* get_atom_netlist();
    CMP_FACADE* get_facade() { return m_facade; }

    CDB_ATOM_NODE* create_atom(CDB_ATOM_TYPE type, DEV_ELEMENT_ENUM element, const char* name, unsigned x, unsigned y,
                               unsigned z);
    CDB_ATOM_NODE* create_lcell(const char* name, unsigned x, unsigned y, unsigned z, unsigned long long lutmask);
    CDB_ATOM_NODE* create_ff(const char* name, unsigned x, unsigned y, unsigned z);
    CDB_ATOM_NODE* create_input(const char* name, unsigned x, unsigned y, unsigned z);
    CDB_ATOM_NODE* create_output(const char* name, unsigned x, unsigned y, unsigned z);
    CDB_ATOM_NODE* create_pad(const char* name, unsigned x, unsigned y, unsigned z);
    // Output term 0 of the type drives input term 0 of the type; missing terms are made.
    void connect(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE output_type, CDB_ATOM_NODE* destination,
                 DB_INPUT_PORT_TYPE input_type);
    void set_atom_location(CDB_ATOM_NODE* atom, DEV_ELEMENT_ENUM element, unsigned x, unsigned y, unsigned z) const;

private:
    DEV_FAMILY_ENUM get_family() const;
    HDB_INSTANCE_NAME* create_hdb_instance_name(const char* name);
    CDB_ATOM_NODE* create_fixed_atom(CDB_ATOM_TYPE type, DEV_ELEMENT_ENUM element, const char* name, unsigned x,
                                     unsigned y, unsigned z);

    CDB_CHIP_DB_ENTRY* m_chip_entry;
    HDB_CMP_ACTION_PT_INSTANCE* m_action_point;
    HDB_INSTANCE_NAME* m_root_instance;
    CDB_DB_ENTRIES* m_db_entries;
    CMP_FACADE* m_facade;
};

// The flow framework of the kit's programs: every start-up question answers true.
class VX_EXPORT U2B2_TEST_UTILS_FRAMEWORK : public VCU_FRAMEWORK {
public:
    U2B2_TEST_UTILS_FRAMEWORK() : VCU_FRAMEWORK(31) {}
    bool initialize() override { return true; }
    bool load_settings() override { return true; }
    bool check_license() override { return true; }
    bool start_messages() override { return true; }
    bool handle_argument(const char*) override { return true; }
    bool handle_option(const char*, const char*) override { return true; }
    // The one framework of the process.
    static U2B2_TEST_UTILS_FRAMEWORK& get();
};

class VX_EXPORT U2B2_DEVICE_LOADER {
public:
    U2B2_DEVICE_LOADER() = default;
    // Deletes the cached block-configuration devices.
    ~U2B2_DEVICE_LOADER();
    U2B2_DEVICE_LOADER(const U2B2_DEVICE_LOADER&) = delete;
    U2B2_DEVICE_LOADER& operator=(const U2B2_DEVICE_LOADER&) = delete;

    // The part's device made current with its routing-graph data loaded.
    DEV_DEVICE* load_dygr_device(DEV_PART_ENUM part);
    // The part's block-configuration device, read once (null cached too).
    DBCM_DEVICE* load_bcm_device(DEV_PART_ENUM part);

private:
    std::map<DEV_PART_ENUM, DBCM_DEVICE*, std::less<DEV_PART_ENUM>,
             MEM_STL_ALLOCATOR<std::pair<const DEV_PART_ENUM, DBCM_DEVICE*>>>
        m_bcm_devices;
    std::map<DEV_PART_ENUM, DEV_DEVICE*> m_dev_devices;
};

// The loader of the process.
VX_EXPORT U2B2_DEVICE_LOADER& u2b2_device_loader();
