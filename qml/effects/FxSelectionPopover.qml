import QtQuick 2.15
import controls 1.0
import theme 1.0
import "FxFamilies.js" as FxFamilies

// The effect types an FX return can take, opened by id (fxSelectionPopover)
// from the views that show a return: "None", then the types 2 to 25 in
// their families ("Generic" is never offered). A choice writes the return's
// type id, which sends it and, 200 ms later, the new type's values. Up and
// Down move through the entries in their order, Return chooses, Escape
// closes.
PointyPopover {
    id: popover
    objectName: "fxSelectionPopover"

    property int fxIndex: 0
    property var device: null
    readonly property var fxModel: device ? device.fxParameterModel : null
    readonly property var typeParameter: (device && device.parameterModel) ? device.parameterModel.fxTypeid(fxIndex) : null
    readonly property int currentType: typeParameter ? Number(typeParameter.value) : 0
    // Entry 0 is "None", entry i of at least 1 the type i + 1.
    readonly property int entryCount: fxModel ? fxModel.numberOfFxTypes() + 1 : 0
    property int highlightedEntry: 0
    // The item the list was opened from; it takes the keys back on closing,
    // so the view around it goes on answering them.
    property var opener: null
    onShownChanged: if (!shown && opener) opener.forceActiveFocus()

    readonly property real titleHeight: 40
    readonly property real cellWidth: 212
    readonly property real cellHeight: 34
    readonly property real familyTitleHeight: 24
    readonly property real margin: Theme.spacingNormal

    function typeOfEntry(entry) { return entry === 0 ? 0 : entry + 1 }
    function entryOfType(type) { return (type >= 2 && type < entryCount + 1) ? type - 1 : 0 }

    // Opens the list for FX return fx, pointing at item: below it when there
    // is more room there, above it otherwise.
    function openFor(fx, item) {
        fxIndex = fx
        opener = item
        var top = item.mapToItem(popover, item.width / 2, 0)
        var roomBelow = popover.height - top.y - item.height
        if (roomBelow >= popoverHeight + pointerLength + edgeMargin || roomBelow >= top.y) {
            pointDirection = "Top"
            pointLocation = Qt.point(top.x, top.y + item.height)
        } else {
            pointDirection = "Bottom"
            pointLocation = Qt.point(top.x, top.y)
        }
        highlightedEntry = entryOfType(currentType)
        shown = true
    }
    // The keyboard the popover holds is its list's: Up, Down and Return.
    function focusFirst() {
        if (!shown || !activeFocus)
            return
        placing = false
        keyHandler.forceActiveFocus()
    }

    // The type id is written only when it changes, so choosing the type the
    // return holds sends nothing.
    function choose(type) {
        shown = false
        if (!typeParameter)
            return
        typeParameter.value = type
        showFirstRow(type)
    }
    // The readout follows the type id written, which has no value text of
    // its own: it shows the new type's first row instead.
    function showFirstRow(type) {
        var readout = device ? device.readoutViewModel : null
        if (!readout || !fxModel || readout.lastChangedParameter !== typeParameter)
            return
        var rows = fxModel.numberOfFxParametersForType(type)
        for (var row = 1; row < rows; ++row) {
            var parameter = fxModel.parameterAt(fxIndex, type, row)
            if (parameter && !_parameterFormatter.isHiddenParameter(parameter)) {
                readout.setCurrentParameter(parameter, true)
                return
            }
        }
    }

    popoverWidth: 3 * cellWidth + 4 * margin
    // The reverbs' column is the tallest: a title and nine entries.
    popoverHeight: titleHeight + cellHeight + 3 * margin + familyTitleHeight + 9 * cellHeight

    Item {
        id: keyHandler
        parent: popover.layoutGuide
        anchors.fill: parent
        Keys.onUpPressed: popover.highlightedEntry = Math.max(0, popover.highlightedEntry - 1)
        Keys.onDownPressed: popover.highlightedEntry = Math.min(popover.entryCount - 1, popover.highlightedEntry + 1)
        Keys.onReturnPressed: popover.choose(popover.typeOfEntry(popover.highlightedEntry))
        Keys.onEnterPressed: popover.choose(popover.typeOfEntry(popover.highlightedEntry))
        Keys.onEscapePressed: popover.shown = false
    }

    Rectangle {
        parent: popover.layoutGuide
        width: parent.width
        height: popover.titleHeight
        color: Theme.separatorLight
        Text {
            objectName: "fxSelectionTitle"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.spacingLarge
            text: "Effect for FX" + (popover.fxIndex + 1)
            color: Theme.ink
            font.pixelSize: Theme.fontLarge
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: Theme.hairline; color: Theme.popoverSeparator }
    }

    // One entry (its type is the repeater's model data): the type's colour,
    // picture and name; the type the return holds is tinted and ticked, the
    // keyboard's entry lit.
    Component {
        id: cellComponent
        Rectangle {
            id: cell
            readonly property int type: modelData
            readonly property string hex: popover.fxModel ? popover.fxModel.colorForFxType(type) : "999999"
            readonly property bool current: type === popover.currentType
            objectName: "fxTypeCell_" + type
            width: popover.cellWidth
            height: popover.cellHeight
            radius: Theme.radiusSmall
            color: current ? Theme.fxTint(hex)
                   : (area.pressed || popover.entryOfType(type) === popover.highlightedEntry) ? Theme.fxPopoverHighlight
                   : Theme.transparent
            Rectangle {
                x: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.borderThick
                height: parent.height - 2 * Theme.spacingNormal
                radius: Theme.radiusSmall
                color: Theme.fxColour(cell.hex)
            }
            Image {
                id: picture
                x: Theme.spacingLarge + Theme.spacingTiny
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: FxFamilies.picture(cell.type, true)
                sourceSize: Qt.size(96, 96)
                smooth: true
            }
            Text {
                textFormat: Text.PlainText
                anchors.left: picture.right
                anchors.leftMargin: Theme.spacingNormal
                anchors.right: tick.left
                anchors.verticalCenter: parent.verticalCenter
                text: popover.fxModel ? popover.fxModel.nameForFxType(cell.type) : ""
                color: Theme.ink
                font.pixelSize: Theme.fontMedium
                elide: Text.ElideRight
            }
            Text {
                id: tick
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingNormal
                anchors.verticalCenter: parent.verticalCenter
                text: cell.current ? "\u2713" : ""
                color: Theme.ink
                font.pixelSize: Theme.fontLarge
            }
            MouseArea {
                id: area
                anchors.fill: parent
                onClicked: popover.choose(cell.type)
            }
        }
    }
    // A family's title over its entries.
    component FamilyColumn: Column {
        property string title: ""
        property var types: []
        width: popover.cellWidth
        Text {
            textFormat: Text.PlainText
            height: popover.familyTitleHeight
            x: Theme.spacingSmall
            text: parent.title.toUpperCase()
            color: Theme.fxPopoverHeader
            font.pixelSize: Theme.fontSmall
            font.bold: true
            font.letterSpacing: 1
            verticalAlignment: Text.AlignVCenter
        }
        Repeater {
            model: parent.types
            delegate: cellComponent
        }
    }

    Item {
        parent: popover.layoutGuide
        y: popover.titleHeight + popover.margin
        x: popover.margin
        width: parent.width - 2 * popover.margin
        height: parent.height - y - popover.margin

        Repeater {
            model: [0]
            delegate: cellComponent
        }
        Row {
            y: popover.cellHeight + popover.margin
            spacing: popover.margin
            FamilyColumn { title: "Reverb"; types: FxFamilies.typesOf("reverb") }
            Column {
                spacing: popover.margin
                FamilyColumn { title: "Delay"; types: FxFamilies.typesOf("delay") }
                FamilyColumn { title: "Filter"; types: FxFamilies.typesOf("filter") }
            }
            FamilyColumn { title: "Modulation"; types: FxFamilies.typesOf("modulation") }
        }
    }
}
