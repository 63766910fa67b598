# The test-only trees (scripts/build.sh's sanitizer, thread-sanitizer and fuzz trees) compile
# in unity batches (CMAKE_UNITY_BUILD): a third less compile time than file by file, where
# each file parsed the same headers again. The trees that ship or measure the program, and
# so every file alone, are the native and Windows ones.
# Each of these files defines, in an unnamed namespace, a name that another file of its
# target defines too, or a type whose members use such a name: it compiles alone.
if(CMAKE_UNITY_BUILD)
  foreach(file IN ITEMS
      src/converter/conversions.cpp
      src/keymaps/pads/dual_screen_pad.cpp
      src/keymaps/pads/word_by_word_pad.cpp
      src/shared/word/memory_document.cpp
      src/shared/word/word_find.cpp
      src/shell/floater_options.cpp
      src/shell/main_lfk_grid.cpp
      src/texttools/reverse/conversion_core.cpp
      tests/converter/syllable_pairs_test.cpp
      tests/fonttools/cmap_table_test.cpp
      tests/fonttools/fonts_and_styles_window_test.cpp
      tests/keymaps/lfk_reordering_test.cpp
      tests/keymaps/pads/pads_and_typing_test.cpp
      tests/shared/settings/settings_writer_test.cpp
      tests/shell/data_tree_check_test.cpp
      tests/shell/main_timers_test.cpp
      tests/shell/main_tools_tabs_test.cpp)
    get_filename_component(folder ${PROJECT_SOURCE_DIR}/${file} DIRECTORY)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endif()
