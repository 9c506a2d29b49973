// What a project command wrote in its project directory, taken back when
// the command fails. The project's own files there (project files, settings
// files, default-settings files) are kept byte for byte before the command
// runs; taking back removes those of them that the command made and puts
// back those it replaced or removed, so that the project on disk is as it
// was. Other files of the directory are never touched.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>

class ACF_PROJECT_FILES_UNDO {
public:
    explicit ACF_PROJECT_FILES_UNDO(const std::string& directory);
    ACF_PROJECT_FILES_UNDO(const ACF_PROJECT_FILES_UNDO&) = delete;
    ACF_PROJECT_FILES_UNDO& operator=(const ACF_PROJECT_FILES_UNDO&) = delete;

    // Takes back what changed since construction. The files that could not
    // be put back, each with the cause ("" when every one was).
    std::string take_back();

    // Whether a file name is of the kinds a project command writes.
    static bool is_project_file_name(const std::string& name);

private:
    struct KEPT {
        std::string bytes;
        mode_t mode = 0;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
    };
    std::string path_of(const std::string& name) const { return m_directory + "/" + name; }

    std::string m_directory;
    std::map<std::string, KEPT> m_kept;
    // Files that could not be read before: never taken back.
    std::map<std::string, int> m_unreadable;
};
