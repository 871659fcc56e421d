# The run path check fails on each kind of entry that names a folder relative to where a program
# is started, and passes absolute and $ORIGIN entries: a small program linked with each run path
# in a folder of its own, and the check run over it.
#   cmake -DCHECK=... -DCXX=... -DREADELF=... -DWORK_DIR=... -P check_run_paths_catches_faults.cmake
set(root ${WORK_DIR}/run_path_cases)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})
file(WRITE ${root}/main.cpp "int main() { return 0; }\n")

# A case: its name, then "bad" or "good", then the run path ("-" for an empty one).
set(cases
    "empty|bad|-"
    "padding|bad|::::"
    "dot|bad|."
    "relative|bad|lib"
    "empty beside absolute|bad|/usr/lib:"
    "absolute|good|/usr/lib"
    "origin|good|$ORIGIN/../lib"
    "braced origin|good|\${ORIGIN}:/opt/lib")
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 verdict)
    list(GET fields 2 path)
    if(path STREQUAL "-")
        set(path "")
    endif()
    math(EXPR index "${index} + 1")
    set(dir ${root}/case${index})
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${CXX} -o ${dir}/program ${root}/main.cpp
            -Wl,--enable-new-dtags "-Wl,-rpath,${path}"
        RESULT_VARIABLE built ERROR_VARIABLE compiler)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "${name}: cannot link the case: ${compiler}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${dir} -DREADELF=${READELF}
            -DPROGRAM=${dir}/program -P ${CHECK}
        RESULT_VARIABLE checked OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(verdict STREQUAL "bad" AND (checked EQUAL 0 OR NOT out MATCHES "has the entry"))
        list(APPEND failures "${name} (${path}) passed the check: ${out}")
    elseif(verdict STREQUAL "good" AND NOT checked EQUAL 0)
        list(APPEND failures "${name} (${path}) failed the check: ${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${root})
if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "${report}")
endif()
