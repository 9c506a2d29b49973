// The facades of the pad information, the pads, the IO standard descriptors
// and the IO rules, and the loading of a device's PAD file (text or archive).
#include "dev_pad_info.h"

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_path.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

const char k_facade_source[] = "ddb/dev/dev_pad_info";

[[noreturn]] void facade_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_facade_source, __LINE__); }

}  // namespace

// A facade whose body never arrived (a failed archive read) is released
// quietly: an error raised in a destructor would end the process.
DEV_IO_STANDARD_DESC::DEV_IO_STANDARD_DESC() : m_body(nullptr) {}
DEV_IO_STANDARD_DESC::DEV_IO_STANDARD_DESC(DEV_IO_STANDARD_DESC_BODY* body) : m_body(body) {
    if (body == nullptr) facade_error("body != NULL");
}
DEV_IO_STANDARD_DESC::~DEV_IO_STANDARD_DESC() {
    delete m_body;
    m_body = nullptr;
}

DEV_IO_RULE::DEV_IO_RULE() : m_body(nullptr) {}
DEV_IO_RULE::DEV_IO_RULE(DEV_IO_RULE_BODY* body) : m_body(body) {
    if (body == nullptr) facade_error("body != NULL");
}
DEV_IO_RULE::~DEV_IO_RULE() {
    delete m_body;
    m_body = nullptr;
}

DEV_PAD::DEV_PAD() : m_body(nullptr) {}
DEV_PAD::DEV_PAD(DEV_PAD_BODY* body) : m_body(body) {
    if (body == nullptr) facade_error("body != NULL");
}
DEV_PAD::~DEV_PAD() {
    delete m_body;
    m_body = nullptr;
}

DEV_PAD_INFO::DEV_PAD_INFO(DEV_PAD_INFO_BODY* body) : m_body(body) {
    if (body == nullptr) facade_error("body != NULL");
}

DEV_PAD_INFO::~DEV_PAD_INFO() noexcept(false) {
    if (m_body == nullptr) facade_error("this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

void DEV_PAD_INFO::load_archive(const FIO_PATH& path) {
    // Read into a temporary: the facade keeps its body when the archive holds
    // none or the read fails, so that it is never left without one.
    DEV_PAD_INFO_BODY* body = DEV_PAD_INFO_BODY::load_pad_from_pdb(path);
    if (body == nullptr) return;
    body->set_device(m_body->get_device());
    delete m_body;
    m_body = body;
}

bool DEV_PAD_INFO::load_data(const FIO_PATH& path) {
    if (cfg_is_on("dev_load_pad_info_from_ascii", false)) {
        if (m_body == nullptr) return false;
        FIO_PATH text(path);
        text.extension("pad", "");
        m_body->read_pad_file(text);
        return true;
    }
    DEV_PAD_INFO_BODY* before = m_body;
    load_archive(path);
    return m_body != before;
}

namespace {

// The archive or text road of a file found by the device search.
template <class LOAD>
bool load_found(DEV_PAD_INFO_BODY*& body, const FIO_PATH& path, LOAD load_archive) {
    dev_debug_printf("Loading PAD file: %s", path.fullpath().c_str());
    if (!DEV_PATH::is_pdb_file(path)) {
        if (body == nullptr) facade_error("m_body != NULL");
        body->read_pad_file(path);
        return true;
    }
    DEV_PAD_INFO_BODY* before = body;
    load_archive(path);
    return body != before;
}

[[noreturn]] void not_installed(const FIO_PATH& path) {
    const std::string text = "PAD file " + path.fullpath() + " not installed";
    facade_error(text.c_str());
}

}  // namespace

bool DEV_PAD_INFO::load_data(DEV_DEVICE_ENUM device) {
    FIO_PATH path;
    if (!DEV_PATH::get_existing_device_file_path(device, "pad", &path, nullptr)) not_installed(path);
    return load_found(m_body, path, [this](const FIO_PATH& p) { load_archive(p); });
}

bool DEV_PAD_INFO::load_data(DEV_PART_ENUM part) {
    FIO_PATH path;
    if (!DEV_PATH::get_existing_device_file_path(part, "pad", &path, false, false)) not_installed(path);
    return load_found(m_body, path, [this](const FIO_PATH& p) { load_archive(p); });
}
