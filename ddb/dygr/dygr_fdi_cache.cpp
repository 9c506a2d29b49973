// The delay builder's cache container: the fifteen kind lists and their
// completion bits, and the measured element of a path.
#include "dygr_fdi_cache.h"

#include <chrono>
#include <memory>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_path.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "pdb_root_file_sys.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

// Keeps the results of the delay builder's stages, one list per kind, and carries them between
// runs as a segment of the device's archive. A stage adds its objects with add_object and then
// sets the kind's bit; a later run that finds the bit set takes them back in the same order with
// get_next_object. load_data returns a cache only when it matches the present die and its contents
// pass check_against_die. write_data_to_pdb records the die's signature just before writing, so
// set_die_info has to be called first. The cache owns the objects it is given.
const char* const k_cache_type_names[NUM_DYGR_FDI_CACHE_TYPES] = {
    "DYGR_FDI_CACHE_TYPE_PREPARATION_DATA",
    "DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH",
    "DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT",
    "DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_RC",
    "DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL",
    "DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_LABINPUT_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_LABOUTPUT_SWITCH",
    "DYGR_FDI_CACHE_TYPE_RE_NODE_ALL_SAMPLING_DATA",
    "DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA",
    "DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA",
    "DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA",
};

}  // namespace

// With a path of three gids, positions 0 to 2 return a gid. Position -1, which check_against_die
// accepts, returns DEV_ILLEGAL_GLOBAL_ID.
uint32_t DYGR_FDI_PATH::get_path_gid() const {
    // Positions outside the path answer no gid rather than reading past it.
    if (m_idx < 0 || static_cast<std::size_t>(m_idx) >= m_path.size()) return DEV_ILLEGAL_GLOBAL_ID;
    return m_path[static_cast<std::size_t>(m_idx)];
}

// The name table is indexed by kind, so its order has to follow the enum. A new cache has all its
// lists but no objects and no bits set.
DYGR_FDI_CACHE::DYGR_FDI_CACHE()
    : m_object_iterators(NUM_DYGR_FDI_CACHE_TYPES, 0),
      m_object_type_strings(k_cache_type_names, k_cache_type_names + NUM_DYGR_FDI_CACHE_TYPES),
      m_cache_type_loaded(NUM_DYGR_FDI_CACHE_TYPES),
      m_objects(NUM_DYGR_FDI_CACHE_TYPES) {
    VX_ASSERT_TEXT(m_object_type_strings.size() == NUM_DYGR_FDI_CACHE_TYPES,
                   "m_object_type_strings.size() == NUM_DYGR_FDI_CACHE_TYPES");
}

// destroy_data leaves null pointers behind, so free_objects deletes only what the first call
// skipped because the cache was not marked loaded.
DYGR_FDI_CACHE::~DYGR_FDI_CACHE() {
    destroy_data();
    free_objects();
}

void DYGR_FDI_CACHE::free_objects() {
    // Every object is owned, also in a cache never marked loaded (a failed
    // read or a builder that stopped early).
    for (OBJECT_LIST& list : m_objects) {
        for (DYGR_FDI_CACHE_OBJECT*& object : list) {
            delete object;
            // Clearing the pointer makes a second pass over the same list harmless, since deleting
            // null does nothing.
            object = nullptr;
        }
    }
}

// Shared by the methods that index the lists or bits by kind.
void DYGR_FDI_CACHE::check_type(int type) {
    VX_ASSERT_TEXT(type >= 0 && type < NUM_DYGR_FDI_CACHE_TYPES,
                   "cache_type >= 0 && cache_type < NUM_DYGR_FDI_CACHE_TYPES");
}

// A kind beyond the end of a shorter bit vector counts as not loaded. With 12 bits, kind 13
// returns false.
bool DYGR_FDI_CACHE::get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_ENUM type) const {
    check_type(type);
    return type < static_cast<int>(m_cache_type_loaded.size()) && m_cache_type_loaded.test(type);
}

// To be called once all objects of the kind have been added, because readers take the bit as a
// sign that the list is complete.
void DYGR_FDI_CACHE::set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_ENUM type) {
    check_type(type);
    // A cache read from a file may hold a shorter bit vector.
    if (type >= static_cast<int>(m_cache_type_loaded.size())) m_cache_type_loaded.resize(NUM_DYGR_FDI_CACHE_TYPES);
    m_cache_type_loaded.set(type);
    // Without this flag write_data_to_pdb would return early and write nothing.
    set_data_loaded(true);
}

const DYGR_FDI_CACHE::OBJECT_LIST& DYGR_FDI_CACHE::get_objects(DYGR_FDI_CACHE_TYPE_ENUM type) const {
    check_type(type);
    // Static because the method returns a reference, which has to outlive the call when the kind
    // has no list.
    static const OBJECT_LIST k_none;
    return static_cast<std::size_t>(type) < m_objects.size() ? m_objects[type] : k_none;
}

// Takes ownership of the object and files it under the kind it reports itself. The kind's loaded
// bit is not set here; the caller does that when its stage is done.
void DYGR_FDI_CACHE::add_object(DYGR_FDI_CACHE_OBJECT* object) {
    VX_ASSERT_TEXT(object != nullptr, "object != 0");
    int type = object->get_cache_type();
    check_type(type);
    if (m_objects.size() < NUM_DYGR_FDI_CACHE_TYPES) m_objects.resize(NUM_DYGR_FDI_CACHE_TYPES);
    m_objects[type].push_back(object);
}

const std::string& DYGR_FDI_CACHE::get_object_type_string(DYGR_FDI_CACHE_TYPE_ENUM type) const {
    check_type(type);
    return m_object_type_strings[type];
}

// ---- read positions and freeing ------------------------------------------------

const DYGR_FDI_CACHE_OBJECT* DYGR_FDI_CACHE::get_next_object(DYGR_FDI_CACHE_TYPE_ENUM type) {
    // Hands out the objects of a kind one by one in the order they were added, and keeps ownership
    // of them. Running past the end is an error, not a null result, so the caller has to know how
    // many objects to expect.
    if (type < 0 || type >= NUM_DYGR_FDI_CACHE_TYPES)
        VX_INTERNAL_ERRORF("get_next_object: %d is not an FDI cache kind", static_cast<int>(type));
    // Has to come before position is bound below, since a resize could move the storage it refers
    // to. Positions already in the vector are kept and new ones start at 0.
    if (m_object_iterators.size() < NUM_DYGR_FDI_CACHE_TYPES) m_object_iterators.resize(NUM_DYGR_FDI_CACHE_TYPES, 0);
    const OBJECT_LIST& list = get_objects(type);
    std::size_t& position = m_object_iterators[type];
    if (position >= list.size())
        VX_INTERNAL_ERRORF("get_next_object: no more objects of kind %s", m_object_type_strings[type].c_str());
    return list[position++];
}

// Returns the read position of each kind to its first object.
void DYGR_FDI_CACHE::reset_object_iterators() { m_object_iterators.assign(NUM_DYGR_FDI_CACHE_TYPES, 0); }

// Frees only the preparation data and the connectivity graph. The loaded bits are not touched, so
// get_next_object raises its no-more-objects error for these two kinds afterwards.
void DYGR_FDI_CACHE::free_temporary_data() {
    for (int type : {DYGR_FDI_CACHE_TYPE_PREPARATION_DATA, DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH}) {
        if (static_cast<std::size_t>(type) >= m_objects.size()) continue;
        for (DYGR_FDI_CACHE_OBJECT* object : m_objects[type]) delete object;
        // Swapping with an empty list releases the list's memory as well, which clear would keep,
        // and leaves no deleted pointers behind.
        OBJECT_LIST().swap(m_objects[type]);
        if (static_cast<std::size_t>(type) < m_object_iterators.size()) m_object_iterators[type] = 0;
    }
}

// Does nothing in a cache that is not marked loaded. The lists keep their length and hold null
// pointers afterwards.
void DYGR_FDI_CACHE::destroy_data() {
    if (!m_data_loaded) return;
    for (OBJECT_LIST& list : m_objects)
        for (DYGR_FDI_CACHE_OBJECT*& object : list) {
            delete object;
            object = nullptr;
        }
}

// Counts objects and pointer storage only; the memory of the objects themselves is not included.
// With 8-byte pointers, 131072 objects show as 1.0MB.
void DYGR_FDI_CACHE::dump_stats() const {
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "dumping FDI CACHE stats");
    for (int type = 0; type < NUM_DYGR_FDI_CACHE_TYPES; ++type) {
        const std::size_t count = static_cast<std::size_t>(type) < m_objects.size() ? m_objects[type].size() : 0;
        // The size of what the cache itself stores per object: one pointer.
        const double megabytes = static_cast<double>(count * sizeof(DYGR_FDI_CACHE_OBJECT*)) / 1048576.0;
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s count %d total_size %.1fMB", m_object_type_strings[type].c_str(),
                        static_cast<int>(count), megabytes);
    }
}

// ---- the archive ------------------------------------------------------------------

namespace {

// Reading and writing both use this name, so the two find the same segment of the archive.
const char* const k_cache_segment = "_fdi_cache";

int seconds_since(std::chrono::steady_clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

// Keeps the pointer without owning it. The die info has to outlive the cache's last write, which
// uses it for the file name and the signature.
void DYGR_FDI_CACHE::set_die_info(DYGR_DIE_INFO* die_info) {
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    m_die_info = die_info;
}

// Reading and writing both get the path from here. The name comes from string key 14 when the
// device has it, and otherwise from the debug string of the device enum.
std::string DYGR_FDI_CACHE::get_pdb_file_name(const DYGR_DIE_INFO* die_info) {
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    const DEV_DEVICE* device = die_info->get_body()->get_device();
    // A missing device gives a null pointer here, so that one assertion covers both cases.
    const DEV_BASIC_INFO* basic_info = device ? device->get_basic_info() : nullptr;
    VX_ASSERT_TEXT(basic_info != nullptr, "basic_info != 0");
    const auto name_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14);
    const std::string name = basic_info->get_body()->is_valid_string_enum(name_key)
                                 ? std::string(basic_info->get_body()->get_string_data(name_key).c_str())
                                 : std::string(dstr_get_debug_string(basic_info->get_device_enum()));
    // The delay-model archive of the device, in its family's database directory.
    FIO_PATH path;
    DEV_PATH::build_family_level_file_path(basic_info->get_external_family_view()->get_external_family_enum(), name,
                                           &path, false);
    return path.fullpath();
}

// Wraps read_checked with log lines on memory use. The result is null when there is no cache or it
// does not fit the die; otherwise the caller owns it.
DYGR_FDI_CACHE* DYGR_FDI_CACHE::load_data(DYGR_DIE_INFO* die_info) {
    const long long before = MEM_MANAGER::current_total_memory();
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "fdi_cache: loading...");
    DYGR_FDI_CACHE* cache = read_checked(get_pdb_file_name(die_info), die_info);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "fdi_cache: Total memory delta: %u",
                    static_cast<unsigned>(MEM_MANAGER::current_total_memory() - before));
    return cache;
}

// The cache is held by a unique_ptr during the checks, so a rejected one is deleted on return.
// Only a cache that passes is released to the caller.
DYGR_FDI_CACHE* DYGR_FDI_CACHE::read_checked(const std::string& file_name, const DYGR_DIE_INFO* die_info) {
    std::unique_ptr<DYGR_FDI_CACHE> cache(load_data_from_pdb(file_name));
    if (cache) {
        // An empty text means that the cache fits; any other text is the reason shown in the
        // warning.
        const std::string why = cache->check_against_die(die_info);
        if (!why.empty()) {
            // A stale cache is not used: the builder then samples afresh (and saves a new one).
            const std::string text = "FDI cache in " + file_name + " does not fit this device: " + why +
                                     "; the delays are sampled afresh";
            msg_post(MSG_POST_WARNING, 0, text.c_str());
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", text.c_str());
            return nullptr;
        }
        // Makes the builder start at the first object of each kind, whatever positions the loaded
        // cache holds.
        cache->reset_object_iterators();
    }
    return cache.release();
}

// ---- the die a cache was made for ------------------------------------------------------

namespace {

// A 64-bit digest with one dependent step per element: an element's words are
// first folded into one value by independent multiply-adds (each word and
// each edge position has its own odd factor, so that order counts), so that
// walking a die of millions of elements stays a small part of a cache read.
struct DIGEST {
    uint64_t value = 14695981039346656037ull;
    void add(uint64_t folded) {
        // A multiplication carries changes only towards higher bits. Folding the upper bits down
        // first lets them reach the lower bits of the digest too.
        folded ^= folded >> 29;
        // Each step starts from the previous value, so the result depends on the order of the
        // elements and not only on their content.
        value = (value ^ folded) * 1099511628211ull;
    }
};

// All factors are odd. Multiplying by an odd number loses nothing modulo 2^64, so a change in a
// single word always changes the sum.
constexpr uint64_t k_factors[8] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                   0xD6E8FEB86659FD93ull, 0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull,
                                   0x94D049BB133111EBull, 0xBF58476D1CE4E5B9ull};

// Extends the eight factors to any number of edges. Adding an even amount keeps them odd:
// factor(1) is k_factors[1], and factor(9) is k_factors[1] + 2.
uint64_t factor(std::size_t k) { return k_factors[k % 8] + 2 * (k / 8); }

}  // namespace

// Walks the element list once and builds the element count, the count per type and the two
// digests. Any change to the words, the factors or their order gives other digests, and caches
// written before are then rejected and sampled again.
DYGR_FDI_CACHE::DIE_SIGNATURE DYGR_FDI_CACHE::signature_of(const DYGR_DIE_INFO* die_info) {
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    DIE_SIGNATURE signature;
    const DYGR_ROUTE_INFO* routes = die_info->get_route_info();
    const DYGR_ROUTE_ELEMENT_LIST* list = routes ? routes->get_element_list() : nullptr;
    if (!list) return signature;
    // What the cached paths, links and tables were taken from: the elements and their edges (the
    // delays along them are measured again on every build).
    DIGEST elements, connections;
    uint32_t index = 0;
    int32_t last_type = -1;
    uint32_t* count = nullptr;
    for (const DYGR_ROUTE_ELEMENT& re : *list) {
        const int32_t type = static_cast<int32_t>(re.get_element_enum());
        // Looks up the count in the map only when the type changes. Elements of types A, A, A, B
        // need two lookups instead of four.
        if (type != last_type || !count) {
            count = &signature.type_counts[type];
            last_type = type;
        }
        ++*count;
        // Each value passes through a 32-bit unsigned type, so a negative one is not sign-extended
        // to 64 bits: -1 enters as 4294967295.
        const uint64_t words[] = {static_cast<uint32_t>(type),          static_cast<uint32_t>(re.get_x()),
                                  static_cast<uint32_t>(re.get_y()),    static_cast<uint32_t>(re.get_z()),
                                  static_cast<uint32_t>(re.get_index()), static_cast<uint32_t>(re.get_length()),
                                  static_cast<uint32_t>(re.get_direction())};
        uint64_t folded = 0;
        for (std::size_t k = 0; k < 7; ++k) folded += words[k] * k_factors[k];
        elements.add(folded);
        const int edges = re.get_num_edges();
        // The edge count takes the last factor, which the seven element words leave unused. The
        // position of the first redundant edge is added, so moving that boundary changes the
        // digest even when the edges stay the same.
        uint64_t wiring = static_cast<uint64_t>(static_cast<uint32_t>(edges)) * k_factors[7] +
                          static_cast<uint32_t>(re.get_first_purely_redundant_edge());
        for (int e = 0; e < edges; ++e)
            wiring += static_cast<uint64_t>(re.get_fanout_incl_purely_redundant_edges(e)) * factor(static_cast<std::size_t>(e) + 1);
        connections.add(wiring);
        ++index;
    }
    signature.num_elements = index;
    signature.element_digest = elements.value;
    signature.connectivity_digest = connections.value;
    return signature;
}

// Returns what was recorded or read from the archive; nothing is computed from the die here.
DYGR_FDI_CACHE::DIE_SIGNATURE DYGR_FDI_CACHE::get_die_signature() const {
    DIE_SIGNATURE signature;
    signature.num_elements = m_die_num_elements;
    signature.type_counts = m_die_type_counts;
    signature.element_digest = m_die_element_digest;
    signature.connectivity_digest = m_die_connectivity_digest;
    return signature;
}

// Copies the signature into separate members, which get_die_signature puts together again.
void DYGR_FDI_CACHE::record_die_signature(const DYGR_DIE_INFO* die_info) {
    const DIE_SIGNATURE signature = signature_of(die_info);
    m_die_num_elements = signature.num_elements;
    m_die_type_counts = signature.type_counts;
    m_die_element_digest = signature.element_digest;
    m_die_connectivity_digest = signature.connectivity_digest;
}

// Returns null when the archive does not open or its root cannot be read. The content is not
// compared with a die here; read_checked does that.
DYGR_FDI_CACHE* DYGR_FDI_CACHE::load_data_from_pdb(const std::string& file_name) {
    const auto start = std::chrono::steady_clock::now();
    DYGR_FDI_CACHE* cache = nullptr;
    {
        // Archive and read errors pass to the caller.
        PDB_ARCHIVE archive("");
        if (archive.open(file_name.c_str())) {
            PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, k_cache_segment,
                                      PDB_DDB_SEG_BASE::extension());
            reader.set_module_tag("DYGR_FDI");
            // The connectivity graph's connection records (one per routing
            // element) are most of the segment: zlib inflates them about
            // twice as fast as the whole-buffer inflater.
            reader.set_inflater(PDB_INFLATE_ZLIB);
            if (!pdb_read_root(reader, cache)) cache = nullptr;
        }
    }
    if (cache) {
        // Marks the cache as loaded, so destroy_data and write_data_to_pdb act on it, and notes
        // that it came from a file.
        cache->set_data_loaded(true);
        cache->set_data_loaded_from_pdb(true);
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Spent %d seconds loading FDI cache from PDB: %s", seconds_since(start),
                    file_name.c_str());
    return cache;
}

// A cache without loaded data has nothing to save, which counts as success.
bool DYGR_FDI_CACHE::write_data_to_pdb() const {
    if (!m_data_loaded) return true;
    const auto start = std::chrono::steady_clock::now();
    const std::string file_name = get_pdb_file_name(m_die_info);
    // The die the content was sampled over goes with it.
    const_cast<DYGR_FDI_CACHE*>(this)->record_die_signature(m_die_info);
    const int level = cfg_get_int_value("ddb_compression_level", 7);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Compression Level: %d", level);
    // Only this segment is replaced; a failed write leaves the archive as it was.
    const bool ok = pdb_write_root_file(file_name, const_cast<DYGR_FDI_CACHE*>(this), level,
                                        static_cast<CLW_COMPRESSION_TYPE>(1), k_cache_segment);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Spent %d seconds writing FDI cache to PDB: %s", seconds_since(start),
                    file_name.c_str());
    return ok;
}

// ---- checks of a cache read from an archive ---------------------------------------

namespace {

// Falls back to the number when the name list is too short, so a message can be formed for a cache
// with an incomplete name table.
std::string kind_text(const std::vector<std::string>& names, int type) {
    return type >= 0 && static_cast<std::size_t>(type) < names.size() ? names[type] : std::to_string(type);
}

}  // namespace

// Returns the first mismatch as text, or an empty string when the cache fits. Tests that later
// ones depend on come first: the die, then the sizes of the containers, then the objects inside
// them.
std::string DYGR_FDI_CACHE::check_against_die(const DYGR_DIE_INFO* die_info) const {
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    const DYGR_ROUTE_INFO* routes = die_info->get_route_info();
    if (!routes || !routes->get_element_list()) return "the device has no routing graph";
    const std::size_t num_elements = routes->get_element_list()->size();
    // A routing element's gid: its tag and an index inside the element list (as get_route_element tests it).
    const uint32_t index_bits = ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    // A gid passes only when it carries the routing-element tag and its index lies within this
    // die's element list.
    auto is_element = [&](uint32_t gid) {
        return DYGR_DIE_INFO_BODY::is_router_id(gid) && (gid & index_bits) < num_elements;
    };
    auto gid_text = [](uint32_t gid) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%08x", gid);
        return std::string(text);
    };

    // The die it was made for: its table sizes first, then the digests.
    if (m_die_num_elements == 0) return "it records no die";
    const DIE_SIGNATURE here = signature_of(die_info);
    // The counts are compared before the digests because they give a message that names the
    // difference; a digest only tells that there is one.
    if (m_die_num_elements != here.num_elements)
        return "it was made for a die of " + std::to_string(m_die_num_elements) + " routing elements, this one has " +
               std::to_string(here.num_elements);
    if (m_die_type_counts != here.type_counts) {
        // A type missing from the cache counts as 0. With 12 elements here and none recorded, the
        // text reports 0 against 12.
        for (const auto& kv : here.type_counts) {
            const auto it = m_die_type_counts.find(kv.first);
            const uint32_t cached = it == m_die_type_counts.end() ? 0u : it->second;
            if (cached != kv.second)
                return "it was made for a die of " + std::to_string(cached) + " " +
                       dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(kv.first)) + " elements, this one has " +
                       std::to_string(kv.second);
        }
        for (const auto& kv : m_die_type_counts)
            if (!here.type_counts.count(kv.first))
                return "it was made for a die of " + std::to_string(kv.second) + " " +
                       dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(kv.first)) +
                       " elements, this one has none";
    }
    if (m_die_element_digest != here.element_digest)
        return "it was made for a die whose routing elements lie elsewhere (same counts, another element table)";
    // Tested after the element digest, because the text says that the element table is the same.
    if (m_die_connectivity_digest != here.connectivity_digest)
        return "it was made for a die wired otherwise (same element table, other connections)";

    // Both sizes have to be right before the loop below, which indexes the bits and the lists by
    // kind.
    if (m_cache_type_loaded.size() != NUM_DYGR_FDI_CACHE_TYPES)
        return "its kind mask holds " + std::to_string(m_cache_type_loaded.size()) + " bits instead of 15";
    if (m_objects.size() != NUM_DYGR_FDI_CACHE_TYPES)
        return "it holds " + std::to_string(m_objects.size()) + " object lists instead of 15";

    for (int type = 0; type < NUM_DYGR_FDI_CACHE_TYPES; ++type) {
        const std::string kind = kind_text(m_object_type_strings, type);
        const OBJECT_LIST& list = m_objects[type];
        // The kinds that a complete stage stores as one object.
        const bool single = type == DYGR_FDI_CACHE_TYPE_PREPARATION_DATA ||
                            type == DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH ||
                            type == DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA ||
                            type == DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA;
        // A set bit with an empty list would send the builder to get_next_object, which raises an
        // error there. Rejecting the cache leads to fresh sampling instead.
        if (single && m_cache_type_loaded.test(type) && list.empty())
            return "kind " + kind + " is complete but holds no object";
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DYGR_FDI_CACHE_OBJECT* object = list[i];
            const std::string where = "object " + std::to_string(i) + " of kind " + kind;
            // Null entries and wrong kinds are ruled out before the casts, which call methods on
            // the object.
            if (!object) return where + " is missing";
            if (object->get_cache_type() != type) return where + " is of another kind";
            if (const DYGR_FDI_PATH* path = object->cast_to_path()) {
                const std::vector<uint32_t>& gids = path->get_path();
                for (uint32_t gid : gids)
                    if (!is_element(gid)) return where + " holds gid " + gid_text(gid) + ", no routing element here";
                // Position -1 is accepted and means that no element of the path is measured. For
                // three gids, -1 to 2 pass and 3 does not. The cast to int keeps the comparison
                // signed; as an unsigned number -1 would be very large and would be rejected.
                if (path->get_idx() < -1 || path->get_idx() >= static_cast<int>(gids.size()))
                    return where + " measures position " + std::to_string(path->get_idx()) + " of a path of " +
                           std::to_string(gids.size()) + " gids";
            } else if (const DYGR_FDI_PREPARATION_DATA* prep = object->cast_to_preparation_data()) {
                // An empty table is accepted. Any other size is not, because
                // setup_periphery_re_info adopts the table and it is then indexed by element type.
                if (!prep->get_wire_type().empty() && prep->get_wire_type().size() != DEV_ELEMENT_MAX)
                    return where + " has a wire-type table of " + std::to_string(prep->get_wire_type().size()) +
                           " entries";
                // Both matrices have to be empty or full squares. The rows are measured too, since
                // one short row would be enough for a lookup past its end.
                for (const std::vector<VTL_BOOL_VECTOR>* matrix :
                     {&prep->get_chip_conn_matrix(), &prep->get_periphery_conn_matrix()}) {
                    if (matrix->empty()) continue;
                    if (matrix->size() != DEV_ELEMENT_MAX) return where + " has a connection matrix of another size";
                    for (const VTL_BOOL_VECTOR& row : *matrix)
                        if (row.size() != DEV_ELEMENT_MAX) return where + " has a connection matrix of another size";
                }
                for (uint32_t gid : prep->get_periphery_starting_points_set())
                    if (!is_element(gid)) return where + " starts at gid " + gid_text(gid) + ", no routing element here";
                // DEV_ILLEGAL_GLOBAL_ID is accepted here as a type without a first element; any
                // other gid has to exist on this die.
                for (const periphery_re_type_info& info : prep->get_periphery_re_type_info())
                    if (info.start_gid != DEV_ILLEGAL_GLOBAL_ID && !is_element(info.start_gid))
                        return where + " starts a type at gid " + gid_text(info.start_gid) + ", no routing element here";
            } else if (const DYGR_FDI_CONNECTIVITY_GRAPH* graph = object->cast_to_connectivity_graph()) {
                // The dead-node counts run parallel to the rows of the lookup, one count per row.
                if (graph->get_num_dead_nodes().size() != graph->get_connection_lookup().size())
                    return where + " counts dead nodes of another number of rows";
                for (const std::vector<connection_lookup>& row : graph->get_connection_lookup()) {
                    if (row.size() > num_elements) return where + " has a row longer than the die";
                    // Either end of a connection may be DEV_ILLEGAL_GLOBAL_ID, meaning no element
                    // on that side. Only real gids are tested against the die.
                    for (const connection_lookup& entry : row)
                        for (uint32_t gid : {entry.fanin, entry.fanout})
                            if (gid != DEV_ILLEGAL_GLOBAL_ID && !is_element(gid))
                                return where + " connects gid " + gid_text(gid) + ", no routing element here";
                }
            } else if (const DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA* all = object->cast_to_re_node_all_sampling_data()) {
                // No placeholder is allowed here: each grouped gid has to be an element of this
                // die.
                for (const auto& kv : all->get_group_id_to_gid_mmap())
                    if (!is_element(kv.second)) return where + " groups gid " + gid_text(kv.second) + ", no routing element here";
            } else if (const DYGR_FDI_RE_NODE_RC_SAMPLING_DATA* rc = object->cast_to_re_node_rc_sampling_data()) {
                // The table classifies routing elements, so it cannot have more entries than the
                // die has elements.
                if (rc->get_vec_of_wire_class_id().size() > num_elements)
                    return where + " classifies more nodes than the die has";
                for (const auto& kv : rc->get_wcid_details_map())
                    if (kv.second.sampled_gid != DEV_ILLEGAL_GLOBAL_ID && !is_element(kv.second.sampled_gid))
                        return where + " samples gid " + gid_text(kv.second.sampled_gid) + ", no routing element here";
            } else if (const DYGR_FDI_PERIPHERY_SAMPLING_DATA* periphery = object->cast_to_periphery_sampling_data()) {
                const std::vector<VTL_BOOL_VECTOR>& matrix = periphery->get_periphery_conn_matrix();
                // The same rule as for the preparation data: no matrix at all, or one row and one
                // column per element type.
                if (!matrix.empty() && matrix.size() != DEV_ELEMENT_MAX)
                    return where + " has a connection matrix of another size";
                for (const VTL_BOOL_VECTOR& row : matrix)
                    if (row.size() != DEV_ELEMENT_MAX) return where + " has a connection matrix of another size";
            } else if (const DYGR_FDI_WIRECLASS_SAMPLING_DATA* wc = object->cast_to_wireclass_sampling_data()) {
                // Each gid listed under a wire class has to be an element of this die, with no
                // exception for DEV_ILLEGAL_GLOBAL_ID.
                for (const auto& kv : wc->get_wcid_switch_conn())
                    for (uint32_t gid : kv.second)
                        if (!is_element(gid)) return where + " connects gid " + gid_text(gid) + ", no routing element here";
            }
        }
    }
    // The empty text tells read_checked to keep the cache.
    return std::string();
}
