# Runs each test program of PROGRAMS (a list) with the wire reference under
# REFERENCE in force; fails when one of them fails twice.
#
# A program that fails is run once more: a change to what goes on the wire
# differs on every run, while a frame that raced a busy machine's scheduling
# at the end of a test (which the reference's loose ends do not cover) does
# not come back. The first run's output is kept in the working folder
# (wire-first-run-<program>.log), with the trace to record such a variant.
# Each program's own test still runs it once, as it stands.
set(ENV{TESSARA_WIRE_REFERENCE} "${REFERENCE}")
set(ENV{QT_QPA_PLATFORM} offscreen)
set(_failed)
foreach(_program IN LISTS PROGRAMS)
    execute_process(COMMAND "${_program}" RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _result EQUAL 0)
        get_filename_component(_name "${_program}" NAME)
        file(WRITE "wire-first-run-${_name}.log" "${_out}")
        message("${_name} failed; its output is in wire-first-run-${_name}.log; running it once more")
        execute_process(COMMAND "${_program}" RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    endif()
    if(NOT _result EQUAL 0)
        message("${_out}")
        list(APPEND _failed "${_program}")
    endif()
endforeach()
if(_failed)
    message(FATAL_ERROR "frames differ from the wire reference in: ${_failed}")
endif()
