# Shared helpers for the Tessara build.

# Every target of the project gets the same warning level; a warning is a bug.
function(tessara_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# tessara_library(<folder-name> SOURCES_DIR <dir> [LIBS ...])
# One static library per subsystem folder; all .cpp/.h files of the folder
# are picked up, so adding a class needs no CMake edit.
function(tessara_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB _srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER _srcs EXCLUDE REGEX ".*/main\\.cpp$")
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    # The libraries link back to each other; repeat the cycle often enough on
    # link lines that long dependency chains through it resolve.
    set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    tessara_warnings(${name})
endfunction()
