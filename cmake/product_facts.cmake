# The product's facts, written once: the version comes from project(), the rest is set here.
# Code includes the generated "product_facts.h"; scripts source the generated product.env from
# the build directory; the desktop entry and the AppStream data are generated from templates.
set(TALOREN_TITLE "Taloren Morvane")
set(TALOREN_APP_ID org.taloren.Morvane)
set(TALOREN_COPYRIGHT_YEAR 2026)
set(TALOREN_RIGHTS_HOLDER "Taloren Morvane contributors")
set(TALOREN_RELEASE_DATE 2026-12-20)

set(TALOREN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/product_facts.h.in
    ${TALOREN_GENERATED_DIR}/product_facts.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/product.env.in
    ${CMAKE_BINARY_DIR}/product.env @ONLY)

add_library(product_facts INTERFACE)
target_include_directories(product_facts INTERFACE ${TALOREN_GENERATED_DIR})
