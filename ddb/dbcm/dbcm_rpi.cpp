#include "dbcm_rpi.h"

#include "diagpost.h"

void DBCM_RPI::port_error(const char* format, VGL::UID32 port) const {
    VX_ASSERT(m_device != NULL);
    const std::string name = m_device->get_port_name(port);
    const BCM_HPATH* port_path = m_device->get_port_path(port);
    VX_ASSERT(port_path != NULL);
    const std::string path = port_path->get_path("/", true);
    MSG_INTERNAL_ERROR::reportf_source(VX_MODULE_TAG, __FILE__, __LINE__, format, name.c_str(), path.c_str());
}

void DBCM_RPI::require_mux(VGL::UID32 port) const {
    VX_ASSERT(m_device != NULL);
    if (!m_device->has_rpi_mux(port)) port_error("Port %s on %s does not connect to an RPI mux", port);
}

// A port in the table has an RPI mux (a device never loses one, and a read
// chip is checked for it): the device is asked only about ports that are not,
// for the text of the refusal.
bool DBCM_RPI::get_rpi_bit(VGL::UID32 port) const {
    auto it = m_map.find(port);
    if (!it.is_end()) return it.get_value();
    require_mux(port);
    port_error("Port %s on %s does not have an RPI setting", port);
}

void DBCM_RPI::set_rpi_bit(VGL::UID32 port, bool bit) {
    auto it = m_map.find(port);
    if (it.is_end()) {
        require_mux(port);
        m_map.insert(port, bit);
        return;
    }
    // A held bit stays as it is: the same value is accepted, the other refused.
    if (it.get_value() != bit) port_error("Conflicting RPI bit settings for port %s on %s", port);
}

void DBCM_RPI::unset_rpi_bit(VGL::UID32 port) {
    if (m_map.erase(port)) return;
    require_mux(port);
    port_error("Port %s on %s does not have RPI setting", port);
}
