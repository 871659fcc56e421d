# Installation, desktop integration (launcher entry, icons, AppStream data), the documentation
# a Debian package carries, and the startup benchmark. Included once the program's targets
# exist; the tests of all this live in tests/desktop. The package itself is built from these
# install rules by debian/rules (scripts/check-package).
include(GNUInstallDirs)

set(TALOREN_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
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
    # The window's module, in the program's private folder (app/start/gui_module.h).
    install(TARGETS taloren_gui LIBRARY DESTINATION ${TALOREN_GUI_MODULE_DESTINATION})
    # A stripped install also drops the sections that hold only the compilers'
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

option(TALOREN_BUILD_BENCH "Build the startup benchmark" ON)
if(TARGET ui)
    if(TALOREN_BUILD_BENCH)
        add_subdirectory(${PROJECT_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
    endif()
endif()
