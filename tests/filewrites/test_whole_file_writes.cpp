// Every whole-file writer of the libraries under the faults a user's machine
// meets: a file-size limit at the first byte or half way, a full disk with
// room for half of the file, no inode left. Each case: the failure is
// reported, the previous file keeps its bytes (or no file appears), nothing
// is left beside it, and the next write without the fault gives the file.
// Besides, device nodes and FIFOs as targets are written in place or refused,
// never replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../devcore/devcore_test_support.h"
#include "../vx_test_faults.h"
#include "../vx_test_support.h"
#include "dev_archive.h"
#include "dev_pad_info.h"
#include "dev_part_info.h"
#include "dev_part_info_parser.h"
#include "dev_pkg_info.h"
#include "dev_pkg_parser.h"
#include "diagpost.h"
#include "dygr_syntax.h"
#include "filepaths.h"
#include "vtl_zofstream.h"

namespace {

// A text that zlib cannot shrink much, so that compressed files are large too.
std::string noisy_text(std::size_t size) {
    // A linear congruential generator with a fixed seed, so each run yields the same text. One of
    // sixteen digits carries four bits in an eight-bit byte, so compression can hardly get below
    // half the size.
    std::string text;
    text.reserve(size);
    unsigned state = 12345;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 19 are taken because the low bits of such a generator repeat after a few
        // steps; the lowest one merely alternates, and zlib would shrink that.
        text += "0123456789abcdef"[(state >> 16) & 15];
        // After 63 digits the newline fills byte 64, so each line is exactly 64 bytes long. A size
        // that leaves 63 over 64 would come out one byte longer than asked; big_text's 98304 is a
        // multiple of 64 and comes out exact.
        if (text.size() % 64 == 63) text += '\n';
    }
    return text;
}

const std::string& big_text() {
    // Built once, on first use, and kept to the end of the program, so pointers into it stay valid
    // across writers. 96 * 1024 is 98304 bytes, or 1536 lines.
    static const std::string text = noisy_text(96 * 1024);
    return text;
}

// One writer: writes its file at `target` and answers "" when it reports
// success, else what it reported.
struct WRITER_CASE {
    // Becomes part of the gtest case name, so it has to be unique in the list and use just
    // letters, digits and underscores.
    const char* name;
    // Its extension matters as well: make_nodes puts it on the device nodes and the FIFO, since a
    // writer may insist on its own.
    const char* file_name;  // the target's name in the test directory
    // The empty string is the sign of success, so a writer without a message of its own must
    // answer some fixed text on failure, as the stream and copy entries do.
    std::function<std::string(const std::string& target)> write;
    // The bytes of the previous file at the target; empty: a line of text.
    std::function<std::string()> previous = nullptr;
};

// Posted messages are searched before debug lines, and the first text that contains the needle is
// returned whole. No match gives "", which a caller passes on as success; if the library's wording
// changes, the needle has to change too or the fault cases will fail.
std::string posted_or_debug(const MSG_CAPTURE& capture, const std::string& needle) {
    for (const MSG_POSTED& p : capture.posted())
        if (p.text.find(needle) != std::string::npos) return p.text;
    for (const std::string& line : capture.debug_lines())
        if (line.find(needle) != std::string::npos) return line;
    return "";
}

// Both parameterized suites refer to an entry by its index in this list, and a new entry is picked
// up by both of them without further changes.
const std::vector<WRITER_CASE>& writers() {
    static const std::vector<WRITER_CASE> cases = {
        {"whole_file", "out.txt",
         [](const std::string& target) {
             std::string error;
             return fio_write_whole_file(target, big_text(), &error) ? std::string() : error;
         }},
        {"file_writer_in_pieces", "out.txt",
         [](const std::string& target) {
             FIO_FILE_WRITER writer;
             if (!writer.open(target)) return writer.error();
             // 98304 bytes go out as 98 pieces of 1000 and a last one of 304. Nothing is checked
             // between the pieces, so a failure in the middle has to come out of commit().
             for (std::size_t at = 0; at < big_text().size(); at += 1000)
                 writer.write(big_text().data() + at, std::min<std::size_t>(1000, big_text().size() - at));
             return writer.commit() ? std::string() : writer.error();
         }},
        {"archive_plain", "out.hdr",
         [](const std::string& target) {
             std::string cause;
             return dev_archive_write_whole(target, 0, big_text().c_str(), true, &cause) ? std::string() : cause;
         }},
        {"archive_zlib", "out.hdr",
         [](const std::string& target) {
             std::string cause;
             return dev_archive_write_whole(target, 9, big_text().c_str(), true, &cause) ? std::string() : cause;
         }},
        {"archive_lines", "out.rsi",
         [](const std::string& target) {
             DEV_ARCHIVE archive(6);
             archive.open(FIO_PATH(target), DEV_ARCHIVE::WRITE);
             // The text goes out in 1536 calls of one 64-byte line each. The temporary from substr
             // lives until the call ends, which is long enough for its c_str().
             for (std::size_t at = 0; at < big_text().size(); at += 64)
                 archive.sprintf("%s", big_text().substr(at, 64).c_str());
             archive.close(true);
             // Asked after close, because bytes still held in a buffer can fail as late as that.
             return archive.write_error();
         }},
        {"pkg_text", "out.pkg",
         [](const std::string& target) {
             DEV_PKG_INFO_BODY body;
             // This writer reports by raising an internal error; internal_error_of turns it into
             // the text that a WRITER_CASE answers, and "" stands for none raised.
             return devtest::internal_error_of([&] { dev_write_pkg_file(&body, FIO_PATH(target), 0); });
         }},
        {"pkg_archive", "out.ddb",
         [](const std::string& target) {
             DEV_PKG_INFO_BODY body;
             // The capture must exist before the write so that it sees the messages posted during
             // it. When the write answers false without posting anything, the text "false" keeps
             // the failure from looking like success.
             MSG_CAPTURE capture;
             if (body.write_pkg_to_pdb(FIO_PATH(target), 6)) return std::string();
             return capture.posted().empty() ? std::string("false") : capture.posted().back().text;
         },
         // An archive is replaced only by an archive: the previous one holds pad data.
         [] {
             // The previous archive is made in a directory of its own, since the one under test is
             // compared name by name. The test also asserts that these bytes differ from what the
             // PKG writer produces.
             const std::string dir = vxtest::make_temp_dir("previous_archive");
             DEV_PAD_INFO_BODY info(0);
             info.set_int_data(DEV_PAD_INFO_INT_DATA_ENUM(0), 3);
             info.write_pad_to_pdb(FIO_PATH(dir + "/previous.ddb"), 6, CLW_COMPRESSION_ZLIB);
             return vxtest::read_file(dir + "/previous.ddb");
         }},
        {"pad_text", "out.pad",
         [](const std::string& target) {
             DEV_PAD_INFO_BODY info(0);
             info.set_int_data(DEV_PAD_INFO_INT_DATA_ENUM(0), 0);
             return devtest::internal_error_of([&] { info.write_pad_file(FIO_PATH(target), 0); });
         }},
        {"part_info_text", "out.part_info",
         [](const std::string& target) {
             DEV_PART_INFO_BODY body;
             MSG_CAPTURE capture;
             dev_write_part_info_file(&body, FIO_PATH(target), 0);
             // The write call's own answer is not used here: a failure is recognised by its
             // message alone, either posted or in the debug lines.
             return posted_or_debug(capture, "Cannot write PART_INFO file");
         }},
        {"fdi_text", "out.fdi",
         [](const std::string& target) {
             DYGR_SYNTAX_NODE* root = new DYGR_SYNTAX_NODE(DYGR_SYNTAX_PARSER::get_root_string(), -1);
             // Each pass hangs a number node on what the first add_child_node returns: ELEMENT_2
             // gets 15838. The largest product, 1999 * 7919 = 15830081, fits an int. Two thousand
             // elements make the file span several pages, so that half of it is still more than
             // nothing.
             for (int i = 0; i < 2000; ++i)
                 root->add_child_node(new DYGR_SYNTAX_NODE("ELEMENT_" + std::to_string(i), -1))
                     ->add_child_node(new DYGR_SYNTAX_NODE(std::to_string(i * 7919), -1));
             root->wrap_children_with_braces();
             DYGR_SYNTAX_PARSER printer(root);
             std::string cause;
             return printer.dump_syntax_tree(target, &cause) ? std::string() : cause;
         }},
        {"gzip_stream", "out.gz",
         [](const std::string& target) {
             VTL_ZOFSTREAM out(FIO_PATH(target), true);
             out << big_text();
             // The outcome is taken from close() rather than from the insertion, since compressed
             // bytes may still be waiting in a buffer until then.
             return out.close() ? std::string() : std::string("the stream failed");
         }},
        {"plain_stream", "out.txt",
         [](const std::string& target) {
             VTL_ZOFSTREAM out(FIO_PATH(target), false);
             out << big_text();
             return out.close() ? std::string() : std::string("the stream failed");
         }},
        {"text_through_a_stream", "out.dot",
         [](const std::string& target) {
             std::string error;
             // The callback has no result and ignores that of fputs, so a failed write can reach
             // `ok` only through the state of the FILE itself.
             const bool ok = fio_write_text_file(target, [](std::FILE* f) { std::fputs(big_text().c_str(), f); },
                                                 &error);
             return ok ? std::string() : error;
         }},
        {"file_copy", "out.copy",
         [](const std::string& target) {
             // Made once, on the first call. In the fault test that first call is at the latest
             // the reference write, which runs before any limit is set; under a file-size limit
             // the source itself could not be written.
             static const std::string source = [] {
                 const std::string dir = vxtest::make_temp_dir("copy_source");
                 return vxtest::write_file(dir + "/source.txt", big_text());
             }();
             return FIO_FILE_SYSTEM::copy(FIO_PATH(source), FIO_PATH(target), false, true)
                        ? std::string()
                        : std::string("the copy failed");
         }},
    };
    return cases;
}

// Sorted because a directory is read in no particular order and the results are compared as
// vectors. Hidden names are included, so a leftover temporary file shows up whatever it is called.
// A directory that cannot be opened gives an empty list.
std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Being root does not guarantee that mounting or making nodes works, for example in a container,
// so the callers still skip when those steps fail.
bool is_root() { return ::geteuid() == 0; }

// The values index k_fault_names, so both lists must keep the same order and length.
enum FAULT { FSIZE_AT_ZERO, FSIZE_HALF_WAY, DISK_FULL_HALF_WAY, NO_INODE_LEFT };
const char* const k_fault_names[] = {"fsize_at_zero", "fsize_half_way", "disk_full_half_way", "no_inode_left"};

struct FAULT_CASE {
    // Index into writers().
    std::size_t writer;
    FAULT fault;
    bool previous;  // a previous file is there
};

// The full product: fourteen writers, four faults, with and without a previous file, make 112
// cases.
std::vector<FAULT_CASE> all_fault_cases() {
    std::vector<FAULT_CASE> cases;
    for (std::size_t w = 0; w < writers().size(); ++w)
        for (FAULT f : {FSIZE_AT_ZERO, FSIZE_HALF_WAY, DISK_FULL_HALF_WAY, NO_INODE_LEFT})
            for (bool previous : {true, false}) cases.push_back({w, f, previous});
    return cases;
}

class WholeFileWrites : public ::testing::TestWithParam<FAULT_CASE> {};

TEST_P(WholeFileWrites, FailureKeepsThePreviousFileAndLeavesNothingBeside) {
    const FAULT_CASE c = GetParam();
    const WRITER_CASE& writer = writers()[c.writer];

    // What the writer writes without a fault.
    const std::string reference_dir = vxtest::make_temp_dir("reference");
    // The same file name as the later target, in another directory. The comparison at the end of
    // the test relies on the bytes depending neither on the directory nor on the time of writing.
    const std::string reference = reference_dir + "/" + writer.file_name;
    ASSERT_EQ("", writer.write(reference));
    const std::string expected = vxtest::read_file(reference);
    ASSERT_FALSE(expected.empty());

    const std::string dir = vxtest::make_temp_dir("faults");
    vxtest::PRIVATE_TMPFS tmpfs;
    // The two file-size faults need no privilege and run for every user; only these two need a
    // mount.
    if (c.fault == DISK_FULL_HALF_WAY || c.fault == NO_INODE_LEFT) {
        if (!is_root()) GTEST_SKIP() << "a full disk and an inode limit need a tmpfs of the test's own (root only)";
        std::string why;
        // The root directory takes one inode, a previous file another.
        const std::string options = c.fault == NO_INODE_LEFT
                                        ? "size=4m,nr_inodes=" + std::to_string(c.previous ? 2 : 1)
                                        : std::string("size=4m,nr_inodes=64");
        // Mounted before anything is put into the directory, because a mount hides what was there.
        if (!tmpfs.mount(dir, options, &why)) GTEST_SKIP() << "no tmpfs of the test's own: " << why;
    }
    const std::string target = dir + "/" + writer.file_name;
    const std::string previous = writer.previous ? writer.previous() : std::string("the previous file\n");
    ASSERT_FALSE(previous.empty());
    // With equal bytes a kept file could not be told from a replaced one.
    ASSERT_NE(expected, previous);
    if (c.previous) {
        vxtest::write_file(target, previous);
        ASSERT_EQ(previous, vxtest::read_file(target));
    }
    std::vector<std::string> before = listing(dir);

    std::string reported;
    if (c.fault == FSIZE_AT_ZERO || c.fault == FSIZE_HALF_WAY) {
        // Half is taken from the real output, so a compressed file is cut at half its compressed
        // size: 98304 plain bytes give a limit of 49152.
        const rlim_t limit = c.fault == FSIZE_AT_ZERO ? 0 : expected.size() / 2;
        // The limit holds for the whole process, so the block contains little but the write. It
        // has to be gone before the checks and the second write below, hence the scope.
        vxtest::FILE_SIZE_LIMIT hold(limit);
        ASSERT_TRUE(hold.set());
        reported = writer.write(target);
    } else if (c.fault == DISK_FULL_HALF_WAY) {
        // Room for half the file, in whole pages: the rest is taken.
        struct statvfs fs;
        ASSERT_EQ(0, ::statvfs(dir.c_str(), &fs));
        // On tmpfs the block size is the page size, and files take their space in whole pages.
        const std::size_t page = fs.f_bsize;
        // With 4096-byte pages, 98304 bytes give 49152, which is 12 pages. A file of 5000 bytes
        // gives 2500, rounded down to 0: such a small file finds no room at all.
        const std::size_t room = (expected.size() / 2) / page * page;
        const std::size_t free_bytes = static_cast<std::size_t>(fs.f_bavail) * page;
        // Without this the unsigned subtraction for the filler could wrap round to a huge size.
        ASSERT_GT(free_bytes, room);
        // With 1024 free pages and 12 to be left, the filler takes 1012 pages, or 4145152 bytes.
        vxtest::write_file(dir + "/filler", std::string(free_bytes - room, 'f'));
        ASSERT_EQ(0, ::statvfs(dir.c_str(), &fs));
        // Measured again to prove that the filler really took the space. Less room than planned is
        // fine, since the write still cannot fit.
        ASSERT_LE(static_cast<std::size_t>(fs.f_bavail) * page, room);
        // Listed anew, since the filler is now among the names that have to be there after the
        // failure.
        before = listing(dir);
        reported = writer.write(target);
    } else {
        // Nothing to set up here: the mount options already are the fault.
        reported = writer.write(target);
    }
    EXPECT_NE("", reported) << writer.name << " answered success over a failed write";
    if (c.previous)
        EXPECT_EQ(previous, vxtest::read_file(target));
    else
        EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(before, listing(dir)) << "something was left beside the target";

    // Without the fault the next write gives the whole file.
    if (c.fault == DISK_FULL_HALF_WAY) {
        // The filler has to go both for the space and because the last check expects the target
        // alone.
        ASSERT_EQ(0, ::unlink((dir + "/filler").c_str()));
    }
    if (c.fault == NO_INODE_LEFT) {
        // A remount raises the inode limit and keeps the files, so the second write meets the same
        // directory as the failed one.
        ASSERT_TRUE(tmpfs.remount("nr_inodes=64"));
    }
    EXPECT_EQ("", writer.write(target));
    EXPECT_EQ(expected, vxtest::read_file(target));
    std::vector<std::string> after = listing(dir);
    // Exactly one name: a temporary file left by either write would be a second one.
    EXPECT_EQ(std::vector<std::string>{writer.file_name}, after);
}

INSTANTIATE_TEST_SUITE_P(Writers, WholeFileWrites, ::testing::ValuesIn(all_fault_cases()),
                         [](const ::testing::TestParamInfo<FAULT_CASE>& info) {
                             // Gives names such as archive_zlib_disk_full_half_way_new.
                             return std::string(writers()[info.param.writer].name) + "_" +
                                    k_fault_names[info.param.fault] + (info.param.previous ? "_over_a_file" : "_new");
                         });

// ---- targets that are no regular file ----------------------------------------

class SpecialTargets : public ::testing::TestWithParam<std::size_t> {};

struct NODE {
    std::string path;
    mode_t type;
};

// A null device, a full device and a FIFO without reader. As root they are
// made in a tmpfs of the test's own, so that a writer that wrongly replaced
// one would never touch the system's /dev; otherwise /dev's own (which a
// user cannot replace) and a FIFO in the build tree.
bool make_nodes(vxtest::PRIVATE_TMPFS& tmpfs, const std::string& dir, NODE* null_node, NODE* full_node, NODE* fifo,
                const char* file_name, std::string* why) {
    // FIO_PATH's extension comes without the dot, which is put back here: "out.hdr" gives ".hdr",
    // and the nodes are called null.hdr, full.hdr and fifo.hdr.
    const std::string extension = FIO_PATH(file_name).extension();
    const std::string suffix = extension.empty() ? "" : "." + extension;
    *fifo = {dir + "/fifo" + suffix, S_IFIFO};
    if (is_root()) {
        // The mount comes before any node is made, the FIFO included, or it would hide them.
        if (!tmpfs.mount(dir, "size=1m", why)) return false;
        *null_node = {dir + "/null" + suffix, S_IFCHR};
        *full_node = {dir + "/full" + suffix, S_IFCHR};
        // On Linux, character devices 1:3 and 1:7 are the null and the full device. The umask may
        // cut the 0666, which does not stop root.
        if (::mknod(null_node->path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
            ::mknod(full_node->path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            *why = std::string("mknod: ") + std::strerror(errno);
            return false;
        }
    } else {
        // The system's nodes have fixed names without an extension, so a writer that needs one
        // cannot be aimed at them.
        if (!suffix.empty()) {
            *why = "the writer needs its own extension, which /dev's nodes lack";
            return false;
        }
        *null_node = {"/dev/null", S_IFCHR};
        *full_node = {"/dev/full", S_IFCHR};
    }
    if (::mkfifo(fifo->path.c_str(), 0600) != 0) {
        *why = std::string("mkfifo: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// lstat does not follow links, so a symbolic link is reported as a link. A missing path gives 0,
// which equals no file type, so a node that was removed fails the comparison just like one that
// was replaced.
mode_t type_of(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST_P(SpecialTargets, AreWrittenInPlaceOrRefusedNeverReplaced) {
    const WRITER_CASE& writer = writers()[GetParam()];
    const std::string dir = vxtest::make_temp_dir("special");
    vxtest::PRIVATE_TMPFS tmpfs;
    NODE null_node, full_node, fifo;
    std::string why;
    if (!make_nodes(tmpfs, dir, &null_node, &full_node, &fifo, writer.file_name, &why)) GTEST_SKIP() << why;

    // The null device takes the bytes (or the writer refuses it); it stays the device.
    writer.write(null_node.path);
    EXPECT_EQ(S_IFCHR, type_of(null_node.path));
    // The full device refuses them: reported.
    EXPECT_NE("", writer.write(full_node.path)) << writer.name << " answered success writing a full device";
    EXPECT_EQ(S_IFCHR, type_of(full_node.path));
    // A FIFO without reader is refused at once rather than waited for.
    EXPECT_NE("", writer.write(fifo.path));
    // Opening a FIFO for writing normally waits for a reader. A writer that did so would hang the
    // test rather than fail it; a non-blocking open fails at once with ENXIO.
    EXPECT_EQ(S_IFIFO, type_of(fifo.path));
    // Nothing else appeared beside them.
    for (const std::string& name : listing(dir)) {
        // Full paths are compared because the device nodes may lie outside this directory, in
        // /dev.
        const std::string full = dir + "/" + name;
        EXPECT_TRUE(full == null_node.path || full == full_node.path || full == fifo.path) << name;
    }
}

// The end of the range is exclusive, so the parameters are just the valid indices of writers().
INSTANTIATE_TEST_SUITE_P(Writers, SpecialTargets, ::testing::Range<std::size_t>(0, writers().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(writers()[info.param].name);
                         });

// ---- the shared writer itself ------------------------------------------------

TEST(FileWriter, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    const std::string dir = vxtest::make_temp_dir("links");
    const std::string real = vxtest::write_file(dir + "/real.txt", "old");
    ::chmod(real.c_str(), 0640);
    const std::string link = dir + "/link.txt";
    // The link text is relative and counts from the link's own directory. A writer that resolved
    // it against the working directory would miss real.txt.
    ASSERT_EQ(0, ::symlink("real.txt", link.c_str()));
    ASSERT_TRUE(fio_write_whole_file(link, std::string("new")));
    EXPECT_EQ(S_IFLNK, type_of(link));
    EXPECT_EQ("new", vxtest::read_file(real));
    // stat follows links while type_of does not. The mode 0640 was chosen apart from the usual
    // 0644 and 0600 of a newly created file, so permissions that were not carried over are
    // noticed.
    struct stat st;
    ASSERT_EQ(0, ::stat(real.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777) << "the replaced file keeps its permission bits";
    EXPECT_EQ((std::vector<std::string>{"link.txt", "real.txt"}), listing(dir));
}

TEST(FileWriter, ReportsTheFileAndTheCause) {
    const std::string dir = vxtest::make_temp_dir("causes");
    // errno is left at the cause: the settings store's failure records take it from there.
    struct CAUSE_CASE {
        std::string target;
        std::string cause;
        int error_number;
    };
    // A missing directory, a directory in place of a file, and an empty name. The last has a cause
    // text of its own instead of strerror's, yet still sets errno.
    const CAUSE_CASE cases[] = {
        {dir + "/no/such/dir/x.txt", std::strerror(ENOENT), ENOENT},
        {dir, std::strerror(EISDIR), EISDIR},
        {"", "no file name", ENOENT},
    };
    for (const CAUSE_CASE& c : cases) {
        std::string error, cause;
        // Cleared so that a value left by the previous case cannot pass for this one's.
        errno = 0;
        EXPECT_FALSE(fio_write_whole_file(c.target, std::string("x"), &error, &cause)) << c.target;
        EXPECT_EQ(c.error_number, errno) << c.target;
        EXPECT_EQ(c.cause, cause) << c.target;
        // The message is target, colon, cause; for the empty name that makes ": no file name".
        EXPECT_EQ(c.target + ": " + c.cause, error);
    }
    // One target was this directory itself, so an empty listing also shows that no temporary file
    // stayed in it.
    EXPECT_EQ(std::vector<std::string>{}, listing(dir));
}

TEST(FileWriter, AWriterThatStopsByAnExceptionLeavesThePreviousFile) {
    const std::string dir = vxtest::make_temp_dir("unwound");
    const std::string target = vxtest::write_file(dir + "/out.hdr", "previous");
    try {
        // Declared inside the try block, so its destructor runs during unwinding, before the
        // handler and without close(true). That path must drop the new text and leave the target
        // alone.
        DEV_ARCHIVE archive(0);
        archive.open(FIO_PATH(target), DEV_ARCHIVE::WRITE);
        archive.sprintf("%s", big_text().c_str());
        throw std::runtime_error("the writer stops");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ("previous", vxtest::read_file(target));
    EXPECT_EQ(std::vector<std::string>{"out.hdr"}, listing(dir));
    // The PKG writer raises its internal error naming the file and the cause.
    DEV_PKG_INFO_BODY body;
    // The directories do not exist, so opening fails with ENOENT. The whole message is compared,
    // path and cause included.
    const std::string nowhere = dir + "/no/such/dir/x.pkg";
    EXPECT_EQ("Cannot open PKG file " + nowhere + " for writing: " + std::strerror(ENOENT),
              devtest::internal_error_of([&] { dev_write_pkg_file(&body, FIO_PATH(nowhere), 0); }));
}

}  // namespace
