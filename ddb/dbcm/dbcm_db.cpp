/*
 * Keeps the single chip manager, which owns a chip per layer, and saves it to or restores it from
 * the current revision's project database. A manager read back becomes the instance after
 * adopt_read_objects() accepts it; a refused one is deleted and the instance stays null. Slot 0 of
 * the layer list exists even while it holds no chip, because the layer 0 calls index it directly.
 * Devices the manager took over are freed once no chip refers to them, which is why deleting
 * layers ends in release_unused_devices().
 */
#include "dbcm_db.h"

#include <algorithm>
#include <unordered_set>

#include "basicutil.h"
#include "dbm_pdb_helper_sys.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "hiername.h"
#include "projectctl.h"

DBCM_DB_MANAGER* DBCM_DB_MANAGER::s_instance = nullptr;

namespace {
const char* const DB_NAME = "bcm_chip_mgr";
}

// ---- the singleton ---------------------------------------------------------

std::string DBCM_DB_MANAGER::get_revision_name() { return dbm_pdb_current_revision_name(); }

DBCM_DB_MANAGER* DBCM_DB_MANAGER::create_instance() {
    if (s_instance) VX_INTERNAL_ERROR("Cannot create more than one DBCM database managers");
    s_instance = new DBCM_DB_MANAGER(get_revision_name());
    return s_instance;
}

DBCM_DB_MANAGER* DBCM_DB_MANAGER::create_instance(const char* revision_name) {
    if (s_instance) VX_INTERNAL_ERROR("Cannot create more than one DBCM database managers");
    // A null name becomes an empty one, since a std::string must not be built from a null pointer.
    s_instance = new DBCM_DB_MANAGER(revision_name ? revision_name : "");
    return s_instance;
}

// The archive is tried first. read_bcm_db_manager() leaves the instance null when there is no
// archive or it is refused, and a manager with one empty layer is made then.
DBCM_DB_MANAGER* DBCM_DB_MANAGER::get_or_create_instance() {
    if (!s_instance) read_bcm_db_manager();
    if (!s_instance) create_instance();
    return s_instance;
}

void DBCM_DB_MANAGER::destroy_instance() {
    delete s_instance;
    s_instance = nullptr;
}

bool DBCM_DB_MANAGER::write_bcm_db_manager(std::string* error, std::string* file) {
    GEN_PROFILER profile("DBCM", "Write DBCM_CHIP to project DB");
    VX_ASSERT(s_instance != NULL);
    const std::string revision = get_revision_name();
    // Set before the write, so the caller can name the file even when the write fails.
    if (file) *file = gen_generate_pdb_filename(revision, DB_NAME);
    return dbm_pdb_write_object(s_instance, revision, DB_NAME, 9, 0, error);
}

std::string DBCM_DB_MANAGER::get_database_file() { return gen_generate_pdb_filename(get_revision_name(), DB_NAME); }

void DBCM_DB_MANAGER::read_bcm_db_manager() {
    GEN_PROFILER profile("DBCM", "Read DBCM_CHIP from project DB");
    VX_ASSERT(s_instance == NULL);
    const std::string revision = get_revision_name();
    DBCM_DB_MANAGER* read = dbm_pdb_read_object<DBCM_DB_MANAGER>(revision, DB_NAME);
    if (!read) return;
    const std::string why = read->adopt_read_objects();
    if (!why.empty()) {
        const std::string text = "The project database " + gen_generate_pdb_filename(revision, DB_NAME) +
                                 " is refused: " + why;
        msg_post(MSG_POST_ERROR, 0, text.c_str());
        // By now adopt_read_objects() has listed the chips' devices as owned, so the destructor
        // frees them along with the chips.
        delete read;
        return;
    }
    s_instance = read;
}

std::string DBCM_DB_MANAGER::adopt_read_objects() {
    // The manager owns every device its chips came with, whatever follows.
    std::unordered_set<const DBCM_CHIP*> chips;
    std::string why;
    for (DBCM_CHIP* chip : m_chips) {
        if (!chip) continue;
        // The loop goes on after a duplicate, so that the devices of the later chips are still
        // taken over before the manager is refused.
        if (!chips.insert(chip).second) {
            why = "a chip stands on two layers";
            continue;
        }
        DBCM_DEVICE* device = const_cast<DBCM_DEVICE*>(chip->get_device());
        // Chips on several layers may share one device; it is listed once, so it is deleted once.
        if (device && std::find(m_owned_devices.begin(), m_owned_devices.end(), device) == m_owned_devices.end())
            m_owned_devices.push_back(device);
    }
    if (!why.empty()) {
        // A chip on two layers would be freed twice: keep it on the first only.
        std::unordered_set<const DBCM_CHIP*> seen;
        // With layers A, B, A the third slot becomes null and the destructor deletes A once.
        for (DBCM_CHIP*& chip : m_chips)
            if (chip && !seen.insert(chip).second) chip = nullptr;
        return why;
    }
    // One null slot passes, as a manager without chips has that; no slot at all would fail the
    // assertions in get_chip() and create_chip().
    if (m_chips.empty()) return "the manager holds no layer";
    for (DBCM_DEVICE* device : m_owned_devices) {
        // The intent instances its chips point to, so that strays go with it.
        std::vector<DBCM_INTENT_INSTANCE*> pointed;
        for (DBCM_CHIP* chip : m_chips)
            if (chip && chip->get_device() == device) {
                const std::vector<DBCM_INTENT_INSTANCE*> of_chip = chip->pointed_intent_instances();
                pointed.insert(pointed.end(), of_chip.begin(), of_chip.end());
            }
        why = device->adopt_read_objects(pointed);
        if (!why.empty()) return why;
    }
    for (DBCM_CHIP* chip : m_chips) {
        if (!chip) continue;
        why = chip->check_read();
        if (!why.empty()) return why;
    }
    return "";
}

// ---- chips -----------------------------------------------------------------

DBCM_DB_MANAGER::~DBCM_DB_MANAGER() {
    // Chips go before the devices they point to. A device handed to create_chip() by the caller is
    // not in the owned list and stays the caller's to free.
    for (DBCM_CHIP* chip : m_chips) delete chip;
    m_chips.clear();
    for (DBCM_DEVICE* device : m_owned_devices) delete device;
}

// The layer must be within the list, but its slot may be empty: the result is null then, which
// read_or_create_chip() takes as the sign to create.
DBCM_CHIP* DBCM_DB_MANAGER::get_chip(uint32_t layer_id) const {
    VX_ASSERT(m_chips.size() > layer_id);
    return m_chips[layer_id];
}

DBCM_CHIP* DBCM_DB_MANAGER::create_chip(const DBCM_DEVICE* device) {
    GEN_PROFILER profile("DBCM", "DBCM_DB_MANAGER::create_chip");
    VX_ASSERT(m_chips.size() > 0);
    if (m_chips[0]) VX_INTERNAL_ERROR("Chip already exists");
    DBCM_CHIP* chip = new DBCM_DENSE_CHIP(device);
    // Stored before initialize() runs, so the manager already owns the chip if that throws.
    m_chips[0] = chip;
    chip->initialize();
    return chip;
}

DBCM_CHIP* DBCM_DB_MANAGER::create_chip(DEV_PART_ENUM part) {
    if (!dstr_is_valid_dev_part_enum(part)) VX_INTERNAL_ERROR("The part enum was invalid");
    VX_ASSERT(m_chips.size() > 0);
    // Tested here as well as in the overload called below, so that an occupied slot is reported
    // before the device file is read.
    if (m_chips[0]) VX_INTERNAL_ERROR("Chip already exists");
    DBCM_DEVICE* device = DBCM_DEVICE::read_from_pdb(part);
    if (!device) VX_INTERNAL_ERRORF("Could not read BCM device file for %s", dstr_get_debug_string(part));
    // The device has an owner before the chip is made. If that throws, the handler frees the
    // device unless a chip in the list already uses it.
    m_owned_devices.push_back(device);
    try {
        return create_chip(device);
    } catch (...) {
        release_unused_devices();
        throw;
    }
}

DBCM_CHIP* DBCM_DB_MANAGER::create_chip(const DBCM_CHIP* chip, uint32_t layer_id) {
    VX_ASSERT(chip != NULL);
    const DBCM_DEVICE* device = chip->get_device();
    VX_ASSERT(device != NULL);
    return create_sparse_chip(device, layer_id);
}

DBCM_CHIP* DBCM_DB_MANAGER::create_sparse_chip(const DBCM_DEVICE* device, uint32_t layer_id) {
    if (layer_id >= m_chips.size()) {
        // Layers skipped on the way get null slots: layer 3 on a list of one gives four slots,
        // with 1 and 2 empty. The cast comes before the + 1 so that the largest layer_id does not
        // wrap to 0 where size_t is wider.
        m_chips.resize(static_cast<std::size_t>(layer_id) + 1, nullptr);
    } else if (m_chips[layer_id]) {
        VX_INTERNAL_ERRORF("Chip already exists on layer %u", layer_id);
    }
    DBCM_CHIP* chip = new DBCM_SPARSE_CHIP(device);
    m_chips[layer_id] = chip;
    chip->initialize();
    return chip;
}

DBCM_CHIP* DBCM_DB_MANAGER::read_or_create_chip(const DBCM_DEVICE* device) {
    if (DBCM_CHIP* chip = read_chip()) return chip;
    return create_chip(device);
}

DBCM_CHIP* DBCM_DB_MANAGER::read_or_create_chip(DEV_PART_ENUM part) {
    if (DBCM_CHIP* chip = read_chip()) return chip;
    return create_chip(part);
}

void DBCM_DB_MANAGER::delete_chips_for_layer_and_above(uint32_t layer_id) {
    if (layer_id >= m_chips.size()) return;
    for (std::size_t l = layer_id; l < m_chips.size(); ++l) delete m_chips[l];
    // The deleted pointers must leave the list before release_unused_devices() reads the device of
    // each remaining chip. Of four layers, layer_id 2 keeps 0 and 1; layer_id 0 drops all four and
    // puts back one empty slot.
    m_chips.resize(layer_id);
    if (layer_id == 0) m_chips.push_back(nullptr);
    release_unused_devices();
}

void DBCM_DB_MANAGER::release_unused_devices() {
    // The predicate deletes the device as it answers true. That works because std::remove_if calls
    // it exactly once per element, and the leftover tail is erased without being dereferenced.
    auto unused = [this](DBCM_DEVICE* device) {
        for (const DBCM_CHIP* chip : m_chips)
            if (chip && chip->get_device() == device) return false;
        delete device;
        return true;
    };
    m_owned_devices.erase(std::remove_if(m_owned_devices.begin(), m_owned_devices.end(), unused),
                          m_owned_devices.end());
}
