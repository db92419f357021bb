# What the native build (CMakeLists.txt) and the browser build
# (web/CMakeLists.txt) share: the core's folders, the hosts' own, and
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

# The hosts' own folders under src/, lowest first, above the core: what
# both live hosts (the desktop window and the page) share, recordings and
# scripted input, and what only the native programs use (their command line,
# files written whole, PNG). Each includes the core and the folders before
# it; a host (hosts/sdl, hosts/web) includes those its build has.
set(TARNWICK_HOST_FOLDERS hosts/shared hosts/recording hosts/native)
# The page itself has no command line, writes no files and has no libpng.
set(TARNWICK_PAGE_HOST_FOLDERS hosts/shared hosts/recording)

# The sources of FOLDERS, each under ROOT/src.
function(tarnwick_folder_sources root folders out)
  set(globs)
  foreach(folder IN LISTS folders)
    list(APPEND globs ${root}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The sources of the core, under ROOT/src.
function(tarnwick_core_sources root out)
  tarnwick_folder_sources(${root} "${TARNWICK_CORE_FOLDERS}" sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
