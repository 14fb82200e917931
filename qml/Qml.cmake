# The QML documents, compiled into the resources under qrc:/qml/. One folder
# per area under qml/, each a module with its qmldir; the resource file is
# written from the folders at configure time, so a new document needs no
# CMake or resource edit. The result is one object library, tessara_qml,
# whose resource registers itself in every program that links it.
#
# Every document (and script) is also compiled ahead of time by qmlcachegen
# into a compilation unit linked into the same library, and a loader hands
# the engine those units for their qrc addresses, so nothing is compiled
# from source at run time; a document that does not compile fails the build.
# The sources stay in the resource (directory listings and imports read
# them), under the resource name "qml_documents": the loader's own
# initialiser takes the name "qml" and registers both.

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

set(_rcc_cpp ${_qml_out}/qrc_qml_documents.cpp)
add_custom_command(OUTPUT ${_rcc_cpp}
    COMMAND Qt5::rcc --name qml_documents --output ${_rcc_cpp} ${_qml_out}/qml.qrc
    DEPENDS ${_qml_out}/qml.qrc ${_qml_deps}
    COMMENT "Compiling the QML documents into the resources"
    VERBATIM)

# Ahead-of-time compilation: one unit per resource address (an alias is a
# unit of its own, as the engine looks units up by address).
get_target_property(_rcc_exe Qt5::rcc IMPORTED_LOCATION)
get_filename_component(_qt_bin ${_rcc_exe} DIRECTORY)
find_program(TESSARA_QMLCACHEGEN qmlcachegen HINTS ${_qt_bin} NO_DEFAULT_PATH)
find_program(TESSARA_QMLCACHEGEN qmlcachegen)
if(NOT TESSARA_QMLCACHEGEN)
    message(FATAL_ERROR "qmlcachegen not found (Debian package qtdeclarative5-dev-tools)")
endif()
set(_units "")
file(MAKE_DIRECTORY ${_qml_out}/units)
function(_tessara_qml_unit address source)
    string(REGEX REPLACE "[/.]" "_" _name "${address}")
    set(_unit ${_qml_out}/units/${_name}.cpp)
    add_custom_command(OUTPUT ${_unit}
        COMMAND ${TESSARA_QMLCACHEGEN} --resource-path /qml/${address} -o ${_unit} ${source}
        DEPENDS ${source} ${TESSARA_QMLCACHEGEN}
        COMMENT "Compiling qrc:/qml/${address} ahead of time"
        VERBATIM)
    set(_units ${_units} ${_unit} PARENT_SCOPE)
endfunction()
foreach(_rel IN LISTS _qml_files)
    if(_rel MATCHES "\\.(qml|js|mjs)$")
        _tessara_qml_unit(${_rel} ${_qml_dir}/${_rel})
    endif()
endforeach()
foreach(_pair IN LISTS _qml_aliases)
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _alias)
    list(GET _pair 1 _target)
    _tessara_qml_unit(${_alias} ${_qml_dir}/${_target})
endforeach()
set(_loader ${_qml_out}/qmlcache_loader.cpp)
add_custom_command(OUTPUT ${_loader}
    COMMAND ${TESSARA_QMLCACHEGEN} --resource-file-mapping=${_qml_out}/qml.qrc=${_qml_out}/qml_documents.qrc
            -o ${_loader} ${_qml_out}/qml.qrc
    DEPENDS ${_qml_out}/qml.qrc ${TESSARA_QMLCACHEGEN}
    COMMENT "Writing the loader of the compiled QML units"
    VERBATIM)

set_source_files_properties(${_rcc_cpp} ${_loader} ${_units} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
add_library(tessara_qml OBJECT ${_rcc_cpp} ${_loader} ${_units})
target_link_libraries(tessara_qml PRIVATE Qt5::Qml)
set_target_properties(tessara_qml PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
