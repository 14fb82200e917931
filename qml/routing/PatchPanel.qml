import QtQuick 2.15
import PatchingGrid 1.0
import RootPresenter 1.0
import theme 1.0

// The patch grid: routing sources (rows) against destinations (columns);
// a click on a cell patches that source to that destination, or removes
// the patch it already holds.
Rectangle {
    id: panel
    objectName: "patchPanel"

    property var device: null

    property int gridSize: 50
    property int patchingType: RootPresenter.PATCHING_NONE
    readonly property var channelModel: device ? device.channelModel : null
    // Sources, destinations and each destination's parameter come from the
    // patching table, by type.
    PatchingGrid {
        id: patching
        channelModel: panel.channelModel
        patchingType: panel.patchingType
    }
    readonly property var sources: patching.sources
    readonly property var destinations: patching.destinations
    // The cell being pressed.
    property int pressedSource: -1
    property int pressedDestination: -1
    property var pressedParameter: null
    property bool isPressed: false

    signal gearClicked(point centre)

    color: Theme.patchPanel

    function parameterFromDestination(index) {
        return patching.destinationParameter(index)
    }
    function reset() {
        for (var i = 0; i < destinations.length; ++i) {
            var p = parameterFromDestination(i)
            if (p)
                p.value = p.defaultValue
        }
    }
    function clear() {
        for (var i = 0; i < destinations.length; ++i) {
            var p = parameterFromDestination(i)
            if (p)
                p.value = 0
        }
    }
    function isPatched(parameter, source) {
        if (!parameter)
            return false
        return parameter.isBool() ? parameter.value === true : parameter.value === source
    }
    function sourceLabel(source) {
        if (patchingType === RootPresenter.PATCHING_TALKBACK)
            return "Talkback"
        return panel.device ? _orvdeviceinfo.stringFromRoute(source, panel.device.model) : ""
    }
    // Every destination parameter's value repaints the grid.
    property int valueStamp: 0
    Repeater {
        model: panel.destinations.length
        Item {
            readonly property var parameter: panel.parameterFromDestination(index)
            readonly property var value: parameter ? parameter.value : undefined
            onValueChanged: panel.valueStamp++
        }
    }

    Image {
        id: gear
        objectName: "patchGear"
        width: 80
        height: 40
        source: "qrc:/images/navigation_right_icons/tools-opaque_unlit.jpg"
        fillMode: Image.PreserveAspectFit
        MouseArea {
            anchors.fill: parent
            onClicked: panel.gearClicked(gear.mapToItem(null, gear.width / 2, gear.height / 2))
        }
    }

    // Row labels (sources)
    Item {
        x: 0
        y: gear.height
        width: 80
        height: panel.height - gear.height - 16
        clip: true
        Column {
            y: -grid.contentY
            Repeater {
                // By count: a list of numbers from C++ is no model.
                model: panel.sources.length
                Text {
                    textFormat: Text.PlainText
                    width: 80
                    height: panel.gridSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                    text: panel.sourceLabel(panel.sources[index])
                    color: panel.isPressed && panel.pressedSource === index ? Theme.brandGreen : Theme.patchLabel
                }
            }
        }
    }
    // Column labels (destinations)
    Item {
        x: gear.width
        y: 0
        width: panel.width - gear.width - 16
        height: gear.height
        clip: true
        Row {
            x: -grid.contentX
            Repeater {
                model: panel.destinations
                Text {
                    textFormat: Text.PlainText
                    width: panel.gridSize
                    height: gear.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                    text: modelData ? modelData.defaultName() : ""
                    color: panel.isPressed && panel.pressedDestination === index ? Theme.brandGreen : Theme.patchLabel
                }
            }
        }
    }

    Flickable {
        id: grid
        objectName: "patchGrid"
        x: gear.width
        y: gear.height
        width: panel.width - gear.width - 16
        height: panel.height - gear.height - 16
        contentWidth: panel.gridSize * panel.destinations.length
        contentHeight: panel.gridSize * panel.sources.length
        boundsBehavior: Flickable.StopAtBounds
        pressDelay: 50
        clip: true

        Rectangle {
            width: Math.max(grid.width, grid.contentWidth)
            height: Math.max(grid.height, grid.contentHeight)
            color: Theme.patchGrid
        }

        MouseArea {
            objectName: "patchGridArea"
            width: grid.contentWidth
            height: grid.contentHeight
            function cellAt(x, y) {
                return { destination: Math.floor(x / panel.gridSize), source: Math.floor(y / panel.gridSize) }
            }
            onPressed: {
                var cell = cellAt(mouse.x, mouse.y)
                panel.pressedSource = cell.source
                panel.pressedDestination = cell.destination
                panel.pressedParameter = panel.parameterFromDestination(cell.destination)
                panel.isPressed = true
            }
            onPositionChanged: {
                if (!panel.isPressed)
                    return
                var cell = cellAt(mouse.x, mouse.y)
                if (cell.source !== panel.pressedSource || cell.destination !== panel.pressedDestination)
                    panel.isPressed = false
            }
            onCanceled: panel.isPressed = false
            onReleased: {
                if (!panel.isPressed)
                    return
                var p = panel.pressedParameter
                var source = panel.sources[panel.pressedSource]
                if (p) {
                    if (p.isBool())
                        p.value = !p.value
                    else if (p.value === source)
                        p.value = 0
                    else
                        p.value = source
                }
                panel.isPressed = false
            }
        }
    }

    Canvas {
        id: canvas
        objectName: "patchCanvas"
        x: grid.x
        y: grid.y
        width: grid.width
        height: grid.height
        readonly property var trigger: [panel.patchingType, grid.contentX, grid.contentY, panel.valueStamp,
                                        panel.isPressed, panel.pressedSource, panel.pressedDestination, width, height]
        onTriggerChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            var g = panel.gridSize
            ctx.clearRect(0, 0, width, height)
            var ox = grid.contentX % g, oy = grid.contentY % g
            ctx.strokeStyle = Theme.patchGridLine
            ctx.lineWidth = 1.5
            ctx.beginPath()
            for (var i = 0; i < width / g; ++i) {
                var lx = g / 2 - 0.75 + i * g - ox
                ctx.moveTo(lx, 0); ctx.lineTo(lx, height)
            }
            for (var j = 0; j < height / g; ++j) {
                var ly = g / 2 - 0.75 + j * g - oy
                ctx.moveTo(0, ly); ctx.lineTo(width, ly)
            }
            ctx.stroke()

            var firstColumn = Math.floor(grid.contentX / g), firstRow = Math.floor(grid.contentY / g)
            var pressedCell = null
            function patch(cx, cy, colour) {
                ctx.strokeStyle = colour
                ctx.fillStyle = colour
                ctx.lineWidth = 4.5
                ctx.beginPath()
                ctx.moveTo(cx, 0); ctx.lineTo(cx, cy); ctx.lineTo(0, cy)
                ctx.stroke()
                ctx.beginPath()
                ctx.arc(cx, cy, g / 4, 0, 2 * Math.PI)
                ctx.fill()
            }
            for (var k = firstColumn; k < panel.destinations.length; ++k) {
                var p = panel.parameterFromDestination(k)
                if (!p)
                    continue
                var cx = g / 2 - 2.25 + (k - firstColumn) * g - ox
                if (cx > width + g)
                    break
                for (var l = firstRow; l < panel.sources.length; ++l) {
                    var cy = g / 2 - 2.25 + (l - firstRow) * g - oy
                    if (cy > height + g)
                        break
                    if (panel.isPressed && k === panel.pressedDestination && l === panel.pressedSource) {
                        pressedCell = [cx, cy]
                        continue
                    }
                    if (panel.isPatched(p, panel.sources[l]))
                        patch(cx, cy, Theme.patchMark)
                }
            }
            if (pressedCell)
                patch(pressedCell[0], pressedCell[1], Theme.brandGreen)
        }
    }
}
