# What the native build (CMakeLists.txt) and the browser build
# (web/CMakeLists.txt) share: the core's files, what every host shares, and
# the flags they are all compiled with. Both builds take them from here.

# The core's folders, lowest first. A folder includes only folders before it;
# the hosts and the tools include any of them (tests/layout checks this).
set(TARNWICK_CORE_FOLDERS common display drawing input world flight render cockpit/shortcuts cockpit app)

# A fused multiply-add rounds once where the program rounds twice, and that
# moves pixels: contraction stays off and fast-math is never used.
# Conversions that can change a value are warned about; a signed index into
# an array is not (GCC leaves that out of -Wconversion, clang, which builds
# the page, is told to as well), since pixel and table indices are int.
set(TARNWICK_COMPILE_OPTIONS -ffp-contract=off -fno-fast-math
    -Wall -Wextra -Wconversion -Wshadow -Wpedantic -Wno-sign-conversion)

# The sources of the core, under ROOT/src.
function(tarnwick_core_sources root out)
  set(globs)
  foreach(folder IN LISTS TARNWICK_CORE_FOLDERS)
    list(APPEND globs ${root}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The sources of src/hosts/common: OUT gets those every host builds, PNG_OUT
# the ones that write PNG files with libpng (the page has no libpng and saves
# its pictures through the canvas).
function(tarnwick_host_common_sources root out png_out)
  file(GLOB sources CONFIGURE_DEPENDS ${root}/src/hosts/common/*.cpp)
  set(png ${sources})
  list(FILTER sources EXCLUDE REGEX "/(page_png|screenshots)\\.cpp$")
  list(FILTER png INCLUDE REGEX "/(page_png|screenshots)\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
  set(${png_out} ${png} PARENT_SCOPE)
endfunction()
