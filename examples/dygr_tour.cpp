// A tour of the routing-delay model over the sample device database: the
// model of a range-mode device loaded through the facade's two routes (the
// family's archive and the FDI text beside it), the wire and switch delays of
// a few named routing elements by both, the scaling factors of the
// multi-corner device with its fast corner loaded too, and the delay
// builder's cache of the range-mode model: its kinds with their object counts
// and a rebuild from it through the loader, compared with the FDI text.
//
// usage: vornexa_dygr_tour DDB_DIR OUT_DIR
//   OUT_DIR: where the FDI text is read from a copy, since reading FDI text
//   writes a dump beside it, and where the rebuild works and writes its text
//   (the sample database is never written)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "basicutil.h"
#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_sample_model.h"
#include "familyhelper.h"

namespace {

using SETTING = CDB_PWR_TILE_SETTING_ENUM;
constexpr SETTING k_setting = CDB_PWR_TILE_SETTING_MAX_SETTING;
// Element types shown per device.
constexpr std::size_t k_types_shown = 3;

double ps(float seconds) { return static_cast<double>(seconds) * 1e12; }

// A facade bound to a die, as the device binds its own; unbound again after.
class BOUND_FACADE {
public:
    explicit BOUND_FACADE(DYGR_DIE_INFO& die) : m_die(die) {
        m_die.set_fitter_delay_info(&m_fdi);
        dygr_fdi_drl_set_die_info(&m_fdi, &m_die);
    }
    ~BOUND_FACADE() { m_die.set_fitter_delay_info(nullptr); }
    DYGR_FITTER_DELAY_INFO* fdi() { return &m_fdi; }

private:
    DYGR_DIE_INFO& m_die;
    DYGR_FITTER_DELAY_INFO m_fdi;
};

// The wire delay of node 1 of each of the first element types whose node 1
// drives another node, and the switch delay of its first edge, by element name.
void show_delays(DYGR_FITTER_DELAY_INFO& fdi, const DYGR_ROUTE_INFO& route) {
    fdi.load_delay_query_data(true);
    const auto& types = fdi.get_body()->get_vector_of_contained_elements();
    std::size_t shown = 0;
    for (std::size_t i = 0; i < types.size() && shown < k_types_shown; ++i) {
        if (route.get_num_element(types[i]) < 2) continue;
        const unsigned gid = route.get_global_id(types[i], 1);
        const DYGR_ROUTE_ELEMENT* node = route.get_route_element(gid);
        if (!node || node->get_fanout_size() == 0) continue;
        ++shown;
        const unsigned to = node->get_fanout_incl_purely_redundant_edges(0);
        const DYGR_DELAY wire = fdi.query_wire_delay(gid, k_setting);
        const DYGR_DELAY sw = fdi.query_switch_delay(gid, to, k_setting, k_setting);
        std::printf("    wire   %-24s rise %8.2f ps  fall %8.2f ps\n", route.get_body()->get_string_representation(gid).c_str(),
                    ps(wire.rise_delay), ps(wire.fall_delay));
        std::printf("    switch %-24s rise %8.2f ps  fall %8.2f ps  (to %s)\n",
                    route.get_body()->get_string_representation(gid).c_str(), ps(sw.rise_delay), ps(sw.fall_delay),
                    route.get_body()->get_string_representation(to).c_str());
    }
}

void show_scaling(const DYGR_FITTER_DELAY_INFO& fdi) {
    for (int type = 0; type < DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_MAX; ++type) {
        const auto route_type = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(type);
        const std::pair<float, float> f = fdi.get_delay_scaling_factors(route_type, 1, false, k_setting, true);
        std::printf("    scaling, route type %d, fast corner: %.4f .. %.4f\n", type, f.first, f.second);
    }
}

std::unique_ptr<DEV_DEVICE> device_of(dygrsample::SAMPLE_KIND kind) {
    const DEV_DEVICE_ENUM device = dygrsample::sample_device(kind);
    std::unique_ptr<DEV_DEVICE> dev = device == DEV_DEVICE_INVALID ? nullptr : dygrsample::load_device(device);
    if (!dev) std::fprintf(stderr, "vornexa_dygr_tour: no %s sample device\n", dygrsample::kind_name(kind));
    return dev;
}

// A copy of the file in the directory (made when missing), or an empty path.
FIO_PATH copy_into(const FIO_PATH& file, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path target = std::filesystem::path(dir) / std::filesystem::path(file.fullpath()).filename();
    std::filesystem::copy_file(file.fullpath(), target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "vornexa_dygr_tour: cannot copy %s into %s: %s\n", file.fullpath().c_str(), dir.c_str(),
                     ec.message().c_str());
        return FIO_PATH();
    }
    return FIO_PATH(target.string());
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// For a build: the device current (the simulator reads it) and the working
// directory OUT_DIR (the builder's stage files); both restored after.
class WORKING_SCOPE {
public:
    WORKING_SCOPE(DEV_DEVICE& device, const std::string& dir) {
        std::error_code ec;
        m_old_dir = std::filesystem::current_path(ec);
        std::filesystem::current_path(dir, ec);
        m_entered = !ec;
        DMGR_UTILITY::set_current_device(&device);
    }
    ~WORKING_SCOPE() {
        DMGR_UTILITY::set_current_device(nullptr);
        std::error_code ec;
        std::filesystem::current_path(m_old_dir, ec);
    }
    WORKING_SCOPE(const WORKING_SCOPE&) = delete;
    WORKING_SCOPE& operator=(const WORKING_SCOPE&) = delete;
    bool entered() const { return m_entered; }

private:
    std::filesystem::path m_old_dir;
    bool m_entered = false;
};

// The cache kinds of the device's archive with their object counts, then a
// rebuild through the loader (no builder stand-in, the cache replayed) into
// OUT_DIR, whose FDI text is compared with the one beside the archive.
bool show_cache_and_rebuild(DEV_DEVICE& device, const std::string& out_dir) {
    DYGR_DIE_INFO& die = *dygrsample::die_of(device);
    const DEV_BASIC_INFO& basic = *device.get_basic_info();
    const char* name = dstr_get_debug_string(basic.get_device_enum());
    const std::string archive = dygrsample::archive_path(basic).fullpath();
    std::unique_ptr<DYGR_FDI_CACHE> cache(DYGR_FDI_CACHE::load_data(&die));
    if (!cache) {
        std::fprintf(stderr, "vornexa_dygr_tour: no FDI cache in %s\n", archive.c_str());
        return false;
    }
    std::printf("%s, FDI cache in segment _fdi_cache:\n", name);
    for (int kind = 0; kind < NUM_DYGR_FDI_CACHE_TYPES; ++kind) {
        const auto type = static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind);
        if (!cache->get_cache_type_loaded(type)) continue;
        std::printf("    %-48s %6zu objects\n", cache->get_object_type_string(type).c_str(),
                    cache->get_objects(type).size());
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    const std::filesystem::path rebuilt =
        std::filesystem::absolute(std::filesystem::path(out_dir) / (std::string(name) + "_rebuilt.fdi"), ec);
    std::filesystem::remove(rebuilt, ec);
    bool loaded = false;
    {
        WORKING_SCOPE scope(device, out_dir);
        if (!scope.entered()) {
            std::fprintf(stderr, "vornexa_dygr_tour: cannot work in %s\n", out_dir.c_str());
            return false;
        }
        DYGR_FITTER_DELAY_INFO_BODY body;
        loaded = body.load_data_from_ascii(&die, FIO_PATH(rebuilt.string())) && body.is_data_loaded();
    }
    const std::string made = loaded ? file_text(rebuilt.string()) : std::string();
    if (made.empty()) {
        std::fprintf(stderr, "vornexa_dygr_tour: the rebuild of %s wrote no FDI text\n", name);
        return false;
    }
    const std::string stored = file_text(dygrsample::fdi_text_path(basic, false).fullpath());
    std::printf("%s, rebuilt from the cache: %s, %zu bytes, %s\n", name, rebuilt.filename().c_str(), made.size(),
                made == stored ? "the same FDI text" : "a different FDI text");
    return made == stored;
}

bool tour(const char* ddb_dir, const char* out_dir) {
    // Absolute, since the rebuild works in OUT_DIR.
    std::error_code ec;
    std::string ddb = std::filesystem::absolute(ddb_dir, ec).lexically_normal().string();
    while (ddb.size() > 1 && ddb.back() == '/') ddb.pop_back();
    if (ec) {
        std::fprintf(stderr, "vornexa_dygr_tour: %s: %s\n", ddb_dir, ec.message().c_str());
        return false;
    }
    gen_set_device_db_fullpath(ddb.c_str());
    std::unique_ptr<DEV_DEVICE> range = device_of(dygrsample::SAMPLE_KIND::RANGE_MODE);
    std::unique_ptr<DEV_DEVICE> corners = device_of(dygrsample::SAMPLE_KIND::MULTI_CORNER);
    if (!range || !corners) return false;

    DYGR_DIE_INFO& die = *dygrsample::die_of(*range);
    const DEV_BASIC_INFO& basic = *range->get_basic_info();
    const char* name = dstr_get_debug_string(basic.get_device_enum());
    {
        BOUND_FACADE archive(die);
        if (!dygr_fdi_drl_load_data(archive.fdi())) {
            std::fprintf(stderr, "vornexa_dygr_tour: no delay model of %s in its archive\n", name);
            return false;
        }
        std::printf("%s, archive %s, segment %s: %zu element types\n", name,
                    dygrsample::archive_path(basic).fullpath().c_str(),
                    DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(false).c_str(),
                    archive.fdi()->get_body()->get_vector_of_contained_elements().size());
        show_delays(*archive.fdi(), *die.get_route_info());
    }
    {
        BOUND_FACADE text(die);
        const FIO_PATH path = copy_into(dygrsample::fdi_text_path(basic, false), out_dir);
        if (path.empty()) return false;
        if (!dygr_fdi_drl_load_data_from_ascii(text.fdi(), &die, path) || !dygr_fdi_drl_is_data_loaded(text.fdi())) {
            std::fprintf(stderr, "vornexa_dygr_tour: %s does not load\n", path.fullpath().c_str());
            return false;
        }
        std::printf("%s, FDI text %s: %zu element types\n", name, path.filename().c_str(),
                    text.fdi()->get_body()->get_vector_of_contained_elements().size());
        show_delays(*text.fdi(), *die.get_route_info());
    }
    {
        DYGR_DIE_INFO& corner_die = *dygrsample::die_of(*corners);
        BOUND_FACADE both(corner_die);
        if (!both.fdi()->load_data(true)) {
            std::fprintf(stderr, "vornexa_dygr_tour: the corners of %s do not load\n",
                         dstr_get_debug_string(corners->get_basic_info()->get_device_enum()));
            return false;
        }
        std::printf("%s, archive segments %s and %s\n",
                    dstr_get_debug_string(corners->get_basic_info()->get_device_enum()),
                    DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(false).c_str(),
                    DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(true).c_str());
        show_scaling(*both.fdi());
    }
    return show_cache_and_rebuild(*range, out_dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DDB_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        return tour(argv[1], argv[2]) ? 0 : 1;
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_dygr_tour: %s\n", e.text().c_str());
        return 1;
    }
}
