// filepaths stand-in: file paths and file-system queries.
//
// A path is kept as the text it was made from and read as three parts:
//   directory   everything up to and including the last '/' ("" when none)
//   file name   what follows the last '/' (empty for "dir/")
//   extension   what follows the last '.' of the file name; dots that begin
//               the name do not start one (".profile" has none), and "." and
//               ".." have none
// The base name is the file name without its extension and that dot.
// Only '/' separates; a backslash is an ordinary character of a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Kinds of file named by their extension.
enum FIO_EXTENSION_TYPE : int {
    FIO_EXTENSION_CSV = 3,                 // comma-separated values (.csv)
    FIO_EXTENSION_OLD_PROJECT = 60,        // old project file (.vornexa)
    FIO_EXTENSION_WORKSPACE = 61,          // workspace file (.vws)
    FIO_EXTENSION_OLD_PROJECT_SETTINGS = 62,  // (.psf)
    FIO_EXTENSION_OLD_COMPILER_SETTINGS = 63, // (.csf)
    FIO_EXTENSION_OLD_SIMULATOR_SETTINGS = 64, // (.ssf)
    FIO_EXTENSION_OLD_ENTITY_SETTINGS = 65,   // (.esf)
    FIO_EXTENSION_PROJECT = 70,            // project file (.vpf)
    FIO_EXTENSION_DEFAULT_SETTINGS = 71,   // default-settings file (.vdf)
    FIO_EXTENSION_SETTINGS = 72,           // settings file of a revision (.vsf)
    FIO_EXTENSION_NONE = 125               // a file name without extension
};
// The extension text of a kind, without dot ("" for FIO_EXTENSION_NONE and
// unknown kinds).
const char* fio_get_extension_text(FIO_EXTENSION_TYPE type);
// The kind of a path by its extension, compared ignoring case; -1 for an
// extension of no kind.
FIO_EXTENSION_TYPE fio_get_extension_type(const class FIO_PATH& path);

class FIO_PATH {
public:
    FIO_PATH() = default;
    FIO_PATH(const char* text) : m_text(text ? text : "") {}
    FIO_PATH(const std::string& text) : m_text(text) {}

    // The text passed to the file streams and printed in messages.
    const std::string& fullpath() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    void clear() { m_text.clear(); }

    // The file name (base name, the dot and the extension).
    std::string filename() const;
    // Replaces the file name; the directory stays.
    void filename(const std::string& name);

    // The file name without extension.
    std::string base() const;
    // Replaces the base name; directory and extension stay.
    void base(const std::string& name);

    // The extension without its dot; "" when there is none.
    std::string extension() const;
    // Replaces the extension by `new_extension` when `old_extension` is empty
    // or equals the current one; an empty new extension takes the extension
    // off together with its dot, a name without one gets ".new_extension".
    void extension(const std::string& new_extension, const std::string& old_extension);
    // Gives the path the extension of a kind (FIO_EXTENSION_NONE takes it off).
    void extension(FIO_EXTENSION_TYPE type);

    // True when the path names a directory part (it holds a '/').
    bool has_directory() const;
    // True when the path does not begin at the root ('/'); so is an empty one.
    bool relative() const;
    // The directory part made absolute against the current working directory,
    // ending in '/' (not simplified: "./" and "../" parts stay).
    std::string full_directory() const;
    // Rewrites the path without "." parts, repeated slashes and "name/.."
    // pairs (".." above the root is the root; leading ".." of a relative path
    // stay). A trailing '/' stays, an empty path stays empty and a path that
    // folds away entirely becomes ".".
    void become_simplified();

    // Whether the two paths name the same file as this system compares file
    // names: both made absolute against the working directory and
    // simplified, then compared byte for byte (names are case-sensitive).
    static bool os_specific_comparison(const FIO_PATH& a, const FIO_PATH& b);

private:
    std::size_t name_begin() const;
    // Position of the dot before the extension, or npos.
    std::size_t extension_dot() const;

    std::string m_text;
};

// What the file system tells of a file.
struct FIO_FILE_STATUS {
    uint32_t mode = 0;              // type and permission bits as the system gives them
    int64_t modification_time = 0;  // seconds since the epoch
};

struct FIO_FILE_SYSTEM {
    // True when a file (or directory) exists at the path.
    static bool exists(const FIO_PATH& path);
    // Fills `status` for the file at the path (links are followed); false,
    // with `status` untouched, when there is no such file.
    static bool status(const FIO_PATH& path, FIO_FILE_STATUS* status);

    // ---- file operations (filepaths_ops.cpp) ----
    // Deletes the file; false when it cannot (a missing file among them).
    static bool remove(const FIO_PATH& path);
    // Deletes the file when it exists; false only when it exists and stays.
    static bool remove_if_exists(const FIO_PATH& path);
    // Copies the regular file `from` to `to` (a file path). With
    // `keep_mode` the copy gets the source's permission bits, otherwise 0666
    // less the umask; without `overwrite` an existing `to` is left alone and
    // the copy fails. The copy is written to a temporary file beside `to`
    // and renamed into place: a failed copy leaves no partial file.
    static bool copy(const FIO_PATH& from, const FIO_PATH& to, bool keep_mode, bool overwrite);
    // A pattern is a path whose base name is "*": it matches the regular
    // files of its directory with the same extension (compared ignoring
    // case; "*" alone, no extension, matches files without one).
    // Copies every match into the directory `to_directory` under its own
    // name (flags as `copy`); false when one copy fails (the others are
    // still made) or the pattern is not one.
    static bool copy_files(const FIO_PATH& pattern, const FIO_PATH& to_directory, bool keep_mode, bool overwrite);
    // Deletes every match; false when one stays.
    static bool remove_files(const FIO_PATH& pattern);
    // The first match (in name order) into `found`; false when none. The
    // search holds no open handle: findclose only clears the found path.
    static bool findfirst(const FIO_PATH& pattern, FIO_PATH* found);
    static void findclose(FIO_PATH* found);
};

// The path made absolute against the working directory and simplified; when
// the file exists, also with every symbolic link resolved, so that "./a",
// "a" and a link to "a" give one text.
std::string fio_canonical_path(const FIO_PATH& path);

// ---- writing a whole file (filepaths_write.cpp) ----
//
// Every writer of the libraries writes its files through this, so that a file
// appears complete or not at all. A regular target (or a missing one) is
// written to a new temporary file beside it; every write, the flush and the
// close are checked, and only then is the temporary renamed over the target,
// which gets the permission bits of the file it replaces (0666 less the umask
// for a new one). On any failure the temporary is removed, the previous file
// stays as it was, and `cause()` holds the system's error text.
// A target that exists and is no regular file (a device such as /dev/null, a
// FIFO) is never replaced: it is written in place (a FIFO without a reader is
// refused rather than waited for); a directory is refused. A symbolic link is
// followed: the file it names is the one replaced, the link stays.
// Writes are buffered; `write_at` writes at an offset of the file (flushing
// what is buffered first) for writers that place their data themselves.
class FIO_FILE_WRITER {
public:
    FIO_FILE_WRITER() = default;
    // An uncommitted file is abandoned.
    ~FIO_FILE_WRITER();
    FIO_FILE_WRITER(const FIO_FILE_WRITER&) = delete;
    FIO_FILE_WRITER& operator=(const FIO_FILE_WRITER&) = delete;

    // Starts writing `target` (abandoning a file still open); false, with
    // the cause, when it cannot be written at all.
    bool open(const std::string& target);
    bool is_open() const { return m_fd >= 0; }
    // The open file's descriptor (-1 when none), for writers that place
    // their data with pwrite themselves; it stays the writer's to close.
    int descriptor() const { return m_fd; }
    // All of `size` bytes, or false with the cause (later writes do nothing).
    bool write(const void* data, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    bool write_at(uint64_t offset, const void* data, std::size_t size);
    // Records a failure the caller found (its own cause text); the file is
    // then abandoned by commit.
    void fail(const std::string& cause);
    // Gives the committed file these permission bits instead of those of
    // the file it replaces (a file written in place keeps its own).
    void set_mode(unsigned mode);
    // Finishes the file: flush, close, rename. False, with the cause, when
    // anything failed; the target is then as it was. Without `replace` a
    // target that exists by then is left alone and the commit fails.
    bool commit(bool replace = true);
    // Drops the file: the temporary is removed, the target stays as it was.
    void abandon();

    bool failed() const { return !m_cause.empty(); }
    // The target as given to open.
    const std::string& target() const { return m_target; }
    // The system's error text of the first failure ("" when none).
    const std::string& cause() const { return m_cause; }
    // The errno of the first failure (EIO for a cause the caller gave or
    // one the system did not number; 0 when none).
    int error_number() const { return m_errno; }
    // "<target>: <cause>".
    std::string error() const { return m_target + ": " + m_cause; }
    // True when the target is a device or FIFO written in place.
    bool in_place() const { return m_in_place; }

private:
    bool flush_buffer();
    bool write_all(const char* data, std::size_t size);
    bool set_cause(int error_number);
    void close_descriptor();

    int m_fd = -1;
    int m_errno = 0;
    bool m_in_place = false;
    bool m_mode_given = false;
    unsigned m_mode = 0;  // permission bits for the committed file
    std::string m_target, m_real_target, m_temporary, m_cause, m_buffer;
};

// Writes `size` bytes as the whole file `target` with FIO_FILE_WRITER. False
// when it cannot; `error`, when given, then gets "<target>: <cause>" (and
// `cause`, when given, the system's error text alone), and errno is left at
// the cause's number (error_number) for callers that keep that.
bool fio_write_whole_file(const std::string& target, const void* data, std::size_t size, std::string* error = nullptr,
                          std::string* cause = nullptr);
inline bool fio_write_whole_file(const std::string& target, const std::string& text, std::string* error = nullptr,
                                 std::string* cause = nullptr) {
    return fio_write_whole_file(target, text.data(), text.size(), error, cause);
}

// Writes the text that write(file) prints into a memory stream as the whole
// file `target` (fio_write_whole_file); `error`, `cause` and errno as there. A
// failure of the memory stream itself is reported the same way.
bool fio_write_text_file(const std::string& target, const std::function<void(std::FILE*)>& write,
                         std::string* error = nullptr, std::string* cause = nullptr);

// ---- reading a named file (filepaths_read.cpp) ----
// Every reader of a file named by a user or a setting goes through these, so
// that none of them waits on a FIFO without a writer or reads a device or a
// directory: only a regular file is read. Opening never waits (O_NONBLOCK,
// then the file is asked what it is); the cause of a refusal is a short text
// to follow the file's name in a message: what the system said ("No such
// file or directory", "Permission denied") or "a directory, not a regular
// file", "a FIFO, not a regular file", "a device, not a regular file", "not a
// regular file".

// A line longer than this is refused by the readers that bound a line: no
// input grows one line without bound.
constexpr std::size_t FIO_MAX_LINE_BYTES = 16u << 20;

// Opens the regular file at the path for reading; the descriptor is in
// blocking mode again when it is handed back. -1, with the cause in `why`
// (when not null) and `*refused` (when not null) set when the file is there
// but no regular file, when it cannot be read.
int fio_open_for_read(const FIO_PATH& path, std::string* why, bool* refused = nullptr);
// The same as a stdio stream in binary mode; null with the cause.
std::FILE* fio_fopen_for_read(const FIO_PATH& path, std::string* why);
// Why the file cannot be read ("" when it is a regular file that opens for
// reading): for readers that open the file themselves afterwards.
std::string fio_read_refusal(const FIO_PATH& path);
// Reads the whole regular file into `out`. False with the cause in `why`
// when it cannot be opened or read or holds a line longer than `max_line`
// bytes; `*refused` tells the reader's own refusals (no regular file, a line
// too long) from the system's (missing, no permission, a read error). `out`
// is empty after a failure.
bool fio_read_whole_file(const FIO_PATH& path, std::string* out, std::size_t max_line, std::string* why,
                         bool* refused = nullptr);
