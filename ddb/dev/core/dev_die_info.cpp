// The die base classes: the set of disabled global identifiers and the casts
// that only the concrete dies answer.
#include "dev_die_info.h"

#include "diagpost.h"

// The set of disabled identifiers starts empty, which means that every identifier is enabled. The
// device is unknown until set_device() is called.
DEV_DIE_INFO_BODY::DEV_DIE_INFO_BODY() : m_device(nullptr) {}

DEV_DIE_INFO_BODY::~DEV_DIE_INFO_BODY() { m_device = nullptr; }

// A true answer says nothing about a given identifier; is_global_id_enabled() decides that.
bool DEV_DIE_INFO_BODY::may_have_global_ids_disabled(const DEV_ELEMENT_DESC*) const { return true; }
bool DEV_DIE_INFO_BODY::matches_pin_table_version(const char*) const { return false; }
bool DEV_DIE_INFO_BODY::write_data_to_pdb(const FIO_PATH&, DEV_DIE_INFO_TYPE_ENUM) { return false; }

// An identifier is disabled by being in the set. The class has no call that takes one out, so it
// stays disabled for the life of the body.
void DEV_DIE_INFO_BODY::add_to_list_of_disabled_global_ids(unsigned gid) {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    m_disabled_global_ids.insert(gid);
}

bool DEV_DIE_INFO_BODY::is_global_id_enabled(unsigned gid) const {
    // The size test only saves a lookup when nothing is disabled. With 7 in the set, 7 gives false
    // and 8 gives true.
    return m_disabled_global_ids.size() == 0 || !m_disabled_global_ids.contains(gid);
}

// A concrete die has to override the const and the non-const form, or one of them still answers
// null.
DYGR_DIE_INFO_BODY* DEV_DIE_INFO_BODY::cast_to_wrz_die_info() { return nullptr; }
const DYGR_DIE_INFO_BODY* DEV_DIE_INFO_BODY::cast_to_wrz_die_info() const { return nullptr; }
D7K_DIE_INFO_BODY* DEV_DIE_INFO_BODY::cast_to_7k_die_info() { return nullptr; }
const D7K_DIE_INFO_BODY* DEV_DIE_INFO_BODY::cast_to_7k_die_info() const { return nullptr; }

// The facade owns its body; the body's virtual destructor lets a derived body be deleted through
// the base pointer.
DEV_DIE_INFO::~DEV_DIE_INFO() {
    delete m_body;
    m_body = nullptr;
}

bool DEV_DIE_INFO::is_global_id_enabled(unsigned gid) const {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != 0");
    return m_body->is_global_id_enabled(gid);
}

bool DEV_DIE_INFO::may_have_global_ids_disabled(const DEV_ELEMENT_DESC* element) const {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != 0");
    return m_body->may_have_global_ids_disabled(element);
}

DYGR_DIE_INFO* DEV_DIE_INFO::cast_to_wrz_die_info() { return nullptr; }
const DYGR_DIE_INFO* DEV_DIE_INFO::cast_to_wrz_die_info() const { return nullptr; }
D7K_DIE_INFO* DEV_DIE_INFO::cast_to_7k_die_info() { return nullptr; }
const D7K_DIE_INFO* DEV_DIE_INFO::cast_to_7k_die_info() const { return nullptr; }
