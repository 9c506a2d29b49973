// DEV_HDR_PARSER: the reader and writer of basic-data text files (HDR
// files): device-wide typed keys at the top level, and location, port and
// element blocks, each with its typed keys; element blocks also list their
// locations and ports by name. Every error of the reader is fatal (a debug
// line, then an internal error). Made on the stack for one call.
#pragma once

#include <string>

#include "dev_archive.h"
#include "dev_basic_info.h"
#include "filepaths.h"
#include "vx_export.h"

class VX_EXPORT DEV_HDR_PARSER {
public:
    explicit DEV_HDR_PARSER(DEV_BASIC_INFO_BODY* basic_info) : m_basic_info(basic_info) {}
    DEV_HDR_PARSER(const DEV_HDR_PARSER&) = delete;
    DEV_HDR_PARSER& operator=(const DEV_HDR_PARSER&) = delete;

    // Reads the file (and what it includes) into the body, adding to what it
    // holds. With the ini switch dev_dump_hdr_read on, every file read is
    // followed by a dump of the body beside it ("<base>verify.<ext>").
    void read_file(const FIO_PATH& path);
    // Writes the whole body; the level is the archive's (0 plain text). The
    // body is not changed.
    void write_file(const FIO_PATH& path, int compression_level);

    // The descriptor of a block name, made and filed at its first header.
    DEV_LOCATION_DESC* get_or_create_location(const DEV_STRING& name);
    DEV_PORT_DESC* get_or_create_port(const DEV_STRING& name);
    DEV_ELEMENT_DESC* get_or_create_element(const DEV_STRING& name);
    // The keys of one port, written under `name` when it has no DEBUG_NAME.
    void write_port(const DEV_PORT_DESC* port, const std::string& name, DEV_STRING& out);

private:
    DEV_BASIC_INFO_BODY* m_basic_info;
};
