// A revision storage kept in step with its files: the first load (the
// installation's, the project's and the revision's default-settings files,
// and a settings file of 10^4 lines) against setting the same assignments
// through the revision manager from ready records; a lock that finds nothing
// changed against one stat per recorded file; and the re-read of a touched
// settings file of 10^3 and 10^5 unchanged lines against the first read of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "acf/acf_no_project.h"
#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "basicutil.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "vx_test_support.h"

namespace {

constexpr int k_load_lines = 10000;
constexpr int k_includes = 4;

// Writes n lines numbered from up to from + n - 1: pin_lines(10, 20) gives PIN_20 to PIN_29 on
// data_bus\[20\] to data_bus\[29\]. The brackets are escaped because a bare [ starts a command
// substitution in Tcl syntax.
std::string pin_lines(int n, int from = 0) {
    std::string text;
    for (int i = from; i < from + n; ++i)
        text += "set_location_assignment PIN_" + std::to_string(i) + " -to top|core|data_bus\\[" + std::to_string(i) +
                "\\]\n";
    return text;
}

// The scratch directory: the project directory (one settings file per
// revision name) with the installation's directory "lib" in it.
struct FILES {
    // Has no trailing slash, so each use adds "/" before a file name.
    std::string dir;
    FILES() {
        acftest::setup_without_project();
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_synchronize");
        dir = scratch.dir();
        // The installation's file beside the libraries (the build writes it),
        // the project's and the revision's default-settings files.
        ::mkdir((dir + "/lib").c_str(), 0777);
        // SMART_RECOMPILE is set again in the project's file, the revision's file and load.vsf, so
        // the first load has one variable coming from several layers.
        vxtest::write_file(dir + "/lib/assignment_defaults.vdf",
                           "set_global_assignment -name SMART_RECOMPILE On\n"
                           "set_global_assignment -name FITTER_EFFORT SERIES_25_OHMS_WITHOUT_CALIBRATION\n");
        vxtest::write_file(dir + "/assignment_defaults.vdf", "set_global_assignment -name SMART_RECOMPILE Off\n");
        // The part before _assignment_defaults is the revision name, which ties this file to the
        // revision "load".
        vxtest::write_file(dir + "/load_assignment_defaults.vdf",
                           "set_global_assignment -name OPTIMIZE_HOLD_TIMING Off -family \"Veltor II\"\n"
                           "set_global_assignment -name SMART_RECOMPILE Off -entity ?\n");
        // The first load's revision: 10^4 lines, some global ones.
        std::string load = "set_global_assignment -name SEARCH_PATH lib_one\n"
                           "set_global_assignment -name SMART_RECOMPILE On\n";
        // Two lines are already in the text, so 9998 pin lines bring the file to k_load_lines.
        load += pin_lines(k_load_lines - 2);
        vxtest::write_file(dir + "/load.vsf", load);
        // The lock's revision: a settings file that sources four files.
        std::string lock;
        // The start i * 10 keeps the pins apart: inc0 holds 0 to 9 and inc3 holds 30 to 39, so no
        // pin is assigned twice.
        for (int i = 0; i < k_includes; ++i) {
            vxtest::write_file(dir + "/inc" + std::to_string(i) + ".vsf", pin_lines(10, i * 10));
            lock += "source inc" + std::to_string(i) + ".vsf\n";
        }
        vxtest::write_file(dir + "/lock.vsf", lock);
        // These sizes must match the Arg values of BM_FirstRead and BM_RereadUnchanged, which
        // build the revision name from state.range(0). A new Arg needs its file written here.
        for (int n : {1000, 100000}) vxtest::write_file(dir + "/reread" + std::to_string(n) + ".vsf", pin_lines(n));
    }
    // The files are written at the first call and shared by later ones. Each benchmark gets here
    // before its timed loop, directly or through OPEN, so the writing is not measured.
    static FILES& get() {
        static FILES files;
        return files;
    }
    std::string project() const { return dir + "/chip_top.vpf"; }
};

// The manager holds a raw pointer to the storage. Members are destroyed in reverse order of
// declaration, so with storage declared first the manager goes before the object it points to.
struct OPEN {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    explicit OPEN(const char* revision) {
        storage.reset(new ACF_MANAGER_STORAGE_REAL(FILES::get().project().c_str(), revision, nullptr, true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
    }
};

void BM_FirstLoad(benchmark::State& state) {
    const FILES& files = FILES::get();
    gen_test_set_module_path((files.dir + "/lib").c_str());
    for (auto _ : state) {
        // A new storage each iteration makes every load a first one, and its construction is part
        // of the time. It is on the heap so that the delete can fall in the paused stretch; a
        // local would be destroyed after ResumeTiming.
        auto* open = new OPEN("load");
        if (!open->manager->write_lock(false)) state.SkipWithError("no lock");
        state.PauseTiming();
        open->manager->write_unlock(false);
        delete open;
        state.ResumeTiming();
    }
    // The module path is global state, so it is put back for the benchmarks that run next.
    gen_test_set_module_path(nullptr);
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

// The assignments of a first load, as the ready records of the floor.
struct READY {
    // Runs parallel to kind: entry i of one belongs to entry i of the other.
    std::vector<ACF_MGR_INPUT_PARAMETERS> records;
    std::vector<char> kind;  // 'g' global, 'i' instance, 'f' freeform
    // Loads the revision "load" once, with the module path BM_FirstLoad uses, and turns what the
    // storage then holds into records. The floor thus sets the assignments that the load really
    // produced, not a list kept by hand.
    READY() {
        const FILES& files = FILES::get();
        gen_test_set_module_path((files.dir + "/lib").c_str());
        OPEN open("load");
        open.manager->write_lock(false);
        for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e : open.storage->get_asgn_storage()->file_order()) {
            const ACF_ASSIGNMENT* a = e->m_assignment;
            // Skipped before either vector grows, so the two stay aligned.
            if (a == nullptr || a->is_removed()) continue;
            records.emplace_back();
            a->fill_in_input_parameter(&records.back());
            // The type is tested first, so an assignment without a variable type becomes 'f'
            // whatever is_global() says.
            kind.push_back(a->get_type() == ACF_VARIABLE_TYPE_NONE ? 'f' : (a->is_global() ? 'g' : 'i'));
        }
        open.manager->write_unlock(false);
        gen_test_set_module_path(nullptr);
    }
};

void BM_SetTheLoadFromReadyRecords(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count. It must also come before the module path is set below, since READY's
    // constructor ends by resetting that path to nullptr.
    static READY ready;
    const FILES& files = FILES::get();
    // FILES makes no directory "none", so no installation defaults are found there.
    gen_test_set_module_path((files.dir + "/none").c_str());
    std::vector<ACF_MGR_INPUT_PARAMETERS> work;
    for (auto _ : state) {
        state.PauseTiming();
        // The set calls take non-const pointers, so each iteration works on a fresh copy and
        // ready.records stays as it was loaded.
        work = ready.records;
        auto* open = new OPEN("floor");  // no files
        open->manager->write_lock(false);
        // Done after the lock, so that whatever the lock read in is gone before the timing starts.
        open->storage->reset_storage(false, true);  // a bare index
        state.ResumeTiming();
        for (std::size_t i = 0; i < work.size(); ++i) {
            ACF_MGR_INPUT_PARAMETERS* p = &work[i];
            if (ready.kind[i] == 'g') open->manager->set_global_assignment(p);
            else if (ready.kind[i] == 'i') open->manager->set_instance_assignment(p);
            else open->manager->set_freeform_assignment(p);
        }
        state.PauseTiming();
        open->manager->write_unlock(false);
        delete open;
        state.ResumeTiming();
    }
    state.counters["assignments"] = static_cast<double>(ready.records.size());
    gen_test_set_module_path(nullptr);
}
BENCHMARK(BM_SetTheLoadFromReadyRecords)->Unit(benchmark::kMillisecond);

void BM_LockNothingChanged(benchmark::State& state) {
    OPEN open("lock");
    open.manager->write_lock(false);
    // This first lock and unlock take the cost of loading, which leaves the loop with locks that
    // find the files as recorded.
    open.manager->write_unlock(false);
    state.counters["files"] = static_cast<double>(open.storage->file_infos().size());
    for (auto _ : state) {
        if (!open.manager->read_lock()) state.SkipWithError("no lock");
        open.manager->read_unlock();
    }
}
BENCHMARK(BM_LockNothingChanged);

void BM_StatEachRecordedFile(benchmark::State& state) {
    OPEN open("lock");
    open.manager->write_lock(false);
    std::vector<std::string> paths;
    // The paths are copied while the lock is held, so the timed loop needs nothing from the
    // storage. They come from the same revision as in BM_LockNothingChanged, which makes the two
    // "files" counters comparable.
    for (const auto* f : open.storage->file_infos()) paths.push_back(f->path);
    open.manager->write_unlock(false);
    for (auto _ : state) {
        struct stat st;
        long seen = 0;
        // A file that cannot be found adds 0 but still costs its stat. The sum gives DoNotOptimize
        // a result that depends on every call.
        for (const std::string& p : paths) seen += ::stat(p.c_str(), &st) == 0 ? st.st_size : 0;
        benchmark::DoNotOptimize(seen);
    }
    state.counters["files"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_StatEachRecordedFile);

void BM_FirstRead(benchmark::State& state) {
    const std::string revision = "reread" + std::to_string(state.range(0));
    // BM_RereadUnchanged uses the same path, so neither side of the ratio reads an installation
    // file.
    gen_test_set_module_path((FILES::get().dir + "/none").c_str());
    for (auto _ : state) {
        auto* open = new OPEN(revision.c_str());
        if (!open->manager->write_lock(false)) state.SkipWithError("no lock");
        state.PauseTiming();
        open->manager->write_unlock(false);
        delete open;
        state.ResumeTiming();
    }
    gen_test_set_module_path(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FirstRead)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RereadUnchanged(benchmark::State& state) {
    const std::string revision = "reread" + std::to_string(state.range(0));
    gen_test_set_module_path((FILES::get().dir + "/none").c_str());
    // One storage lives through all iterations, unlike in BM_FirstRead: a re-read needs the
    // earlier contents to compare with.
    OPEN open(revision.c_str());
    open.manager->write_lock(false);
    open.manager->write_unlock(false);
    const std::string settings = open.storage->get_active_revision_path();
    long long stamp = 1700000000;
    for (auto _ : state) {
        state.PauseTiming();
        // A braced list is evaluated left to right, so both the access and the modification time
        // get the new value: 1700000001 in the first iteration, 1700000002 in the second. With a
        // fixed time, the file would look untouched from the second iteration on.
        struct timespec times[2] = {{++stamp, 0}, {stamp, 0}};
        ::utimensat(AT_FDCWD, settings.c_str(), times, 0);  // touched, not changed
        state.ResumeTiming();
        if (!open.manager->write_lock(false)) state.SkipWithError("no lock");
        state.PauseTiming();
        open.manager->write_unlock(false);
        state.ResumeTiming();
    }
    gen_test_set_module_path(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RereadUnchanged)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("first load / set the same from ready records", "BM_FirstLoad", "BM_SetTheLoadFromReadyRecords",
                    2.0);
    rep.print_ratio("lock, nothing changed / one stat per recorded file", "BM_LockNothingChanged",
                    "BM_StatEachRecordedFile", 2.0);
    // The names must be the registered ones, including the "/100000" that Arg adds. The last
    // argument is the goal for the ratio.
    rep.print_ratio("re-read of 10^5 unchanged lines / first read", "BM_RereadUnchanged/100000",
                    "BM_FirstRead/100000", 1.3);
    rep.print_ratio("re-read of 10^3 unchanged lines / first read", "BM_RereadUnchanged/1000", "BM_FirstRead/1000",
                    1.3);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
