# Runs the generator twice into fresh folders and fails unless every file is byte-identical.
# Each run gets a folder of its own around its output folder, so files the generator puts
# beside its output (meshgen's ragdoll bones) are compared too.
get_filename_component(generator_name "${GENERATOR}" NAME)
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(run a b)
  execute_process(COMMAND "${GENERATOR}" "${WORK_DIR}/${run}/out" RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${generator_name} failed (${result})")
  endif()
endforeach()
file(GLOB_RECURSE files RELATIVE "${WORK_DIR}/a" "${WORK_DIR}/a/*")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "${generator_name} wrote nothing")
endif()
foreach(f ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/a/${f}" "${WORK_DIR}/b/${f}"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
