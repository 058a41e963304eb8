# Helpers shared by the folder CMakeLists.
#
# kv_library(<name> [QT] [SOURCES ...] [DEPS ...])
#   One static library per source folder. Without SOURCES it takes every
#   .cpp/.h of the folder (not of its sub-folders). QT turns on moc/rcc and a
#   precompiled Qt header; without it the library must not link Qt.
# kv_program(<name> SOURCES ... DEPS ...)
#   An executable in the program folder <build>/bin.
# kv_test(<name> [SOURCES ...] DEPS ...)
#   A GoogleTest executable (sources: every .cpp below the folder) with the
#   shared test main, registered with CTest.

set(KV_QT_PCH <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

function(kv_library name)
    cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
    if(NOT A_SOURCES)
        file(GLOB A_SOURCES CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
             ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    endif()
    if(NOT A_SOURCES)
        return()  # nothing here yet: no library, and dependents skip it
    endif()
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    if(A_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC OFF)
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
        target_precompile_headers(${name} PRIVATE ${KV_QT_PCH})
    endif()
endfunction()

function(kv_program name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${KV_BIN_DIR} AUTOMOC ON AUTORCC ON)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

function(kv_test name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT A_SOURCES)
        file(GLOB_RECURSE A_SOURCES CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    if(NOT A_SOURCES)
        return()
    endif()
    # Libraries of areas not built yet are skipped, so an area's tests can
    # name everything they will link.
    set(deps)
    foreach(d ${A_DEPS})
        if(TARGET ${d})
            list(APPEND deps ${d})
        endif()
    endforeach()
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${KV_TEST_DIR} AUTOMOC ON AUTORCC ON)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE kv_test_support ${deps})
    target_precompile_headers(${name} PRIVATE ${KV_QT_PCH} <gtest/gtest.h>)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 1200)
endfunction()

# kv_assert_no_qt(<target>)
#   Fails the configuration when a library that promises to stay free of Qt
#   links Qt (directly or through its dependencies) or one of its sources
#   includes a Qt header. Checked at the end of the configuration, when every
#   dependency is defined.
function(kv_assert_no_qt target)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL _kv_check_no_qt ${target})")
endfunction()

function(_kv_collect_links target out)
    set(seen ${${out}})
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(l ${libs} ${ilibs})
        if(l AND NOT l IN_LIST seen)
            list(APPEND seen ${l})
            if(TARGET ${l})
                _kv_collect_links(${l} seen)
            endif()
        endif()
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_kv_check_no_qt target)
    if(NOT TARGET ${target})
        return()
    endif()
    set(links)
    _kv_collect_links(${target} links)
    foreach(l ${links})
        if(l MATCHES "^Qt[0-9]*::")
            message(FATAL_ERROR "${target} must stay free of Qt, but links ${l}")
        endif()
    endforeach()
    get_target_property(srcs ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(s ${srcs})
        if(NOT IS_ABSOLUTE ${s})
            set(s ${dir}/${s})
        endif()
        if(s MATCHES "\\.(cpp|h)$")
            file(STRINGS ${s} qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
            if(qt_includes)
                message(FATAL_ERROR "${target} must stay free of Qt, but ${s} includes ${qt_includes}")
            endif()
        endif()
    endforeach()
endfunction()

# kv_database(<file> SCHEMA <name> CSV <csv> [USER_COPY <file>])
#   A SQLite database <build>/bin/<file>, made at build time by the one
#   generator (tools/dbgen) from a reviewable UTF-8 CSV file (a header line of
#   column names) into the table of the named schema, with bound values.
#   USER_COPY names the user's own database that starts as a copy of it: it
#   is made only when missing, so a rebuild never touches the user's edits.
function(kv_database file)
    cmake_parse_arguments(A "" "SCHEMA;CSV;USER_COPY" "" ${ARGN})
    set(out ${KV_BIN_DIR}/${file})
    add_custom_command(OUTPUT ${out}
        COMMAND kv_dbgen build ${A_SCHEMA} ${A_CSV} ${out}
        DEPENDS kv_dbgen ${A_CSV}
        COMMENT "Generating ${file}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER ${file} id)
    add_custom_target(kv_db_${id} ALL DEPENDS ${out})
    if(A_USER_COPY)
        add_custom_target(kv_db_${id}_user_copy ALL
            COMMAND kv_dbgen copy-if-missing ${out} ${KV_BIN_DIR}/${A_USER_COPY}
            DEPENDS kv_db_${id}
            VERBATIM)
    endif()
endfunction()
