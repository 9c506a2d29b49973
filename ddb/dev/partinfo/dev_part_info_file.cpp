// The part-information file of a part, through the part search of DEV_PATH:
// the first flag when the part has resource 30, the second for the
// high-speed family variants.
#include "dev_part_info_file.h"

#include "dev_family_info_mgr_body.h"
#include "dev_path.h"

bool dev_find_part_info_file(DEV_PART_ENUM part, FIO_PATH* path) {
    const DEV_PART_DESC* desc = DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_desc_of(part);
    bool hhp = false;
    bool transceiver = false;
    if (desc != nullptr) {
        hhp = desc->dev_resources.size() > 30 && desc->dev_resources[30] > 0;
        const int variant = static_cast<int>(desc->family_variant);
        transceiver = (variant >= 13 && variant <= 17) || variant == 27 || variant == 28;
    }
    return DEV_PATH::get_existing_device_file_path(part, "part_info", path, hhp, transceiver);
}
