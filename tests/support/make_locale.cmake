# Compiles one of the C library's locales from its sources (Debian's package locales) into a
# private folder, for tests that name that folder in LOCPATH: no change to the system's locales.
#   cmake -DLOCALE=de_DE -DLOCPATH=<dir> -P make_locale.cmake   (gives <dir>/de_DE.UTF-8)

foreach(var LOCALE LOCPATH)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "make_locale.cmake needs -D${var}=...")
    endif()
endforeach()

find_program(LOCALEDEF localedef REQUIRED)
if(NOT EXISTS "/usr/share/i18n/locales/${LOCALE}")
    message(FATAL_ERROR "No source for the locale ${LOCALE} in /usr/share/i18n/locales: "
        "install the package locales (scripts/install-packages does).")
endif()

set(target "${LOCPATH}/${LOCALE}.UTF-8")
file(REMOVE_RECURSE "${target}")
file(MAKE_DIRECTORY "${LOCPATH}")
execute_process(COMMAND "${LOCALEDEF}" -i ${LOCALE} -f UTF-8 "${target}"
    RESULT_VARIABLE result)
# localedef exits with 1 when it only warned; the compiled locale is complete all the same.
if(NOT (result EQUAL 0 OR result EQUAL 1) OR NOT EXISTS "${target}/LC_NUMERIC")
    message(FATAL_ERROR "localedef could not compile ${LOCALE}.UTF-8 (exit ${result})")
endif()
