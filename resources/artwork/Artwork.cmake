# The program's pictures, drawn as SVG sources in resources/artwork and
# rendered at build time by a small host tool into the names and sizes the
# documents ask for. The result is one object library, tessara_artwork, whose
# compiled-in resource registers itself in every program that links it.
#
# artwork.txt, one picture per line ('#' starts a comment):
#   image <source.svg> <output> <width> <height> <ink> <accent> <background|none>
#   icon  <source.svg> <output stem> <size>
# An icon line gives the five tints of a picture button: <stem>_unlit,
# _lit, _lit_ongreen, _unlit_ongreen and _disabled (.png).

if(TARGET tessara_artwork)
    return()
endif()

find_package(Qt5 5.15 REQUIRED COMPONENTS Svg Gui)

set(_art_dir ${TESSARA_ROOT}/resources/artwork)
set(_art_out ${CMAKE_BINARY_DIR}/artwork)

add_executable(tessara_svgrender ${_art_dir}/tools/svgrender.cpp)
if(TESSARA_SANITIZE)
    # A build-time tool, built without the sanitizers: Qt converts large
    # images on its thread pool, whose hand-offs ThreadSanitizer cannot see
    # in Debian's uninstrumented Qt, and any report would fail the build.
    set_target_properties(tessara_svgrender PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "" LINK_LIBRARIES ""
        TESSARA_NO_PCH ON)
endif()
target_link_libraries(tessara_svgrender PRIVATE Qt5::Svg Qt5::Gui)
tessara_warnings(tessara_svgrender)

# Palette of the icon tints (picture buttons on #DDDDDD or on the green of a
# selected button).
set(_ink_unlit "#1E1F22")
set(_ink_lit "#557F00")
set(_ink_ongreen "#FFFFFF")
set(_ink_unlit_ongreen "#D9EDB3")
set(_ink_disabled "#8C8C8C")
set(_accent "#A2F123")

set(_outputs "")
function(_tessara_art source output width height ink accent background)
    set(_file ${_art_out}/images/${output})
    get_filename_component(_dir ${_file} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    add_custom_command(OUTPUT ${_file}
        COMMAND tessara_svgrender ${_art_dir}/${source} ${_file} ${width} ${height} "${ink}" "${accent}" "${background}"
        DEPENDS tessara_svgrender ${_art_dir}/${source}
        COMMENT "Rendering images/${output}"
        VERBATIM)
    set(_outputs ${_outputs} ${_file} PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_art_dir}/artwork.txt)
file(STRINGS ${_art_dir}/artwork.txt _lines)
foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
        continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _f "${_line}")
    list(GET _f 0 _kind)
    if(_kind STREQUAL "image")
        list(GET _f 1 _src)
        list(GET _f 2 _o)
        list(GET _f 3 _w)
        list(GET _f 4 _h)
        list(GET _f 5 _ink)
        list(GET _f 6 _acc)
        list(GET _f 7 _bg)
        _tessara_art(${_src} ${_o} ${_w} ${_h} ${_ink} ${_acc} ${_bg})
    elseif(_kind STREQUAL "icon")
        list(GET _f 1 _src)
        list(GET _f 2 _o)
        list(GET _f 3 _s)
        _tessara_art(${_src} ${_o}_unlit.png ${_s} ${_s} ${_ink_unlit} ${_accent} none)
        _tessara_art(${_src} ${_o}_lit.png ${_s} ${_s} ${_ink_lit} ${_accent} none)
        _tessara_art(${_src} ${_o}_lit_ongreen.png ${_s} ${_s} ${_ink_ongreen} ${_accent} none)
        _tessara_art(${_src} ${_o}_unlit_ongreen.png ${_s} ${_s} ${_ink_unlit_ongreen} ${_accent} none)
        _tessara_art(${_src} ${_o}_disabled.png ${_s} ${_s} ${_ink_disabled} ${_ink_disabled} none)
    else()
        message(FATAL_ERROR "artwork.txt: unknown line: ${_line}")
    endif()
endforeach()

# The resource file naming every rendered picture under qrc:/images/.
set(_qrc_body "<RCC>\n    <qresource prefix=\"/\">\n")
foreach(_file IN LISTS _outputs)
    file(RELATIVE_PATH _rel ${_art_out} ${_file})
    string(APPEND _qrc_body "        <file>${_rel}</file>\n")
endforeach()
string(APPEND _qrc_body "    </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${_art_out}/artwork.qrc CONTENT "${_qrc_body}")

set(_rcc_cpp ${_art_out}/qrc_artwork.cpp)
add_custom_command(OUTPUT ${_rcc_cpp}
    COMMAND Qt5::rcc --name artwork --output ${_rcc_cpp} ${_art_out}/artwork.qrc
    DEPENDS ${_art_out}/artwork.qrc ${_outputs}
    WORKING_DIRECTORY ${_art_out}
    COMMENT "Compiling the artwork into the resources"
    VERBATIM)
set_source_files_properties(${_rcc_cpp} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
add_library(tessara_artwork OBJECT ${_rcc_cpp})
set_target_properties(tessara_artwork PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
