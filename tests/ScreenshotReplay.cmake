# Renders the seeded arena offscreen twice and fails unless the two PNG files are byte-identical.
foreach(run a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
                          ${GLIMBIO} --screenshot ${WORK_DIR}/${run}.png --frames 180 --seed 7 --autopilot
                          --data-dir ${WORK_DIR}/data-${run}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "glimbio --screenshot exited with ${result}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/a.png ${WORK_DIR}/b.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "two seeded screenshots differ")
endif()
