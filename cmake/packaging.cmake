# Installation, desktop integration (launcher entry, icons, AppStream data), the documentation
# a Debian package carries, the package itself, and the startup benchmark. Included once the
# program's targets exist; the tests of all this live in tests/desktop.
include(GNUInstallDirs)

set(TALOREN_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(TALOREN_CONTACT_ADDRESS maintainers@taloren.invalid)
set(TALOREN_LAUNCHER_SVG ${TALOREN_DIST_DIR}/calculator.svg)
# The launcher entry and the AppStream data, with the product's facts filled in.
set(TALOREN_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/dist/${TALOREN_APP_ID}.desktop)
set(TALOREN_METAINFO ${CMAKE_BINARY_DIR}/dist/${TALOREN_APP_ID}.metainfo.xml)
configure_file(${TALOREN_DIST_DIR}/desktop-entry.desktop.in ${TALOREN_DESKTOP_ENTRY} @ONLY)
configure_file(${TALOREN_DIST_DIR}/metainfo.xml.in ${TALOREN_METAINFO} @ONLY)
# The window's own 32 x 32 pixel picture: the installed 32 x 32 icon is this very picture.
set(TALOREN_WINDOW_ICON ${PROJECT_SOURCE_DIR}/ui/desktop/calculator.xpm)

find_package(Qt6 REQUIRED COMPONENTS Svg)

# Build-time tool only; the program itself never loads SVG support.
add_executable(render_icon ${TALOREN_DIST_DIR}/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Svg Qt6::Gui taloren_warnings)
set_target_properties(render_icon PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

set(TALOREN_ICON_PNG ${CMAKE_BINARY_DIR}/dist/${TALOREN_APP_ID}.png)
add_custom_command(OUTPUT ${TALOREN_ICON_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND render_icon copy ${TALOREN_WINDOW_ICON} ${TALOREN_ICON_PNG}
    DEPENDS render_icon ${TALOREN_WINDOW_ICON}
    COMMENT "Writing the 32 x 32 launcher icon")
add_custom_target(launcher_icon ALL DEPENDS ${TALOREN_ICON_PNG})

if(TARGET taloren)
    install(TARGETS taloren RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The window's module, in the program's private folder (app/gui_module.h).
    install(TARGETS taloren_gui LIBRARY DESTINATION ${TALOREN_GUI_MODULE_DESTINATION})
    # A stripped install (the package's) also drops the sections that hold only the compilers'
    # names and versions, as Debian's own packages do.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/taloren\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TALOREN_GUI_MODULE_DESTINATION}/taloren-gui.so\"
                RESULT_VARIABLE rc)
            if(NOT rc EQUAL 0)
                message(FATAL_ERROR \"strip failed on taloren: \${rc}\")
            endif()
        endif()")
endif()
install(FILES ${TALOREN_DESKTOP_ENTRY}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALOREN_METAINFO}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TALOREN_ICON_PNG}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${TALOREN_LAUNCHER_SVG}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TALOREN_APP_ID}.svg)

include(${CMAKE_CURRENT_LIST_DIR}/documentation.cmake)

# Debian package: `cpack -G DEB` in the build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taloren)
set(CPACK_PACKAGE_VENDOR "${TALOREN_RIGHTS_HOLDER}")
set(CPACK_PACKAGE_CONTACT "${TALOREN_RIGHTS_HOLDER} <${TALOREN_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for laboratory buffer solutions")
# The long description below the summary, in lines of under 80.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${TALOREN_TITLE} lists the buffer components whose pKa lies near a target pH"
    "and shows the recipe for the chosen one: the mass to weigh, the water to"
    "dissolve it in, the sodium hydroxide to titrate with and the volume to make"
    "up to. The recipe prints on any installed printer.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The Qt libraries come from dpkg-shlibdeps; the CUPS print plugin ships in libqt6printsupport6,
# which the program links. libcups2 is opened only when printing, so dpkg-shlibdeps cannot see
# it. The printed page asks for Arial, which Liberation Sans stands in for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
if(TALOREN_WITH_CUPS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libcups2")
endif()
# Qt's Wayland platform plugin, for sessions with no X11 beside Wayland; an X11 session, or a
# Wayland one with XWayland, runs the program without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

option(TALOREN_BUILD_BENCH "Build the startup benchmark" ON)
if(TARGET ui)
    if(TALOREN_BUILD_BENCH)
        add_subdirectory(${PROJECT_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
    endif()
endif()
