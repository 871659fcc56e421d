# What a Debian package documents besides the program: the manual page, the machine-readable
# copyright file and the Debian changelog, generated from dist/doc with the product's facts and
# compressed as Debian wants them (gzip -9n: best compression, no name or time stamp inside, so
# the same sources give the same bytes). Included by cmake/packaging.cmake.
set(TALOREN_DOC_SOURCE_DIR ${PROJECT_SOURCE_DIR}/dist/doc)
set(TALOREN_DOC_DIR ${CMAKE_BINARY_DIR}/doc)

string(TOUPPER ${PROJECT_NAME} TALOREN_MAN_NAME)
# The changelog's trailer wants the release date as RFC 2822, with its day of the week.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${TALOREN_RELEASE_DATE}
    OUTPUT_VARIABLE TALOREN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "date cannot read the release date ${TALOREN_RELEASE_DATE}")
endif()

configure_file(${TALOREN_DOC_SOURCE_DIR}/taloren.1.in ${TALOREN_DOC_DIR}/${PROJECT_NAME}.1 @ONLY)
configure_file(${TALOREN_DOC_SOURCE_DIR}/copyright.in ${TALOREN_DOC_DIR}/copyright @ONLY)
configure_file(${TALOREN_DOC_SOURCE_DIR}/changelog.in ${TALOREN_DOC_DIR}/changelog @ONLY)

find_program(GZIP gzip REQUIRED)
set(TALOREN_COMPRESSED_DOCS "")
foreach(doc ${PROJECT_NAME}.1 changelog)
    add_custom_command(OUTPUT ${TALOREN_DOC_DIR}/${doc}.gz
        COMMAND ${GZIP} -9n -c ${TALOREN_DOC_DIR}/${doc} > ${TALOREN_DOC_DIR}/${doc}.gz
        DEPENDS ${TALOREN_DOC_DIR}/${doc}
        COMMENT "Compressing ${doc}")
    list(APPEND TALOREN_COMPRESSED_DOCS ${TALOREN_DOC_DIR}/${doc}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${TALOREN_COMPRESSED_DOCS})

install(FILES ${TALOREN_DOC_DIR}/${PROJECT_NAME}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TALOREN_DOC_DIR}/copyright ${TALOREN_DOC_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
