import QtQuick 2.15
import controls 1.0

// The graphic EQ at twice the width, scrolled sideways; the sliders keep
// the scroll still while one of them is held.
KleptophobicFlickable {
    id: flick
    objectName: "doubleGraphicEqualizer"

    property var device: null
    property var channel: null
    property bool analyserOn: false
    property bool spectrumMode: false

    contentWidth: inner.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick

    GraphicEqualizer {
        id: inner
        device: flick.device
        width: flick.width * 2
        height: flick.height
        channel: flick.channel
        analyserOn: flick.analyserOn
        spectrumMode: flick.spectrumMode
        barsInSpectrumMode: true
    }
}
