import QtQuick 2.15

// A loader that hands the view it creates the mixer the window shows; the
// view passes it down to the documents it places.
Loader {
    id: loader

    property var device: null

    Binding {
        target: loader.item
        property: "device"
        value: loader.device
    }
}
