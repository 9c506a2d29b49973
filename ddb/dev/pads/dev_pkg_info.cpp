/*
 * Keeps hold of one package body and fills it from the installed package file of a part. The
 * constructor takes a body that must not be null, and the destructor empties and deletes it.
 * load_data either swaps in a body read from an archive or lets the present body read a text file.
 */
#include "dev_pkg_info.h"

#include "dev_debug.h"
#include "dev_path.h"
#include "diagpost.h"

namespace {
const char k_facade_source[] = "ddb/dev/dev_pkg_info";
[[noreturn]] void facade_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_facade_source, __LINE__); }
}  // namespace

DEV_PKG_INFO::DEV_PKG_INFO(DEV_PKG_INFO_BODY* body) : m_body(body) { VX_ASSERT_TEXT(body != nullptr, "body != NULL"); }

DEV_PKG_INFO::~DEV_PKG_INFO() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    m_body->destroy_data();
    delete m_body;
    m_body = nullptr;
}

bool DEV_PKG_INFO::load_data(DEV_PART_ENUM part) {
    FIO_PATH path;
    if (!DEV_PATH::get_existing_device_file_path(part, "pkg", &path, false, false)) {
        const std::string text = "PKG file " + path.fullpath() + " not installed";
        facade_error(text.c_str());
    }
    dev_debug_printf("Loading PKG file: %s", path.fullpath().c_str());
    if (DEV_PATH::is_pdb_file(path)) {
        // Read into a temporary: the present body stays when the archive holds
        // none or the read fails.
        DEV_PKG_INFO_BODY* body = DEV_PKG_INFO_BODY::load_pkg_from_pdb(path);
        if (body == nullptr) return false;
        if (m_body != nullptr) {
            // The device link is not in the archive, so it moves over before the old body goes.
            body->set_device(m_body->get_device());
            delete m_body;
        }
        m_body = body;
        return true;
    }
    if (m_body == nullptr) facade_error("m_body != NULL");
    m_body->read_pkg_file(path);
    return true;
}
