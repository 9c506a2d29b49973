// DEV_ACE_INFO_BODY::initialize: the drawing files that the device's element
// descriptors name (string key 7), in the family's database folder; the
// elements whose bool key 5 is set and true are read in the second pass.
#include "dev_ace_info.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_path.h"
#include "diagpost.h"

namespace {

const DEV_ELEMENT_DESC_STRING_DATA_ENUM k_drawing_key = static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(7);
const DEV_ELEMENT_DESC_BOOL_DATA_ENUM k_second_pass_key = static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(5);

}  // namespace

bool DEV_ACE_INFO_BODY::initialize() {
    reset_definitions();
    VX_ASSERT(m_device != NULL);
    const DEV_BASIC_INFO* basic_info = m_device->get_basic_info();
    VX_ASSERT(basic_info != NULL);
    const DEV_FAMILY_ENUM family = DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW(basic_info).get_external_family_enum();
    FIO_PATH folder;
    DEV_PATH::get_ddb_path_of(family, &folder);

    std::vector<DRAWING_REQUEST> requests;
    for (DEV_ELEMENT_ENUM element : basic_info->get_element_enums()) {
        VX_ASSERT(element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC);
        const DEV_ELEMENT_DESC* desc = basic_info->get_element_by_enum(element);
        DRAWING_REQUEST request{element, false, std::string(), false};
        if (desc && desc->is_valid_string_enum(k_drawing_key)) {
            request.named = true;
            request.file_name = desc->get_string_data(k_drawing_key).c_str();
            request.second_pass = desc->is_valid_bool_enum(k_second_pass_key) && desc->get_bool_data(k_second_pass_key);
        }
        requests.push_back(request);
    }
    return initialize_from_requests(requests, folder.fullpath());
}
