# Writes OUTPUT, a C++ source that registers the bytes of INPUT as resource NAME.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  set(bytes "0")
else()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # One line per 16 bytes keeps the generated file readable in an editor.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include \"surface/resources/Resources.h\"

namespace {
const uint8_t kBytes[] = {
${bytes}
};
const TResourceRegistration kRegistration(\"${NAME}\", RT_RCDATA, kBytes, ${size});
}  // namespace
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
