# Installing: the two programs, the menu entry, the icons, the AppStream
# metadata, the man pages, the bash completion, the package's own documents
# and the shipped worlds, placed as GNUInstallDirs says. The Debian package
# (debian/, built by scripts/package.sh) installs them with this too.

include(GNUInstallDirs)

# The one id of the application: the desktop entry, the icons and the
# metadata are all named after it.
set(TARNWICK_APP_ID org.tarnwick.Tarnwick)
# The project's licence, for the metadata: the one debian/copyright gives
# its own files (the first Files paragraph, "Files: *"). No licence has been
# chosen yet, and both say so plainly rather than claim one.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/copyright projectLicense REGEX "^License: " LIMIT_COUNT 1)
string(REGEX REPLACE "^License: *" "" TARNWICK_PROJECT_LICENSE "${projectLicense}")
# 192 and 512 are the sizes a browser wants of a page to install; the page
# shows these same icons.
set(TARNWICK_ICON_SIZES 16 32 48 64 128 192 256 512)

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)

# The icon is drawn by the program itself: the replay tool dumps the first
# frame of scripts/flights/icon.txt, and tarnwick-icon cuts the square round
# the tower out of it and scales it to each size with nearest-neighbour.
add_executable(tarnwick-icon tools/icon/icon_main.cpp)
target_link_libraries(tarnwick-icon PRIVATE tarnwick_host_common)
set(iconFrame ${staged}/icon/frame-000001.png)
add_custom_command(OUTPUT ${iconFrame}
  COMMAND tarnwick-replay ${CMAKE_SOURCE_DIR}/scripts/flights/icon.txt --dump 1 --out ${staged}/icon
  DEPENDS tarnwick-replay ${CMAKE_SOURCE_DIR}/scripts/flights/icon.txt
  COMMENT "Rendering the icon's frame")
set(icons)
foreach(size IN LISTS TARNWICK_ICON_SIZES)
  set(icon ${staged}/icons/${size}x${size}/${TARNWICK_APP_ID}.png)
  # The tower stands in the 96 x 96 square at (112, 40) of the first frame.
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
    COMMAND tarnwick-icon ${iconFrame} 112 40 96 ${icon} ${size}
    DEPENDS tarnwick-icon ${iconFrame})
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The page's maskable icons, which a phone may crop to any shape holding
# the central circle of 80 % of the side: the 116 x 116 square round the
# same centre, whose circle (93 across) still holds the whole tower, and
# whose top stops short of the black above the window. For the page's
# manifest only, never installed.
set(TARNWICK_MASKABLE_ICON_SIZES 192 512)
foreach(size IN LISTS TARNWICK_MASKABLE_ICON_SIZES)
  set(icon ${staged}/icons-maskable/${size}x${size}/${TARNWICK_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons-maskable/${size}x${size}
    COMMAND tarnwick-icon ${iconFrame} 102 30 116 ${icon} ${size}
    DEPENDS tarnwick-icon ${iconFrame})
  list(APPEND icons ${icon})
endforeach()

# The window's class is the application's id, and its icon the 64x64 one,
# built into the program (src/hosts/sdl/window_identity.h): a panel ties the
# window to the menu entry by them.
set(windowIcon ${CMAKE_BINARY_DIR}/generated/window_icon_png.cpp)
add_custom_command(OUTPUT ${windowIcon}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${staged}/icons/64x64/${TARNWICK_APP_ID}.png -DOUTPUT=${windowIcon}
    -DHEADER=hosts/sdl/window_identity.h -DNAMESPACE=tarnwick::sdl -DNAME=windowIconPng
    -P ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake
  DEPENDS ${staged}/icons/64x64/${TARNWICK_APP_ID}.png ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake
  COMMENT "Building the window's icon into the program")
target_sources(tarnwick_sdl PRIVATE ${windowIcon})
target_compile_definitions(tarnwick_sdl PRIVATE TARNWICK_APP_ID="${TARNWICK_APP_ID}")

# The metadata, man pages and changelog carry the version; man pages and the
# changelog are installed compressed, as Debian keeps them.
# The menu entry starts the program by name, found on the PATH; the Debian
# package names /usr/games/tarnwick whole, since not every session's PATH
# holds /usr/games.
set(TARNWICK_DESKTOP_EXEC tarnwick CACHE STRING "The menu entry's Exec line")
configure_file(${packaging}/${TARNWICK_APP_ID}.desktop.in ${staged}/${TARNWICK_APP_ID}.desktop @ONLY)
configure_file(${packaging}/${TARNWICK_APP_ID}.metainfo.xml.in ${staged}/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
# Each man page's OPTIONS are the program's own --help, turned into roff
# when the program is built, so that an option is described in one place.
foreach(program tarnwick tarnwick-replay)
  add_custom_command(OUTPUT ${staged}/${program}.6
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
      -DTEMPLATE=${packaging}/${program}.6.in -DOUTPUT=${staged}/${program}.6
      -DTARNWICK_VERSION=${TARNWICK_VERSION} -DTARNWICK_WORLDS_DIR=${CMAKE_INSTALL_FULL_DATADIR}/tarnwick/worlds
      -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS ${program} ${packaging}/${program}.6.in ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Writing the ${program}(6) man page from its --help")
endforeach()
configure_file(${packaging}/changelog.in ${staged}/changelog @ONLY)
set(compressed)
foreach(page tarnwick.6 tarnwick-replay.6 changelog)
  add_custom_command(OUTPUT ${staged}/${page}.gz
    COMMAND gzip -9nc ${staged}/${page} > ${staged}/${page}.gz
    DEPENDS ${staged}/${page})
  list(APPEND compressed ${staged}/${page}.gz)
endforeach()
add_custom_target(tarnwick_installables ALL DEPENDS ${icons} ${compressed})
# After the window's icon, whose drawing both would otherwise run at once.
add_dependencies(tarnwick_installables tarnwick_sdl)

# bin/ as GNUInstallDirs has it; the Debian package puts games in games/,
# as Debian does (debian/rules), which is on every user's PATH there.
set(TARNWICK_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the programs are installed")
install(TARGETS tarnwick tarnwick-replay RUNTIME DESTINATION ${TARNWICK_INSTALL_BINDIR})
install(FILES ${staged}/${TARNWICK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${staged}/${TARNWICK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${staged}/tarnwick.6.gz ${staged}/tarnwick-replay.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The notices of the project and of what is compiled into it, one file for
# the package and for any other install.
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Bash completion, which bash-completion loads when a program is first
# completed.
install(FILES ${packaging}/completion/tarnwick ${packaging}/completion/tarnwick-replay
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The shipped worlds, for --world; the scripts that make them stay in the
# source tree.
file(GLOB TARNWICK_WORLDS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/worlds/*.world)
install(FILES ${TARNWICK_WORLDS} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick/worlds)
