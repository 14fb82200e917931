import QtQuick 2.15
import FxPageModel 1.0
import Preset 1.0
import controls 1.0
import theme 1.0

// The effects rack: one tab per FX return of the current mixer, and the
// selected return's effect: its type (changed through the type list), its
// presets and tap buttons, and its rows in at most two pages. Left and Right
// switch returns, Page Up and Page Down turn the page.
FocusScope {
    id: view
    objectName: "effectsView"

    property var device: null
    property int fxIndex: 0
    readonly property int fxCount: (device && device.channelModel) ? device.channelModel.numberOfFxReturns() : 0
    onFxCountChanged: if (fxIndex >= fxCount) fxIndex = 0

    readonly property alias pageModel: pageModel
    readonly property alias current: current

    // Rows per page: as many as the rows area holds, in one or two columns
    // (the page model takes at least eight).
    readonly property int columns: rowsArea.width >= 720 ? 2 : 1
    readonly property real rowHeight: Theme.fxRowHeight
    readonly property real rowSpacing: Theme.spacingLarge
    readonly property int rowsPerColumn: Math.max(1, Math.floor((rowsArea.height + rowSpacing) / (rowHeight + rowSpacing)))
    property int rowsPerPage: columns * rowsPerColumn

    focus: true
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()

    Keys.onLeftPressed: if (fxCount > 0) fxIndex = (fxIndex + fxCount - 1) % fxCount
    Keys.onRightPressed: if (fxCount > 0) fxIndex = (fxIndex + 1) % fxCount
    Keys.onPressed: {
        if (event.key === Qt.Key_PageDown) {
            pageModel.page = pageModel.page + 1
            event.accepted = true
        } else if (event.key === Qt.Key_PageUp) {
            pageModel.page = pageModel.page - 1
            event.accepted = true
        }
    }

    FxReturnState {
        id: current
        fxIndex: view.fxIndex
        device: view.device
    }
    FxPageModel {
        id: pageModel
        fxModel: view.device ? view.device.fxParameterModel : null
        fxIndex: view.fxIndex
        rowsPerPage: view.rowsPerPage
    }

    function openTypeList(item) {
        fxSelectionPopover.openFor(fxIndex, item)
    }
    function openPresets(item) {
        presetPopover.type = Preset.PresetTypeFX
        presetPopover.channel = device.channelModel.fxreturn(fxIndex)
        presetPopover.pointDirection = "Top"
        presetPopover.pointLocation = item.mapToItem(presetPopover, item.width / 2, item.height)
        presetPopover.shown = true
    }

    // A press on the free area gives the keys back to the view.
    MouseArea {
        anchors.fill: parent
        onPressed: {
            view.forceActiveFocus()
            mouse.accepted = false
        }
    }

    // ---- The FX returns ----
    Row {
        id: tabs
        objectName: "fxTabs"
        x: Theme.spacingLarge
        y: Theme.spacingLarge
        spacing: Theme.spacingNormal
        readonly property real tabWidth: view.fxCount > 0
            ? Math.min(170, (view.width - 2 * x - (view.fxCount - 1) * spacing) / view.fxCount) : 0
        Repeater {
            model: view.fxCount
            FxReturnTab {
                width: tabs.tabWidth
                height: 52
                fxIndex: index
                device: view.device
                selected: index === view.fxIndex
                onClicked: {
                    view.fxIndex = index
                    view.forceActiveFocus()
                }
            }
        }
    }

    // ---- The selected return's rack ----
    Rectangle {
        id: rack
        objectName: "fxRack"
        x: Theme.spacingLarge
        anchors.top: tabs.bottom
        anchors.topMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingLarge
        width: parent.width - 2 * x
        radius: Theme.radiusLarge
        color: Theme.fxRackPanel
        border.width: Theme.borderNormal
        border.color: Theme.black
        clip: true

        // Header: the type's colour and picture, the type (a button that
        // opens the type list), the tap buttons and the presets.
        Rectangle {
            id: header
            x: rack.border.width
            y: rack.border.width
            width: parent.width - 2 * x
            height: 64
            radius: Theme.radiusNormal
            color: Theme.fxRackHeader
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: current.tint
            }
            Rectangle {
                width: parent.width
                height: Theme.borderThick
                anchors.bottom: parent.bottom
                color: current.colour
            }
            Image {
                id: headerPicture
                x: Theme.spacingHuge
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                source: current.picture
                sourceSize: Qt.size(96, 96)
                smooth: true
            }
            StandardButton {
                id: typeButton
                objectName: "fxTypeButton"
                anchors.left: headerPicture.right
                anchors.leftMargin: Theme.spacingLarge
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(300, Math.max(180, header.width - 2 * Theme.spacingHuge - headerPicture.width
                                                    - headerButtons.width - Theme.spacingHuge))
                height: 40
                darkStyle: true
                hasDisclosure: true
                textScale: 0.75
                text: current.typeName
                onClicked: view.openTypeList(typeButton)
            }
            Row {
                id: headerButtons
                objectName: "fxHeaderButtons"
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingHuge
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingNormal
                FxTapButton {
                    objectName: "fxTap1"
                    visible: pageModel.tapLabel1 !== ""
                    parameter: pageModel.tapParameter1
                    label: pageModel.tapLabel1
                    selectedColor: current.colour
                    normalColor: Theme.fxTapIdle
                    width: 72
                    height: 40
                }
                FxTapButton {
                    objectName: "fxTap2"
                    visible: pageModel.tapLabel2 !== ""
                    parameter: pageModel.tapParameter2
                    label: pageModel.tapLabel2
                    selectedColor: current.colour
                    normalColor: Theme.fxTapIdle
                    width: 72
                    height: 40
                }
                Item { width: Theme.spacingNormal; height: 1; visible: presetsButton.visible }
                StandardButton {
                    id: presetsButton
                    objectName: "fxPresetsButton"
                    visible: !_accessLimits.presets().enabled
                    width: 110
                    height: 40
                    darkStyle: true
                    textScale: 0.75
                    text: "Presets"
                    onClicked: view.openPresets(presetsButton)
                }
            }
        }

        // The rows of the page, down the first column, then the second.
        Item {
            id: rowsArea
            objectName: "fxRowsArea"
            anchors.top: header.bottom
            anchors.topMargin: Theme.spacingHuge
            anchors.bottom: footer.top
            anchors.bottomMargin: Theme.spacingNormal
            x: Theme.spacingHuge
            width: parent.width - 2 * x

            Grid {
                id: grid
                objectName: "fxRows"
                visible: pageModel.count > 0
                flow: Grid.TopToBottom
                columns: view.columns
                rows: Math.max(1, Math.ceil(pageModel.count / view.columns))
                columnSpacing: 2 * Theme.spacingHuge
                // Few rows spread out a little; a full page keeps the
                // spacing it was counted with.
                rowSpacing: rows > 1 ? Math.max(view.rowSpacing, Math.min(view.rowHeight,
                                                    (rowsArea.height - rows * view.rowHeight) / (rows - 1)))
                                     : view.rowSpacing
                readonly property real columnWidth: Math.min(560, (rowsArea.width - (view.columns - 1) * columnSpacing) / view.columns)
                anchors.horizontalCenter: parent.horizontalCenter
                Repeater {
                    model: pageModel
                    FxParameterRow {
                        objectName: "fxRow_" + model.row
                        width: grid.columnWidth
                        height: view.rowHeight
                        parameter: model.parameter
                        name: model.name
                        control: model.control
                        taper: model.taper
                        buttonNames: model.buttonNames
                        buttonValues: model.buttonValues
                        fillColor: current.colour
                    }
                }
            }

            // No effect on this return: say so, and offer the list.
            Column {
                objectName: "fxEmpty"
                visible: pageModel.count === 0
                anchors.centerIn: parent
                width: Math.min(parent.width, 420)
                spacing: Theme.spacingLarge
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64
                    height: 64
                    source: "qrc:/images/rack_icons/fx_none.png"
                    sourceSize: Qt.size(96, 96)
                    opacity: 0.8
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: current.fxType === 0 ? "No effect on " + current.label : current.typeName
                    color: Theme.textOnDark
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    width: parent.width
                    text: "Choose a reverb, delay, modulation or filter effect for this return."
                    color: Theme.textOnDarkMuted
                    font.pixelSize: Theme.fontMedium
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                StandardButton {
                    id: chooseButton
                    objectName: "fxChooseButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    text: "Choose Effect"
                    textScale: 0.6
                    selected: true
                    onClicked: view.openTypeList(chooseButton)
                }
            }
        }

        // The page switch, shown when the effect has a second page; its
        // place is kept either way, so the rows' room never depends on it.
        Item {
            id: footer
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.spacingLarge
            width: parent.width
            height: WindowValues.gButtonHeight
            HorizontalButtonGroup {
                objectName: "fxPager"
                visible: pageModel.pageCount > 1
                anchors.horizontalCenter: parent.horizontalCenter
                width: 240
                darkStyle: true
                textScale: 0.7
                buttonNames: ["Page 1", "Page 2"]
                selection: pageModel.page
                onSelectedButtonAtIndex: pageModel.page = newIndex
            }
        }
    }
}
