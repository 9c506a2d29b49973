// The engines of the spiceengine stand-in and their synthetic capacitances.
#include "spiceengine.h"

#include <map>
#include <memory>

namespace {

constexpr int ROUTING_SWITCH_NIL = 2;
constexpr int ROUTING_SWITCH_LIMIT = 426;

}  // namespace

std::map<int, std::unique_ptr<NLSPC_ENGINE>>& NLSPC_ENGINE::engines() {
    static std::map<int, std::unique_ptr<NLSPC_ENGINE>> all;
    return all;
}

void NLSPC_ENGINE::delete_nlspc_engine(bool) { engines().clear(); }

NLSPC_ENGINE* NLSPC_ENGINE::get_nlspc_engine(int timing_model) {
    std::map<int, std::unique_ptr<NLSPC_ENGINE>>& engines = NLSPC_ENGINE::engines();
    if (timing_model < 0) return nullptr;
    std::unique_ptr<NLSPC_ENGINE>& engine = engines[timing_model];
    if (!engine) engine.reset(new NLSPC_ENGINE(timing_model));
    return engine.get();
}

double NLSPC_ENGINE::get_input_capacitance_for_driver(DEV_ROUTING_SWITCH_ENUM driver, int driver_mode, int) const {
    const int d = static_cast<int>(driver);
    if (d < 0 || d >= ROUTING_SWITCH_LIMIT || d == ROUTING_SWITCH_NIL) return 0.0;
    const double full = (1.0 + d % 11) * 0.5e-15;
    return driver_mode == 1 ? full : 0.5 * full;
}
