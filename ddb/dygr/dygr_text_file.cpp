// Whole-file writes of the builder's text files.
#include "dygr_text_file.h"

#include "diagpost.h"
#include "filepaths.h"

bool dygr_write_text_file_whole(const std::string& path, const std::string& text) {
    std::string error;
    if (fio_write_whole_file(path, text, &error)) return true;
    msg_local_debug("DYGR", MSG_D_LEVEL_2, "Cannot write %s", error.c_str());
    return false;
}
