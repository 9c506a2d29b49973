// DEV_PART_INFO: the guarded facade over a part's part information, and the
// loading of a part's part-information file (text or archive).
#include "dev_part_info.h"

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info_file.h"
#include "dev_path.h"
#include "dev_part_info_parser.h"
#include "diagpost.h"

namespace {

const char k_facade_source[] = "ddb/dev/dev_part_info";

[[noreturn]] void facade_error(const char* text) {
    MSG_INTERNAL_ERROR::report(text, "DEV", k_facade_source, __LINE__);
}

}  // namespace

DEV_PART_INFO::DEV_PART_INFO() : m_body(nullptr) {}

DEV_PART_INFO::DEV_PART_INFO(DEV_PART_INFO_BODY* body) : m_body(body) {
    if (body == nullptr) facade_error("body != NULL");
}

DEV_PART_INFO::~DEV_PART_INFO() { destroy_data(); }

void DEV_PART_INFO::destroy_data() {
    // Any body is freed, initialised or not (a failed read leaves none here,
    // but a caller's body may never have been initialised).
    if (m_body == nullptr) return;
    m_body->destroy_data();
    delete m_body;
    m_body = nullptr;
}

bool DEV_PART_INFO::is_initialized() const { return m_body != nullptr && m_body->is_initialized(); }

void DEV_PART_INFO::check_initialized() const {
    if (!is_initialized()) facade_error("is_initialized()");
}

bool DEV_PART_INFO::load_data(DEV_DEVICE* device, DEV_PART_ENUM part) {
    if (!dstr_is_valid_dev_part_enum(part)) facade_error("dstr_is_valid_dev_part_enum(part)");
    if (m_body != nullptr) facade_error("m_body == NULL");
    FIO_PATH path;
    if (!dev_find_part_info_file(part, &path)) {
        dev_debug_printf("PART_INFO file for %s not installed", dstr_get_debug_string(part));
        return false;
    }
    dev_debug_printf("Loading PART_INFO file: %s", path.fullpath().c_str());
    if (DEV_PATH::is_pdb_file(path)) {
        m_body = DEV_PART_INFO_BODY::load_from_pdb(path);
    } else {
        load_from_ascii(path);
    }
    if (m_body == nullptr) return false;
    m_body->set_part(part);
    m_body->set_device(device);
    return true;
}

void DEV_PART_INFO::load_from_ascii(const FIO_PATH& path) {
    if (m_body != nullptr) facade_error("m_body == NULL");
    // The body is installed only once the whole file has been read: a read
    // that fails leaves the facade without a body.
    DEV_PART_INFO_BODY* body = new DEV_PART_INFO_BODY();
    try {
        DEV_PART_INFO_PARSER parser(body);
        parser.parse(path);
    } catch (...) {
        delete body;
        throw;
    }
    body->set_initialized(true);
    m_body = body;
}

DEV_POWER_SUPPLY_DESC* DEV_PART_INFO::get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const {
    check_initialized();
    return m_body->get_power_supply_desc(supply);
}

void DEV_PART_INFO::add_power_supply(DEV_POWER_SUPPLY_DESC* desc) {
    check_initialized();
    m_body->add_power_supply(desc);
}

bool DEV_PART_INFO::is_valid_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) const {
    check_initialized();
    return m_body->is_valid_power_supply_enum(supply);
}

DEV_DEVICE* DEV_PART_INFO::get_device() const {
    check_initialized();
    return m_body->get_device();
}

DEV_PART_ENUM DEV_PART_INFO::get_part() const { return m_body != nullptr ? m_body->get_part() : DEV_PART_INVALID; }

DEV_PART_INFO_BODY* DEV_PART_INFO::get_body() const {
    check_initialized();
    return m_body;
}
