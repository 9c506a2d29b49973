// A tour of the routing-delay model over the sample device database: the
// model of a range-mode device loaded through the facade's two routes (the
// family's archive and the FDI text beside it), the wire and switch delays of
// a few named routing elements by both, and the scaling factors of the
// multi-corner device with its fast corner loaded too.
//
// usage: vornexa_dygr_tour DDB_DIR OUT_DIR
//   OUT_DIR: where the FDI text is read from a copy, since reading FDI text
//   writes a dump beside it (the sample database is never written)
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "basicutil.h"
#include "diagpost.h"
#include "dygr_sample_model.h"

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

// The wire delay of node 1 of each of the first element types and the switch
// delay of its first edge, by element name.
void show_delays(DYGR_FITTER_DELAY_INFO& fdi, const DYGR_ROUTE_INFO& route) {
    fdi.load_delay_query_data(true);
    const auto& types = fdi.get_body()->get_vector_of_contained_elements();
    for (std::size_t i = 0; i < types.size() && i < k_types_shown; ++i) {
        const unsigned gid = route.get_global_id(types[i], 1);
        const unsigned to = route.get_route_element(gid)->get_fanout_incl_purely_redundant_edges(0);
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

bool tour(const char* ddb_dir, const char* out_dir) {
    gen_set_device_db_fullpath(ddb_dir);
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
    return true;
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
