# Hard-cell libraries of partbase: typed field values, ports, libraries, the
# hard-cell information with its text files and archives.
set(KP_GEN_DIR ${VX_GEN_DIR}/hardcell)
set(KP_REDUCED ${PROJECT_SOURCE_DIR}/h/data/hardcell/reduced_port_cells.tsv)
add_custom_command(
  OUTPUT ${KP_GEN_DIR}/dev_kp_reduced_ports_auto.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KP_GEN_DIR}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/hardcell/gen_reduced_ports.py ${KP_REDUCED}
          ${KP_GEN_DIR}/dev_kp_reduced_ports_auto.h
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/hardcell/gen_reduced_ports.py ${PROJECT_SOURCE_DIR}/tools/genlib.py ${KP_REDUCED}
  COMMENT "Generating the reduced-port-set table")
target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_smart_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_ports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_library_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_library_pdb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_info_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_kp_info_pdb.cpp
  ${KP_GEN_DIR}/dev_kp_reduced_ports_auto.h)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${KP_GEN_DIR})
target_link_libraries(partbase PUBLIC vx_primitiveinfo vx_widetime vx_basicutil)
