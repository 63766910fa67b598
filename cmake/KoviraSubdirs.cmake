# kovira_add_child_dirs(): adds every child folder that has a CMakeLists.txt,
# so a new folder joins the build without editing a shared list. The glob is checked again
# at each build (CONFIGURE_DEPENDS), so that a tree configured once (scripts/build.sh
# configures a configured tree again only when its options change) finds a new folder.
function(kovira_add_child_dirs)
  cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    get_filename_component(leaf ${dir} NAME)
    if(NOT leaf IN_LIST A_EXCLUDE)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
