/*
 * Makes a chip's instances and RPI records, looks them up by path node, and flattens, prints,
 * checks and archives them. add_instance builds a block and its whole tree recursively; a dense
 * chip runs it for the top-level blocks in initialize, which must come before lookups, while a
 * sparse chip runs it from its non-const lookup. Const lookups never create anything. The chip
 * owns its instances and records and only borrows the device, which must outlive it. An archive
 * read puts both in a holder, lets the device adopt the read objects and then checks the chip.
 */
#include "dbcm_chip.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>
#include <unordered_set>

#include "basicutil.h"
#include "dbcm_debug.h"
#include "filepaths.h"
#include "dbm_pdb_helper_sys.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "pdb_sys.h"

namespace {

std::string path_text(const BCM_HPATH* path) { return path ? path->get_path("/", true) : std::string(); }

}  // namespace

DBCM_CHIP::~DBCM_CHIP() {
    // Instances of their own are freed in address order, which is about the
    // order they were made in (the table's own order would visit them at
    // random); those of the block are destroyed in the block's order.
    std::vector<DBCM_INSTANCE*> instances;
    // Equal counts mean that each instance in the table lies in the block, so the walk is skipped.
    // With 503 in the table and 500 in the block, the walk collects the other 3.
    if (m_instances.count() != m_instance_block_used) {
        instances.reserve(m_instances.count());
        for (auto it = m_instances.begin(); !it.is_end(); ++it)
            if (!in_instance_block(it.get_value())) instances.push_back(it.get_value());
    }
    m_instances.clear(false, false);
    std::sort(instances.begin(), instances.end());
    for (DBCM_INSTANCE* instance : instances) delete instance;
    // The block is raw storage, so the destructors are run by hand, and just for the slots in use;
    // the operator delete after it only returns the memory. Without a block the count is 0 and the
    // pointer null, and both steps do nothing.
    for (std::size_t i = 0; i < m_instance_block_used; ++i) m_instance_block[i].~DBCM_INSTANCE();
    ::operator delete(m_instance_block);
    for (auto& r : m_rpis) delete r.second;
}

// Both counters are 0 until a dense chip allocates its block, so a sparse chip takes the plain new
// each time.
DBCM_INSTANCE* DBCM_CHIP::make_instance(const DBCM_INTENT_INSTANCE* intent_instance) {
    if (m_instance_block_used == m_instance_block_size) return new DBCM_INSTANCE(intent_instance);
    DBCM_INSTANCE* instance = new (m_instance_block + m_instance_block_used) DBCM_INSTANCE(intent_instance);
    // Counted only once the constructor has returned: a slot whose constructor threw stays outside
    // the used range, so the destructor skips it and the next call uses it again.
    ++m_instance_block_used;
    return instance;
}

bool DBCM_CHIP::in_instance_block(const DBCM_INSTANCE* instance) const {
    // std::less orders unrelated pointers too, which the built-in < does not promise. The range is
    // half open: with 3 slots used, slots 0 to 2 are inside.
    const std::less<const DBCM_INSTANCE*> before;
    return m_instance_block && !before(instance, m_instance_block) &&
           before(instance, m_instance_block + m_instance_block_used);
}

const BCM_HPATH& DBCM_CHIP::get_root() const {
    VX_ASSERT(m_device != NULL);
    return *m_device->get_root();
}

const BCM_HPATH* DBCM_CHIP::get_path(const char* text) const {
    VX_ASSERT(m_device != NULL);
    return m_device->get_path(text);
}

// ---- instances -------------------------------------------------------------

DBCM_INSTANCE* DBCM_CHIP::find_instance(const BCM_HPATH* path) const {
    auto it = m_instances.find(path);
    return it.is_end() ? nullptr : it.get_value();
}

// An absent instance is an internal error here, even on a sparse chip; the dereference at the end
// counts on that error not returning.
const DBCM_INSTANCE& DBCM_CHIP::get_instance(const BCM_HPATH* path) const {
    VX_ASSERT(path != NULL);
    DBCM_INSTANCE* instance = find_instance(path);
    if (!instance) VX_INTERNAL_ERRORF("Can't get instance [%s]", path_text(path).c_str());
    return *instance;
}

DBCM_INSTANCE& DBCM_CHIP::get_instance(const BCM_SYMBOL& name) { return get_instance(get_root().get_element(name)); }

const DBCM_INSTANCE& DBCM_CHIP::get_instance(const BCM_SYMBOL& name) const {
    return get_instance(static_cast<const BCM_HPATH*>(get_root().get_element(name)));
}

DBCM_INSTANCE& DBCM_CHIP::get_instance(int x, int y, int z) {
    VX_ASSERT(m_device != NULL);
    return get_instance(m_device->get_instance(x, y, z)->get_path());
}

const DBCM_INSTANCE& DBCM_CHIP::get_instance(int x, int y, int z) const {
    VX_ASSERT(m_device != NULL);
    return get_instance(m_device->get_instance(x, y, z)->get_path());
}

// Adds the instance for one path and then its whole tree, depth first: a child's subtree is
// complete before the next child starts.
void DBCM_CHIP::add_instance(const BCM_HPATH* path, const DBCM_INTENT_INSTANCE* intent_instance) {
    VX_ASSERT(path != NULL);
    VX_ASSERT(intent_instance != NULL);
    // One probe: the slot first (a taken one refused before the instance is
    // made, so that none is lost), then the instance in it.
    DBCM_INSTANCE*& slot = m_instances[path];
    if (slot) VX_INTERNAL_ERRORF("Instance '%s' already exists", path_text(path).c_str());
    try {
        slot = make_instance(intent_instance);
    } catch (...) {
        // The empty slot is taken out again, because walks such as reset dereference each entry
        // without a test.
        m_instances.erase(path);
        throw;
    }
    const DBCM_INTENT* intent = intent_instance->get_intent();
    VX_ASSERT(intent != NULL);
    // The nodes and intent instances of a few children are looked up before
    // any of them is added, so that the lookups need not wait on one another;
    // the children are then added in order, a missing one failing in its turn.
    constexpr std::size_t BATCH = 16;
    const BCM_HPATH* nodes[BATCH];
    const DBCM_INTENT_INSTANCE* intent_instances[BATCH];
    for (auto it = intent->child_begin(); !it.is_end();) {
        std::size_t n = 0;
        // The inner loop moves the outer loop's iterator, which therefore has no step of its own.
        // With 20 children the first pass takes 16 and the second the remaining 4.
        for (; n < BATCH && !it.is_end(); ++it, ++n) nodes[n] = path->get_element(it.get_key());
        for (std::size_t i = 0; i < n; ++i) intent_instances[i] = m_device->find_intent_instance(nodes[i]);
        for (std::size_t i = 0; i < n; ++i)
            add_instance(nodes[i], intent_instances[i] ? intent_instances[i] : m_device->get_intent_instance(nodes[i]));
    }
}

// The result is writable although `instance` is const, and on a sparse chip this lookup can make
// the child's top-level block.
DBCM_INSTANCE& DBCM_CHIP::child_instance(const DBCM_INSTANCE& instance, const VSYM& child) {
    const BCM_HPATH* node = instance.get_path()->get_element(child);
    if (!node)
        VX_INTERNAL_ERRORF("%s is not a child of %s", child.cname(), path_text(instance.get_path()).c_str());
    return get_instance(node);
}

// Resets the instances in place: none is removed, so references to them stay good, and the RPI
// records are not touched.
void DBCM_CHIP::reset() {
    for (auto it = m_instances.begin(); !it.is_end(); ++it) it.get_value()->reset();
}

// Clears only the symbols of custom attributes, over the instance and its tree; bit vectors of
// direct attributes keep their values. The argument supplies the path and the intent, and the
// instance changed is the one this chip holds under that path.
void DBCM_CHIP::unset_all_attributes(const DBCM_INSTANCE& instance) {
    const DBCM_INTENT& intent = instance.get_intent();
    DBCM_INSTANCE& self = get_instance(instance.get_path());
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it)
        if (it.get_value()->is_custom() && self.symbol_exists(it.get_key())) self.unset_symbol(it.get_key());
    for (auto it = intent.child_begin(); !it.is_end(); ++it) unset_all_attributes(child_instance(instance, it.get_key()));
}

// The cast to const picks the base class's const lookup; without it the call would come back to
// this method.
DBCM_INSTANCE& DBCM_DENSE_CHIP::get_instance(const BCM_HPATH* path) {
    return const_cast<DBCM_INSTANCE&>(static_cast<const DBCM_CHIP*>(this)->get_instance(path));
}

void DBCM_DENSE_CHIP::initialize() {
    GEN_PROFILER profile("DBCM", "DBCM_DENSE_CHIP::initialize()");
    VX_ASSERT(m_device != NULL);
    m_instances.reserve_for(static_cast<uint32_t>(m_device->num_intent_instances()));
    // A chip holds at most one instance per intent instance of its device.
    if (m_instance_block == nullptr && m_instances.count() == 0 && m_device->num_intent_instances() > 0) {
        // Reached only with no block and an empty table: a block cannot be replaced or enlarged
        // once instances lie in it, since their addresses are in use.
        m_instance_block_size = m_device->num_intent_instances();
        m_instance_block = static_cast<DBCM_INSTANCE*>(::operator new(m_instance_block_size * sizeof(DBCM_INSTANCE)));
    }
    // The records go in after the instances, in address order, so that each
    // one is put at the end of the ordered map instead of searched for.
    std::vector<const BCM_HPATH*> tops;
    // Sorting makes the end hint right: tops at 0x30, 0x10 and 0x20 go in as 0x10, 0x20, 0x30,
    // each behind the last.
    auto add_rpis = [&]() {
        std::sort(tops.begin(), tops.end());
        for (const BCM_HPATH* top : tops) add_rpi(top, m_device, m_rpis.end());
    };
    // The instances are made in node order, the order in which a chip
    // archive lists them: a write then reads them one after the other.
    try {
        m_device->for_each_top_level_intent_instance_in_node_order(
            [&](const BCM_HPATH* top, const DBCM_INTENT_INSTANCE* intent_instance) {
                add_instance(top, intent_instance);
                // Noted only after add_instance has returned, so a block whose tree could not be
                // completed gets no RPI record, while the blocks before it still get theirs in the
                // catch below.
                tops.push_back(top);
            });
    } catch (...) {
        add_rpis();
        throw;
    }
    add_rpis();
}

// Makes a block on first use: a hit returns at once, a miss adds the whole tree of the top-level
// block above `path` and then looks again. It adds no RPI record; that is left to add_rpi.
DBCM_INSTANCE& DBCM_SPARSE_CHIP::get_instance(const BCM_HPATH* path) {
    VX_ASSERT(path != NULL);
    if (DBCM_INSTANCE* instance = find_instance(path)) return *instance;
    const BCM_HPATH* root = path->get_parent();
    // The root itself has no parent and is refused here; the climb below would otherwise go
    // through a null pointer.
    VX_ASSERT(root != NULL);
    // Climbs until the grandparent is null, that is, until the parent is the root. For X/Y/Z under
    // the root it steps from Z to Y to X and stops at X.
    const BCM_HPATH* top = path;
    while (top->get_parent()->get_parent()) top = top->get_parent();
    VX_ASSERT(m_device != NULL);
    add_instance(top, m_device->get_intent_instance(top));
    return const_cast<DBCM_INSTANCE&>(static_cast<const DBCM_CHIP*>(this)->get_instance(path));
}

// ---- RPI records -----------------------------------------------------------

void DBCM_CHIP::add_rpi(const BCM_HPATH* path, const DBCM_DEVICE* device) { add_rpi(path, device, m_rpis.end()); }

// One search of the map (none when `hint` is right): a slot for the path,
// then the record, so that a refused record is never made.
void DBCM_CHIP::add_rpi(const BCM_HPATH* path, const DBCM_DEVICE* device, RPI_MAP::const_iterator hint) {
    // emplace_hint returns an iterator either way and does not say whether it inserted, so a size
    // that has not grown is the sign of a duplicate. A wrong hint only costs a search.
    const std::size_t before = m_rpis.size();
    auto slot = m_rpis.emplace_hint(hint, path, nullptr);
    if (m_rpis.size() == before) VX_INTERNAL_ERRORF("RPI for Instance %s already exists", path_text(path).c_str());
    try {
        slot->second = new DBCM_RPI(path, device);
    } catch (...) {
        m_rpis.erase(slot);
        throw;
    }
}

// RPI records are not made on demand, even on a sparse chip: a path for which add_rpi has not run
// is an internal error.
const DBCM_RPI& DBCM_CHIP::get_rpi(const BCM_HPATH* path) const {
    VX_ASSERT(path != NULL);
    auto it = m_rpis.find(path);
    if (it == m_rpis.end()) VX_INTERNAL_ERRORF("Can't get rpi for instance %s", path_text(path).c_str());
    return *it->second;
}

DBCM_RPI& DBCM_CHIP::get_rpi(const BCM_HPATH* path) {
    return const_cast<DBCM_RPI&>(static_cast<const DBCM_CHIP*>(this)->get_rpi(path));
}

// ---- flattening, debug file, validation ------------------------------------

std::unique_ptr<DBCM_INSTANCE> DBCM_CHIP::flatten_if_possible(const DBCM_INSTANCE& instance) const {
    const DBCM_INTENT& intent = instance.get_intent();
    VX_ASSERT_TEXT(m_device != NULL, "device != NULL");
    VX_ASSERT_TEXT(intent.get_ihc_block() != NULL, "m_block != NULL");
    DBCM_INTENT* flat_intent = m_device->get_flattened_intent(intent.get_name());
    if (!flat_intent) return nullptr;
    const DBCM_INTENT_INSTANCE* flat_ii = m_device->get_flattened_intent_instance(instance.get_path(), flat_intent);
    std::unique_ptr<DBCM_INSTANCE> flat(new DBCM_INSTANCE(flat_ii));
    BCM_HPATH relative;
    flatten_helper(flat.get(), instance, relative);
    return flat;
}

std::unique_ptr<DBCM_INSTANCE> DBCM_CHIP::flatten(const DBCM_INSTANCE& instance) const {
    std::unique_ptr<DBCM_INSTANCE> flat = flatten_if_possible(instance);
    if (!flat) VX_INTERNAL_ERRORF("Could not find flattened intent for %s", instance.get_intent().get_cname());
    return flat;
}

// Copies the set attributes of `instance` to the one flat instance, then does the same for its
// children with a longer prefix. At relative path A/B an attribute Mode set to fast becomes
// a__b__mode set to A__B__FAST: names go to lower case and settings to upper case.
void DBCM_CHIP::flatten_helper(DBCM_INSTANCE* flat, const DBCM_INSTANCE& instance, BCM_HPATH& relative_path) const {
    // These settings are passed on as they are; with the prefix, ON in child A would become A__ON.
    static const BCM_SYMBOL kept[] = {"ENABLE", "DISABLE", "ON", "OFF", "TRUE", "FALSE"};
    const std::string prefix = relative_path.get_path("__", false);
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const BCM_SYMBOL name(it.get_key());
        const DBCM_ATTRIBUTE* attrib = it.get_value();
        std::string flat_name = prefix.empty() ? std::string(name.cname()) : prefix + "__" + name.cname();
        gen_tolower(flat_name);
        const BCM_SYMBOL flat_symbol(flat_name);
        if (!flat->get_intent().is_valid_attribute(flat_symbol)) continue;
        // An unset attribute matches none of the three branches and leaves the flat instance as it
        // was made.
        if (attrib->is_custom() && instance.symbol_exists(name)) {
            const BCM_SYMBOL setting = instance.get_symbol(name);
            bool keep = false;
            for (const BCM_SYMBOL& k : kept) keep = keep || setting == k;
            if (keep) {
                flat->set_symbol(flat_symbol, setting);
            } else {
                std::string value = prefix.empty() ? std::string(setting.cname()) : prefix + "__" + setting.cname();
                gen_toupper(value);
                flat->set_symbol(flat_symbol, BCM_SYMBOL(value));
            }
        } else if (attrib->is_direct() && instance.bitvec_exists(name)) {
            flat->set_bitvec(flat_symbol, VTL_BOOL_VECTOR(instance.get_bitvec(name)));
        } else if (!attrib->is_direct() && !attrib->is_custom()) {
            VX_INTERNAL_ERROR("Huh?");
        }
    }
    for (auto it = intent.child_begin(); !it.is_end(); ++it) {
        const DBCM_INSTANCE& child = get_instance(static_cast<const BCM_HPATH*>(instance.get_path()->get_element(it.get_key())));
        flatten_helper(flat, child, *relative_path.add_element(it.get_key()));
    }
}

namespace {

// The lines of one instance's attributes ("<block> <attribute> = <value>").
void append_attribute_lines(std::string& out, const std::string& block, const DBCM_INSTANCE& instance) {
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const BCM_SYMBOL name(it.get_key());
        std::string value;
        if (it.get_value()->is_custom()) {
            value = instance.get_symbol(name).cname();
        } else if (it.get_value()->is_direct()) {
            value = instance.get_bitvec(name).to_string();
        } else {
            continue;
        }
        out += block + " " + name.cname() + " = " + value + "\n";
    }
}

}  // namespace

bool DBCM_CHIP::write_debug_file(const char* file_name) const {
    VX_ASSERT(m_device != NULL);
    // The whole text is made first: an internal error part way leaves no file.
    std::string out;
    // The const lookup makes nothing, so on a sparse chip each top-level block must have been
    // looked up before, or this ends in an internal error. validate has the same need.
    for (auto it = m_device->top_level_intent_instance_begin(); !it.is_end(); ++it) {
        const DBCM_INSTANCE& instance = get_instance(it.get_value()->get_path());
        const std::string block = it.get_key()->get_path("__", false);
        out += "// Start " + block + "\n";
        // A block without flattened companion is written as its own instance.
        std::unique_ptr<DBCM_INSTANCE> flat = flatten_if_possible(instance);
        // In the fallback only the top instance's own attributes are written, not those of its
        // children.
        append_attribute_lines(out, block, flat ? *flat : instance);
        out += "// End " + block + "\n\n\n";
    }
    std::string error;
    // A null name fails without a message, after the text has been built.
    if (file_name && fio_write_whole_file(file_name, out, &error)) return true;
    if (file_name) dbcm_debug_printf("Cannot write %s", error.c_str());
    return false;
}

bool DBCM_CHIP::validate() const {
    VX_ASSERT(m_device != NULL);
    std::vector<std::string> messages;
    bool ok = true;
    for (auto it = m_device->top_level_intent_instance_begin(); !it.is_end(); ++it) {
        const DBCM_INSTANCE& instance = get_instance(it.get_value()->get_path());
        if (std::unique_ptr<DBCM_INSTANCE> flat = flatten_if_possible(instance)) {
            // The call stands left of the &&, so it runs even after an earlier failure and the
            // messages of all blocks are collected before they are printed.
            ok = flat->validate(messages) && ok;
            continue;
        }
        // Without companion: the block's own instance and those of its tree.
        std::vector<const DBCM_INSTANCE*> pending{&instance};
        while (!pending.empty()) {
            const DBCM_INSTANCE* i = pending.back();
            pending.pop_back();
            ok = i->validate(messages) && ok;
            const DBCM_INTENT& intent = i->get_intent();
            std::vector<const DBCM_INSTANCE*> children;
            for (auto c = intent.child_begin(); !c.is_end(); ++c)
                children.push_back(&get_instance(static_cast<const BCM_HPATH*>(i->get_path()->get_element(c.get_key()))));
            // Children go on the stack last to first, so that they come off in their own order:
            // for A, B, C the stack gets C, B, A, and A is taken next, with its whole subtree
            // before B.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    for (const std::string& m : messages) dbcm_debug_printf("%s", m.c_str());
    return ok;
}

// ---- archives --------------------------------------------------------------

DBCM_CHIP_HOLDER& DBCM_CHIP_HOLDER::operator=(DBCM_CHIP_HOLDER&& other) noexcept {
    if (this != &other) {
        reset();
        m_chip = other.release_chip();
        m_device = other.release_device();
    }
    return *this;
}

void DBCM_CHIP_HOLDER::reset() {
    // The chip goes first, since its instances point to intent instances of the device. The null
    // pointers make a second reset, or one after a release, do nothing.
    delete m_chip;
    m_chip = nullptr;
    delete m_device;
    m_device = nullptr;
}

// Runs before check_read on a chip just read, so null entries are skipped here and left for
// check_read to report. An intent instance pointed to twice is listed twice.
std::vector<DBCM_INTENT_INSTANCE*> DBCM_CHIP::pointed_intent_instances() const {
    std::vector<DBCM_INTENT_INSTANCE*> pointed;
    for (auto it = m_instances.begin(); !it.is_end(); ++it)
        if (it.get_value())
            pointed.push_back(const_cast<DBCM_INTENT_INSTANCE*>(it.get_value()->get_intent_instance()));
    return pointed;
}

// Stops at the first problem and returns its text. It does not demand an instance for each intent
// instance, so a partly filled sparse chip can pass.
std::string DBCM_CHIP::check_read() const {
    if (!m_device) return "a chip has no device";
    for (auto it = m_instances.begin(); !it.is_end(); ++it) {
        const DBCM_INSTANCE* instance = it.get_value();
        if (!instance) return "a chip holds an empty instance";
        const std::string why = instance->check_read();
        if (!why.empty()) return why;
        // The device files each of its intent instances under the instance's own node.
        if (m_device->find_intent_instance(instance->get_path()) != instance->get_intent_instance())
            return "an instance configures no intent instance of the device";
        if (instance->get_path() != it.get_key()) return "an instance is filed under another node";
    }
    std::unordered_set<const BCM_HPATH*> top_level;
    for (auto it = m_device->top_level_intent_instance_begin(); !it.is_end(); ++it) top_level.insert(it.get_key());
    for (const auto& r : m_rpis) {
        if (!r.second) return "a chip holds an empty RPI record";
        if (r.second->get_hpath() != r.first || r.second->get_device() != m_device)
            return "an RPI record belongs to another block or device";
        if (!top_level.count(r.first)) return "an RPI record is not filed under a top-level block";
        for (auto it = r.second->rpi_begin(); !it.is_end(); ++it)
            if (!m_device->has_rpi_mux(it.get_key())) return "an RPI bit is set on a port without RPI mux";
    }
    return "";
}

namespace {

// Adopts what a chip was read with and checks it; "" when sound.
std::string adopt_read_chip(DBCM_CHIP* chip) {
    if (!chip->get_device()) return "a chip has no device";
    DBCM_DEVICE* device = const_cast<DBCM_DEVICE*>(chip->get_device());
    // Adoption comes first because check_read asks the device for its intent instances; a refused
    // adoption skips the check.
    const std::string why = device->adopt_read_objects(chip->pointed_intent_instances());
    return why.empty() ? chip->check_read() : why;
}

}  // namespace

DBCM_CHIP_HOLDER DBCM_CHIP::read_from_pdb(const std::string& file_name) {
    GEN_PROFILER profile("DBCM", "Read DBCM_CHIP from PDB");
    const long long before = MEM_MANAGER::current_total_memory();
    DBCM_CHIP* chip = dbm_pdb_read_file<DBCM_CHIP>(
        file_name, [](PDB_SEGMENT_READER& reader, DBCM_CHIP*& root) { return pdb_read_virtual_root(reader, root); });
    DBCM_CHIP_HOLDER held;
    if (chip) {
        // The holder takes both before anything is checked, so that a refusal or an exception
        // frees them. With no device it holds the chip alone, and adopt_read_chip refuses it.
        held = DBCM_CHIP_HOLDER(chip, const_cast<DBCM_DEVICE*>(chip->get_device()));
        const std::string why = adopt_read_chip(chip);
        if (!why.empty()) {
            msg_post(MSG_POST_ERROR, 0, ("The chip archive " + file_name + " is refused: " + why).c_str());
            held.reset();
        }
    }
    dbcm_debug_printf(held ? "DBCM_CHIP: Successfully read chip" : "DBCM_CHIP: Could not read chip");
    dbcm_debug_printf("DBCM_CHIP::read_from_pdb() allocated %" PRId64 " bytes of memory",
                      static_cast<int64_t>(MEM_MANAGER::current_total_memory() - before));
    return held;
}

bool DBCM_CHIP::write_to_pdb(DBCM_CHIP* chip, const std::string& file_name) {
    VX_ASSERT(chip != NULL);
    const bool ok = dbm_pdb_write_file(file_name, [chip](PDB_SEGMENT_WRITER& writer) {
        return pdb_write_virtual_root(writer, chip, 7, CLW_COMPRESSION_NONE);
    });
    dbcm_debug_printf(ok ? "DBCM_CHIP: Successfully wrote chip to disk" : "DBCM_CHIP: Could not write chip to disk");
    return ok;
}
