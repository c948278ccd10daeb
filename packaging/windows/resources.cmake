# The Windows exe's resources (packaging/windows/reefward.rc): an icon of several sizes made from the
# drawn PNG icons at build time, the version from the project's, and the manifest.
enable_language(RC)

set(REEFWARD_WINDOWS_OUT ${CMAKE_BINARY_DIR}/packaging/windows)
set(REEFWARD_ICON ${REEFWARD_WINDOWS_OUT}/reefward.ico)
set(REEFWARD_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/reefward.manifest)
set(drawn_icons ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor)
set(icon_256 ${drawn_icons}/256x256/apps/reefward.png)
set(icon_128 ${drawn_icons}/128x128/apps/reefward.png)
set(icon_48 ${drawn_icons}/48x48/apps/reefward.png)

find_program(REEFWARD_CONVERT convert)
if(NOT REEFWARD_CONVERT)
  message(FATAL_ERROR "ImageMagick's convert makes the exe's icon: install imagemagick (scripts/windows/setup)")
endif()
# The drawn sizes as they are; the small ones Windows asks for scaled down from the nearest larger.
add_custom_command(OUTPUT ${REEFWARD_ICON}
  COMMAND ${REEFWARD_CONVERT} ${icon_256} ${icon_128} ( ${icon_128} -resize 64x64 ) ${icon_48}
          ( ${icon_48} -resize 32x32 ) ( ${icon_48} -resize 24x24 ) ( ${icon_48} -resize 16x16 ) ${REEFWARD_ICON}
  DEPENDS ${icon_256} ${icon_128} ${icon_48}
  COMMENT "Making reefward.ico from packaging/icons"
  VERBATIM)

configure_file(packaging/windows/reefward.rc ${REEFWARD_WINDOWS_OUT}/reefward.rc @ONLY)
target_sources(reefward PRIVATE ${REEFWARD_WINDOWS_OUT}/reefward.rc ${REEFWARD_ICON})
set_source_files_properties(${REEFWARD_WINDOWS_OUT}/reefward.rc PROPERTIES
  OBJECT_DEPENDS "${REEFWARD_ICON};${REEFWARD_MANIFEST}")
