# The layers and the rooms of ui/ and app/ keep their dependency rule, as the #include lines
# show it:
#
#     app/ -> ui/ -> printing/ -> core/ -> entry/     nothing points back
#     printing/ -> files/, app/ -> files/              files/ points nowhere
#     ui/windows/ -> ui/controls/ -> ui/desktop/, ui/windows/ -> ui/access/, never back
#     app/start/ -> app/answer/, never back
#
# core/ and entry/ are plain C++ (the standard library only, so no Qt); files/ is plain C++ over
# POSIX (system headers, but no Qt). Every quoted include names its layer, and in ui/ and app/
# its room, so that no include slips past the rule.
#
#     cmake -DSOURCE_DIR=<checkout> -P check_layout.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_DIR}/ui")
    message(FATAL_ERROR "SOURCE_DIR must name the checkout (given: '${SOURCE_DIR}')")
endif()

set(layers app ui printing core entry files)
# The layers in rooms, and their rooms.
set(rooms_ui windows controls access desktop)
set(rooms_app start answer)

# What each layer and each room must not include.
set(forbidden_app "")
set(forbidden_ui app)
set(forbidden_printing ui app)
set(forbidden_core printing ui app files)
set(forbidden_entry core printing ui app files)
set(forbidden_files entry core printing ui app)
set(forbidden_room_ui_windows "")
set(forbidden_room_ui_controls windows)
set(forbidden_room_ui_access windows)
set(forbidden_room_ui_desktop controls windows access)
set(forbidden_room_app_start "")
set(forbidden_room_app_answer start)

set(problems "")
set(include_count 0)

# The layer ("core"), or the room of a layer in rooms ("ui/windows"), a path inside the checkout
# lies in; empty when it lies in none.
function(place_of path result)
    set(place "")
    if(path MATCHES "^(ui|app)/")
        set(layer "${CMAKE_MATCH_1}")
        if(path MATCHES "^${layer}/([a-z_]+)/")
            set(room "${CMAKE_MATCH_1}")
            if(room IN_LIST rooms_${layer})
                set(place "${layer}/${room}")
            endif()
        endif()
    elseif(path MATCHES "^([a-z_]+)/")
        if(CMAKE_MATCH_1 IN_LIST layers)
            set(place "${CMAKE_MATCH_1}")
        endif()
    endif()
    set(${result} "${place}" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
         "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    if(NOT files)
        list(APPEND problems "${layer}/ has no sources: is SOURCE_DIR the checkout?")
    endif()
    foreach(file IN LISTS files)
        place_of("${file}" place)
        if(place STREQUAL "")
            list(APPEND problems "${file} lies in no room of ${layer}/")
            continue()
        endif()
        file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            math(EXPR include_count "${include_count} + 1")
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
                set(header "${CMAKE_MATCH_1}")
                # Standard library headers are lower-case names without a folder or ".h".
                if(layer MATCHES "^(core|entry)$" AND NOT header MATCHES "^[a-z_]+$")
                    list(APPEND problems
                         "${file} includes <${header}>: ${layer}/ uses the standard library only")
                endif()
                if(layer STREQUAL "files" AND header MATCHES "^Q|^qt|/Q")
                    list(APPEND problems "${file} includes <${header}>: files/ uses no Qt")
                endif()
                continue()
            endif()
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
                list(APPEND problems "${file}: unreadable include line '${line}'")
                continue()
            endif()
            set(header "${CMAKE_MATCH_1}")
            if(header STREQUAL "product_facts.h") # generated in the build, Qt-free
                continue()
            endif()
            place_of("${header}" target)
            if(target STREQUAL "")
                list(APPEND problems
                     "${file} includes \"${header}\", which names no layer (or no room of ui/, app/)")
                continue()
            endif()
            string(REGEX REPLACE "/.*" "" target_layer "${target}")
            if(target_layer IN_LIST forbidden_${layer})
                list(APPEND problems
                     "${file} includes \"${header}\": ${layer}/ must not depend on ${target_layer}/")
            endif()
            # Between the rooms of one layer (a layer in rooms names a room in every include).
            if(target_layer STREQUAL layer AND place MATCHES "/")
                string(REGEX REPLACE "^[a-z_]+/" "" room "${place}")
                string(REGEX REPLACE "^[a-z_]+/" "" target_room "${target}")
                if(target_room IN_LIST forbidden_room_${layer}_${room})
                    list(APPEND problems
                         "${file} includes \"${header}\": ${layer}/${room}/ must not depend on ${layer}/${target_room}/")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(include_count EQUAL 0)
    list(APPEND problems "no include line found: the check read nothing")
endif()

if(problems)
    list(LENGTH problems count)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "${count} include(s) break the layout:\n  ${text}")
endif()
message(STATUS "layout kept: ${include_count} include lines checked")
