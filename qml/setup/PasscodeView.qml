import QtQuick 2.15
import theme 1.0
// Loaded at its address under qrc:/qml as well as from its folder.
import setup 1.0

// The passcode that locks the access limits: four dots and a keypad (the
// keys 0 to 9 work too, Backspace deletes, Escape cancels). Without a
// passcode it asks for a new one twice ("first entry", "second entry");
// with one it asks for it to unlock. A second entry that differs, or a
// wrong passcode, clears the dots and flashes them red. The passcode goes
// to the access limits, which keep only its salted digest; this view never
// sees the stored one, and forgets what was typed when it closes.
Rectangle {
    id: view
    objectName: "passcodeView"

    // "first entry", "second entry" or "unlock".
    // Read once, on opening.
    property string entryState: "first entry"
    property string entry: ""
    property string firstEntry: ""
    // Red while a wrong entry is shown; counted for whoever watches.
    property bool showsError: false
    property int errorCount: 0
    readonly property bool busy: clearTimer.running

    readonly property var texts: ({
        "first entry": { header: "Enter a Passcode", subheader: "Choose your passcode." },
        "second entry": { header: "Confirm Passcode", subheader: "Enter the passcode again." },
        "unlock": { header: "Enter Passcode", subheader: "Enter your passcode to proceed." }
    })

    color: Theme.passcodePage
    focus: true
    Component.onCompleted: {
        entryState = _accessLimits.isLocked ? "unlock" : "first entry"
        forceActiveFocus()
    }

    function close() {
        entry = ""
        firstEntry = ""
        passcodeLoader.hide()
    }
    function cancel() {
        close()
    }
    function removeDigit() {
        if (!busy && entry.length > 0)
            entry = entry.slice(0, -1)
    }
    function addDigit(digit) {
        if (busy || entry.length >= 4)
            return
        showsError = false
        flash.stop()
        entry += digit
        if (entry.length === 4)
            complete()
    }
    function wrong() {
        entry = ""
        errorCount++
        flash.restart()
    }
    function complete() {
        var code = entry
        switch (entryState) {
        case "first entry":
            firstEntry = code
            entryState = "second entry"
            clearTimer.restart()
            break
        case "second entry":
            if (code === firstEntry) {
                _accessLimits.setPasscode(code)
                close()
            } else {
                wrong()
            }
            break
        case "unlock":
            if (_accessLimits.unlock(code))
                close()
            else
                wrong()
            break
        }
    }

    // The first entry shows complete for a moment before the second.
    Timer {
        id: clearTimer
        interval: Theme.durationFast
        onTriggered: view.entry = ""
    }
    // Red, plain, red.
    SequentialAnimation {
        id: flash
        PropertyAction { target: view; property: "showsError"; value: true }
        PauseAnimation { duration: Theme.durationFast }
        PropertyAction { target: view; property: "showsError"; value: false }
        PauseAnimation { duration: Theme.durationFast }
        PropertyAction { target: view; property: "showsError"; value: true }
        PauseAnimation { duration: Theme.durationFast }
        PropertyAction { target: view; property: "showsError"; value: false }
    }

    Keys.onPressed: {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            addDigit(String(event.key - Qt.Key_0))
            event.accepted = true
        } else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            removeDigit()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            cancel()
            event.accepted = true
        }
    }

    // Presses stay on the page.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }

    Column {
        id: content
        anchors.centerIn: parent
        spacing: Theme.spacingHuge

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            sourceSize: Qt.size(96, 96)
            source: _accessLimits.isLocked ? "qrc:/images/lock_icons/padlock_closed_light.png"
                                           : "qrc:/images/lock_icons/padlock_open_light.png"
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingSmall
            Text {
                objectName: "passcodeHeader"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.texts[view.entryState].header
                color: Theme.passcodeText
                font.pixelSize: Theme.fontHuge
            }
            Text {
                objectName: "passcodeSubheader"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.texts[view.entryState].subheader
                color: Theme.passcodeSubText
                font.pixelSize: Theme.fontLarge
            }
        }
        Row {
            objectName: "passcodeDots"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingHuge
            Repeater {
                model: 4
                Rectangle {
                    objectName: "passcodeDot" + index
                    readonly property bool filled: index < view.entry.length
                    width: 18
                    height: 18
                    radius: width / 2
                    border.width: Theme.borderNormal
                    border.color: view.showsError ? Theme.passcodeDotError : Theme.passcodeDot
                    color: view.showsError ? Theme.passcodeDotError : filled ? Theme.passcodeDot : Theme.transparent
                }
            }
        }
        Grid {
            id: keypad
            objectName: "keypad"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            spacing: Theme.spacingLarge
            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "Cancel", "0", "Delete"]
                Rectangle {
                    id: key
                    readonly property bool isDigit: modelData.length === 1
                    objectName: "key" + modelData
                    width: Theme.passcodeKeySize
                    height: Theme.passcodeKeySize
                    radius: isDigit ? width / 2 : Theme.radiusLarge
                    color: !isDigit ? Theme.transparent : keyArea.pressed ? Theme.passcodeKeyPressed : Theme.passcodeKey
                    border.width: isDigit ? Theme.hairline : 0
                    border.color: Theme.passcodeKeyBorder
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: modelData
                        color: keyArea.pressed && !key.isDigit ? Theme.passcodeSubText : Theme.passcodeText
                        font.pixelSize: key.isDigit ? Theme.fontHuge : Theme.fontLarge
                    }
                    MouseArea {
                        id: keyArea
                        anchors.fill: parent
                        onClicked: {
                            if (key.isDigit)
                                view.addDigit(modelData)
                            else if (modelData === "Delete")
                                view.removeDigit()
                            else
                                view.cancel()
                        }
                    }
                }
            }
        }
    }
}
