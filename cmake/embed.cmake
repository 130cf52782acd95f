# embed_files(<target> NAME <logical-name> FILE <path> [NAME ... FILE ...])
# Compiles each file into the target as a byte array, with an index that
# app/embedded.h looks files up in by logical name.
function(embed_files target)
  set(index_decls "")
  set(index_rows "")
  set(sources "")
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 4)
    math(EXPR name_i "${i} + 1")
    math(EXPR file_i "${i} + 3")
    list(GET args ${name_i} logical)
    list(GET args ${file_i} path)
    string(MAKE_C_IDENTIFIER "embedded_${logical}" symbol)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DIN=${path} -DOUT=${out} -DSYMBOL=${symbol} -P
              ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
      DEPENDS "${path}" ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
      COMMENT "Embedding ${logical}"
      VERBATIM)
    list(APPEND sources "${out}")
    string(APPEND index_decls "extern const unsigned char ${symbol}[];\nextern const std::size_t ${symbol}_size;\n")
    string(APPEND index_rows "    {\"${logical}\", ${symbol}, ${symbol}_size},\n")
  endforeach()
  set(index "${CMAKE_CURRENT_BINARY_DIR}/embedded/index.cpp")
  file(CONFIGURE OUTPUT "${index}" CONTENT
"// Generated index of embedded files; do not edit.
#include \"app/embedded.h\"
${index_decls}
namespace app {
const EmbeddedFile embedded_files[] = {
${index_rows}};
const std::size_t embedded_file_count = sizeof(embedded_files) / sizeof(embedded_files[0]);
}  // namespace app
")
  target_sources(${target} PRIVATE ${sources} "${index}")
endfunction()
