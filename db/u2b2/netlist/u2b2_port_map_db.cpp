/*
 * Records which physical port ids each logical port maps to, in one hash table per kind, and
 * answers lookups from them. Mapping calls are sent by kind to their table, and a timing map also
 * feeds the per-atom lists when the port carries the register or unregister flag. Declarations
 * that a port needs no map live in separate tables and are checked against the maps present at
 * that moment. Lookups return references into the tables or to a shared empty vector, so a miss is
 * not an error.
 */
#include "u2b2_port_map_db.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "dbcm_device.h"
#include "diagpost.h"
#include "filepaths.h"
#include "u2b2_netlist_debug.h"

namespace {

const char kSource[] = "u2b2_port_map_db";

[[noreturn]] void unhandled(int line) { MSG_INTERNAL_ERROR::report("unhandled", VX_MODULE_TAG, kSource, line); }

// The eight statistics lines of one table, after its title.
template <class TABLE, class OPS>
void write_hash_statistics(const char* title, const TABLE& table) {
    const uint32_t buckets = table.bucket_count();
    // An empty table gets no counters; the loop below then never runs, so neither the modulo nor
    // the indexing is reached.
    std::vector<uint32_t> chain(table.count() == 0 ? 0 : buckets, 0);
    for (auto it = table.begin(); !it.is_end(); ++it) ++chain[OPS::hash(it.get_key()) % buckets];
    uint32_t used = 0, longest = 0;
    uint64_t cost = 0;
    for (const uint32_t length : chain) {
        if (length == 0) continue;
        ++used;
        longest = std::max(longest, length);
        // Finding the nth node of a chain takes n steps, so a chain of length n adds 1 + 2 + ... +
        // n. With chains of 3 and 1 the cost is 6 + 1 = 7 over 4 nodes, an average of 1.75, and
        // the collision count is 4 - 2 = 2.
        cost += static_cast<uint64_t>(length) * (length + 1) / 2;
    }
    const uint32_t count = table.count();
    u2b2_netlist_mem_debug("%s", title);
    u2b2_netlist_mem_debug("  Size (node count): %d", static_cast<int>(count));
    u2b2_netlist_mem_debug("  Bucket count: %d", static_cast<int>(buckets));
    u2b2_netlist_mem_debug("  Load factor: %.3f", static_cast<double>(static_cast<float>(count) / static_cast<float>(buckets)));
    u2b2_netlist_mem_debug("  Resize threshold: %d", static_cast<int>(table.resize_threshold()));
    u2b2_netlist_mem_debug("  Used bucket (entry) count: %d", static_cast<int>(used));
    u2b2_netlist_mem_debug("  Collision count: %d", static_cast<int>(count - used));
    u2b2_netlist_mem_debug("  Max node chain length: %d", static_cast<int>(longest));
    const float average = count == 0 ? 0.0f : static_cast<float>(cost) / static_cast<float>(count);
    u2b2_netlist_mem_debug("  Average lookup cost: %.4f", static_cast<double>(average));
}

}  // namespace

// The body runs before the members are destroyed, so both tables are still whole. Copies of the
// database report too when they are destroyed.
U2B2_PORT_MAP_DB::~U2B2_PORT_MAP_DB() {
    write_hash_statistics<PORT_MAP, U2B2_LOGICAL_PORT_OPS>("U2B2_PORT_MAP_DB port map timing hash statistics:",
                                                           m_port_map_timing);
    write_hash_statistics<PORT_MAP, U2B2_LOGICAL_PORT_OPS>("U2B2_PORT_MAP_DB port map top level hash statistics:",
                                                           m_port_map_top_level);
}

void U2B2_PORT_MAP_DB::map(const U2B2_LOGICAL_PORT& port, VGL::UID32 id, U2B2_PORT_MAP_TYPE_ENUM type) {
    switch (type) {
        case TIMING:
            map_timing(port, id);
            return;
        case TOP_LEVEL:
            map_top_level(port, id);
            return;
        default:
            unhandled(__LINE__);
    }
}

void U2B2_PORT_MAP_DB::map_timing(const U2B2_LOGICAL_PORT& port, VGL::UID32 id) {
    // The first id creates the port's entry and later ones are appended in call order, with
    // repeats kept. The flags belong to the key, so a register port and a plain port with the same
    // atom, symbol and offset have separate entries.
    m_port_map_timing[port].push_back(id);
    // The lists grow by one entry per call, not per distinct port: a register port mapped to two
    // ids appears twice under its atom.
    if (port.is_register_port()) m_register_map[port.get_atom_id()].push_back(port);
    if (port.is_unregister_port()) m_unregister_map[port.get_atom_id()].push_back(port);
}

void U2B2_PORT_MAP_DB::map_top_level(const U2B2_LOGICAL_PORT& port, VGL::UID32 id) {
    m_port_map_top_level[port].push_back(id);
}

const U2B2_PORT_MAP_DB::PORT_MAP& U2B2_PORT_MAP_DB::table_of(U2B2_PORT_MAP_TYPE_ENUM type) const {
    switch (type) {
        case TIMING:
            return m_port_map_timing;
        case TOP_LEVEL:
            return m_port_map_top_level;
        default:
            unhandled(__LINE__);
    }
}

const U2B2_PORT_MAP_DB::ID_VECTOR& U2B2_PORT_MAP_DB::get(const U2B2_LOGICAL_PORT& port,
                                                         U2B2_PORT_MAP_TYPE_ENUM type) const {
    // Static because the result is a reference, which has to outlive the call.
    static const ID_VECTOR s_empty;
    const PORT_MAP& table = table_of(type);
    const auto found = table.find(port);
    return found.is_end() ? s_empty : found.get_value();
}

void U2B2_PORT_MAP_DB::unmap(const U2B2_LOGICAL_PORT& port) {
    m_unport_map.insert(port, true);
    // Looks at the top-level table only; a timing map of the same port does not conflict with this
    // declaration.
    if (m_port_map_top_level.contains(port))
        MSG_INTERNAL_ERROR::report("Can't unportmap; there exists a top-level port map", VX_MODULE_TAG, kSource,
                                   __LINE__);
}

void U2B2_PORT_MAP_DB::timing_unmap(const U2B2_LOGICAL_PORT& port) {
    m_timing_unport_map.insert(port, true);
    if (m_port_map_timing.contains(port))
        MSG_INTERNAL_ERROR::report("Can't unportmap; there exists a timing port map", VX_MODULE_TAG, kSource,
                                   __LINE__);
}

// Only timing maps fill this list, so a register port mapped just at top level is not found here.
const U2B2_PORT_MAP_DB::PORT_VECTOR& U2B2_PORT_MAP_DB::get_logical_registers_for_atom(unsigned atom_id) const {
    static const PORT_VECTOR s_empty;
    const auto found = m_register_map.find(atom_id);
    return found.is_end() ? s_empty : found.get_value();
}

const U2B2_PORT_MAP_DB::PORT_VECTOR& U2B2_PORT_MAP_DB::get_logical_unregisters_for_atom(unsigned atom_id) const {
    static const PORT_VECTOR s_empty;
    const auto found = m_unregister_map.find(atom_id);
    return found.is_end() ? s_empty : found.get_value();
}

// The per-atom lists are derived from the timing map and must be emptied with it, or they would
// name ports that no longer have ids.
void U2B2_PORT_MAP_DB::reset() {
    m_port_map_top_level.clear(false, false);
    m_port_map_timing.clear(false, false);
    m_register_map.clear(false, false);
    m_unregister_map.clear(false, false);
}

void U2B2_PORT_MAP_DB::debug_dump(const char* file_name, U2B2_PORT_MAP_TYPE_ENUM type,
                                  const DBCM_DEVICE* device) const {
    // Chosen before the file name is tested, so an unhandled kind is reported even when there is
    // no file to write.
    const PORT_MAP& table = table_of(type);
    if (!file_name) return;
    // Made in memory and written whole.
    std::string error;
    const bool written = fio_write_text_file(file_name, [&](std::FILE* file) {
        // Sorting pointers avoids copying keys and id vectors. They point into the table, which
        // must stay unchanged until the lines are written.
        std::vector<std::pair<const U2B2_LOGICAL_PORT*, const ID_VECTOR*>> entries;
        entries.reserve(table.count());
        for (auto it = table.begin(); !it.is_end(); ++it) entries.emplace_back(&it.get_key(), &it.get_value());
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            if (a.first->get_atom_id() != b.first->get_atom_id()) return a.first->get_atom_id() < b.first->get_atom_id();
            if (a.first->get_port_id() != b.first->get_port_id()) return a.first->get_port_id() < b.first->get_port_id();
            return a.first->get_port_offset() < b.first->get_port_offset();
        });
        for (const auto& entry : entries) {
            const U2B2_LOGICAL_PORT& port = *entry.first;
            const std::string port_name = port.get_port_id().get_full_name();
            // One line per id: a port at atom 12, offset 3 with two ids gives two lines that both
            // start with "12," and differ only after the arrow.
            for (const VGL::UID32 id : *entry.second) {
                std::string block = "--", name = "--";
                if (device) {
                    const BCM_HPATH* path = device->get_port_path(id);
                    if (path) block = path->get_path("/", true);
                    name = device->get_port_name(id);
                }
                std::fprintf(file, "%u,%s,%u ==> %s/%s\n", port.get_atom_id(), port_name.c_str(),
                             port.get_port_offset(), block.c_str(), name.c_str());
            }
        }
    }, &error);
    if (!written) u2b2_netlist_debug("Cannot write %s", error.c_str());
}
