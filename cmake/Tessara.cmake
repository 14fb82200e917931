# Shared helpers for the Tessara build.

# Every target of the project gets the same warning level; a warning is a bug.
function(tessara_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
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
