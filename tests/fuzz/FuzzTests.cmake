# The libFuzzer targets as part of the test build: their clang tree
# (tests/fuzz/CMakeLists.txt) is an external project of this build, so that
# `cmake --build` makes it alongside everything else (sharing the make job
# server), and each fuzzer is a CTest test of its own that only runs it.
# The tree compiles only what must be instrumented; the manifest fuzzer links
# this build's own core library.
#
# tessara_add_fuzz_test(<test name> <fuzzer> <seconds>) runs fuzz_<fuzzer>
# for that long; label "fuzz". Without clang or libFuzzer the tree is not
# made and the tests skip (exit 77) with the reason.

include_guard(GLOBAL)

set(TESSARA_FUZZ_TREE ${CMAKE_BINARY_DIR}/fuzz-clang)
set(_fuzz_skip_file ${TESSARA_FUZZ_TREE}/SKIPPED)

find_program(TESSARA_FUZZ_CLANG clang)
find_program(TESSARA_FUZZ_CLANGXX clang++)
set(_fuzz_reason "")
if(NOT TESSARA_FUZZ_CLANG OR NOT TESSARA_FUZZ_CLANGXX)
    set(_fuzz_reason "clang is not installed")
else()
    set(_probe ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz-probe)
    file(MAKE_DIRECTORY ${_probe})
    file(WRITE ${_probe}/p.cpp
        "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n")
    execute_process(COMMAND ${TESSARA_FUZZ_CLANGXX} -fsanitize=fuzzer,address,undefined p.cpp -o p
        WORKING_DIRECTORY ${_probe} RESULT_VARIABLE _probe_status ERROR_VARIABLE _probe_log OUTPUT_QUIET)
    if(NOT _probe_status EQUAL 0)
        string(REGEX REPLACE "\n.*" "" _probe_log "${_probe_log}")
        set(_fuzz_reason "libFuzzer is not available (libclang-rt-dev): ${_probe_log}")
    endif()
endif()

file(MAKE_DIRECTORY ${TESSARA_FUZZ_TREE})
if(_fuzz_reason)
    message(STATUS "Fuzz tests skip: ${_fuzz_reason}")
    file(WRITE ${_fuzz_skip_file} "${_fuzz_reason}\n")
else()
    file(REMOVE ${_fuzz_skip_file})
    include(ExternalProject)
    set(_fuzz_args
        -DCMAKE_C_COMPILER=${TESSARA_FUZZ_CLANG}
        -DCMAKE_CXX_COMPILER=${TESSARA_FUZZ_CLANGXX}
        -DCMAKE_BUILD_TYPE=Debug
        -DTESSARA_FUZZ=ON
        -DTESSARA_WERROR=${TESSARA_WERROR}
        -DBUILD_TESTING=OFF
        -DTESSARA_FUZZ_CORE=$<TARGET_FILE:tessara_core>)
    # The launcher as given (the cache), not as this build extends it.
    if(DEFINED CACHE{CMAKE_CXX_COMPILER_LAUNCHER})
        list(APPEND _fuzz_args -DCMAKE_CXX_COMPILER_LAUNCHER=$CACHE{CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
    if(DEFINED CACHE{CMAKE_C_COMPILER_LAUNCHER})
        list(APPEND _fuzz_args -DCMAKE_C_COMPILER_LAUNCHER=$CACHE{CMAKE_C_COMPILER_LAUNCHER})
    endif()
    # Under make, $(MAKE) keeps the sub-build inside this build's job limit.
    if(CMAKE_GENERATOR MATCHES "Make")
        set(_fuzz_build $(MAKE) tessara_fuzzers)
    else()
        set(_fuzz_build ${CMAKE_COMMAND} --build <BINARY_DIR> --target tessara_fuzzers)
    endif()
    ExternalProject_Add(tessara_fuzz_tree
        SOURCE_DIR ${TESSARA_ROOT}
        BINARY_DIR ${TESSARA_FUZZ_TREE}
        PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/tessara_fuzz_tree
        CMAKE_ARGS ${_fuzz_args}
        BUILD_COMMAND ${_fuzz_build}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        DEPENDS tessara_core)

    # The seed corpora of the file readers and the frame parser, written at
    # build time by the program's own writers (tests/fuzz/fuzzseeds.cpp)
    # into the tree's seeds/<fuzzer>; run-fuzz.sh hands them to each fuzzer.
    # Written again whenever the tool (and so any writer it links) or a kept
    # file changes.
    include(${TESSARA_ROOT}/resources/factorypresets/FactoryPresets.cmake)
    add_executable(tessara_fuzzseeds ${TESSARA_ROOT}/tests/fuzz/fuzzseeds.cpp)
    target_include_directories(tessara_fuzzseeds PRIVATE ${TESSARA_ROOT}/tests/library ${TESSARA_ROOT}/tests/recorder)
    target_link_libraries(tessara_fuzzseeds PRIVATE tessara_library tessara_core tessara_factory
        tessara_channels tessara_factorypresets Qt5::Gui)
    tessara_warnings(tessara_fuzzseeds)
    file(GLOB _fuzz_kept_files CONFIGURE_DEPENDS ${TESSARA_ROOT}/tests/firmware/data/*/manifest.xml
        ${TESSARA_ROOT}/tests/archive/data/zip-long-records/*.Orvshow)
    set(_fuzz_seeds_written ${TESSARA_FUZZ_TREE}/seeds/.written)
    add_custom_command(OUTPUT ${_fuzz_seeds_written}
        COMMAND tessara_fuzzseeds ${TESSARA_FUZZ_TREE}/seeds ${TESSARA_ROOT}
        DEPENDS tessara_fuzzseeds ${_fuzz_kept_files}
        COMMENT "Writing the seed corpora of the fuzzers"
        VERBATIM)
    add_custom_target(tessara_fuzz_seeds DEPENDS ${_fuzz_seeds_written})
    add_dependencies(tessara_fuzz_tree tessara_fuzz_seeds)
endif()

function(tessara_add_fuzz_test name fuzzer seconds)
    add_test(NAME ${name}
        COMMAND bash ${TESSARA_ROOT}/tests/fuzz/run-fuzz.sh ${TESSARA_ROOT} ${TESSARA_FUZZ_TREE} ${seconds} ${fuzzer})
    # COST starts the fuzzers first, next to the other tests, instead of
    # leaving them as a tail; each keeps its own corpus, so they share nothing.
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900 SKIP_RETURN_CODE 77 COST ${seconds})
endfunction()
