// The test utilities and the device loader.
#include "u2b2_test_utils.h"

#include <string>

#include "cellmaker.h"
#include "chipentries.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "hdb_action_point.h"
#include "hiername.h"
#include "opcondtiming.h"
#include "routinggraph.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_netlist_debug.h"

namespace {

// Every atom the kit made in the process, named or not.
unsigned s_atom_counter = 0;

}  // namespace

// The object is made on the first call and shared from then on. create_fitter_environment() hands
// it the facade, so the setup for one environment is visible to the whole process.
U2B2_TEST_UTILS_FRAMEWORK& U2B2_TEST_UTILS_FRAMEWORK::get() {
    static U2B2_TEST_UTILS_FRAMEWORK framework;
    return framework;
}

// Builds the environment in order of need: device, action point and names, chip entry with its
// netlist, the registry of entries, the facade, the operating conditions and last the two
// process-wide managers. It has to run before any atom is made, because create_atom() asserts on
// the chip entry and placing an atom needs a current device.
CDB_CHIP_DB_ENTRY* U2B2_TEST_UTILS::create_fitter_environment(const char* part_name) {
    // An unknown name would be the generic part: the name is tested first.
    if (!part_name || !dstr_exists_dev_part_enum_by_string(part_name))
        VX_INTERNAL_ERRORF("There is no part named %s", part_name ? part_name : "(null)");
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(part_name);
    // The device is loaded first because both family values stored in the chip entry derive from
    // its basic info. It also becomes the current device, which set_atom_location() looks up
    // later.
    DEV_DEVICE* device = u2b2_device_loader().load_dygr_device(part);
    const DEV_FAMILY_ENUM family = device->get_basic_info()->get_family_enum();
    const DEV_FAMILY_ENUM base_family = DEV_FAMILY_MANAGER().get_base_family_enum(family);

    m_action_point = HDB_CMP_ACTION_PT_INSTANCE::create("hdb_test_dummy_cap", "hdb_test_dummy_cap", "UNKNOWN", "V1");
    HDB_NAME_MGR::init(m_action_point);
    // Kept because create_hdb_instance_name() passes this root along for every atom name it makes.
    m_root_instance = m_action_point->get_root_instance_name();

    CDB_ATOM_NETLIST* netlist = new CDB_ATOM_NETLIST();
    // The netlist is told to own its nodes, which is why create_atom() can give up its own pointer
    // when it adds one.
    netlist->set_own_all_nodes(true);
    m_chip_entry = new CDB_CHIP_DB_ENTRY(0);
    m_chip_entry->set_atom_netlist(netlist);
    m_chip_entry->set_family_enum(family);
    m_chip_entry->set_base_family_enum(base_family);
    m_chip_entry->set_part_enum(part);
    m_chip_entry->set_device_name(dstr_get_debug_string(part));
    HDB_CHIP* hdb_chip = m_action_point->create_chip("fdi_build_chip", 4);
    VX_ASSERT_TEXT(hdb_chip != nullptr, "hdb_chip != NULL");
    m_chip_entry->set_hdb_chip(hdb_chip);

    m_db_entries = new CDB_DB_ENTRIES(m_action_point);
    // The entries are registered under the action point; destroy_fitter_environment() sets the
    // same slot to null before it deletes them.
    CDB_CMP_ENTRY::set_db_entries(m_action_point, m_db_entries);
    m_db_entries->set_chip_db_entry(0, m_chip_entry);

    U2B2_TEST_UTILS_FRAMEWORK& framework = U2B2_TEST_UTILS_FRAMEWORK::get();
    framework.setup_exe_info(31);
    m_facade = vcu_create_facade("./fdi_build", ".", "fdi_build");
    framework.set_facade(m_facade);
    m_facade->set_cmp_action_point_instance(m_action_point, 0);
    // The facade must know the action point and the chip entry before the operating conditions are
    // handled, as these are read and stored through the facade alone.
    m_facade->set_chip_db_entry(m_chip_entry);

    CUT_OPERATING_CONDITIONS conditions(m_facade);
    conditions.read_and_verify_operating_conditions_from_acf(false);
    conditions.store_operating_conditions_in_chip_entry();

    vcu_set_assignment(m_facade, 303, dstr_get_user_string(family));
    vcu_set_assignment(m_facade, 309, "top");

    A2C_INTERFACE::create_instance();
    // Pairs with destroy_instance() in destroy_fitter_environment(), as does the interface created
    // just above.
    U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::create_instance();
    VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");
    // Store 0 is created now, so it exists before a test makes its first atom.
    U2B2_CFG_DB* cfg_db = mgr->get_or_create(0);
    VX_ASSERT_TEXT(cfg_db != nullptr, "cfg_db != NULL");
    return m_chip_entry;
}

void U2B2_TEST_UTILS::destroy_fitter_environment() {
    // The registry forgets the entries before they go, so that nothing points at them.
    if (m_db_entries) CDB_CMP_ENTRY::set_db_entries(m_db_entries->get_action_point(), nullptr);
    delete m_db_entries;
    // With the pointer cleared, a second call skips the registry step, and deleting null has no
    // effect.
    m_db_entries = nullptr;
    // The teardown runs against the order of creation: the store manager, then the interface made
    // before it, and last the name manager, which was initialised earliest.
    U2B2_CFG_DB_MANAGER::destroy_instance();
    A2C_INTERFACE::destroy_instance();
    HDB_NAME_MGR::uninit();
}

CDB_ATOM_NETLIST* U2B2_TEST_UTILS::get_atom_netlist() { return m_chip_entry->get_atom_netlist(); }

DEV_FAMILY_ENUM U2B2_TEST_UTILS::get_family() const {
    VX_ASSERT_TEXT(m_chip_entry != nullptr, "m_chip_entry != NULL");
    // This is the base family, not the family of the part. The check in create_fixed_atom() thus
    // accepts a part of any family whose base is DEV_FAMILY_CALDRIX.
    return m_chip_entry->get_base_family_enum();
}

HDB_INSTANCE_NAME* U2B2_TEST_UTILS::create_hdb_instance_name(const char* name) {
    HDB_CREATE_NAME_INFO info(m_action_point->get_source_component_collection(), m_root_instance, name,
                              HDB_INSTANCE_NAME_FLAG(), 0, true);
    return HDB_INSTANCE_NAME::create_name(info, name, nullptr);
}

CDB_ATOM_NODE* U2B2_TEST_UTILS::create_atom(CDB_ATOM_TYPE type, DEV_ELEMENT_ENUM element, const char* name,
                                            unsigned x, unsigned y, unsigned z) {
    VX_ASSERT_TEXT(m_chip_entry != nullptr, "m_chip_entry != NULL");
    // The atom is held by a smart pointer while it is being placed, so an exception on the way
    // frees it. It is released only when the netlist is about to take it.
    std::unique_ptr<CDB_ATOM_NODE> node(CDB_ATOM_FACTORY::create_node(type, false));
    set_atom_location(node.get(), element, x, y, z);
    CDB_ATOM_NETLIST* netlist = m_chip_entry->get_atom_netlist();
    VX_ASSERT_TEXT(netlist != nullptr, "netlist != NULL");
    CDB_ATOM_NODE* added = node.release();
    netlist->add_node(added);
    added->complete();
    // The counter also grows for atoms that have a name. If the first two atoms of a process are
    // named, an unnamed third one becomes "atom2". Null and empty names both take the generated
    // one.
    const std::string generated = "atom" + std::to_string(s_atom_counter);
    added->set_instance_name(create_hdb_instance_name(name && *name ? name : generated.c_str()));
    ++s_atom_counter;
    return added;
}

CDB_ATOM_NODE* U2B2_TEST_UTILS::create_fixed_atom(CDB_ATOM_TYPE type, DEV_ELEMENT_ENUM element, const char* name,
                                                  unsigned x, unsigned y, unsigned z) {
    VX_ASSERT_TEXT(m_chip_entry != nullptr, "m_chip_entry != NULL");
    // The atom types passed in by the helpers below belong to this one family, so the
    // environment's part is checked before an atom is made.
    VX_ASSERT_TEXT(get_family() == DEV_FAMILY_CALDRIX, "get_family() == DEV_FAMILY_CALDRIX");
    return create_atom(type, element, name, x, y, z);
}

CDB_ATOM_NODE* U2B2_TEST_UTILS::create_lcell(const char* name, unsigned x, unsigned y, unsigned z,
                                             unsigned long long lutmask) {
    CDB_ATOM_NODE* node = create_fixed_atom(CDB_ATOM_CALDRIX_LCELL_COMB, DEV_ELEMENT_LE_COMB, name, x, y, z);
    node->set_lutmask(CDB_LUTMASK(6, lutmask), false);
    return node;
}

CDB_ATOM_NODE* U2B2_TEST_UTILS::create_ff(const char* name, unsigned x, unsigned y, unsigned z) {
    return create_fixed_atom(CDB_ATOM_CALDRIX_FF, DEV_ELEMENT_FF, name, x, y, z);
}

// The registry keeps 599 for DSP_ENA_2 (stored files rely on it): the input
// buffer is the registry's IO_INPUT_BUFFER.
CDB_ATOM_NODE* U2B2_TEST_UTILS::create_input(const char* name, unsigned x, unsigned y, unsigned z) {
    return create_fixed_atom(CDB_ATOM_CALDRIX_IO_IBUF, DEV_ELEMENT_IO_INPUT_BUFFER, name, x, y, z);
}

CDB_ATOM_NODE* U2B2_TEST_UTILS::create_output(const char* name, unsigned x, unsigned y, unsigned z) {
    return create_fixed_atom(CDB_ATOM_CALDRIX_IO_OBUF, DEV_ELEMENT_IO_OUTPUT_BUFFER, name, x, y, z);
}

CDB_ATOM_NODE* U2B2_TEST_UTILS::create_pad(const char* name, unsigned x, unsigned y, unsigned z) {
    return create_fixed_atom(CDB_ATOM_CALDRIX_IO_PAD, DEV_ELEMENT_IO_PAD, name, x, y, z);
}

void U2B2_TEST_UTILS::connect(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE output_type, CDB_ATOM_NODE* destination,
                              DB_INPUT_PORT_TYPE input_type) {
    // Existing terms are looked up first and reused. Connecting one output to two destinations
    // makes the output term on the first call only, and the second call just adds a fanout to it.
    CDB_ATOM_ITERM* in = destination->get_input_term_by_type(input_type, 0);
    CDB_ATOM_OTERM* out = source->get_output_term_by_type(output_type, 0);
    if (!in) {
        in = destination->make_input_term(input_type);
        // A new term must be stored in slot 0 of its atom, as the lookup above searches there;
        // otherwise the next call for the same port would make another one.
        destination->set_input_term_by_type(in, input_type, 0);
        in->set_port_type(input_type);
        in->set_usage_as(input_type);
    }
    if (!out) {
        out = source->make_output_term(output_type);
        source->set_output_term_by_type(out, output_type, 0);
        out->set_literal_index(0);
    }
    // The link is entered from the output side, and by now both terms exist, whether found or new.
    out->insert_fanout(in);
}

void U2B2_TEST_UTILS::set_atom_location(CDB_ATOM_NODE* atom, DEV_ELEMENT_ENUM element, unsigned x, unsigned y,
                                        unsigned z) const {
    // Goes from the current device down to its placement info. Each step is asserted on its own,
    // so a failure names the part that is missing.
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT_TEXT(device != nullptr, "device != NULL");
    const DEV_DIE_INFO* die_info = device->get_die_info();
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != NULL");
    const DYGR_DIE_INFO* dygr_die_info = die_info->cast_to_wrz_die_info();
    VX_ASSERT_TEXT(dygr_die_info != nullptr, "dygr_die_info != NULL");
    const DYGR_PLACE_INFO* place_info = dygr_die_info->get_place_info();
    VX_ASSERT_TEXT(place_info != nullptr, "place_info != NULL");
    const unsigned gid = place_info->get_global_id(0, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
    // An id with all bits set means that the coordinates name no place. This is tested before the
    // atom is touched, so an invalid id is never stored in it.
    if (gid == 0xFFFFFFFFu) VX_INTERNAL_ERRORF("(%u,%u,%u) is not a valid location", x, y, z);
    atom->set_location(element, gid);
}

U2B2_DEVICE_LOADER::~U2B2_DEVICE_LOADER() {
    // The map holds plain pointers to devices that the loader owns, so they are deleted one by
    // one; clear() alone would only drop the pointers.
    for (auto& entry : m_bcm_devices) delete entry.second;
    m_bcm_devices.clear();
    m_dev_devices.clear();
}

DEV_DEVICE* U2B2_DEVICE_LOADER::load_dygr_device(DEV_PART_ENUM part) {
    DEV_DEVICE* current = DMGR_UTILITY::get_current_device();
    // A current device of the same part is reused and skips the creation and the loads below.
    // Basic info is tested first because the part number is read from it.
    if (current && current->get_basic_info() && current->get_basic_info()->get_part_enum() == part) return current;
    const bool success = DMGR_UTILITY::create_device(part);
    VX_ASSERT_TEXT(success == true, "success == true");
    // create_device() only tells whether it succeeded, so the new device is fetched again as the
    // current one; the pointer read at the top is out of date by now.
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT_TEXT(device != nullptr, "device != NULL");
    VX_ASSERT_TEXT(device->get_basic_info() != nullptr, "basic_info != NULL");
    DEV_DIE_INFO* die_info = device->get_die_info();
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != NULL");
    DYGR_DIE_INFO* dygr_die_info = die_info->cast_to_wrz_die_info();
    VX_ASSERT_TEXT(dygr_die_info != nullptr, "dygr_die_info != NULL");
    dygr_die_info->load(4);
    dygr_die_info->load(2);
    dygr_die_info->load(1);
    return device;
}

DBCM_DEVICE* U2B2_DEVICE_LOADER::load_bcm_device(DEV_PART_ENUM part) {
    auto it = m_bcm_devices.find(part);
    // Each part is read from the database once, and later requests get the same pointer. The
    // loader keeps ownership, so callers must not delete it.
    if (it != m_bcm_devices.end()) return it->second;
    u2b2_netlist_debug("U2B2_DEVICE_LOADER is loading %s", dstr_get_debug_string(part));
    DBCM_DEVICE* device = DBCM_DEVICE::read_from_pdb(part);
    m_bcm_devices[part] = device;
    return device;
}

U2B2_DEVICE_LOADER& u2b2_device_loader() {
    // Made on first use and destroyed at process exit, when its destructor deletes the DBCM
    // devices. Pointers from load_bcm_device() stay valid until then.
    static U2B2_DEVICE_LOADER loader;
    return loader;
}
