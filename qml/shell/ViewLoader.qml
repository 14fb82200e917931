import QtQuick 2.15

// A loader that creates its view with the mixer the window shows and hands
// it every later one; the view passes it down to the documents it places.
// The document is given as `view`, not `source`: the mixer goes in as an
// initial property, so the view's start-up code (Component.onCompleted and
// the first evaluation of its bindings) already sees it and no view exists
// without it.
Loader {
    id: loader

    property var device: null
    property url view: ""

    // An inactive loader keeps the address and the properties and creates
    // the view with them once active; a mixer switch before then renews them.
    property bool completed: false
    function place() {
        if (completed)
            setSource(view, { "device": device })
    }
    onViewChanged: place()
    onDeviceChanged: if (!active) place()
    Component.onCompleted: {
        completed = true
        place()
    }

    // A view that exists follows each mixer switch.
    Binding {
        target: loader.item
        property: "device"
        value: loader.device
    }
}
