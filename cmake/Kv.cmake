# Helpers shared by the folder CMakeLists.
#
# kv_library(<name> [QT] [SOURCES ...] [DEPS ...])
#   One static library per source folder. Without SOURCES it takes every
#   .cpp/.h of the folder (not of its sub-folders). QT turns on moc/rcc and
#   links QtCore/Gui/Widgets; without it the library must not link Qt.
# kv_program(<name> SOURCES ... DEPS ...)
#   An executable in the program folder <build>/bin.
# kv_test(<name> [SOURCES ...] DEPS ...)
#   A GoogleTest executable (sources: every .cpp below the folder) with the
#   shared test main, registered with CTest.
#
# Build cost. The Qt headers are most of every file's compile time and a GCC
# precompiled header of them is hundreds of megabytes, slower to load than to
# parse. So no target has a precompiled header: libraries and tests are unity
# builds instead (kv_unity), which parse the headers once per batch of files.
# File-local names (anonymous namespace, static) must therefore be unique
# within a library or test executable; a file that cannot share its batch is
# listed in kv_unity_exclude(). -DKV_UNITY_BUILD=OFF compiles file by file.

option(KV_UNITY_BUILD "Compile libraries and tests in batches of files" ON)
set(KV_UNITY_BATCH_SIZE 0 CACHE STRING
    "Files per unity batch (0: one batch per library or test executable)")

# Turns the unity build on for one target.
function(kv_unity target)
    if(KV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH_SIZE})
    endif()
endfunction()

# Debug information and optimisation in RelWithDebInfo (the default build):
# production code keeps -O2 with line tables and function names (-g1: a
# failing test's backtrace and stepping by line reach into the libraries at
# a fraction of the size of -g); test code is compiled -Og -g, so a failing
# test is debugged with all its variables and compiles in half the time.
# Floating-point flags are the project's (CMakeLists.txt) for both.
# -DKV_LIBRARY_DEBUG=-g gives the libraries full debug information.
set(KV_LIBRARY_DEBUG -g1 CACHE STRING "Debug information level of libraries and programs (RelWithDebInfo)")
set(KV_TEST_OPTIMIZE -Og -g CACHE STRING "Optimisation and debug information of test code (RelWithDebInfo)")

function(kv_production_flags target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${KV_LIBRARY_DEBUG}>")
endfunction()

function(kv_test_flags target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${KV_TEST_OPTIMIZE}>")
endfunction()

# Compiles the given sources of the current folder on their own.
function(kv_unity_exclude)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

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
    kv_unity(${name})
    kv_production_flags(${name})
    set_property(DIRECTORY APPEND PROPERTY KV_LIBRARIES ${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    if(A_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC OFF)
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
    endif()
endfunction()

function(kv_program name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    kv_production_flags(${name})
    # A program's main file may lie in its library's folder: no library
    # batches it, and the folder's libraries declared so far drop it.
    kv_unity_exclude(${A_SOURCES})
    set(own)
    foreach(s ${A_SOURCES})
        get_filename_component(s ${s} ABSOLUTE)
        list(APPEND own ${s})
    endforeach()
    get_property(libs DIRECTORY PROPERTY KV_LIBRARIES)
    foreach(lib ${libs})
        get_target_property(srcs ${lib} SOURCES)
        list(REMOVE_ITEM srcs ${own})
        set_property(TARGET ${lib} PROPERTY SOURCES ${srcs})
    endforeach()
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
    kv_unity(${name})
    kv_test_flags(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 1200)
endfunction()
