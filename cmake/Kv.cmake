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
