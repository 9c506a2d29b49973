// The facades of the basic data: descriptor facades own their bodies,
// DEV_BASIC_INFO owns its body and its two family views.
#include "dev_basic_info.h"

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_path.h"
#include "diagpost.h"

namespace {

const DEV_BASIC_INFO_ENUM_DATA_ENUM k_family_key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1);

}  // namespace

DEV_LOCATION_DESC::DEV_LOCATION_DESC(DEV_LOCATION_DESC_BODY* location) : m_body(location) {
    VX_ASSERT_TEXT(location != nullptr, "location != NULL");
}
DEV_LOCATION_DESC::~DEV_LOCATION_DESC() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

DEV_PORT_DESC::DEV_PORT_DESC(DEV_PORT_DESC_BODY* port) : m_body(port) {
    VX_ASSERT_TEXT(port != nullptr, "port != NULL");
}
DEV_PORT_DESC::~DEV_PORT_DESC() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

DEV_ELEMENT_DESC::DEV_ELEMENT_DESC(DEV_ELEMENT_DESC_BODY* element) : m_body(element) {
    VX_ASSERT_TEXT(element != nullptr, "element != NULL");
}
DEV_ELEMENT_DESC::~DEV_ELEMENT_DESC() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

DEV_FAMILY_ENUM DEV_BASIC_INFO_INTERNAL_FAMILY_VIEW::get_internal_family_enum() const {
    return m_basic_info->get_body()->get_internal_family_enum();
}

DEV_FAMILY_ENUM DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW::get_external_family_enum() const {
    return static_cast<DEV_FAMILY_ENUM>(m_basic_info->get_enum_data(k_family_key));
}

DEV_BASIC_INFO::DEV_BASIC_INFO(DEV_BASIC_INFO_BODY* body) : m_body(body) {
    VX_ASSERT_TEXT(body != nullptr, "body != NULL");
    m_internal_view = new DEV_BASIC_INFO_INTERNAL_FAMILY_VIEW(this);
    m_external_view = new DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW(this);
}

DEV_BASIC_INFO::~DEV_BASIC_INFO() noexcept(false) {
    delete m_internal_view;
    delete m_external_view;
    m_internal_view = nullptr;
    m_external_view = nullptr;
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

void DEV_BASIC_INFO::get_enum_data(DEV_BASIC_ENUM_DATA& data) const {
    data.set_data(m_body->get_enum_data(data.get_type()));
}

bool DEV_BASIC_INFO::load_data(const FIO_PATH* path) {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != NULL");
    const DEV_DEVICE_ENUM device = get_device_enum();
    const DEV_FAMILY_ENUM family = m_external_view->get_external_family_enum();
    FIO_PATH file;
    bool found = false;
    if (path != nullptr) {
        file = *path;
        found = FIO_FILE_SYSTEM::exists(file);
    } else if (device != DEV_DEVICE_GENERIC) {
        found = DEV_PATH::get_existing_device_file_path(device, "hdr", &file, nullptr);
    } else {
        found = DEV_PATH::get_existing_device_file_path(family, family, "hdr", &file, false, false, nullptr, nullptr);
    }
    if (!found) VX_INTERNAL_ERRORF("BASIC_INFO's HDR file %s not installed", file.fullpath().c_str());
    dev_debug_printf("Loading HDR file: %s", file.fullpath().c_str());
    if (gen_stricmp(file.extension().c_str(), "ddb") == 0) {
        // Read into a new body; the old one is replaced only when the read
        // succeeded, so a damaged archive leaves this facade as it was.
        DEV_BASIC_INFO_BODY* loaded = DEV_BASIC_INFO_BODY::load_hdr_from_pdb(file);
        if (loaded == nullptr) return false;
        delete m_body;
        m_body = loaded;
    } else {
        VX_ASSERT_TEXT(m_body != nullptr, "m_body != 0");
        m_body->read_hdr_file(file);
    }
    return m_body != nullptr;
}
