# Each layer's include view, as its sources are compiled: every header of the
# layer resolves with all that it includes (a header that only the layers
# above include is checked here too), a header of the layer just above does
# not. Each front's view: a header of the core's top layer resolves, a file
# of any other front does not. Run as
#   cmake -DCXX=<compiler> -DVIEWS=<build>/layers -DSOURCE=<source dir>
#         -DLAYERS=<name=dir,dir|...> (bottom first)
#         -DFRONT_VIEWS=<build>/fronts -DFRONTS=<dir|...> -P layers_test.cmake
string(REPLACE "|" ";" layers "${LAYERS}")
string(REPLACE "|" ";" fronts "${FRONTS}")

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

# Whether one file of the tree can be included in a view, without reading
# it (the other front's file would need its libraries' headers).
function(sees out view file)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/layers_test_probe.cpp
       "#if !__has_include(\"${file}\")\n#error unseen\n#endif\n")
  execute_process(COMMAND ${CXX} -std=c++20 -E -I${view} -o /dev/null
                          ${CMAKE_CURRENT_BINARY_DIR}/layers_test_probe.cpp
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(${out} YES PARENT_SCOPE)
  elseif(err MATCHES "unseen")
    set(${out} NO PARENT_SCOPE)
  else()
    message(FATAL_ERROR "in ${view}: ${err}")
  endif()
endfunction()

# A front's own headers are compiled in its view by its build, with the
# include folders of its libraries (Qt's for the window), so here only the
# reach into another front is tried. A front may hold no header of its own
# (the page's binding is one source file): then a source of it stands for
# it, as the file another front would have to reach for.
list(GET layers ${last} top)
string(REGEX REPLACE ".*=" "" top_dirs "${top}")
headers_of(top_headers "${top_dirs}")
list(GET top_headers 0 top_header)
foreach(front IN LISTS fronts)
  set(view ${FRONT_VIEWS}/${front})
  sees(core ${view} ${top_header})
  if(NOT core)
    message(SEND_ERROR "the front ${front} does not see the core's ${top_header}")
  endif()
  foreach(other IN LISTS fronts)
    if(other STREQUAL front)
      continue()
    endif()
    file(GLOB other_files RELATIVE ${SOURCE} ${SOURCE}/${other}/*.h)
    if(NOT other_files)
      file(GLOB other_files RELATIVE ${SOURCE} ${SOURCE}/${other}/*.cpp)
    endif()
    if(NOT other_files)
      message(FATAL_ERROR "no header or source in the front ${other}")
    endif()
    list(SORT other_files)
    list(GET other_files 0 other_file)
    sees(reached ${view} ${other_file})
    if(reached)
      message(SEND_ERROR "the front ${front} reaches into ${other}: ${other_file}")
    endif()
  endforeach()
endforeach()
