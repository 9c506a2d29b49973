// The Caldrix floating-point DSP module: registrar and translator.
#include "u2b2_xj_fp_dsp_translator_module.h"

#include "dbcm_chip.h"
#include "dbcm_instance.h"
#include "symboltable.h"
#include "u2b2_config.h"
#include "u2b2_xj_dsp_translator_util.h"
#include "u2b2_xj_fp_dsp_config_creator_module.h"

// Registers the "fp_dsp" module for two families and, for each block record, picks the
// floating-point atom and hands it to a U2B2_XJ_DSP_TRANSLATOR_UTIL, which does the writing.
U2B2_MODULE* U2B2_XJ_FP_DSP_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != 41 && static_cast<int>(family) != 10) return nullptr;
    U2B2_TRANSLATOR_MODULE* translator = new U2B2_XJ_FP_DSP_TRANSLATOR_MODULE();
    U2B2_CONFIG_CREATOR_MODULE* creator = new U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE();
    static const BCM_SYMBOL fp_dsp("fp_dsp");
    return U2B2_MODULE::create(fp_dsp, creator, translator);
}

void U2B2_XJ_FP_DSP_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>*, U2B2_NETLIST::NETLIST*, const DBCM_DEVICE*,
                                                   U2B2_CFG_DB*) {}

void U2B2_XJ_FP_DSP_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const BCM_HPATH* path = static_cast<const BCM_HPATH*>(config->get_hpath());
    if (!path) return;
    DBCM_INSTANCE& instance = chip->get_instance(path);
    U2B2_NETLIST::NODE_PTR node;
    if (!config->is_empty()) node = U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::fp_atom_node(config);
    // The utility keeps the address of node, so node is declared first and outlives it. An empty
    // record, or one for which fp_atom_node gives no node, takes the write_defaults branch.
    U2B2_XJ_DSP_TRANSLATOR_UTIL util(&instance, &node);
    if (node.get())
        util.translate();
    else
        util.write_defaults();
}
