// The bodies of the routing-switch information: the typed stores of the
// global record, the switches and the pass trees, and the body that numbers
// and indexes the descriptors it owns.
#include <cstring>

#include "dev_debug.h"
#include "dev_routing_switch_info.h"
#include "dev_rsi_parser.h"
#include "dev_typed_data.h"
#include "dev_typed_table.h"
#include "diagpost.h"
#include "heapsvc.h"

namespace {

// The table setters name the sign of a bad key apart.
template <class E>
void require_table_key(E key, const char* file, int line) {
    // Checked first so that a negative key is named by its sign: -1 gives "key >= 0", while a key
    // equal to the maximum gives "key <" and the name of that maximum.
    if (static_cast<int>(key) < 0) MSG_INTERNAL_ERROR::report("key >= 0", VX_MODULE_TAG, file, line);
    if (static_cast<int>(key) >= DEV_DATA_KEY_TRAITS<E>::max)
        MSG_INTERNAL_ERROR::reportf(VX_MODULE_TAG, file, line, "key < %s", DEV_DATA_KEY_TRAITS<E>::max_name);
}
// A macro, so that the file and line reported are those of the setter and not of the shared
// function.
#define DEV_RSI_REQUIRE_TABLE_KEY(key) require_table_key((key), __FILE__, __LINE__)

// A switch value may be set once.
#define DEV_RSI_REQUIRE_UNSET(bits, key, text) \
    do {                                       \
        if ((bits).get_value(key)) VX_INTERNAL_ERROR(text); \
    } while (0)

}  // namespace

// ---------------------------------------------------------------------------
// DEV_ROUTING_GLOBAL_INFO_BODY

DEV_ROUTING_GLOBAL_INFO_BODY::DEV_ROUTING_GLOBAL_INFO_BODY()
    : m_int_enum_is_valid(DEV_ROUTING_GLOBAL_INT_DATA_MAX),
      m_2d_int_enum_is_valid(DEV_ROUTING_GLOBAL_2D_INT_DATA_MAX),
      m_id(-1) {
    // The plain int array has no constructor of its own, unlike the tables and the validity
    // vectors, so it is cleared by hand.
    for (int32_t& v : m_int_data) v = 0;
}

DEV_TYPED_INT_IMPL(DEV_ROUTING_GLOBAL_INFO_BODY, DEV_ROUTING_GLOBAL_INT_DATA_ENUM)
bool DEV_ROUTING_GLOBAL_INFO_BODY::is_valid_2d_int_enum(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM key) const {
    return dev_typed_is_valid(m_2d_int_enum_is_valid, key);
}
const DEV_INT_2D_VECTOR& DEV_ROUTING_GLOBAL_INFO_BODY::get_2d_int_data(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM key) const {
    // Comes before the access because an unset table would otherwise look like a set but empty
    // one.
    DEV_TYPED_REQUIRE_VALUE(m_2d_int_enum_is_valid, key, "2d_int");
    return m_2d_int_data[key];
}
void DEV_ROUTING_GLOBAL_INFO_BODY::set_2d_int_data(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM key,
                                                   const DEV_INT_2D_VECTOR& value) {
    // The key indexes a fixed array on the next step, so its range is settled first.
    DEV_RSI_REQUIRE_TABLE_KEY(key);
    m_2d_int_data[key] = value;
    // Marked after the copy, so a first assignment that throws does not leave the key marked as
    // set.
    m_2d_int_enum_is_valid.set(key);
}

// ---------------------------------------------------------------------------
// DEV_ROUTING_SWITCH_DESC_BODY

DEV_ROUTING_SWITCH_DESC_BODY::DEV_ROUTING_SWITCH_DESC_BODY()
    : m_bool_data(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_MAX),
      m_id(-1),
      m_int_enum_is_valid(DEV_ROUTING_SWITCH_DESC_INT_DATA_MAX),
      m_bool_enum_is_valid(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_MAX),
      m_2d_int_enum_is_valid(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_MAX),
      m_string_enum_is_valid(DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX) {
    // Strings and tables construct themselves; only the ints need a starting value.
    for (int32_t& v : m_int_data) v = 0;
}

bool DEV_ROUTING_SWITCH_DESC_BODY::is_valid_int_enum(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM key) const {
    return dev_typed_is_valid(m_int_enum_is_valid, key);
}
bool DEV_ROUTING_SWITCH_DESC_BODY::is_valid_bool_enum(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM key) const {
    return dev_typed_is_valid(m_bool_enum_is_valid, key);
}
bool DEV_ROUTING_SWITCH_DESC_BODY::is_valid_2d_int_enum(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM key) const {
    return dev_typed_is_valid(m_2d_int_enum_is_valid, key);
}
bool DEV_ROUTING_SWITCH_DESC_BODY::is_valid_string_enum(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key) const {
    return dev_typed_is_valid(m_string_enum_is_valid, key);
}
int DEV_ROUTING_SWITCH_DESC_BODY::get_int_data(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM key) const {
    // Without this an unset int would be returned as the 0 from the constructor.
    DEV_TYPED_REQUIRE_VALUE(m_int_enum_is_valid, key, "int");
    return m_int_data[key];
}
bool DEV_ROUTING_SWITCH_DESC_BODY::get_bool_data(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_bool_enum_is_valid, key, "bool");
    // The value comes from m_bool_data; the vector checked above says only that it was set.
    return m_bool_data.test(key);
}
const DEV_INT_2D_VECTOR& DEV_ROUTING_SWITCH_DESC_BODY::get_2d_int_data(
    DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_2d_int_enum_is_valid, key, "2d_int");
    return m_2d_int_data[key];
}
const DEV_STRING& DEV_ROUTING_SWITCH_DESC_BODY::get_string_data(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_string_enum_is_valid, key, "string");
    return m_string_data[key];
}
void DEV_ROUTING_SWITCH_DESC_BODY::set_int_data(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM key, int value) {
    // The range must hold before the next check, which already uses the key as a bit index.
    DEV_TYPED_REQUIRE_KEY(key);
    DEV_RSI_REQUIRE_UNSET(m_int_enum_is_valid, key, "!this->m_int_enum_is_valid.get_value(key)");
    m_int_data[key] = value;
    // From here on the value is fixed: the next call for this key stops at the unset check.
    m_int_enum_is_valid.set(key);
}
void DEV_ROUTING_SWITCH_DESC_BODY::set_bool_data(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM key, bool value) {
    DEV_TYPED_REQUIRE_KEY(key);
    DEV_RSI_REQUIRE_UNSET(m_bool_enum_is_valid, key, "!this->m_bool_enum_is_valid.get_value(key)");
    // A false has to be written as well, and the validity bit then tells it from a bool never set.
    m_bool_data.set_value(key, value);
    m_bool_enum_is_valid.set(key);
}
void DEV_ROUTING_SWITCH_DESC_BODY::set_2d_int_data(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM key,
                                                   const DEV_INT_2D_VECTOR& value) {
    // Table keys use the check that names the sign apart; the int, bool and string setters use the
    // common one.
    DEV_RSI_REQUIRE_TABLE_KEY(key);
    DEV_RSI_REQUIRE_UNSET(m_2d_int_enum_is_valid, key, "!this->m_2d_int_enum_is_valid.get_value(key)");
    m_2d_int_data[key] = value;
    m_2d_int_enum_is_valid.set(key);
}
void DEV_ROUTING_SWITCH_DESC_BODY::set_string_data(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key,
                                                   const DEV_STRING& value) {
    DEV_TYPED_REQUIRE_KEY(key);
    // Written out in place of DEV_RSI_REQUIRE_UNSET because the conflict is first described with
    // the switch kind, the key and the refused string.
    if (m_string_enum_is_valid.get_value(key)) {
        const DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM kind_key = static_cast<DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM>(0);
        // The message needs the kind from int key 0. If the kind is not set yet, this requirement
        // fails first and the conflict text is never reached.
        DEV_TYPED_REQUIRE_VALUE(m_int_enum_is_valid, kind_key, "int");
        const char* kind = dstr_get_debug_string(static_cast<DEV_ROUTING_SWITCH_ENUM>(m_int_data[0]));
        // A kind without a debug name is printed as an empty string, since a null must not reach
        // %s. The value shown is the new one, not the one already stored.
        dev_debug_printf("Error: routing string %s %s %s\n", kind ? kind : "", astr_get_debug_string(key),
                         value.c_str());
        VX_INTERNAL_ERROR("Conflicting entries in RSI file");
    }
    m_string_data[key] = value;
    m_string_enum_is_valid.set(key);
}

DEV_ROUTING_SWITCH_ENUM DEV_ROUTING_SWITCH_DESC_BODY::get_routing_switch_enum() const {
    // Key 0 of the int data is the kind by convention; get_int_data insists that it has been set.
    return static_cast<DEV_ROUTING_SWITCH_ENUM>(get_int_data(static_cast<DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM>(0)));
}

void DEV_ROUTING_SWITCH_DESC_BODY::add_pass_tree_enum(DEV_PASS_TREE_ENUM pass_tree_enum) {
    // The upper bound is exclusive: DEV_PASS_TREE_MAX itself is refused. Nothing checks here that
    // a tree of this kind has been added to the owner.
    VX_ASSERT(pass_tree_enum >= 0 && pass_tree_enum < DEV_PASS_TREE_MAX);
    m_pass_tree_enums.push_back(pass_tree_enum);
}

// ---------------------------------------------------------------------------
// DEV_PASS_TREE_DESC_BODY

DEV_PASS_TREE_DESC_BODY::DEV_PASS_TREE_DESC_BODY()
    : m_id(-1),
      m_int_enum_is_valid(DEV_PASS_TREE_DESC_INT_DATA_MAX),
      m_2d_int_enum_is_valid(DEV_PASS_TREE_DESC_2D_INT_DATA_MAX) {
    // Same start as the other records: ints at 0, with the validity bits deciding whether a 0
    // counts.
    for (int32_t& v : m_int_data) v = 0;
}

DEV_TYPED_INT_IMPL(DEV_PASS_TREE_DESC_BODY, DEV_PASS_TREE_DESC_INT_DATA_ENUM)
bool DEV_PASS_TREE_DESC_BODY::is_valid_2d_int_enum(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM key) const {
    return dev_typed_is_valid(m_2d_int_enum_is_valid, key);
}
const DEV_INT_2D_VECTOR& DEV_PASS_TREE_DESC_BODY::get_2d_int_data(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_2d_int_enum_is_valid, key, "2d_int");
    return m_2d_int_data[key];
}
void DEV_PASS_TREE_DESC_BODY::set_2d_int_data(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM key,
                                              const DEV_INT_2D_VECTOR& value) {
    DEV_RSI_REQUIRE_TABLE_KEY(key);
    m_2d_int_data[key] = value;
    // No unset check comes before this, so a second table under the same key simply takes the
    // place of the first.
    m_2d_int_enum_is_valid.set(key);
}
DEV_PASS_TREE_ENUM DEV_PASS_TREE_DESC_BODY::get_pass_tree_enum() const {
    // add_pass_tree depends on this value for its slot, so int key 0 must be filled before a tree
    // is added.
    return static_cast<DEV_PASS_TREE_ENUM>(get_int_data(static_cast<DEV_PASS_TREE_DESC_INT_DATA_ENUM>(0)));
}

// ---------------------------------------------------------------------------
// DEV_ROUTING_SWITCH_INFO_BODY

DEV_ROUTING_SWITCH_INFO_BODY::DEV_ROUTING_SWITCH_INFO_BODY()
    : m_device(nullptr), m_global_info(nullptr), m_is_initialized(false), m_all_string_lists(nullptr) {
    // The three fixed arrays are raw pointers and would hold garbage otherwise. Lookups and string
    // lists read a null slot as "no such switch".
    for (auto& p : m_routing_switches_by_enum) p = nullptr;
    for (auto& p : m_pass_trees_by_enum) p = nullptr;
    for (auto& p : m_nlspc_string_list) p = nullptr;
}

DEV_ROUTING_SWITCH_INFO_BODY::~DEV_ROUTING_SWITCH_INFO_BODY() noexcept(false) { destroy_data(); }

DEV_ROUTING_SWITCH_DESC* DEV_ROUTING_SWITCH_INFO_BODY::get_routing_switch_by_id(int id) const {
    // With three switches the ids 0, 1 and 2 pass. The -1 of a descriptor that was never added is
    // refused.
    VX_ASSERT(id >= 0 && id < static_cast<int>(this->m_routing_switches.size()));
    return m_routing_switches[id];
}

DEV_PASS_TREE_DESC* DEV_ROUTING_SWITCH_INFO_BODY::get_pass_tree_by_id(int id) const {
    VX_ASSERT(id >= 0 && id < static_cast<int>(this->m_pass_trees.size()));
    return m_pass_trees[id];
}

DEV_ROUTING_SWITCH_DESC* DEV_ROUTING_SWITCH_INFO_BODY::get_routing_switch_by_enum(DEV_ROUTING_SWITCH_ENUM key) const {
    // Both bounds are checked because the key indexes the slot array directly. A null slot is a
    // normal answer and is left to the caller.
    VX_ASSERT(key < DEV_ROUTING_SWITCH_MAX);
    VX_ASSERT(key >= DEV_ROUTING_SWITCH_BEGIN);
    return m_routing_switches_by_enum[key];
}

DEV_PASS_TREE_DESC* DEV_ROUTING_SWITCH_INFO_BODY::get_pass_tree_by_enum(DEV_PASS_TREE_ENUM key) const {
    VX_ASSERT(key < DEV_PASS_TREE_MAX);
    VX_ASSERT(key >= DEV_PASS_TREE_BEGIN);
    return m_pass_trees_by_enum[key];
}

DEV_ROUTING_SWITCH_DESC* DEV_ROUTING_SWITCH_INFO_BODY::get_routing_switch_by_string(const char* name) const {
    // Building a std::string from a null pointer is undefined, so null is replaced by the empty
    // name.
    auto it = m_routing_switches_by_string.find(std::string(name ? name : ""));
    return it.is_end() ? nullptr : it.get_value();
}

DEV_PASS_TREE_DESC* DEV_ROUTING_SWITCH_INFO_BODY::get_pass_tree_by_string(const char* name) const {
    auto it = m_pass_trees_by_string.find(std::string(name ? name : ""));
    return it.is_end() ? nullptr : it.get_value();
}

DEV_ROUTING_SWITCH_ENUM DEV_ROUTING_SWITCH_INFO_BODY::get_routing_switch_enum_by_mcf_string(const char* name) const {
    auto it = m_routing_switch_enums_by_mcf_string.find(std::string(name ? name : ""));
    // The table holds kinds, not pointers, so a miss needs a reserved value where the two lookups
    // above can give null.
    return it.is_end() ? DEV_ROUTING_SWITCH_INVALID : it.get_value();
}

const DEV_STRING& DEV_ROUTING_SWITCH_INFO_BODY::get_nlspc_string_by_enum(DEV_ROUTING_SWITCH_ENUM key) const {
    const DEV_ROUTING_SWITCH_DESC* routing_switch = get_routing_switch_by_enum(key);
    // The slot lookup may answer null for a kind without a switch, and the pointer is used right
    // below.
    VX_ASSERT(routing_switch != NULL);
    const DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM nlspc = static_cast<DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM>(0);
    // Checked here, ahead of get_string_data, so that the error speaks of the switch entry and not
    // of a general typed value.
    if (!routing_switch->is_valid_string_enum(nlspc)) VX_INTERNAL_ERROR("This is not a valid data entry for the switch.");
    return routing_switch->get_string_data(nlspc);
}

bool DEV_ROUTING_SWITCH_INFO_BODY::has_nlspc_string_by_enum(DEV_ROUTING_SWITCH_ENUM key) const {
    const DEV_ROUTING_SWITCH_DESC* routing_switch = get_routing_switch_by_enum(key);
    VX_ASSERT(routing_switch != NULL);
    // False means that the switch exists but has no such string; a missing switch has already
    // raised.
    return routing_switch->is_valid_string_enum(static_cast<DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM>(0));
}

namespace {

// String k of the switch in a slot, or null.
const char* string_of_slot(const DEV_ROUTING_SWITCH_DESC* routing_switch, int k) {
    const DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key = static_cast<DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM>(k);
    // An empty slot and an unset string are treated alike, so the lists carry null for both.
    if (!routing_switch || !routing_switch->is_valid_string_enum(key)) return nullptr;
    // get_string_data returns a reference, so the characters belong to the descriptor and stay put
    // after this function returns.
    return routing_switch->get_string_data(key).c_str();
}

}  // namespace

const char** DEV_ROUTING_SWITCH_INFO_BODY::get_nlspc_string_list() {
    // The position in the list is the kind. Filling it anew each time picks up switches and
    // strings added since the last call.
    for (int e = 0; e < DEV_ROUTING_SWITCH_MAX; ++e)
        m_nlspc_string_list[e] = string_of_slot(m_routing_switches_by_enum[e], 0);
    return m_nlspc_string_list;
}

const char*** DEV_ROUTING_SWITCH_INFO_BODY::get_all_string_lists() {
    const int lists = DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX;
    // Allocated once; later calls reuse the same blocks, so a pointer from an earlier call shows
    // the refreshed entries.
    if (!m_all_string_lists) {
        // One outer array with a pointer per string key, then one inner array per key with an
        // entry per kind. With 2 keys and 5 kinds that makes 2 inner arrays of 5, and [1][3] is
        // string 1 of kind 3.
        m_all_string_lists = static_cast<const char***>(
            mem_malloc_wrapper(sizeof(const char**) * lists, "const char**", "dev_routing_switch_info_body"));
        for (int k = 0; k < lists; ++k)
            m_all_string_lists[k] = static_cast<const char**>(mem_malloc_wrapper(
                sizeof(const char*) * DEV_ROUTING_SWITCH_MAX, "const char*", "dev_routing_switch_info_body"));
    }
    // Writes every entry, which matters on the first call as the new blocks have not been filled
    // by anything else.
    for (int k = 0; k < lists; ++k)
        for (int e = 0; e < DEV_ROUTING_SWITCH_MAX; ++e)
            m_all_string_lists[k][e] = string_of_slot(m_routing_switches_by_enum[e], k);
    return m_all_string_lists;
}

void DEV_ROUTING_SWITCH_INFO_BODY::add_routing_switch(DEV_ROUTING_SWITCH_DESC* routing_switch) {
    VX_ASSERT_TEXT(routing_switch != nullptr && routing_switch->get_body() != nullptr, "body != NULL");
    DEV_ROUTING_SWITCH_DESC_BODY* body = routing_switch->get_body();
    // The size before the append is the index the switch is about to get: the first one is
    // numbered 0, the next 1.
    body->set_id(static_cast<int>(m_routing_switches.size()));
    // From this point the list owns the switch, even if reading its kind below raises.
    m_routing_switches.push_back(routing_switch);
    const DEV_ROUTING_SWITCH_ENUM e = body->get_routing_switch_enum();
    // A kind outside the range is not an error: the switch stays owned and can be found by id, but
    // has no slot and is left out of the kind list.
    if (e >= DEV_ROUTING_SWITCH_BEGIN && e < DEV_ROUTING_SWITCH_MAX) {
        // A second switch of the same kind takes over the slot. Both remain in the list, and the
        // kind is then listed twice.
        m_routing_switches_by_enum[e] = routing_switch;
        m_routing_switch_enums.push_back(e);
    }
}

void DEV_ROUTING_SWITCH_INFO_BODY::add_pass_tree(DEV_PASS_TREE_DESC* pass_tree) {
    VX_ASSERT_TEXT(pass_tree != nullptr && pass_tree->get_body() != nullptr, "body != NULL");
    DEV_PASS_TREE_DESC_BODY* body = pass_tree->get_body();
    // Pass trees are numbered on their own, so a switch and a tree may share an id.
    body->set_id(static_cast<int>(m_pass_trees.size()));
    m_pass_trees.push_back(pass_tree);
    const DEV_PASS_TREE_ENUM e = body->get_pass_tree_enum();
    // Guards the write into the slot array; a tree with another kind is reachable by id only, or
    // by name if one is registered.
    if (e >= DEV_PASS_TREE_BEGIN && e < DEV_PASS_TREE_MAX) {
        m_pass_trees_by_enum[e] = pass_tree;
        m_pass_tree_enums.push_back(e);
    }
}

void DEV_ROUTING_SWITCH_INFO_BODY::add_to_routing_switch_enums_by_mcf_string_hash(const std::string& name,
                                                                                 DEV_ROUTING_SWITCH_ENUM key) {
    auto it = m_routing_switch_enums_by_mcf_string.find(name);
    if (!it.is_end()) {
        // Repeating an identical entry is harmless, so callers need not check for it beforehand.
        if (it.get_value() == key) return;
        // Replacing the kind silently would make the lookup depend on the order of the entries, so
        // a conflict stops the load.
        VX_INTERNAL_ERROR(("A different switch_enum with key " + name + " already exists in the hash table!").c_str());
    }
    m_routing_switch_enums_by_mcf_string.insert(name, key);
    dev_debug_printf("Adding to list %s at spot %d", name.c_str(), static_cast<int>(key));
}

void DEV_ROUTING_SWITCH_INFO_BODY::add_to_routing_switches_by_string_hash(const std::string& name,
                                                                         DEV_ROUTING_SWITCH_DESC* desc) {
    auto it = m_routing_switches_by_string.find(name);
    if (!it.is_end()) {
        // Compares pointers, not contents: two descriptors with equal data under one name still
        // count as a conflict.
        if (it.get_value() == desc) return;
        VX_INTERNAL_ERROR(
            ("A different routing switch with key " + name + " already exists in the hash table!").c_str());
    }
    m_routing_switches_by_string.insert(name, desc);
}

void DEV_ROUTING_SWITCH_INFO_BODY::add_to_pass_trees_by_string_hash(const std::string& name,
                                                                   DEV_PASS_TREE_DESC* desc) {
    auto it = m_pass_trees_by_string.find(name);
    if (!it.is_end()) {
        if (it.get_value() == desc) return;
        VX_INTERNAL_ERROR(("A different pass tree with key " + name + " already exists in the hash table!").c_str());
    }
    // Several names may lead to the same tree, since only the name has to be unique.
    m_pass_trees_by_string.insert(name, desc);
}

void DEV_ROUTING_SWITCH_INFO_BODY::read_rsi_file(const FIO_PATH& path) {
    // The parser works on this body directly and lives only for the one call.
    DEV_RSI_PARSER parser(this);
    parser.read_file(path);
}

void DEV_ROUTING_SWITCH_INFO_BODY::write_rsi_file(const FIO_PATH& path, int compression_level) {
    DEV_RSI_PARSER parser(this);
    parser.write_file(path, compression_level);
}

void DEV_ROUTING_SWITCH_INFO_BODY::free_string_lists() {
    // Nothing was allocated if the lists were never asked for, and destroy_data may run more than
    // once.
    if (!m_all_string_lists) return;
    // The inner arrays go first, as their addresses are kept only in the outer one. The strings
    // they point to belong to the descriptors and are not freed here.
    for (int k = 0; k < DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX; ++k) mem_free_wrapper(m_all_string_lists[k]);
    mem_free_wrapper(m_all_string_lists);
    // Back to null, so that a later get_all_string_lists allocates anew and a second call here
    // does nothing.
    m_all_string_lists = nullptr;
}

void DEV_ROUTING_SWITCH_INFO_BODY::destroy_data() {
    // Deleting the facade also frees its body. The owning lists are the ones walked, so a switch
    // that shares its kind with another or has no slot is freed too, and each list entry once.
    for (DEV_ROUTING_SWITCH_DESC* routing_switch : m_routing_switches) delete routing_switch;
    // Swapping with an empty temporary gives the memory back as well; clear() would leave the
    // capacity in place.
    std::vector<DEV_ROUTING_SWITCH_DESC*>().swap(m_routing_switches);
    for (DEV_PASS_TREE_DESC* pass_tree : m_pass_trees) delete pass_tree;
    std::vector<DEV_PASS_TREE_DESC*>().swap(m_pass_trees);
    DEV_ROUTING_SWITCH_ENUM_VECTOR().swap(m_routing_switch_enums);
    DEV_PASS_TREE_ENUM_VECTOR().swap(m_pass_tree_enums);
    // The name tables point at descriptors already freed, so their entries are dropped without
    // touching the targets.
    m_routing_switch_enums_by_mcf_string.clear();
    m_routing_switches_by_string.clear();
    m_pass_trees_by_string.clear();
    // Without this a lookup by kind would return a freed descriptor.
    for (auto& p : m_routing_switches_by_enum) p = nullptr;
    for (auto& p : m_pass_trees_by_enum) p = nullptr;
    // The list pointed into the strings just freed.
    for (auto& p : m_nlspc_string_list) p = nullptr;
    free_string_lists();
    // May be null when no global record was set, which delete accepts.
    delete m_global_info;
    m_global_info = nullptr;
    // Lets DEV_ROUTING_SWITCH_INFO::load_data read the file again instead of returning early.
    m_is_initialized = false;
}
