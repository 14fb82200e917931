pragma Singleton
import QtQuick 2.15
import RootPresenter 1.0

// The views the window places, one row each: the document, where the
// desktop style shows it (a primary view filling the area under the bar) and
// where the tablet style shows it (a slide-over, with its geometry), and the
// buttons that open it in the two navigation bars. The desktop loaders, the
// tablet slide-over container and both bars read this table, so a new view
// is a document and a row.
//
// geometry of a slide-over: "full" drops from the top over the whole area,
// "wide" the same from 2 % of the height (the effects), "panel" the narrow
// quick access panel at the right, "right" comes in from the right at 95 %,
// "bottom" rises from below (quick assign). pointer: the triangle's centre,
// or -1 to point at the navigation bar button that opened it.
//
// desktopTab: the view's tab in the desktop bar, left to right by order,
// with its label; connectionDot adds the dot of the mixer's connection.
// tabletButton: its button in the tablet bar, by order within its place:
// "switch" (a segment of the view switch, with its label) or "right" (the
// buttons at the right, with objectName and picture). button chooses what
// the button shows beside its picture: "icon" the picture alone,
// "connection" the picture of the mixer's connection state (icon + "_" +
// state), "transport" the recorder's record and play marks, "solo" the SOLO
// mark, "shows" the name of the snapshot recalled last (label while none).
// Either button: hiddenBy, the access limits (the names of their functions
// on _accessLimits) that hide it while every one of them is on; needs, what
// the current mixer must have (see has()).
QtObject {
    readonly property var views: [
        { kind: "overview", document: "qrc:/qml/mixer/OverviewView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_OVERVIEW, desktopOnly: false,
          slideover: RootPresenter.SLIDEOVER_NONE,
          desktopTab: { order: 1, label: "Overview", hiddenBy: ["overviewView"] },
          tabletButton: { place: "switch", order: 0, label: "Overview", hiddenBy: ["overviewView"] } },
        { kind: "mixer", document: "qrc:/qml/mixer/MixerView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_MIXERVIEW, desktopOnly: false,
          slideover: RootPresenter.SLIDEOVER_NONE,
          desktopTab: { order: 0, label: "Mixer" },
          tabletButton: { place: "switch", order: 1, label: "Mixer" } },
        { kind: "channel", document: "qrc:/qml/channel/ChannelView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_CHANNELVIEW, desktopOnly: false,
          slideover: RootPresenter.SLIDEOVER_NONE,
          tabletButton: { place: "switch", order: 2, label: "Channel",
                          hiddenBy: ["fx", "inputDSP", "inputRouting", "masterDSP", "masterRouting"] } },
        { kind: "devices", document: "qrc:/qml/devices/DevicesSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_DEVICES, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_DEVICES, geometry: "full", pointer: -1,
          desktopTab: { order: 2, label: "Devices", hiddenBy: ["devicesTab", "controllersTab"], connectionDot: true },
          tabletButton: { place: "right", order: 1, objectName: "devicesButton", button: "connection",
                          icon: "nav_icons/devices", hiddenBy: ["devicesTab"] } },
        { kind: "effects", document: "qrc:/qml/effects/EffectsView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_EFFECTS, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_EFFECTS, geometry: "wide", pointer: -1,
          desktopTab: { order: 3, label: "FX", hiddenBy: ["fx"] },
          tabletButton: { place: "right", order: 0, objectName: "effectsButton", button: "icon",
                          icon: "nav_icons/effects", hiddenBy: ["fx"] } },
        { kind: "shows", document: "qrc:/qml/shows/ShowsSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_SHOWS, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_SHOWS, geometry: "full", pointer: -1,
          desktopTab: { order: 4, label: "Show", hiddenBy: ["showsView"] },
          tabletButton: { place: "right", order: 6, objectName: "showsButton", button: "shows",
                          label: "Shows", hiddenBy: ["showsView"] } },
        // Kept once loaded on the desktop, so it remembers its tab.
        { kind: "patching", document: "qrc:/qml/PatchingSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_IO_PATCH, desktopOnly: true, keepLoaded: true,
          slideover: RootPresenter.SLIDEOVER_IO_PATCHING, geometry: "full", pointer: -1,
          desktopTab: { order: 5, label: "I/O Patch", hiddenBy: ["ioPatchView", "micPre", "oscillator"] },
          tabletButton: { place: "right", order: 3, objectName: "patchButton", button: "icon",
                          icon: "nav_icons/patch", hiddenBy: ["ioPatchView"] } },
        { kind: "setup", document: "qrc:/qml/setup/SetupSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_TOOLS, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_SETUP, geometry: "full", pointer: -1,
          desktopTab: { order: 6, label: "Tools" },
          tabletButton: { place: "right", order: 2, objectName: "setupButton", button: "icon",
                          icon: "nav_icons/setup" } },
        { kind: "recording", document: "qrc:/qml/RecordingSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_RECORDING, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_RECORDING, geometry: "full", pointer: -1,
          desktopTab: { order: 7, label: "Recording", hiddenBy: ["recPlayView"], needs: "mixerRecorder" },
          tabletButton: { place: "right", order: 4, objectName: "recordButton", button: "transport",
                          icon: "nav_icons/record", hiddenBy: ["recPlayView"], needs: "recorder" } },
        // On the desktop a tab toggles the panel over the primary view.
        { kind: "qap", document: "qrc:/qml/routing/QapSlideoverView.qml",
          primaryView: -1, slideover: RootPresenter.SLIDEOVER_QUICKACCESSPANEL, geometry: "panel", pointer: -1,
          desktopTab: { order: 8, label: "QAP", hiddenBy: ["qapView"] },
          tabletButton: { place: "right", order: 5, objectName: "qapButton", button: "solo",
                          icon: "nav_icons/qap", hiddenBy: ["qapView"] } },
        { kind: "muteGroup", document: "qrc:/qml/routing/MuteGroupAssignView.qml",
          primaryView: -1, slideover: RootPresenter.SLIDEOVER_MUTE_GROUP_CONFIG, geometry: "right", pointer: 50 },
        { kind: "viewGroup", document: "qrc:/qml/routing/ViewGroupAssignView.qml",
          primaryView: -1, slideover: RootPresenter.SLIDEOVER_VIEW_GROUP_CONFIG, geometry: "right", pointer: 400 },
        { kind: "quickAssign", document: "qrc:/qml/routing/QuickAssignView.qml",
          primaryView: -1, slideover: RootPresenter.SLIDEOVER_QUICKASSIGN, geometry: "bottom", pointer: 0 }
    ]

    // The document of a view kind.
    function document(kind) {
        for (var i = 0; i < views.length; ++i) {
            if (views[i].kind === kind)
                return views[i].document
        }
        console.warn("ViewRegistry: no view", kind)
        return ""
    }
    // The rows of the views the desktop style shows as primary views of
    // their own, and of the tablet style's slide-overs.
    function desktopViews() { return views.filter(function (v) { return v.desktopOnly === true }) }
    function slideovers() { return views.filter(function (v) { return v.slideover !== RootPresenter.SLIDEOVER_NONE }) }

    // The rows with a tab in the desktop bar, left to right.
    function desktopTabs() {
        return views.filter(function (v) { return v.desktopTab !== undefined })
                    .sort(function (a, b) { return a.desktopTab.order - b.desktopTab.order })
    }
    // The rows with a button in a place of the tablet bar, in its order.
    function tabletButtons(place) {
        return views.filter(function (v) { return v.tabletButton !== undefined && v.tabletButton.place === place })
                    .sort(function (a, b) { return a.tabletButton.order - b.tabletButton.order })
    }
    // Whether a bar shows a button (a row's desktopTab or tabletButton):
    // not while every access limit of its hiddenBy is on, and only while
    // the mixer has what it needs. The bar passes its access limits and
    // mixer, so a binding over this follows both.
    function buttonShown(button, accessLimits, device) {
        var limits = button.hiddenBy || []
        if (limits.length > 0 && limits.every(function (name) { return accessLimits[name]().enabled }))
            return false
        return button.needs === undefined || has(device, button.needs)
    }
    // What a mixer has: "mixerRecorder" a music player or multitrack
    // recorder of its own, "recorder" that or the computer's disk recorder.
    function has(device, capability) {
        if (!device)
            return false
        switch (capability) {
        case "mixerRecorder":
            return device.musicInterface() !== null || device.multitrackInterface() !== null
        case "recorder":
            return device.musicInterface() !== null || device.multitrackInterface() !== null
                   || device.hasLocalDiskAudioInterface()
        }
        console.warn("ViewRegistry: no capability", capability)
        return false
    }
}
