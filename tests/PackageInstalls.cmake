# Builds the .deb of this build folder, unpacks it with dpkg -x into a scratch root and starts the
# unpacked binary offscreen for one screenshot: the package carries everything the game reads
# (the font found from where the binary was unpacked, not from this build), and declares what it
# needs from Debian.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/package
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB package ${WORK_DIR}/package/*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb, found: ${package}")
endif()

execute_process(COMMAND dpkg-deb --field ${package} Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(library libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libstdc++6)
  string(FIND "${depends}" "${library}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not declare ${library}: Depends: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg -x ${package} ${WORK_DIR}/root RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg -x failed")
endif()
foreach(file bin/glimbio share/glimbio/fonts/DejaVuSans.ttf share/glimbio/fonts/LICENSE share/applications/glimbio.desktop
             share/icons/hicolor/256x256/apps/glimbio.png share/doc/glimbio/LICENSE)
  if(NOT EXISTS ${WORK_DIR}/root/usr/${file})
    message(FATAL_ERROR "the package lacks /usr/${file}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null
                        ${WORK_DIR}/root/usr/bin/glimbio --screenshot ${WORK_DIR}/shot.png --frames 30 --seed 3
                        --data-dir ${WORK_DIR}/data
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/shot.png)
  message(FATAL_ERROR "the installed glimbio did not take its screenshot (${result}):\n${output}")
endif()
if(output MATCHES "cannot open the font")
  message(FATAL_ERROR "the installed glimbio did not find its font:\n${output}")
endif()
execute_process(COMMAND ${WORK_DIR}/root/usr/bin/glimbio --version OUTPUT_VARIABLE version)
message(STATUS "installed and ran: ${version}")
