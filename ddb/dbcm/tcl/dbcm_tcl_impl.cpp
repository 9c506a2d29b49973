// The commands of the Tcl package ::vornexa::dbcm over the package state:
// building, writing and reading the current block-configuration device and
// its intents, making, reading, writing and sharing the current chip, its
// settings and RPI bits, and the queries and dot files of the device.
#include "dbcm_tcl_impl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dbcm_archive.h"
#include "dbcm_attribute.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_debug.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "dbcm_rpi.h"
#include "diagpost.h"
#include "dbcm_tcl_args_auto.h"
#include "filepaths.h"
#include "scriptbind.h"

DBCM_TCL_IMPL* DBCM_TCL_IMPL::get() {
    static DBCM_TCL_IMPL* s_impl = new DBCM_TCL_IMPL();
    return s_impl;
}

namespace {

const char* const MSG_NO_DEVICE_BUILD = "Must call create_bcm_device first";
const char* const MSG_BUNDLE_TAKEN = "Cannot create second DBCM_BUNDLE_SINGLETON";

// The opening of every handler: parse the words through the command's object;
// a framework error or an answered help option ends the handler.
#define DBCM_TCL_OPEN(command)                                                        \
    KTCL_ARGS args;                                                                   \
    bool help = false;                                                                \
    {                                                                                 \
        const int rc = dbcm_tcl_process_arguments(args, command, &help, argc, argv); \
        if (rc != 0 || help) return rc;                                               \
    }                                                                                 \
    DBCM_TCL_IMPL* impl = DBCM_TCL_IMPL::get();

// Error texts hold user-given names: they go into the interpreter literally.
// The kind goes into the errorCode: most refusals are commands given before
// the device or chip they need, or names the device does not hold.
int fail(Tcl_Interp* interp, const std::string& text, const char* kind = KTCL_ERR_STATE) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, "%s", text.c_str());
    ktcl_set_error_code(kind, nullptr);
    return TCL_ERROR;
}

int fail_not_found(Tcl_Interp* interp, const std::string& text) { return fail(interp, text, KTCL_ERR_NOT_FOUND); }
int fail_usage(Tcl_Interp* interp, const std::string& text) { return fail(interp, text, KTCL_ERR_USAGE); }

int set_int(Tcl_Interp* interp, int value) {
    Tcl_SetObjResult(interp, Tcl_NewIntObj(value));
    return TCL_OK;
}

int set_text(Tcl_Interp* interp, const char* text) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text ? text : "", -1));
    return TCL_OK;
}

const char* text_of(const KTCL_ARGS& args, DBCM_AUTO_ARGUMENT_ENUM option) {
    const char* text = args.get_one_arg_option(option);
    return text ? text : "";
}

// The entries of a map keyed by path nodes in the order the nodes were made:
// the map's own order follows addresses, which change from run to run.
std::vector<std::pair<const BCM_HPATH*, const DBCM_INTENT_INSTANCE*>> in_node_order(
    DBCM_DEVICE::instance_iterator it) {
    std::vector<std::pair<const BCM_HPATH*, const DBCM_INTENT_INSTANCE*>> entries;
    for (; !it.is_end(); ++it) entries.emplace_back(it.get_key(), it.get_value());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first->creation_order() < b.first->creation_order(); });
    return entries;
}

// A name or path echoed in an error, cut to a readable length.
std::string echoed(const std::string& text) { return ktcl_echo_text(text); }

// What the model posts while a file is read or written: a refusal carries it
// as its cause; otherwise (a success, an internal error on the way) it goes
// on where it would have gone.
class POSTED {
public:
    POSTED() : m_previous(msg_set_post_sink([this](const MSG_POSTED& m) { m_posted.push_back(m); })) {}
    ~POSTED() { forward(); }
    POSTED(const POSTED&) = delete;
    POSTED& operator=(const POSTED&) = delete;

    void forward() {
        restore();
        for (const MSG_POSTED& m : m_posted) msg_post(m.type, m.id, m.text.c_str());
        m_posted.clear();
    }
    // The messages joined, taken out of what forward() passes on.
    std::string take_text() {
        std::string joined;
        for (const MSG_POSTED& m : m_posted) joined += (joined.empty() ? "" : "; ") + m.text;
        m_posted.clear();
        return joined;
    }

private:
    void restore() {
        if (m_restored) return;
        msg_set_post_sink(m_previous);
        m_restored = true;
    }
    MSG_POST_SINK m_previous;
    std::vector<MSG_POSTED> m_posted;
    bool m_restored = false;
};

// Why a file cannot be read (missing, not a regular file, unreadable), or "".
std::string read_problem(const std::string& path) { return fio_read_refusal(FIO_PATH(path)); }

// Why a file is no text ("a NUL byte at offset N"), or "".
std::string binary_problem(const std::string& path) {
    std::string why;
    std::FILE* f = fio_fopen_for_read(FIO_PATH(path), &why);
    if (f == nullptr) return why;
    char buffer[65536];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    const void* nul = std::memchr(buffer, '\0', n);
    if (nul == nullptr) return "";
    char offset[32];
    std::snprintf(offset, sizeof offset, "%td", static_cast<const char*>(nul) - buffer);
    return std::string("not a text file (a NUL byte at offset ") + offset + ")";
}

// Why a file cannot be written (a directory, a directory that is missing or
// not writable), or "".
std::string write_problem(const std::string& path) {
    struct stat st;
    if (path.empty()) return "no file name";
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(directory.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    if (::access(directory.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
}

enum FILE_ACCESS { FILE_READ, FILE_WRITE };

// Runs a read or write of a file; a refusal answers the text, then the file
// and its cause (what the file system says, else what the model said), with
// errorCode {VORNEXA DBCM READ|WRITE path}.
bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `given` is the name the user gave when `path` (the archive's) extends it.
template <class F>
int file_call(Tcl_Interp* interp, FILE_ACCESS access, const std::string& path, const char* text, F work,
              const std::string& given = std::string()) {
    // A directory is no archive: refused before anything is read or written.
    if (!given.empty() && given != path && is_directory(given)) {
        fail(interp, std::string(text) + ": " + echoed(given) + ": " + std::strerror(EISDIR));
        ktcl_set_error_code(access == FILE_READ ? "READ" : "WRITE", given.c_str());
        return TCL_ERROR;
    }
    POSTED posted;
    std::string why;
    if (work(&why)) {
        posted.forward();
        return TCL_OK;
    }
    std::string cause = access == FILE_READ ? read_problem(path) : write_problem(path);
    if (cause.empty()) cause = why;
    const std::string model_said = posted.take_text();
    if (cause.empty()) cause = model_said;
    std::string message = std::string(text) + ": " + echoed(path);
    if (!cause.empty()) message += ": " + echoed(cause);
    fail(interp, message);
    ktcl_set_error_code(access == FILE_READ ? "READ" : "WRITE", path.c_str());
    return TCL_ERROR;
}

// A -filename of the read commands made absolute; the extension stays, so
// that what a write command wrote under a name reads back under it.
std::string read_file_name(const char* text) {
    const FIO_PATH path(text);
    return path.full_directory() + path.filename();
}

// Lets go of the current chip: frees it when it is the package's own, and
// destroys the bundle when the package installed it.
void drop_chip(DBCM_TCL_IMPL* impl) {
    if (impl->m_installed_bundle && DBCM_BUNDLE_SINGLETON::get_instance() != nullptr)
        DBCM_BUNDLE_SINGLETON::destroy_instance();
    if (impl->m_owns_chip) delete impl->m_bcm_chip;
    impl->m_bcm_chip = nullptr;
    impl->m_owns_chip = false;
    impl->m_installed_bundle = false;
}

// Replaces the current device, freeing the previous one when it was the package's own.
void replace_device(DBCM_TCL_IMPL* impl, DBCM_DEVICE* device, bool own) {
    if (impl->m_bcm_device != device && impl->m_owns_device) delete impl->m_bcm_device;
    impl->m_bcm_device = device;
    impl->m_owns_device = device != nullptr && own;
}

// Makes the chip current and shares it through a new bundle singleton.
void install_chip(DBCM_TCL_IMPL* impl, DBCM_CHIP* chip, bool own) {
    if (impl->m_bcm_chip == nullptr && chip == nullptr)
        MSG_INTERNAL_ERROR::report("m_bcm_chip != NULL", "DBCM", "ddb/dbcm/dbcm_tcl_impl", __LINE__);
    impl->m_bcm_chip = chip;
    impl->m_owns_chip = own;
    if (DBCM_BUNDLE_SINGLETON::get_instance() != nullptr)
        MSG_INTERNAL_ERROR::report("bundle_singleton == NULL", "DBCM", "ddb/dbcm/dbcm_tcl_impl", __LINE__);
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip));
    impl->m_installed_bundle = true;
}

// A model operation whose refusal (a missing RPI record, mux or bit, a
// conflicting bit, a block without flattened intent) becomes a plain Tcl
// error with the model's text; nothing has changed when it refuses.
template <class F>
int model_call(Tcl_Interp* interp, F work) {
    try {
        return work();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return fail(interp, e.text());
    }
}

}  // namespace

// ---- device and intent building ----

int dbcm_tcl_create_bcm_device(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_CREATE_BCM_DEVICE);
    if (impl->m_bcm_device != nullptr) return fail(interp, "Could not create BCM device object");
    replace_device(impl, new DBCM_DEVICE(text_of(args, DBCM_AUTO_ARGUMENT_PART)), true);
    return set_int(interp, 1);
}

int dbcm_tcl_delete_bcm_device(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_DELETE_BCM_DEVICE);
    if (impl->m_bcm_device == nullptr) return fail(interp, "Could not delete BCM device object");
    // The chip refers to the device without owning it.
    if (impl->m_bcm_chip != nullptr) return fail(interp, "BCM Chip already exists. Must call delete_bcm_chip first");
    replace_device(impl, nullptr, false);
    return set_int(interp, 1);
}

int dbcm_tcl_read_bcm_device(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_READ_BCM_DEVICE);
    if (impl->m_bcm_device != nullptr)
        return fail(interp, "BCM Device already exists.\t\t\t Must call delete_bcm_device first");
    const char* device = text_of(args, DBCM_AUTO_ARGUMENT_DEVICE);
    std::string file;
    if (args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_FILENAME)) {
        file = read_file_name(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME));
    } else if (!DBCM_DEVICE::get_pdb_filename(device, file)) {
        return fail_not_found(interp, std::string("Specified part: \"") + echoed(device) +
                                "\" does not exist in device build.\t\t\t\tTry additional option -filename to "
                                "specify the input file");
    }
    DBCM_DEVICE* read = nullptr;
    if (file_call(interp, FILE_READ, dbcm_archive_path(file.c_str()), "Could not read bcm_device from PDB",
                  [&](std::string*) { return (read = DBCM_DEVICE::read_from_pdb(file.c_str())) != nullptr; }, file) != TCL_OK)
        return TCL_ERROR;
    replace_device(impl, read, true);
    return set_int(interp, 1);
}

int dbcm_tcl_write_bcm_device(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_WRITE_BCM_DEVICE);
    if (impl->m_bcm_device == nullptr) return fail(interp, "Must call create_bcm_device or load_bcm_device first");
    impl->m_bcm_device->finalize_block();
    const char* file = text_of(args, DBCM_AUTO_ARGUMENT_FILENAME);
    if (file_call(interp, FILE_WRITE, dbcm_archive_path(file), "Could not write bcm_device to PDB",
                  [&](std::string*) { return DBCM_DEVICE::write_to_pdb(impl->m_bcm_device, file); }, file) != TCL_OK)
        return TCL_ERROR;
    return set_int(interp, 1);
}

int dbcm_tcl_load_ihc_file(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_LOAD_IHC_FILE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const char* file = text_of(args, DBCM_AUTO_ARGUMENT_FILENAME);
    if (file_call(interp, FILE_READ, file, "Could not load IHC file",
                  [&](std::string*) { return impl->m_bcm_device->load_ihc_file(file); }) != TCL_OK)
        return TCL_ERROR;
    return set_int(interp, 1);
}

int dbcm_tcl_add_port_to_rpi_mux_mapping(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_PORT_TO_RPI_MUX_MAPPING);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const char* file = text_of(args, DBCM_AUTO_ARGUMENT_FILENAME);
    // The mapping is a text of lines: a directory or a binary file is refused before it is read.
    std::string problem = read_problem(file);
    if (problem.empty()) problem = binary_problem(file);
    if (!problem.empty()) {
        fail(interp, std::string("Could not create port to rpi mux mapping: ") + echoed(file) + ": " + problem);
        ktcl_set_error_code("READ", file);
        return TCL_ERROR;
    }
    if (file_call(interp, FILE_READ, file, "Could not create port to rpi mux mapping", [&](std::string* why) {
            if (impl->m_bcm_device->create_port_to_rpi_mux_mapping(file)) return true;
            *why = "no line names a port of the device";
            return false;
        }) != TCL_OK)
        return TCL_ERROR;
    return set_int(interp, 1);
}

int dbcm_tcl_add_bcm_intent(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_INTENT);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    if (impl->m_bcm_device->get_or_create_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_TYPE))) == nullptr)
        return fail_not_found(interp, "Could not add BCM intent: the device has no hard block named " +
                                          echoed(text_of(args, DBCM_AUTO_ARGUMENT_TYPE)) +
                                          " (load_ihc_file loads the blocks)");
    return set_int(interp, 1);
}

int dbcm_tcl_add_bcm_intent_instance(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_INTENT_INSTANCE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const BCM_SYMBOL type(text_of(args, DBCM_AUTO_ARGUMENT_TYPE));
    const BCM_SYMBOL name(text_of(args, DBCM_AUTO_ARGUMENT_NAME));
    // A taken name or a type without intent is refused before the model is asked.
    if (!impl->m_bcm_device->intent_exists(type) || impl->m_bcm_device->get_root()->get_element(name) != nullptr ||
        !impl->m_bcm_device->add_bcm_intent_instance(type, name))
        return fail(interp, "Could not add BCM intent instance");
    return set_int(interp, 1);
}

int dbcm_tcl_add_logical_to_physical_mapping(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_LOGICAL_TO_PHYSICAL_MAPPING);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const BCM_SYMBOL name(text_of(args, DBCM_AUTO_ARGUMENT_NAME));
    bool given = false;
    const uint32_t x = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_X, &given);
    const uint32_t y = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_Y, &given);
    const uint32_t z = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_Z, &given);
    bool gid_given = false;
    const uint32_t gid = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_GID, &gid_given);
    if (gid_given) {
        dbcm_debug_printf("Ignoring GID %u", gid);
        return set_int(interp, 0);
    }
    if (!impl->m_bcm_device->intent_instance_exists(name)) return fail_not_found(interp, "Could not find BCM intent instance");
    if (!impl->m_bcm_device->add_uid_mapping(name, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)))
        return fail(interp, "Could not add UID mapping for instance");
    return set_int(interp, 1);
}

int dbcm_tcl_add_bcm_attribute(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_ATTRIBUTE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const BCM_SYMBOL bcm(text_of(args, DBCM_AUTO_ARGUMENT_BCM));
    const BCM_SYMBOL attribute(text_of(args, DBCM_AUTO_ARGUMENT_ATTRIBUTE));
    const BCM_SYMBOL type(text_of(args, DBCM_AUTO_ARGUMENT_TYPE));
    bool given = false;
    const uint32_t settings = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_SETTINGS, &given);
    const uint32_t bits = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_BITS, &given);
    const uint32_t size = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_SIZE, &given);
    const char* default_text = args.get_one_arg_option(DBCM_AUTO_ARGUMENT_DEFAULT);
    DBCM_ATTRIBUTE* made = nullptr;
    const char* refused = nullptr;
    if (type == DBCM_ATTRIBUTE::CUSTOM) {
        made = DBCM_ATTRIBUTE::create_custom_attribute(attribute, settings, bits);
        const BCM_SYMBOL default_value(default_text ? default_text : "");
        if (default_text != nullptr && !default_value.is_null()) made->set_default(default_value);
        refused = "Could not add CUSTOM BCM intent instance";
    } else if (type == DBCM_ATTRIBUTE::DIRECT || type == DBCM_ATTRIBUTE::SIMPLE_DIRECT) {
        made = DBCM_ATTRIBUTE::create_direct_attribute(attribute, size);
        refused = "Could not add DIRECT BCM intent instance";
    } else {
        // A type word the model does not know adds nothing: say so rather than answer success.
        return fail_usage(interp, "Could not add BCM attribute: unknown type " + echoed(text_of(args, DBCM_AUTO_ARGUMENT_TYPE)) +
                                ", expected CUSTOM, DIRECT or SIMPLE_DIRECT");
    }
    if (!impl->m_bcm_device->add_attribute(bcm, made)) {
        delete made;  // a refused attribute stays the caller's
        return fail(interp, refused);
    }
    return set_int(interp, 1);
}

namespace {

// The CUSTOM attribute of an intent, or null with the error text in the interpreter.
DBCM_ATTRIBUTE* custom_attribute(Tcl_Interp* interp, const DBCM_DEVICE* device, const KTCL_ARGS& args) {
    const char* bcm = text_of(args, DBCM_AUTO_ARGUMENT_BCM);
    const char* name = text_of(args, DBCM_AUTO_ARGUMENT_ATTRIBUTE);
    DBCM_INTENT* intent = device->get_intent(BCM_SYMBOL(bcm));
    if (intent == nullptr) {
        fail_not_found(interp, std::string("Could not find BCM Intent: ") + echoed(bcm));
        return nullptr;
    }
    if (!intent->is_valid_attribute(BCM_SYMBOL(name))) {
        fail_not_found(interp, std::string("Could not find BCM Attribute: ") + echoed(name));
        return nullptr;
    }
    DBCM_ATTRIBUTE* attribute = device->get_attribute(BCM_SYMBOL(bcm), BCM_SYMBOL(name));
    if (attribute->get_type() != DBCM_ATTRIBUTE::CUSTOM) {
        fail(interp, "This function only makes sense for CUSTOM type attributes");
        return nullptr;
    }
    return attribute;
}

}  // namespace

int dbcm_tcl_add_bcm_attribute_setting(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_ATTRIBUTE_SETTING);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_ATTRIBUTE* attribute = custom_attribute(interp, impl->m_bcm_device, args);
    if (attribute == nullptr) return TCL_ERROR;
    if (!attribute->add_setting(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_SETTING))))
        return fail(interp, "Could not add attribute setting");
    return set_int(interp, 1);
}

int dbcm_tcl_add_bcm_bit_setting(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_BIT_SETTING);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_ATTRIBUTE* attribute = custom_attribute(interp, impl->m_bcm_device, args);
    if (attribute == nullptr) return TCL_ERROR;
    const BCM_SYMBOL setting(text_of(args, DBCM_AUTO_ARGUMENT_SETTING));
    attribute->add_setting(setting);
    attribute->set_bit(setting, BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BIT)),
                       BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_VALUE)));
    return set_int(interp, 1);
}

int dbcm_tcl_add_bcm_bit(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_BIT);
    if (impl == nullptr) MSG_INTERNAL_ERROR::report("impl != NULL", "DBCM", "ddb/dbcm/dbcm_tcl_impl", __LINE__);
    const BCM_SYMBOL bcm(text_of(args, DBCM_AUTO_ARGUMENT_BCM));
    const BCM_SYMBOL name(text_of(args, DBCM_AUTO_ARGUMENT_NAME));
    const BCM_SYMBOL path(text_of(args, DBCM_AUTO_ARGUMENT_PATH));
    return set_int(interp, 1);
}

int dbcm_tcl_write_bcm_intent(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_WRITE_BCM_INTENT);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const char* bcm = text_of(args, DBCM_AUTO_ARGUMENT_BCM);
    DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(bcm));
    if (intent == nullptr) return fail_not_found(interp, "Could not find BCM Intent: " + echoed(bcm));
    const char* file = text_of(args, DBCM_AUTO_ARGUMENT_FILENAME);
    if (file_call(interp, FILE_WRITE, dbcm_archive_path(file), "Could not write bcm_intent to PDB",
                  [&](std::string*) { return DBCM_INTENT::write_to_pdb(intent, file); }, file) != TCL_OK)
        return TCL_ERROR;
    return set_int(interp, 1);
}

int dbcm_tcl_read_bcm_intent(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_READ_BCM_INTENT);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    const std::string file = read_file_name(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME));
    DBCM_INTENT* intent = nullptr;
    if (file_call(interp, FILE_READ, dbcm_archive_path(file.c_str()), "Could not read bcm_intent from PDB",
                  [&](std::string*) { return (intent = DBCM_INTENT::read_from_pdb(file.c_str())) != nullptr; },
                  file) != TCL_OK)
        return TCL_ERROR;
    // The device takes the intent whether or not its name was known (a second one is kept unlisted).
    impl->m_bcm_device->import_intent(intent, true);
    return set_int(interp, 1);
}

int dbcm_tcl_set_bcm_version(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_SET_BCM_VERSION);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) return fail_not_found(interp, "Intent does not exist");
    const char* revision = args.get_one_arg_pos_option(DBCM_AUTO_ARGUMENT_REVISION);
    intent->set_version(BCM_SYMBOL(revision ? revision : ""));
    return TCL_OK;
}

int dbcm_tcl_get_bcm_version(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_BCM_VERSION);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) return fail_not_found(interp, "Intent does not exist");
    return set_text(interp, intent->get_version().cname());
}

// ---- the chip ----

int dbcm_tcl_exists(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_EXISTS);
    switch (args.get_enum_arg_pos_option(DBCM_AUTO_ARGUMENT_BCM_DEVICE_BCM_CHIP)) {
        case DBCM_AUTO_VALUE_BCM_DEVICE:
            return set_int(interp, impl->m_bcm_device != nullptr);
        case DBCM_AUTO_VALUE_BCM_CHIP:
            return set_int(interp, impl->m_bcm_chip != nullptr);
        default:
            return TCL_OK;
    }
}

int dbcm_tcl_create_bcm_chip(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_CREATE_BCM_CHIP);
    if (impl->m_bcm_device == nullptr) return fail(interp, "Must create BCM device first");
    if (impl->m_bcm_chip != nullptr)
        return fail(interp, "Could not create BCM chip: a chip exists already (delete_bcm_chip deletes it)");
    if (DBCM_BUNDLE_SINGLETON::get_instance() != nullptr) return fail(interp, MSG_BUNDLE_TAKEN);
    DBCM_CHIP* chip = new DBCM_DENSE_CHIP(impl->m_bcm_device);
    chip->initialize();
    install_chip(impl, chip, true);
    return set_int(interp, 1);
}

int dbcm_tcl_delete_bcm_chip(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_DELETE_BCM_CHIP);
    if (impl->m_bcm_chip == nullptr) return fail(interp, "BCM Chip does not exist");
    drop_chip(impl);
    return set_int(interp, 1);
}

int dbcm_tcl_write_bcm_chip(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_WRITE_BCM_CHIP);
    if (impl->m_bcm_chip == nullptr) return fail(interp, "BCM Chip does not exist. Create it first.");
    const std::string file = text_of(args, DBCM_AUTO_ARGUMENT_FILENAME);
    if (file_call(interp, FILE_WRITE, file, "Could not write bcm_chip to PDB",
                  [&](std::string*) { return DBCM_CHIP::write_to_pdb(impl->m_bcm_chip, file); }) != TCL_OK)
        return TCL_ERROR;
    return set_int(interp, 1);
}

int dbcm_tcl_read_bcm_chip(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_READ_BCM_CHIP);
    if (impl->m_bcm_chip != nullptr) return fail(interp, "BCM Chip already exists. Must call delete_bcm_chip first");
    if (DBCM_BUNDLE_SINGLETON::get_instance() != nullptr) return fail(interp, MSG_BUNDLE_TAKEN);
    if (args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_FILENAME)) {
        const std::string file = read_file_name(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME));
        DBCM_CHIP_HOLDER held;
        if (file_call(interp, FILE_READ, file, "Could not read bcm_chip from PDB", [&](std::string*) {
                held = DBCM_CHIP::read_from_pdb(file);
                return static_cast<bool>(held);
            }) != TCL_OK)
            return TCL_ERROR;
        DBCM_DEVICE* device = held.release_device();
        DBCM_CHIP* chip = held.release_chip();
        replace_device(impl, device, true);
        install_chip(impl, chip, true);
        return set_int(interp, 1);
    }
    // The manager's refusal (no current revision, an unreadable archive) is a plain error.
    DBCM_CHIP* chip = nullptr;
    const int rc = model_call(interp, [&]() -> int {
        try {
            chip = DBCM_DB_MANAGER::get_or_create_instance()->read_chip();
        } catch (const ERR_MSG_EXCEPTION& e) {
            // The chip comes from the open project's revision: the user has a step to take.
            if (e.text() != "Could not get revision name from HDB or PJC") throw;
            return fail(interp, "No project is open: open one with ::vornexa::project::open_project NAME REVISION "
                                "before read_bcm_chip, or name the chip's archive with -filename (" + e.text() + ")");
        }
        return TCL_OK;
    });
    if (rc != TCL_OK) return rc;
    if (chip == nullptr) return fail(interp, "Could not read bcm_chip from PDB");
    // The manager's chip and its device stay the manager's.
    replace_device(impl, const_cast<DBCM_DEVICE*>(chip->get_device()), false);
    install_chip(impl, chip, false);
    return set_int(interp, 1);
}

int dbcm_tcl_dbcm_sync(ClientData, Tcl_Interp*, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_DBCM_SYNC);
    DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    if (bundle == nullptr || bundle->get_chip() == nullptr || bundle->get_chip() == impl->m_bcm_chip) return TCL_OK;
    // The bundle's chip and its device are the mapping flow's: the package lets go of its own first.
    DBCM_CHIP* chip = bundle->get_chip();
    if (impl->m_owns_chip) delete impl->m_bcm_chip;
    impl->m_bcm_chip = chip;
    impl->m_owns_chip = false;
    impl->m_installed_bundle = false;
    replace_device(impl, const_cast<DBCM_DEVICE*>(chip->get_device()), false);
    return TCL_OK;
}

// ---- settings and RPI bits of the chip's instances ----

namespace {

const char* const MSG_NO_DEVICE = "Must create BCM device first";
const char* const MSG_NO_CHIP = "BCM Chip does not exist. Must call create_bcm_chip or read_bcm_chip first";

// An instance path written with "__" between components, as "/" paths: split
// at the last "__" first, so of three underscores the first stays in front.
std::string slash_path(const std::string& text) {
    std::vector<std::string> parts;
    std::string rest = text;
    for (std::size_t at; (at = rest.rfind("__")) != std::string::npos;) {
        parts.push_back(rest.substr(at + 2));
        rest.erase(at);
    }
    if (parts.empty()) return text;
    std::string path = rest;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += "/" + *it;
    return path;
}

// The intent instance at a legal path, or null (no legal path, or a node
// without intent instance).
const DBCM_INTENT_INSTANCE* intent_instance_at(const DBCM_DEVICE* device, const std::string& path) {
    if (path.empty() || !device->is_legal_path(path)) return nullptr;
    BCM_HPATH* node = device->get_path(path);
    if (node == nullptr) return nullptr;
    try {
        return device->get_intent_instance(node);
    } catch (const ERR_MSG_EXCEPTION&) {
        return nullptr;
    }
}

// A bit vector as text: the highest bit first, bit 0 last.
std::string bits_text(const VTL_BOOL_VECTOR& bits) {
    std::string text;
    for (uint32_t i = bits.size(); i-- > 0;) text += bits.get_value(i) ? '1' : '0';
    return text;
}

Tcl_Obj* new_string(const std::string& text) { return Tcl_NewStringObj(text.c_str(), static_cast<int>(text.size())); }

// The common checks of get_setting, set_attribute and attribute_is_set: the
// converted path, its intent instance and the attribute of its intent.
struct SETTING_TARGET {
    std::string path;
    const DBCM_INTENT_INSTANCE* intent_instance = nullptr;
    BCM_SYMBOL attribute;
};

bool setting_target(Tcl_Interp* interp, DBCM_TCL_IMPL* impl, const KTCL_ARGS& args, const char* not_valid_in,
                    SETTING_TARGET* target) {
    target->path = slash_path(text_of(args, DBCM_AUTO_ARGUMENT_INSTANCE));
    target->intent_instance = intent_instance_at(impl->m_bcm_device, target->path);
    if (target->intent_instance == nullptr) {
        fail_not_found(interp, "Invalid BCM Intent Instance: " + echoed(target->path));
        return false;
    }
    const char* attribute = text_of(args, DBCM_AUTO_ARGUMENT_ATTRIBUTE);
    target->attribute = BCM_SYMBOL(attribute);
    if (!target->intent_instance->get_intent()->is_valid_attribute(target->attribute)) {
        fail_not_found(interp, std::string("Attribute ") + echoed(attribute) + " " + not_valid_in + " " + target->path);
        return false;
    }
    return true;
}

DBCM_INSTANCE& chip_instance(DBCM_TCL_IMPL* impl, const SETTING_TARGET& target) {
    return impl->m_bcm_chip->get_instance(target.intent_instance->get_path());
}

}  // namespace

int dbcm_tcl_get_setting(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_SETTING);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    if (impl->m_bcm_chip == nullptr) return fail(interp, MSG_NO_CHIP);
    SETTING_TARGET target;
    if (!setting_target(interp, impl, args, "is not valid in", &target)) return TCL_ERROR;
    const DBCM_INSTANCE& instance = chip_instance(impl, target);
    const DBCM_INTENT* intent = target.intent_instance->get_intent();
    if (intent->is_custom_attribute(target.attribute)) {
        if (instance.symbol_exists(target.attribute)) return set_text(interp, instance.get_symbol(target.attribute).cname());
    } else if (intent->is_direct_attribute(target.attribute)) {
        if (instance.bitvec_exists(target.attribute)) {
            Tcl_SetObjResult(interp, new_string(bits_text(instance.get_bitvec(target.attribute))));
            return TCL_OK;
        }
    } else {
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    return fail_not_found(interp, std::string("Attribute ") + target.attribute.cname() + " in instance " + target.path +
                            " has not been set.");
}

int dbcm_tcl_set_attribute(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_SET_ATTRIBUTE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    if (impl->m_bcm_chip == nullptr)
        return fail(interp, "BCM Chip does not exist.Must call create_bcm_chip or read_bcm_chip first");
    SETTING_TARGET target;
    if (!setting_target(interp, impl, args, "is not valid in instance", &target)) return TCL_ERROR;
    const char* setting = text_of(args, DBCM_AUTO_ARGUMENT_SETTING);
    const DBCM_INTENT* intent = target.intent_instance->get_intent();
    const std::string invalid = std::string("Invalid setting ") + echoed(setting) + " for attribute " +
                                target.attribute.cname() + " in instance " + target.path;
    if (intent->is_custom_attribute(target.attribute)) {
        if (!intent->is_valid_attribute_setting(target.attribute, BCM_SYMBOL(setting))) return fail(interp, invalid);
        chip_instance(impl, target).set_symbol(target.attribute, BCM_SYMBOL(setting));
        return set_int(interp, 1);
    }
    if (intent->is_direct_attribute(target.attribute)) {
        const unsigned width = intent->get_attribute(target.attribute)->get_size();
        const std::string text(setting);
        if (text.size() != width) {
            char message[256];
            std::snprintf(message, sizeof message,
                          "Setting %.200s does match bitvec size %u: the setting has %zu bits, the attribute %u",
                          setting, width, text.size(), width);
            return fail(interp, message);
        }
        if (text.find_first_not_of("01") != std::string::npos) return fail(interp, invalid);
        // The last character is bit 0, as get_setting shows it.
        VTL_BOOL_VECTOR bits(width);
        for (unsigned i = 0; i < width; ++i) bits.set_value(i, text[width - 1 - i] == '1');
        chip_instance(impl, target).set_bitvec(target.attribute, bits);
        return set_int(interp, 1);
    }
    Tcl_ResetResult(interp);
    return TCL_ERROR;
}

int dbcm_tcl_attribute_is_set(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ATTRIBUTE_IS_SET);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    if (impl->m_bcm_chip == nullptr) return fail(interp, MSG_NO_CHIP);
    SETTING_TARGET target;
    if (!setting_target(interp, impl, args, "is not valid in", &target)) return TCL_ERROR;
    const DBCM_INSTANCE& instance = chip_instance(impl, target);
    const DBCM_INTENT* intent = target.intent_instance->get_intent();
    if (intent->is_custom_attribute(target.attribute)) return set_int(interp, instance.symbol_exists(target.attribute));
    if (intent->is_direct_attribute(target.attribute)) return set_int(interp, instance.bitvec_exists(target.attribute));
    Tcl_ResetResult(interp);
    return TCL_ERROR;
}

namespace {

// One list per attribute of the instance ({prefix+name, value}), then the
// instances of the intent's children under prefix+child+"/".
void add_settings(const DBCM_CHIP* chip, const DBCM_INSTANCE& instance, const std::string& prefix, Tcl_Obj* list) {
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const BCM_SYMBOL name(it.get_key());
        const DBCM_ATTRIBUTE* attribute = it.get_value();
        Tcl_Obj* entry = Tcl_NewListObj(0, nullptr);
        Tcl_ListObjAppendElement(nullptr, entry, new_string(prefix + name.cname()));
        if (attribute->is_custom()) {
            const char* value = instance.symbol_exists(name) ? instance.get_symbol(name).cname() : BCM_SYMBOL().cname();
            Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(value ? value : "", -1));
        } else if (attribute->is_direct()) {
            Tcl_ListObjAppendElement(
                nullptr, entry, new_string(instance.bitvec_exists(name) ? bits_text(instance.get_bitvec(name)) : "--"));
        }
        Tcl_ListObjAppendElement(nullptr, list, entry);
    }
    for (auto it = intent.child_begin(); !it.is_end(); ++it) {
        const BCM_HPATH* child = static_cast<const BCM_HPATH*>(instance.get_path()->get_element(it.get_key()));
        add_settings(chip, chip->get_instance(child), prefix + it.get_key().cname() + "/", list);
    }
}

// The chip's instance of a top-level intent instance, or null with the error in the interpreter.
const DBCM_INSTANCE* top_level_instance(Tcl_Interp* interp, DBCM_TCL_IMPL* impl, const KTCL_ARGS& args) {
    const BCM_SYMBOL name(text_of(args, DBCM_AUTO_ARGUMENT_INSTANCE));
    if (*text_of(args, DBCM_AUTO_ARGUMENT_INSTANCE) == '\0' || !impl->m_bcm_device->intent_instance_exists(name)) {
        fail_not_found(interp, "Instance does not exist");
        return nullptr;
    }
    return &static_cast<const DBCM_CHIP*>(impl->m_bcm_chip)->get_instance(name);
}

}  // namespace

int dbcm_tcl_get_instance_settings(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_INSTANCE_SETTINGS);
    if (impl->m_bcm_chip == nullptr) return fail(interp, "Must load BCM chip first");
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const DBCM_INSTANCE* instance = top_level_instance(interp, impl, args);
    if (instance == nullptr) return TCL_ERROR;
    std::unique_ptr<DBCM_INSTANCE> flat;
    // A block without a flattened companion is flat as its own instance tree,
    // as validate_bcm_chip takes it: the walk below lists it whole.
    if (args.get_no_arg_option(DBCM_AUTO_ARGUMENT_FLATTEN) &&
        impl->m_bcm_device->flattened_intent_exists(instance->get_intent().get_name())) {
        const int rc = model_call(interp, [&]() -> int {
            flat = impl->m_bcm_chip->flatten(*instance);
            return TCL_OK;
        });
        if (rc != TCL_OK) return rc;
        instance = flat.get();
    }
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(list);
    try {
        add_settings(impl->m_bcm_chip, *instance, "/", list);
    } catch (...) {
        Tcl_DecrRefCount(list);
        throw;
    }
    Tcl_SetObjResult(interp, list);
    Tcl_DecrRefCount(list);
    return TCL_OK;
}

int dbcm_tcl_get_instance_rpi_settings(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_INSTANCE_RPI_SETTINGS);
    if (impl->m_bcm_chip == nullptr) return fail(interp, "Must load BCM chip first");
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const DBCM_INSTANCE* instance = top_level_instance(interp, impl, args);
    if (instance == nullptr) return TCL_ERROR;
    const DBCM_RPI& rpi = static_cast<const DBCM_CHIP*>(impl->m_bcm_chip)->get_rpi(instance->get_path());
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (auto it = rpi.rpi_begin(); !it.is_end(); ++it) {
        Tcl_Obj* entry = Tcl_NewListObj(0, nullptr);
        Tcl_ListObjAppendElement(nullptr, entry, new_string(impl->m_bcm_device->get_port_name(it.get_key())));
        Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(it.get_value() ? "true" : "false", -1));
        Tcl_ListObjAppendElement(nullptr, list, entry);
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

int dbcm_tcl_validate_bcm_chip(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_VALIDATE_BCM_CHIP);
    if (impl->m_bcm_chip == nullptr)
        return fail(interp, "BCM Chip does not exist. Must call create_bcm_chip or read_bcm_chip first.");
    const DBCM_CHIP* chip = impl->m_bcm_chip;
    const DBCM_DEVICE* device = chip->get_device();
    if (device == nullptr) MSG_INTERNAL_ERROR::report("device != NULL", "DBCM", "ddb/dbcm/dbcm_tcl_impl", __LINE__);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(list);
    auto check = [&](const DBCM_INSTANCE& instance, const BCM_SYMBOL& type) {
        const std::string path = instance.get_path()->get_path("/", true);
        for (auto it = instance.get_intent().attribute_begin(); !it.is_end(); ++it) {
            const BCM_SYMBOL name(it.get_key());
            const DBCM_ATTRIBUTE* attribute = it.get_value();
            const char* kind = nullptr;
            if (attribute->is_custom() && !instance.symbol_exists(name)) kind = "CUSTOM";
            if (attribute->is_direct() && !instance.bitvec_exists(name)) kind = "DIRECT";
            if (kind == nullptr) continue;
            Tcl_Obj* entry = Tcl_NewListObj(0, nullptr);
            Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(type.cname(), -1));
            Tcl_ListObjAppendElement(nullptr, entry, new_string(path));
            Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(name.cname(), -1));
            Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(kind, -1));
            Tcl_ListObjAppendElement(nullptr, list, entry);
        }
    };
    try {
        for (const auto& entry : in_node_order(device->top_level_intent_instance_begin())) {
            const DBCM_INSTANCE& instance = chip->get_instance(entry.second->get_path());
            const BCM_SYMBOL type = instance.get_type();
            if (device->flattened_intent_exists(instance.get_intent().get_name())) {
                check(*chip->flatten(instance), type);
                continue;
            }
            // A block without flattened companion: its own instances, depth first.
            std::vector<const DBCM_INSTANCE*> pending{&instance};
            while (!pending.empty()) {
                const DBCM_INSTANCE* i = pending.back();
                pending.pop_back();
                check(*i, type);
                std::vector<const DBCM_INSTANCE*> children;
                const DBCM_INTENT& intent = i->get_intent();
                for (auto c = intent.child_begin(); !c.is_end(); ++c)
                    children.push_back(
                        &chip->get_instance(static_cast<const BCM_HPATH*>(i->get_path()->get_element(c.get_key()))));
                pending.insert(pending.end(), children.rbegin(), children.rend());
            }
        }
    } catch (...) {
        Tcl_DecrRefCount(list);
        throw;
    }
    Tcl_SetObjResult(interp, list);
    Tcl_DecrRefCount(list);
    return TCL_OK;
}

namespace {

// The RPI record and port id of the RPI commands; the path text is used as
// written. Records belong to top-level instances and a port is named by its
// name at the instance. A name the instance's block has no port of has no
// RPI mux: when `known_port` is asked for, that is the model's refusal text,
// given here, since the model could not name such a port's owner.
bool rpi_target(Tcl_Interp* interp, DBCM_TCL_IMPL* impl, const KTCL_ARGS& args, bool known_port, DBCM_RPI** rpi,
                VGL::UID32* port) {
    const std::string path = text_of(args, DBCM_AUTO_ARGUMENT_INSTANCE);
    if (path.empty() || !impl->m_bcm_device->is_legal_path(path)) {
        fail_not_found(interp, "Invalid BCM Instance: " + echoed(path));
        return false;
    }
    BCM_HPATH* node = impl->m_bcm_device->get_path(path);
    *rpi = &impl->m_bcm_chip->get_rpi(node);
    const BCM_SYMBOL name(text_of(args, DBCM_AUTO_ARGUMENT_PORT));
    if (!impl->m_bcm_device->port_exists(node, name)) {
        if (!known_port) {
            *port = VGL::UID32();
            return true;
        }
        fail_not_found(interp, std::string("Port ") + name.cname() + " on " + node->get_path("/", true) +
                         " does not connect to an RPI mux");
        return false;
    }
    *port = impl->m_bcm_device->get_port_id(node, name);
    return true;
}

}  // namespace

#define DBCM_TCL_RPI_OPEN(command, known_port)                           \
    DBCM_TCL_OPEN(command);                                              \
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE); \
    if (impl->m_bcm_chip == nullptr) return fail(interp, MSG_NO_CHIP);   \
    DBCM_RPI* rpi = nullptr;                                             \
    VGL::UID32 port;                                                     \
    return model_call(interp, [&]() -> int {                             \
        if (!rpi_target(interp, impl, args, known_port, &rpi, &port)) return TCL_ERROR;

int dbcm_tcl_get_rpi_setting(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_RPI_OPEN(DBCM_TCL_CMD_GET_RPI_SETTING, true);
    return set_text(interp, rpi->get_rpi_bit(port) ? "true" : "false");
    });
}

int dbcm_tcl_set_rpi(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_RPI_OPEN(DBCM_TCL_CMD_SET_RPI, true);
    rpi->set_rpi_bit(port, args.get_no_arg_option(DBCM_AUTO_ARGUMENT_SETTING));
    return set_int(interp, 1);
    });
}

int dbcm_tcl_unset_rpi(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_RPI_OPEN(DBCM_TCL_CMD_UNSET_RPI, true);
    rpi->unset_rpi_bit(port);
    return set_int(interp, 1);
    });
}

int dbcm_tcl_rpi_is_set(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_RPI_OPEN(DBCM_TCL_CMD_RPI_IS_SET, false);
    return set_int(interp, rpi->has_rpi_setting(port));
    });
}

// ---- device queries and dot files ----

namespace {

const char* const MSG_NOT_INITIALIZED =
    "Must initialize first: no device is current (create_bcm_device or read_bcm_device makes one)";

int set_joined(Tcl_Interp* interp, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        if (!text.empty()) text += ' ';
        text += n;
    }
    Tcl_SetObjResult(interp, new_string(text));
    return TCL_OK;
}

// The intent named by -bcm_intent, or null with "Could not find BCM Intent: " and the name.
DBCM_INTENT* named_intent(Tcl_Interp* interp, const DBCM_DEVICE* device, const KTCL_ARGS& args) {
    const char* name = text_of(args, DBCM_AUTO_ARGUMENT_BCM_INTENT);
    DBCM_INTENT* intent = device->get_intent(BCM_SYMBOL(name));
    if (intent == nullptr) fail_not_found(interp, std::string("Could not find BCM Intent: ") + echoed(name));
    return intent;
}

}  // namespace

int dbcm_tcl_get_bcm_intents(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_BCM_INTENTS);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const bool top_level = args.get_no_arg_option(DBCM_AUTO_ARGUMENT_TOP_LEVEL);
    const bool children = args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_CHILDREN);
    if (top_level && children) return fail(interp, "Cannot specify top_level and children_of_instance at same time");
    const DBCM_DEVICE* device = impl->m_bcm_device;
    std::vector<std::string> names;
    if (!children) {
        auto it = top_level ? device->top_level_intent_begin() : device->intent_begin();
        for (; !it.is_end(); ++it) names.push_back(it.get_key().cname());
        return set_joined(interp, names);
    }
    const DBCM_INTENT* intent = device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_CHILDREN)));
    if (intent == nullptr) return fail_not_found(interp, "Invalid BCM Intent");
    for (auto it = intent->child_begin(); !it.is_end(); ++it) names.push_back(it.get_value()->get_cname());
    return set_joined(interp, names);
}

int dbcm_tcl_get_bcm_intent_instances(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_BCM_INTENT_INSTANCES);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const bool top_level = args.get_no_arg_option(DBCM_AUTO_ARGUMENT_TOP_LEVEL);
    const bool children = args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_CHILDREN_OF_INSTANCE);
    if (top_level && children) return fail(interp, "Cannot specify top_level and children_of_instance at same time");
    const std::string separator = args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_DELIMITER)
                                      ? text_of(args, DBCM_AUTO_ARGUMENT_DELIMITER)
                                      : "/";
    const DBCM_DEVICE* device = impl->m_bcm_device;
    std::vector<std::string> paths;
    if (!children) {
        const bool typed = args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_TYPE);
        const std::string type = text_of(args, DBCM_AUTO_ARGUMENT_TYPE);
        for (const auto& entry :
             in_node_order(top_level ? device->top_level_intent_instance_begin() : device->intent_instance_begin())) {
            if (typed && type != entry.second->get_type().cname()) continue;
            paths.push_back(entry.first->get_path(separator.c_str(), false));
        }
        return set_joined(interp, paths);
    }
    const std::string path = slash_path(text_of(args, DBCM_AUTO_ARGUMENT_CHILDREN_OF_INSTANCE));
    if (path.empty() || !device->is_legal_path(path)) return fail_not_found(interp, "Invalid BCM Intent Instance: " + echoed(path));
    const BCM_HPATH* node = device->get_path(path);
    for (auto it = node->children_begin(); it != node->children_end(); ++it)
        paths.push_back(it->second->get_path(separator.c_str(), false));
    return set_joined(interp, paths);
}

int dbcm_tcl_get_bcm_intent_instance(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_BCM_INTENT_INSTANCE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    bool given = false;
    const uint32_t ux = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_X, &given);
    const uint32_t uy = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_Y, &given);
    const uint32_t uz = args.get_uint_arg_option(DBCM_AUTO_ARGUMENT_Z, &given);
    const int x = static_cast<int>(ux), y = static_cast<int>(uy), z = static_cast<int>(uz);
    // A coordinate outside the packable range is no instance either.
    bool placed = false;
    const int rc = model_call(interp, [&]() -> int {
        placed = impl->m_bcm_device->instance_exists(x, y, z);
        return TCL_OK;
    });
    if (rc != TCL_OK || !placed) {
        char message[128];
        // The numbers as given: a value above the int range is not shown negative.
        std::snprintf(message, sizeof message, "Coordinates %u, %u, %u, do not map to any instance.", ux, uy, uz);
        return fail(interp, message);
    }
    return model_call(interp, [&]() -> int {
        Tcl_SetObjResult(interp, new_string(impl->m_bcm_device->get_instance(x, y, z)->get_path()->get_path("/", false)));
        return TCL_OK;
    });
}

int dbcm_tcl_get_instance_type(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_INSTANCE_TYPE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const std::string path = slash_path(text_of(args, DBCM_AUTO_ARGUMENT_INSTANCE));
    const DBCM_INTENT_INSTANCE* instance = intent_instance_at(impl->m_bcm_device, path);
    if (instance == nullptr) return fail_not_found(interp, "Invalid BCM Intent Instance: " + echoed(path));
    return set_text(interp, instance->get_type().cname());
}

int dbcm_tcl_get_attributes(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_ATTRIBUTES);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const DBCM_INTENT* intent = named_intent(interp, impl->m_bcm_device, args);
    if (intent == nullptr) return TCL_ERROR;
    const bool typed = args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_TYPE);
    const int32_t type = typed ? args.get_enum_arg_option(DBCM_AUTO_ARGUMENT_TYPE) : 0;
    std::vector<std::string> names;
    for (auto it = intent->attribute_begin(); !it.is_end(); ++it) {
        if (typed && !(type == DBCM_AUTO_VALUE_CUSTOM && intent->is_custom_attribute(it.get_key())) &&
            !(type == DBCM_AUTO_VALUE_DIRECT && intent->is_direct_attribute(it.get_key())))
            continue;
        names.push_back(it.get_key().cname());
    }
    return set_joined(interp, names);
}

int dbcm_tcl_get_settings(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_SETTINGS);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const DBCM_INTENT* intent = named_intent(interp, impl->m_bcm_device, args);
    if (intent == nullptr) return TCL_ERROR;
    const BCM_SYMBOL name(text_of(args, DBCM_AUTO_ARGUMENT_ATTRIBUTE));
    if (!intent->is_valid_attribute(name)) return fail_not_found(interp, "Could not find BCM Attribute");
    if (!intent->is_custom_attribute(name)) return fail(interp, "Cannot list settings since attribute is not custom");
    std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>> it(intent->get_attribute(name)->get_setting_iterator());
    std::vector<std::string> names;
    for (it->first(); !it->is_done(); it->next()) names.push_back(it->current_item().cname());
    return set_joined(interp, names);
}

namespace {

int attribute_kind(Tcl_Interp* interp, DBCM_TCL_IMPL* impl, const KTCL_ARGS& args, bool custom) {
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const DBCM_INTENT* intent = named_intent(interp, impl->m_bcm_device, args);
    if (intent == nullptr) return TCL_ERROR;
    const char* attribute = text_of(args, DBCM_AUTO_ARGUMENT_ATTRIBUTE);
    const BCM_SYMBOL name(attribute);
    if (!intent->is_valid_attribute(name)) return fail_not_found(interp, std::string("Could not find BCM Attribute: ") + echoed(attribute));
    return set_int(interp, custom ? intent->is_custom_attribute(name) : intent->is_direct_attribute(name));
}

}  // namespace

int dbcm_tcl_is_attribute_custom(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_IS_ATTRIBUTE_CUSTOM);
    return attribute_kind(interp, impl, args, true);
}

int dbcm_tcl_is_attribute_direct(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_IS_ATTRIBUTE_DIRECT);
    return attribute_kind(interp, impl, args, false);
}

int dbcm_tcl_get_intent_children(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_INTENT_CHILDREN);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE);
    const DBCM_INTENT* intent = named_intent(interp, impl->m_bcm_device, args);
    if (intent == nullptr) return TCL_ERROR;
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (auto it = intent->child_begin(); !it.is_end(); ++it) {
        Tcl_Obj* entry = Tcl_NewListObj(0, nullptr);
        Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(it.get_key().cname(), -1));
        Tcl_ListObjAppendElement(nullptr, entry, Tcl_NewStringObj(it.get_value()->get_cname(), -1));
        Tcl_ListObjAppendElement(nullptr, list, entry);
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

int dbcm_tcl_get_bcm_ports(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_BCM_PORTS);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NOT_INITIALIZED);
    const DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) return fail(interp, "Can't get intent");
    bool input = args.get_no_arg_option(DBCM_AUTO_ARGUMENT_INPUT);
    bool output = args.get_no_arg_option(DBCM_AUTO_ARGUMENT_OUTPUT);
    bool inout = args.get_no_arg_option(DBCM_AUTO_ARGUMENT_INOUT);
    if (!input && !output && !inout) input = output = inout = true;
    std::vector<VSYM> ports;
    if (input) intent->get_ports(ports, IHC_PORT_TYPE_INPUT);
    if (output) intent->get_ports(ports, IHC_PORT_TYPE_OUTPUT);
    if (inout) intent->get_ports(ports, IHC_PORT_TYPE_INOUT);
    Tcl_ResetResult(interp);
    for (const VSYM& port : ports) Tcl_AppendElement(interp, port.cname());
    return TCL_OK;
}

int dbcm_tcl_get_rpi_ports(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_RPI_PORTS);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NOT_INITIALIZED);
    const std::string path = text_of(args, DBCM_AUTO_ARGUMENT_INSTANCE);
    if (path.empty() || !impl->m_bcm_device->is_legal_path(path)) return fail_not_found(interp, "Invalid Instance name");
    const BCM_HPATH* node = impl->m_bcm_device->get_path(path);
    Tcl_ResetResult(interp);
    // Ports without an owning path are skipped: they belong to no instance.
    for (auto it = impl->m_bcm_device->port_to_rpi_map_begin(); it != impl->m_bcm_device->port_to_rpi_map_end(); ++it)
        if (impl->m_bcm_device->get_port_path(it->first) == node)
            Tcl_AppendElement(interp, impl->m_bcm_device->get_port_name(it->first).c_str());
    return TCL_OK;
}

namespace {

int write_dot(Tcl_Interp* interp, DBCM_TCL_IMPL* impl, const KTCL_ARGS& args, bool hierarchy) {
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NOT_INITIALIZED);
    const DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) return fail(interp, "Can't get intent");
    const char* file = text_of(args, DBCM_AUTO_ARGUMENT_FILENAME);
    if (file_call(interp, FILE_WRITE, file, "Could not write dot file", [&](std::string* why) {
            return hierarchy ? intent->write_dot_hierarchy(file, why) : intent->write_dot_ports(file, why);
        }) != TCL_OK)
        return TCL_ERROR;
    return set_int(interp, 1);
}

}  // namespace

int dbcm_tcl_dbcm_write_dot_hierarchy(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_DBCM_WRITE_DOT_HIERARCHY);
    return write_dot(interp, impl, args, true);
}

int dbcm_tcl_dbcm_write_dot_ports(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_DBCM_WRITE_DOT_PORTS);
    return write_dot(interp, impl, args, false);
}
