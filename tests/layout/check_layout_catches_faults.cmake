# The layout check fails where it should. A small tree with every layer and room passes it as
# written; each rule broken once, one include at a time, must fail it with the rule's words.
#
#     cmake -DCHECK=<check_layout.cmake> -DWORK_DIR=<scratch folder> -P check_layout_catches_faults.cmake

cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/layout_tree")
file(REMOVE_RECURSE "${tree}")

# Each file includes what it may: down the layers, and in ui/ and app/ along the rooms' arrows.
set(files
    entry/e.h files/f.h core/c.h printing/p.h ui/desktop/d.h ui/controls/k.h ui/access/a.h
    ui/windows/w.h app/answer/r.h app/start/m.cpp)
set(clean_entry/e.h "#include <string>\n")
set(clean_files/f.h "#include <fcntl.h>\n#include <string>\n")
set(clean_core/c.h "#include \"entry/e.h\"\n#include <vector>\n")
set(clean_printing/p.h "#include \"core/c.h\"\n#include \"files/f.h\"\n#include <QString>\n")
set(clean_ui/desktop/d.h "#include \"printing/p.h\"\n#include \"product_facts.h\"\n")
set(clean_ui/controls/k.h "#include \"ui/desktop/d.h\"\n")
set(clean_ui/access/a.h "#include \"ui/desktop/d.h\"\n")
set(clean_ui/windows/w.h "#include \"ui/controls/k.h\"\n#include \"ui/access/a.h\"\n")
set(clean_app/answer/r.h "#include \"core/c.h\"\n#include <QJsonObject>\n")
set(clean_app/start/m.cpp "#include \"app/answer/r.h\"\n#include \"ui/windows/w.h\"\n")
foreach(file IN LISTS files)
    file(WRITE "${tree}/${file}" "${clean_${file}}")
endforeach()

function(run_check result output)
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${tree}" -P "${CHECK}"
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} "${code}" PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

run_check(code out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the clean tree fails the check:\n${out}")
endif()

set(missed "")
# Adds the include to the file, runs the check, expects it to fail naming the rule, and puts the
# file back.
function(expect_caught file include words)
    file(APPEND "${tree}/${file}" "#include ${include}\n")
    run_check(code out)
    file(WRITE "${tree}/${file}" "${clean_${file}}")
    string(FIND "${out}" "${words}" at)
    if(code EQUAL 0 OR at EQUAL -1)
        set(missed "${missed}\n  ${file} including ${include} (expected: ${words})" PARENT_SCOPE)
    endif()
endfunction()

expect_caught(ui/controls/k.h "\"ui/windows/w.h\"" "ui/controls/ must not depend on ui/windows/")
expect_caught(ui/desktop/d.h "\"ui/controls/k.h\"" "ui/desktop/ must not depend on ui/controls/")
expect_caught(ui/desktop/d.h "\"ui/windows/w.h\"" "ui/desktop/ must not depend on ui/windows/")
expect_caught(ui/desktop/d.h "\"ui/access/a.h\"" "ui/desktop/ must not depend on ui/access/")
expect_caught(ui/access/a.h "\"ui/windows/w.h\"" "ui/access/ must not depend on ui/windows/")
expect_caught(core/c.h "<QString>" "core/ uses the standard library only")
expect_caught(files/f.h "<QString>" "files/ uses no Qt")
expect_caught(files/f.h "<QtCore/qglobal.h>" "files/ uses no Qt")
expect_caught(files/f.h "\"printing/p.h\"" "files/ must not depend on printing/")
expect_caught(core/c.h "\"files/f.h\"" "core/ must not depend on files/")
expect_caught(entry/e.h "<QtCore/qglobal.h>" "entry/ uses the standard library only")
expect_caught(entry/e.h "<xcb/xcb.h>" "entry/ uses the standard library only")
expect_caught(core/c.h "\"printing/p.h\"" "core/ must not depend on printing/")
expect_caught(core/c.h "\"ui/desktop/d.h\"" "core/ must not depend on ui/")
expect_caught(entry/e.h "\"core/c.h\"" "entry/ must not depend on core/")
expect_caught(entry/e.h "\"app/start/m.h\"" "entry/ must not depend on app/")
expect_caught(printing/p.h "\"ui/desktop/d.h\"" "printing/ must not depend on ui/")
expect_caught(ui/windows/w.h "\"app/answer/r.h\"" "ui/ must not depend on app/")
expect_caught(app/answer/r.h "\"app/start/m.h\"" "app/answer/ must not depend on app/start/")
expect_caught(app/start/m.cpp "\"app/r.h\"" "names no layer")
expect_caught(ui/controls/k.h "\"ui/k.h\"" "names no layer")
expect_caught(ui/controls/k.h "\"k.h\"" "names no layer")

# A source outside the rooms of ui/ and of app/.
foreach(layer IN ITEMS ui app)
    file(WRITE "${tree}/${layer}/loose.h" "#include \"core/c.h\"\n")
    run_check(code out)
    file(REMOVE "${tree}/${layer}/loose.h")
    string(FIND "${out}" "${layer}/loose.h lies in no room of ${layer}/" at)
    if(code EQUAL 0 OR at EQUAL -1)
        set(missed "${missed}\n  a source directly in ${layer}/")
    endif()
endforeach()

if(missed)
    message(FATAL_ERROR "the layout check let these through:${missed}")
endif()
file(REMOVE_RECURSE "${tree}")
message(STATUS "the layout check caught every broken rule")
