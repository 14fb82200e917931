import QtQuick 2.15
import RootPresenter 1.0
import devices 1.0
import theme 1.0

// The selection column at the right edge: the mute groups, the mix shown,
// the view groups and the masters mode, each opening its selector with a
// press (and choosing with a drag and release over the selector).
Rectangle {
    id: column
    objectName: "mixSelectionView"

    property var mixSelector: null
    property var muteGroupSelector: null
    property var viewGroupSelector: null
    property var mastersSelector: null

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var parameterModel: device ? device.parameterModel : null
    readonly property var layout: presenter ? presenter.channelLayout : null
    readonly property var master: presenter ? presenter.masterChannel : null
    readonly property bool isMastersMode: layout !== null && layout.isMastersMode
    readonly property int muteCount: channelModel ? channelModel.numberOfMuteGroups() : 0
    readonly property int viewCount: channelModel ? channelModel.numberOfViewGroups() : 0
    readonly property bool showsMute: !_accessLimits.muteGroups().enabled && !WindowValues.showPhoneUI && muteCount > 0
    readonly property bool showsView: !_accessLimits.viewGroups().enabled
    readonly property bool viewLabelsHidden: master !== null && (master.isMatrix() || master.isVca() || master.isSubgroup())
    readonly property bool showsMasters: !_accessLimits.mastersView().enabled && !WindowValues.showPhoneUI
    readonly property var masterKinds: {
        var all = [[0, "LR", 15], [1, "AUX", 6], [2, "FX", 3], [3, "SUB", 5], [4, "VCA", 7], [5, "MTX", 8]]
        if (!channelModel)
            return []
        return all.filter(function (k) { return k[0] === 0 || channelModel.numberOfChannelsForType(k[2]) > 0 })
    }
    // Heights shared by cell count.
    readonly property real headerHeight: 16
    readonly property int cellCount: (showsMute ? muteCount : 0) + 2 + (showsView ? viewCount + 2 : 0)
                                     + (showsMasters ? masterKinds.length : 0)
    readonly property int headerCount: (showsMute ? 1 : 0) + 1 + (showsView ? 1 : 0) + (showsMasters ? 1 : 0)
    readonly property real cellHeight: Math.max(14, Math.min(34, (height - 56 - headerCount * (headerHeight + 6)) / cellCount))

    color: Theme.selectionColumn

    function closeSelectors(except) {
        var all = [mixSelector, muteGroupSelector, viewGroupSelector, mastersSelector]
        for (var i = 0; i < all.length; ++i) {
            if (all[i] && all[i] !== except)
                all[i].close()
        }
    }

    component Header: Text {
        textFormat: Text.PlainText
        width: column.width
        height: column.headerHeight
        color: Theme.selectionHeader
        font.pixelSize: Theme.fontTiny + 1
        font.bold: true
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.fontTiny - 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    component Cell: Rectangle {
        property string text: ""
        property bool lit: false
        property color litColor: Theme.selectionCellOn
        x: 4
        width: column.width - 8
        height: column.cellHeight - 2
        radius: Theme.radiusSmall
        color: lit ? litColor : Theme.selectionCell
        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: Theme.spacingTiny
            text: parent.text
            color: parent.lit ? _tolvanUtils.optimumTextColor(parent.litColor) : Theme.selectionCellText
            font.pixelSize: Theme.fontSmall
            font.bold: true
            fontSizeMode: Text.Fit
            minimumPixelSize: Theme.fontTiny - 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    Rectangle { width: Theme.hairline; height: parent.height; color: Theme.black }

    Column {
        id: sections
        y: 4
        width: parent.width
        spacing: Theme.selectionSectionSpacing

        // ---- Mute groups ----
        Item {
            id: muteSection
            objectName: "muteSection"
            visible: column.showsMute
            width: column.width
            height: muteColumn.height
            Column {
                id: muteColumn
                width: parent.width
                spacing: Theme.spacingTiny
                Header { text: "MUTE" }
                Repeater {
                    model: column.showsMute ? column.muteCount : 0
                    Cell {
                        readonly property var group: column.channelModel.muteGroup(index)
                        readonly property var enable: column.parameterModel.mutegroupEnable(index)
                        objectName: "muteCell" + (index + 1)
                        text: group && group.explicitUserName !== "" ? group.explicitUserName : String(index + 1)
                        lit: enable !== null && enable.value === true
                        litColor: Theme.selectionMuteOn
                    }
                }
            }
            MixSelectorStripMouseArea {
                objectName: "muteSectionArea"
                anchors.fill: parent
                selector: column.muteGroupSelector
                onOpening: {
                    column.closeSelectors(selector)
                    if (selector)
                        selector.anchorY = muteSection.mapToItem(selector, 0, muteSection.height / 2).y
                }
            }
        }

        // ---- The mix shown ----
        Item {
            id: mixSection
            objectName: "mixSection"
            width: column.width
            height: mixColumn.height
            Column {
                id: mixColumn
                width: parent.width
                spacing: Theme.spacingTiny
                Header { text: "MIX" }
                Rectangle {
                    objectName: "mixCell"
                    x: 4
                    width: column.width - 8
                    height: 2 * column.cellHeight
                    radius: Theme.radiusSmall
                    readonly property var colourIndex: column.master ? column.master.colorIndexParameter() : null
                    color: {
                        if (colourIndex)
                            colourIndex.value
                        return column.master && !column.isMastersMode ? column.master.getBackgroundColor() : Theme.selectionCell
                    }
                    border.width: Theme.hairline
                    border.color: Theme.black
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 4
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: column.isMastersMode ? "ALL" : column.master ? column.master.shortName : ""
                            color: _tolvanUtils.optimumTextColor(parent.parent.color)
                            font.pixelSize: Theme.fontNormal
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Theme.fontTiny
                            horizontalAlignment: Text.AlignHCenter
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            visible: !column.isMastersMode && column.master !== null
                            text: column.master ? column.master.name : ""
                            color: _tolvanUtils.optimumTextColor(parent.parent.color)
                            font.pixelSize: Theme.fontTiny
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            MixSelectorStripMouseArea {
                objectName: "mixSectionArea"
                anchors.fill: parent
                selector: column.mixSelector
                onOpening: {
                    column.closeSelectors(selector)
                    if (column.isMastersMode && column.layout)
                        column.layout.isMastersMode = false
                }
            }
        }

        // ---- View groups ----
        Item {
            id: viewSection
            objectName: "viewSection"
            visible: column.showsView
            width: column.width
            height: viewColumn.height
            Column {
                id: viewColumn
                width: parent.width
                spacing: Theme.spacingTiny
                Header { text: "VIEW" }
                Cell {
                    objectName: "viewCellAll"
                    text: column.viewLabelsHidden ? "" : "All"
                    lit: !column.viewLabelsHidden && column.layout !== null && column.layout.isAllViewGroupsMode && !column.layout.isMembersOnlyMode
                }
                Cell {
                    objectName: "viewCellAuto"
                    text: column.viewLabelsHidden ? "" : "Auto"
                    lit: !column.viewLabelsHidden && column.layout !== null && column.layout.isMembersOnlyMode
                }
                Repeater {
                    model: column.showsView ? column.viewCount : 0
                    Cell {
                        readonly property var group: column.channelModel.viewGroup(index)
                        readonly property string letter: String.fromCharCode(65 + index)
                        objectName: "viewCell" + letter
                        text: column.viewLabelsHidden ? "" : group && group.explicitUserName !== "" ? group.explicitUserName : letter
                        lit: !column.viewLabelsHidden && column.layout !== null && column.layout.selectedViewGroups.indexOf(index) >= 0
                        litColor: Theme.viewGroupOn
                    }
                }
            }
            MixSelectorStripMouseArea {
                objectName: "viewSectionArea"
                anchors.fill: parent
                selector: column.viewGroupSelector
                onOpening: {
                    column.closeSelectors(selector)
                    if (selector)
                        selector.anchorY = viewSection.mapToItem(selector, 0, viewSection.height / 2).y
                }
            }
        }

        // ---- Masters mode ----
        Item {
            id: mastersSection
            objectName: "mastersSection"
            visible: column.showsMasters
            width: column.width
            height: mastersColumn.height
            Column {
                id: mastersColumn
                width: parent.width
                spacing: Theme.spacingTiny
                Header { text: "MASTERS" }
                Repeater {
                    model: column.showsMasters ? column.masterKinds : []
                    Cell {
                        objectName: "mastersCell" + modelData[1]
                        text: modelData[1]
                        lit: column.isMastersMode && column.layout !== null
                             && (column.layout.isAllMasters || column.layout.selectedMasters.indexOf(modelData[0]) >= 0)
                    }
                }
            }
            MixSelectorStripMouseArea {
                objectName: "mastersSectionArea"
                anchors.fill: parent
                selector: column.mastersSelector
                onOpening: {
                    column.closeSelectors(selector)
                    if (column.layout)
                        column.layout.isMastersMode = true
                    _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
                    if (selector)
                        selector.anchorY = mastersSection.mapToItem(selector, 0, mastersSection.height / 2).y
                }
            }
        }
    }

    // The mixer this is, with its connection state.
    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.selectionSectionSpacing
        x: 2
        width: parent.width - 4
        spacing: Theme.stripInset
        Text {
            objectName: "currentDeviceName"
            textFormat: Text.PlainText
            width: parent.width
            text: column.device ? column.device.name : ""
            color: Theme.selectionHeader
            font.pixelSize: Theme.fontTiny
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
        ConnectionDot {
            objectName: "mixSelectionDot"
            device: column.device
            anchors.horizontalCenter: parent.horizontalCenter
            size: 10
        }
    }
}
