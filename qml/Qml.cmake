# The QML documents, compiled into the resources under qrc:/qml/. One folder
# per area under qml/, each a module with its qmldir; the resource file is
# written from the folders at configure time, so a new document needs no
# CMake or resource edit. The result is one object library, tessara_qml,
# whose resource registers itself in every program that links it.

if(TARGET tessara_qml)
    return()
endif()

set(_qml_dir ${TESSARA_ROOT}/qml)
set(_qml_out ${CMAKE_BINARY_DIR}/qml)

file(GLOB_RECURSE _qml_files CONFIGURE_DEPENDS RELATIVE ${_qml_dir}
    ${_qml_dir}/*.qml ${_qml_dir}/*.js ${_qml_dir}/qmldir)
list(SORT _qml_files)

# Document addresses that other documents and the program name directly stay
# valid where the file moved into its area's folder.
set(_qml_aliases
    PasscodeView.qml=setup/PasscodeView.qml
    PatchingSlideoverView.qml=routing/PatchingSlideoverView.qml
    RecordingSlideoverView.qml=recording/RecordingSlideoverView.qml)

set(_qrc_body "<RCC>\n    <qresource prefix=\"/qml\">\n")
set(_qml_deps "")
foreach(_rel IN LISTS _qml_files)
    string(APPEND _qrc_body "        <file alias=\"${_rel}\">${_qml_dir}/${_rel}</file>\n")
    list(APPEND _qml_deps ${_qml_dir}/${_rel})
endforeach()
foreach(_pair IN LISTS _qml_aliases)
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _alias)
    list(GET _pair 1 _target)
    if(NOT EXISTS ${_qml_dir}/${_target})
        message(FATAL_ERROR "qml alias ${_alias}: no document ${_target}")
    endif()
    string(APPEND _qrc_body "        <file alias=\"${_alias}\">${_qml_dir}/${_target}</file>\n")
endforeach()
string(APPEND _qrc_body "    </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${_qml_out}/qml.qrc CONTENT "${_qrc_body}")

set(_rcc_cpp ${_qml_out}/qrc_qml.cpp)
add_custom_command(OUTPUT ${_rcc_cpp}
    COMMAND Qt5::rcc --name qml --output ${_rcc_cpp} ${_qml_out}/qml.qrc
    DEPENDS ${_qml_out}/qml.qrc ${_qml_deps}
    COMMENT "Compiling the QML documents into the resources"
    VERBATIM)
set_source_files_properties(${_rcc_cpp} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
add_library(tessara_qml OBJECT ${_rcc_cpp})
set_target_properties(tessara_qml PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
