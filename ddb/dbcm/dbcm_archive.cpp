#include "dbcm_archive.h"

std::string dbcm_archive_path(const char* path) {
    FIO_PATH p(path ? path : "");
    if (!p.empty() && !p.filename().empty() && p.extension().empty()) p.extension("ddb", "");
    return p.fullpath();
}
