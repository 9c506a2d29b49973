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

# File paths of the device database and the device's basic data.
target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_path.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_typed_data.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_basic_info.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_basic_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_basic_info_body.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_basic_info_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_hdr_parser.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_hdr_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_location.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_location.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_device.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_die_info.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_die_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_asm_info.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_asm_info.cpp
)
# The assembler-die library is loaded at run time, never linked.
target_include_directories(partbase PRIVATE ${PROJECT_SOURCE_DIR}/platform/diestream)
add_dependencies(partbase diestream)
target_link_libraries(partbase PUBLIC vx_portstrings)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(partbase PUBLIC vx_containerkit vx_deflatewrap vx_filepaths vx_heapsvc vx_diagpost)

# Device-database text grammar: line patterns, typed-key conversions, the
# reading frame with includes and blocks, and the writers' formats.
target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_grammar.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_grammar.cpp
)
target_link_libraries(partbase PUBLIC vx_blockenumtext)
