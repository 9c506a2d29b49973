# Routing switches and pass trees of a device: the records, the body with
# its lookups and archive form, and the RSI text reader and listing writer.
target_sources(partbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dev_routing_switch_info.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_routing_switch_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_routing_switch_info_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_rsi_parser.h
  ${CMAKE_CURRENT_LIST_DIR}/dev_rsi_parser.cpp
)
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
