# libFuzzer targets for the entry and core layers, built in the sanitizer build with clang.
# cmake/sanitizers.cmake includes this file at the end of the top-level directory, once the
# layers' targets and the test settings exist; the executables go to <build>/fuzz. Each target
# runs as a ctest test (label fuzz) for a bounded time on a scratch copy of its committed seed
# corpus in corpus/<name>/, and fails on any finding: a crash, a sanitizer report, a hang, or a
# property of the target that does not hold. Each runs once more as fuzz_<name>_de_DE with the
# C library's decimal mark ",", which the conversions must not read.

set(TALOREN_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz test runs, in seconds")

# Coverage feedback from the code under test, not only from the targets themselves.
foreach(layer entry core)
    target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()

add_library(fuzz_support STATIC ${CMAKE_CURRENT_LIST_DIR}/fuzz_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/number_oracle.cpp)
target_include_directories(fuzz_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(fuzz_support PUBLIC entry PRIVATE taloren_warnings)
set_target_properties(fuzz_support PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# One bounded run of fuzz_<name> as the ctest test `test`, in its own scratch folder.
function(taloren_add_fuzz_run test name environment)
    add_test(NAME ${test}
        COMMAND ${CMAKE_COMMAND}
            -DFUZZER=$<TARGET_FILE:fuzz_${name}>
            -DCORPUS=${CMAKE_CURRENT_LIST_DIR}/corpus/${name}
            -DWORK=${CMAKE_BINARY_DIR}/fuzz/run/${test}
            -DSECONDS=${TALOREN_FUZZ_SECONDS}
            -P ${CMAKE_CURRENT_LIST_DIR}/run_fuzzer.cmake)
    set_tests_properties(${test} PROPERTIES
        LABELS fuzz
        TIMEOUT 300
        ENVIRONMENT "${environment}")
endfunction()

function(taloren_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE fuzz_support ${ARG_LIBS} taloren_warnings)
    set_target_properties(fuzz_${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(BUILD_TESTING)
        taloren_add_fuzz_run(fuzz_${name} ${name} "LANG=C.UTF-8;LC_ALL=C.UTF-8")
        taloren_locale_environment(environment de_DE)
        taloren_add_fuzz_run(fuzz_${name}_de_DE ${name} "${environment}")
        set_tests_properties(fuzz_${name}_de_DE PROPERTIES FIXTURES_REQUIRED locale_de_DE)
    endif()
endfunction()

taloren_add_fuzzer(parse_number)
taloren_add_fuzzer(leading_value)
taloren_add_fuzzer(format_text)
taloren_add_fuzzer(text_to_number)
taloren_add_fuzzer(entry_path LIBS core)
