# Release, RelWithDebInfo and MinSizeRel builds get Debian's hardening flags (stack protector,
# _FORTIFY_SOURCE, relro and immediate binding, and whatever else this dpkg adds with
# hardening=+all), read from dpkg-buildflags when the build is configured, so they follow the
# distribution's defaults. The build type keeps choosing the optimisation level and debugging
# information; the sanitizer build keeps its own flags, and a Debug build is left alone
# (_FORTIFY_SOURCE needs optimisation). Build type None is the distribution's: its flags come
# from outside, in the package from dpkg-buildflags through debhelper with the same
# hardening=+all (debian/rules). Stack clash protection is added to both where the compiler takes
# it: Debian 12's dpkg-buildflags does not give it yet (later ones do).
option(TALOREN_HARDEN "Build with the hardening flags dpkg-buildflags gives" ON)

set(TALOREN_HARDENED_BUILD_TYPES Release RelWithDebInfo MinSizeRel)
if(TALOREN_HARDEN AND NOT TALOREN_SANITIZE
        AND CMAKE_BUILD_TYPE IN_LIST TALOREN_HARDENED_BUILD_TYPES)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        # Run from the source folder, so the -ffile-prefix-map it adds maps our own paths.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${rc}")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(g[0-9]*|O[0-9sgz]*)$")
        set(TALOREN_HARDENING_${kind} ${flags})
    endforeach()
    message(STATUS "Hardening: ${TALOREN_HARDENING_CPPFLAGS} ${TALOREN_HARDENING_CXXFLAGS}"
        " / ${TALOREN_HARDENING_LDFLAGS}")
    # Every target of the project is ours, so the directory-wide options reach all of them.
    add_compile_options(${TALOREN_HARDENING_CPPFLAGS} ${TALOREN_HARDENING_CXXFLAGS})
    add_link_options(${TALOREN_HARDENING_LDFLAGS})
endif()

# -fstack-clash-protection probes every page of a large stack frame, so a frame cannot jump past
# the guard page into another mapping. The hardened build types and the package's build type None
# get it, unless their flags name it already; a compiler that warns about it (a target without
# stack probes) does not.
if(TALOREN_HARDEN AND NOT TALOREN_SANITIZE
        AND (CMAKE_BUILD_TYPE IN_LIST TALOREN_HARDENED_BUILD_TYPES
             OR CMAKE_BUILD_TYPE STREQUAL "None"))
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag("-fstack-clash-protection -Werror" TALOREN_HAS_STACK_CLASH_PROTECTION)
    set(outside_flags "${CMAKE_CXX_FLAGS} ${TALOREN_HARDENING_CXXFLAGS}")
    if(TALOREN_HAS_STACK_CLASH_PROTECTION
            AND NOT outside_flags MATCHES "(^| |;)-f(no-)?stack-clash-protection( |;|$)")
        add_compile_options(-fstack-clash-protection)
    endif()
endif()
