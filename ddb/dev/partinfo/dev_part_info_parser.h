// The part-information text file: its reader (DEV_PART_INFO_PARSER), which
// fills an existing body, and its writer (the ASCII dump), whose output the
// reader takes back to the same values and supplies.
#pragma once

#include "filepaths.h"
#include "vx_export.h"

class DEV_PART_INFO_BODY;

class VX_EXPORT DEV_PART_INFO_PARSER {
public:
    explicit DEV_PART_INFO_PARSER(DEV_PART_INFO_BODY* part_info) : m_part_info(part_info) {}

    // Reads one file (and what it includes) into the body. A path that does
    // not exist adds nothing; every error in the file is an internal error.
    void parse(const FIO_PATH& path);

private:
    DEV_PART_INFO_BODY* m_part_info;
};

// Writes the whole body as text (compression level 0: plain text, else
// zlib). The file is written beside the target and renamed over it when
// complete, so a failed write never leaves a partial file.
VX_EXPORT void dev_write_part_info_file(const DEV_PART_INFO_BODY* part_info, const FIO_PATH& path,
                                        int compression_level);
