// The routing-switch facades, the loader of a device's RSI file and the
// archive form of the routing-switch body.
#include <ctime>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_path.h"
#include "dev_pdb_archive.h"
#include "dev_routing_switch_info.h"
#include "diagpost.h"

// ---------------------------------------------------------------------------
// Record facades

DEV_ROUTING_GLOBAL_INFO::DEV_ROUTING_GLOBAL_INFO(DEV_ROUTING_GLOBAL_INFO_BODY* routing_global_info)
    : m_body(routing_global_info) {
    // Ownership passes to the facade here. A null body is refused at once, not at the first call
    // that would use it.
    VX_ASSERT(routing_global_info != NULL);
}
DEV_ROUTING_GLOBAL_INFO::~DEV_ROUTING_GLOBAL_INFO() noexcept(false) {
    VX_ASSERT(this->m_body != NULL);
    delete m_body;
    m_body = nullptr;
}

DEV_ROUTING_SWITCH_DESC::DEV_ROUTING_SWITCH_DESC(DEV_ROUTING_SWITCH_DESC_BODY* routing_switch) : m_body(routing_switch) {
    VX_ASSERT(routing_switch != NULL);
}
DEV_ROUTING_SWITCH_DESC::~DEV_ROUTING_SWITCH_DESC() noexcept(false) {
    VX_ASSERT(this->m_body != NULL);
    delete m_body;
    m_body = nullptr;
}

DEV_PASS_TREE_DESC::DEV_PASS_TREE_DESC(DEV_PASS_TREE_DESC_BODY* pass_tree) : m_body(pass_tree) {
    VX_ASSERT(pass_tree != NULL);
}
DEV_PASS_TREE_DESC::~DEV_PASS_TREE_DESC() noexcept(false) {
    VX_ASSERT(this->m_body != NULL);
    delete m_body;
    m_body = nullptr;
}

// ---------------------------------------------------------------------------
// DEV_ROUTING_SWITCH_INFO

DEV_ROUTING_SWITCH_INFO::DEV_ROUTING_SWITCH_INFO(DEV_ROUTING_SWITCH_INFO_BODY* body) : m_body(body) {
    VX_ASSERT(body != NULL);
}

// After a successful load_data this frees the loaded body; the one given to the constructor was
// freed during that load.
DEV_ROUTING_SWITCH_INFO::~DEV_ROUTING_SWITCH_INFO() noexcept(false) {
    VX_ASSERT(this->m_body != NULL);
    delete m_body;
    m_body = nullptr;
}

// Central check for the calls that need a body; get_body and is_data_loaded read the pointer
// directly and so tolerate null.
DEV_ROUTING_SWITCH_INFO_BODY* DEV_ROUTING_SWITCH_INFO::body() const {
    VX_ASSERT(m_body != NULL);
    return m_body;
}

void DEV_ROUTING_SWITCH_INFO::destroy_data() { body()->destroy_data(); }

bool DEV_ROUTING_SWITCH_INFO::load_data(DEV_DEVICE_ENUM device, const DEV_BASIC_INFO* basic_info) {
    VX_ASSERT(m_body != NULL);
    // The device is not compared: once loaded, a call for another device also answers true and
    // reads nothing. destroy_data clears the flag and so allows a new read.
    if (m_body->is_initialized()) return true;
    FIO_PATH path;
    if (!DEV_PATH::get_existing_device_file_path(device, "rsi", &path, basic_info))
        VX_INTERNAL_ERROR(("ROUTING_SWITCH_INFO's RSI file " + path.fullpath() + " not installed").c_str());
    dev_debug_printf("Loading RSI file: %s", path.fullpath().c_str());

    // Both forms are read into a new body, which replaces the old one only
    // when complete: a failed load leaves the facade as it was.
    DEV_ROUTING_SWITCH_INFO_BODY* loaded = nullptr;
    if (DEV_PATH::is_pdb_file(path)) {
        try {
            loaded = DEV_ROUTING_SWITCH_INFO_BODY::load_rsi_from_pdb(path);
        } catch (const PDB_DATABASE_EXCEPTION& e) {
            // Only a damaged archive is turned into a posted message and false. An
            // ERR_MSG_EXCEPTION passes through to the caller, with m_body still untouched.
            e.post();
            loaded = nullptr;
        }
        // Null also arrives without an exception, when the archive or its segment is missing.
        if (!loaded) return false;
    } else {
        loaded = new DEV_ROUTING_SWITCH_INFO_BODY();
        try {
            loaded->read_rsi_file(path);
        } catch (...) {
            // The half-filled body belongs to nobody else yet, so it is freed before the error
            // goes on to the caller.
            delete loaded;
            throw;
        }
    }
    // The device must be taken from the old body before that one is deleted two steps later.
    loaded->set_device(m_body->get_device());
    delete m_body;
    m_body = loaded;
    m_body->set_initialized();
    return true;
}

// ---------------------------------------------------------------------------
// Archive form

namespace {

// The caller supplies the text, so the error quotes the condition as that caller words it.
void require_ddb_extension(const FIO_PATH& filename, const char* text) {
    if (gen_stricmp("ddb", filename.extension().c_str()) != 0) VX_INTERNAL_ERROR(text);
}

}  // namespace

bool DEV_ROUTING_SWITCH_INFO_BODY::write_rsi_to_pdb(const FIO_PATH& path, int compression_level) {
    require_ddb_extension(path, "0 == gen_stricmp(\"ddb\", filename.extension().c_str())");
    const std::time_t start = std::time(nullptr);
    // The defaults apply here: zlib, and RAISED for a target that does not open. A level of 0 is
    // therefore an internal error, while other failed writes come back as false.
    const bool written = dev_pdb_write_tree(path.fullpath().c_str(), this, compression_level);
    dev_debug_printf("Spent %d seconds writing RSI info to PDB: %s", static_cast<int>(std::time(nullptr) - start),
                     path.fullpath().c_str());
    return written;
}

DEV_ROUTING_SWITCH_INFO_BODY* DEV_ROUTING_SWITCH_INFO_BODY::load_rsi_from_pdb(const FIO_PATH& path) {
    const std::time_t start = std::time(nullptr);
    require_ddb_extension(path, "gen_stricmp(\"ddb\", filename.extension().c_str() ) == 0");
    DEV_ROUTING_SWITCH_INFO_BODY* body = nullptr;
    // The bool result is dropped because a null body already tells the caller that nothing was
    // read. The caller owns a body that is returned.
    dev_pdb_read_tree(path.fullpath().c_str(), body);
    dev_debug_printf("Spent %d seconds loading RSI info from PDB: %s", static_cast<int>(std::time(nullptr) - start),
                     path.fullpath().c_str());
    return body;
}
