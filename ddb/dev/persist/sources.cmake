# partbase's persistence: the archive services of the device data and the
# generated persistence of partbase's classes (declared in partbase.pdb).
target_sources(partbase PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dev_pdb_archive.cpp)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(partbase PUBLIC vx_persiststore)
vx_generate_persistence(TARGET partbase DECLS ${CMAKE_CURRENT_LIST_DIR}/partbase.pdb)
