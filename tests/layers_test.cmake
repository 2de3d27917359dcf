# Each layer's include view, as its sources are compiled: every header of the
# layer resolves with all that it includes (a header that only the layers
# above include is checked here too), a header of the layer just above does
# not. Run as
#   cmake -DCXX=<compiler> -DVIEWS=<build>/layers -DSOURCE=<source dir>
#         -DLAYERS=<name=dir,dir|...> (bottom first) -P layers_test.cmake
string(REPLACE "|" ";" layers "${LAYERS}")

function(headers_of out dirs)
  string(REPLACE "," ";" dirs "${dirs}")
  set(all)
  foreach(dir IN LISTS dirs)
    file(GLOB headers RELATIVE ${SOURCE} ${SOURCE}/${dir}/*.h)
    list(APPEND all ${headers})
  endforeach()
  if(NOT all)
    message(FATAL_ERROR "no header in ${dirs}")
  endif()
  list(SORT all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Preprocessing alone is enough: the question is only what an include finds.
# "missing" holds the first include that did not resolve.
function(resolve out view)
  set(probe "")
  foreach(header IN LISTS ARGN)
    string(APPEND probe "#include \"${header}\"\n")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/layers_test_probe.cpp "${probe}")
  execute_process(COMMAND ${CXX} -std=c++20 -E -I${view} -o /dev/null
                          ${CMAKE_CURRENT_BINARY_DIR}/layers_test_probe.cpp
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(${out} found PARENT_SCOPE)
  elseif(err MATCHES "([^ ]+\\.h): No such file")
    set(${out} "missing ${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "in ${view}: ${err}")
  endif()
endfunction()

list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET layers ${i} layer)
  string(REGEX REPLACE "=.*" "" name "${layer}")
  string(REGEX REPLACE ".*=" "" dirs "${layer}")
  set(view ${VIEWS}/${name})
  headers_of(own "${dirs}")
  resolve(result ${view} ${own})
  if(NOT result STREQUAL "found")
    message(SEND_ERROR "a header of ${name} reaches out of its view: ${result}")
  endif()
  if(i LESS last)
    math(EXPR up "${i} + 1")
    list(GET layers ${up} above)
    string(REGEX REPLACE ".*=" "" above_dirs "${above}")
    headers_of(above_headers "${above_dirs}")
    list(GET above_headers 0 above_header)
    resolve(result ${view} ${above_header})
    if(NOT result STREQUAL "missing ${above_header}")
      message(SEND_ERROR "${name} reaches up to ${above_header}")
    endif()
  endif()
endforeach()
