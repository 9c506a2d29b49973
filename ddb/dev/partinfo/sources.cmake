# Part information (typed values and power supplies of a part, text file and
# archive), voltages, operating conditions and timing corners.
set(_pi_dir ${CMAKE_CURRENT_LIST_DIR})
set(_pi_data ${PROJECT_SOURCE_DIR}/h/data)
set(_pi_gen ${PROJECT_SOURCE_DIR}/tools/partinfo/gen_voltage_tables.py)

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/dev_voltage_to_mv_auto.h ${VX_GEN_DIR}/dev_timing_model_vt_auto.h
  COMMAND ${Python3_EXECUTABLE} ${_pi_gen} ${_pi_data} ${VX_GEN_DIR}
  DEPENDS ${_pi_gen} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_pi_data}/dev_voltage_enum.tsv
          ${_pi_data}/dev_voltage_mv.tsv ${_pi_data}/dev_timing_model_enum.tsv ${_pi_data}/dev_timing_model_vt.tsv
  COMMENT "Generating the voltage and timing-model tables")

target_sources(partbase PRIVATE
  ${_pi_dir}/dev_part_info.cpp
  ${_pi_dir}/dev_part_info_body.cpp
  ${_pi_dir}/dev_part_info_file.cpp
  ${_pi_dir}/dev_part_info_parser.cpp
  ${_pi_dir}/dev_voltage_info.cpp
  ${_pi_dir}/dev_operating_conditions.cpp
  ${VX_GEN_DIR}/dev_voltage_to_mv_auto.h
  ${VX_GEN_DIR}/dev_timing_model_vt_auto.h
)
target_include_directories(partbase PUBLIC ${_pi_dir})
