# Shared helpers for the Tessara build.

# Every target of the project gets the same warning level; a warning is a bug.
# It also takes the precompiled Qt Core headers where the build has them.
# TESSARA_WERROR turns every warning into an error (the test command sets it,
# so a warning fails CI instead of scrolling by).
option(TESSARA_WERROR "Treat compiler warnings as errors" OFF)

function(tessara_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(TESSARA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    get_target_property(_no_pch ${target} TESSARA_NO_PCH)
    if(TARGET tessara_pch AND NOT _no_pch)
        target_precompile_headers(${target} REUSE_FROM tessara_pch)
    endif()
endfunction()

# The .cpp/.h/.qrc files that stand for the given class names in this folder.
function(_tessara_files_for out)
    set(_files)
    foreach(_name ${ARGN})
        set(_found FALSE)
        foreach(_ext .cpp .h .qrc)
            if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_name}${_ext})
                list(APPEND _files ${CMAKE_CURRENT_SOURCE_DIR}/${_name}${_ext})
                set(_found TRUE)
            endif()
        endforeach()
        if(NOT _found)
            message(FATAL_ERROR "No file for '${_name}' in ${CMAKE_CURRENT_SOURCE_DIR}")
        endif()
    endforeach()
    set(${out} ${_files} PARENT_SCOPE)
endfunction()

# tessara_library(<target> [ONLY <class>...] [EXCLUDE <class>...] [EXTRA <path>...]
#                 [PUBLIC <lib>...] [PRIVATE <lib>...])
#
# One static library of a subsystem folder. Without ONLY it takes every
# .cpp/.h/.qrc of the folder except the EXCLUDEd classes, so adding a class
# needs no CMake edit; where a folder spans two layers, the smaller target
# names its classes with ONLY and the other EXCLUDEs them. EXTRA adds files
# kept in another folder. Each target links only the layers below it:
# PUBLIC for what its headers need, PRIVATE otherwise.
function(tessara_library name)
    cmake_parse_arguments(ARG "" "" "ONLY;EXCLUDE;EXTRA;PUBLIC;PRIVATE" ${ARGN})
    if(ARG_ONLY)
        _tessara_files_for(_srcs ${ARG_ONLY})
    else()
        file(GLOB _srcs CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/*.h
            ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
        list(FILTER _srcs EXCLUDE REGEX ".*/main\\.cpp$")
        if(ARG_EXCLUDE)
            _tessara_files_for(_excluded ${ARG_EXCLUDE})
            list(REMOVE_ITEM _srcs ${_excluded})
        endif()
    endif()
    add_library(${name} STATIC ${_srcs} ${ARG_EXTRA})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(_extra ${ARG_EXTRA})
        get_filename_component(_dir ${_extra} DIRECTORY)
        target_include_directories(${name} PUBLIC ${_dir})
    endforeach()
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    tessara_warnings(${name})
endfunction()

# TESSARA_SANITIZE: empty (default), "address;undefined" or "thread". Every
# target of the project (libraries, tests, benchmarks, the executable) is
# compiled and linked with the sanitizers, frame pointers and debug info; an
# undefined-behaviour finding aborts, so that it fails the test that met it.
set(TESSARA_SANITIZE "" CACHE STRING "Sanitizers for every target: empty, address;undefined, or thread")
if(TESSARA_SANITIZE)
    set(_tessara_known address undefined thread)
    foreach(_s ${TESSARA_SANITIZE})
        if(NOT _s IN_LIST _tessara_known)
            message(FATAL_ERROR "TESSARA_SANITIZE: unknown sanitizer '${_s}' (use address;undefined or thread)")
        endif()
    endforeach()
    if("thread" IN_LIST TESSARA_SANITIZE AND "address" IN_LIST TESSARA_SANITIZE)
        message(FATAL_ERROR "TESSARA_SANITIZE: thread and address cannot be combined")
    endif()
    string(REPLACE ";" "," _tessara_sanitizers "${TESSARA_SANITIZE}")
    # -O1 with line tables: what the sanitizers' reports need, at two thirds
    # of the compile time of -O2 with full debug information.
    add_compile_options(-fsanitize=${_tessara_sanitizers} -fno-omit-frame-pointer -O1 -g1)
    add_link_options(-fsanitize=${_tessara_sanitizers})
    if("undefined" IN_LIST TESSARA_SANITIZE)
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
    if("thread" IN_LIST TESSARA_SANITIZE)
        # Debian's Qt is not built for ThreadSanitizer: this library tells it
        # about Qt's locks and queued calls, and every program made after
        # this point links it ahead of Qt.
        add_library(tessara_tsan_qt_shim SHARED ${TESSARA_ROOT}/tests/sanitizers/tsan_qt_shim.cpp)
        set_target_properties(tessara_tsan_qt_shim PROPERTIES AUTOMOC OFF)
        target_link_libraries(tessara_tsan_qt_shim PRIVATE Qt5::Core ${CMAKE_DL_LIBS})
        tessara_warnings(tessara_tsan_qt_shim)
        link_libraries(tessara_tsan_qt_shim)
    endif()
    message(STATUS "Sanitizers: ${_tessara_sanitizers}")
endif()

# The Qt Core headers, precompiled once per build by tessara_pch and used by
# every target (GCC; the fuzz tree builds its few files without them). Every
# target shares the holder's flags, so one header serves them all. ccache
# caches compilations with a precompiled header only with this sloppiness.
# Off by default when the build goes through ccache: the precompiled header
# holds the tree's own paths, so each clone's differs and every compilation
# that includes it would miss the cache another clone filled.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(_tessara_pch_default OFF)
else()
    set(_tessara_pch_default ON)
endif()
option(TESSARA_PCH "Precompile the Qt Core headers once for every target (GCC)" ${_tessara_pch_default})
if(TESSARA_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TESSARA_FUZZ)
    # Avahi's flags define _REENTRANT, which glibc's headers test; defined for
    # every target (it changes nothing under _GNU_SOURCE), the header fits all.
    add_compile_definitions(_REENTRANT)
    set(_pch_source ${CMAKE_BINARY_DIR}/CMakeFiles/tessara_pch.cpp)
    if(NOT EXISTS ${_pch_source})
        file(WRITE ${_pch_source} "// Holds the precompiled Qt Core headers.\n")
    endif()
    add_library(tessara_pch STATIC ${_pch_source})
    set_target_properties(tessara_pch PROPERTIES AUTOMOC OFF)
    target_link_libraries(tessara_pch PRIVATE Qt5::Core)
    target_precompile_headers(tessara_pch PRIVATE <QtCore/QtCore>)
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
        set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
endif()

# gold links the many statically linked test programs in a fraction of the
# default linker's time (it comes with binutils). Not for the fuzz tree:
# clang's static sanitizer runtimes make gold warn.
find_program(TESSARA_GOLD ld.gold)
if(TESSARA_GOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=gold)
endif()

