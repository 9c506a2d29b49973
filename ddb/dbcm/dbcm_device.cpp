/*
 * Builds, looks up, saves and restores one device's model: intents filed by block name, instances
 * of them filed by path node, and the block factory behind both. Intents are created or imported
 * first, because adding an instance looks its intent up by name and then repeats the intent's
 * child tree as path nodes. What no owning map can hold goes into the unlisted containers, which
 * the destructor frees as well. A device read from an archive must pass through
 * adopt_read_objects(), which settles that ownership again and then checks the model.
 */
#include "dbcm_device.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "basicutil.h"
#include "dbcm_archive.h"
#include "dbcm_debug.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "dstr_translator.h"
#include "diagpost.h"
#include "heapsvc.h"

// ---- intent instances ------------------------------------------------------

DBCM_INTENT_INSTANCE::DBCM_INTENT_INSTANCE(const BCM_HPATH* path, DBCM_INTENT* intent)
    : m_hpath(path), m_intent(intent) {
    VX_ASSERT(path != NULL);
    VX_ASSERT(intent != NULL);
}

void DBCM_INTENT_INSTANCE::report_no_type() const {
    VX_ASSERT(m_intent != NULL);
    VX_INTERNAL_ERROR("m_block != NULL");
}

unsigned short DBCM_INTENT_INSTANCE::get_attribute_id(const VSYM& name) const {
    VX_ASSERT(m_intent != NULL);
    return m_intent->get_attribute_id(name);
}

unsigned short DBCM_INTENT_INSTANCE::get_number_of_custom_attributes() const {
    VX_ASSERT(m_intent != NULL);
    return m_intent->get_number_of_custom_attributes();
}

unsigned short DBCM_INTENT_INSTANCE::get_number_of_direct_attributes() const {
    VX_ASSERT(m_intent != NULL);
    return m_intent->get_number_of_direct_attributes();
}

// ---- construction ----------------------------------------------------------

DBCM_DEVICE::DBCM_DEVICE() { construct(); }
DBCM_DEVICE::DBCM_DEVICE(const char* part) : m_part(part) { construct(); }
DBCM_DEVICE::DBCM_DEVICE(const std::string& part) : m_part(part) { construct(); }

// Shared by the constructors. The factory comes first because create_top_block() registers the top
// block's name with it.
void DBCM_DEVICE::construct() {
    m_ihc_factory = new IHC_FACTORY_MANAGER();
    create_top_block();
}

// Frees through the two owning instance maps, the intent map and the unlisted containers. The
// top-level maps and the coordinate map are left out: they refer to objects owned elsewhere, and
// deleting through them too would free those twice.
DBCM_DEVICE::~DBCM_DEVICE() {
    delete m_ihc_factory;
    for (auto it = m_bcm_intent_instance_map.begin(); !it.is_end(); ++it) delete it.get_value();
    for (auto it = m_flattened_bcm_intent_instance_map.begin(); !it.is_end(); ++it) delete it.get_value();
    for (DBCM_INTENT_INSTANCE* i : m_unlisted_instances) delete i;
    for (auto it = m_bcm_intent_map.begin(); !it.is_end(); ++it) delete it.get_value();
    for (DBCM_INTENT* i : m_unlisted_intents) delete i;
    for (VSYM_HPATH* n : m_unlisted_nodes) delete n;
}

IHC_BLOCK* DBCM_DEVICE::create_top_block() {
    VX_ASSERT(m_top_block == NULL);
    // The name matters beyond this call: adopt_read_objects() refuses a device whose top block is
    // not called "fpga".
    m_top_block = create_block("fpga");
    m_ihc_factory->set_top_block("fpga");
    return m_top_block;
}

void DBCM_DEVICE::finalize_block() { m_top_block->finalize(); }

// ---- intents ---------------------------------------------------------------

DBCM_INTENT* DBCM_DEVICE::create_intent(const BCM_SYMBOL& name) {
    // An unknown block gives null, whereas an intent that already exists is an internal error;
    // callers that accept an existing one use get_or_create_intent().
    IHC_BLOCK* block = get_block(name);
    if (!block) return nullptr;
    if (m_bcm_intent_map.contains(name)) VX_INTERNAL_ERRORF("Intent '%s' already exists", name.cname());
    DBCM_INTENT* intent = new DBCM_INTENT(block);
    // Filed before the sub-blocks are walked, so that a block found again further down ends the
    // recursion. If A holds B and B holds A, creating B finds A in the map and takes it as a
    // child; back in A, the walk below B meets A and reports the loop.
    m_bcm_intent_map.insert(name, intent);
    for (auto s = block->get_sub_block_instance_name_begin_iter(); s != block->get_sub_block_instance_name_end_iter();
         ++s) {
        IHC_BLOCK* sub = block->get_sub_block(*s, m_ihc_factory);
        // A block used under several instance names yields one shared intent, added as a child
        // once per name. Intents therefore form a graph with shared nodes, and not a strict tree.
        DBCM_INTENT* child = get_or_create_intent(BCM_SYMBOL(sub->get_name()));
        // Sub-blocks are found again by name: two blocks of one name could
        // make an intent stand below itself, which no walk would survive.
        for (DBCM_INTENT* below : dbcm_reachable_intents(child))
            if (below == intent) VX_INTERNAL_ERRORF("Intent '%s' would stand below itself", name.cname());
        intent->add_child(child, VSYM(*s));
    }
    return intent;
}

DBCM_INTENT* DBCM_DEVICE::get_or_create_intent(const BCM_SYMBOL& name) {
    if (DBCM_INTENT* i = get_intent(name)) return i;
    return create_intent(name);
}

DBCM_INTENT* DBCM_DEVICE::get_intent(const BCM_SYMBOL& name) const {
    auto it = m_bcm_intent_map.find(name);
    return it.is_end() ? nullptr : it.get_value();
}

DBCM_INTENT* DBCM_DEVICE::get_flattened_intent(const BCM_SYMBOL& name) const {
    // A flattened variant is an ordinary intent filed under a derived name: for "abc" the lookup
    // is "abc~flattened". The result is null when there is none.
    return get_intent(BCM_SYMBOL(std::string(name.cname()) + "~flattened"));
}

// Takes an intent and those below it into the device. The first intent of a name gets the map
// entry; a different object of the same name is kept in m_unlisted_intents, where it is owned but
// not found by name. The answer is true whenever the call returns.
bool DBCM_DEVICE::import_intent(DBCM_INTENT* intent, bool top_level) {
    VX_ASSERT(intent != NULL);
    IHC_BLOCK* ihc_block = intent->get_ihc_block();
    VX_ASSERT(ihc_block != NULL);
    const std::string ihc_block_name = ihc_block->get_name();
    VX_ASSERT(! ihc_block_name.empty());
    m_ihc_factory->import_block(ihc_block);
    const BCM_SYMBOL name(ihc_block_name);
    VX_ASSERT(! name.is_null());
    // An intent read on its own hands over what it owned: the device owns it
    // and the intents below it from now on.
    std::unique_ptr<DBCM_INTENT::READ_OWNERSHIP> read(intent->take_read_ownership());
    bool fresh = false;
    // `fresh` tells whether the device has just become the owner. An intent it already holds is
    // not descended into again, so a child shared by two parents is walked once.
    if (m_bcm_intent_map.insert(name, intent)) {
        fresh = true;
    } else if (m_bcm_intent_map.find(name).get_value() != intent &&
               std::find(m_unlisted_intents.begin(), m_unlisted_intents.end(), intent) == m_unlisted_intents.end()) {
        m_unlisted_intents.push_back(intent);
        fresh = true;
    }
    // Set for the outermost intent alone, as the recursion below passes false. The entry only
    // refers to the intent; ownership lies with the map or list chosen above.
    if (top_level) m_top_level_bcm_intent_map.insert(name, intent);
    if (fresh)
        for (auto it = intent->child_begin(); !it.is_end(); ++it) import_intent(it.get_value(), false);
    if (read) {
        // Intents below it that the walk did not reach stay owned here too.
        std::unordered_set<DBCM_INTENT*> held(m_unlisted_intents.begin(), m_unlisted_intents.end());
        // `held` is gathered after the walk, so it contains what the walk took in. An intent from
        // the read list that is already there is skipped, which keeps it from being owned twice.
        for (auto it = m_bcm_intent_map.begin(); !it.is_end(); ++it) held.insert(it.get_value());
        for (DBCM_INTENT* i : read->intents)
            if (held.insert(i).second) {
                m_ihc_factory->import_block(i->get_ihc_block());
                m_unlisted_intents.push_back(i);
            }
        // The device owns these intents now, so the record is emptied before `read` destroys it.
        read->intents.clear();
    }
    return true;
}

bool DBCM_DEVICE::add_attribute(const BCM_SYMBOL& intent, DBCM_ATTRIBUTE* attribute) {
    DBCM_INTENT* i = get_intent(intent);
    return i ? i->add_attribute(attribute) : false;
}

DBCM_ATTRIBUTE* DBCM_DEVICE::get_attribute(const BCM_SYMBOL& intent_name, const BCM_SYMBOL& attribute) const {
    DBCM_INTENT* intent = get_intent(intent_name);
    // An unknown intent or attribute fails an assertion here, while add_attribute() and
    // add_attribute_setting() answer false for an unknown intent.
    VX_ASSERT(intent != NULL);
    VX_ASSERT(intent->is_valid_attribute(attribute));
    return intent->get_attribute(attribute);
}

bool DBCM_DEVICE::add_attribute_setting(const BCM_SYMBOL& intent, const BCM_SYMBOL& attribute,
                                        const BCM_SYMBOL& setting) {
    DBCM_INTENT* i = get_intent(intent);
    return i ? i->add_attribute_setting(attribute, setting) : false;
}

// ---- intent instances ------------------------------------------------------

bool DBCM_DEVICE::add_bcm_intent_instance(const BCM_SYMBOL& intent_name, BCM_HPATH* parent,
                                          const BCM_SYMBOL& instance, bool top_level) {
    // The node is both the instance's path and its key in the instance maps, so it is needed
    // before the duplicate check.
    BCM_HPATH* hpath = parent->add_element(instance);
    if (m_bcm_intent_instance_map.contains(hpath)) VX_INTERNAL_ERROR("Cannot add two instances with the same name");
    DBCM_INTENT* intent = get_intent(intent_name);
    VX_ASSERT(intent != NULL);
    DBCM_INTENT_INSTANCE* inst = new DBCM_INTENT_INSTANCE(hpath, intent);
    m_bcm_intent_instance_map.insert(hpath, inst);
    // Only the outermost instance hangs its block below the top block and gets a flattened
    // counterpart. That counterpart shares the node as its key, which is why it lives in a map of
    // its own.
    if (top_level) {
        m_top_block->add_sub_block(intent->get_ihc_block(), instance.cname());
        m_top_level_intent_instance_map.insert(hpath, inst);
        if (DBCM_INTENT* flat = get_flattened_intent(intent_name)) create_flattened_intent_instance(hpath, flat);
    }
    // Repeats the intent's child tree below the new node: an intent with children "a" and "b",
    // added as "u0", yields u0, u0/a and u0/b. Each child is looked up again by name, so its
    // instance points to the intent the map holds under that name, even if the child object itself
    // is an unlisted one.
    for (auto it = intent->child_begin(); !it.is_end(); ++it)
        add_bcm_intent_instance(it.get_value()->get_name(), hpath, BCM_SYMBOL(it.get_key()), false);
    return true;
}

DBCM_INTENT_INSTANCE* DBCM_DEVICE::get_intent_instance(const BCM_HPATH* path) const {
    // A path without an instance is an internal error and not a null result, so callers must know
    // that the instance exists.
    auto it = m_bcm_intent_instance_map.find(path);
    if (it.is_end())
        VX_INTERNAL_ERRORF("Could not get intent instance %s", path ? path->get_path("/", true).c_str() : "");
    return it.get_value();
}

bool DBCM_DEVICE::intent_instance_exists(const BCM_SYMBOL& name) const {
    // Looks directly below the root, so `name` is a single path element such as "u0", not "u0/a".
    // A node that exists without an instance answers false.
    if (!m_root.element_exists(name)) return false;
    const BCM_HPATH* hpath = m_root.get_element(name);
    VX_ASSERT(hpath != NULL);
    return m_bcm_intent_instance_map.contains(hpath);
}

void DBCM_DEVICE::create_flattened_intent_instance(const BCM_HPATH* hpath, DBCM_INTENT* intent) {
    // One flattened instance per node: a second would leave the first without an owner.
    VX_ASSERT(m_flattened_bcm_intent_instance_map.find(hpath) == m_flattened_bcm_intent_instance_map.end());
    m_flattened_bcm_intent_instance_map.insert(hpath, new DBCM_INTENT_INSTANCE(hpath, intent));
}

DBCM_INTENT_INSTANCE* DBCM_DEVICE::get_flattened_intent_instance(const BCM_HPATH* hpath, DBCM_INTENT*) const {
    // The node alone decides; the intent argument is ignored. A node without a flattened instance
    // fails the assertion.
    auto it = m_flattened_bcm_intent_instance_map.find(hpath);
    VX_ASSERT(it != m_flattened_bcm_intent_instance_map.end());
    return it.get_value();
}

// ---- paths -----------------------------------------------------------------

BCM_HPATH* DBCM_DEVICE::get_path(const char* text) const {
    // Descends one element per token: "u0/a" goes from the root to u0 and then to a. The first
    // unknown element gives null, and so does text without any token, so the root itself is never
    // returned.
    VTL_TOKENIZER tokens(text, "/");
    const BCM_HPATH* node = &m_root;
    const char* token;
    std::size_t length;
    bool any = false;
    while (tokens.next(token, length)) {
        node = node->get_element(token, length);
        if (!node) return nullptr;
        any = true;
    }
    return any ? const_cast<BCM_HPATH*>(node) : nullptr;
}

bool DBCM_DEVICE::is_legal_path(const std::string& text) const { return get_path(text.c_str()) != nullptr; }

// ---- archives --------------------------------------------------------------

bool DBCM_DEVICE::write_to_pdb(DBCM_DEVICE* device, const char* path) {
    VX_ASSERT(device != NULL);
    const bool ok = dbcm_write_root(path, device, 9, CLW_COMPRESSION_NONE);
    // Reported for success and failure alike; the caller also gets the outcome as the return
    // value.
    dbcm_report_write(ok, "DBCM_DEVICE", "device");
    return ok;
}

DBCM_DEVICE* DBCM_DEVICE::read_from_pdb(const char* path) {
    GEN_PROFILER profile("DBCM", "Read DBCM_DEVICE from PDB");
    // The check passed in calls adopt_read_objects() without outside instances, since no chip is
    // read along with the device. When chips are, DBCM_DB_MANAGER::adopt_read_objects() supplies
    // the instances they point to.
    return dbcm_read_model<DBCM_DEVICE>(path, "DBCM_DEVICE", "device",
                                        [](DBCM_DEVICE* d) { return d->adopt_read_objects(); });
}

std::string DBCM_DEVICE::get_pdb_filename(DEV_PART_ENUM part) {
    DEV_PART_MANAGER parts;
    DEV_DEVICE_ENUM device = parts.get_device_of(part);
    const DEV_DEVICE_ENUM base = parts.get_base_device_of(device);
    // A base of 0 means that the device has none and keeps its own file. Otherwise the base
    // device's name is used, so parts whose devices share a base share one file.
    if (static_cast<int>(base) != 0) device = base;
    FIO_PATH path;
    DEV_PATH::build_device_level_file_path(parts.get_family_of(part), device,
                                           std::string(dstr_get_debug_string(device)) + "_bcm_device", &path);
    return path.fullpath();
}

// Uses the device as given, without going to its base device as the overload for a part does.
std::string DBCM_DEVICE::get_pdb_filename(DEV_DEVICE_ENUM device) {
    DEV_PART_MANAGER parts;
    FIO_PATH path;
    DEV_PATH::build_device_level_file_path(parts.get_family_of(device), device,
                                           std::string(dstr_get_debug_string(device)) + "_bcm_device", &path);
    return path.fullpath();
}

bool DBCM_DEVICE::get_pdb_filename(const char* device_name, std::string& path) {
    // The name is tested before it is converted, and `path` stays untouched when the answer is
    // false.
    if (!device_name || !dstr_exists_dev_device_enum_by_string(device_name)) return false;
    path = get_pdb_filename(dstr_get_dev_device_enum_by_string(device_name));
    return true;
}

// Works in two stages. The first settles who owns each object the archive gave and only notes
// faults in `why`, where a later one replaces an earlier one, so that objects found after a fault
// are still taken over. The second checks the model and returns at the first fault. An empty
// result means that the device is accepted.
std::string DBCM_DEVICE::adopt_read_objects(const std::vector<DBCM_INTENT_INSTANCE*>& pointed_to) {
    // Blocks: the factory drops the constructor's own top block and takes in
    // every block the archive gave.
    IHC_BLOCK* own_top = m_ihc_factory->get_top_block();
    // The constructor's top block is called "fpga" as well, so it has to leave before the
    // archive's one is imported; set_top_block() further down selects by that name.
    if (own_top && own_top != m_top_block) m_ihc_factory->remove_block(own_top);
    if (m_top_block) m_ihc_factory->import_block(m_top_block);

    // Intents: those that no intent map owns become the device's own.
    std::unordered_set<DBCM_INTENT*> listed;
    // `listed` holds the intents the destructor reaches through the map; an intent met later that
    // is not in it goes to m_unlisted_intents.
    for (auto it = m_bcm_intent_map.begin(); !it.is_end(); ++it) listed.insert(it.get_value());
    std::vector<DBCM_INTENT*> roots;
    for (auto it = m_bcm_intent_map.begin(); !it.is_end(); ++it) roots.push_back(it.get_value());
    for (auto it = m_top_level_bcm_intent_map.begin(); !it.is_end(); ++it) roots.push_back(it.get_value());
    // Starts with the instances the destructor frees through its two maps and grows with each
    // stray, so that none is listed for deletion twice.
    std::unordered_set<DBCM_INTENT_INSTANCE*> owned;
    owned.reserve(m_bcm_intent_instance_map.count() + m_flattened_bcm_intent_instance_map.count() + pointed_to.size());
    for (auto it = m_bcm_intent_instance_map.begin(); !it.is_end(); ++it) owned.insert(it.get_value());
    for (auto it = m_flattened_bcm_intent_instance_map.begin(); !it.is_end(); ++it) owned.insert(it.get_value());
    // A separate copy, because the loop over it inserts into `owned`, and inserting into an
    // unordered_set can invalidate its iterators. The two maps added next only refer to instances,
    // so what they name must already be owned.
    std::vector<DBCM_INTENT_INSTANCE*> referenced(owned.begin(), owned.end());
    for (auto it = m_top_level_intent_instance_map.begin(); !it.is_end(); ++it) referenced.push_back(it.get_value());
    for (auto it = m_coordinate_to_intent_instance_map.begin(); !it.is_end(); ++it)
        referenced.push_back(it.get_value());
    std::string why;
    for (DBCM_INTENT_INSTANCE* i : referenced) {
        if (!i) {
            why = "an instance map holds an empty entry";
            continue;
        }
        if (!owned.count(i)) {
            // Recorded at once: an instance that five coordinates name but no owning map holds
            // enters m_unlisted_instances a single time.
            owned.insert(i);
            m_unlisted_instances.push_back(i);
            why = "an instance is in no owning map";
        }
        if (i->m_intent) roots.push_back(i->m_intent);
    }
    // Strays only outside objects point to: the device frees them, the
    // outside object's own check refuses them.
    for (DBCM_INTENT_INSTANCE* i : pointed_to) {
        // The insertion fails for an instance that is already owned, which leaves the real strays.
        // `why` is not set for them.
        if (!i || !owned.insert(i).second) continue;
        m_unlisted_instances.push_back(i);
        if (i->m_intent) roots.push_back(i->m_intent);
    }
    std::unordered_set<DBCM_INTENT*> seen;
    for (DBCM_INTENT* r : roots)
        if (!r) why = "an intent map holds an empty entry";
    // Comes after the instance loops, because those add the intents that their instances point to.
    // An intent reachable solely through a stray instance is thereby found and owned too.
    for (DBCM_INTENT* r : roots)
        for (DBCM_INTENT* i : dbcm_reachable_intents(r)) {
            // Several roots can lead to the same intent; `seen` lets the first visit import its
            // block and settle its owner, and later supplies the intents to check.
            if (!seen.insert(i).second) continue;
            if (i->get_ihc_block()) m_ihc_factory->import_block(i->get_ihc_block());
            if (!listed.count(i)) m_unlisted_intents.push_back(i);
        }

    // Path nodes: every node an instance names must lie in the device's tree;
    // a tree of nodes outside it belongs to no one and goes with the device.
    std::unordered_set<VSYM_HPATH*> outside;
    auto check_node = [&](const BCM_HPATH* n) {
        if (!n) {
            why = "an instance has no path node";
            return;
        }
        const VSYM_HPATH* top = n;
        while (top->get_parent()) top = top->get_parent();
        // The topmost node is compared by address, so a node with the same names in another tree
        // does not pass. Ten nodes below one foreign top add that top to m_unlisted_nodes once.
        if (top != &m_root) {
            if (outside.insert(const_cast<VSYM_HPATH*>(top)).second) m_unlisted_nodes.push_back(const_cast<VSYM_HPATH*>(top));
            why = "a path node lies outside the device's tree";
        }
    };
    for (DBCM_INTENT_INSTANCE* i : owned) {
        check_node(i->m_hpath);
        if (!i->m_intent) why = "an instance has no intent";
    }
    // The keys are checked as well as the instances' own nodes, since the two could differ after a
    // read. A lookup by path would then answer with an instance that names another path.
    for (const INSTANCE_MAP* m : {&m_top_level_intent_instance_map, &m_bcm_intent_instance_map,
                                  &m_flattened_bcm_intent_instance_map})
        for (auto it = m->begin(); !it.is_end(); ++it) {
            check_node(it.get_key());
            if (it.get_value() && it.get_value()->m_hpath != it.get_key()) why = "an instance is filed under another node";
        }
    // Ownership is settled at this point, so the checks from here on can return straight away.
    if (!why.empty()) return why;

    if (!m_top_block || m_top_block->get_name() != "fpga") return "the device has no top block \"fpga\"";
    // Selects the top block by name, which needs the archive's block to have been imported above.
    m_ihc_factory->set_top_block("fpga");
    const std::string tree = m_top_block->check_tree();
    if (!tree.empty()) return tree;
    // Covers each intent reached from any root, the unlisted ones included, and not just those in
    // the intent map.
    for (DBCM_INTENT* i : seen) {
        const std::string bad = i->check_consistency();
        if (!bad.empty()) return bad;
    }
    // A UID leads to an instance in two steps, first to its packed coordinate and then to the
    // instance filed there. A UID whose coordinate has no entry in the second map would break off
    // halfway, so the device is refused.
    for (auto it = m_uid_to_coordinate_map.begin(); !it.is_end(); ++it)
        if (!m_coordinate_to_intent_instance_map.contains(it.get_value())) return "a UID names a coordinate without instance";
    return "";
}
