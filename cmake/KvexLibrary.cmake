# kvex_library(NAME SOURCES ... DEPENDS ...): one static library per folder of src/,
# named kvex_<folder>, with src/ on the include path so headers are "folder/TClass.h".
function(kvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(kvex_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kvex_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kvex_${name} PUBLIC ${ARG_DEPENDS})
endfunction()
