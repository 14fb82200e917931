pragma Singleton
import QtQuick 2.15

// Every colour, font size, spacing, radius and animation duration of the
// interface, each under the name of what it is for. Views take these and
// write no literal of their own. Tests set animationScale to 0, which makes
// every duration 0.
QtObject {
    id: theme

    // ---- Animations ----
    property real animationScale: 1
    readonly property int durationInstant: 100 * animationScale
    readonly property int durationFast: 200 * animationScale
    readonly property int durationNormal: 300 * animationScale
    readonly property int durationSlide: 400 * animationScale
    readonly property int durationSlow: 600 * animationScale
    readonly property int durationPageSlide: 150 * animationScale   // a navigation stack's pages, its height
    readonly property int durationAlertFade: 150 * animationScale   // an alert fading in and out
    readonly property int durationDialog: 500 * animationScale      // the generic dialog's bounce in and out
    // The turn of a page between its modern and vintage forms.
    readonly property int durationFlip: 500 * animationScale
    // Spring of the slide-over panels.
    readonly property real springVertical: 6.0
    readonly property real springRising: 3.5
    readonly property real springDamping: 0.38
    readonly property real springEpsilon: 0.75
    // Springs and behaviours test this to jump straight to their end.
    readonly property bool animationsEnabled: animationScale > 0

    // ---- The colour scheme of the window (the program's ColorScheme) ----
    readonly property color background: "#AAAAAA"
    readonly property color brandGreen: "#A2F123"
    readonly property color grey: "#555555"
    readonly property color greenButton: "#669900"
    readonly property color redButton: "#A82017"
    readonly property color undefinedColour: "#636363"

    // ---- Base palette ----
    readonly property color white: "#FFFFFF"
    readonly property color black: "#000000"
    readonly property color transparent: "transparent"
    readonly property color ink: "#1E1F22"              // text and lines on light panels
    readonly property color inkMuted: "#8C8C8C"         // secondary text on light panels
    readonly property color inkDisabled: "#8C8C8C"
    readonly property color textOnDark: "#FFFFFF"
    readonly property color textOnDarkMuted: "#DDDDDD"
    readonly property color panel: "#FFFFFF"            // popovers and alerts
    readonly property color panelDark: "#333333"        // dark pages and strips
    readonly property color panelDarker: "#111111"
    readonly property color separatorLight: "#EEEEEE"
    readonly property color separatorDark: "#3A3C40"
    readonly property color highlight: "#A0F300"        // slide-over borders, pointers, selected texts
    readonly property color veil: "#000000"
    readonly property real veilOpacity: 0.5
    readonly property color panelVeil: "#68000000"      // behind the quick access and quick assign panels
    readonly property color dialogVeil: "#80000000"
    readonly property color popoverVeil: "#88000000"
    readonly property color soloMark: "#FFBB00"         // "SOLO" over the quick access button
    readonly property color phoneHeader: "#444444"
    readonly property color inkSoft: "#3A3C40"          // body text on light panels
    readonly property color panelText: "#000000"        // headings and labels on light panels
    readonly property color headerLine: "#000000"       // the line under a view's header
    readonly property color link: "blue"                // a text that acts as a link
    readonly property color splash: "#FFFFFF"           // the splash page
    readonly property color splashTrack: "#E2E2E2"      // the splash's progress bar, behind the green
    readonly property color alertShadow: "#55000000"    // under an alert's panel
    readonly property real alertVeilOpacity: 0.35       // the veil behind an alert, and behind the dialog
    readonly property real dialogVeilOpacity: 0.6
    readonly property color popoverShadow: "#40000000"  // under a popover's panel
    readonly property color popoverMark: "teal"         // a popover's back mark and check mark
    readonly property color navigationTitleBar: "#eeeeee" // a navigation stack's title bar
    readonly property color cellText: "#000000"         // a table cell's text
    readonly property color cellDescription: "grey"     // a cell's description and disclosure mark
    readonly property color cellPressed: "#1A000000"    // over a table cell while pressed
    readonly property color field: "#FFFFFF"            // text fields and areas
    readonly property color fieldDisabled: "#EEEEEE"
    readonly property color fieldText: "#000000"
    readonly property color fieldBorder: "#8C8C8C"
    readonly property color dialogButton: "#e8e8e8"     // the generic dialog's buttons
    readonly property color dialogButtonPressed: "#cfcfcf"
    readonly property color dialogButtonBorder: "#999999"
    readonly property color progressTrack: "lightgrey"  // the dialog's progress bar
    readonly property color progressTrackBorder: "grey"
    readonly property color progressFillBorder: "#000000"
    readonly property color noticeFace: "#E61E1F22"     // a notice over the window
    readonly property color noticeText: "#FFFFFF"
    // How long a notice stays; a reading time, not an animation, so tests
    // see it too.
    readonly property int noticeDwellMs: 4000
    readonly property int noticeMargin: 40           // a notice keeps this far from the window's edges

    // ---- Buttons (standard button: face / pressed / border, light and dark) ----
    readonly property color buttonFace: "#DDDDDD"
    readonly property color buttonFaceDark: "#26272A"
    readonly property color buttonFaceVintage: "#27272A"
    readonly property color buttonPressed: "#858585"
    readonly property color buttonPressedDark: "#141415"
    readonly property color buttonPressedVintage: "#20282F"
    readonly property color buttonSelected: brandGreen
    readonly property color buttonText: "#000000"
    readonly property color buttonTextOnDark: "#FFFFFF"  // on the dark and vintage faces
    readonly property color buttonTextSelected: "#FFFFFF"
    readonly property color buttonBorder: "#000000"      // also the lines between grouped buttons
    // A button's corners: a sixth of its height.
    readonly property real buttonCornerFraction: 1 / 6
    readonly property color segmentPressed: "#B8B8B8"    // a view switch segment while pressed

    // ---- Sliders, faders and knobs ----
    readonly property color sliderTrack: "#111111"
    readonly property color sliderFill: "#006991"
    readonly property color faderTrack: "#0B0B0C"
    readonly property color faderTrackBorder: "#3A3C40"
    readonly property color faderScaleText: "#DDDDDD"
    readonly property color knobScaleText: "#DDDDDD"
    readonly property color sliderLabelledFill: "blue"   // a labelled parameter slider's default fill

    // ---- EQ editor and analyser ----
    readonly property color eqScaleText: "#62990A"
    readonly property color eqBandMeter: "#A94A41"
    readonly property color eqBandPeak: "#F15F5D"
    readonly property color eqScreen: "#1A200A"
    readonly property color eqGrid: "#354815"
    readonly property color eqCurve: "#81be1f"
    readonly property color analyserBar: "#F15F5D"
    readonly property color geqFillOff: "grey"          // a strip's graphic EQ while it is off
    readonly property color geqMark: "white"            // a band's level mark, on and off
    readonly property color geqMarkOff: "darkgrey"
    readonly property color spectrogramEmpty: "black"   // the spectrogram: no history, cold to hot
    readonly property color spectrogramCold: Qt.hsla(0.6666667, 1.0, 0.5, 1.0)
    readonly property color spectrogramMiddle: Qt.hsla(0.3333333, 1.0, 0.5, 1.0)
    readonly property color spectrogramHot: Qt.hsla(0.0, 1.0, 0.5, 1.0)
    readonly property color spectrogramMarkerBorder: "white"

    // ---- Connection state ----
    readonly property color connectionOffline: "red"
    readonly property color connectionSyncing: "yellow"
    readonly property color connectionOnline: brandGreen
    readonly property color connectionDotBorder: "#000000" // round the connection dot

    // ---- Mixer view and channel strips ----
    readonly property color assignmentUnassigned: "#666666"
    readonly property color muteHard: "#C60000"
    readonly property color muteSoft: "#963232"
    readonly property color soloHard: "#DEA300"
    readonly property color soloSoft: "#B18200"
    readonly property color mainOutputAssign: "#4A4A4A"
    // Strips: the meter column, the selection frame, names and the
    // processing boxes.
    readonly property color meterTrack: "#0B0B0C"
    readonly property color meterLow: "#3DBE29"
    readonly property color meterHigh: "#F2C21B"
    readonly property color meterClip: "#E02020"
    readonly property color meterPeak: "#FFFFFF"
    readonly property color gainReduction: "#F08A24"
    readonly property color stripSelectedFrame: "#FFD800"
    readonly property color stripDivider: "#0B0B0C"
    readonly property color stripBox: "#1E1F22"          // routing button, EQ and dynamics boxes
    readonly property color stripBoxBorder: "#0B0B0C"
    readonly property color stripBoxText: "#DDDDDD"
    readonly property color stripBoxMuted: "#8C8C8C"
    readonly property color stripTrimBar: "#4EA3D9"
    readonly property color phantomMark: "#E02020"
    readonly property color stripNameBox: "#151517"
    readonly property color stripNameText: "#FFFFFF"
    readonly property color stripShortName: "#C8C8C8"
    readonly property color stripButtonFace: "#3A3C40"   // mute and solo while off
    readonly property color stripButtonText: "#FFFFFF"
    readonly property color stripButtonPressed: "#26272A"
    readonly property color muteGroupAssign: "#C60000"   // an assigned mute-group label
    readonly property color iconOnMaster: "#D0D0D0"
    readonly property color iconOnInput: "#8C8E94"
    readonly property color stripDropHighlight: "#A0F300"
    // The selection column and its selectors.
    readonly property color selectionColumn: "#1E1F22"
    readonly property color selectionHeader: "#8C8C8C"
    readonly property color selectionCell: "#2C2D31"
    readonly property color selectionCellText: "#DDDDDD"
    readonly property color selectionCellOn: "#669900"
    readonly property color selectionMuteOn: "#C60000"
    readonly property color selectorPanel: "#2C2D31"
    readonly property color selectorPanelBorder: "#0B0B0C"
    readonly property color selectorCell: "#3A3C40"
    readonly property color selectorCellHover: "#5A5C62"
    readonly property color selectorBackdrop: "#40000000"
    readonly property int mixStripWidthPhone: 76
    readonly property int mixStripWidthDesktop: 99
    readonly property int mixStripWidthTablet: 108
    // (area: mixer — add new mixer colours above this line)

    // ---- Channel processing views ----
    readonly property color eqBand1: "#00A7C6"
    readonly property color eqBand2: "#154DD9"
    readonly property color eqBand3: "#9C65E5"
    readonly property color eqBand4: "#B942C8"
    readonly property color dynamicsEnabled: "#04E602"
    readonly property color dynamicsDisabled: "#808080"
    // The filters' fills, as the curve draws them.
    readonly property color eqHighPass: "#00C000"
    readonly property color eqLowPass: "#42C8B9"
    // Pages and their boxes.
    readonly property color channelPage: "#AAAAAA"
    readonly property color processingPanel: "#2B2C30"
    readonly property color processingPanelBorder: "#1E1F22"
    readonly property color processingTitle: "#DDDDDD"
    readonly property color processingLabel: "#B8B9BD"
    readonly property color switcherStrip: "#1E1F22"
    // Analyser bars of the graphic EQ and their peak lines.
    readonly property color analyserPeak: "#FFD4D3"
    // Graphic EQ: the screen behind the sliders and its scale lines.
    readonly property color geqScreen: "#16170F"
    readonly property color geqScaleLine: "#33352A"
    readonly property color geqZeroLine: "#5A5D48"
    // Dynamics graphs: screen, grid and handles.
    readonly property color dynamicsScreen: "#0E0F10"
    readonly property color dynamicsGrid: "#26282C"
    readonly property color dynamicsHandle: "#F2F2F2"
    readonly property color dynamicsHandleSelected: "#A2F123"
    readonly property color dynamicsHandleText: "#1E1F22"
    // Vintage faces: the panel, its engraved labels, the needle meter.
    readonly property color vintagePanel: "#2A2623"
    readonly property color vintagePanelBorder: "#141210"
    readonly property color vintageLabel: "#E8DCC0"
    readonly property color vintageButtonLit: "#C9A227"
    readonly property color needleFace: "#F1E7C8"
    readonly property color needleInk: "#2A2623"
    readonly property color needleRedZone: "#B5322E"
    readonly property color needle: "#1E1F22"
    // Mic pre strips.
    readonly property color micPreStrip: "#2B2C30"
    readonly property color phantomOn: "#C60000"
    // (area: channel — add new channel colours above this line)

    // ---- Routing, groups and quick access ----
    readonly property color patchPanel: "#FFFFFF"       // the patch grid's frame and labels
    readonly property color patchGrid: "#000000"
    readonly property color patchGridLine: "#333333"
    readonly property color patchMark: "#FFFFFF"        // a patched cell (green while pressed)
    readonly property color patchLabel: "#000000"
    readonly property color sourceA: "#3d6bb5"
    readonly property color sourceB: "#af9126"
    readonly property color muteGroupOn: "#AB3B2C"
    readonly property color viewGroupOn: "#6DA800"
    // The quick-assign colour tiles, in palette order, and the "None" tile.
    readonly property var quickAssignPalette: ["#ea1a5b", "#f15f5d", "#ee3524", "#f0582a", "#f9a42b", "#ffc909",
        "#f6ec3b", "#9ccc56", "#4eb96c", "#85cca9", "#21baac", "#64cbe5", "#1ba9d5", "#2e70b7", "#a276b3",
        "#854d9e", "#ffffff"]
    readonly property color quickAssignNone: "#d0d0d6"
    // The routing page's panels: pre-amp, assignments, sends.
    readonly property color routingPanel: "#2B2C30"
    readonly property color routingPanelBorder: "#1E1F22"
    readonly property color routingTitle: "#DDDDDD"
    readonly property color routingLabel: "#B8B9BD"
    readonly property color routingValue: "#FFFFFF"
    readonly property color routingLocked: "#F2C21B"      // "locked by a limit" notes
    // Quick assign: a name tile, an icon tile, the frame of a tile.
    readonly property color quickAssignNameTile: "#DDDDDD"
    readonly property color quickAssignIconTile: "#3A3C40"
    readonly property color quickAssignTileFrame: "#1E1F22"
    readonly property int quickAssignTileSize: 64
    // Quick access panel's section titles.
    readonly property color qapSectionTitle: "#1E1F22"
    readonly property color qapDivider: "#8C8C8C"
    // (area: routing — add new routing colours above this line)

    // ---- Effects ----
    readonly property color tapFace: "#444444"          // the tap tempo button, dark and lit
    readonly property color tapLit: "#2e70b7"
    readonly property real rackTintAlpha: 0x44 / 255
    readonly property color fxRackPanel: "#26272A"       // the effects view's panel of rows
    readonly property color fxRackHeader: "#1B1C1F"      // its header strip and the rack tiles' ground
    readonly property color fxRowName: "#DDDDDD"         // a row's name on the panel
    readonly property color fxTabText: ink               // an FX return's tab, unselected
    readonly property color fxTabSelectedText: white
    readonly property color fxTapIdle: "#3A3C40"         // a tap button between blinks
    readonly property color fxPopoverHeader: "#6A6C72"   // family titles of the type list
    readonly property color fxPopoverHighlight: "#E6E6E6" // the entry the keyboard is on
    readonly property int fxRowHeight: 32                // a row of the effects view, in every style
    readonly property int fxButtonFont: 13               // the labels of a row's buttons
    // (area: effects — add new effects colours above this line)

    // ---- Shows and presets ----
    readonly property color unnamedText: "#777777"
    readonly property color popoverSeparator: "#eeeeee"
    readonly property color popoverDivider: "#D3D3D3"      // the line between two rows of a popover's table, under a title bar
    readonly property color showsPanel: "#222222"
    readonly property color iconTint: "#222222"            // the built-in icons in the icon picker
    readonly property color mixChangingAction: "#C62A20"   // "Load" and "Recall": rows that change the mix or the show
    readonly property color sectionTitle: "#1E1F22"        // titles of the show areas
    readonly property color detailLabel: "#3A3C40"         // "Snapshots:", "Created:" ... in the show area
    readonly property color showTile: "#F4F4F4"            // the picture well of a show button
    readonly property color showTileFrame: "#B0B0B0"
    readonly property color snapshotNumber: "#1E1F22"
    readonly property color busyBanner: "#FFF4C2"          // the note shown while the mixer changes the show
    // (area: shows — add new shows colours above this line)
    readonly property color presetDescription: "#8C8C8C"   // "Vintage", "Modern", the effect type of a preset row
    readonly property color presetSectionHeader: "#F0F0F0" // "USER" and "FACTORY"
    readonly property color presetSectionText: "#6A6C72"
    readonly property color infoButton: "#1E7FD0"          // the "i" of a user preset row
    readonly property color pasteDisabled: "#BBBBBB"
    // (area: presets — add new presets colours above this line)

    // ---- Import and export ----
    readonly property color archiveBox: "#EEEEEE"            // the description and name boxes
    readonly property color archiveBoxLabel: "#55575C"       // "Description:" and "Name:"
    readonly property color archiveHeaderRow: "#F2F2F2"      // a section title among the rows
    readonly property color archiveHeaderText: "#55575C"
    readonly property color archiveRowLine: "#A9A9A9"        // the line under every row
    readonly property color archiveTickRing: "#8C8C8C"       // an unticked tick box
    readonly property color archiveTickOn: "#669900"         // a ticked one, behind its check mark
    readonly property color archiveTickMark: "#FFFFFF"
    readonly property color archiveLink: "#1F5FCF"           // "Select All", "Deselect All"
    readonly property color archiveDestructive: "#B5322E"    // "Reset Shows and Presets"
    readonly property int archivePopoverWidth: 500
    readonly property int archiveRowHeight: 40
    readonly property int archiveHeaderHeight: 24
    readonly property int archiveTickSize: 24
    readonly property int archiveMenuRowHeight: 40           // an entry of the import/export menus
    readonly property int archiveMenuWidth: 300              // the menus, wide enough for their titles
    readonly property int archiveLabelWidth: 104             // "Description:" and "Name:" before their fields
    readonly property int archiveButtonWidth: 160            // "Cancel" and "Import" / "Export"
    readonly property int archiveCountLineHeight: 32
    readonly property int archiveAlertWidth: 300             // the result alert
    readonly property int archiveAlertBase: 94               // its height without the text
    readonly property int archiveAlertTextTop: 30
    readonly property int archiveAlertTextSide: 24
    readonly property int archiveAlertFont: 18
    // (area: archive — add new archive colours above this line)

    // ---- Recording ----
    readonly property color recordingSlider: "#0D6B8D"
    readonly property color recordingTime: "#7098B8"
    readonly property color recordingProgressPlayed: "#95C836"
    readonly property color recordingProgressRest: "#282828"
    readonly property color recordingTrackText: "#D6D6D6"
    readonly property color recordingBackground: "#83847C"
    readonly property color recordingListSelected: "#D9D9D9"
    readonly property color recordingListText: "#AFB0AB"
    readonly property color recordDot: "#E02020"
    readonly property color playTriangle: "#3DBE29"
    readonly property color recordingTitle: ink                      // the columns' titles and labels
    readonly property color recordingDisplay: "#000000"              // the track display panel
    readonly property color recordingDisplayBorder: "#3A3C40"
    readonly property color recordingNameRecording: "#FF2A1A"        // the track name while recording
    readonly property color recordingSliderHandle: "#D6D6D6"         // position handle
    readonly property color recordingSliderHandleRecording: "#83847C"
    readonly property color recordingTransportBar: "#C4C5C0"         // the transport buttons' bar
    readonly property color recordingTransportBorder: "#1E1F22"
    readonly property color recordingTransportDivider: "#A4A59F"
    readonly property color recordingSongName: "#000000"             // a song row's name and details
    readonly property color recordingSongDetail: "#3A3C40"
    readonly property color recordingSongInvalid: "#C8102E"          // a song that cannot be played
    readonly property color recordingRowDivider: "#83847C"
    readonly property color recordingRowEdit: "#D0202A"              // the circle that opens a row's menu
    readonly property color recordingRowDelete: "#D0202A"
    readonly property color recordingRowRename: "#2F6FD0"
    readonly property color recordingRowActionText: "#FFFFFF"
    readonly property color recordingStatusReady: greenButton        // the drive's state: ready or playing
    readonly property color recordingStatusRecording: redButton
    readonly property color recordingStatusOther: "#5A5C62"          // busy, ejected, error, ...
    readonly property int recordingEdge: 16                          // page margin, selector to top
    readonly property int recordingColumnGap: 32                     // selector to columns, page margins of the wired page
    readonly property int recordingListEndGap: 16                    // song list to the column's lower edge
    readonly property int recordingCentreGap: 54                     // drive buttons to "Channel Input"
    readonly property int recordingRowHeight: 36                     // a song row
    readonly property int recordingTransportHeight: 26
    readonly property int recordingDisplayHeight: 90
    readonly property int recordingTimeFont: 12
    readonly property int durationRowReveal: 150 * animationScale    // a song row sliding open
    // (area: recording — add new recording colours above this line)

    // ---- Setup, devices and network ----
    readonly property color desktopBar: "#1E1F22"       // the desktop style's navigation bar
    readonly property color navBarLine: "#000000"       // under the tablet navigation bar
    readonly property color viewSwitchFrame: "#000000"  // the view switch, and its selected segment
    readonly property color readoutFace: "#1E1F22"      // the readout; the shows button naming a snapshot
    readonly property color readoutField: "#000000"
    readonly property color readoutFieldBorder: "#3A3C40"
    readonly property color readoutParameterName: "#C8C8C8"
    readonly property color detailText: "#333333"       // the current mixer's details and labels
    readonly property color detailBoxBorder: "#DDDDDD"
    readonly property color detailSeparator: "#E6E6E6"
    readonly property color cellModelLabel: "#5A5A5A"   // a mixer cell's model, unselected
    readonly property color moreInfoLine: "#3C3C3C"     // the version lines of "More"
    readonly property color logBackground: "#1E1F22"    // the debug page's log
    readonly property color logText: "#D9EDB3"
    readonly property color cameraVeil: "#88000000"     // the camera view
    readonly property color cameraBackground: "#000000"
    readonly property color cameraFrame: "grey"
    readonly property color cameraText: "white"
    readonly property color cameraShutter: "white"
    readonly property color cameraShutterDisabled: "#555555"
    // Access limits: a limit that is on, the passcode page and its keypad.
    readonly property color accessLimitOn: "#A82017"
    readonly property color accessLimitsPanel: "#2B2C30"
    readonly property color passcodePage: "#1B1C1F"
    readonly property color passcodeText: "#FFFFFF"
    readonly property color passcodeSubText: "#B8B9BD"
    readonly property color passcodeDot: "#FFFFFF"
    readonly property color passcodeDotError: "#E02020"
    readonly property color passcodeKey: "#2C2D31"
    readonly property color passcodeKeyPressed: "#5A5C62"
    readonly property color passcodeKeyBorder: "#3A3C40"
    readonly property int passcodeKeySize: 76
    // (area: setup — add new setup colours above this line)

    // ---- Channel colours (the mixer's palette) ----
    // The colour of a channel colour index, "white" for none (-1).
    function channelColour(index) {
        return index < 0 ? white : _orvColors.colorAtIndex(index)
    }
    // A colour with the given alpha (0..1).
    function withAlpha(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }

    // ---- Effect type colours ----
    // An effect type's colour as the effects model gives it (six hex digits),
    // full and as the rack tint (alpha 0x44).
    function fxColour(hex) { return "#" + hex }
    function fxTint(hex) { return "#" + ("0" + Math.round(rackTintAlpha * 255).toString(16)).slice(-2) + hex }

    // ---- Fonts ----
    readonly property int fontTiny: 8
    readonly property int fontSmall: 10
    readonly property int fontNormal: 12
    readonly property int fontMedium: 14
    readonly property int fontLarge: 16
    readonly property int fontTitle: 20
    readonly property int fontHuge: 28
    readonly property int fontSegmentMinimum: 9      // a view switch segment shrinks down to this
    readonly property int fontButtonMinimum: 10      // a standard button's text shrinks down to this
    readonly property int fontBody: 13               // messages, tap button, more-information lines
    readonly property int fontShowsSnapshot: 13      // the shows button's snapshot
    readonly property int fontLabel: 15              // row labels, slider labels, dialog buttons
    readonly property int fontField: 15              // text fields and areas
    readonly property int fontReadoutValue: 15       // the readout's value
    readonly property int fontLink: 15               // a text that acts as a link (removing a mixer entry)
    readonly property int fontReadoutValueNarrow: 12 // ... beside two parameter names in a narrow window
    readonly property int fontCamera: 17             // the camera view's bar
    readonly property int fontHeader: 18             // headings of settings and patch pages
    readonly property int fontCheckMark: 18          // a table cell's check mark
    readonly property int fontPageTitle: 22          // the help title, an empty view's title
    readonly property int fontDisclosureMark: 24     // a table cell's disclosure mark
    readonly property int fontDialogTitle: 24        // the generic dialog's title
    readonly property int fontAlertTitleLarge: 25    // the add-by-address alert
    readonly property int fontBackMark: 30           // a navigation stack's back mark
    readonly property int fontSplash: 40             // the name on the splash

    // ---- Spacing, sizes and radii ----
    readonly property int spacingTiny: 2
    readonly property int spacingSmall: 4
    readonly property int spacingNormal: 8
    readonly property int spacingLarge: 12
    readonly property int spacingHuge: 20
    readonly property int radiusSmall: 3
    readonly property int radiusNormal: 5
    readonly property int radiusLarge: 8
    readonly property int borderThin: 1
    readonly property int borderNormal: 2
    readonly property int borderThick: 4
    readonly property int rowHeight: 44              // a table row of a popover
    readonly property int pointerWidth: 32           // the triangle of a popover or slide-over
    readonly property int pointerHeight: 16
    readonly property int spacingCompact: 6         // inside a detail box, round a small link
    readonly property int spacingRow: 10            // between rows and buttons of a panel
    readonly property int spacingForm: 14           // between the rows of a small form
    readonly property int spacingHelpRows: 18       // between the help page's rows
    readonly property int spacingCellDescription: 3 // a cell's description above its lower edge
    readonly property int panelPadding: 16          // inside dialogs and alerts
    readonly property int cellMarginLeft: 16        // a table cell's text from its edges
    readonly property int cellMarginRight: 20
    readonly property int popoverSideMargin: 16     // a popover keeps this far inside the window
    readonly property int popoverEdgeMargin: 12     // ... from the upper and lower edges (side pointers)
    readonly property int navSpacing: 6             // between the navigation bar's elements
    readonly property int navIconInset: 3           // a navigation button's picture inside its frame
    readonly property int readoutNameMargin: 10     // the readout's parameter names from its right edge
    readonly property int slideoverEdge: 4          // a slide-over's green border
    readonly property int slideoverShadowSpread: 2  // a slide-over's shadow beside it and below it
    readonly property int slideoverShadowDrop: 5
    readonly property int dialogShadowOffset: 6     // the generic dialog's shadow
    readonly property int dialogShadowRadius: 12
    readonly property int cameraTouchMargin: 10     // the camera bar's texts react this far around
    readonly property int splashMargin: 10          // the splash picture from the window's edges
    readonly property int splashLetterSpacing: 2
    readonly property int radiusFill: 2             // the fill of a slider or bar
    readonly property int radiusControl: 4          // text fields, dialog buttons, slider tracks
    readonly property int radiusHelpCell: 10        // the help page's picture buttons
    readonly property int borderGlow: 3             // the ring round a fader cap while held
}
