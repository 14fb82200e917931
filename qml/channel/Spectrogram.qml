import QtQuick 2.15
import theme 1.0

// The analyser's history as a spectrogram: rtaManager.maxSpectroCount() rows
// stacked downwards, the oldest at the top and the newest at the bottom, each
// a horizontal gradient with one stop per band. Below it, a scale from -100 dB
// to 0 dB with two markers that set the levels shown as the coldest (blue) and
// the hottest (red) colour, kept at least 5 dB apart.
//
// While it exists the view keeps the manager's row timer running; the history
// is cleared whenever a view comes or goes.
Item {
    id: spectrogram

    // The current mixer's RtaManager (or anything with the same members).
    property var rtaManager: null

    readonly property int bandCount: 31
    readonly property int valuesPerRow: 2 * bandCount
    readonly property int rowCount: rtaManager ? rtaManager.maxSpectroCount() : 50
    readonly property var history: rtaManager ? rtaManager.huesAndLightnesses : []
    readonly property int scaleMinimum: -100
    readonly property int scaleMaximum: 0
    readonly property int minimumGap: 5
    property real controlsHeight: 36
    property color textColor: Theme.textOnDark

    // The manager this view counts itself in; a new manager (another current
    // mixer) takes the count over.
    property var attachedManager: null

    // ---- Pure helpers, also used by the tests ----

    // View row 0 is the top: the oldest history row.
    function historyRowForViewRow(viewRow) {
        return rowCount - 1 - viewRow
    }

    // The gradient stops of one history row: [{ position, color }] by band.
    function stopsForRow(values, historyRow) {
        var stops = []
        var base = historyRow * valuesPerRow
        for (var b = 0; b < bandCount; ++b) {
            var hue = values.length > base + b ? values[base + b] : 0
            var lightness = values.length > base + bandCount + b ? values[base + bandCount + b] : 0
            stops.push({ position: (b + 0.5) / bandCount, color: Qt.hsla(hue, 1.0, lightness, 1.0) })
        }
        return stops
    }

    function clampedRed(value, blue) {
        return Math.round(Math.max(blue + minimumGap, Math.min(scaleMaximum, value)))
    }

    function clampedBlue(value, red) {
        return Math.round(Math.max(scaleMinimum, Math.min(red - minimumGap, value)))
    }

    function levelAt(x, width) {
        if (width <= 0)
            return scaleMinimum
        var fraction = Math.max(0, Math.min(1, x / width))
        return scaleMinimum + fraction * (scaleMaximum - scaleMinimum)
    }

    function positionOf(level, width) {
        return (level - scaleMinimum) / (scaleMaximum - scaleMinimum) * width
    }

    function setRedFromScale(level) {
        if (rtaManager)
            rtaManager.redValue = clampedRed(level, rtaManager.blueValue)
    }

    function setBlueFromScale(level) {
        if (rtaManager)
            rtaManager.blueValue = clampedBlue(level, rtaManager.redValue)
    }

    // ---- Counting in and out ----

    function attach(manager) {
        if (attachedManager === manager)
            return
        detach()
        if (!manager)
            return
        manager.resetHuesAndLightnesses()
        manager.spectroAdded()
        attachedManager = manager
    }

    function detach() {
        var manager = attachedManager
        if (!manager)
            return
        attachedManager = null
        manager.spectroRemoved()
        manager.resetHuesAndLightnesses()
    }

    onRtaManagerChanged: attach(rtaManager)
    Component.onCompleted: attach(rtaManager)
    Component.onDestruction: detach()

    onHistoryChanged: canvas.requestPaint()
    onRowCountChanged: canvas.requestPaint()

    // ---- Drawing ----

    Canvas {
        id: canvas
        objectName: "spectrogramCanvas"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(0, parent.height - spectrogram.controlsHeight)
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = Theme.spectrogramEmpty
            ctx.fillRect(0, 0, width, height)
            var rows = spectrogram.rowCount
            if (rows <= 0 || width <= 0 || height <= 0)
                return
            var rowHeight = height / rows
            for (var r = 0; r < rows; ++r) {
                var stops = spectrogram.stopsForRow(spectrogram.history, spectrogram.historyRowForViewRow(r))
                var gradient = ctx.createLinearGradient(0, 0, width, 0)
                for (var i = 0; i < stops.length; ++i)
                    gradient.addColorStop(stops[i].position, stops[i].color)
                ctx.fillStyle = gradient
                // Rows overlap by a pixel so that no seam shows between them.
                ctx.fillRect(0, Math.floor(r * rowHeight), width, Math.ceil(rowHeight) + 1)
            }
        }
    }

    // ---- Blue and red markers over the dB scale ----

    Item {
        id: levelScale
        objectName: "spectrogramScale"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: spectrogram.controlsHeight

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 4
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.spectrogramCold }
                GradientStop { position: 0.5; color: Theme.spectrogramMiddle }
                GradientStop { position: 1.0; color: Theme.spectrogramHot }
            }
        }

        Repeater {
            model: [
                { name: "blue", colour: Theme.spectrogramCold },  // fixed: the markers' names
                { name: "red", colour: Theme.spectrogramHot }  // fixed: the markers' names
            ]

            delegate: Rectangle {
                id: marker
                objectName: modelData.name + "Marker"
                readonly property bool isRed: modelData.name === "red"  // fixed: a marker's name
                readonly property int level: spectrogram.rtaManager
                    ? (isRed ? spectrogram.rtaManager.redValue : spectrogram.rtaManager.blueValue)
                    : (isRed ? spectrogram.scaleMaximum : spectrogram.scaleMinimum)
                width: 34
                height: levelScale.height - 4
                radius: Theme.radiusControl
                color: modelData.colour
                border.color: Theme.spectrogramMarkerBorder
                border.width: Theme.hairline
                x: spectrogram.positionOf(level, levelScale.width) - width / 2
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    anchors.centerIn: parent
                    text: Math.round(marker.level)
                    color: spectrogram.textColor
                    font.pixelSize: Theme.fontNormal
                }

                MouseArea {
                    anchors.fill: parent
                    preventStealing: true
                    onPositionChanged: {
                        var level = spectrogram.levelAt(mapToItem(levelScale, mouse.x, 0).x, levelScale.width)
                        if (marker.isRed)
                            spectrogram.setRedFromScale(level)
                        else
                            spectrogram.setBlueFromScale(level)
                    }
                }
            }
        }
    }
}
