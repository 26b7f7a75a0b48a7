# One generated table: the dictgen command (with the options after
# <folder>, such as --vc1) for <folder>'s .dict sources
# (the folder's file list kept in <symbol>.sources, so that removing a
# source also regenerates the table), its output appended to <out_list>.
function(fvs_dict_table_command out_list symbol kind_or_number maxrows folder)
  set(root ${PROJECT_SOURCE_DIR}/data/dict)
  file(GLOB sources CONFIGURE_DEPENDS ${root}/${folder}/*.dict)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/dict/${symbol}.sources)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${sources}\n")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/dict/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/dict
    COMMAND dictgen ${ARGN} ${out} ${symbol} ${kind_or_number} ${maxrows} ${root} ${folder}
    DEPENDS dictgen ${sources} ${list_file}
    COMMENT "Generating dictionary table ${symbol}"
    VERBATIM)
  set(${out_list} ${${out_list}} ${out} PARENT_SCOPE)
endfunction()

# fvs_dict_tables(<target>): generates the parameter-dictionary tables (four
# VC2/AFE, three VC1) from data/dict/<folder>/*.dict with dictgen and
# compiles them into <target>. Adding a .dict file re-runs the configure step (glob with
# CONFIGURE_DEPENDS); editing one re-runs the generator.
function(fvs_dict_tables target)
  # symbol, main|extra, max rows, folder
  set(tables
      "Vc2VariableTable main 2930 vc2_main"
      "Vc2ExtraTable extra 141 vc2_extra"
      "AfeVariableTable main 432 afe_main"
      "AfeExtraTable extra 114 afe_extra")
  # The VC1 line's three dictionaries (their own row form): symbol,
  # dictionary number, max rows, folder.
  set(vc1_tables
      "Vc1GenericDictionary 0 30 vc1_generic"
      "Vc1ModbusDictionary 1 286 vc1_modbus"
      "Vc1CanOpenDictionary 2 326 vc1_canopen")
  set(generated)
  foreach(form IN ITEMS tables vc1_tables)
    foreach(table_args IN LISTS ${form})
      separate_arguments(parts UNIX_COMMAND "${table_args}")
      list(GET parts 0 symbol)
      list(GET parts 1 kind_or_number)
      list(GET parts 2 maxrows)
      list(GET parts 3 folder)
      if(form STREQUAL "vc1_tables")
        fvs_dict_table_command(generated ${symbol} ${kind_or_number} ${maxrows} ${folder} --vc1)
      else()
        fvs_dict_table_command(generated ${symbol} ${kind_or_number} ${maxrows} ${folder})
      endif()
    endforeach()
  endforeach()
  target_sources(${target} PRIVATE ${generated})
endfunction()

# fvs_dict_fields(<target>): generates the headers of the named fields of the
# VC2 and AFE lines (dict/Vc2Fields.h, dict/AfeFields.h under the build
# tree's generated/ folder, which becomes a public include folder of
# <target>) from both tables of each line.
function(fvs_dict_fields target)
  set(lines
      "Vc2Fields vc2_main Vc2Main vc2_extra Vc2Extra"
      "AfeFields afe_main AfeMain afe_extra AfeExtra")
  set(root ${PROJECT_SOURCE_DIR}/data/dict)
  set(gen ${CMAKE_BINARY_DIR}/generated)
  set(generated)
  foreach(line_args IN LISTS lines)
    separate_arguments(parts UNIX_COMMAND "${line_args}")
    list(GET parts 0 ns)
    list(GET parts 1 main_folder)
    list(GET parts 2 main_id)
    list(GET parts 3 extra_folder)
    list(GET parts 4 extra_id)
    file(GLOB sources CONFIGURE_DEPENDS ${root}/${main_folder}/*.dict ${root}/${extra_folder}/*.dict)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/dict/${ns}.sources)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${sources}\n")
    set(out ${gen}/dict/${ns}.h)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/dict
      COMMAND dictgen --fields ${out} ${ns} ${root} ${main_folder} ${main_id} ${extra_folder} ${extra_id}
      DEPENDS dictgen ${sources} ${list_file}
      COMMENT "Generating the named fields ${ns}"
      VERBATIM)
    list(APPEND generated ${out})
  endforeach()
  # The VC1 line: one field per place of its three dictionaries, checked
  # against the named offsets of the image layout.
  set(vc1_folders vc1_generic vc1_modbus vc1_canopen)
  set(layout ${PROJECT_SOURCE_DIR}/vc1/model/Vc1Image.h)
  set(sources)
  foreach(folder IN LISTS vc1_folders)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${root}/${folder}/*.dict)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/dict/Vc1Fields.sources)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${sources}\n")
  set(out ${gen}/dict/Vc1Fields.h)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/dict
    COMMAND dictgen --vc1-fields ${out} Vc1Fields ${root} ${layout} ${vc1_folders}
    DEPENDS dictgen ${sources} ${list_file} ${layout}
    COMMENT "Generating the named fields Vc1Fields"
    VERBATIM)
  list(APPEND generated ${out})
  # A target of its own, so that every library using the headers can wait
  # for them.
  add_custom_target(fvs_dict_fields_headers DEPENDS ${generated})
  add_dependencies(${target} fvs_dict_fields_headers)
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PUBLIC ${gen})
endfunction()
