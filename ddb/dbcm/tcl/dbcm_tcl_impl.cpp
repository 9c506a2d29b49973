// The commands of the Tcl package ::vornexa::dbcm over the package state:
// building, writing and reading the current block-configuration device and
// its intents, and making, reading, writing and sharing the current chip.
#include "dbcm_tcl_impl.h"

#include <string>

#include "dbcm_attribute.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_debug.h"
#include "dbcm_device.h"
#include "dbcm_intent.h"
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
int fail(Tcl_Interp* interp, const std::string& text) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, "%s", text.c_str());
    return TCL_ERROR;
}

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

int not_available(Tcl_Interp* interp, const char* command) {
    return fail(interp, std::string("The command ") + command + " is not available yet");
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
        return fail(interp, std::string("Specified part: \"") + device +
                                "\" does not exist in device build.\t\t\t\tTry additional option -filename to "
                                "specify the input file");
    }
    DBCM_DEVICE* read = DBCM_DEVICE::read_from_pdb(file.c_str());
    if (read == nullptr) return fail(interp, "Could not read bcm_device from PDB");
    replace_device(impl, read, true);
    return set_int(interp, 1);
}

int dbcm_tcl_write_bcm_device(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_WRITE_BCM_DEVICE);
    if (impl->m_bcm_device == nullptr) return fail(interp, "Must call create_bcm_device or load_bcm_device first");
    impl->m_bcm_device->finalize_block();
    if (!DBCM_DEVICE::write_to_pdb(impl->m_bcm_device, text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)))
        return fail(interp, "Could not write bcm_device to PDB");
    return set_int(interp, 1);
}

int dbcm_tcl_load_ihc_file(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_LOAD_IHC_FILE);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    if (!impl->m_bcm_device->load_ihc_file(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)))
        return fail(interp, "Could not load IHC file");
    return set_int(interp, 1);
}

int dbcm_tcl_add_port_to_rpi_mux_mapping(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_PORT_TO_RPI_MUX_MAPPING);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    if (!impl->m_bcm_device->create_port_to_rpi_mux_mapping(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)))
        return fail(interp, "Could not create port to rpi mux mapping");
    return set_int(interp, 1);
}

int dbcm_tcl_add_bcm_intent(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_ADD_BCM_INTENT);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    if (impl->m_bcm_device->get_or_create_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_TYPE))) == nullptr)
        return fail(interp, "Could not add BCM intent");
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
    if (!impl->m_bcm_device->intent_instance_exists(name)) return fail(interp, "Could not find BCM intent instance");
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
        return set_int(interp, 1);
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
        fail(interp, std::string("Could not find BCM Intent: ") + bcm);
        return nullptr;
    }
    if (!intent->is_valid_attribute(BCM_SYMBOL(name))) {
        fail(interp, std::string("Could not find BCM Attribute: ") + name);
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
    DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) {
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    if (!DBCM_INTENT::write_to_pdb(intent, text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)))
        return fail(interp, "Could not write bcm_intent to PDB");
    return set_int(interp, 1);
}

int dbcm_tcl_read_bcm_intent(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_READ_BCM_INTENT);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_INTENT* intent = DBCM_INTENT::read_from_pdb(read_file_name(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)).c_str());
    if (intent == nullptr) {
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    if (!impl->m_bcm_device->import_intent(intent, true)) delete intent;  // a refused intent is freed
    return set_int(interp, 1);
}

int dbcm_tcl_set_bcm_version(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_SET_BCM_VERSION);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) return fail(interp, "Intent does not exist");
    const char* revision = args.get_one_arg_pos_option(DBCM_AUTO_ARGUMENT_REVISION);
    intent->set_version(BCM_SYMBOL(revision ? revision : ""));
    return TCL_OK;
}

int dbcm_tcl_get_bcm_version(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_GET_BCM_VERSION);
    if (impl->m_bcm_device == nullptr) return fail(interp, MSG_NO_DEVICE_BUILD);
    DBCM_INTENT* intent = impl->m_bcm_device->get_intent(BCM_SYMBOL(text_of(args, DBCM_AUTO_ARGUMENT_BCM)));
    if (intent == nullptr) return fail(interp, "Intent does not exist");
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
    if (impl->m_bcm_chip != nullptr) return fail(interp, "Could not create BCM chip");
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
    if (!DBCM_CHIP::write_to_pdb(impl->m_bcm_chip, text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)))
        return fail(interp, "Could not write bcm_chip to PDB");
    return set_int(interp, 1);
}

int dbcm_tcl_read_bcm_chip(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DBCM_TCL_OPEN(DBCM_TCL_CMD_READ_BCM_CHIP);
    if (impl->m_bcm_chip != nullptr) return fail(interp, "BCM Chip already exists. Must call delete_bcm_chip first");
    if (DBCM_BUNDLE_SINGLETON::get_instance() != nullptr) return fail(interp, MSG_BUNDLE_TAKEN);
    if (args.is_option_specified_by_user(DBCM_AUTO_ARGUMENT_FILENAME)) {
        DBCM_CHIP_HOLDER held = DBCM_CHIP::read_from_pdb(read_file_name(text_of(args, DBCM_AUTO_ARGUMENT_FILENAME)));
        if (!held) return fail(interp, "Could not read bcm_chip from PDB");
        DBCM_DEVICE* device = held.release_device();
        DBCM_CHIP* chip = held.release_chip();
        replace_device(impl, device, true);
        install_chip(impl, chip, true);
        return set_int(interp, 1);
    }
    DBCM_CHIP* chip = DBCM_DB_MANAGER::get_or_create_instance()->read_chip();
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

// ---- not yet built: settings, RPI bits, queries and dot files ----

#define DBCM_TCL_LATER(name, command)                                                            \
    int dbcm_tcl_##name(ClientData, Tcl_Interp* interp, int argc, const char** argv) {    \
        KTCL_ARGS args;                                                                   \
        bool help = false;                                                                \
        const int rc = dbcm_tcl_process_arguments(args, command, &help, argc, argv); \
        if (rc != 0 || help) return rc;                                                   \
        return not_available(interp, #name);                                              \
    }

DBCM_TCL_LATER(get_bcm_intents, DBCM_TCL_CMD_GET_BCM_INTENTS)
DBCM_TCL_LATER(get_bcm_intent_instances, DBCM_TCL_CMD_GET_BCM_INTENT_INSTANCES)
DBCM_TCL_LATER(get_attributes, DBCM_TCL_CMD_GET_ATTRIBUTES)
DBCM_TCL_LATER(get_settings, DBCM_TCL_CMD_GET_SETTINGS)
DBCM_TCL_LATER(get_instance_settings, DBCM_TCL_CMD_GET_INSTANCE_SETTINGS)
DBCM_TCL_LATER(get_instance_rpi_settings, DBCM_TCL_CMD_GET_INSTANCE_RPI_SETTINGS)
DBCM_TCL_LATER(get_instance_type, DBCM_TCL_CMD_GET_INSTANCE_TYPE)
DBCM_TCL_LATER(get_bcm_intent_instance, DBCM_TCL_CMD_GET_BCM_INTENT_INSTANCE)
DBCM_TCL_LATER(validate_bcm_chip, DBCM_TCL_CMD_VALIDATE_BCM_CHIP)
DBCM_TCL_LATER(get_setting, DBCM_TCL_CMD_GET_SETTING)
DBCM_TCL_LATER(get_rpi_setting, DBCM_TCL_CMD_GET_RPI_SETTING)
DBCM_TCL_LATER(set_attribute, DBCM_TCL_CMD_SET_ATTRIBUTE)
DBCM_TCL_LATER(attribute_is_set, DBCM_TCL_CMD_ATTRIBUTE_IS_SET)
DBCM_TCL_LATER(is_attribute_custom, DBCM_TCL_CMD_IS_ATTRIBUTE_CUSTOM)
DBCM_TCL_LATER(is_attribute_direct, DBCM_TCL_CMD_IS_ATTRIBUTE_DIRECT)
DBCM_TCL_LATER(set_rpi, DBCM_TCL_CMD_SET_RPI)
DBCM_TCL_LATER(unset_rpi, DBCM_TCL_CMD_UNSET_RPI)
DBCM_TCL_LATER(rpi_is_set, DBCM_TCL_CMD_RPI_IS_SET)
DBCM_TCL_LATER(get_intent_children, DBCM_TCL_CMD_GET_INTENT_CHILDREN)
DBCM_TCL_LATER(dbcm_write_dot_hierarchy, DBCM_TCL_CMD_DBCM_WRITE_DOT_HIERARCHY)
DBCM_TCL_LATER(dbcm_write_dot_ports, DBCM_TCL_CMD_DBCM_WRITE_DOT_PORTS)
DBCM_TCL_LATER(get_bcm_ports, DBCM_TCL_CMD_GET_BCM_PORTS)
DBCM_TCL_LATER(get_rpi_ports, DBCM_TCL_CMD_GET_RPI_PORTS)
