// spiceengine stand-in: one circuit-simulation engine per timing model,
// answering the input capacitance of a routing switch by driver mode. The
// values are synthetic: a few femtofarads that grow with the switch value.
#pragma once

#include <map>
#include <memory>

#include "dstr_enum_translators.h"
#include "dstr_translator.h"

class NLSPC_ENGINE {
public:
    // The process-wide engine of a timing model (created on first use); null
    // for a negative model.
    static NLSPC_ENGINE* get_nlspc_engine(int timing_model);
    // Releases every engine (a later get_nlspc_engine makes a new one). The
    // argument, whether the engines' shared tables go too, is always honoured.
    static void delete_nlspc_engine(bool release_all);

    // Farads. Mode 1 is the full-drive mode; other modes present half of it.
    // A switch value outside the enumeration and the NIL switch present 0.
    double get_input_capacitance_for_driver(DEV_ROUTING_SWITCH_ENUM driver, int driver_mode, int tile) const;

    int get_timing_model() const { return m_timing_model; }

private:
    explicit NLSPC_ENGINE(int timing_model) : m_timing_model(timing_model) {}
    static std::map<int, std::unique_ptr<NLSPC_ENGINE>>& engines();
    int m_timing_model;
};
