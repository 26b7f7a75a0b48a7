# fvs_osc_tables(<target>): generates the four oscilloscope signal
# catalogues from data/scope/catalogues.txt with oscgen and compiles them
# into <target>. Editing the data file re-runs the generator.
function(fvs_osc_tables target)
  set(src ${PROJECT_SOURCE_DIR}/data/scope/catalogues.txt)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/scope/OscCatalogues.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/scope
    COMMAND oscgen ${src} ${out}
    DEPENDS oscgen ${src}
    COMMENT "Generating oscilloscope signal catalogues"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
