# Hard-cell libraries of partbase.
target_sources(partbase PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dev_kp_info.cpp)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
