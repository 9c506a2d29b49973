# Text layer of partbase: tokenizers, regular expressions, string conversions
# and the database file archive.
target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_utility.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_utility_internal.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_utility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_archive.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_utility_hash.cpp
)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(partbase PUBLIC vx_containerkit vx_deflatewrap vx_filepaths vx_heapsvc vx_diagpost)
