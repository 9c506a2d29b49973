# Channel drawings of a device: the drawing model, the drawing-exchange
# reader and the display-attribute tables generated from h/data/ace.
set(_ace_data ${PROJECT_SOURCE_DIR}/h/data)
add_custom_command(
  OUTPUT ${VX_GEN_DIR}/dev_ace_tables_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/drawings/gen_ace_tables.py ${_ace_data}
          ${VX_GEN_DIR}/dev_ace_tables_auto.cpp
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/drawings/gen_ace_tables.py ${PROJECT_SOURCE_DIR}/tools/catalogue/catalogue_data.py
          ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_ace_data}/ace/element_display.tsv
          ${_ace_data}/ace/channel_display.tsv ${_ace_data}/dev_element_enum.tsv
  COMMENT "Generating the display-attribute tables of the channel drawings")

target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_ace_info.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_ace_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_ace_info_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_ace_dxf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_ace_init.cpp
  ${VX_GEN_DIR}/dev_ace_tables_auto.cpp
)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
