# Runs check_build_depends.py on altered copies of debian/control and scripts/debian-packages,
# each missing one thing, and expects it to fail naming what is missing; the copies as they are
# must pass, which shows the faults come from the alterations.
#   cmake -DPYTHON=... -DCHECK=... -DSOURCE_DIR=... -DBUILD_DIR=... -DCTEST=... -DQT_PLUGINS=...
#         -DWORK_DIR=... -P check_build_depends_catches_faults.cmake
foreach(var PYTHON CHECK SOURCE_DIR BUILD_DIR CTEST QT_PLUGINS WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${SOURCE_DIR}/debian/control control)
file(READ ${SOURCE_DIR}/scripts/debian-packages packages)

# Runs the check on the given texts; `expected` empty: it must pass, else it must fail with
# `expected` in its output.
function(expect name control_text packages_text expected)
    file(WRITE ${WORK_DIR}/${name}.control "${control_text}")
    file(WRITE ${WORK_DIR}/${name}.packages "${packages_text}")
    execute_process(COMMAND ${PYTHON} ${CHECK} --source-dir ${SOURCE_DIR} --build-dir ${BUILD_DIR}
            --ctest ${CTEST} --qt-plugins ${QT_PLUGINS} --control ${WORK_DIR}/${name}.control
            --packages ${WORK_DIR}/${name}.packages
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(expected STREQUAL "")
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${name}: the check fails on the files as they are:\n${out}")
        endif()
    elseif(NOT rc EQUAL 1)
        message(FATAL_ERROR "${name}: the check exits ${rc}, not 1:\n${out}")
    else()
        string(FIND "${out}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${name}: the check does not say '${expected}':\n${out}")
        endif()
    endif()
endfunction()

expect(unaltered "${control}" "${packages}" "")

# A tool the PDF tests run (pdfinfo, pdftotext): the tool side names its package.
string(REGEX REPLACE "\n *poppler-utils[^\n]*" "" without_poppler "${control}")
expect(tool_left_out "${without_poppler}" "${packages}" "from poppler-utils, which")

# A package the test command installs for every test, left out of the Build-Depends.
string(REGEX REPLACE "\n *qt6-svg-dev[^\n]*" "" without_svg "${control}")
expect(package_left_out "${without_svg}" "${packages}" "installs qt6-svg-dev for the tests")

# A package that only scripts/test's own runs need is fine outside the Build-Depends while its
# line says so, and not once the mark is gone: the first marked one the Build-Depends lack.
string(REGEX MATCHALL "\n[a-z0-9.+-]+ *# scripts/test:" marked "${packages}")
set(unmarked "")
foreach(line IN LISTS marked)
    string(REGEX REPLACE "^\n([a-z0-9.+-]+) .*" "\\1" name "${line}")
    if(NOT control MATCHES "[ ,]${name}[ ,\n]")
        string(REPLACE "${line}" "\n${name} #" unmarked "${packages}")
        break()
    endif()
endforeach()
if(unmarked STREQUAL "")
    message(FATAL_ERROR "scripts/debian-packages marks no package outside the Build-Depends")
endif()
expect(mark_taken_away "${control}" "${unmarked}" "installs ${name} for the tests")

# A Build-Depends entry the test command does not install.
string(REGEX REPLACE "(\n)libcups2-dev\n" "\\1" without_cups_dev "${packages}")
expect(not_installed "${control}" "${without_cups_dev}"
    "Build-Depends name libcups2-dev, which scripts/debian-packages does not install")
