// The installation test of the catalogue: whether the files of a kind ("hdr",
// "device", "pad", "pkg") are installed for a family, a device or a part.
//
// A file of kind K for a device lies in the device's directory (its family's
// devices folder, then the lower-case debug name of the device's base device
// or of the device itself) and is named after the lower-case debug name of
// the device as "<name>.<K>" (text) or "<name>_<K>.ddb" (archive). A part's
// file is looked for under the part's lower-case debug name first, then under
// its device's.
#pragma once

#include "dev_catalogue_enums.h"

class DEV_FAMILY_INFO_MGR_BODY;

bool dev_catalogue_family_file_installed(DEV_FAMILY_INFO_MGR_BODY* body, DEV_FAMILY_ENUM family, const char* kind);
bool dev_catalogue_device_file_installed(DEV_FAMILY_INFO_MGR_BODY* body, DEV_DEVICE_ENUM device, const char* kind);
bool dev_catalogue_part_file_installed(DEV_FAMILY_INFO_MGR_BODY* body, DEV_PART_ENUM part, const char* kind);
