// The path parts, their setters and the file-system queries of filepaths.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "filepaths.h"
#include "vx_test_support.h"

namespace {

// Runs the path class over tables of texts and expected results, then the file-system and reading
// functions over real files. The tests of parts, setters and simplifying compare text alone; the
// full-directory test also needs the working directory, which this helper returns, or an empty
// string when it cannot be read. The file-system tests share a fixture that makes a temporary
// directory with one small file and takes both away afterwards.
std::string cwd() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// ---- reading the parts ---------------------------------------------------------

struct PARTS_CASE {
    const char* path;
    const char* filename;
    // The name up to its last dot, where leading dots do not count: "archive.tar.gz" gives
    // "archive.tar", and "...x" stays whole.
    const char* base;
    // Comes without its dot, so "name" and "name." both read as empty; their filenames tell them
    // apart.
    const char* extension;
    // True as soon as the text contains a '/', even with no filename after it. A backslash is an
    // ordinary character.
    bool has_directory;
    // True for anything that does not begin with '/', the empty path included.
    bool relative;
};

class FilePathParts : public testing::TestWithParam<PARTS_CASE> {};

TEST_P(FilePathParts, Read) {
    const PARTS_CASE& c = GetParam();
    // Const, so the calls below pick the reading functions and not the setters of the same names.
    const FIO_PATH p(c.path);
    EXPECT_EQ(p.filename(), c.filename);
    EXPECT_EQ(p.base(), c.base);
    EXPECT_EQ(p.extension(), c.extension);
    EXPECT_EQ(p.has_directory(), c.has_directory);
    EXPECT_EQ(p.relative(), c.relative);
    EXPECT_EQ(p.fullpath(), c.path);  // reading never rewrites the text
}

// The rows "dir.d/file" and "dir.d/" guard against taking a dot in a directory name for the start
// of an extension.
const PARTS_CASE k_parts[] = {
    // path                     filename        base          ext    dir    relative
    {"", "", "", "", false, true},
    {"x.rsi", "x.rsi", "x", "rsi", false, true},
    {"/db/fam/dev.rsi", "dev.rsi", "dev", "rsi", true, false},
    {"db/fam/dev.rsi", "dev.rsi", "dev", "rsi", true, true},
    {"./dev.hdr", "dev.hdr", "dev", "hdr", true, true},
    {"../common/x.pad", "x.pad", "x", "pad", true, true},
    {"/db/fam/", "", "", "", true, false},
    {"db/fam//", "", "", "", true, true},
    {"/", "", "", "", true, false},
    {"README", "README", "README", "", false, true},
    {"/db/fam/README", "README", "README", "", true, false},
    {".profile", ".profile", ".profile", "", false, true},
    {"dir/.profile", ".profile", ".profile", "", true, true},
    {"dir/.profile.bak", ".profile.bak", ".profile", "bak", true, true},
    {"...x", "...x", "...x", "", false, true},
    {"archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", false, true},
    {"a/ddb_fam_kpi.DDB", "ddb_fam_kpi.DDB", "ddb_fam_kpi", "DDB", true, true},
    {"name.", "name.", "name", "", false, true},
    {"dir.d/file", "file", "file", "", true, true},
    {"dir.d/", "", "", "", true, true},
    {".", ".", ".", "", false, true},
    {"..", "..", "..", "", false, true},
    {"a/..", "..", "..", "", true, true},
    {"a\\b.txt", "a\\b.txt", "a\\b", "txt", false, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilePathParts, testing::ValuesIn(k_parts), vxtest::CASE_INDEX_NAME());

// ---- setters -----------------------------------------------------------------------

enum SETTER { SET_FILENAME, SET_BASE, SET_EXTENSION };

struct SET_CASE {
    const char* path;
    SETTER setter;
    // An empty value is meaningful: as a filename it leaves just the directory, "dir.d/file.a"
    // becoming "dir.d/", and as an extension it removes the dot as well, "name." becoming "name".
    const char* value;
    // Empty means that any extension is replaced. Otherwise the path changes only if its extension
    // equals this text: setting "xz" on "archive.tar.gz" gives "archive.tar.xz" for an old
    // extension of "gz" and changes nothing for "bz2".
    const char* old_extension;  // SET_EXTENSION only
    const char* expected;
};

class FilePathSetters : public testing::TestWithParam<SET_CASE> {};

TEST_P(FilePathSetters, Rewrite) {
    const SET_CASE& c = GetParam();
    FIO_PATH p(c.path);
    switch (c.setter) {
        case SET_FILENAME:
            p.filename(c.value);
            break;
        case SET_BASE:
            // Directory and extension stay, even an extension that is just a dot: "name." with the
            // base "other" becomes "other.".
            p.base(c.value);
            break;
        case SET_EXTENSION:
            p.extension(c.value, c.old_extension);
            break;
    }
    EXPECT_EQ(p.fullpath(), c.expected);
}

const SET_CASE k_setters[] = {
    {"/db/fam/dev.rsi", SET_FILENAME, "other.pad", "", "/db/fam/other.pad"},
    {"/db/fam/", SET_FILENAME, "ddb_fam_kpi.ddb", "", "/db/fam/ddb_fam_kpi.ddb"},
    {"dev.rsi", SET_FILENAME, "x", "", "x"},
    {"", SET_FILENAME, "x.hdr", "", "x.hdr"},
    {"dir.d/file.a", SET_FILENAME, "", "", "dir.d/"},

    {"/db/fam/x.hdr", SET_BASE, "xverify", "", "/db/fam/xverify.hdr"},
    {"dir/.profile.bak", SET_BASE, ".bashrc", "", "dir/.bashrc.bak"},
    {"archive.tar.gz", SET_BASE, "b", "", "b.gz"},
    {"dir/README", SET_BASE, "NOTES", "", "dir/NOTES"},
    {"name.", SET_BASE, "other", "", "other."},
    {"/db/fam/", SET_BASE, "ddb_x", "", "/db/fam/ddb_x"},
    {"", SET_BASE, "ddb_x", "", "ddb_x"},

    {"/db/fam/ddb_x", SET_EXTENSION, "ddb", "", "/db/fam/ddb_x.ddb"},
    {"/db/fam/ddb_x.txt", SET_EXTENSION, "ddb", "", "/db/fam/ddb_x.ddb"},
    {"/db/fam/ddb_x.ddb", SET_EXTENSION, "", "", "/db/fam/ddb_x"},
    {"archive.tar.gz", SET_EXTENSION, "", "", "archive.tar"},
    {"archive.tar.gz", SET_EXTENSION, "xz", "gz", "archive.tar.xz"},
    {"archive.tar.gz", SET_EXTENSION, "xz", "bz2", "archive.tar.gz"},  // not the old one: unchanged
    {"README", SET_EXTENSION, "txt", "md", "README"},
    {".profile", SET_EXTENSION, "bak", "", ".profile.bak"},
    {"name.", SET_EXTENSION, "", "", "name"},
    {"name.", SET_EXTENSION, "hdr", "", "name.hdr"},
    {"dir.d/file", SET_EXTENSION, "", "", "dir.d/file"},
    {"dir.d/file", SET_EXTENSION, "pad", "", "dir.d/file.pad"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilePathSetters, testing::ValuesIn(k_setters), vxtest::CASE_INDEX_NAME());

// ---- simplifying ------------------------------------------------------------------

struct SIMPLIFY_CASE {
    const char* path;
    const char* expected;
};

class FilePathSimplified : public testing::TestWithParam<SIMPLIFY_CASE> {};

TEST_P(FilePathSimplified, Rewrite) {
    FIO_PATH p(GetParam().path);
    p.become_simplified();
    EXPECT_EQ(p.fullpath(), GetParam().expected);
    // Simplifying twice changes nothing more.
    p.become_simplified();
    EXPECT_EQ(p.fullpath(), GetParam().expected);
}

// Each ".." removes the name before it, and those with nothing left to remove are kept in a
// relative path but dropped at the root: in "a/b/../../.." two of them use up b and a and the
// third remains, while "/.." is "/". A path that shrinks to nothing becomes ".", and a final slash
// survives, so "a/../" gives "./".
const SIMPLIFY_CASE k_simplify[] = {
    {"", ""},
    {"x.rsi", "x.rsi"},
    {"/db/fam/../common/./x.rsi", "/db/common/x.rsi"},
    {"/db//fam///x.rsi", "/db/fam/x.rsi"},
    {"./x.rsi", "x.rsi"},
    {".", "."},
    {"./", "./"},
    {"a/..", "."},
    {"a/../", "./"},
    {"../x", "../x"},
    {"../../a/../x", "../../x"},
    {"a/b/../../..", ".."},
    {"/..", "/"},
    {"/../a", "/a"},
    {"/", "/"},
    {"//", "/"},
    {"a/b/", "a/b/"},
    {"a/b/.", "a/b"},
    {"a/b//", "a/b/"},
    {"a/./b/./", "a/b/"},
    {"/db/.profile", "/db/.profile"},
    {"a/...", "a/..."},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilePathSimplified, testing::ValuesIn(k_simplify), vxtest::CASE_INDEX_NAME());

// ---- full directory ---------------------------------------------------------------

struct DIRECTORY_CASE {
    const char* path;
    bool from_cwd;  // the expected text follows the working directory and a '/'
    const char* expected;
};

class FilePathFullDirectory : public testing::TestWithParam<DIRECTORY_CASE> {};

TEST_P(FilePathFullDirectory, Read) {
    const DIRECTORY_CASE& c = GetParam();
    std::string expected = c.expected;
    if (c.from_cwd) {
        std::string dir = cwd();
        // Stops here if the working directory is unknown, as the expected text would otherwise be
        // wrong.
        ASSERT_FALSE(dir.empty());
        // Keeps the expected text right when the tests run in the root directory, whose name
        // already ends in a slash.
        if (dir.back() != '/') dir.push_back('/');
        expected = dir + expected;
    }
    EXPECT_EQ(FIO_PATH(c.path).full_directory(), expected);
}

// The result ends in '/', and a relative path is joined to the working directory as it stands, so
// "./dev.rsi" keeps its "./".
const DIRECTORY_CASE k_directories[] = {
    {"/db/fam/dev.rsi", false, "/db/fam/"},
    {"/db/fam/", false, "/db/fam/"},
    {"/dev.rsi", false, "/"},
    {"/db/../fam/./dev.rsi", false, "/db/../fam/./"},  // not simplified
    {"dev.rsi", true, ""},
    {"", true, ""},
    {"db/fam/dev.rsi", true, "db/fam/"},
    {"./dev.rsi", true, "./"},
    {"../x/dev.rsi", true, "../x/"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilePathFullDirectory, testing::ValuesIn(k_directories), vxtest::CASE_INDEX_NAME());

// ---- value semantics ---------------------------------------------------------------

TEST(FilePath, CopiesAreIndependent) {
    FIO_PATH a("/db/fam/x.hdr");
    FIO_PATH b = a;
    // Changes the copy through a setter, so text shared between the two objects would show in the
    // check on a.
    b.base("y");
    EXPECT_EQ(a.fullpath(), "/db/fam/x.hdr");
    EXPECT_EQ(b.fullpath(), "/db/fam/y.hdr");
    a = "z.rsi";
    EXPECT_EQ(a.fullpath(), "z.rsi");
    a = b;
    EXPECT_EQ(a.fullpath(), "/db/fam/y.hdr");
    a.clear();
    EXPECT_TRUE(a.empty());
    // A null pointer counts as an empty path. The cast selects the constructor that takes a
    // character pointer.
    EXPECT_EQ(FIO_PATH(static_cast<const char*>(nullptr)).fullpath(), "");
}

// ---- file system ---------------------------------------------------------------------

class FileSystem : public testing::Test {
protected:
    // Each test gets its own directory. When making it fails, the ASSERT ends the setup and gtest
    // skips the test body but still calls TearDown.
    void SetUp() override {
        m_dir = vxtest::make_temp_dir("filepaths");
        ASSERT_FALSE(m_dir.empty());
        m_file = vxtest::write_file(m_dir + "/data.txt", "x\n");
    }
    // The file goes first because rmdir removes empty directories only. A test that adds entries
    // of its own must delete them before it ends.
    void TearDown() override {
        std::remove(m_file.c_str());
        ::rmdir(m_dir.c_str());
    }
    std::string m_dir;
    std::string m_file;
};

TEST_F(FileSystem, ExistsAndStatus) {
    struct CASE {
        std::string path;
        bool exists;
        bool regular;
        bool directory;
    };
    const CASE cases[] = {
        {m_file, true, true, false},
        {m_dir, true, false, true},
        {m_dir + "/", true, false, true},
        {m_file + "/", false, false, false},  // a file is no directory
        {m_dir + "/missing.txt", false, false, false},
        {"", false, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FIO_FILE_SYSTEM::exists(FIO_PATH(c.path)), c.exists);
        FIO_FILE_STATUS st;
        // A pattern that no real mode has, so the check in the else branch can tell whether a
        // failed call wrote to the result.
        st.mode = 0xffffffffu;
        EXPECT_EQ(FIO_FILE_SYSTEM::status(FIO_PATH(c.path), &st), c.exists);
        if (c.exists) {
            EXPECT_EQ(S_ISREG(st.mode), c.regular);
            EXPECT_EQ(S_ISDIR(st.mode), c.directory);
            EXPECT_GT(st.modification_time, 0);
        } else {
            EXPECT_EQ(st.mode, 0xffffffffu);  // untouched
        }
    }
    // The file exists, yet without a place for the result the call must answer false and not write
    // through the null pointer.
    EXPECT_FALSE(FIO_FILE_SYSTEM::status(FIO_PATH(m_file), nullptr));
}

TEST_F(FileSystem, StatusShowsPermissionBits) {
    // Leaves read permission for the owner alone. TearDown can still delete the file, since
    // deletion depends on the permissions of the directory.
    ASSERT_EQ(::chmod(m_file.c_str(), 0400), 0);
    FIO_FILE_STATUS st;
    ASSERT_TRUE(FIO_FILE_SYSTEM::status(FIO_PATH(m_file), &st));
    // The mask 0x100 is octal 0400 and 0x80 is octal 0200, the usual owner bits of a POSIX mode.
    EXPECT_NE(st.mode & 0x100u, 0u);  // owner read
    EXPECT_EQ(st.mode & 0x80u, 0u);   // no owner write
}

// Only regular files are read, and opening never waits: a FIFO without a
// writer, an endless device, a directory and a missing file are refused
// with the cause, by every one of the reading functions; a file with a line
// beyond the bound is refused by the whole-file reader. The alarm ends the
// test process should an open or a read block.
TEST_F(FileSystem, OnlyRegularFilesAreRead) {
    const std::string fifo = m_dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sub = m_dir + "/sub";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    // The first line has exactly 1 MiB of characters, and the second, which has no newline at its
    // end, has one more. A bound of 1 MiB therefore separates the two lines.
    const std::string endless = vxtest::write_file(m_dir + "/endless", std::string(1u << 20, 'x') + "\n" +
                                                                          std::string((1u << 20) + 1, 'y'));
    struct CASE {
        std::string path;
        const char* cause;  // "" for a file that is read
        // Also false for the empty path, although the system is not the one that words that cause.
        bool refused;       // the reader's own refusal, not the system's
    };
    const CASE cases[] = {
        {m_file, "", false},
        {fifo, "a FIFO, not a regular file", true},
        {"/dev/zero", "a device, not a regular file", true},
        {"/dev/full", "a device, not a regular file", true},
        {sub, "a directory, not a regular file", true},
        {m_dir + "/missing", "No such file or directory", false},
        {m_file + "/under", "Not a directory", false},
        {"", "no file name", false},
    };
    ::alarm(20);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        const bool reads = *c.cause == '\0';
        EXPECT_EQ(fio_read_refusal(FIO_PATH(c.path)), c.cause);
        std::string why = "unset";
        // Starts as the opposite of the expected answer, so a call that fails without setting the
        // flag is noticed. The same is done again before the whole-file read.
        bool refused = !c.refused;
        const int fd = fio_open_for_read(FIO_PATH(c.path), &why, &refused);
        EXPECT_EQ(fd >= 0, reads);
        if (fd >= 0) {
            // The descriptor must come back without O_NONBLOCK, or later reads by the caller could
            // return early where it expects them to wait.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // blocking again for the reader
            ::close(fd);
        } else {
            EXPECT_EQ(why, c.cause);
            EXPECT_EQ(refused, c.refused);
        }
        // The old content must not survive: a successful read replaces it and a refusal empties
        // it.
        std::string text = "stale", cause;
        refused = !c.refused;
        EXPECT_EQ(fio_read_whole_file(FIO_PATH(c.path), &text, FIO_MAX_LINE_BYTES, &cause, &refused), reads);
        EXPECT_EQ(text, reads ? "x\n" : "");
        if (!reads) {
            EXPECT_EQ(cause, c.cause);
            EXPECT_EQ(refused, c.refused);
        }
        // Gives a stdio stream and reports a cause but no refusal flag, so just the presence of
        // the stream is compared.
        std::FILE* f = fio_fopen_for_read(FIO_PATH(c.path), &cause);
        EXPECT_EQ(f != nullptr, reads);
        if (f) std::fclose(f);
    }
    // A line beyond the bound: refused whole (the first line alone is within it).
    std::string text, cause;
    bool refused = false;
    EXPECT_FALSE(fio_read_whole_file(FIO_PATH(endless), &text, 1u << 20, &cause, &refused));
    EXPECT_EQ(cause, "a line longer than 1 MiB");
    EXPECT_TRUE(refused);
    EXPECT_TRUE(text.empty());
    // The same file passes once the bound is one byte larger, which shows that the newline is not
    // counted in a line's length.
    EXPECT_TRUE(fio_read_whole_file(FIO_PATH(endless), &text, (1u << 20) + 1, &cause, &refused));
    // 1,048,576 for the first line, 1 for its newline and 1,048,577 for the second line make
    // 2,097,154, which is 2 MiB + 2.
    EXPECT_EQ(text.size(), (2u << 20) + 2);
    ::alarm(0);
    // These entries were made by this test, and TearDown could not remove the directory while they
    // remain.
    std::remove(fifo.c_str());
    std::remove(endless.c_str());
    ::rmdir(sub.c_str());
}

}  // namespace
