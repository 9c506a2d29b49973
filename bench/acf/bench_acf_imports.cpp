// Imports from outside files: a CSV pin table of 10^4 lines (To, Location,
// I/O Standard: two assignments a line) read into a revision storage against
// setting the same assignments through the revision manager from ready
// records; and a compiler settings file of 10^5 statements in the section
// syntax (scanner, parser, sections, assignments) against splitting its lines
// at white space plus making the same assignments with the factory from ready
// texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acf/acf_no_project.h"
#include "acf_file.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "acf/acf_test_storage.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "vx_test_support.h"

namespace {

// Each data line yields two assignments, a location and an I/O standard, so both CSV benchmarks
// handle 2 * 10000 = 20000 assignments an iteration.
constexpr int CSV_LINES = 10000;
constexpr int STATEMENTS = 100000;

// Used by the generated files and the ready records alike, so both sides of a ratio work on the
// same targets. The index is also the pin number: i = 7 gives top|io|pad_7, placed at PIN_7.
std::string pin_target(int i) { return "top|io|pad_" + std::to_string(i); }

struct FILES {
    std::string dir, csv, csf, csf_bytes;
    FILES() {
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_imports");
        dir = scratch.dir();
        csv = scratch.path("pins.csv");
        csf = scratch.path("chip.csf");
        std::string bytes = "To,Location,I/O Standard\n";
        // For i = 7 the row is "top|io|pad_7,PIN_7,PERIPHERY_CLOCK", its columns in the order of
        // the header line.
        for (int i = 0; i < CSV_LINES; ++i)
            bytes += pin_target(i) + ",PIN_" + std::to_string(i) + ",PERIPHERY_CLOCK\n";
        vxtest::write_file(csv, bytes);
        // One CHIP section encloses all statements, which is why BM_SectionSyntaxRead expects
        // exactly one section of that type.
        csf_bytes = "CHIP(top)\n{\n";
        for (int i = 0; i < STATEMENTS; ++i)
            csf_bytes += "\t" + pin_target(i) + " : LOCATION = PIN_" + std::to_string(i) + ";\n";
        csf_bytes += "}\n";
        vxtest::write_file(csf, csf_bytes);
    }
    // The inputs are written once, on the first call. Each benchmark calls this before its timing
    // loop, which keeps the generation out of the measured time.
    static FILES& get() {
        static FILES files;
        return files;
    }
};

// The manager is given a plain pointer to the storage, so the storage must be made first and go
// last.
struct STORAGE {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    STORAGE() {
        acftest::setup_without_project();
        storage.reset(new ACF_MANAGER_STORAGE_REAL((FILES::get().dir + "/chip_top.vpf").c_str(), "rev_a", nullptr,
                                                   true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
        // The lock is taken during the untimed set-up and held until the destructor gives it back.
        storage->write_lock(false);
    }
    ~STORAGE() {
        // Unlocking needs the live storage, so it precedes both resets.
        storage->write_unlock();
        manager.reset();
        storage.reset();
    }
};

void BM_CsvImport(benchmark::State& state) {
    FILES::get();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the delete can stand between PauseTiming and ResumeTiming. A
        // local object would be destroyed at the end of the loop body, after the clock is running
        // again.
        auto* s = new STORAGE;
        state.ResumeTiming();
        ACF_READ_OPTIONS o;
        o.apply = true;
        // SkipWithError does not leave the loop body, so the delete below still runs after a
        // failed import.
        if (!s->storage->read_assignment_setting_file(FILES::get().csv.c_str(), true, &o))
            state.SkipWithError("the import failed");
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CSV_LINES * 2);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_CsvSetFromReadyRecords(benchmark::State& state) {
    FILES::get();
    // Filled before the loop, so the timed part is the calls to the manager without the making of
    // their texts.
    std::vector<ACF_MGR_INPUT_PARAMETERS> records(2 * CSV_LINES);
    for (int i = 0; i < CSV_LINES; ++i) {
        // Line i fills the neighbouring slots 2i and 2i + 1: i = 3 gives record 6 its location and
        // record 7 its I/O standard.
        records[2 * i].set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
        records[2 * i].set_to(pin_target(i).c_str());
        records[2 * i].set_value_string(("PIN_" + std::to_string(i)).c_str());
        records[2 * i + 1].set_variable_type(ACF_VARIABLE_TYPE_IO_STANDARD);
        records[2 * i + 1].set_to(pin_target(i).c_str());
        records[2 * i + 1].set_value_string("PERIPHERY_CLOCK");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new STORAGE;
        state.ResumeTiming();
        for (ACF_MGR_INPUT_PARAMETERS& r : records) s->manager->set_instance_assignment(&r);
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CSV_LINES * 2);
}
BENCHMARK(BM_CsvSetFromReadyRecords)->Unit(benchmark::kMillisecond);

void BM_SectionSyntaxRead(benchmark::State& state) {
    FILES::get();
    ACF_TEST_STORAGE storage;
    // Storage and factory outlive the loop and serve each iteration; only the file object is made
    // anew.
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    for (auto _ : state) {
        ACF_FILE* file = acf_read_acf_file(FILES::get().csf.c_str(), ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &factory);
        // The null test comes first, so a failed read never reaches get_sections. Deleting the
        // null pointer below does nothing.
        if (!file || file->get_sections(ACF_SECTION_TYPE_CHIP, nullptr)->size() != 1)
            state.SkipWithError("the file did not read");
        state.PauseTiming();
        delete file;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STATEMENTS);
}
BENCHMARK(BM_SectionSyntaxRead)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes read and split into words at white space, and
// the same assignments made by the factory from ready texts.
void BM_SplitAndMakeFromReadyTexts(benchmark::State& state) {
    FILES::get();
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    std::vector<std::string> targets, values;
    // Entry i of both vectors holds the texts of statement i in the settings file.
    for (int i = 0; i < STATEMENTS; ++i) {
        targets.push_back(pin_target(i));
        values.push_back("PIN_" + std::to_string(i));
    }
    // Sized in advance, so the timed loop stores pointers without growing the vector.
    std::vector<ACF_ASSIGNMENT*> made(STATEMENTS);
    for (auto _ : state) {
        // Reading the file is timed here because the reader on the other side also starts from a
        // path.
        const std::string bytes = vxtest::read_file(FILES::get().csf);
        std::istringstream in(bytes);
        std::string word;
        std::size_t words = 0;
        while (in >> word) ++words;
        // Each statement splits into five words, the semicolon staying on the pin, so the count is
        // 5 * 100000 plus 3 for the section's frame. Handing it over keeps the compiler from
        // dropping the split.
        benchmark::DoNotOptimize(words);
        for (int i = 0; i < STATEMENTS; ++i)
            made[i] = factory.create_assignment(ACF_VARIABLE_TYPE_LOCATION, "LOCATION", nullptr, targets[i].c_str(),
                                                values[i].c_str(), nullptr, false);
        state.PauseTiming();
        // The pointers must be released before the next iteration overwrites them.
        for (ACF_ASSIGNMENT* a : made) ACF_ASSIGNMENT_TEST_ACCESS::destroy(a);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STATEMENTS);
}
BENCHMARK(BM_SplitAndMakeFromReadyTexts)->Unit(benchmark::kMillisecond);

// The names must match the registered benchmarks. The import or read comes first, its floor
// second, then the goal for their ratio.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("CSV import of 10^4 lines / set from ready records", "BM_CsvImport", "BM_CsvSetFromReadyRecords",
                    1.5);
    rep.print_ratio("section-syntax read of 10^5 statements / split + make from ready texts", "BM_SectionSyntaxRead",
                    "BM_SplitAndMakeFromReadyTexts", 2.0);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
