import QtQuick 2.15
import controls 1.0
// Loaded at its address under qrc:/qml as well as from its folder.
import setup 1.0

// The passcode entry that unlocks the access limits.
Rectangle {
    color: _colorScheme.backgroundColor
    EmptyState { anchors.fill: parent; icon: "nav_icons/setup"; title: "Passcode"; message: "Enter the passcode to change the access limits." }
    MouseArea { anchors.fill: parent; z: -1 }
}
