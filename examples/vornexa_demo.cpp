// A small tour of what the libraries can do so far.
#include <cstdio>

#include "basicutil.h"
#include "containerkit.h"
#include "diagpost.h"
#include "startupopts.h"

int main() {
    std::printf("device database directory: %s\n", gen_get_device_db_fullpath().c_str());
    std::printf("bucket count for 65 keys: %u\n", vtl_hash_50_percent_increase_size(65));
    std::printf("debug_level switch: %d\n", cfg_get_int_value("debug_level", 0));
    try {
        VX_ASSERT(1 + 1 == 3);
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::printf("internal error caught: \"%s\" (%s)\n", e.what(), e.module_tag().c_str());
    }
    return 0;
}
