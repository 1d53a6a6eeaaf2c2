# Fails when an include reaches across the project's layers:
# - no file under src/Gameplay, src/UI, src/Customization, src/Services, src/Utilities or
#   src/Settings includes a header of src/Core;
# - the engine includes only itself (every quoted include starts with "engine/");
# - SDL's headers are included only under engine/backend/sdl.
# ROOT is the tree to check; EXPECTED_VIOLATIONS (default 0) is how many offending lines it holds.
if(NOT DEFINED EXPECTED_VIOLATIONS)
  set(EXPECTED_VIOLATIONS 0)
endif()

set(violations "")
macro(check_files glob_dir regex rule)
  file(GLOB_RECURSE files ${ROOT}/${glob_dir}/*.h ${ROOT}/${glob_dir}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${regex}")
        file(RELATIVE_PATH relative ${ROOT} ${file})
        list(APPEND violations "${relative}: ${line} (${rule})")
      endif()
    endforeach()
  endforeach()
endmacro()

foreach(lower Gameplay UI Customization Services Utilities Settings)
  check_files(src/${lower} "#[ \t]*include[ \t]*\"Core/" "src/${lower} must not include src/Core")
endforeach()
check_files(engine "#[ \t]*include[ \t]*\"([^e]|e[^n]|en[^g]|eng[^i]|engi[^n]|engin[^e]|engine[^/])" "the engine includes only the engine")

foreach(dir engine src app platform)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(file IN LISTS files)
    if(file MATCHES "^${ROOT}/engine/backend/sdl/")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH relative ${ROOT} ${file})
      list(APPEND violations "${relative}: ${line} (SDL only under engine/backend/sdl)")
    endforeach()
  endforeach()
endforeach()

list(LENGTH violations count)
if(NOT count EQUAL EXPECTED_VIOLATIONS)
  list(JOIN violations "\n" report)
  message(FATAL_ERROR "expected ${EXPECTED_VIOLATIONS} include violations under ${ROOT}, found ${count}:\n${report}")
endif()
