#include "filepaths.h"

#include <sys/stat.h>

bool FIO_FILE_SYSTEM::exists(const FIO_PATH& path) {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(path.fullpath().c_str(), &st) == 0;
}
