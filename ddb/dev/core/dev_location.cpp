// DEV_LOCATION: coordinates by kind in a flat vector, by name in a hash.
#include "dev_location.h"

#include "dev_basic_info.h"
#include "diagpost.h"

namespace {

// The size hint of the name table.
const uint32_t k_name_hint = 48;
const DEV_LOCATION_DESC_INT_DATA_ENUM k_kind_key = static_cast<DEV_LOCATION_DESC_INT_DATA_ENUM>(0);
const DEV_LOCATION_DESC_STRING_DATA_ENUM k_name_key = static_cast<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0);

// The kind of a descriptor, checked; for the generic kind also its name.
DEV_LOCATION_ENUM kind_of(const DEV_LOCATION_DESC* desc) {
    // The key has to be valid before it is read, and the kind has to be in range before get and
    // set use it as an index into m_locations, which has DEV_LOCATION_MAX entries.
    VX_ASSERT_TEXT(desc->is_valid_int_enum(k_kind_key), "this->is_valid_int_enum(key)");
    const int kind = desc->get_int_data(k_kind_key);
    VX_ASSERT_TEXT(kind > DEV_LOCATION_INVALID && kind < DEV_LOCATION_MAX,
                   "loc_enum != DEV_LOCATION_INVALID && loc_enum < DEV_LOCATION_MAX");
    if (kind == DEV_LOCATION_GENERIC)
        VX_ASSERT_TEXT(desc->is_valid_string_enum(k_name_key), "this->is_valid_string_enum(key)");
    return static_cast<DEV_LOCATION_ENUM>(kind);
}

// Called for generic descriptors after kind_of has checked the name key. The text is taken by
// length, not up to a terminator.
std::string name_of(const DEV_LOCATION_DESC* desc) {
    const DEV_STRING& name = desc->get_string_data(k_name_key);
    return std::string(name.data(), name.size());
}

}  // namespace

DEV_LOCATION::DEV_LOCATION() : m_locations(DEV_LOCATION_MAX, -1) {}

DEV_LOCATION::DEV_LOCATION(const DEV_LOCATION& other)
    : m_locations(other.m_locations),
      m_locations_by_string(other.m_locations_by_string ? new NAMES(*other.m_locations_by_string) : nullptr) {}

// The name table is copied into a local before either member changes, so an exception from that
// copy leaves this object as it was.
DEV_LOCATION& DEV_LOCATION::operator=(const DEV_LOCATION& other) {
    if (this == &other) return *this;
    std::unique_ptr<NAMES> names(other.m_locations_by_string ? new NAMES(*other.m_locations_by_string) : nullptr);
    m_locations = other.m_locations;
    m_locations_by_string = std::move(names);
    return *this;
}

DEV_LOCATION::~DEV_LOCATION() = default;

// For writers: it makes the table when there is none. Readers test the pointer themselves, so a
// lookup does not create a table.
DEV_LOCATION::NAMES& DEV_LOCATION::names() {
    if (!m_locations_by_string) m_locations_by_string.reset(new NAMES(k_name_hint));
    return *m_locations_by_string;
}

// The table object, once made, is kept and emptied. A location can therefore hold an empty table
// where a new one holds null; operator== treats the two as equal.
void DEV_LOCATION::reset() {
    COORDINATES(DEV_LOCATION_MAX, -1).swap(m_locations);
    if (m_locations_by_string && !m_locations_by_string->empty()) m_locations_by_string->clear();
}

void DEV_LOCATION::reset(const DEV_ELEMENT_DESC* element) {
    VX_ASSERT_TEXT(element != nullptr, "element != NULL");
    for (const DEV_LOCATION_DESC* desc : element->get_location_descs()) set(desc, -1);
}

// The new entry starts at -1, the value get_by_string gives for an absent name, so reads do not
// change until the caller assigns through the reference.
int& DEV_LOCATION::operator[](const std::string& name) {
    NAMES& table = names();
    auto it = table.find(name);
    if (it != table.end()) return it.get_value();
    return table.insert(name, -1).first.get_value();
}

int DEV_LOCATION::get_by_string(const std::string& name) const {
    if (!m_locations_by_string) return -1;
    auto it = m_locations_by_string->find(name);
    return it == m_locations_by_string->end() ? -1 : it.get_value();
}

int DEV_LOCATION::get(const DEV_LOCATION_DESC* desc) const {
    const DEV_LOCATION_ENUM kind = kind_of(desc);
    if (kind == DEV_LOCATION_GENERIC) return get_by_string(name_of(desc));
    return m_locations[kind];
}

// A generic descriptor enters its name when it is absent, even if the value is -1.
void DEV_LOCATION::set(const DEV_LOCATION_DESC* desc, int value) {
    const DEV_LOCATION_ENUM kind = kind_of(desc);
    if (kind == DEV_LOCATION_GENERIC) {
        (*this)[name_of(desc)] = value;
        return;
    }
    m_locations[kind] = value;
}

void DEV_LOCATION::erase(const std::string& name) {
    if (!m_locations_by_string) return;
    auto it = m_locations_by_string->find(name);
    if (it != m_locations_by_string->end() && it.get_value() != -1) it.get_value() = -1;
}

bool DEV_LOCATION::location_exists(const std::string& name) const { return get_by_string(name) != -1; }

// A name held at -1 still counts as an entry here, so it differs from an absent name although
// get_by_string returns -1 for both.
bool DEV_LOCATION::operator==(const DEV_LOCATION& other) const {
    if (m_locations != other.m_locations) return false;
    const uint32_t mine = m_locations_by_string ? m_locations_by_string->size() : 0;
    const uint32_t theirs = other.m_locations_by_string ? other.m_locations_by_string->size() : 0;
    if (mine != theirs) return false;
    // Must come before the loop, since a count of 0 may mean a null table. Past this line both
    // counts are equal and above 0, so both tables exist.
    if (theirs == 0) return true;
    // Names are unique keys, so equal counts plus a one-way lookup prove equality. With {A:1, B:2}
    // here and {A:1, C:2} there, the counts match at 2 but C is not found, and the result is
    // false.
    for (auto it = other.m_locations_by_string->begin(); it != other.m_locations_by_string->end(); ++it) {
        auto found = m_locations_by_string->find(it.get_key());
        if (found == m_locations_by_string->end() || found.get_value() != it.get_value()) return false;
    }
    return true;
}
