pragma Singleton
import QtQuick 2.15
import RootPresenter 1.0

// The views the window places, one row each: the document, where the
// desktop style shows it (a primary view filling the area under the bar) and
// where the tablet style shows it (a slide-over, with its geometry). The
// desktop loaders and the tablet slide-over container both read this table,
// so a new view is one row.
//
// geometry of a slide-over: "full" drops from the top over the whole area,
// "wide" the same from 2 % of the height (the effects), "panel" the narrow
// quick access panel at the right, "right" comes in from the right at 95 %,
// "bottom" rises from below (quick assign). pointer: the triangle's centre,
// or -1 to point at the navigation bar button that opened it.
QtObject {
    readonly property var views: [
        { kind: "overview", document: "qrc:/qml/mixer/OverviewView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_OVERVIEW, desktopOnly: false,
          slideover: RootPresenter.SLIDEOVER_NONE },
        { kind: "mixer", document: "qrc:/qml/mixer/MixerView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_MIXERVIEW, desktopOnly: false,
          slideover: RootPresenter.SLIDEOVER_NONE },
        { kind: "channel", document: "qrc:/qml/channel/ChannelView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_CHANNELVIEW, desktopOnly: false,
          slideover: RootPresenter.SLIDEOVER_NONE },
        { kind: "devices", document: "qrc:/qml/devices/DevicesSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_DEVICES, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_DEVICES, geometry: "full", pointer: -1 },
        { kind: "effects", document: "qrc:/qml/effects/EffectsView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_EFFECTS, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_EFFECTS, geometry: "wide", pointer: -1 },
        { kind: "shows", document: "qrc:/qml/shows/ShowsSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_SHOWS, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_SHOWS, geometry: "full", pointer: -1 },
        // Kept once loaded on the desktop, so it remembers its tab.
        { kind: "patching", document: "qrc:/qml/PatchingSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_IO_PATCH, desktopOnly: true, keepLoaded: true,
          slideover: RootPresenter.SLIDEOVER_IO_PATCHING, geometry: "full", pointer: -1 },
        { kind: "setup", document: "qrc:/qml/setup/SetupSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_TOOLS, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_SETUP, geometry: "full", pointer: -1 },
        { kind: "recording", document: "qrc:/qml/RecordingSlideoverView.qml",
          primaryView: RootPresenter.PRIMARY_VIEW_RECORDING, desktopOnly: true,
          slideover: RootPresenter.SLIDEOVER_RECORDING, geometry: "full", pointer: -1 },
        { kind: "qap", document: "qrc:/qml/routing/QapSlideoverView.qml",
          primaryView: -1, slideover: RootPresenter.SLIDEOVER_QUICKACCESSPANEL, geometry: "panel", pointer: -1 },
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
}
