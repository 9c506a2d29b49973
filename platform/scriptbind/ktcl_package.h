// The registration skeleton every Tcl package of the system shares: each
// package describes itself by one descriptor row (generated from the package
// table of the registry) and its exported entry points call these functions.
// They are inline so that the internal errors and the exit handler belong to
// the package's own library.
#pragma once

#include <cstdlib>
#include <exception>
#include <string>

#include "basicutil.h"
#include "diagpost.h"
#include "scriptbind.h"

struct KTCL_PACKAGE_DESC {
    const char* static_name;         // "Ddb": the _Init and _Unload entry points' stem
    Tcl_PackageInitProc* init;       // the _Init entry point
    const char* name_space;          // "::vornexa::device"
    const char* version;             // "1.0"
    const char* library_name;        // the deliverable's file name
    const char* prefix;              // common stem of the register/unregister functions
    const char* module_tag;          // the tag of the package's internal errors
    const char* source_file;         // the source its internal errors name
    KTCL_CALLBACK* commands;         // the command table, ending in a row of zeros
};

// Registers the command table with the framework's interpreter and provides
// the package there; answers Tcl_PkgProvide's result. The interpreter is
// tested only after the table was handed over.
inline int ktcl_package_register(const KTCL_PACKAGE_DESC& desc) {
    ktcl_begin_package_setup(desc.name_space, desc.version, nullptr, nullptr, false);
    ktcl_set_package_module_tag(desc.module_tag);
    ktcl_register_callbacks(desc.commands);
    ktcl_end_package_setup();
    Tcl_Interp* interp = ktcl_get_interpreter();
    if (interp == nullptr)
        MSG_INTERNAL_ERROR::reportf(desc.module_tag, desc.source_file, __LINE__,
                                    "A Tcl interpreter must exist before registering %s!", desc.name_space);
    return Tcl_PkgProvide(interp, desc.name_space, desc.version);
}

// Removes the package from the framework's interpreter; the interpreter is
// tested before the framework is touched.
inline void ktcl_package_unregister(const KTCL_PACKAGE_DESC& desc) {
    Tcl_Interp* interp = ktcl_get_interpreter();
    if (interp == nullptr)
        MSG_INTERNAL_ERROR::reportf(desc.module_tag, desc.source_file, __LINE__,
                                    "A Tcl interpreter must exist before unregistering %s!", desc.name_space);
    ktcl_begin_package_setup(desc.name_space, desc.version, desc.library_name, desc.prefix, true);
    ktcl_unregister_package(interp);
    ktcl_end_package_setup();
}

// The _Init entry point: registers in the framework's interpreter whatever
// interpreter Tcl passes, and answers 0. An internal error cannot cross Tcl's
// C frames, so it becomes the error result of the interpreter Tcl passed.
inline int ktcl_package_init(const KTCL_PACKAGE_DESC& desc, Tcl_Interp* interp) {
    try {
        ktcl_package_register(desc);
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (interp == nullptr) return TCL_ERROR;
        Tcl_SetObjResult(interp, Tcl_NewStringObj(("ERROR: " + e.text()).c_str(), -1));
        Tcl_SetErrorCode(interp, "VORNEXA", "INTERNAL", e.module_tag().c_str(), (char*)nullptr);
        return TCL_ERROR;
    } catch (const std::exception& e) {
        if (interp == nullptr) return TCL_ERROR;
        Tcl_SetObjResult(interp, Tcl_NewStringObj((std::string("ERROR: ") + e.what()).c_str(), -1));
        Tcl_SetErrorCode(interp, "VORNEXA", "INTERNAL", desc.module_tag, (char*)nullptr);
        return TCL_ERROR;
    }
    return 0;
}

// The _Unload entry point: the package leaves the interpreter Tcl unloads it
// from (the framework's interpreter when none is given), and only that one.
inline int ktcl_package_unload(const KTCL_PACKAGE_DESC& desc, Tcl_Interp* interp = nullptr) {
    if (interp != nullptr) ktcl_begin_unload(interp);
    int rc = 0;
    try {
        ktcl_package_unregister(desc);
    } catch (const std::exception&) {
        rc = TCL_ERROR;
    }
    if (interp != nullptr) ktcl_end_unload(interp);
    return rc;
}

// The static initialiser: a static package unless Tcl itself is loading the
// library (it then calls the _Init entry point on its own), and the exit
// handler in both cases.
inline void ktcl_package_static_init(const KTCL_PACKAGE_DESC& desc, void (*exit_handler)()) {
    if (!ktcl_is_dynamically_loading()) Tcl_StaticPackage(nullptr, desc.static_name, desc.init, nullptr);
    std::atexit(exit_handler);
}

// The exit handler's work: the package is unregistered only under the Qt user
// interface; otherwise it stays registered while the process ends.
inline void ktcl_package_exit(const KTCL_PACKAGE_DESC& desc) {
    if (gen_get_is_qt()) ktcl_package_unload(desc);
}
