/*
 * Keeps trees of hard blocks and gives every port of every block instance a 32-bit id, so that
 * ports are found by path and paths by id. A block used by several instances is stored once: its
 * numbering is relative to its own first port, and the parent adds the offset of each instance.
 * Changes bump one global counter, and an id query renumbers the tree first when its stored
 * counter value differs. Factories own the blocks and index them by name, and a loaded file is
 * checked as a whole before a factory takes its blocks in.
 */
#include "hardblocks.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "diagpost.h"
#include "hardblocks__pdb_auto.h"
#include "pdb_root_file_sys.h"

namespace {

// Any change of any block makes every cached numbering stale.
std::atomic<uint64_t> g_generation{1};
// A block has no pointer to its parents, so a change cannot mark just the numberings it affects.
// The counter starts at 1 and a block's stored value at 0, so a new block counts as not numbered.
void touch() { g_generation.fetch_add(1, std::memory_order_relaxed); }

// Ids are 32 bits and 0xFFFFFFFF is no id.
constexpr uint64_t MAX_PORT_IDS = 0xFFFFFFFFull;
// Limits the blocks open at once in number_tree, the starting block included.
constexpr std::size_t MAX_DEPTH = 1024;

}  // namespace

std::vector<IHC_BLOCK*> ihc_reachable_blocks(IHC_BLOCK* root) {
    std::vector<IHC_BLOCK*> out;
    if (!root) return out;
    std::unordered_set<IHC_BLOCK*> seen{root};
    out.push_back(root);
    // The list is also the queue and grows during the walk, so it is read by index; push_back
    // would invalidate iterators. The seen set lists a shared block once and ends the walk on a
    // cycle.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t k = 0; k < out[i]->num_sub_blocks(); ++k) {
            IHC_BLOCK* s = out[i]->get_sub_block(k);
            if (s && seen.insert(s).second) out.push_back(s);
        }
    return out;
}

// ---- ports -----------------------------------------------------------------

bool IHC_BLOCK::add_port(const std::string& name, IHC_PORT_TYPE type) {
    if (type < IHC_PORT_TYPE_INPUT || type > IHC_PORT_TYPE_INOUT || name.empty()) return false;
    // This lookup also builds the name index if needed. The update below depends on that, since it
    // writes only the entries from pos on.
    if (does_port_exist_in_block(name)) return false;
    // The new port goes after those of its own type. With types 1, 1, 2 a new input takes position
    // 2 and the output moves from local id 2 to 3, so local ids can change while ports are being
    // added.
    auto at = std::upper_bound(m_port_types.begin(), m_port_types.end(), static_cast<int>(type));
    const std::size_t pos = static_cast<std::size_t>(at - m_port_types.begin());
    m_port_types.insert(at, static_cast<int>(type));
    m_port_names.insert(m_port_names.begin() + static_cast<std::ptrdiff_t>(pos), name);
    // Later ports moved up by one: their local ids are indexed again.
    for (std::size_t i = pos; i < m_port_names.size(); ++i) m_port_index[m_port_names[i]] = static_cast<int>(i);
    touch();
    return true;
}

// Needs m_port_types ascending. With end_port_id it bounds a half-open range: for types 1, 1, 3
// the inputs are 0 to 2, the outputs the empty range 2 to 2, and the inouts 2 to 3.
VGL::UID32 IHC_BLOCK::begin_port_id(IHC_PORT_TYPE type) const {
    auto at = std::lower_bound(m_port_types.begin(), m_port_types.end(), static_cast<int>(type));
    return VGL::UID32(static_cast<unsigned>(at - m_port_types.begin()));
}

VGL::UID32 IHC_BLOCK::end_port_id(IHC_PORT_TYPE type) const {
    auto at = std::upper_bound(m_port_types.begin(), m_port_types.end(), static_cast<int>(type));
    return VGL::UID32(static_cast<unsigned>(at - m_port_types.begin()));
}

bool IHC_BLOCK::get_port_from_id(VGL::UID32 local_id, IHC_PORT& port) const {
    if (local_id.m_val >= m_port_names.size()) return false;
    port = IHC_PORT(m_port_names[local_id.m_val], static_cast<IHC_PORT_TYPE>(m_port_types[local_id.m_val]), local_id);
    return true;
}

bool IHC_BLOCK::does_port_exist_in_block(const std::string& name) const { return local_port(name) >= 0; }

int IHC_BLOCK::local_port(const std::string& name) const {
    build_indexes();
    auto it = m_port_index.find(name);
    return it == m_port_index.end() ? -1 : it->second;
}

// ---- sub-blocks ------------------------------------------------------------

bool IHC_BLOCK::add_sub_block(IHC_BLOCK* sub, const std::string& instance_name) {
    if (!sub || instance_name.empty()) return false;
    // A block just read has no valid index yet; without this, an instance name from the file would
    // pass as new.
    build_indexes();
    // One emplace tests the name and records the position that the two push_back calls then fill.
    // A sub-block that leads back to this block is accepted here; number_tree reports the cycle.
    if (!m_sub_index.emplace(instance_name, m_sub_names.size()).second) return false;
    m_sub_names.push_back(instance_name);
    m_sub_blocks.push_back(sub);
    touch();
    return true;
}

IHC_BLOCK* IHC_BLOCK::get_sub_block(const std::string& instance_name, const IHC_FACTORY_MANAGER*) const {
    build_indexes();
    auto it = m_sub_index.find(instance_name);
    return it == m_sub_index.end() ? nullptr : m_sub_blocks[it->second];
}

// The indexes are built on first use (a block read from a file) and kept
// current by add_port and add_sub_block.
void IHC_BLOCK::build_indexes() const {
    if (m_indexed) return;
    // check_read resets only the flag, and emplace would keep an old entry of the same name.
    m_sub_index.clear();
    m_port_index.clear();
    for (std::size_t i = 0; i < m_sub_names.size(); ++i) m_sub_index.emplace(m_sub_names[i], i);
    for (std::size_t i = 0; i < m_port_names.size(); ++i) m_port_index.emplace(m_port_names[i], static_cast<int>(i));
    m_indexed = true;
}

// ---- numbering -------------------------------------------------------------

bool IHC_BLOCK::numbered() const { return m_numbered_generation == g_generation.load(std::memory_order_relaxed); }

// Post-order over the distinct blocks of the tree, with a check for cycles,
// depth and the count of ids.
bool IHC_BLOCK::number_tree(std::string* error) const {
    const uint64_t g = g_generation.load(std::memory_order_relaxed);
    enum { NEW, OPEN, DONE };
    std::unordered_map<const IHC_BLOCK*, int> state;
    struct FRAME {
        const IHC_BLOCK* block;
        std::size_t next;
    };
    std::vector<FRAME> stack{{this, 0}};
    state[this] = OPEN;
    while (!stack.empty()) {
        FRAME& f = stack.back();
        const IHC_BLOCK* b = f.block;
        if (f.next < b->m_sub_blocks.size()) {
            const IHC_BLOCK* s = b->m_sub_blocks[f.next++];
            if (!s) continue;
            int& st = state[s];
            // An open block is still on the stack, so this link leads back to an ancestor. A block
            // merely shared by two parents is done by its second use.
            if (st == OPEN) {
                if (error) *error = "block " + s->m_name + " contains itself";
                return false;
            }
            // A block numbered in this generation has its whole tree numbered too, so the walk
            // need not enter it again.
            if (st == DONE || s->numbered()) {
                st = DONE;
                continue;
            }
            if (stack.size() >= MAX_DEPTH) {
                if (error) *error = "blocks are nested too deep";
                return false;
            }
            st = OPEN;
            // push_back may move the frames and leave f dangling, so next was advanced earlier and
            // f is fetched anew on each round.
            stack.push_back({s, 0});
            continue;
        }
        // The sub-blocks have their totals by now. A block with 2 ports and two instances of a
        // 3-port block gets offsets 2 and 5 and a total of 8.
        uint64_t total = b->m_port_names.size();
        b->m_sub_offsets.assign(b->m_sub_blocks.size(), 0);
        for (std::size_t i = 0; i < b->m_sub_blocks.size(); ++i) {
            b->m_sub_offsets[i] = total;
            if (b->m_sub_blocks[i]) total += b->m_sub_blocks[i]->m_total;
            // A total of exactly 0xFFFFFFFF passes: the ids then end at 0xFFFFFFFE and none equals
            // the invalid id. Testing after each addition also keeps the 64-bit sum from
            // overflowing.
            if (total > MAX_PORT_IDS) {
                if (error) *error = "block " + m_name + " has more ports than 32-bit ids can number";
                return false;
            }
        }
        b->m_total = total;
        // Set only when offsets and total are complete. If the walk fails later, this block stays
        // correctly numbered while its unfinished ancestors remain stale.
        b->m_numbered_generation = g;
        state[b] = DONE;
        stack.pop_back();
    }
    return true;
}

void IHC_BLOCK::ensure_numbered() const {
    if (numbered()) return;
    std::string error;
    if (!number_tree(&error)) VX_INTERNAL_ERRORF("Cannot number the ports of block %s: %s", m_name.c_str(), error.c_str());
}

void IHC_BLOCK::finalize() { ensure_numbered(); }

std::string IHC_BLOCK::check_tree() const {
    std::string error;
    // Unlike ensure_numbered, this hands a failure back as text, so that loading a file or a text
    // form can refuse bad input without an internal error.
    if (numbered() || number_tree(&error)) return "";
    return error;
}

uint64_t IHC_BLOCK::total_port_count() const {
    ensure_numbered();
    return m_total;
}

bool IHC_BLOCK::locate(const std::string& path, const IHC_BLOCK*& block, uint64_t& base) const {
    ensure_numbered();
    block = this;
    base = 0;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        // Empty segments are skipped: "" stays at this block and "a//b" reads as "a/b".
        if (slash > pos) {
            block->build_indexes();
            auto it = block->m_sub_index.find(path.substr(pos, slash - pos));
            if (it == block->m_sub_index.end() || !block->m_sub_blocks[it->second]) return false;
            // Offsets are relative to the holding block, so they add up along the path: offset 2,
            // then 4, puts the first port of the last instance at id 6.
            base += block->m_sub_offsets[it->second];
            block = block->m_sub_blocks[it->second];
        }
        pos = slash + 1;
    }
    return true;
}

VGL::UID32 IHC_BLOCK::get_port_id_by_path(const std::string& path, const std::string& port,
                                          const IHC_FACTORY_MANAGER*) const {
    const IHC_BLOCK* b;
    uint64_t base;
    if (!locate(path, b, base)) return VGL::UID32();
    int local = b->local_port(port);
    if (local < 0) return VGL::UID32();
    return VGL::UID32(static_cast<unsigned>(base + static_cast<uint64_t>(local)));
}

bool IHC_BLOCK::path_to_port_exists(const std::string& path, const std::string& port) const {
    const IHC_BLOCK* b;
    uint64_t base;
    return locate(path, b, base) && b->local_port(port) >= 0;
}

// Follows port `id` down from this block: calls step(instance name, first id
// of the instance) for each instance on the way, then answers the holding
// block and the port's local id; false for an id that is none of the tree's.
bool IHC_BLOCK::descend(VGL::UID32 id, const std::function<void(const std::string&, uint64_t)>& step,
                        const IHC_BLOCK*& holder, unsigned& local) const {
    ensure_numbered();
    // This bound lets the loop below do without a failure exit, because rel then lies inside the
    // tree of each block reached.
    if (!id.is_valid() || id.m_val >= m_total) return false;
    const IHC_BLOCK* b = this;
    uint64_t rel = id.m_val;
    uint64_t base = 0;
    for (;;) {
        if (rel < b->m_port_names.size()) {
            holder = b;
            local = static_cast<unsigned>(rel);
            return true;
        }
        // Takes the last instance whose offset is not above rel. Instances without ports share an
        // offset with the next one: for offsets 2 and 2, where only the second has ports, rel 2
        // gives index 1, the one that holds the port.
        auto it = std::upper_bound(b->m_sub_offsets.begin(), b->m_sub_offsets.end(), rel);
        const std::size_t i = static_cast<std::size_t>(it - b->m_sub_offsets.begin()) - 1;
        rel -= b->m_sub_offsets[i];
        base += b->m_sub_offsets[i];
        step(b->m_sub_names[i], base);
        b = b->m_sub_blocks[i];
    }
}

std::string IHC_BLOCK::get_path_by_port_id(VGL::UID32 id, const IHC_FACTORY_MANAGER*) const {
    // The text begins with this block's own name, which the paths given to locate leave out.
    std::string out = m_name;
    const IHC_BLOCK* holder;
    unsigned local;
    if (!descend(id, [&](const std::string& instance, uint64_t) { out += "/" + instance; }, holder, local)) return "";
    return out + "/" + holder->m_port_names[local];
}

std::string IHC_BLOCK::get_port_name(VGL::UID32 id, const IHC_FACTORY_MANAGER*) const {
    const IHC_BLOCK* holder;
    unsigned local;
    if (!descend(id, [](const std::string&, uint64_t) {}, holder, local)) return "";
    return holder->m_port_names[local];
}

int IHC_BLOCK::get_unique_port_id_relative_to_subpath(VGL::UID32 id, unsigned levels) const {
    const IHC_BLOCK* holder;
    unsigned local;
    unsigned depth = 0;
    uint64_t first = 0;
    if (!descend(id,
                 [&](const std::string&, uint64_t base) {
                     // Level 1 is the instance directly below this block. If it starts at id 5,
                     // port id 6 gives 1. With levels 0 nothing matches, first stays 0 and the id
                     // itself is the answer.
                     if (++depth == levels) first = base;
                 },
                 holder, local))
        return -1;
    if (depth < levels) return -1;
    return static_cast<int>(id.m_val - first);
}

// ---- reading ---------------------------------------------------------------

void IHC_BLOCK::check_read() {
    // Reading fills the members without add_port or add_sub_block, so numbering and indexes are
    // made stale here.
    touch();
    m_indexed = false;
    if (m_name.empty()) throw PDB_DATABASE_EXCEPTION("Damaged hard-block file: a block has no name");
    // The sizes are compared first because the loops below use one index for both lists.
    if (m_port_names.size() != m_port_types.size())
        throw PDB_DATABASE_EXCEPTION("Damaged hard-block file: port names and types of block " + m_name + " differ in number");
    if (m_sub_names.size() != m_sub_blocks.size())
        throw PDB_DATABASE_EXCEPTION("Damaged hard-block file: sub-block names and blocks of " + m_name + " differ in number");
    for (std::size_t i = 0; i < m_port_types.size(); ++i) {
        const int t = m_port_types[i];
        // Falling types are refused because the binary searches over m_port_types need ascending
        // order.
        if (t < IHC_PORT_TYPE_INPUT || t > IHC_PORT_TYPE_INOUT || (i > 0 && t < m_port_types[i - 1]) ||
            m_port_names[i].empty())
            throw PDB_DATABASE_EXCEPTION("Damaged hard-block file: bad port list of block " + m_name);
    }
    std::unordered_set<std::string> names(m_port_names.begin(), m_port_names.end());
    if (names.size() != m_port_names.size())
        throw PDB_DATABASE_EXCEPTION("Damaged hard-block file: block " + m_name + " names a port twice");
    std::unordered_set<std::string> subs;
    for (std::size_t i = 0; i < m_sub_names.size(); ++i)
        if (m_sub_names[i].empty() || !m_sub_blocks[i] || !subs.insert(m_sub_names[i]).second)
            throw PDB_DATABASE_EXCEPTION("Damaged hard-block file: bad sub-block list of block " + m_name);
}

// ---- factory ---------------------------------------------------------------

IHC_FACTORY_MANAGER::~IHC_FACTORY_MANAGER() {
    // adopt enters a block in m_order once, so a block shared by several parents is deleted once.
    for (IHC_BLOCK* b : m_order)
        if (m_blocks.count(b)) delete b;
}

void IHC_FACTORY_MANAGER::adopt(IHC_BLOCK* block) {
    if (block->m_factory == this) return;
    // The former factory must let go first, or both would delete the block.
    if (block->m_factory) block->m_factory->forget(block);
    block->m_factory = this;
    m_blocks.insert(block);
    m_order.push_back(block);
    // emplace keeps an earlier block of the same name. The new one is owned but not found by name
    // until the earlier one is forgotten.
    m_by_name.emplace(block->get_name(), block);
}

void IHC_FACTORY_MANAGER::forget(IHC_BLOCK* block) {
    if (!m_blocks.erase(block)) return;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), block), m_order.end());
    if (m_top == block) m_top = nullptr;
    auto it = m_by_name.find(block->get_name());
    if (it != m_by_name.end() && it->second == block) {
        m_by_name.erase(it);
        // The name passes to the next oldest block that bears it, which had been hidden until now.
        for (IHC_BLOCK* b : m_order)
            if (b->get_name() == block->get_name()) {
                m_by_name.emplace(b->get_name(), b);
                break;
            }
    }
    block->m_factory = nullptr;
}

IHC_BLOCK* IHC_FACTORY_MANAGER::create_block(const std::string& name) {
    if (name.empty() || m_by_name.count(name)) return nullptr;
    IHC_BLOCK* b = new IHC_BLOCK(name);
    adopt(b);
    return b;
}

IHC_BLOCK* IHC_FACTORY_MANAGER::get_block(const std::string& name) const {
    auto it = m_by_name.find(name);
    return it == m_by_name.end() ? nullptr : it->second;
}

IHC_BLOCK* IHC_FACTORY_MANAGER::get_or_create_block(const std::string& name) {
    if (IHC_BLOCK* b = get_block(name)) return b;
    return create_block(name);
}

bool IHC_FACTORY_MANAGER::import_block(IHC_BLOCK* block) {
    if (!block) return false;
    for (IHC_BLOCK* b : ihc_reachable_blocks(block)) adopt(b);
    return true;
}

void IHC_FACTORY_MANAGER::remove_block(IHC_BLOCK* block) {
    if (!block || block->m_factory != this) return;
    // forget still reads the block's name, so it has to come before the delete.
    forget(block);
    delete block;
}

bool IHC_FACTORY_MANAGER::set_top_block(const std::string& name) {
    IHC_BLOCK* b = get_block(name);
    if (!b) return false;
    m_top = b;
    return true;
}

IHC_BLOCK* IHC_FACTORY_MANAGER::load_block_from_pdb(const char* path) {
    if (!path) return nullptr;
    IHC_BLOCK* root = pdb_read_root_file<IHC_BLOCK>(path, "IHC");
    if (!root) return nullptr;
    // The file's blocks belong to no one yet: refuse a tree that cannot be
    // numbered (a cycle, too deep, too many ports) before taking them in.
    std::vector<IHC_BLOCK*> blocks = ihc_reachable_blocks(root);
    std::string error = root->check_tree();
    // Blocks are found by name: the blocks of one file have names of their own.
    std::unordered_set<std::string> names;
    for (IHC_BLOCK* b : blocks)
        if (error.empty() && !names.insert(b->get_name()).second) error = "two blocks are named " + b->get_name();
    if (!error.empty()) {
        // No factory owns these blocks, so they are freed here. The list holds each once, even
        // when the tree has a cycle.
        for (IHC_BLOCK* b : blocks) delete b;
        msg_post(MSG_POST_ERROR, 0, ("Hard-block file " + std::string(path) + " is refused: " + error).c_str());
        return nullptr;
    }
    // If the factory already has a block of some name, get_block keeps finding the older one; the
    // loaded root is therefore best reached through the returned pointer.
    for (IHC_BLOCK* b : blocks) adopt(b);
    return root;
}

bool IHC_FACTORY_MANAGER::write_block_to_pdb(IHC_BLOCK* block, const char* path) {
    return block && path && pdb_write_root_file(path, block, 9, CLW_COMPRESSION_ZLIB);
}

namespace {
// The constructor runs during static initialisation, so the persistent classes are registered
// without an explicit call.
struct HARDBLOCKS_REGISTRATION {
    HARDBLOCKS_REGISTRATION() { hardblocks_pdb_register_classes(); }
};
HARDBLOCKS_REGISTRATION s_registration;
}  // namespace
