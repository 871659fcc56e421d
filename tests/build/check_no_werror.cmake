# Configures the tree with the tests in WORK_DIR, with no build type, as Release, and with
# TALOREN_WERROR=ON, and reads the compile lines each writes (compile_commands.json): the first
# two must carry no -Werror (a -Werror=<warning> the distribution's flags name is theirs), the
# third must carry it on every line, which shows the check reads the lines that count.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -P check_no_werror.cmake
foreach(var SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

# The compile lines of a fresh configure named `name` with `args`, one list entry each.
function(compile_lines out name)
    set(build ${WORK_DIR}/${name})
    file(REMOVE_RECURSE ${build})
    # The caller's flags stay out: this is about what the project itself adds.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CXXFLAGS --unset=CPPFLAGS
            --unset=LDFLAGS
            ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DBUILD_TESTING=ON
            -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${ARGN}
        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the ${name} configure failed: ${err}")
    endif()
    file(READ ${build}/compile_commands.json json)
    string(JSON count LENGTH "${json}")
    if(count LESS 50)
        message(FATAL_ERROR "the ${name} configure has only ${count} compile lines")
    endif()
    set(lines "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON command GET "${json}" ${i} command)
        list(APPEND lines "${command}")
    endforeach()
    file(REMOVE_RECURSE ${build})
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

foreach(configure "default" "release;-DCMAKE_BUILD_TYPE=Release")
    list(POP_FRONT configure name)
    compile_lines(lines ${name} ${configure})
    foreach(line IN LISTS lines)
        if(line MATCHES "(^| )-Werror( |$)")
            message(FATAL_ERROR "the ${name} configure compiles with -Werror:\n${line}")
        endif()
    endforeach()
endforeach()

compile_lines(lines werror -DTALOREN_WERROR=ON)
foreach(line IN LISTS lines)
    # Qt's generated sources compile with our warnings too, so every line counts.
    if(NOT line MATCHES "(^| )-Werror( |$)")
        message(FATAL_ERROR "TALOREN_WERROR=ON leaves -Werror off:\n${line}")
    endif()
endforeach()
