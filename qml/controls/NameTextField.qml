import QtQuick 2.15

// The field of a name on the mixer (a channel's, a group's). Untouched, it
// shows the mixer's name, follows every rename the mixer reports and sends
// nothing, whatever ends the editing. Once the user has typed, the text is
// the user's and a rename from elsewhere no longer replaces it: Return, Tab,
// the first press outside or the focus going elsewhere give it to the
// channel (Channel::giveName, which refuses it while the mixer is down, and
// the field shows the mixer's name again); Escape takes back the typing
// alone, back to the mixer's name as it is now.
MouseAwareTextField {
    id: field

    property var channel: null
    // The channel took the name given (not after Escape, nor when refused).
    signal nameGiven(string name)

    readonly property string mixerName: currentMixerName()
    // The user's keystrokes changed the text since it last showed the
    // mixer's name.
    property bool typed: false

    function currentMixerName() {
        return channel ? String(channel.explicitUserName) : ""
    }
    function showMixerName() {
        typed = false
        text = currentMixerName()
    }
    // Gives what was typed to the channel; without typing, sends nothing.
    function giveTyped() {
        if (!typed) {
            showMixerName()
            return
        }
        var name = text
        typed = false
        if (!channel || name === currentMixerName())
            return
        if (channel.giveName(name))
            nameGiven(name)
        else
            showMixerName()
    }

    // 63 characters, and no more than the mixer's 63 bytes of UTF-8, so the
    // name here stays the mixer's.
    maximumLength: 63
    inputMethodHints: Qt.ImhNoPredictiveText
    sendsOnFinish: true

    // Set, never bound: a binding would put a rename over the user's typing.
    Component.onCompleted: showMixerName()
    // A selection made to replace the name (Ctrl+A, a drag) stays over the
    // whole of the new name, so the typing that follows replaces it.
    onMixerNameChanged: {
        if (typed)
            return
        var selected = activeFocus && selectionStart !== selectionEnd
        text = mixerName
        if (selected)
            selectAll()
    }
    onChannelChanged: showMixerName()
    onTextEdited: typed = true
    onTextChanged: {
        var kept = _tolvanUtils.labelText(text)
        if (kept !== text)
            text = kept
    }
    onEditingFinished: giveTyped()
    onEditingAbandoned: showMixerName()
    onActiveFocusChanged: if (!activeFocus) giveTyped()
    // Gone while typed into (its panel closed, its page unloaded): the
    // typing is given as a press outside would give it.
    Component.onDestruction: if (typed) giveTyped()
}
