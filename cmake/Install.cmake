# `cmake --install`: the executable in bin/, its assets in share/shadehold/assets (found from
# the executable as ../share/shadehold/assets, so the tree may be moved), the desktop entry,
# the icon theme's sizes and the manual page. The folders are fixed rather than taken from
# GNUInstallDirs: the executable finds its assets by this very layout.

install(TARGETS shadehold RUNTIME DESTINATION bin)
install(DIRECTORY "${SHADEHOLD_ASSETS_DIR}/" DESTINATION share/shadehold/assets)
install(FILES packaging/shadehold.desktop DESTINATION share/applications)
install(DIRECTORY "${SHADEHOLD_ICON_FOLDER}/" DESTINATION share/icons/hicolor)
install(FILES "${SHADEHOLD_MAN_PAGE}" DESTINATION share/man/man6)
