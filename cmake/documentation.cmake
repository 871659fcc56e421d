# What a Debian package documents besides the program: the manual page (from dist/doc, with the
# product's facts), the machine-readable copyright file and the changelog. The last two are the
# source package's own (debian/), so the package and `cmake --install` carry the same files; the
# configure step stops where they disagree with the product's facts. The manual page and the
# changelog are compressed as Debian wants them (gzip -9n: best compression, no name or time
# stamp inside, so the same sources give the same bytes). Included by cmake/installation.cmake.
set(TALOREN_DOC_SOURCE_DIR ${PROJECT_SOURCE_DIR}/dist/doc)
set(TALOREN_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/debian)
set(TALOREN_DOC_DIR ${CMAKE_BINARY_DIR}/doc)

string(TOUPPER ${PROJECT_NAME} TALOREN_MAN_NAME)
configure_file(${TALOREN_DOC_SOURCE_DIR}/taloren.1.in ${TALOREN_DOC_DIR}/${PROJECT_NAME}.1 @ONLY)

# The newest changelog entry names this version, and is signed by the rights holder on the
# release date (RFC 2822, with its day of the week).
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${TALOREN_RELEASE_DATE}
    OUTPUT_VARIABLE release_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "date cannot read the release date ${TALOREN_RELEASE_DATE}")
endif()
file(STRINGS ${TALOREN_DEBIAN_DIR}/changelog changelog_head REGEX "^[a-z]" LIMIT_COUNT 1)
file(STRINGS ${TALOREN_DEBIAN_DIR}/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]*)\\).*" "\\1" changelog_version "${changelog_head}")
string(REGEX REPLACE "^ -- (.*) <[^>]*>  (.*)$" "\\1;\\2" changelog_signature
    "${changelog_trailer}")
if(NOT changelog_head MATCHES "^${PROJECT_NAME} "
        OR NOT changelog_version STREQUAL PROJECT_VERSION
        OR NOT changelog_signature STREQUAL "${TALOREN_RIGHTS_HOLDER};${release_date}")
    message(FATAL_ERROR "debian/changelog does not open with ${PROJECT_NAME} "
        "${PROJECT_VERSION} by ${TALOREN_RIGHTS_HOLDER} on ${release_date}:\n"
        "${changelog_head}\n${changelog_trailer}")
endif()
file(STRINGS ${TALOREN_DEBIAN_DIR}/copyright copyright_lines REGEX "^Copyright: ")
if(NOT "Copyright: ${TALOREN_COPYRIGHT_YEAR} ${TALOREN_RIGHTS_HOLDER}" IN_LIST copyright_lines)
    message(FATAL_ERROR "debian/copyright lacks the line "
        "\"Copyright: ${TALOREN_COPYRIGHT_YEAR} ${TALOREN_RIGHTS_HOLDER}\"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${TALOREN_DEBIAN_DIR}/changelog ${TALOREN_DEBIAN_DIR}/copyright)

find_program(GZIP gzip REQUIRED)
set(TALOREN_COMPRESSED_DOCS "")
foreach(doc ${TALOREN_DOC_DIR}/${PROJECT_NAME}.1 ${TALOREN_DEBIAN_DIR}/changelog)
    get_filename_component(name ${doc} NAME)
    add_custom_command(OUTPUT ${TALOREN_DOC_DIR}/${name}.gz
        COMMAND ${GZIP} -9n -c ${doc} > ${TALOREN_DOC_DIR}/${name}.gz
        DEPENDS ${doc}
        COMMENT "Compressing ${name}")
    list(APPEND TALOREN_COMPRESSED_DOCS ${TALOREN_DOC_DIR}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${TALOREN_COMPRESSED_DOCS})

install(FILES ${TALOREN_DOC_DIR}/${PROJECT_NAME}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TALOREN_DEBIAN_DIR}/copyright ${TALOREN_DOC_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
