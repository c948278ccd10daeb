# Install rules in the layout of Debian games, the launcher, the menu entry with its icons, the
# software centres' metadata, the manual page, the Debian package (CPack), and the target that
# redraws the icons.

# Below the install prefix. Only the launcher's folder can be chosen: games/ is on the PATH of a
# Debian system; bin/ suits a prefix such as ~/.local. The launcher reaches the others relative to
# itself, so these must stay relative.
set(REEFWARD_LAUNCHER_DIR games CACHE STRING "Folder below the install prefix for the reefward launcher")
set(REEFWARD_GAME_DIR lib/games/reefward)
set(REEFWARD_DATA_DIR share/games/reefward)
if(IS_ABSOLUTE "${REEFWARD_LAUNCHER_DIR}")
  message(FATAL_ERROR "REEFWARD_LAUNCHER_DIR must be relative to the install prefix")
endif()

file(RELATIVE_PATH LAUNCHER_TO_DATA /prefix/${REEFWARD_LAUNCHER_DIR} /prefix/${REEFWARD_DATA_DIR})
file(RELATIVE_PATH LAUNCHER_TO_GAME /prefix/${REEFWARD_LAUNCHER_DIR} /prefix/${REEFWARD_GAME_DIR})
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/reefward.in ${PACKAGING_OUT}/reefward @ONLY)
configure_file(packaging/changelog.in ${PACKAGING_OUT}/changelog @ONLY)
# The software centres' entry carries the project's version, as the package and the manual page do;
# the date is the release's, as in the changelog.
set(REEFWARD_APP_ID org.reefward.Reefward)
set(REEFWARD_RELEASE_DATE 2026-12-14)
configure_file(packaging/${REEFWARD_APP_ID}.metainfo.xml.in ${PACKAGING_OUT}/${REEFWARD_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/reefward.6.in ${PACKAGING_OUT}/reefward.6 @ONLY)

# Debian wants the manual page and the changelog compressed, without a time stamp.
set(COMPRESSED_DOCS)
foreach(document ${PACKAGING_OUT}/reefward.6 ${PACKAGING_OUT}/changelog)
  get_filename_component(name ${document} NAME)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/${name}.gz
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${document} ${PACKAGING_OUT}/${name}.gz
    DEPENDS ${document}
    VERBATIM)
  list(APPEND COMPRESSED_DOCS ${PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${COMPRESSED_DOCS})
# The install rules below need them: building only the game must be enough for cmake --install.
add_dependencies(reefward compressed_docs)

install(TARGETS reefward RUNTIME DESTINATION ${REEFWARD_GAME_DIR})
install(DIRECTORY models DESTINATION ${REEFWARD_DATA_DIR})
install(PROGRAMS ${PACKAGING_OUT}/reefward DESTINATION ${REEFWARD_LAUNCHER_DIR})
install(FILES packaging/${REEFWARD_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PACKAGING_OUT}/${REEFWARD_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY packaging/icons/ DESTINATION share/icons)
install(FILES ${PACKAGING_OUT}/reefward.6.gz DESTINATION share/man/man6)
install(FILES packaging/copyright ${PACKAGING_OUT}/changelog.gz DESTINATION share/doc/reefward)

# The icons under packaging/icons are drawn by tools/icon from the player fish's mesh and skin.
add_executable(draw_icons tools/icon/icon.cpp)
target_include_directories(draw_icons PRIVATE tools)
target_link_libraries(draw_icons PRIVATE reefward_game)
add_custom_target(regenerate-icons
  COMMAND draw_icons ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS draw_icons
  COMMENT "Drawing packaging/icons/ (needs a display)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reefward)
set(CPACK_PACKAGE_VENDOR "the Reefward developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer a fish and clear a pyramid of coloured bubbles on the sea floor")
set(CPACK_PACKAGE_DESCRIPTION "A small real-time 3-D game on the sea floor. You steer a fish, pick up
the free coloured bubble and drop it on a pyramid of 385 bubbles; touching
groups of one colour vanish, and when none is left a trapdoor opens and a
caged fish swims free. Drawn with fixed-function OpenGL: caustics, fog, a
mirror and particles.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Seed 219fc449 maintainers <maintainers@users.noreply.c-seed-219fc449.example>")
# dpkg-shlibdeps works out the library packages from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
