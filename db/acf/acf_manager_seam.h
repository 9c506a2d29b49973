// What the catalogue asks of the process-wide assignment manager: the default
// value of a variable and the family of the open project. Until the manager
// exists there is none; tests install a stand-in.
#pragma once

#include "acf_table_auto_sys.h"
#include "vx_export.h"

class VX_EXPORT ACF_CATALOGUE_MANAGER {
public:
    virtual ~ACF_CATALOGUE_MANAGER() = default;
    virtual const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                                     bool flag, DEV_FAMILY_ENUM family) = 0;
    // Whether a project is open, and its family (58, any family, when none).
    virtual bool is_project_open() { return false; }
    virtual DEV_FAMILY_ENUM get_project_family_enum() { return static_cast<DEV_FAMILY_ENUM>(58); }
};

// The process-wide manager, or null when none can be had.
VX_EXPORT ACF_CATALOGUE_MANAGER* acf_catalogue_get_manager();
// Installs `manager` (null removes it) and returns the one installed before.
VX_EXPORT ACF_CATALOGUE_MANAGER* acf_catalogue_set_manager(ACF_CATALOGUE_MANAGER* manager);
// The process-wide manager's seam, answered when no manager is installed
// (set when the process-wide manager is made, cleared when it goes).
VX_EXPORT void acf_catalogue_set_process_manager(ACF_CATALOGUE_MANAGER* manager);
