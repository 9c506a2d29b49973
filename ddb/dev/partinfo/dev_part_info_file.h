// Where a part's part-information file is installed.
#pragma once

#include "dstr_translator.h"
#include "filepaths.h"

// True with the path of the installed part-information file of the part
// (text or archive); false when none is installed.
bool dev_find_part_info_file(DEV_PART_ENUM part, FIO_PATH* path);
