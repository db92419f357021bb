# Writes a file's bytes as a C++ array, to build them into a program. Run as
#
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DHEADER=decl.h -DNAMESPACE=ns -DNAME=name -P embed_bytes.cmake
#
# HEADER declares `extern const uint8_t NAME[]` and `extern const size_t
# NAME##Size` in NAMESPACE; the array is defined here, sized to the file.

foreach(var INPUT OUTPUT HEADER NAMESPACE NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_bytes.cmake needs -D${var}=")
  endif()
endforeach()

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
string(REGEX REPLACE "\n    $" "" bytes "${bytes}")
get_filename_component(source ${INPUT} NAME)
file(WRITE ${OUTPUT} "// ${source}, built into the program; written by cmake/embed_bytes.cmake.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

const uint8_t ${NAME}[] = {
    ${bytes}
};
const size_t ${NAME}Size = sizeof ${NAME};

}  // namespace ${NAMESPACE}
")
