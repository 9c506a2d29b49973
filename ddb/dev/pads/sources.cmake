# Pads, IO standards, packages and pin migration of partbase.
target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_pad_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_pad_info_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_pad_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_pkg_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_pkg_info_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_pkg_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_migration_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_migration_info_body.cpp
)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
