// The device's coordinate and UID maps, its port queries and the map of
// ports to their RPI muxes (read from the port-to-RPI-mux text file).
#include <cstring>
#include <sstream>

#include "dbcm_device.h"
#include "filepaths.h"
#include "diagpost.h"

namespace {
// Every port path of the top block begins with "fpga/".
constexpr std::size_t PREFIX_LENGTH = 5;
}  // namespace

// ---- coordinates and UIDs --------------------------------------------------

bool DBCM_DEVICE::add_uid_mapping(const BCM_SYMBOL& uid, int x, int y, int z) {
    const unsigned key = DBCM_COORDINATE::pack(x, y, z);
    if (m_coordinate_to_intent_instance_map.contains(key)) VX_INTERNAL_ERRORF("Mapping already exists for %s", uid.cname());
    const BCM_HPATH* node = m_root.get_element(uid);
    if (!node) VX_INTERNAL_ERRORF("UID %s is not a top-level instance", uid.cname());
    DBCM_INTENT_INSTANCE* instance = get_intent_instance(node);
    m_coordinate_to_intent_instance_map.insert(key, instance);
    m_uid_to_coordinate_map.insert(uid, key);
    return true;
}

GEN_COORD DBCM_DEVICE::get_uid_mapping(const BCM_SYMBOL& uid) const {
    auto it = m_uid_to_coordinate_map.find(uid);
    if (it.is_end()) VX_INTERNAL_ERRORF("Could not find coordinates for %s", uid.cname());
    return DBCM_COORDINATE::unpack(it.get_value());
}

DBCM_INTENT_INSTANCE* DBCM_DEVICE::get_instance(int x, int y, int z) const {
    auto it = m_coordinate_to_intent_instance_map.find(DBCM_COORDINATE::pack(x, y, z));
    if (it.is_end()) VX_INTERNAL_ERRORF("Could not find intent instance at (%d,%d,%d)", x, y, z);
    return it.get_value();
}

bool DBCM_DEVICE::instance_exists(int x, int y, int z) const {
    return m_coordinate_to_intent_instance_map.contains(DBCM_COORDINATE::pack(x, y, z));
}

// ---- ports -----------------------------------------------------------------

VGL::UID32 DBCM_DEVICE::get_port_id(const BCM_HPATH* path, const BCM_SYMBOL& port) const {
    VX_ASSERT(path != NULL);
    return m_top_block->get_port_id_by_path(path->get_path("/", false), port.cname(), m_ihc_factory);
}

bool DBCM_DEVICE::port_exists(const BCM_HPATH* path, const BCM_SYMBOL& port) const {
    return path && m_top_block->path_to_port_exists(path->get_path("/", false), port.cname());
}

std::string DBCM_DEVICE::get_port_name(VGL::UID32 id) const { return m_top_block->get_port_name(id, m_ihc_factory); }

bool DBCM_DEVICE::is_top_level_port(const BCM_SYMBOL& port, const BCM_SYMBOL& intent) const {
    const DBCM_INTENT* bcm_intent = get_intent(intent);
    VX_ASSERT(bcm_intent != NULL);
    return bcm_intent->get_ihc_block()->does_port_exist_in_block(port.cname());
}

BCM_HPATH* DBCM_DEVICE::get_port_path(VGL::UID32 id) const {
    const std::string port_path_name = m_top_block->get_path_by_port_id(id, m_ihc_factory);
    VX_ASSERT(strncmp(port_path_name.c_str(), "fpga/", PREFIX_LENGTH) == 0);
    const std::string rest = port_path_name.substr(PREFIX_LENGTH);
    const std::size_t last = rest.rfind('/');
    return get_path(last == std::string::npos ? rest : rest.substr(0, last));
}

void DBCM_DEVICE::load_full_path(VGL::UID32 id, std::string& port_path_name) const {
    port_path_name = m_top_block->get_path_by_port_id(id, m_ihc_factory);
    VX_ASSERT(strncmp(port_path_name.c_str(), "fpga/", PREFIX_LENGTH) == 0);
    port_path_name = port_path_name.substr(PREFIX_LENGTH);
}

int DBCM_DEVICE::get_unique_id_relative_to_subpath(VGL::UID32 id, unsigned levels) const {
    return m_top_block->get_unique_port_id_relative_to_subpath(id, levels);
}

// ---- RPI muxes -------------------------------------------------------------

void DBCM_DEVICE::get_rpi_mux_and_signal_name(VGL::UID32 id, std::string& mux, std::string& signal) const {
    auto it = m_port_to_rpi_mux_map.find(id);
    VX_ASSERT_TEXT(it != m_port_to_rpi_mux_map.end(), "port does not have RPI mux");
    const std::string& path = it->second;
    VX_ASSERT(! path.empty());
    const std::size_t colon = path.find(':');
    mux = colon == std::string::npos ? path : path.substr(0, colon);
    signal = colon == std::string::npos ? path : path.substr(colon + 1);
}

// One record a line: two words the model does not use, the mux and signal
// text, and "<block path>:<port>". Short lines and lines naming no node or
// port are skipped; a last line without line feed counts.
bool DBCM_DEVICE::create_port_to_rpi_mux_mapping(const char* path) {
    // A regular file only (a FIFO or a device would block or never end), and
    // no line beyond the bound.
    std::string text;
    if (!fio_read_whole_file(FIO_PATH(path), &text, FIO_MAX_LINE_BYTES, nullptr)) return false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string w1, w2, w3, w4;
        if (!(words >> w1 >> w2 >> w3 >> w4)) continue;
        const std::size_t colon = w4.find(':');
        const std::string block_path = colon == std::string::npos ? w4 : w4.substr(0, colon);
        const std::string port_name = colon == std::string::npos ? w4 : w4.substr(colon + 1);
        const BCM_HPATH* node = get_path(block_path);
        const BCM_SYMBOL port(port_name);
        if (port_exists(node, port)) m_port_to_rpi_mux_map[get_port_id(node, port)] = w3;
    }
    return !m_port_to_rpi_mux_map.empty();
}
