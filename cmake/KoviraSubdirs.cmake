# kovira_add_child_dirs(): adds every child folder that has a CMakeLists.txt,
# so a new folder joins the build without editing a shared list.
function(kovira_add_child_dirs)
  cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(dir IN LISTS children)
    get_filename_component(leaf ${dir} NAME)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt AND NOT leaf IN_LIST A_EXCLUDE)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
