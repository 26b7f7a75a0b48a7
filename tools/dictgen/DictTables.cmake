# One dictgen run: the file it writes (OUTPUT), the folders whose .dict
# sources it reads (FOLDERS; their list kept in <LIST>.sources, so that
# removing a source also reruns it), its arguments (ARGS), further inputs
# (DEPENDS) and its message (COMMENT). The output is appended to <out_list>.
function(fvs_dictgen out_list)
  cmake_parse_arguments(G "" "OUTPUT;LIST;COMMENT" "FOLDERS;ARGS;DEPENDS" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/data/dict)
  set(sources)
  foreach(folder IN LISTS G_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${root}/${folder}/*.dict)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/dict/${G_LIST}.sources)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${sources}\n")
  get_filename_component(out_dir ${G_OUTPUT} DIRECTORY)
  add_custom_command(
    OUTPUT ${G_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND dictgen ${G_ARGS}
    DEPENDS dictgen ${sources} ${list_file} ${G_DEPENDS}
    COMMENT "${G_COMMENT}"
    VERBATIM)
  set(${out_list} ${${out_list}} ${G_OUTPUT} PARENT_SCOPE)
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
      set(option)
      if(form STREQUAL "vc1_tables")
        set(option --vc1)
      endif()
      set(out ${CMAKE_CURRENT_BINARY_DIR}/dict/${symbol}.cpp)
      fvs_dictgen(generated OUTPUT ${out} LIST ${symbol} FOLDERS ${folder}
                  ARGS ${option} ${out} ${symbol} ${kind_or_number} ${maxrows} ${PROJECT_SOURCE_DIR}/data/dict ${folder}
                  COMMENT "Generating dictionary table ${symbol}")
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
    set(out ${gen}/dict/${ns}.h)
    fvs_dictgen(generated OUTPUT ${out} LIST ${ns} FOLDERS ${main_folder} ${extra_folder}
                ARGS --fields ${out} ${ns} ${root} ${main_folder} ${main_id} ${extra_folder} ${extra_id}
                COMMENT "Generating the named fields ${ns}")
  endforeach()
  # The VC1 line: one field per place of its three dictionaries, checked
  # against the named offsets of the image layout.
  set(vc1_folders vc1_generic vc1_modbus vc1_canopen)
  set(layout ${PROJECT_SOURCE_DIR}/vc1/model/Vc1Image.h)
  set(out ${gen}/dict/Vc1Fields.h)
  fvs_dictgen(generated OUTPUT ${out} LIST Vc1Fields FOLDERS ${vc1_folders}
              ARGS --vc1-fields ${out} Vc1Fields ${root} ${layout} ${vc1_folders} DEPENDS ${layout}
              COMMENT "Generating the named fields Vc1Fields")
  # A target of its own, so that every library using the headers can wait
  # for them.
  add_custom_target(fvs_dict_fields_headers DEPENDS ${generated})
  add_dependencies(${target} fvs_dict_fields_headers)
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PUBLIC ${gen})
endfunction()
