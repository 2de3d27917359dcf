# The core is built as a stack of layers, one library each. A layer's sources
# see, through a folder of symbolic links in the build tree, only their own
# folders and those of the layers beneath them: an #include that reaches up
# a layer names a file that does not exist there, and the build stops.

set(TINTWRIGHT_LAYER_VIEWS ${PROJECT_BINARY_DIR}/layers)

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

  # Links left from an earlier configuration with other layers go first.
  set(view ${TINTWRIGHT_LAYER_VIEWS}/${name})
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
