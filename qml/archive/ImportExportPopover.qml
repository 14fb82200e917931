import QtQuick 2.15
import ImportExportPresenter 1.0
import controls 1.0
import theme 1.0

// The one selection popover of every import and export: the rows of the
// presenter with their pictures, each ticked or not, the description and the
// archive's name (exports), the choice to empty both libraries first
// (imports), and the button that starts the exchange. Shown while the
// presenter says so; an export goes on in the folder dialog (ExportDialog),
// whose answer comes back to pickedLocation.
Alert {
    id: popover
    objectName: "importExportPopover"

    // Positions in the presenter's labels of the ticked rows.
    property var selections: []
    property bool clearAll: false
    // What the last export call returned: the archive in the work folder,
    // kept while the selection and the texts stay as they were.
    property string tempLocation: ""
    // The library items of the export list: an export empties the
    // presenter's list, and a cancelled folder dialog may be followed by
    // another "Export".
    property var listedItems: []
    property bool refilling: false
    readonly property bool onlySelectOne: _importExportPresenter.type === ImportExportPresenter.Audio
    readonly property int rowHeight: Theme.archiveRowHeight
    readonly property int headerHeight: Theme.archiveHeaderHeight
    readonly property bool isRunningOnDesktopOS: _tolvanUtils.isRunningOnDesktopOS()

    readonly property bool isImport: _importExportPresenter.isImport
    readonly property bool isAudio: _importExportPresenter.type === ImportExportPresenter.Audio
    readonly property bool hasName: !isImport && !isAudio
    // The presenter's rows (text, picture, header or not): one new list per
    // change, read anew at every opening; each row is read only when drawn.
    readonly property var rows: _importExportPresenter.rowModel

    shown: _importExportPresenter.shown
    popoverWidth: Theme.archivePopoverWidth
    popoverHeight: height * 0.9
    z: 97

    function isSelected(index) { return selections.indexOf(index) >= 0 }

    function selectAll() { selections = rows.itemPositions() }
    function deselectAll() { selections = [] }
    function toggle(index) {
        if (index < 0 || index >= rows.count || rows.isHeader(index))
            return
        var list = selections.slice()
        var at = list.indexOf(index)
        if (at >= 0)
            list.splice(at, 1)
        else if (onlySelectOne)
            list = [index]
        else
            list.push(index)
        selections = list
    }

    function countText() {
        var count = selections.length
        if (count === 0)
            return "No " + _importExportPresenter.pluralUnitTextForCurrentType() + " Selected"
        if (count === 1)
            return "1 " + _importExportPresenter.singularUnitTextForCurrentType() + " Selected"
        return count + " " + _importExportPresenter.pluralUnitTextForCurrentType() + " Selected"
    }

    // A picture text as a source: URL texts as they are, a bare path as a
    // file URL (each part encoded, so "#" and "%" stay part of the name).
    function pictureSource(text) {
        if (!text)
            return ""
        if (text.indexOf("file:/") === 0 || text.indexOf("qrc:/") === 0)
            return text
        var parts = text.split("/")
        for (var i = 0; i < parts.length; ++i)
            parts[i] = encodeURIComponent(parts[i])
        return "file://" + (text.charAt(0) === "/" ? "" : "/") + parts.join("/")
    }

    // A file name keeps no folder separator.
    function plainName(text) { return text.replace(/[\/\\]/g, "-") }

    function proceed() {
        if (!_importExportPresenter.shown || selections.length === 0)
            return
        if (isImport) {
            // The presenter empties the libraries only once every chosen row
            // has come in.
            _importExportPresenter.proceedToImportWithIndexes(selections, clearAll)
            _importExportPresenter.hide()
            return
        }
        if (isAudio)
            return
        if (tempLocation !== "") {
            // Written already for this selection; the folder dialog was
            // cancelled.
            openExportDialog()
            return
        }
        if (listedItems.length > 0)
            refillList()
        listedItems = itemsOfList()
        // Written on a thread of its own; exportWritten brings the archive.
        _importExportPresenter.exportInBackground(selections, descriptionField.text, nameField.text)
    }
    function archiveWritten(archive) {
        if (archive === "") {
            // The presenter has said why in the result text.
            _importExportPresenter.hide()
            return
        }
        // Set after the change handlers of the texts, so it stays.
        tempLocation = archive
        openExportDialog()
    }
    Connections {
        target: _importExportPresenter
        function onExportWritten(archive) { popover.archiveWritten(archive) }
    }

    function presetTypeOf(type) { return type - ImportExportPresenter.FirstPresetType }
    function itemsOfList() {
        var type = _importExportPresenter.type
        var items = []
        var indexes = []
        if (type === ImportExportPresenter.Shows) {
            indexes = _importExportPresenter.getShowIndices()
            for (var i = 0; i < indexes.length; ++i)
                items.push(_showDatabase.showAtIndex(indexes[i]))
        } else if (type >= ImportExportPresenter.FirstPresetType && type <= ImportExportPresenter.LastPresetType) {
            indexes = _importExportPresenter.getPresetIndices()
            for (var j = 0; j < indexes.length; ++j)
                items.push(_userPresetDatabase.presetAtTypeAndIndex(presetTypeOf(type), indexes[j]))
        }
        return items
    }
    function refillList() {
        refilling = true
        var shows = _importExportPresenter.type === ImportExportPresenter.Shows
        for (var i = 0; i < listedItems.length; ++i) {
            if (shows)
                _importExportPresenter.addShow(listedItems[i])
            else
                _importExportPresenter.addPreset(listedItems[i])
        }
        refilling = false
    }

    // The folder dialog's answer; a cancelled dialog leaves the popover open
    // and the archive where it was written.
    function pickedLocation(folder) {
        _importExportPresenter.moveFromTo(tempLocation, folder.toString())
        tempLocation = ""
        _importExportPresenter.hide()
    }

    onShownChanged: {
        tempLocation = ""
        listedItems = []
        if (shown) {
            clearAll = false
            descriptionField.text = ""
            nameField.text = plainName(_importExportPresenter.defaultFileNameForCurrentType())
            rowList.positionViewAtBeginning()
            rowsReset()
        } else {
            selections = []
        }
    }
    onSelectionsChanged: tempLocation = ""
    function rowsReset() {
        if (refilling)
            return
        if (shown && !onlySelectOne)
            selectAll()
        else
            selections = []
    }
    Connections {
        target: popover.rows
        function onModelReset() { popover.rowsReset() }
    }

    // The folder dialog of exports (a view test without the desktop's own
    // dialogs sets none).
    property url exportDialogSource: "qrc:/qml/archive/ExportDialog.qml"
    function openExportDialog() {
        if (exportDialogLoader.status === Loader.Ready)
            exportDialogLoader.item.openInDocuments()
    }
    Loader {
        id: exportDialogLoader
        active: popover.isRunningOnDesktopOS
        source: popover.exportDialogSource
        onLoaded: item.delegate = popover
    }

    Item {
        id: content
        parent: popover.layoutGuide
        anchors.fill: parent
        anchors.margins: Theme.spacingHuge

        Text {
            id: header
            objectName: "importExportHeader"
            textFormat: Text.PlainText
            width: parent.width
            text: _importExportPresenter.headerText
            font.pixelSize: Theme.fontTitle
            font.bold: true
            color: Theme.ink
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        Column {
            id: boxes
            anchors.top: header.bottom
            anchors.topMargin: Theme.spacingLarge
            width: parent.width
            spacing: Theme.spacingNormal

            Rectangle {
                objectName: "importExportDescriptionBox"
                visible: !popover.isAudio
                width: parent.width
                height: visible ? descriptionRow.height + 2 * Theme.spacingNormal : 0
                radius: Theme.radiusLarge
                color: Theme.archiveBox

                Item {
                    id: descriptionRow
                    x: Theme.spacingLarge
                    y: Theme.spacingNormal
                    width: parent.width - 2 * Theme.spacingLarge
                    height: popover.isImport ? Math.max(descriptionText.implicitHeight, descriptionLabel.height)
                                             : descriptionField.height

                    Text {
                        id: descriptionLabel
                        width: Theme.archiveLabelWidth
                        height: popover.isImport ? implicitHeight : descriptionField.height
                        verticalAlignment: Text.AlignVCenter
                        text: "Description:"
                        font.pixelSize: Theme.fontMedium
                        color: Theme.archiveBoxLabel
                    }
                    MouseAwareTextField {
                        id: descriptionField
                        objectName: "importExportDescriptionField"
                        visible: !popover.isImport
                        anchors.left: descriptionLabel.right
                        anchors.right: parent.right
                        placeholderText: "What this archive holds"
                        inputMethodHints: Qt.ImhNoPredictiveText
                        onTextChanged: popover.tempLocation = ""
                        onActiveFocusChanged: if (activeFocus) selectAll()
                        onVisibleChanged: if (!visible) focus = false
                    }
                    Text {
                        id: descriptionText
                        objectName: "importExportDescriptionText"
                        textFormat: Text.PlainText
                        visible: popover.isImport
                        anchors.left: descriptionLabel.right
                        anchors.right: parent.right
                        text: _importExportPresenter.importDescription !== "" ? _importExportPresenter.importDescription
                                                                               : "No description"
                        color: _importExportPresenter.importDescription !== "" ? Theme.ink : Theme.inkMuted
                        font.pixelSize: Theme.fontMedium
                        font.italic: _importExportPresenter.importDescription === ""
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                    }
                }
            }

            Rectangle {
                objectName: "importExportNameBox"
                visible: popover.hasName
                width: parent.width
                height: visible ? nameField.height + 2 * Theme.spacingNormal : 0
                radius: Theme.radiusLarge
                color: Theme.archiveBox

                Text {
                    x: Theme.spacingLarge
                    width: Theme.archiveLabelWidth
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: "Name:"
                    font.pixelSize: Theme.fontMedium
                    color: Theme.archiveBoxLabel
                }
                MouseAwareTextField {
                    id: nameField
                    objectName: "importExportNameField"
                    x: Theme.spacingLarge + Theme.archiveLabelWidth
                    y: Theme.spacingNormal
                    width: parent.width - x - Theme.spacingLarge - extensionLabel.width - Theme.spacingSmall
                    inputMethodHints: Qt.ImhNoPredictiveText
                    validator: RegularExpressionValidator { regularExpression: /[^\/\\]*/ }
                    onTextChanged: popover.tempLocation = ""
                    onActiveFocusChanged: if (activeFocus) selectAll()
                    onVisibleChanged: if (!visible) focus = false
                }
                Text {
                    id: extensionLabel
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacingLarge
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: _importExportPresenter.fileExtension.trim().toLowerCase()
                    font.pixelSize: Theme.fontMedium
                    color: Theme.archiveBoxLabel
                }
            }

            Item {
                objectName: "importExportClearAllLine"
                visible: popover.isImport
                width: parent.width
                height: visible ? popover.rowHeight : 0

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.spacingSmall
                    anchors.right: clearAllTick.left
                    anchors.rightMargin: Theme.spacingNormal
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Clear all presets and shows before importing?"
                    font.pixelSize: Theme.fontMedium
                    color: Theme.ink
                    elide: Text.ElideRight
                }
                TickBox {
                    id: clearAllTick
                    objectName: "importExportClearAllTick"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacingLarge
                    anchors.verticalCenter: parent.verticalCenter
                    ticked: popover.clearAll
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: popover.clearAll = !popover.clearAll
                }
            }
        }

        Rectangle {
            id: listFrame
            anchors.top: boxes.bottom
            anchors.topMargin: Theme.spacingLarge
            anchors.bottom: countLine.top
            anchors.bottomMargin: Theme.spacingSmall
            width: parent.width
            objectName: "importExportListFrame"
            color: Theme.panel
            border.width: Theme.hairline
            border.color: Theme.archiveRowLine
            border.pixelAligned: Theme.hairlineBorderAligned

            ListView {
                id: rowList
                objectName: "importExportRowList"
                anchors.fill: parent
                anchors.margins: Theme.hairline
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // No rows while hidden.
                model: popover.shown ? popover.rows : null
                // The keyboard: the list is one stop of the alert's Tab
                // order, its current row framed; Up and Down move along its
                // rows (past the headers), and Return, Enter or Space ticks
                // or unticks the current one.
                keyNavigationEnabled: false
                function rowAfter(from, by) {
                    for (var at = from + by; at >= 0 && at < count; at += by) {
                        if (!popover.rows.isHeader(at))
                            return at
                    }
                    return from
                }
                function moveTo(at) {
                    if (at < 0 || at >= count)
                        return
                    currentIndex = at
                    positionViewAtIndex(at, ListView.Contain)
                }
                function pressByKey() {
                    if (!visible || !enabled || currentIndex < 0)
                        return
                    KeyHold.pressedByKey(rowList)
                    popover.toggle(currentIndex)
                }
                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    if (currentIndex < 0 || currentIndex >= count || popover.rows.isHeader(currentIndex))
                        moveTo(rowAfter(-1, 1))
                    // A row that let the keyboard go (its alert kept it
                    // while held) takes it again.
                    if (currentItem && !currentItem.focus)
                        currentItem.focus = true
                }
                Keys.onUpPressed: moveTo(rowAfter(currentIndex, -1))
                Keys.onDownPressed: moveTo(rowAfter(currentIndex, 1))
                Keys.onReturnPressed: if (!event.isAutoRepeat) pressByKey()
                Keys.onEnterPressed: if (!event.isAutoRepeat) pressByKey()
                Keys.onSpacePressed: if (!event.isAutoRepeat) pressByKey()
                delegate: Item {
                    id: row
                    required property int index
                    required property string rowText
                    required property string rowPicture
                    required property bool rowIsHeader
                    readonly property string label: rowText
                    readonly property bool header: rowIsHeader
                    readonly property string picture: rowPicture
                    readonly property bool ticked: popover.selections.indexOf(index) >= 0
                    objectName: "importExportRow" + index
                    width: rowList.width
                    height: header ? popover.headerHeight : popover.rowHeight

                    Rectangle {
                        anchors.fill: parent
                        visible: row.header
                        color: Theme.archiveHeaderRow
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: row.header
                        x: Theme.spacingLarge + Theme.spacingSmall
                        width: parent.width - x - Theme.spacingLarge
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: row.header ? row.label : ""
                        font.pixelSize: parent.height / 2
                        font.bold: true
                        color: Theme.archiveHeaderText
                        elide: Text.ElideRight
                    }

                    Image {
                        id: picture
                        visible: !row.header && row.picture !== ""
                        x: Theme.spacingLarge + Theme.spacingSmall
                        width: row.height - 2 * Theme.spacingNormal
                        height: width
                        anchors.verticalCenter: parent.verticalCenter
                        source: visible ? popover.pictureSource(row.picture) : ""
                        sourceSize: Qt.size(2 * width, 2 * height)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        smooth: true
                    }
                    Text {
                        objectName: "importExportRowText" + index
                        textFormat: Text.PlainText
                        visible: !row.header
                        x: picture.visible ? picture.x + picture.width + Theme.spacingLarge + Theme.spacingSmall
                                           : Theme.spacingLarge + Theme.spacingSmall
                        width: tick.x - x - Theme.spacingNormal
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: row.label
                        font.pixelSize: parent.height / 2
                        color: Theme.ink
                        elide: Text.ElideRight
                    }
                    TickBox {
                        id: tick
                        objectName: "importExportTick" + index
                        visible: !row.header
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.spacingLarge
                        anchors.verticalCenter: parent.verticalCenter
                        ticked: row.ticked
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: Theme.hairline
                        color: Theme.archiveRowLine
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !row.header
                        onClicked: popover.toggle(index)
                    }
                    // The list hands the keyboard to its current row.
                    FocusFrame { inset: true }
                }
            }
        }

        Item {
            id: countLine
            objectName: "importExportCountLine"
            anchors.bottom: buttons.top
            anchors.bottomMargin: Theme.spacingNormal
            width: parent.width
            height: popover.onlySelectOne ? 0 : Theme.archiveCountLineHeight
            visible: !popover.onlySelectOne

            LinkText {
                objectName: "importExportDeselectAll"
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                text: "Deselect All"
                onClicked: popover.deselectAll()
            }
            Text {
                objectName: "importExportCount"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: popover.countText()
                font.pixelSize: Theme.fontMedium
                color: Theme.ink
            }
            LinkText {
                objectName: "importExportSelectAll"
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                text: "Select All"
                onClicked: popover.selectAll()
            }
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingHuge

            StandardButton {
                objectName: "importExportCancel"
                width: Theme.archiveButtonWidth
                height: WindowValues.gHeaderButtonHeight
                text: "Cancel"
                onClicked: _importExportPresenter.hide()
            }
            StandardButton {
                objectName: "importExportProceed"
                isDefault: true
                width: Theme.archiveButtonWidth
                height: WindowValues.gHeaderButtonHeight
                text: popover.isImport ? "Import" : "Export"
                selected: enabled
                // The desktop starts no audio export.
                enabled: popover.selections.length > 0 && !(popover.isAudio && !popover.isImport)
                         && (!popover.hasName || nameField.text.trim() !== "")
                onClicked: popover.proceed()
            }
        }
    }
}
