# The configuration creators of the family-8 modules, part of mapnetlist.
set(_u2b2_qm_fabric_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(mapnetlist PRIVATE
  ${_u2b2_qm_fabric_dir}/u2b2_qm_lab_config_creator_module.cpp
  ${_u2b2_qm_fabric_dir}/u2b2_qm_m10k_config_creator_module.cpp
  ${_u2b2_qm_fabric_dir}/u2b2_qm_ioregdqs_config_creator_module.cpp
)
target_include_directories(mapnetlist PUBLIC ${_u2b2_qm_fabric_dir})
