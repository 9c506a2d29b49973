// The pin-migration facade: every operation checks the body and forwards.
#include "dev_migration_info.h"

#include "diagpost.h"

namespace {
const char k_facade_source[] = "ddb/dev/dev_migration_info";
}  // namespace

// The body's destructor is virtual, so the concrete body is destroyed whole, and with it the
// package and pad data of the chain. Pointers obtained from get_pkg_info_of() or get_pad_info_of()
// end here too.
DEV_MIGRATION_INFO::~DEV_MIGRATION_INFO() {
    delete m_body;
    m_body = nullptr;
}

// The one check in front of every forwarding method; get_body() goes around it and may answer
// null.
const DEV_MIGRATION_INFO_BODY* DEV_MIGRATION_INFO::body() const {
    if (m_body == nullptr) MSG_INTERNAL_ERROR::report("this->m_body != 0", "DEV", k_facade_source, __LINE__);
    return m_body;
}

DEV_PART_ENUM DEV_MIGRATION_INFO::get_part_enum_of(unsigned part_id) const { return body()->get_part_enum_of(part_id); }
DEV_PKG_INFO* DEV_MIGRATION_INFO::get_pkg_info_of(unsigned part_id) const { return body()->get_pkg_info_of(part_id); }
DEV_PAD_INFO* DEV_MIGRATION_INFO::get_pad_info_of(unsigned part_id) const { return body()->get_pad_info_of(part_id); }
unsigned DEV_MIGRATION_INFO::get_number_of_migratable_parts() const { return body()->get_number_of_migratable_parts(); }
std::vector<DEV_PART_ENUM> DEV_MIGRATION_INFO::get_part_enum_list_in_migration_chain() const {
    return body()->get_part_enum_list_in_migration_chain();
}
unsigned DEV_MIGRATION_INFO::get_pin_mapping(unsigned part_id, unsigned pin_id) const {
    return body()->get_pin_mapping(part_id, pin_id);
}
// Answers false for an empty chain, while a missing body raises the internal error instead.
bool DEV_MIGRATION_INFO::is_initialized() const { return body()->is_initialized(); }
bool DEV_MIGRATION_INFO::has_nonsocket_migration() const { return body()->has_nonsocket_migration(); }
