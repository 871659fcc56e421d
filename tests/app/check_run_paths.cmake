# Every program and shared object the build makes (the program, its window's module, the tests,
# the benchmarks, the fuzzers) has no run path entry the loader would read as a folder relative
# to wherever the program is started from: an empty entry (the current folder to glibc), "." or
# any other relative one. Absolute entries and those from the object's own place ($ORIGIN) are
# fine. Run with -DBUILD_DIR=<build tree> -DREADELF=<readelf> -DPROGRAM=<the program>.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${BUILD_DIR}/*")
set(checked "")
set(faults "")
foreach(file IN LISTS candidates)
    # A file another test has just taken away again is no longer the build's.
    if(IS_SYMLINK "${file}" OR NOT EXISTS "${file}")
        continue()
    endif()
    # The ELF magic, then e_type (little endian) at byte 16: 2 a program, 3 a shared object;
    # object files (1) are not loaded.
    file(READ "${file}" header LIMIT 18 HEX)
    if(NOT header MATCHES "^7f454c46.*(0200|0300)$")
        continue()
    endif()
    list(APPEND checked "${file}")
    execute_process(COMMAND "${READELF}" -d "${file}" OUTPUT_VARIABLE dynamic
        RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        list(APPEND faults "${file}: readelf failed (${status})")
        continue()
    endif()
    string(REGEX MATCHALL "Library r(un)?path: \\[[^]\n]*\\]" paths "${dynamic}")
    foreach(path IN LISTS paths)
        string(REGEX REPLACE "^Library r(un)?path: \\[(.*)\\]$" "\\2" entries "${path}")
        # Split at ':' by hand: a CMake list drops empty entries, the ones that matter most.
        string(REPLACE ":" ";:;" pieces "${entries}")
        set(entry "")
        set(pieces "${pieces};:")
        foreach(piece IN LISTS pieces)
            if(NOT piece STREQUAL ":")
                set(entry "${piece}")
                continue()
            endif()
            if(NOT entry MATCHES "^(/|\\$ORIGIN(/|$)|\\$\\{ORIGIN\\}(/|$))")
                list(APPEND faults "${file}: run path [${entries}] has the entry '${entry}'")
            endif()
            set(entry "")
        endforeach()
    endforeach()
endforeach()

# A scan that finds nothing, or misses the program, proves nothing.
list(FIND checked "${PROGRAM}" programAt)
if(programAt EQUAL -1)
    message(FATAL_ERROR "the program ${PROGRAM} was not among the files checked")
endif()
list(LENGTH checked count)
if(faults)
    list(JOIN faults "\n" report)
    message(FATAL_ERROR "run paths that name the current or a relative folder:\n${report}")
endif()
message(STATUS "${count} programs and shared objects, none with a relative run path entry")
