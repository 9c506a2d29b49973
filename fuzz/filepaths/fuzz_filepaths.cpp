// FIO_PATH over arbitrary texts: the parts put together give the text back,
// the setters touch only their part, and simplifying is stable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filepaths.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = text.find('\n');
    const std::string path_text = text.substr(0, cut);
    const std::string other = cut == std::string::npos ? std::string("x") : text.substr(cut + 1);
    const FIO_PATH path(path_text);

    // directory + file name is the text; base, dot and extension the file name.
    const std::string name = path.filename();
    check(path_text.size() >= name.size());
    const std::string directory = path_text.substr(0, path_text.size() - name.size());
    check(name.find('/') == std::string::npos);
    check(directory.empty() || directory.back() == '/');
    check(path.has_directory() == !directory.empty());
    const std::string ext = path.extension();
    const std::string base = path.base();
    check(base + (name.size() > base.size() ? "." : "") + ext == name);
    check(path.relative() == (path_text.empty() || path_text[0] != '/'));

    const std::string full = path.full_directory();
    check(!full.empty() && full.back() == '/');

    // Setters keep the directory.
    if (other.find('/') == std::string::npos) {
        FIO_PATH p = path;
        p.filename(other);
        check(p.fullpath() == directory + other);
        FIO_PATH b = path;
        b.base(other);
        check(b.fullpath().compare(0, directory.size(), directory) == 0);
        FIO_PATH e = path;
        e.extension(other, "");
        check(e.fullpath().compare(0, directory.size(), directory) == 0);
        if (other.find('.') == std::string::npos && !other.empty() && !base.empty() &&
            base.find_first_not_of('.') != std::string::npos)
            check(e.extension() == other);
    }

    // Simplifying is stable and never grows a relative path above its text.
    FIO_PATH s = path;
    s.become_simplified();
    check(path_text.empty() == s.fullpath().empty());
    check(s.relative() == path.relative());
    FIO_PATH again = s;
    again.become_simplified();
    check(again.fullpath() == s.fullpath());
    return 0;
}
