// The catalogue archives: one segment of the device-database kind with an
// empty name, holding one root pointer "ptr" to a DEV_FAMILY_INFO.
#pragma once

#include <cstdint>
#include <string>

#include "vx_export.h"

class DEV_FAMILY_INFO;

// Reads the archive at `path` (without its extension). Null when the archive
// holds no bundle. Exceptions of the persistence library pass to the caller
// after the archive has been released.
VX_EXPORT DEV_FAMILY_INFO* dev_catalogue_read_archive(const std::string& path);

// Writes one bundle to the archive at `path` (without its extension).
class DEV_CATALOGUE_ARCHIVE_WRITER {
public:
    DEV_CATALOGUE_ARCHIVE_WRITER();
    ~DEV_CATALOGUE_ARCHIVE_WRITER();
    DEV_CATALOGUE_ARCHIVE_WRITER(const DEV_CATALOGUE_ARCHIVE_WRITER&) = delete;
    DEV_CATALOGUE_ARCHIVE_WRITER& operator=(const DEV_CATALOGUE_ARCHIVE_WRITER&) = delete;

    bool open(const std::string& path);
    // False when the write failed; a persistence or message exception raised
    // while writing has posted its message. Nothing is left at the path then.
    bool write(const DEV_FAMILY_INFO* info, int32_t compression_level);

private:
    struct IMPL;
    IMPL* m_impl;
};
