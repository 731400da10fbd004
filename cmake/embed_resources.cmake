# Compiles resource files into the program: writes a C++ source that defines, for each file,
# a function returning its bytes as a text ending with a NUL byte (as a string literal
# would). Run at build time by the rule that embed_resources() below sets up, so that a
# changed resource rebuilds the source.
#
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns>
#         -DENTRIES=<function>=<path>|<function>=<path>... -P embed_resources.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" ENTRIES "${ENTRIES}")
  set(_text "// Written by cmake/embed_resources.cmake from the resource files; do not edit.\n")
  string(APPEND _text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
  foreach(_entry ${ENTRIES})
    string(FIND "${_entry}" "=" _eq)
    string(SUBSTRING "${_entry}" 0 ${_eq} _function)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_entry}" ${_from} -1 _path)
    file(READ "${_path}" _hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
    get_filename_component(_name "${_path}" NAME)
    string(APPEND _text "\n// ${_name}\nconst char* ${_function}() {\n  static const char octets[] = {\n    ${_bytes}'\\0'};\n  return octets;\n}\n")
  endforeach()
  string(APPEND _text "\n}  // namespace ${NAMESPACE}\n")
  file(WRITE "${OUTPUT}.tmp" "${_text}")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(VALDORE_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# embed_resources(TARGET HEADER <include> NAMESPACE <ns> ENTRIES <function>=<path>...):
# adds to the target a generated source defining each function over its file's bytes.
function(embed_resources target)
  cmake_parse_arguments(_E "" "HEADER;NAMESPACE" "ENTRIES" ${ARGN})
  set(_out "${CMAKE_BINARY_DIR}/generated/${target}_resources.cpp")
  set(_paths "")
  foreach(_entry ${_E_ENTRIES})
    string(FIND "${_entry}" "=" _eq)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_entry}" ${_from} -1 _path)
    list(APPEND _paths "${_path}")
  endforeach()
  string(REPLACE ";" "|" _entries "${_E_ENTRIES}")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_out} -DHEADER=${_E_HEADER} -DNAMESPACE=${_E_NAMESPACE}
            "-DENTRIES=${_entries}" -P "${VALDORE_EMBED_SCRIPT}"
    DEPENDS ${_paths} "${VALDORE_EMBED_SCRIPT}"
    COMMENT "Compiling the resource files of ${target} in"
    VERBATIM)
  target_sources(${target} PRIVATE "${_out}")
endfunction()
