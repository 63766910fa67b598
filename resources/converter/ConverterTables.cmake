# kovira_add_converter_tables(TARGET): scrambles the converter's tables and
# puts converter_tables.rc into the target's resources.
function(kovira_add_converter_tables target)
  set(dir ${PROJECT_SOURCE_DIR}/resources/converter)
  include(${dir}/table_ids.cmake)
  set(outputs)
  foreach(id IN LISTS KOVIRA_CONVERTER_TABLE_IDS)
    kovira_scramble_table(OPTIONAL TARGET ${target} SOURCE ${dir}/table-${id}.txt OUTPUT table-${id}.bin
                          COUNTING WITH_MARK)
    list(APPEND outputs ${KOVIRA_SCRAMBLED_FILE})
  endforeach()
  kovira_scramble_table(OPTIONAL TARGET ${target} SOURCE ${dir}/quotes-101.txt OUTPUT quotes-101.bin
                        COUNTING AFTER_MARK)
  if(KOVIRA_SCRAMBLED_FILE)
    target_sources(${target} PRIVATE ${dir}/converter_tables.rc)
    set_property(SOURCE ${dir}/converter_tables.rc APPEND PROPERTY OBJECT_DEPENDS ${outputs} ${KOVIRA_SCRAMBLED_FILE})
  endif()
endfunction()
