# Installs the build into a scratch prefix and checks that a desktop finds the program there:
# the binary, the launcher entry, both icons in the hicolor theme and the AppStream data, each
# file valid in its own right and all of them consistent with each other.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DGUI_MODULE=... -P check_install.cmake
foreach(var BUILD_DIR PREFIX APP_ID GUI_MODULE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
    bin/taloren
    ${GUI_MODULE}
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/32x32/apps/${APP_ID}.png
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man1/taloren.1.gz
    share/doc/taloren/copyright
    share/doc/taloren/changelog.gz)
set(missing "")
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        list(APPEND missing ${file})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed: ${missing}")
endif()

# Nothing else belongs in the package: no static libraries, headers or test programs.
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed files differ from the expected ones:\n${installed}")
endif()

# The PNG header's IHDR chunk holds the width and height as 32-bit big-endian numbers.
file(READ ${PREFIX}/share/icons/hicolor/32x32/apps/${APP_ID}.png png_header HEX LIMIT 24)
string(SUBSTRING "${png_header}" 0 16 signature)
string(SUBSTRING "${png_header}" 32 16 dimensions)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "0000002000000020")
    message(FATAL_ERROR "the 32x32 icon is not a 32 x 32 PNG: ${png_header}")
endif()

file(READ ${PREFIX}/share/applications/${APP_ID}.desktop entry)
foreach(line "Exec=taloren" "Icon=${APP_ID}" "Name=Taloren Morvane" "Terminal=false")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the launcher entry lacks the line ${line}")
    endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${PREFIX}/share/applications/${APP_ID}.desktop
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate failed on the installed entry")
endif()
# validate-tree also checks that the metainfo's launchable names an installed launcher entry.
execute_process(COMMAND appstreamcli validate-tree --no-net ${PREFIX} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed on the installed tree")
endif()
# The installed program finds its window's module from its own place, under this prefix too:
# --pdf runs in the module, and needs no display.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
        ${PREFIX}/bin/taloren --ph 6.5 --concentration 50 --volume 100 --pdf ${PREFIX}/page.pdf
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/page.pdf)
    message(FATAL_ERROR "the installed program did not run its module: ${rc} ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
