import QtQuick 2.15
import controls 1.0
// Loaded at its address under qrc:/qml as well as from its folder.
import recording 1.0

// The recorder and player.
EmptyState {
    icon: "nav_icons/record"
    title: "Recording"
    message: "Record and play back on the mixer's USB drive."
}
