// ACF_FAMILY_INFO_MGR: the device family of a part number, from the position
// of the number among the first parts of the families; and the comment block
// that opens every project and settings file the system writes.
#pragma once

#include <ostream>
#include <vector>

#include "acf_table.h"
#include "dstr_dev_part_enum_auto.h"
#include "vx_export.h"

class VX_EXPORT ACF_FAMILY_INFO_MGR {
public:
    // The one instance, built on the first call (which must not race).
    static ACF_FAMILY_INFO_MGR* get_instance();
    ~ACF_FAMILY_INFO_MGR() = default;
    // The part's family; a part outside (DEV_PART_INVALID, DEV_PART_GENERIC)
    // is an internal error.
    DEV_FAMILY_ENUM get_family_of(DEV_PART_ENUM part) const;

private:
    ACF_FAMILY_INFO_MGR();
    void init_family_by_part_enum();
    std::vector<DEV_FAMILY_ENUM> m_family_by_part;
};

// The family of a part, or 58 for a part outside the families' range.
VX_EXPORT DEV_FAMILY_ENUM acf_family_of_part(DEV_PART_ENUM part);

VX_EXPORT void acf_print_project_file_header(std::ostream& out);
