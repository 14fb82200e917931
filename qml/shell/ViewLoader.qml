import QtQuick 2.15

// A loader that creates its view with the mixer the window shows, so the
// view's start-up code (Component.onCompleted, the first evaluation of its
// bindings) already sees it, and hands the view each later mixer; the view
// passes it down to the documents it places.
//
// The document is given as `document`, never as `source`: the loader sets
// its source itself, with the mixer as an initial property, and only while
// it is active, so a loader made active never builds from an old source and
// old properties. A view still being built in the background when the mixer
// changes is started again with the new one; a view built is handed the new
// one by assignment (a Binding on the item did not reach a view built in
// the window this way: it kept the first mixer, and lost it with it).
//
// The document is compiled ahead in its own component. A Loader told to
// finish at once (asynchronous turned off) while its component is still
// compiling in the background starts over without the initial properties;
// with the component compiled first, the loader only ever finishes the
// building it began.
Loader {
    id: loader

    property var device: null
    property url document: ""

    property bool completed: false
    property var compiled: null

    function update() {
        if (!completed)
            return
        if (!active || String(document) === "") {
            if (String(source) !== "")
                setSource("")
            return
        }
        // A view built follows each switch.
        if (item && String(source) === String(document)) {
            if (item.device !== device)
                item.device = device
            return
        }
        if (!compiled || String(compiled.url) !== String(document)) {
            compiled = Qt.createComponent(document, asynchronous ? Component.Asynchronous : Component.PreferSynchronous)
            compiled.statusChanged.connect(loader.update)
        }
        if (compiled.status === Component.Loading)
            return
        setSource(document, { "device": device })
    }

    Component.onCompleted: {
        completed = true
        update()
    }
    onDocumentChanged: update()
    onActiveChanged: update()
    onDeviceChanged: update()
    // Wanted at once while still compiling: compiled now (the engine then
    // finishes the compilation it began) and built at once.
    onAsynchronousChanged: {
        if (!asynchronous && compiled && compiled.status === Component.Loading) {
            compiled = null
            update()
        }
    }
}
