// The PKG text file of a package: DEV_PKG_PARSER reads a file (and what it
// includes) into a package body, adding to what the body already holds.
#pragma once

#include "dev_utility.h"
#include "filepaths.h"
#include "vx_export.h"

class DEV_PKG_INFO_BODY;
struct DEV_TEXT_INPUT;

// The most pins that INT_NUM_PINS may ask for (2^18).
constexpr int DEV_PKG_MAX_PIN_COUNT = 1 << 18;

class VX_EXPORT DEV_PKG_PARSER {
public:
    explicit DEV_PKG_PARSER(DEV_PKG_INFO_BODY* pkg_info);
    ~DEV_PKG_PARSER();
    DEV_PKG_PARSER(const DEV_PKG_PARSER&) = delete;
    DEV_PKG_PARSER& operator=(const DEV_PKG_PARSER&) = delete;

    // Reads the whole file; every error in it is an internal error (after its
    // debug line for data errors). A missing file reads as empty.
    void parse(const FIO_PATH& file);

private:
    struct PATTERNS;
    void parse_file(const DEV_STRING& path);
    bool handle_line(DEV_TEXT_INPUT& in, const DEV_STRING& line);

    DEV_PKG_INFO_BODY* m_pkg_info;
    bool m_in_pin_block;
    unsigned m_in_progress_pin_id;
    PATTERNS* m_patterns;
};

// Writes the package as a PKG text file (level 0 plain, else zlib) that the
// reader reads back; the file appears complete or not at all.
VX_EXPORT void dev_write_pkg_file(const DEV_PKG_INFO_BODY* pkg_info, const FIO_PATH& file, int compression_level);
