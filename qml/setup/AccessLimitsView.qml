import QtQuick 2.15
import QtQuick.Controls 2.15
import AccessLimitListModel 1.0
import controls 1.0
import theme 1.0

// The access limits: one toggle per limit this mixer can use, lit while the
// limit is on (the area or bus is then hidden from whoever runs the
// program), "All On" and "All Off" in a menu, and the lock button, which
// shows the padlock closed while a passcode locks the limits and always
// opens the passcode view. While locked, the toggles and the menu are
// disabled.
Item {
    id: view
    objectName: "accessLimitsView"

    property var device: null

    readonly property bool locked: _accessLimits.isLocked

    AccessLimitListModel {
        id: limits
        device: view.device
        phoneLayout: WindowValues.showPhoneUI
    }

    Item {
        id: header
        x: Theme.spacingHuge
        y: Theme.spacingLarge
        width: parent.width - 2 * x
        height: 56

        Column {
            anchors.left: parent.left
            anchors.right: buttons.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingTiny
            Text {
                text: "Access Limits"
                color: Theme.ink
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            Text {
                objectName: "accessLimitsStatus"
                textFormat: Text.PlainText
                width: parent.width
                text: view.locked ? "Locked by a passcode. Unlock to change the limits."
                                  : "A limit that is on hides its area or bus. Lock them with a passcode."
                color: Theme.ink
                font.pixelSize: Theme.fontMedium
                elide: Text.ElideRight
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingNormal
            StandardButton {
                id: menuButton
                objectName: "accessLimitsMenuButton"
                width: 130
                height: 40
                text: "Set All"
                textScale: 0.55
                hasDisclosure: true
                enabled: !view.locked
                onClicked: {
                    var p = view.mapFromItem(menuButton, menuButton.width / 2, menuButton.height)
                    menu.pointLocation = Qt.point(p.x, p.y + 4)
                    menu.shown = true
                }
            }
            StandardButton {
                id: lockButton
                objectName: "accessLimitsLockButton"
                width: 130
                height: 40
                text: view.locked ? "Unlock" : "Lock"
                textScale: 0.55
                textRightShift: 16
                selected: view.locked
                selectedColor: Theme.accessLimitOn
                onClicked: passcodeLoader.show()
                Image {
                    objectName: "padlock"
                    readonly property string lockState: view.locked ? "closed" : "open"
                    x: Theme.spacingNormal
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    sourceSize: Qt.size(48, 48)
                    source: "qrc:/images/lock_icons/padlock_" + lockState + (view.locked ? "_light" : "") + ".png"
                }
            }
        }
    }

    Rectangle {
        id: line
        anchors.top: header.bottom
        anchors.topMargin: Theme.spacingNormal
        width: parent.width
        height: Theme.hairline
        color: Theme.black
    }

    Flickable {
        id: flick
        objectName: "accessLimitsFlick"
        anchors.top: line.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: sections.height + 2 * Theme.spacingLarge
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: sections
            x: Theme.spacingHuge
            y: Theme.spacingLarge
            width: flick.width - 2 * x
            spacing: Theme.spacingLarge

            Repeater {
                model: ["Buses", "Areas"]
                Column {
                    id: sectionColumn
                    readonly property string sectionName: modelData
                    width: sections.width
                    spacing: Theme.spacingNormal
                    Text {
                        textFormat: Text.PlainText
                        text: sectionColumn.sectionName
                        color: Theme.ink
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                    }
                    Flow {
                        width: parent.width
                        spacing: Theme.spacingNormal
                        Repeater {
                            model: limits
                            StandardButton {
                                readonly property bool inSection: model.section === sectionColumn.sectionName
                                objectName: inSection ? "limit_" + model.name : ""
                                visible: inSection
                                width: 132
                                height: 40
                                text: model.name
                                textScale: 0.5
                                selected: model.limit.enabled
                                selectedColor: Theme.accessLimitOn
                                enabled: !view.locked
                                onClicked: model.limit.enabled = !model.limit.enabled
                            }
                        }
                    }
                }
            }
        }
    }

    PointyPopover {
        id: menu
        objectName: "accessLimitsMenu"
        pointDirection: "Top"
        popoverWidth: 200
        popoverHeight: menuColumn.height
        Column {
            id: menuColumn
            parent: menu.layoutGuide
            width: 200
            PopoverTableViewCell {
                objectName: "allOnCell"
                text: "All On"
                hasDividerAtTopOfCell: false
                onClicked: {
                    menu.shown = false
                    _accessLimits.turnAllOn()
                }
            }
            PopoverTableViewCell {
                objectName: "allOffCell"
                text: "All Off"
                onClicked: {
                    menu.shown = false
                    _accessLimits.turnAllOff()
                }
            }
        }
    }
    // The menu does not stay open over a view that got locked.
    onLockedChanged: if (locked) menu.shown = false
}
