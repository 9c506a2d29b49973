// filepaths stand-in: file paths and file-system queries.
#pragma once

#include <string>

// A path of a file: kept as the text it was made from.
class FIO_PATH {
public:
    FIO_PATH() = default;
    FIO_PATH(const char* text) : m_text(text ? text : "") {}
    FIO_PATH(const std::string& text) : m_text(text) {}

    // The text passed to the file streams and printed in messages.
    const std::string& fullpath() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
};

struct FIO_FILE_SYSTEM {
    // True when a file (or directory) exists at the path.
    static bool exists(const FIO_PATH& path);
};
