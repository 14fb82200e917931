# The factory presets, written as one table (presets.txt) and turned into
# preset folders under :/factorypresets/ at build time by a small host tool.
# The result is one object library, tessara_factorypresets, whose compiled-in
# resource registers itself in every program that links it.

if(TARGET tessara_factorypresets)
    return()
endif()

set(_fp_dir ${TESSARA_ROOT}/resources/factorypresets)
set(_fp_out ${CMAKE_BINARY_DIR}/factorypresets)

add_executable(tessara_presetgen ${_fp_dir}/tools/presetgen.cpp)
target_include_directories(tessara_presetgen PRIVATE ${TESSARA_ROOT}/src/presentation)
target_link_libraries(tessara_presetgen PRIVATE Qt5::Core)
set_target_properties(tessara_presetgen PROPERTIES AUTOMOC OFF)
tessara_warnings(tessara_presetgen)

set(_fp_qrc ${_fp_out}/factorypresets.qrc)
add_custom_command(OUTPUT ${_fp_qrc}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_fp_out}
    COMMAND tessara_presetgen ${_fp_dir}/presets.txt ${_fp_out}
    DEPENDS tessara_presetgen ${_fp_dir}/presets.txt ${TESSARA_ROOT}/src/presentation/FxTypeTable.def
    COMMENT "Writing the factory presets"
    VERBATIM)

set(_fp_cpp ${_fp_out}/qrc_factorypresets.cpp)
add_custom_command(OUTPUT ${_fp_cpp}
    COMMAND Qt5::rcc --name factorypresets --output ${_fp_cpp} ${_fp_qrc}
    DEPENDS ${_fp_qrc}
    WORKING_DIRECTORY ${_fp_out}
    COMMENT "Compiling the factory presets into the resources"
    VERBATIM)
set_source_files_properties(${_fp_cpp} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
add_library(tessara_factorypresets OBJECT ${_fp_cpp})
set_target_properties(tessara_factorypresets PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
