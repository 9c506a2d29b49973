// One internal error of each deliverable library, with the source it names:
// the file's path inside the repository without its extension, the same on
// every machine whichever directory the tree was built in (a generated source
// names its place under the build's h directory, as h/x_auto).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "acf_family_selection.h"
#include "acf_manager_seam.h"
#include "dbcm_intent.h"
#include "dev_path.h"
#include "diagpost.h"
#include "dstr_translator_functions_auto.h"
#include "dygr_fitter_delay_info_body.h"
#include "rbc_hssi_util.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_module.h"

namespace {

struct SOURCE_CASE {
    const char* library;
    const char* module_tag;
    const char* text;
    const char* source;
    std::function<void()> call;
};

}  // namespace

TEST(InternalErrorSources, EachLibraryNamesTheRepositoryPathWithoutExtension) {
    FIO_PATH path;
    const SOURCE_CASE cases[] = {
        {"partbase", "DEV", "device > DEV_DEVICE_INVALID", "ddb/dev/core/dev_path",
         [&] { DEV_PATH::get_existing_device_file_path(DEV_DEVICE_INVALID, "hdr", &path, nullptr); }},
        {"enumtext", "DSTR", "The calling function has passed an illegal DEV_FAMILY_ENUM", "h/dstr_translator_auto",
         [] { dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(-1)); }},
        {"wiredelay", "DYGR_FDI", "fitter_delay_element_ptr != 0", "ddb/dygr/dygr_fitter_delay_info_body",
         [] {
             DYGR_FITTER_DELAY_INFO_BODY body;
             body.add_fitter_delay_element(nullptr);
         }},
        {"blockintent", "DBCM", "intent != NULL", "ddb/dbcm/dbcm_intent",
         [] { DBCM_INTENT::write_to_pdb(nullptr, "unused"); }},
        {"settingstore", "ACF", "acf_mgr != NULL", "db/acf/acf_family_selection",
         [] {
             ACF_CATALOGUE_MANAGER* previous = acf_catalogue_set_manager(nullptr);
             struct RESTORE {
                 ACF_CATALOGUE_MANAGER* m;
                 ~RESTORE() { acf_catalogue_set_manager(m); }
             } restore{previous};
             acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_GLOBAL, false, DEV_FAMILY_GENERIC);
         }},
        {"legalrules", "RBC", "Unsupported OCT value", "db/rbc/rbc_hssi_util", [] { rbc_get_oct_ohms(7); }},
        {"mapnetlist", "U2B2_CDB", "! is_null()", "db/u2b2/netlist/u2b2_atom_netlist_abstraction",
         [] { U2B2_NETLIST::ATOM_OTERM_ABSTRACTION().get_id(); }},
        {"mapstore", "U2B2_CFG", "s_instance != NULL", "db/u2b2/store/u2b2_cfg_db_manager",
         [] { U2B2_CFG_DB_MANAGER::write_to_pdb(); }},
        {"mapdirector", "U2B2_CORE", "Cannot register modules twice in a compile", "db/u2b2/director/u2b2_module",
         [] {
             U2B2_MODULE_REGISTRY* registry = U2B2_MODULE_REGISTRY::get_or_create_instance();
             registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8));
             struct UNREGISTER {
                 U2B2_MODULE_REGISTRY* r;
                 ~UNREGISTER() { r->unregister_modules(); }
             } unregister{registry};
             registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8));
         }},
    };
    for (const SOURCE_CASE& c : cases) {
        SCOPED_TRACE(c.library);
        bool raised = false;
        try {
            c.call();
        } catch (const ERR_MSG_EXCEPTION& e) {
            raised = true;
            EXPECT_EQ(c.text, e.text());
            EXPECT_EQ(c.module_tag, e.module_tag());
            EXPECT_EQ(c.source, e.file());
        }
        EXPECT_TRUE(raised) << "no internal error";
    }
}

TEST(InternalErrorSources, NamesGivenByTheCallerStayAsGiven) {
    const char* const given[] = {"dstr_dev_hle_port_enum_translator_auto.cpp", "db/rbc/rbc_generic_pll", ""};
    for (const char* file : given) {
        try {
            MSG_INTERNAL_ERROR::report("x", "TEST", file, 1);
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(file, e.file());
        }
    }
    struct SOURCE {
        const char* file;
        const char* named;
    };
    const SOURCE sources[] = {{"db/rbc/rbc_hssi_util.cpp", "db/rbc/rbc_hssi_util"},
                              {"h/dev_tcl_args_auto.cpp", "h/dev_tcl_args_auto"},
                              {"ddb/dev/core/dev_typed_data.h", "ddb/dev/core/dev_typed_data"},
                              {"platform/v1.2/readme", "platform/v1.2/readme"},
                              {"db/acf/acf_table.tsv", "db/acf/acf_table.tsv"}};
    for (const SOURCE& s : sources) {
        try {
            MSG_INTERNAL_ERROR::reportf_source("TEST", s.file, 1, "%s", "x");
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(s.named, e.file()) << s.file;
        }
    }
}
