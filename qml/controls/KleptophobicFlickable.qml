import QtQuick 2.15

// A flickable that stays still while a control inside it is held.
Flickable {
    property int touchedThings: 0
    property bool forceNonInteractive: false

    interactive: !forceNonInteractive && touchedThings <= 0
    boundsBehavior: Flickable.StopAtBounds
    clip: true
}
