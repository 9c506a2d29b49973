// The catalogue's lookup maps. Nine are built on first use under one mutex
// each: the static pointer is tested before and after locking and published
// only when the map is complete, so readers never lock. Keys are the
// constant texts of the tables; nothing is copied but the command words.
#include "acf_maps.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "acf_maps_internal.h"
#include "acf_string_pool.h"
#include "acf_table.h"
#include "acf_table_lifetime.h"
#include "acf_table_mutex.h"
#include "basicutil.h"
#include "diagpost.h"

namespace {

// A-Z to a-z without a branch (texts in mixed case would mispredict one).
inline unsigned char fold(unsigned char c) {
    // The subtraction is done unsigned, so one comparison tests both ends of the range: 'Q' (81)
    // gives 16 and becomes 113, while '@' (64) wraps to a huge number and stays as it is. Bytes
    // from 0x80 up also pass unchanged, so only ASCII letters lose their case.
    return static_cast<unsigned char>(c + (static_cast<unsigned>(c - 'A') < 26u ? 32 : 0));
}

// <0, 0, >0 as a orders before, equal to or after b, ignoring ASCII case.
inline int fold_compare(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    // Neither text may be null. Letters compare as lower case, which puts '_' (95) before every
    // letter; the sort and the search in ACF_NAME_TREE both depend on this one order.
    for (;; ++p, ++q) {
        const unsigned char x = fold(*p), y = fold(*q);
        // Equal bytes that are both zero end the loop with 0. A shorter text meets its zero byte
        // first: "ab" against "abc" gives 0 - 99, a negative result, so a prefix orders before the
        // longer text.
        if (x != y || x == 0) return static_cast<int>(x) - static_cast<int>(y);
    }
}

// The h * 17 + signed byte hash of a text, A-Z read as a-z; also gives the
// text's length.
inline uint32_t fold_hash(const char* text, std::size_t* length) {
    uint32_t h = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // Each byte is widened with its sign, so one from 0x80 up lowers the sum; the arithmetic wraps
    // modulo 2^32. "Ab" and "aB" both give 97 * 17 + 98 = 1747. A null text must be kept out by
    // the caller.
    for (; *p; ++p) h = h * 17u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(fold(*p))));
    *length = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(text));
    return h;
}

// Equality ignoring ASCII case of two texts of the same length.
inline bool fold_equal(const char* a, const char* b, std::size_t length) {
    // Differences are gathered over the whole length instead of leaving at the first one. The
    // callers have already matched hash and length, so a mismatch here is rare and an early exit
    // would seldom pay.
    unsigned differ = 0;
    for (std::size_t i = 0; i < length; ++i)
        differ |= static_cast<unsigned>(fold(static_cast<unsigned char>(a[i])) ^ fold(static_cast<unsigned char>(b[i])));
    return differ == 0;
}

template <class T>
using HEAP_VECTOR = std::vector<T, MEM_STL_ALLOCATOR<T>>;

// Hash map of case-insensitive texts (open addressing, linear probing); the
// first insertion of a key wins.
class ACF_NAME_HASH {
public:
    // Must run before the first insert or find, as it creates the slots and sets mask and shift.
    // The table never grows afterwards, so the key count given here has to leave free slots once
    // all insertions are done.
    void reserve(std::size_t keys) {
        std::size_t capacity = 16;
        while (capacity < keys * 2) capacity *= 2;
        // Twice the keys, rounded up to a power of two and at least 16: 100 keys give 256 slots.
        // The power of two is what lets a mask wrap the probe and a shift pick the slot.
        m_slots.assign(capacity, SLOT{nullptr, 0, 0, 0});
        m_mask = static_cast<uint32_t>(capacity - 1);
        m_shift = 32;
        // Leaves 32 minus log2 of the capacity, so that slot_of keeps just enough high bits: 16
        // slots give a shift of 28 and slots 0 to 15, 256 slots give 24.
        for (std::size_t c = capacity; c > 1; c /= 2) --m_shift;
    }
    // Stores the pointer and not the text, so the key must outlive the map. The value should not
    // be 0, since find returns 0 for a missing key.
    void insert(const char* key, int value) {
        std::size_t length = 0;
        const uint32_t h = fold_hash(key, &length);
        // Probes onward from the hashed slot and wraps through the mask: with 16 slots, slot 15 is
        // followed by slot 0. The loop has no other bound, so it relies on a free slot or an equal
        // key being there.
        for (uint32_t i = slot_of(h);; i = (i + 1) & m_mask) {
            SLOT& s = m_slots[i];
            if (!s.key) {
                s = SLOT{key, h, static_cast<uint32_t>(length), value};
                ++m_count;
                return;
            }
            // Hash and length are cheap filters before the text comparison. An equal key leaves
            // the stored value alone, which is how earlier insertions outrank later ones.
            if (s.hash == h && s.length == length && fold_equal(s.key, key, length)) return;
        }
    }
    int find(const char* key) const {
        std::size_t length = 0;
        const uint32_t h = fold_hash(key, &length);
        for (uint32_t i = slot_of(h);; i = (i + 1) & m_mask) {
            const SLOT& s = m_slots[i];
            // Entries are never removed one by one, so an empty slot proves that the key was not
            // placed further along the probe path.
            if (!s.key) return 0;
            if (s.hash == h && s.length == length && fold_equal(s.key, key, length)) return s.value;
        }
    }
    std::size_t size() const { return m_count; }

private:
    struct SLOT {
        // Null marks a free slot; reserve sets every slot so.
        const char* key;
        // The full hash is kept so that most colliding neighbours are rejected without reading
        // their text.
        uint32_t hash;
        uint32_t length;
        int value;
    };
    // The low bits of h * 17 + c hardly mix (mod 16 they are the sum of the
    // bytes): the slot is taken from the high bits of a Fibonacci product.
    uint32_t slot_of(uint32_t h) const { return (h * 0x9E3779B1u) >> m_shift; }

    HEAP_VECTOR<SLOT> m_slots;
    uint32_t m_mask = 0;
    // 32 minus log2 of the slot count once reserve has run; slot_of must not be used before that.
    uint32_t m_shift = 32;
    // Counts distinct keys, as a repeated key returns from insert before the increment.
    std::size_t m_count = 0;
};

// Ordered map of case-insensitive texts: a sorted array searched by halves.
// Keys are gathered in insertion order and sorted stably, so the first
// insertion of a key wins.
class ACF_NAME_TREE {
public:
    // Entries are only appended here, duplicates included. The array is unordered until finish
    // runs, so find must wait for it, and later insertions would need another finish.
    void insert(const char* key, int value) { m_entries.emplace_back(key, value); }
    void finish() {
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const ENTRY& a, const ENTRY& b) { return fold_compare(a.first, b.first) < 0; });
        // The stable sort leaves equal keys in insertion order and unique keeps the first of each
        // run: after inserting "On" with 1 and then "ON" with 5, a search for "on" gives 1.
        auto last = std::unique(m_entries.begin(), m_entries.end(),
                                [](const ENTRY& a, const ENTRY& b) { return fold_compare(a.first, b.first) == 0; });
        m_entries.erase(last, m_entries.end());
        m_entries.shrink_to_fit();
    }
    int find(const char* key) const {
        std::size_t lo = 0, hi = m_entries.size();
        // Entries before lo order before the key and entries from hi on order after it, so an
        // empty range means the key is absent. Halving with mid + 1 or mid shrinks the range on
        // every pass.
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const int c = fold_compare(m_entries[mid].first, key);
            if (c == 0) return m_entries[mid].second;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // 0 stands for not found, which is why the fills number their values from 1.
        return 0;
    }
    std::size_t size() const { return m_entries.size(); }

private:
    using ENTRY = std::pair<const char*, int>;
    HEAP_VECTOR<ENTRY> m_entries;
};

// Multimap from a small key (0..keys-1) to rows, each key's rows in
// insertion order: the rows of key k are [first[k], first[k + 1]).
template <class ROW>
class ACF_ROW_INDEX {
public:
    // key_of(i) is the key of rows[i], in 0..keys-1.
    template <class KEY_OF>
    void build(const ROW* const* rows, std::size_t count, int keys, KEY_OF key_of) {
        // A counting sort with one extra element at the end, so that the last key also has an
        // upper bound. Counts go in one place higher than their key, so the running sum turns them
        // into start positions.
        m_first.assign(static_cast<std::size_t>(keys) + 1, 0);
        for (std::size_t i = 0; i < count; ++i) ++m_first[key_of(i) + 1];
        // For three keys and rows r0, r1, r2 with keys 2, 0, 2 the counts are 0, 1, 0, 2 and the
        // sums 0, 1, 1, 3: key 0 has one row, key 1 none and key 2 the last two.
        for (int k = 0; k < keys; ++k) m_first[k + 1] += m_first[k];
        m_rows.assign(count, nullptr);
        // A separate copy of the starts serves as write positions, because m_first itself must
        // stay intact for rows().
        HEAP_VECTOR<uint32_t> next(m_first.begin(), m_first.end() - 1);
        // Walking the input in order keeps each key's rows in that order; in the example above the
        // result is r1, r0, r2. key_of is asked a second time here and must give the same answer
        // as in the counting pass.
        for (std::size_t i = 0; i < count; ++i) m_rows[next[key_of(i)]++] = rows[i];
    }
    ACF_ROW_SPAN<ROW> rows(int key) const {
        // A key out of range gives an empty span. The test also covers an index that was never
        // built, since m_first is then empty.
        if (key < 0 || static_cast<std::size_t>(key) + 1 >= m_first.size()) return {};
        // The span points into m_rows, so it stays valid only as long as the index lives.
        return {m_rows.data() + m_first[key], m_rows.data() + m_first[key + 1]};
    }
    // Every row whatever its key, which the release needs to free the rename records.
    const HEAP_VECTOR<const ROW*>& all() const { return m_rows; }

private:
    // The index holds pointers and frees no rows; the tables' rows are constant, and the rename
    // records are freed in acf_delete_lookup_maps.
    HEAP_VECTOR<const ROW*> m_rows;
    HEAP_VECTOR<uint32_t> m_first;
};

using SECTION_INDEX = ACF_ROW_INDEX<ACF_SECTION_SEMANTIC_INFO>;
using VARIABLE_INDEX = ACF_ROW_INDEX<ACF_VARIABLE_SEMANTIC_INFO>;
using FILE_CATEGORY_INDEX = ACF_ROW_INDEX<ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO>;
using RENAME_INDEX = ACF_ROW_INDEX<ACF_RENAME_STRUCT_INFO>;
using TCL_SET_COMMAND_MAP = std::map<std::string, bool>;

// A null pointer means not built yet or released. The acquire loads in the accessors pair with the
// release store in build_locked, so whoever sees a pointer also sees the filled map behind it.
std::atomic<ACF_NAME_TREE*> acf_str_enum_value_map{nullptr};
std::atomic<ACF_NAME_HASH*> acf_str_variable_map{nullptr};
std::atomic<ACF_NAME_HASH*> acf_user_name_variable_map{nullptr};
std::atomic<ACF_NAME_TREE*> acf_str_section_type_map{nullptr};
std::atomic<ACF_NAME_TREE*> acf_user_string_to_section_type_map{nullptr};
std::atomic<SECTION_INDEX*> acf_section_semantic_map{nullptr};
std::atomic<VARIABLE_INDEX*> acf_variable_semantic_map{nullptr};
std::atomic<FILE_CATEGORY_INDEX*> acf_variable_file_category_semantic_map{nullptr};
std::atomic<RENAME_INDEX*> acf_variable_rename_map{nullptr};
ACF_FEATURE_TO_TRAIT_MAP* acf_feature_to_trait_map = nullptr;
TCL_SET_COMMAND_MAP* acf_tcl_set_command_map = nullptr;

// Builds per map since the program started. Releasing the maps does not reset them, so a map
// built, released and built again counts 2.
std::atomic<long> g_build_counts[ACF_LOOKUP_MAP_COUNT];

// Steps 3 to 5 of a locked build: under the mutex, allocate and fill the map
// unless another thread did, and publish it complete.
template <class MAP, class FILL>
MAP* build_locked(ACF_TABLE_MUTEX& mutex, std::atomic<MAP*>& slot, ACF_LOOKUP_MAP which, const char* type_name,
                  FILL fill) {
    mutex.lock();
    // Tested again under the lock: a thread that waited while another one built the map finds it
    // here and returns it instead of building a second.
    MAP* map = slot.load(std::memory_order_acquire);
    if (!map) {
        MAP* tmp_map = acf_table_heap_new<MAP>(type_name);
        // Runs with the mutex held and the slot still null, so a fill must not ask for its own
        // map.
        fill(*tmp_map);
        // The store comes after the fill; published any earlier, the map could be searched half
        // filled by readers, who take no lock.
        slot.store(tmp_map, std::memory_order_release);
        g_build_counts[which].fetch_add(1, std::memory_order_relaxed);
        map = tmp_map;
    }
    mutex.unlock();
    return map;
}

inline bool nonempty(const char* text) { return text && *text; }

const ACF_NAME_TREE* enum_value_map() {
    if (ACF_NAME_TREE* map = acf_str_enum_value_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_str_enum_value_map, ACF_LOOKUP_MAP_ENUM_VALUE, "ACF_STR_ENUM_VALUE_MAP",
                        [](ACF_NAME_TREE& map) {
                            // All names go in before any user string, so where the name of one
                            // value equals the user string of another, the name wins whatever
                            // their numbers.
                            for (int v = 1; v <= ACF_ENUM_VALUE_COUNT; ++v) {
                                const char* name = acf_table_string(acf_enum_value_names[v]);
                                if (name) map.insert(name, v);
                            }
                            for (int v = 1; v <= ACF_ENUM_VALUE_COUNT; ++v) {
                                const char* name = acf_table_string(acf_enum_value_names[v]);
                                const char* user = acf_table_string(acf_enum_value_user_strings[v]);
                                // A user string that merely repeats its own value's name is left
                                // out. The test for an empty name comes first, so fold_compare
                                // never receives a null name.
                                if (user && (!nonempty(name) || fold_compare(user, name) != 0)) map.insert(user, v);
                            }
                            map.finish();
                        });
}

const ACF_NAME_HASH* variable_map() {
    if (ACF_NAME_HASH* map = acf_str_variable_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_str_variable_map, ACF_LOOKUP_MAP_VARIABLE, "ACF_STR_VARIABLE_MAP",
                        [](ACF_NAME_HASH& map) {
                            // An upper bound, as each variable adds at most one key.
                            map.reserve(ACF_VARIABLE_COUNT);
                            for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
                                if (const char* k = acf_table_string(acf_variable_names[v])) map.insert(k, v);
                        });
}

const ACF_NAME_HASH* user_name_map() {
    if (ACF_NAME_HASH* map = acf_user_name_variable_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(
        s_mutex, acf_user_name_variable_map, ACF_LOOKUP_MAP_USER_NAME, "ACF_USER_NAME_VARIABLE_MAP",
        [](ACF_NAME_HASH& map) {
            // Three columns and the old names may add up to 3 * V + O keys, more than asked for
            // here, but reserve doubles the figure to at least 4 * V + 2 * O slots. With V = 100
            // and O = 10 that is 512 slots for at most 310 keys. Another column would need this
            // sum checked again.
            map.reserve(2 * ACF_VARIABLE_COUNT + ACF_OLD_VARIABLE_NAME_COUNT);
            auto add_column = [&map](const uint32_t* column) {
                for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) {
                    const char* text = acf_table_string(column[v]);
                    if (nonempty(text)) map.insert(text, v);
                }
            };
            // The order of the four fills is the precedence: user names, then old names, then
            // keywords, then UI names. A text that is one variable's user name and another's old
            // name resolves to the former.
            add_column(acf_variable_user_names);
            for (int i = 1; i <= ACF_OLD_VARIABLE_NAME_COUNT; ++i) {
                const char* old_name = acf_table_string(acf_old_variable_names[i].old_name);
                // An old name leads to the variable its row names, not to the row's own number i.
                if (nonempty(old_name)) map.insert(old_name, acf_old_variable_names[i].variable);
            }
            add_column(acf_variable_names);
            add_column(acf_variable_ui_names);
        });
}

const ACF_NAME_TREE* section_map() {
    if (ACF_NAME_TREE* map = acf_str_section_type_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_str_section_type_map, ACF_LOOKUP_MAP_SECTION, "ACF_STR_SECTION_TYPE_MAP",
                        [](ACF_NAME_TREE& map) {
                            for (int s = 1; s <= ACF_SECTION_COUNT; ++s)
                                if (const char* k = acf_table_string(acf_section_names[s])) map.insert(k, s);
                            map.finish();
                        });
}

const ACF_NAME_TREE* section_user_name_map() {
    if (ACF_NAME_TREE* map = acf_user_string_to_section_type_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_user_string_to_section_type_map, ACF_LOOKUP_MAP_SECTION_USER_NAME,
                        "ACF_USER_STRING_TO_SECTION_TYPE_MAP", [](ACF_NAME_TREE& map) {
                            // The column outranks the section number: a user name of section 7
                            // beats the same text as alternate name of section 2, because the
                            // whole first column is inserted before the second.
                            for (const uint32_t* column :
                                 {acf_section_user_names, acf_section_alternate_names, acf_section_names})
                                for (int s = 1; s <= ACF_SECTION_COUNT; ++s) {
                                    const char* text = acf_table_string(column[s]);
                                    if (nonempty(text)) map.insert(text, s);
                                }
                            map.finish();
                        });
}

// Pointers to the rows of a constant table, in table order.
template <class ROW, class AT_END>
HEAP_VECTOR<const ROW*> row_pointers(const ROW* table, AT_END at_end) {
    HEAP_VECTOR<const ROW*> rows;
    // The table must end with a row that at_end accepts; that row is not included. The pointers
    // refer to the table itself, so no row is copied.
    for (const ROW* row = table; !at_end(row); ++row) rows.push_back(row);
    return rows;
}

const SECTION_INDEX* section_index() {
    if (SECTION_INDEX* map = acf_section_semantic_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_section_semantic_map, ACF_LOOKUP_MAP_SECTION_ROWS, "ACF_SECTION_SEMANTIC_MAP",
                        [](SECTION_INDEX& map) {
                            auto rows = row_pointers(acf_section_semantic_table, [](const ACF_SECTION_SEMANTIC_INFO* r) {
                                return r->section == ACF_SECTION_TYPE_NONE;
                            });
                            // Section numbers run from 0 to ACF_SECTION_COUNT, hence one key more
                            // than the count. The local vector may go afterwards, since build
                            // copies the pointers.
                            map.build(rows.data(), rows.size(), ACF_SECTION_COUNT + 1,
                                      [&rows](std::size_t i) { return static_cast<int>(rows[i]->section); });
                        });
}

const VARIABLE_INDEX* variable_index() {
    if (VARIABLE_INDEX* map = acf_variable_semantic_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(
        s_mutex, acf_variable_semantic_map, ACF_LOOKUP_MAP_VARIABLE_ROWS, "ACF_VARIABLE_SEMANTIC_MAP",
        [](VARIABLE_INDEX& map) {
            auto rows = row_pointers(acf_variable_semantic_table, [](const ACF_VARIABLE_SEMANTIC_INFO* r) {
                return r->variable == ACF_VARIABLE_TYPE_NONE;
            });
            // One key more than the count, as variable numbers are used directly as keys and
            // number 0 has a place too.
            map.build(rows.data(), rows.size(), ACF_VARIABLE_COUNT + 1,
                      [&rows](std::size_t i) { return static_cast<int>(rows[i]->variable); });
        });
}

const FILE_CATEGORY_INDEX* file_category_index() {
    if (FILE_CATEGORY_INDEX* map = acf_variable_file_category_semantic_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_variable_file_category_semantic_map, ACF_LOOKUP_MAP_FILE_CATEGORY_ROWS,
                        "ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_MAP", [](FILE_CATEGORY_INDEX& map) {
                            HEAP_VECTOR<const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO*> rows;
                            rows.reserve(ACF_FILE_CATEGORY_ROW_COUNT);
                            // This table is walked by its row count and not up to an end row,
                            // unlike the section and variable tables.
                            for (int i = 0; i < ACF_FILE_CATEGORY_ROW_COUNT; ++i)
                                rows.push_back(&acf_variable_file_category_semantic_table[i]);
                            map.build(rows.data(), rows.size(), ACF_VARIABLE_COUNT + 1,
                                      [&rows](std::size_t i) { return static_cast<int>(rows[i]->variable); });
                        });
}

// The rename build resolves each row's variable through the user-name map,
// whose mutex it may take while holding its own.
const RENAME_INDEX* rename_index() {
    // Lock order is the rename mutex first, then that of the user names. The user-name fill must
    // therefore never come to need this map, or two threads could wait for each other.
    if (RENAME_INDEX* map = acf_variable_rename_map.load(std::memory_order_acquire)) return map;
    static ACF_TABLE_MUTEX s_mutex;
    return build_locked(s_mutex, acf_variable_rename_map, ACF_LOOKUP_MAP_RENAME, "ACF_VARIABLE_RENAME_MAP",
                        [](RENAME_INDEX& map) {
                            HEAP_VECTOR<const ACF_RENAME_STRUCT_INFO*> records;
                            HEAP_VECTOR<int> keys;
                            for (const ACF_VALUE_RENAME_ROW* row = acf_value_rename_table;
                                 row->variable_name != ACF_NULL_TEXT; ++row) {
                                // Each record is allocated on its own and reachable solely through
                                // the index, so the index must keep every one of them for the
                                // release to free.
                                ACF_RENAME_STRUCT_INFO* info =
                                    acf_table_heap_new<ACF_RENAME_STRUCT_INFO>("ACF_RENAME_STRUCT_INFO");
                                info->old_value = acf_table_string(row->old_value);
                                info->new_value = acf_table_string(row->new_value);
                                records.push_back(info);
                                // Rows may name their variable by any text the user-name map
                                // knows, old names included. An unknown name gives key 0, so its
                                // record still lands in the index and is freed with the rest.
                                keys.push_back(acf_user_name_to_variable_type_enum(
                                    acf_table_string(row->variable_name)));
                            }
                            map.build(records.data(), records.size(), ACF_VARIABLE_COUNT + 1,
                                      [&keys](std::size_t i) { return keys[i]; });
                        });
}

}  // namespace

// ---- comparisons -----------------------------------------------------------------

bool STL_CASE_INSENSITIVE_LESS::operator()(const char* a, const char* b) const {
    // Null orders before any text and two nulls are equal, which keeps this a strict ordering that
    // sorted containers can use.
    if (!a || !b) return !a && b;
    return fold_compare(a, b) < 0;
}

// Uses the same folding as the comparison, so texts that differ only in ASCII case hash alike. The
// text must not be null.
uint32_t STL_CASE_INSENSITIVE_HASH_COMPARE::hash(const char* text) {
    std::size_t length = 0;
    return fold_hash(text, &length);
}

// ---- row access of the context queries ------------------------------------------------

ACF_ROW_SPAN<ACF_SECTION_SEMANTIC_INFO> acf_section_rows(ACF_SECTION_TYPE_ENUM section) {
    // The first call builds the index, later ones just load its pointer. A section without rows
    // gives an empty span; the span is valid until the maps are released.
    const SECTION_INDEX* map = section_index();
    VX_ASSERT_TEXT(map != nullptr, "acf_section_semantic_map != NULL");
    return map->rows(section);
}

ACF_ROW_SPAN<ACF_VARIABLE_SEMANTIC_INFO> acf_variable_rows(ACF_VARIABLE_TYPE_ENUM variable) {
    const VARIABLE_INDEX* map = variable_index();
    VX_ASSERT_TEXT(map != nullptr, "acf_variable_semantic_map != NULL");
    return map->rows(variable);
}

ACF_ROW_SPAN<ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO> acf_file_category_rows(ACF_VARIABLE_TYPE_ENUM variable) {
    const FILE_CATEGORY_INDEX* map = file_category_index();
    VX_ASSERT_TEXT(map != nullptr, "acf_variable_file_category_semantic_map != NULL");
    return map->rows(variable);
}

// ---- text lookups ------------------------------------------------------------------------

ACF_ENUM_VALUE_ENUM acf_string_to_enum_type_enum(const char* text) {
    // Null and empty texts are answered before the map is touched, so they do not trigger its
    // build.
    if (!nonempty(text)) return ACF_ENUM_VALUE_NONE;
    return static_cast<ACF_ENUM_VALUE_ENUM>(enum_value_map()->find(text));
}
// Names and user strings share one map, so this and the two functions below give the same answer
// for the same text.
ACF_ENUM_VALUE_ENUM acf_string_to_enum_type(const char* text) { return acf_string_to_enum_type_enum(text); }
ACF_ENUM_VALUE_ENUM acf_user_string_to_enum_type(const char* text) { return acf_string_to_enum_type_enum(text); }
ACF_ENUM_VALUE_ENUM acf_user_string_to_enum_type_enum(const char* text) { return acf_string_to_enum_type_enum(text); }

ACF_VARIABLE_TYPE_ENUM acf_string_to_variable_type_enum(const char* keyword) {
    const ACF_NAME_HASH* map = variable_map();
    VX_ASSERT_TEXT(map != nullptr, "acf_str_variable_map != NULL");
    // The null test protects the hash, which reads the text at once. The map is built even for a
    // null keyword, as it is fetched first.
    return static_cast<ACF_VARIABLE_TYPE_ENUM>(keyword ? map->find(keyword) : 0);
}
ACF_VARIABLE_TYPE_ENUM acf_string_to_variable_type(const char* keyword) {
    return acf_string_to_variable_type_enum(keyword);
}

// Broader than acf_string_to_variable_type_enum, which knows the keywords alone: this also takes
// user names, old names and UI names. The rename build depends on it to find its keys.
ACF_VARIABLE_TYPE_ENUM acf_user_name_to_variable_type_enum(const char* name) {
    const ACF_NAME_HASH* map = user_name_map();
    VX_ASSERT_TEXT(map != nullptr, "acf_user_name_variable_map != NULL");
    return static_cast<ACF_VARIABLE_TYPE_ENUM>(name ? map->find(name) : 0);
}
ACF_VARIABLE_TYPE_ENUM acf_user_name_to_variable_type(const char* name) {
    return acf_user_name_to_variable_type_enum(name);
}

ACF_SECTION_TYPE_ENUM acf_string_to_section_type_enum(const char* keyword) {
    if (!keyword) return ACF_SECTION_TYPE_NONE;
    return static_cast<ACF_SECTION_TYPE_ENUM>(section_map()->find(keyword));
}
ACF_SECTION_TYPE_ENUM acf_string_to_section_type(const char* keyword) {
    return acf_string_to_section_type_enum(keyword);
}

ACF_SECTION_TYPE_ENUM acf_user_string_to_section_type(const char* name) {
    // A null name returns before the map is built. Otherwise user names, alternate names and
    // keywords are all accepted, in that precedence.
    if (!name) return ACF_SECTION_TYPE_NONE;
    const ACF_NAME_TREE* map = section_user_name_map();
    VX_ASSERT_TEXT(map != nullptr, "acf_user_string_to_section_type_map != NULL");
    return static_cast<ACF_SECTION_TYPE_ENUM>(map->find(name));
}

ACF_ENUM_VALUE_ENUM acf_variable_ui_string_to_enum(ACF_VARIABLE_TYPE_ENUM variable, const char* text, bool fallback) {
    if (!text) return ACF_ENUM_VALUE_NONE;
    // Scans the table up to its end row; the first row that has both the variable and the caption
    // decides, so the same caption can mean different values for different variables.
    for (const ACF_VALUE_UI_STRING_INFO* row = acf_value_ui_string_table; row->variable != ACF_VARIABLE_TYPE_NONE;
         ++row)
        if (row->variable == variable && gen_strcmp(acf_table_string(row->caption), text) == 0) return row->value;
    // The fallback takes any enum name or user string and does not check that the value belongs to
    // this variable.
    return fallback ? acf_string_to_enum_type_enum(text) : ACF_ENUM_VALUE_NONE;
}

const char* acf_convert_old_value_to_new(ACF_VARIABLE_TYPE_ENUM variable, const char* value,
                                         DEV_FAMILY_ENUM /*family*/) {
    const RENAME_INDEX* map = rename_index();
    if (!map || variable == ACF_VARIABLE_TYPE_NONE || !value) return nullptr;
    // Rows come in table order, so the first match wins. The new value is not looked up again:
    // with rows A to B and B to C, the value A gives B. Null means that no renaming applies.
    for (const ACF_RENAME_STRUCT_INFO* info : map->rows(variable))
        if (gen_stricmp(info->old_value, value) == 0) return info->new_value;
    return nullptr;
}

bool acf_is_tcl_set_command(const char* word, bool* is_variable_specific) {
    if (!word) return false;
    if (!acf_tcl_set_command_map) {
        acf_tcl_set_command_map = acf_table_heap_new<TCL_SET_COMMAND_MAP>("ACF_TCL_SET_COMMAND_MAP");
        g_build_counts[ACF_LOOKUP_MAP_TCL_SET_COMMAND].fetch_add(1, std::memory_order_relaxed);
    }
    VX_ASSERT_TEXT(acf_tcl_set_command_map != nullptr, "acf_tcl_set_command_map != NULL");
    bool scratch = false;
    // The scratch flag lets callers pass null when they want just the answer. A null word has
    // already returned by now, leaving the caller's flag untouched.
    bool& flag = is_variable_specific ? *is_variable_specific : scratch;
    // The map is a cache of words accepted before, keyed by exact spelling, so each spelling of a
    // command gets its own entry.
    auto it = acf_tcl_set_command_map->find(word);
    if (it != acf_tcl_set_command_map->end()) {
        flag = it->second;
        return true;
    }
    // Set before the word is known to be a command, so it also stays true for a rejected word;
    // callers should read it only beside a true answer.
    flag = true;
    bool answer = false;
    if (gen_stricmp(word, "set_global_assignment") == 0 || gen_stricmp(word, "set_instance_assignment") == 0 ||
        gen_stricmp(word, "set_parameter") == 0) {
        // These three general commands clear the flag, while commands found in the table keep it
        // true.
        answer = true;
        flag = false;
    } else {
        // A row with an empty command text ends the table.
        for (const ACF_TCL_SET_COMMAND_ROW* row = acf_tcl_set_command_table; *acf_table_string(row->command); ++row)
            if (gen_stricmp(acf_table_string(row->command), word) == 0) answer = true;
    }
    // Rejected words are not remembered, so they go through the comparisons again on every call.
    // This keeps arbitrary words from growing the map.
    if (answer) acf_tcl_set_command_map->emplace(word, flag);
    return answer;
}

bool acf_is_obsolete_name(const char* name) { return acf_is_obsolete_assignment_name(name); }

const ACF_FEATURE_TO_TRAIT_MAP* acf_get_feature_to_trait_map() {
    if (!acf_feature_to_trait_map) {
        acf_feature_to_trait_map = acf_table_heap_new<ACF_FEATURE_TO_TRAIT_MAP>("ACF_FEATURE_TO_TRAIT_MAP");
        // The row whose feature is ACF_FEATURE_TYPE_LAST ends the table and is not entered.
        for (const ACF_FEATURE_TRAIT_ROW* row = acf_feature_trait_table; row->feature != ACF_FEATURE_TYPE_LAST; ++row)
            acf_feature_to_trait_map->emplace(row->feature, row->trait);
        g_build_counts[ACF_LOOKUP_MAP_FEATURE_TO_TRAIT].fetch_add(1, std::memory_order_relaxed);
    }
    VX_ASSERT_TEXT(acf_feature_to_trait_map != nullptr, "acf_feature_to_trait_map != NULL");
    return acf_feature_to_trait_map;
}

// ---- release ---------------------------------------------------------------------------

ACF_LOAD_TIME_CODE void acf_delete_lookup_maps() {
    // Each slot is set to null as its map is taken out, so a later lookup builds afresh. Spans and
    // map pointers handed out before die here, and readers hold no lock, so no lookup may be
    // running.
    acf_table_heap_delete(acf_str_variable_map.exchange(nullptr));
    acf_table_heap_delete(acf_user_name_variable_map.exchange(nullptr));
    if (RENAME_INDEX* renames = acf_variable_rename_map.exchange(nullptr)) {
        // The records go before the index, which holds the sole list of them. The cast is needed
        // because the index stores pointers to const rows.
        for (const ACF_RENAME_STRUCT_INFO* info : renames->all())
            acf_table_heap_delete(const_cast<ACF_RENAME_STRUCT_INFO*>(info));
        acf_table_heap_delete(renames);
    }
    acf_table_heap_delete(acf_section_semantic_map.exchange(nullptr));
    acf_table_heap_delete(acf_variable_semantic_map.exchange(nullptr));
    acf_table_heap_delete(acf_variable_file_category_semantic_map.exchange(nullptr));
    acf_table_heap_delete(acf_user_string_to_section_type_map.exchange(nullptr));
    acf_table_heap_delete(acf_str_enum_value_map.exchange(nullptr));
    acf_table_heap_delete(acf_feature_to_trait_map);
    acf_feature_to_trait_map = nullptr;
    acf_table_heap_delete(acf_str_section_type_map.exchange(nullptr));
    acf_table_heap_delete(acf_tcl_set_command_map);
    acf_tcl_set_command_map = nullptr;
    acf_table_release_skipped_family_flags();
    // Last the general string pool: cleared, destroyed and forgotten.
    acf_delete_general_string_pool();
}

ACF_LOAD_TIME_CODE void acf_table_release_lazy_tables() { acf_delete_lookup_maps(); }

// ---- life-cycle probes -------------------------------------------------------------------

const void* acf_lookup_map_pointer(ACF_LOOKUP_MAP map) {
    // Reports the present pointer without building anything: null before first use and after a
    // release.
    switch (map) {
        case ACF_LOOKUP_MAP_ENUM_VALUE: return acf_str_enum_value_map.load();
        case ACF_LOOKUP_MAP_VARIABLE: return acf_str_variable_map.load();
        case ACF_LOOKUP_MAP_USER_NAME: return acf_user_name_variable_map.load();
        case ACF_LOOKUP_MAP_SECTION: return acf_str_section_type_map.load();
        case ACF_LOOKUP_MAP_SECTION_USER_NAME: return acf_user_string_to_section_type_map.load();
        case ACF_LOOKUP_MAP_SECTION_ROWS: return acf_section_semantic_map.load();
        case ACF_LOOKUP_MAP_VARIABLE_ROWS: return acf_variable_semantic_map.load();
        case ACF_LOOKUP_MAP_FILE_CATEGORY_ROWS: return acf_variable_file_category_semantic_map.load();
        case ACF_LOOKUP_MAP_RENAME: return acf_variable_rename_map.load();
        case ACF_LOOKUP_MAP_FEATURE_TO_TRAIT: return acf_feature_to_trait_map;
        case ACF_LOOKUP_MAP_TCL_SET_COMMAND: return acf_tcl_set_command_map;
        default: return nullptr;
    }
}

long acf_lookup_map_build_count(ACF_LOOKUP_MAP map) {
    // The range test guards the array index; a value outside the enumeration counts as 0 builds.
    return map >= 0 && map < ACF_LOOKUP_MAP_COUNT ? g_build_counts[map].load() : 0;
}

void acf_build_locked_lookup_maps() {
    enum_value_map();
    variable_map();
    // Built ahead of the rename map, which then finds the user names ready and need not take a
    // second mutex inside its own build.
    user_name_map();
    section_map();
    section_user_name_map();
    section_index();
    variable_index();
    file_category_index();
    // The feature and Tcl command maps are not among these; they are still created by their first
    // lookup.
    rename_index();
}
