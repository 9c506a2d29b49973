// The timingdata stand-in: a hash of limits and the reader of their text.
#include "timingdata.h"

#include "filepaths.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Stands in the index field of limits that have no index, so both sorts share one hash. The
// integer functions and the reader refuse it as a real index.
constexpr int32_t MICRO_INDEX = INT32_MIN;

// A whole decimal number in [low, high], nothing around it.
bool parse_number(const std::string& text, long long low, long long high, int32_t* out) {
    // The longest 32-bit number, "-2147483648", has 11 characters; the bound also keeps strtoll()
    // far from overflow. As only digits may follow an optional '-', "+5", " 5" and "-" are
    // refused.
    if (text.empty() || text.size() > 12) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < low || v > high) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

// Gives each call a different number, so a changed stamp tells that a table may have changed.
uint64_t DTM_TIMING_INFO::new_stamp() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The stamp is left out, so the copy does not take over the other table's.
DTM_TIMING_INFO::DTM_TIMING_INFO(const DTM_TIMING_INFO& other)
    : m_tags(other.m_tags), m_slots(other.m_slots), m_count(other.m_count) {}

DTM_TIMING_INFO::DTM_TIMING_INFO(DTM_TIMING_INFO&& other) noexcept
    : m_tags(std::move(other.m_tags)), m_slots(std::move(other.m_slots)), m_count(other.m_count) {
    // A moved-from vector has no promised content, so the source is emptied explicitly. Tags,
    // slots and count must agree for it to work as an empty table, and its content has changed,
    // hence the new stamp.
    other.m_tags.clear();
    other.m_slots.clear();
    other.m_count = 0;
    other.m_stamp = new_stamp();
}

DTM_TIMING_INFO& DTM_TIMING_INFO::operator=(const DTM_TIMING_INFO& other) {
    if (this != &other) {
        m_tags = other.m_tags;
        m_slots = other.m_slots;
        m_count = other.m_count;
        m_stamp = new_stamp();
    }
    return *this;
}

DTM_TIMING_INFO& DTM_TIMING_INFO::operator=(DTM_TIMING_INFO&& other) noexcept {
    // Without this test a self-move would end with the table cleared.
    if (this != &other) {
        m_tags = std::move(other.m_tags);
        m_slots = std::move(other.m_slots);
        m_count = other.m_count;
        m_stamp = new_stamp();
        other.m_tags.clear();
        other.m_slots.clear();
        other.m_count = 0;
        other.m_stamp = new_stamp();
    }
    return *this;
}

// Linear probing over a power-of-two size. Tag 0 marks an empty slot, so tag_of() must not yield 0
// for a stored key. The loop ends because set() keeps at least half the slots empty; equal tags
// still need the key compared.
int32_t DTM_TIMING_INFO::find(const KEY& key) const {
    if (m_tags.empty()) return DTM_ILLEGAL_DELAY;
    const std::size_t hash = KEY_HASH()(key);
    const uint32_t tag = tag_of(hash);
    const std::size_t mask = m_tags.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t t = m_tags[i];
        if (t == 0) return DTM_ILLEGAL_DELAY;
        if (t == tag && m_slots[i].key == key) return m_slots[i].value;
    }
}

// Goes from 0 to 16 slots, then doubles. The keys are known to be distinct, so each entry just
// takes the first empty slot from its new home; tags are carried over and the count stays.
void DTM_TIMING_INFO::grow() {
    std::vector<uint32_t> old_tags;
    std::vector<SLOT> old_slots;
    old_tags.swap(m_tags);
    old_slots.swap(m_slots);
    const std::size_t size = old_tags.empty() ? 16 : old_tags.size() * 2;
    m_tags.assign(size, 0);
    m_slots.assign(size, SLOT{});
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < old_tags.size(); ++k) {
        if (!old_tags[k]) continue;
        std::size_t i = KEY_HASH()(old_slots[k].key) & mask;
        while (m_tags[i]) i = (i + 1) & mask;
        m_tags[i] = old_tags[k];
        m_slots[i] = old_slots[k];
    }
}

// Stores a limit, or removes it when the value is DTM_ILLEGAL_DELAY, which find() returns for a
// missing key. The stamp changes on each call, even if nothing is removed.
void DTM_TIMING_INFO::set(const KEY& key, int32_t value) {
    m_stamp = new_stamp();
    // Runs before the search, so the mask below is valid even for a new table. With 16 slots the
    // eighth entry still fits, and a call made with 8 stored grows the table to 32.
    if ((m_count + 1) * 2 > m_tags.size()) grow();
    const std::size_t hash = KEY_HASH()(key);
    const std::size_t mask = m_tags.size() - 1;
    std::size_t i = hash & mask;
    while (m_tags[i] && !(m_slots[i].key == key)) i = (i + 1) & mask;
    if (value != DTM_ILLEGAL_DELAY) {
        // Must look at the tag before it is set: overwriting an existing key does not raise the
        // count.
        if (!m_tags[i]) ++m_count;
        m_tags[i] = tag_of(hash);
        m_slots[i] = SLOT{key, value};
        return;
    }
    if (!m_tags[i]) return;
    // Removal: the entries after the hole that would no longer be found move back.
    m_tags[i] = 0;
    --m_count;
    for (std::size_t j = (i + 1) & mask; m_tags[j]; j = (j + 1) & mask) {
        const std::size_t home = KEY_HASH()(m_slots[j].key) & mask;
        // Tells whether the entry's home lies after the hole, going round the end, up to its
        // present slot. With the hole at 3, an entry at 4 whose home is 3 moves into it, and 4
        // becomes the hole; an entry at 5 with home 5 stays. With the hole at 15, one at 0 with
        // home 15 moves too.
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (between) continue;
        m_tags[i] = m_tags[j];
        m_slots[i] = m_slots[j];
        m_tags[j] = 0;
        i = j;
    }
}

int32_t DTM_TIMING_INFO::get_micro_node_delay(DTM_ENUM id, int32_t n0, int32_t n1, int32_t n2, int32_t n3,
                                              int32_t n4, int32_t n5, int32_t n6, int32_t n7, int32_t n8,
                                              int32_t n9) const {
    return find(KEY{id, MICRO_INDEX, {n0, n1, n2, n3, n4, n5, n6, n7, n8, n9}});
}

int32_t DTM_TIMING_INFO::get_integer_node_delay(DTM_ENUM id, int32_t index, int32_t n0, int32_t n1, int32_t n2,
                                                int32_t n3, int32_t n4, int32_t n5, int32_t n6, int32_t n7,
                                                int32_t n8, int32_t n9) const {
    // This index would otherwise reach the limits stored without one.
    if (index == MICRO_INDEX) return DTM_ILLEGAL_DELAY;
    return find(KEY{id, index, {n0, n1, n2, n3, n4, n5, n6, n7, n8, n9}});
}

void DTM_TIMING_INFO::set_micro_node_delay(DTM_ENUM id, const int32_t (&nodes)[DTM_NODE_COUNT], int32_t value) {
    KEY key{id, MICRO_INDEX, {}};
    std::memcpy(key.nodes, nodes, sizeof(key.nodes));
    set(key, value);
}

void DTM_TIMING_INFO::set_integer_node_delay(DTM_ENUM id, int32_t index, const int32_t (&nodes)[DTM_NODE_COUNT],
                                             int32_t value) {
    if (index == MICRO_INDEX) return;
    KEY key{id, index, {}};
    std::memcpy(key.nodes, nodes, sizeof(key.nodes));
    set(key, value);
}

DTM_TIMING_INFO* DTM_TIMING_INFO::read_file(const std::string& path, std::string* error) {
    // A regular file only: a FIFO or a device would block or never end.
    const std::string refusal = fio_read_refusal(FIO_PATH(path));
    if (!refusal.empty()) {
        *error = path + ":0: cannot read: " + refusal;
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ":0: cannot read: " + std::strerror(errno);
        return nullptr;
    }
    std::ostringstream text;
    // An empty file sets the fail bit of `text`, not the bad bit of `in`, so it goes on to give an
    // empty table.
    text << in.rdbuf();
    if (in.bad()) {
        *error = path + ":0: cannot read";
        return nullptr;
    }
    return read_text(text.str(), path, error);
}

// Stops at the first bad line; the partly filled table is then freed by `info`. A good line has
// three tabs, as in "7\t-\t3, 4\t120": id 7, no index, nodes 3 and 4, value 120.
DTM_TIMING_INFO* DTM_TIMING_INFO::read_text(const std::string& text, const std::string& name, std::string* error) {
    std::unique_ptr<DTM_TIMING_INFO> info(new DTM_TIMING_INFO());
    std::size_t from = 0;
    int line_no = 0;
    auto fail = [&](const std::string& what) {
        *error = name + ":" + std::to_string(line_no) + ": " + what;
        return nullptr;
    };
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        // A last line without a newline counts too; `from` then passes the end and stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        ++line_no;
        if (line.empty() || line[0] == '#') continue;
        std::string cells[4];
        std::size_t at = 0;
        int n = 0;
        // `n` ends as the number of tabs found, up to 4, so only 3 means exactly four cells.
        for (; n < 4; ++n) {
            const std::size_t tab = line.find('\t', at);
            cells[n] = line.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        if (n != 3) return fail("expected 4 cells: id, index or '-', nodes, value");
        // Nodes that are not given stay 0, so "3, 4" and "3, 4, 0" make the same key and the
        // second is refused as given twice.
        KEY key{0, MICRO_INDEX, {}};
        if (!parse_number(cells[0], 0, INT32_MAX, &key.id)) return fail("id '" + cells[0] + "' is not a number from 0");
        // The range starts one above INT32_MIN to keep MICRO_INDEX out; a "-" leaves that marker
        // in place.
        if (cells[1] != "-" && !parse_number(cells[1], INT32_MIN + 1LL, INT32_MAX, &key.index))
            return fail("index '" + cells[1] + "' is not '-' or a 32-bit number");
        int count = 0;
        std::size_t p = 0;
        for (;;) {
            const std::size_t comma = cells[2].find(", ", p);
            const std::string node = cells[2].substr(p, comma == std::string::npos ? std::string::npos : comma - p);
            // Checked before the node is stored, so an eleventh never writes past the array. An
            // empty cell fails as a node, so there is at least one.
            if (count == DTM_NODE_COUNT) return fail("more than 10 nodes");
            if (!parse_number(node, 0, INT32_MAX, &key.nodes[count]))
                return fail("node '" + node + "' is not a number from 0");
            ++count;
            if (comma == std::string::npos) break;
            p = comma + 2;
        }
        int32_t value;
        // The marker must be refused, as set() would take it for a removal.
        if (!parse_number(cells[3], INT32_MIN, INT32_MAX, &value) || value == DTM_ILLEGAL_DELAY)
            return fail("value '" + cells[3] + "' is not a 32-bit number other than the no-limit marker");
        // Has to come before set(), which would silently replace the earlier value.
        if (info->contains(key)) return fail("the limit is given twice");
        info->set(key, value);
    }
    return info.release();
}
