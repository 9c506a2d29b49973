#include "dbcm_archive.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dbcm_debug.h"

std::string dbcm_archive_path(const char* path) {
    FIO_PATH p(path ? path : "");
    if (!p.empty() && !p.filename().empty() && p.extension().empty()) p.extension("ddb", "");
    return p.fullpath();
}

void dbcm_report_write(bool written, const char* class_name, const char* kind) {
    dbcm_debug_printf(written ? "%s: Successfully wrote %s to disk" : "%s: Could not write %s to disk", class_name, kind);
}

void dbcm_report_read(bool read, const char* class_name, const char* kind, long long before) {
    dbcm_debug_printf(read ? "%s: Successfully read %s from %s database" : "%s: Could not read %s from %s database",
                      class_name, kind, kind);
    dbcm_debug_printf("%s::read_from_pdb() allocated %" PRId64 " bytes of memory", class_name,
                      static_cast<int64_t>(MEM_MANAGER::current_total_memory() - before));
}

bool dbcm_write_text_file(const char* path, std::string* why, const std::function<void(FILE*)>& write) {
    const std::string target = path ? path : "";
    std::string reason;
    if (target.empty())
        reason = "no file name";
    else if (!fio_write_text_file(target, write, nullptr, &reason) && reason.empty())
        reason = std::strerror(EIO);
    if (why) *why = reason;
    return reason.empty();
}

void dbcm_post_refused(const char* what, const char* path, const std::string& why) {
    const std::string text = std::string("The ") + what + " archive " + dbcm_archive_path(path) + " is refused: " + why;
    msg_post(MSG_POST_ERROR, 0, text.c_str());
}
