# The part catalogue of partbase: the catalogue body with its archives and
# text files, the family and part facades and the family views.
set(_cat_dir ${CMAKE_CURRENT_LIST_DIR})
set(_cat_tools ${PROJECT_SOURCE_DIR}/tools/catalogue)
set(_cat_data ${PROJECT_SOURCE_DIR}/h/data)

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/dev_family_info_mgr_body_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${_cat_tools}/gen_family_info_keys.py
          ${_cat_data}/catalogue/dev_family_info_keys.tsv ${VX_GEN_DIR}/dev_family_info_mgr_body_auto.cpp
  DEPENDS ${_cat_tools}/gen_family_info_keys.py ${_cat_tools}/catalogue_data.py ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_cat_data}/catalogue/dev_family_info_keys.tsv
  COMMENT "Generating the family-information key readers and writers")

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/dev_family_tables_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${_cat_tools}/gen_family_tables.py ${_cat_data}
          ${VX_GEN_DIR}/dev_family_tables_auto.cpp
  DEPENDS ${_cat_tools}/gen_family_tables.py ${_cat_tools}/catalogue_data.py ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_cat_data}/dev_family_enum.tsv ${_cat_data}/dev_device_enum.tsv
          ${_cat_data}/dev_part_enum.tsv ${_cat_data}/dev_operating_conditions_enum.tsv
  COMMENT "Generating the catalogue's fixed family tables")

target_sources(partbase PRIVATE
  ${_cat_dir}/dev_family_info.cpp
  ${_cat_dir}/dev_family_info_mgr_body.cpp
  ${_cat_dir}/dev_family_info_text.cpp
  ${_cat_dir}/dev_catalogue_pdb.cpp
  ${_cat_dir}/dev_family_manager.cpp
  ${_cat_dir}/dev_part_manager.cpp
  ${_cat_dir}/dev_part_migration.cpp
  ${VX_GEN_DIR}/dev_family_info_mgr_body_auto.cpp
  ${VX_GEN_DIR}/dev_family_tables_auto.cpp
)
target_include_directories(partbase PUBLIC ${_cat_dir})
target_link_libraries(partbase PUBLIC vx_regressmode)
