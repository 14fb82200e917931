# tessara_add_netns_test(<name> PROGRAM <target>
#                        [SERVICES <name> <type> <port> ...]
#                        [ARGS <arg>...] [TIMEOUT <seconds>]
#                        [LAUNCHER <command>...])
#
# Registers a CTest test that runs the executable <target> inside a private
# network namespace with its own D-Bus system bus and avahi-daemon, after
# publishing each service (triples of instance name, type, port); see the
# header of netns-dnssd.sh for what the program finds there. Labelled
# "netns", serialised on the "avahi" resource, skipped (exit 77) where no
# namespace can be made (no root, no "ip netns"). A LAUNCHER command runs the
# program inside the namespace (e.g. under an X server of its own there).
#
# From another test folder: include(${TESSARA_ROOT}/tests/discovery/NetnsTest.cmake)

set(TESSARA_NETNS_DNSSD ${CMAKE_CURRENT_LIST_DIR}/netns-dnssd.sh CACHE INTERNAL "")

function(tessara_add_netns_test name)
    cmake_parse_arguments(ARG "" "PROGRAM;TIMEOUT" "SERVICES;ARGS;LAUNCHER" ${ARGN})
    if(NOT ARG_PROGRAM)
        message(FATAL_ERROR "tessara_add_netns_test(${name}): PROGRAM is required")
    endif()
    list(LENGTH ARG_SERVICES _n)
    math(EXPR _rest "${_n} % 3")
    if(NOT _rest EQUAL 0)
        message(FATAL_ERROR "tessara_add_netns_test(${name}): SERVICES come as name type port triples")
    endif()
    set(_service_args)
    set(_i 0)
    while(_i LESS _n)
        math(EXPR _j "${_i} + 1")
        math(EXPR _k "${_i} + 2")
        list(GET ARG_SERVICES ${_i} _sname)
        list(GET ARG_SERVICES ${_j} _stype)
        list(GET ARG_SERVICES ${_k} _sport)
        list(APPEND _service_args --service "${_sname}" "${_stype}" "${_sport}")
        math(EXPR _i "${_i} + 3")
    endwhile()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 240)
    endif()
    # The harness bounds the program a little below the CTest timeout so
    # that its clean-up always runs.
    math(EXPR _inner "${ARG_TIMEOUT} - 30")
    add_test(NAME ${name}
             COMMAND bash ${TESSARA_NETNS_DNSSD} ${_service_args} -- ${ARG_LAUNCHER} $<TARGET_FILE:${ARG_PROGRAM}> ${ARG_ARGS})
    set_property(GLOBAL APPEND PROPERTY TESSARA_TEST_PROGRAMS ${ARG_PROGRAM})
    set_property(GLOBAL APPEND PROPERTY TESSARA_RELEASE_PROGRAMS ${ARG_PROGRAM})
    set_tests_properties(${name} PROPERTIES
        LABELS netns
        RESOURCE_LOCK avahi
        COST 20
        SKIP_RETURN_CODE 77
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "TESSARA_NETNS_TIMEOUT=${_inner}")
endfunction()
