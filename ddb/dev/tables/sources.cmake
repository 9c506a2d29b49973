# Typed data tables of the device records (header-only, over the rules of core/dev_typed_data.h; the class table is
# dev_typed_data_classes.def).
target_include_directories(partbase PUBLIC ${CMAKE_CURRENT_LIST_DIR})
