// The DSP port-map tables: their rows are generated from h/data/u2b2.
#include "u2b2_xj_dsp_portmap_util.h"

#include "u2b2_dsp_table_rows_auto.inc"

U2B2_XJ_DSP_PORTMAP_UTIL::U2B2_XJ_DSP_PORTMAP_UTIL()
    : m_num_op_style_18x19_rows(U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_18X19),
      m_num_op_style_27x27_rows(U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_27X27),
      m_num_fpdsp_data_input_rows(U2B2_DSP_ROWS_FPDSP_DATA_INPUT_MAP),
      m_num_data_output_rows(U2B2_DSP_ROWS_DSP_DATA_OUTPUT_MAP),
      m_num_datain_to_leim_rows(U2B2_DSP_ROWS_DATAIN_TO_LEIM_MAPPING),
      m_num_dataout_to_macout_rows(U2B2_DSP_ROWS_DATAOUT_TO_MACOUT_MAPPING) {}
