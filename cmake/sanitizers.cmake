# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer on every target of ours
# (libraries, program, tests), and every report fatal, so a run either passes clean or fails on
# the first finding. scripts/test-sanitized configures, builds and runs it with clang. With clang
# the libFuzzer targets of fuzz/ are built as well.
option(TALOREN_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer"
    OFF)

if(TALOREN_SANITIZE)
    set(TALOREN_SANITIZERS address,undefined)
    add_compile_options(-fsanitize=${TALOREN_SANITIZERS} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TALOREN_SANITIZERS})

    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # The fuzz targets instrument and link the entry and core libraries and register tests,
        # so they come last, once the layers and the test settings exist.
        cmake_language(DEFER CALL include ${PROJECT_SOURCE_DIR}/fuzz/fuzzers.cmake)
    endif()
endif()
