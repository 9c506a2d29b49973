// DEV_RSI_PARSER: the reader of a device's routing-switch (RSI) text file and
// the writer of its listing. The file holds global_info, routing_switch and
// pass_tree blocks of typed key lines, with includes relative to the
// including file; every error in it is fatal. The listing reads back to the
// same body.
#pragma once

#include "dev_grammar.h"
#include "filepaths.h"
#include "vx_export.h"

class DEV_ROUTING_SWITCH_INFO_BODY;
class DEV_ROUTING_GLOBAL_INFO;
class DEV_ROUTING_SWITCH_DESC;
class DEV_PASS_TREE_DESC;

class VX_EXPORT DEV_RSI_PARSER {
public:
    explicit DEV_RSI_PARSER(DEV_ROUTING_SWITCH_INFO_BODY* routing_switch_info)
        : m_routing_switch_info(routing_switch_info) {}

    // Reads the file (and what it includes) into the body; returns with the
    // file read or ends in an internal error.
    void read_file(const FIO_PATH& path);
    // Writes the body as a listing (level 0 plain, 1..9 compressed).
    void write_file(const FIO_PATH& path, int compression_level);

    DEV_ROUTING_GLOBAL_INFO* get_or_create_global_info();
    DEV_ROUTING_SWITCH_DESC* get_or_create_routing_switch(const DEV_STRING& name);
    DEV_PASS_TREE_DESC* get_or_create_pass_tree(const DEV_STRING& name);

    // The listing of a body as text (what write_file writes).
    static void write_listing(const DEV_ROUTING_SWITCH_INFO_BODY& body, DEV_STRING& out);

private:
    DEV_ROUTING_SWITCH_INFO_BODY* m_routing_switch_info;
};
