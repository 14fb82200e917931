import QtQuick 2.15

// The field of a name on the mixer (a channel's, a group's). Untouched, it
// shows the mixer's name, follows every rename the mixer reports and sends
// nothing, whatever ends the editing. Once the user has typed, the text is
// the user's and a rename from elsewhere no longer replaces it: Return, Tab,
// the first press outside or the focus going elsewhere give it to the
// channel (Channel::giveName, which refuses it while the mixer is down, and
// the field shows the mixer's name again); Escape takes back the typing
// alone, back to the mixer's name as it is now.
//
// A link or unlink of the channel's stereo pair (by another controller, say)
// hands the field its channel again, or the partner that names the pair now:
// the typing and the cursor stay as they are. The link's copy between the two
// channels gives the pair one name, so what was typed then goes to both.
MouseAwareTextField {
    id: field

    property var channel: null
    // The channel took the name given (not after Escape, nor when refused).
    signal nameGiven(string name)

    readonly property string mixerName: currentMixerName()
    // The user's keystrokes changed the text since it last showed the
    // mixer's name.
    property bool typed: false
    // The channel whose name the field last showed, and whether its pair was
    // linked or unlinked since the typing began.
    property var shownChannel: null
    property bool pairChangedWhileTyped: false

    function currentMixerName() {
        return channel ? String(channel.explicitUserName) : ""
    }
    function showMixerName() {
        typed = false
        pairChangedWhileTyped = false
        shownChannel = channel
        text = currentMixerName()
    }
    // Gives what was typed to the channel (and, after a link change, to its
    // partner); without typing, sends nothing.
    function giveTyped() {
        if (!typed) {
            showMixerName()
            return
        }
        var name = text
        var partner = pairChangedWhileTyped && channel ? channel.linkChannel() : null
        typed = false
        pairChangedWhileTyped = false
        if (!channel)
            return
        var given = false
        for (var target of [channel, partner]) {
            if (!target || String(target.explicitUserName) === name)
                continue
            // Refused (the mixer down): said once, by the first.
            if (!target.giveName(name)) {
                showMixerName()
                return
            }
            given = true
        }
        if (given)
            nameGiven(name)
    }
    // The same channel handed again, or its pair partner, while typed: a
    // link change of the pair, which leaves the typing as it is.
    function keepsTypingFor(newChannel) {
        return typed && shownChannel && newChannel
            && (newChannel === shownChannel || newChannel === shownChannel.linkChannel())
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
    onChannelChanged: {
        if (!keepsTypingFor(channel)) {
            showMixerName()
            return
        }
        if (channel !== shownChannel)
            pairChangedWhileTyped = true
        shownChannel = channel
    }
    Connections {
        target: field.channel
        function onIsLinkedChanged() {
            if (field.typed)
                field.pairChangedWhileTyped = true
        }
    }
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
