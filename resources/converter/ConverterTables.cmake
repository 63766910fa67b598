# kovira_add_converter_tables(TARGET): scrambles the converter's tables and
# puts converter_tables.rc into the target's resources. A table whose rules do
# not parse stops the build with the rule's line.
include_guard(GLOBAL)

# The direction of table id: 101 to 202 legacy to Unicode, 203 to 304 back.
function(kovira_table_rules id out_var)
  if(id LESS 203)
    set(${out_var} TO_UNICODE PARENT_SCOPE)
  else()
    set(${out_var} FROM_UNICODE PARENT_SCOPE)
  endif()
endfunction()

function(kovira_add_converter_tables target)
  set(dir ${PROJECT_SOURCE_DIR}/resources/converter)
  include(${dir}/table_ids.cmake)
  set(outputs)
  foreach(id IN LISTS KOVIRA_CONVERTER_TABLE_IDS)
    kovira_table_rules(${id} rules)
    kovira_scramble_table(OPTIONAL TARGET ${target} SOURCE ${dir}/table-${id}.txt OUTPUT table-${id}.bin
                          COUNTING WITH_MARK RULES ${rules})
    list(APPEND outputs ${KOVIRA_SCRAMBLED_FILE})
  endforeach()
  kovira_scramble_table(OPTIONAL TARGET ${target} SOURCE ${dir}/quotes-101.txt OUTPUT quotes-101.bin
                        COUNTING AFTER_MARK)
  if(KOVIRA_SCRAMBLED_FILE)
    target_sources(${target} PRIVATE ${dir}/converter_tables.rc)
    set_property(SOURCE ${dir}/converter_tables.rc APPEND PROPERTY OBJECT_DEPENDS ${outputs} ${KOVIRA_SCRAMBLED_FILE})
  endif()
endfunction()

# kovira_check_converter_tables(): the native tree scrambles every table too
# (into a target of the default build), so that a damaged table stops any build.
function(kovira_check_converter_tables)
  set(dir ${PROJECT_SOURCE_DIR}/resources/converter)
  include(${dir}/table_ids.cmake)
  set(outputs)
  foreach(id IN LISTS KOVIRA_CONVERTER_TABLE_IDS)
    kovira_table_rules(${id} rules)
    kovira_scramble_table(SOURCE ${dir}/table-${id}.txt OUTPUT table-${id}.bin COUNTING WITH_MARK RULES ${rules})
    list(APPEND outputs ${KOVIRA_SCRAMBLED_FILE})
  endforeach()
  add_custom_target(kovira_converter_tables ALL DEPENDS ${outputs})
endfunction()
