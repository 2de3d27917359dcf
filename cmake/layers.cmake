# The core is built as a stack of layers, one library each. A layer's sources
# see, through a folder of symbolic links in the build tree, only their own
# folders and those of the layers beneath them: an #include that reaches up
# a layer names a file that does not exist there, and the build stops. Each
# front (the window, the command line, the page) sees the same way its own
# folder and the whole core, so that one front cannot include another.

set(TINTWRIGHT_LAYER_VIEWS ${PROJECT_BINARY_DIR}/layers)
set(TINTWRIGHT_FRONT_VIEWS ${PROJECT_BINARY_DIR}/fronts)

# tintwright_view(<view folder> <folder>...) makes the view folder hold a
# link to each folder of the source tree named, and nothing else.
function(tintwright_view view)
  set(seen ${ARGN})
  # Links left from an earlier configuration with other layers go first.
  file(MAKE_DIRECTORY ${view})
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${view} ${view}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST seen)
      file(REMOVE ${view}/${entry})  # the link only, never what it points to
    endif()
  endforeach()
  foreach(dir IN LISTS seen)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
  endforeach()
endfunction()

# tintwright_layer(<name> DIRS <folder>... [BELOW <layer>] [HEADERS_ONLY])
# makes the library tintwright_<name>; each folder's CMakeLists.txt adds its
# sources to it.
function(tintwright_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "HEADERS_ONLY" "BELOW" "DIRS")
  set(target tintwright_${name})
  set(seen ${layer_DIRS})
  if(layer_BELOW)
    get_property(below_dirs GLOBAL PROPERTY tintwright_layer_dirs_${layer_BELOW})
    list(APPEND seen ${below_dirs})
  endif()
  set_property(GLOBAL PROPERTY tintwright_layer_dirs_${name} ${seen})
  # "name=dir,dir", bottom first, for the test that tries to reach up.
  string(REPLACE ";" "," own_dirs "${layer_DIRS}")
  set_property(GLOBAL APPEND PROPERTY tintwright_layers "${name}=${own_dirs}")

  set(view ${TINTWRIGHT_LAYER_VIEWS}/${name})
  tintwright_view(${view} ${seen})

  if(layer_HEADERS_ONLY)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${view})
    if(layer_BELOW)
      target_link_libraries(${target} INTERFACE tintwright_${layer_BELOW})
    endif()
  else()
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${view})
    if(layer_BELOW)
      target_link_libraries(${target} PUBLIC tintwright_${layer_BELOW})
    endif()
  endif()
  foreach(dir IN LISTS layer_DIRS)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# tintwright_front(<folder> ON <layer>) makes the view of the front in
# <folder>: that folder and the layer named with all beneath it. Every
# front's view is made whether or not the front is built, so that the test
# that tries to reach from one front into another finds them all. A front's
# targets take ${TINTWRIGHT_FRONT_VIEWS}/<folder> as their include folder.
function(tintwright_front name)
  cmake_parse_arguments(PARSE_ARGV 1 front "" "ON" "")
  get_property(core_dirs GLOBAL PROPERTY tintwright_layer_dirs_${front_ON})
  if(NOT core_dirs)
    message(FATAL_ERROR "the front ${name} stands on ${front_ON}, which is no layer")
  endif()
  tintwright_view(${TINTWRIGHT_FRONT_VIEWS}/${name} ${name} ${core_dirs})
  set_property(GLOBAL APPEND PROPERTY tintwright_fronts ${name})
endfunction()
