import QtQuick 2.15

// A view that keeps the mixer its start-up code saw.
Item {
    property var device: null
    property var deviceAtStart: undefined
    Component.onCompleted: deviceAtStart = device
}
