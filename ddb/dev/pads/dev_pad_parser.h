// The PAD text file of a device's pad information: DEV_PAD_PARSER reads a
// file (and what it includes) into a pad information, block by block, and
// writes one back in the form it reads.
#pragma once

#include <vector>

#include "dev_family_manager.h"
#include "dev_utility.h"
#include "filepaths.h"
#include "vx_export.h"

class DEV_PAD_INFO_BODY;
struct DEV_TEXT_INPUT;
class DEV_PAD;
class DEV_PAD_BODY;
class DEV_IO_STANDARD_DESC;
class DEV_IO_STANDARD_DESC_BODY;
class DEV_IO_RULE;
class DEV_IO_RULE_BODY;

// The most pads that INT_PAD_COUNT may ask for (2^18).
constexpr int DEV_PAD_MAX_PAD_COUNT = 1 << 18;

class VX_EXPORT DEV_PAD_PARSER {
public:
    explicit DEV_PAD_PARSER(DEV_PAD_INFO_BODY* pad_info);
    ~DEV_PAD_PARSER();
    DEV_PAD_PARSER(const DEV_PAD_PARSER&) = delete;
    DEV_PAD_PARSER& operator=(const DEV_PAD_PARSER&) = delete;

    // Reads the whole file into the pad information; every error in it is an
    // internal error (after its debug line for data errors).
    void parse(const FIO_PATH& file);
    // Writes the pad information as a PAD file (level 0 plain, else zlib);
    // the file appears complete or not at all.
    void write(const FIO_PATH& file, int compression_level) const;

private:
    struct PATTERNS;
    void parse_file(const DEV_STRING& path);
    bool handle_line(DEV_TEXT_INPUT& in, const DEV_STRING& line);
    bool in_block() const { return m_in_io_rule || m_in_io_standard || m_in_pad; }

    DEV_FAMILY_MANAGER m_family_manager;
    DEV_PAD_INFO_BODY* m_pad_info;
    bool m_in_io_rule;
    bool m_in_io_standard;
    bool m_in_pad;
    DEV_PAD* m_in_progress_pad;
    DEV_PAD_BODY* m_in_progress_pad_body;
    DEV_IO_STANDARD_DESC* m_in_progress_io_standard;
    DEV_IO_STANDARD_DESC_BODY* m_in_progress_io_standard_body;
    DEV_IO_RULE* m_in_progress_io_rule;
    DEV_IO_RULE_BODY* m_in_progress_io_rule_body;
    PATTERNS* m_patterns;
    // The last IO_STANDARDS list of a pad and its descriptors, once each of
    // its names resolved (within one read).
    bool m_io_standards_list_known = false;
    DEV_STRING m_io_standards_text;
    std::vector<DEV_IO_STANDARD_DESC*> m_io_standards_descs;
};
