// The builder's two debug files on the wire classes of RC classification:
// the summary (one row per class with a representative and a legal delay)
// and the evaluation of how well one representative stands for its class.
// Values are tab-ended, rows end in a line break, numbers are printed as a
// standard output stream prints them by default.
#include <string>

#include "diagpost.h"
#include "dygr_fitter_delay_info_builder.h"
#include "filepaths.h"
#include "routinggraph.h"
#include "vtl_zofstream.h"

namespace {
const int k_rc_method = 2;
}  // namespace

void DYGR_FITTER_DELAY_INFO_BUILDER::write_wire_class_summary_file() {
    write_wire_class_summary(m_file_prefix + "_fdi_wire_class_summary.echo");
}

void DYGR_FITTER_DELAY_INFO_BUILDER::write_wire_class_evaluation_file() {
    write_wire_class_evaluation(m_file_prefix + "_fdi_wire_class_evaluation.echo");
}

void DYGR_FITTER_DELAY_INFO_BUILDER::write_wire_class_summary(const std::string& file_name) {
    VTL_ZOFSTREAM out{FIO_PATH(file_name)};
    if (!out.good()) return;
    out << "RE_Type\tLength\tSampled_GID\tMCF_String\tWCID\tRC\tFall_Delay\tRise_Delay\tDriver_Enum\n";
    const DYGR_ROUTE_INFO_BODY* routes = m_dygr_route_info->get_body();
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const ELEMENT_INFO& info = m_element_info[row];
        VX_ASSERT_TEXT(info.m_maximum_length >= 0, "max_length >= 0");
        if (info.m_sampling_method != k_rc_method || row >= m_rc_classifications.size()) continue;
        const RC_BUCKETS& buckets = m_rc_classifications[row];
        for (int length = 0; length <= info.m_maximum_length && static_cast<std::size_t>(length) < buckets.size();
             ++length) {
            for (const auto& entry : buckets[length]) {
                const WIRE_RC_CLASS* wire_class = entry.second.get();
                VX_ASSERT_TEXT(wire_class != nullptr, "wire_ientry != NULL");
                if (wire_class->sampled_gid == DEV_ILLEGAL_GLOBAL_ID || !wire_class->delay.is_legal()) continue;
                out << dstr_get_debug_string(info.m_re_type) << '\t' << length << '\t' << wire_class->sampled_gid
                    << '\t' << routes->get_string_representation(wire_class->sampled_gid) << '\t'
                    << get_or_create_wire_class_id(wire_class) << '\t' << wire_class->rc << '\t'
                    << delay_to_ps(wire_class->delay.fall_delay) << '\t' << delay_to_ps(wire_class->delay.rise_delay)
                    << '\t' << static_cast<int>(wire_class->driver_type) << "\t\n";
            }
        }
    }
    out.close();
}

void DYGR_FITTER_DELAY_INFO_BUILDER::write_wire_class_evaluation(const std::string& file_name) {
    VTL_ZOFSTREAM out{FIO_PATH(file_name)};
    if (!out.good()) return;
    // The mean of each class's delays stands under "avg_delay_in_wc", so that rows and header line up.
    out << "RE_Type\tWCID\tmin_delay_in_wc\tmax_delay_in_wc\tspread_in_wc\tavg_delay_in_wc\tvariance\t"
           "num_nodes_in_wc\n";
    for (const WIRE_CLASS_EVALUATION& e : m_wire_class_evaluations)
        out << e.re_type << '\t' << static_cast<int>(e.wcid) << '\t' << e.min_ps << '\t' << e.max_ps << '\t'
            << e.max_ps - e.min_ps << '\t' << e.mean << '\t' << e.variance << '\t' << e.count << "\t\n";
    out.close();
}
