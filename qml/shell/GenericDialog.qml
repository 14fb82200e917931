import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import controls 1.0
import theme 1.0

// The application's one modal dialog, drawn from _genericDialogController.
// Placed once in the main window (id genericDialog) above every other panel.
//
// It holds the keyboard as it holds the mouse: shown, it has the active
// focus (its text field, else the button Escape would press, else its first
// button), Tab and Shift+Tab go round its own field and buttons, Return or
// Space presses the focused button and Return in the field the accepting
// one, each press through the controller's press() like a click; no key
// reaches what lies behind. When it goes the focus returns where it was.
// One that meets the user at something else is held until it could be read
// (KeyHold.js): it keeps the keyboard on itself, its buttons greyed.
FocusScope {
    id: dialog
    objectName: "genericDialog"
    readonly property bool holdsKeys: true
    anchors.fill: parent
    z: 100
    visible: false

    readonly property bool isShown: _genericDialogController.shown
    readonly property real buttonHeight: WindowValues.gHeaderButtonHeight
    readonly property color accentColor: Theme.brandGreen

    // 0 hidden .. 1 shown; "bounce" moves the panel, "plain" fades the backdrop.
    property real bounce: 0
    property real plain: 0
    Behavior on bounce {
        enabled: Theme.animationsEnabled
        NumberAnimation { duration: Theme.durationDialog; easing.type: Easing.InOutBack; easing.overshoot: 1.3 }
    }
    Behavior on plain {
        enabled: Theme.animationsEnabled
        NumberAnimation { duration: Theme.durationNormal }
    }

    onIsShownChanged: {
        if (isShown) {
            hideTimer.stop()
            visible = true
            bounce = 1
            plain = 1
            takeKeys()
            return
        }
        giveKeysBack()
        if (_genericDialogController.shouldHideImmediately) {
            // Close at once; the animation values stay at 1 so the next
            // dialog appears in place without sliding in.
            hideTimer.stop()
            handleHide()
        } else {
            hideTimer.restart()
            bounce = 0
            plain = 0
        }
    }

    // The window builds the dialog after its first frame: a dialog the
    // program raised before then shows at once.
    Component.onCompleted: {
        if (isShown) {
            visible = true
            bounce = 1
            plain = 1
            takeKeys()
        }
    }

    // Its own item that last had the keyboard.
    property Item lastKeyItem: null
    // The item that had the keyboard before the dialog took it.
    property Item focusBefore: null
    // Never under another holder: it lies above them all.
    property bool keysWaiting: false
    // Takes no press yet (see the controller's answerable).
    readonly property bool held: !_genericDialogController.answerable
    function holdForReading() {
        _genericDialogController.holdForReading()
    }
    // A press on it now (see KeyHold.pressedOn()).
    property bool pressing: false
    onHeldChanged: {
        if (held)
            placing = true
        else if (isShown)
            focusFirst()
    }

    function takeKeys() {
        KeyHold.takeKeys(dialog, Window.activeFocusItem, _genericDialogController.comesUnasked())
    }
    // Set as it shows, until its first item has the keyboard: one of its
    // items may still have it from when it last went.
    property bool placing: false
    function focusFirst() {
        if (!isShown || !activeFocus)
            return
        if (held) {
            if (placing)
                KeyHold.keep(dialog, Window.activeFocusItem)
            return
        }
        if (!contentLoader.item)
            return
        KeyHold.placeFirst(dialog, Window.activeFocusItem, function () {
            var items = KeyHold.keyItems(contentLoader.item)
            var number = _genericDialogController.escapeButton
            for (var i = 0; i < items.length; ++i) {
                if (KeyHold.isField(items[i]))
                    return items[i]
            }
            for (var j = 0; j < items.length; ++j) {
                if (number > 0 && items[j].number === number)
                    return items[j]
            }
            return items.length > 0 ? items[0] : null
        })
    }
    function giveKeysBack() {
        KeyHold.giveKeysBack(dialog, Window.activeFocusItem, Window.contentItem)
    }
    function cycleKeys(forward, from) {
        placing = false
        if (contentLoader.item)
            KeyHold.cycle(dialog, contentLoader.item, forward, from)
    }
    // Return in the text field: the accepting button, where there is one.
    function acceptByKey() {
        var number = _genericDialogController.acceptButton
        if (number > 0)
            pressButton(number)
    }
    // The item with the keyboard went (the content was rebuilt for a new
    // dialog, its buttons changed): the first item takes it.
    Connections {
        target: dialog.isShown ? dialog.Window.window : null
        function onActiveFocusItemChanged() {
            KeyHold.followFocus(dialog, dialog.Window.activeFocusItem, true)
        }
    }
    // Every key stays with the dialog; what its items leave is handled here.
    Keys.onPressed: KeyHold.holdKey(dialog, event, Window.activeFocusItem, isShown)
    Keys.onReleased: event.accepted = true

    // Asks with one button per choice, in the given order; each choice is
    // { text: "Delete All", action: function () { ... }, role: ... } (action
    // optional; role a GenericDialogController.ChoiceRole, which Escape goes
    // by, an action when not given).
    // A press hides the dialog, then runs that choice's action and no other.
    // fieldText: when given, the dialog shows a text field holding it, and
    // the action gets the field's text.
    function ask(title, message, choices, fieldText) {
        _genericDialogController.reset(false)
        _genericDialogController.titleText = title
        _genericDialogController.messageText = message
        if (fieldText !== undefined) {
            _genericDialogController.textFieldString = fieldText
            _genericDialogController.showTextField = true
        }
        for (var i = 0; i < choices.length; ++i)
            _genericDialogController.addButton(choices[i].text, choices[i].role || 0)
        _genericDialogController.setViewAnswer(function (number) {
            var text = _genericDialogController.textFieldString
            _genericDialogController.hide()
            var choice = choices[number - 1]
            if (choice && choice.action)
                choice.action(text)
        })
        _genericDialogController.show()
    }

    function handleHide() {
        visible = false
        _genericDialogController.reset()
    }

    // Escape answers only with a choice that undoes nothing and starts
    // nothing, by the choices' roles (the controller's escapeButton); a
    // dialog without such an answer keeps it; a toast has no buttons and
    // goes by itself.
    function cancel() {
        var number = _genericDialogController.escapeButton
        if (number > 0)
            pressButton(number)
    }

    // The controller takes the press, or refuses it (a dialog that has not
    // been up long enough to be read, or one going); the view's answer
    // handler runs only for a press taken.
    function pressButton(number) {
        var handler = _genericDialogController.viewAnswer()
        if (!_genericDialogController.press(number))
            return
        if (handler)
            handler(number)
    }

    Timer {
        id: hideTimer
        // Hidden once the panel has left.
        interval: Theme.durationDialog
        repeat: false
        onTriggered: dialog.handleHide()
    }

    Connections {
        target: _genericDialogController
        function onForceDialogReset() {
            if (!dialog.visible)
                return
            // Rebuild so the panel takes the size of the new content.
            contentLoader.sourceComponent = undefined
            contentLoader.sourceComponent = contentComponent
        }
    }

    Loader {
        id: contentLoader
        anchors.fill: parent
        active: dialog.visible
        sourceComponent: contentComponent
    }

    Component {
        id: contentComponent

        Item {
            anchors.fill: parent

            // Swallows every click while the dialog is up.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: wheel.accepted = true
            }
            // Sees every press on the dialog before its items do, and lets
            // it go on to them.
            MouseArea {
                anchors.fill: parent
                z: 1000
                acceptedButtons: Qt.AllButtons
                onPressed: {
                    KeyHold.pressedOn(dialog)
                    mouse.accepted = false
                }
            }

            Rectangle {
                anchors.fill: parent
                color: Theme.veil
                opacity: Theme.dialogVeilOpacity * dialog.plain
            }

            // The panel's drop shadow, drawn alike by every renderer (the
            // software renderer skips graphical effects): rounded rectangles
            // a pixel apart round the panel's place moved down, each as dark
            // as makes their sum fall off across the edge as a Gaussian blur
            // of the shadow's radius over its samples would.
            Repeater {
                id: shadow
                // The rings' reach beyond the edge, each side.
                readonly property int reach: (Theme.dialogShadowSamples - 1) / 2
                // Alpha of each rectangle, innermost first.
                readonly property var alphas: {
                    var deviation = (Theme.dialogShadowRadius + 1) / 3.3333
                    var weights = []
                    var total = 0
                    for (var i = -reach; i <= reach; ++i) {
                        var w = Math.exp(-i * i / (2 * deviation * deviation))
                        weights.push(w)
                        total += w
                    }
                    // The shadow's coverage at the ring of each rectangle: the
                    // blurred share of the edge beyond it.
                    var strength = Theme.dialogVeil.a
                    var coverage = []
                    for (var k = 0; k <= 2 * reach; ++k) {
                        var beyond = 0
                        for (var j = k; j <= 2 * reach; ++j)
                            beyond += weights[j]
                        coverage.push(strength * beyond / total)
                    }
                    var result = []
                    for (var r = 0; r <= 2 * reach; ++r) {
                        var outer = r < 2 * reach ? coverage[r + 1] : 0
                        result.push(1 - (1 - coverage[r]) / (1 - outer))
                    }
                    return result
                }
                model: alphas.length

                Rectangle {
                    readonly property int grow: index - shadow.reach
                    x: panel.x - grow
                    y: panel.y + Theme.dialogShadowOffset - grow
                    width: panel.width + 2 * grow
                    height: panel.height + 2 * grow
                    radius: Math.max(0, panel.radius + grow)
                    antialiasing: true
                    color: Theme.withAlpha(Theme.dialogVeil, shadow.alphas[index])
                }
            }

            Rectangle {
                id: panel
                objectName: "genericDialogPanel"
                width: 350
                height: column.implicitHeight + 2 * Theme.panelPadding
                radius: Theme.radiusLarge
                color: Theme.panel
                x: (parent.width - width) / 2
                readonly property real centredY: (parent.height - height) / 2
                readonly property real startY: dialog.isShown ? -height - 40 : parent.height
                y: startY + (centredY - startY) * dialog.bounce

                Column {
                    id: column
                    x: Theme.panelPadding
                    y: Theme.panelPadding
                    width: parent.width - 2 * Theme.panelPadding
                    spacing: Theme.panelPadding

                    Text {
                        objectName: "genericDialogTitle"
                        textFormat: Text.PlainText
                        width: parent.width
                        // A notice of a result alone (an import's, an
                        // export's) has no title and leaves no gap for one.
                        visible: text !== ""
                        text: _genericDialogController.titleText
                        font.bold: true
                        font.pixelSize: Theme.fontDialogTitle
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }

                    Text {
                        objectName: "genericDialogMessage"
                        textFormat: Text.PlainText
                        width: parent.width
                        text: _genericDialogController.messageText
                        font.pixelSize: Theme.fontBody
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }

                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        visible: _genericDialogController.showProgressBar
                        text: _progressBarController.description
                        color: dialog.accentColor
                        font.pixelSize: Theme.fontBody
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }

                    Rectangle {
                        objectName: "genericDialogProgressBar"
                        width: parent.width
                        height: 10
                        visible: _genericDialogController.showProgressBar
                        color: Theme.progressTrack
                        border.width: Theme.hairline
                        border.color: Theme.progressTrackBorder
                        radius: Theme.radiusFill

                        Rectangle {
                            height: parent.height
                            width: parent.width * Math.max(0, Math.min(1, _progressBarController.progress || 0))
                            color: dialog.accentColor
                            border.width: Theme.hairline
                            border.color: Theme.progressFillBorder
                            radius: Theme.radiusFill
                        }
                    }

                    TextField {
                        id: textField
                        objectName: "genericDialogTextField"
                        width: parent.width
                        visible: _genericDialogController.showTextField
                        inputMethodHints: Qt.ImhNoPredictiveText
                        // The text present when the content was built.
                        Component.onCompleted: placeholderText = _genericDialogController.textFieldString
                        onActiveFocusChanged: if (activeFocus) selectAll()
                        onTextChanged: _genericDialogController.textFieldString = text
                        // Tab goes round the dialog's own items (its root).
                        activeFocusOnTab: false
                        Keys.onReturnPressed: if (!event.isAutoRepeat) dialog.acceptByKey()
                        Keys.onEnterPressed: if (!event.isAutoRepeat) dialog.acceptByKey()
                    }

                    Repeater {
                        model: _genericDialogController.buttonCount

                        Rectangle {
                            id: button
                            objectName: "genericDialogButton" + index
                            readonly property var labels: _genericDialogController.buttonsText
                            readonly property string label: index < labels.length ? labels[index] : ""
                            // Takes no press yet (see the controller's answerable).
                            readonly property bool held: !_genericDialogController.answerable
                            width: column.width
                            height: dialog.buttonHeight
                            radius: Theme.radiusControl
                            color: buttonArea.pressed ? Theme.dialogButtonPressed : Theme.dialogButton
                            border.color: Theme.dialogButtonBorder
                            border.width: Theme.hairline
                            readonly property int number: index + 1

                            // By key as by click: through the controller's press().
                            function pressByKey() {
                                dialog.pressButton(number)
                            }
                            Keys.onReturnPressed: if (!event.isAutoRepeat) pressByKey()
                            Keys.onEnterPressed: if (!event.isAutoRepeat) pressByKey()
                            Keys.onSpacePressed: if (!event.isAutoRepeat) pressByKey()
                            FocusFrame { targetRadius: button.radius }

                            Text {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                width: parent.width - Theme.spacingNormal
                                text: button.label
                                // Greyed while the buttons take no press yet.
                                color: button.held ? Theme.inkDisabled : Theme.panelText
                                font.pixelSize: Theme.fontLabel
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                            }

                            MouseArea {
                                id: buttonArea
                                anchors.fill: parent
                                onClicked: dialog.pressButton(index + 1)
                            }
                        }
                    }
                }
            }
        }
    }
}
