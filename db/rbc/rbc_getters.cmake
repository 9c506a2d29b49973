# Generates the legal-value getters of one rule-table directory into OUT_DIR
# and adds them, with the version script that exports exactly the registered
# names, to TARGET.
#
# The generator writes one header and one source per table of the directory
# (rbc_x.tsv: rbc_x_auto.h, rbc_x_auto.cpp), so the outputs follow from the
# table files alone: a table added to the directory needs no change here, and
# a changed table recompiles its own source only.
function(rbc_add_generated_getters target tables_dir out_dir library)
  set(generator ${PROJECT_SOURCE_DIR}/tools/rbc/gen_rbc_getters.py)
  file(GLOB tables CONFIGURE_DEPENDS ${tables_dir}/*.tsv)
  file(GLOB clockcalc_member_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/h/data/clockcalc/*.tsv)
  set(sources)
  set(headers ${out_dir}/rbc_getters_auto.h ${out_dir}/rbc_pll_member_records_auto.h)
  foreach(table ${tables})
    get_filename_component(stem ${table} NAME_WLE)
    list(APPEND sources ${out_dir}/${stem}_auto.cpp)
    list(APPEND headers ${out_dir}/${stem}_auto.h)
  endforeach()
  set(outputs ${headers} ${sources} ${out_dir}/${library}_exports_auto.map)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND Python3::Interpreter ${generator} --tables ${tables_dir} --out ${out_dir} --library ${library}
            --records ${PROJECT_SOURCE_DIR}/h/data/clockcalc
    DEPENDS ${generator} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${tables}
            ${PROJECT_SOURCE_DIR}/tools/rbc/rbc_pll_member_shapes.py
            ${PROJECT_SOURCE_DIR}/tools/rbc/rbc_class_shape.py ${clockcalc_member_tables}
    COMMENT "Checking the rule tables of ${library} and generating its getters"
    VERBATIM)
  add_custom_target(${target}_getter_sources DEPENDS ${outputs})
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_options(${target} PRIVATE -Wl,--version-script=${out_dir}/${library}_exports_auto.map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${out_dir}/${library}_exports_auto.map)
  add_dependencies(${target} ${target}_getter_sources)
endfunction()
