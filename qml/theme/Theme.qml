pragma Singleton
import QtQuick 2.15

// Every colour, font size, spacing, radius and animation duration of the
// interface, each under the name of what it is for. Views take these and
// write no literal of their own. Tests set animationScale to 0, which makes
// every duration 0.
QtObject {
    id: theme

    // ---- Base palette ----
    // Every colour value of the window, once, named for what it is: greys
    // (neutral, cool "slate" and warm) by their lightness in percent, the
    // others by hue and lightness; a qualifier tells apart two values of the
    // same name. The roles below take their colour from here, so a value is
    // changed in one place; views take the roles, never the palette.
    readonly property QtObject base: QtObject {
        readonly property color black: "#000000"
        readonly property color white: "#FFFFFF"
        // Neutral greys.
        readonly property color grey07: "#111111"
        readonly property color grey13: "#222222"
        readonly property color grey16: "#282828"
        readonly property color grey20: "#333333"
        readonly property color grey24: "#3C3C3C"
        readonly property color grey27: "#444444"
        readonly property color grey29: "#4A4A4A"
        readonly property color grey33: "#555555"
        readonly property color grey35: "#5A5A5A"
        readonly property color grey39: "#636363"
        readonly property color grey40: "#666666"
        readonly property color grey47: "#777777"
        readonly property color grey50: "#808080"
        readonly property color grey52: "#858585"
        readonly property color grey55: "#8C8C8C"
        readonly property color grey60: "#999999"
        readonly property color grey66: "#A9A9A9"
        readonly property color grey67: "#AAAAAA"
        readonly property color grey69: "#B0B0B0"
        readonly property color grey72: "#B8B8B8"
        readonly property color grey73: "#BBBBBB"
        readonly property color grey78: "#C8C8C8"
        readonly property color grey81: "#CFCFCF"
        readonly property color grey82: "#D0D0D0"
        readonly property color grey83: "#D3D3D3"
        readonly property color grey84: "#D6D6D6"
        readonly property color grey85: "#D9D9D9"
        readonly property color grey87: "#DDDDDD"
        readonly property color grey89: "#E2E2E2"
        readonly property color grey90: "#E6E6E6"
        readonly property color grey91: "#E8E8E8"
        readonly property color grey93: "#EEEEEE"
        readonly property color grey94: "#F0F0F0"
        readonly property color grey95: "#F2F2F2"
        readonly property color grey96: "#F4F4F4"
        // Slates: greys with a cool tint.
        readonly property color slate05: "#0B0B0C"
        readonly property color slate06: "#0E0F10"
        readonly property color slate08: "#141415"
        readonly property color slate09: "#151517"
        readonly property color slate11: "#1B1C1F"
        readonly property color slate13: "#1E1F22"
        readonly property color slate16: "#26272A"
        readonly property color slate16Warm: "#27272A"
        readonly property color slate16Cool: "#26282C"
        readonly property color slate18: "#2B2C30"
        readonly property color slate18Light: "#2C2D31"
        readonly property color slate24: "#3A3C40"
        readonly property color slate35: "#55575C"
        readonly property color slate37: "#5A5C62"
        readonly property color slate43: "#6A6C72"
        readonly property color slate56: "#8C8E94"
        readonly property color slate73: "#B8B9BD"
        readonly property color slate83: "#D0D0D6"
        // Warm greys.
        readonly property color warmGrey07: "#141210"
        readonly property color warmGrey15: "#2A2623"
        readonly property color warmGrey50: "#83847C"
        readonly property color warmGrey64: "#A4A59F"
        readonly property color warmGrey68: "#AFB0AB"
        readonly property color warmGrey76: "#C4C5C0"
        // Reds.
        readonly property color pureRed: "#FF0000"
        readonly property color red37: "#A82017"
        readonly property color red39: "#C60000"
        readonly property color red39Muted: "#963232"
        readonly property color crimson42: "#C8102E"
        readonly property color red42Muted: "#AB3B2C"
        readonly property color red45: "#C62A20"
        readonly property color red45Muted: "#B5322E"
        readonly property color red46: "#A94A41"
        readonly property color red47: "#D0202A"
        readonly property color red50: "#E02020"
        readonly property color red55: "#FF2A1A"
        readonly property color red65: "#F15F5D"
        readonly property color red91: "#FFD4D3"
        // Oranges, ambers, yellows and creams.
        readonly property color orange54: "#F08A24"
        readonly property color amber35: "#B18200"
        readonly property color amber42: "#AF9126"
        readonly property color amber44: "#DEA300"
        readonly property color amber47: "#C9A227"
        readonly property color amber50: "#FFBB00"
        readonly property color amber53: "#F2C21B"
        readonly property color gold50: "#FFD800"
        readonly property color pureYellow: "#FFFF00"
        readonly property color cream83: "#E8DCC0"
        readonly property color cream86: "#F1E7C8"
        readonly property color cream88: "#FFF4C2"
        // Olives and greens; brandGreen is the program's own green.
        readonly property color olive07: "#16170F"
        readonly property color olive19: "#33352A"
        readonly property color olive32: "#5A5D48"
        readonly property color green08: "#1A200A"
        readonly property color green18: "#354815"
        readonly property color green30: "#669900"
        readonly property color green32: "#62990A"
        readonly property color green33: "#6DA800"
        readonly property color green38: "#00C000"
        readonly property color green43: "#81BE1F"
        readonly property color green45: "#3DBE29"
        readonly property color green45Vivid: "#04E602"
        readonly property color green48: "#A0F300"
        readonly property color green50: "#95C836"
        readonly property color brandGreen: "#A2F123"
        readonly property color green82: "#D9EDB3"
        // Teals and cyans.
        readonly property color teal25: "#008080"
        readonly property color teal52: "#42C8B9"
        readonly property color cyan28: "#006991"
        readonly property color cyan30: "#0D6B8D"
        readonly property color cyan39: "#00A7C6"
        // Blues and violets.
        readonly property color blue15: "#20282F"
        readonly property color pureBlue: "#0000FF"
        readonly property color blue45: "#2E70B7"
        readonly property color blue47: "#1F5FCF"
        readonly property color blue47Vivid: "#154DD9"
        readonly property color blue47Muted: "#3D6BB5"
        readonly property color azure47: "#1E7FD0"
        readonly property color blue50: "#2F6FD0"
        readonly property color skyBlue58: "#4EA3D9"
        readonly property color steelBlue58: "#7098B8"
        readonly property color blue92: "#DDEBF7"
        readonly property color violet65: "#9C65E5"
        readonly property color magenta52: "#B942C8"
    }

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
    readonly property color background: base.grey67
    readonly property color brandGreen: base.brandGreen
    readonly property color grey: base.grey33
    readonly property color greenButton: base.green30
    readonly property color redButton: base.red37
    readonly property color undefinedColour: base.grey39

    // ---- Common roles ----
    readonly property color white: base.white
    readonly property color black: base.black
    readonly property color transparent: "transparent"   // no colour at all: nothing to change, so no palette entry
    readonly property color ink: base.slate13           // text and lines on light panels
    readonly property color inkMuted: base.grey55       // secondary text on light panels
    readonly property color inkDisabled: base.grey55
    readonly property color textOnDark: base.white
    readonly property color textOnDarkMuted: base.grey87
    readonly property color panel: base.white           // popovers and alerts
    readonly property color panelDark: base.grey20      // dark pages and strips
    readonly property color panelDarker: base.grey07
    readonly property color separatorLight: base.grey93
    readonly property color separatorDark: base.slate24
    readonly property color highlight: base.green48     // slide-over borders, pointers, selected texts
    readonly property color veil: base.black
    readonly property real veilOpacity: 0.5
    readonly property color panelVeil: withAlpha(base.black, 0x68 / 255) // behind the quick access and quick assign panels
    readonly property color dialogVeil: withAlpha(base.black, 0x80 / 255)
    readonly property color popoverVeil: withAlpha(base.black, 0x88 / 255)
    readonly property color soloMark: base.amber50      // "SOLO" over the quick access button
    readonly property color phoneHeader: base.grey27
    readonly property color inkSoft: base.slate24       // body text on light panels
    readonly property color panelText: base.black       // headings and labels on light panels
    readonly property color headerLine: base.black      // the line under a view's header
    readonly property color link: base.pureBlue         // a text that acts as a link
    readonly property color splash: base.white          // the splash page
    readonly property color splashTrack: base.grey89    // the splash's progress bar, behind the green
    readonly property color alertShadow: withAlpha(base.black, 0x55 / 255) // under an alert's panel
    readonly property real alertVeilOpacity: 0.35       // the veil behind an alert, and behind the dialog
    readonly property real dialogVeilOpacity: 0.6
    readonly property color popoverShadow: withAlpha(base.black, 0x40 / 255) // under a popover's panel
    readonly property color popoverMark: base.teal25    // a popover's back mark and check mark
    readonly property color navigationTitleBar: base.grey93 // a navigation stack's title bar
    readonly property color cellText: base.black        // a table cell's text
    readonly property color cellDescription: base.grey50 // a cell's description and disclosure mark
    readonly property color cellPressed: withAlpha(base.black, 0x1A / 255) // over a table cell while pressed
    readonly property color field: base.white           // text fields and areas
    readonly property color fieldDisabled: base.grey93
    readonly property color fieldText: base.black
    readonly property color fieldBorder: base.grey55
    readonly property color dialogButton: base.grey91   // the generic dialog's buttons
    readonly property color dialogButtonPressed: base.grey81
    readonly property color dialogButtonBorder: base.grey60
    readonly property color progressTrack: base.grey83  // the dialog's progress bar
    readonly property color progressTrackBorder: base.grey50
    readonly property color progressFillBorder: base.black
    readonly property color noticeFace: withAlpha(base.slate13, 0xE6 / 255) // a notice over the window
    readonly property color noticeText: base.white
    // How long a notice stays; a reading time, not an animation, so tests
    // see it too.
    readonly property int noticeDwellMs: 4000
    readonly property int noticeMargin: 40           // a notice keeps this far from the window's edges

    // ---- Buttons (standard button: face / pressed / border, light and dark) ----
    readonly property color buttonFace: base.grey87
    readonly property color buttonFaceDark: base.slate16
    readonly property color buttonFaceVintage: base.slate16Warm
    readonly property color buttonPressed: base.grey52
    readonly property color buttonPressedDark: base.slate08
    readonly property color buttonPressedVintage: base.blue15
    readonly property color buttonSelected: brandGreen
    readonly property color buttonText: base.black
    readonly property color buttonTextOnDark: base.white // on the dark and vintage faces
    readonly property color buttonTextSelected: base.white
    readonly property color buttonBorder: base.black     // also the lines between grouped buttons
    // A button's corners: a sixth of its height.
    readonly property real buttonCornerFraction: 1 / 6
    readonly property color segmentPressed: base.grey72  // a view switch segment while pressed
    // The ring round the button of a dialog or alert that has the keyboard
    // (Return or Space presses it), drawn just outside the button.
    readonly property color focusFrame: base.blue47
    readonly property int focusFrameWidth: 2
    readonly property int focusFrameGap: 2

    // ---- Sliders, faders and knobs ----
    readonly property color sliderTrack: base.grey07
    readonly property color sliderFill: base.cyan28
    readonly property color faderTrack: base.slate05
    readonly property color faderTrackBorder: base.slate24
    readonly property color faderScaleText: base.grey87
    readonly property color knobScaleText: base.grey87
    readonly property color sliderLabelledFill: base.pureBlue // a labelled parameter slider's default fill

    // ---- EQ editor and analyser ----
    readonly property color eqScaleText: base.green32
    readonly property color eqBandMeter: base.red46
    readonly property color eqBandPeak: base.red65
    readonly property color eqScreen: base.green08
    readonly property color eqGrid: base.green18
    readonly property color eqCurve: base.green43
    readonly property color analyserBar: base.red65
    readonly property color geqFillOff: base.grey50     // a strip's graphic EQ while it is off
    readonly property color geqMark: base.white         // a band's level mark, on and off
    readonly property color geqMarkOff: base.grey66
    readonly property color spectrogramEmpty: base.black // the spectrogram: no history, cold to hot
    // The spectrogram's scale is a sweep of hues (blue, green, red), kept
    // as hues: an HSL colour is not equal to the RGB one of the palette.
    readonly property color spectrogramCold: Qt.hsla(0.6666667, 1.0, 0.5, 1.0)
    readonly property color spectrogramMiddle: Qt.hsla(0.3333333, 1.0, 0.5, 1.0)
    readonly property color spectrogramHot: Qt.hsla(0.0, 1.0, 0.5, 1.0)
    readonly property color spectrogramMarkerBorder: base.white

    // ---- Connection state ----
    readonly property color connectionOffline: base.pureRed
    readonly property color connectionSyncing: base.pureYellow
    readonly property color connectionOnline: brandGreen
    readonly property color connectionDotBorder: base.black // round the connection dot

    // ---- Mixer view and channel strips ----
    readonly property color assignmentUnassigned: base.grey40
    readonly property color muteHard: base.red39
    readonly property color muteSoft: base.red39Muted
    readonly property color soloHard: base.amber44
    readonly property color soloSoft: base.amber35
    readonly property color mainOutputAssign: base.grey29
    // Strips: the meter column, the selection frame, names and the
    // processing boxes.
    readonly property color meterTrack: base.slate05
    readonly property color meterLow: base.green45
    readonly property color meterHigh: base.amber53
    readonly property color meterClip: base.red50
    readonly property color meterPeak: base.white
    readonly property color gainReduction: base.orange54
    readonly property color stripSelectedFrame: base.gold50
    readonly property color stripDivider: base.slate05
    readonly property color stripBox: base.slate13       // routing button, EQ and dynamics boxes
    readonly property color stripBoxBorder: base.slate05
    readonly property color stripBoxText: base.grey87
    readonly property color stripBoxMuted: base.grey55
    readonly property color stripTrimBar: base.skyBlue58
    readonly property color phantomMark: base.red50
    readonly property color stripNameBox: base.slate09
    readonly property color stripNameText: base.white
    readonly property color stripShortName: base.grey78
    readonly property color stripButtonFace: base.slate24 // mute and solo while off
    readonly property color stripButtonText: base.white
    readonly property color stripButtonPressed: base.slate16
    readonly property color muteGroupAssign: base.red39  // an assigned mute-group label
    readonly property color iconOnMaster: base.grey82
    readonly property color iconOnInput: base.slate56
    readonly property color stripDropHighlight: base.green48
    // The selection column and its selectors.
    readonly property color selectionColumn: base.slate13
    readonly property color selectionHeader: base.grey55
    readonly property color selectionCell: base.slate18Light
    readonly property color selectionCellText: base.grey87
    readonly property color selectionCellOn: base.green30
    readonly property color selectionMuteOn: base.red39
    readonly property color selectorPanel: base.slate18Light
    readonly property color selectorPanelBorder: base.slate05
    readonly property color selectorCell: base.slate24
    readonly property color selectorCellHover: base.slate37
    readonly property color selectorBackdrop: withAlpha(base.black, 0x40 / 255)
    readonly property int mixStripWidthPhone: 76
    readonly property int mixStripWidthDesktop: 99
    readonly property int mixStripWidthTablet: 108
    // Inside the strips and the selection column, which are drawn to the pixel.
    readonly property int stripInset: 3                // marks, meters and names from their neighbours and edges
    readonly property int stripSelectedBorder: 3       // the selection frame
    readonly property int stripFaderInset: 5           // the fader row inside its box ...
    readonly property int stripFaderTop: 8             // ... below the box's upper edge
    readonly property int stripFaderTopUnderMeters: 20 // ... below the gain reduction meters on top
    readonly property int stripNameTop: 12             // a strip's name below its colour band
    readonly property int sourceMarkRadius: 2          // the "A" and "B" source marks
    readonly property int selectionSectionSpacing: 6   // between the selection column's sections, and under the last
    readonly property int colourPickerSelectedBorder: 3 // round the chosen colour
    // (area: mixer — add new mixer colours above this line)

    // ---- Channel processing views ----
    readonly property color eqBand1: base.cyan39
    readonly property color eqBand2: base.blue47Vivid
    readonly property color eqBand3: base.violet65
    readonly property color eqBand4: base.magenta52
    readonly property color dynamicsEnabled: base.green45Vivid
    readonly property color dynamicsDisabled: base.grey50
    // The filters' fills, as the curve draws them.
    readonly property color eqHighPass: base.green38
    readonly property color eqLowPass: base.teal52
    // Pages and their boxes.
    readonly property color channelPage: base.grey67
    readonly property color processingPanel: base.slate18
    readonly property color processingPanelBorder: base.slate13
    readonly property color processingTitle: base.grey87
    readonly property color processingLabel: base.slate73
    readonly property color switcherStrip: base.slate13
    // Analyser bars of the graphic EQ and their peak lines.
    readonly property color analyserPeak: base.red91
    // Graphic EQ: the screen behind the sliders and its scale lines.
    readonly property color geqScreen: base.olive07
    readonly property color geqScaleLine: base.olive19
    readonly property color geqZeroLine: base.olive32
    // Dynamics graphs: screen, grid and handles.
    readonly property color dynamicsScreen: base.slate06
    readonly property color dynamicsGrid: base.slate16Cool
    readonly property color dynamicsHandle: base.grey95
    readonly property color dynamicsHandleSelected: base.brandGreen
    readonly property color dynamicsHandleText: base.slate13
    // Vintage faces: the panel, its engraved labels, the needle meter.
    readonly property color vintagePanel: base.warmGrey15
    readonly property color vintagePanelBorder: base.warmGrey07
    readonly property color vintageLabel: base.cream83
    readonly property color vintageButtonLit: base.amber47
    readonly property color needleFace: base.cream86
    readonly property color needleInk: base.warmGrey15
    readonly property color needleRedZone: base.red45Muted
    readonly property color needle: base.slate13
    // Mic pre strips.
    readonly property color micPreStrip: base.slate18
    readonly property color phantomOn: base.red39
    readonly property int vintageTitleLetterSpacing: 2  // the vintage EQ's engraved column titles
    // (area: channel — add new channel colours above this line)

    // ---- Routing, groups and quick access ----
    readonly property color patchPanel: base.white      // the patch grid's frame and labels
    readonly property color patchGrid: base.black
    readonly property color patchGridLine: base.grey20
    readonly property color patchMark: base.white       // a patched cell (green while pressed)
    readonly property color patchLabel: base.black
    readonly property color sourceA: base.blue47Muted
    readonly property color sourceB: base.amber42
    readonly property color muteGroupOn: base.red42Muted
    readonly property color viewGroupOn: base.green33
    // The quick-assign colour tiles, in palette order, and the "None" tile.
    // The tiles are the channel colours a user can pick, not colours of the
    // window, so they stay this table of their own.
    readonly property var quickAssignPalette: ["#ea1a5b", "#f15f5d", "#ee3524", "#f0582a", "#f9a42b", "#ffc909",
        "#f6ec3b", "#9ccc56", "#4eb96c", "#85cca9", "#21baac", "#64cbe5", "#1ba9d5", "#2e70b7", "#a276b3",
        "#854d9e", "#ffffff"]
    readonly property color quickAssignNone: base.slate83
    // The routing page's panels: pre-amp, assignments, sends.
    readonly property color routingPanel: base.slate18
    readonly property color routingPanelBorder: base.slate13
    readonly property color routingTitle: base.grey87
    readonly property color routingLabel: base.slate73
    readonly property color routingValue: base.white
    readonly property color routingLocked: base.amber53   // "locked by a limit" notes
    // Quick assign: a name tile, an icon tile, the frame of a tile.
    readonly property color quickAssignNameTile: base.grey87
    readonly property color quickAssignIconTile: base.slate24
    readonly property color quickAssignTileFrame: base.slate13
    readonly property int quickAssignTileSize: 64
    // Quick access panel's section titles.
    readonly property color qapSectionTitle: base.slate13
    readonly property color qapDivider: base.grey55
    // (area: routing — add new routing colours above this line)

    // ---- Effects ----
    readonly property color tapFace: base.grey27        // the tap tempo button, dark and lit
    readonly property color tapLit: base.blue45
    readonly property real rackTintAlpha: 0x44 / 255
    readonly property color fxRackPanel: base.slate16    // the effects view's panel of rows
    readonly property color fxRackHeader: base.slate11   // its header strip and the rack tiles' ground
    readonly property color fxRowName: base.grey87       // a row's name on the panel
    readonly property color fxTabText: ink               // an FX return's tab, unselected
    readonly property color fxTabSelectedText: white
    readonly property color fxTapIdle: base.slate24      // a tap button between blinks
    readonly property color fxPopoverHeader: base.slate43 // family titles of the type list
    readonly property color fxPopoverHighlight: base.grey90 // the entry the keyboard is on
    readonly property int fxRowHeight: 32                // a row of the effects view, in every style
    readonly property int fxButtonFont: 13               // the labels of a row's buttons
    readonly property int fxTabLabelLift: 2              // an unselected tab's label, above its colour bar
    // (area: effects — add new effects colours above this line)

    // ---- Shows and presets ----
    readonly property color unnamedText: base.grey47
    readonly property color popoverSeparator: base.grey93
    readonly property color popoverDivider: base.grey83    // the line between two rows of a popover's table, under a title bar
    readonly property color showsPanel: base.grey13
    readonly property color iconTint: base.grey13          // the built-in icons in the icon picker
    readonly property color mixChangingAction: base.red45  // "Load" and "Recall": rows that change the mix or the show
    readonly property color sectionTitle: base.slate13     // titles of the show areas
    readonly property color detailLabel: base.slate24      // "Snapshots:", "Created:" ... in the show area
    readonly property color showTile: base.grey96          // the picture well of a show button
    readonly property color showTileFrame: base.grey69
    readonly property color snapshotNumber: base.slate13
    readonly property color busyBanner: base.cream88       // the note shown while the mixer changes the show
    // (area: shows — add new shows colours above this line)
    readonly property color presetDescription: base.grey55 // "Vintage", "Modern", the effect type of a preset row
    readonly property color presetSectionHeader: base.grey94 // "USER" and "FACTORY"
    readonly property color presetSectionText: base.slate43
    readonly property color infoButton: base.azure47       // the "i" of a user preset row
    readonly property color pasteDisabled: base.grey73
    // (area: presets — add new presets colours above this line)

    // ---- Import and export ----
    readonly property color archiveBox: base.grey93          // the description and name boxes
    readonly property color archiveBoxLabel: base.slate35    // "Description:" and "Name:"
    readonly property color archiveHeaderRow: base.grey95    // a section title among the rows
    readonly property color archiveHeaderText: base.slate35
    readonly property color archiveRowLine: base.grey66      // the line under every row
    readonly property color archiveTickRing: base.grey55     // an unticked tick box
    readonly property color archiveTickOn: base.green30      // a ticked one, behind its check mark
    readonly property color archiveTickMark: base.white
    readonly property color archiveLink: base.blue47         // "Select All", "Deselect All"
    readonly property color archiveDestructive: base.red45Muted // "Reset Shows and Presets"
    readonly property int archivePopoverWidth: 500
    readonly property int archiveRowHeight: 40
    readonly property int archiveHeaderHeight: 24
    readonly property int archiveTickSize: 24
    readonly property int archiveMenuRowHeight: 40           // an entry of the import/export menus
    readonly property int archiveMenuWidth: 300              // the menus, wide enough for their titles
    readonly property int archiveLabelWidth: 104             // "Description:" and "Name:" before their fields
    readonly property int archiveButtonWidth: 160            // "Cancel" and "Import" / "Export"
    readonly property int archiveCountLineHeight: 32
    // (area: archive — add new archive colours above this line)

    // ---- Recording ----
    readonly property color recordingSlider: base.cyan30
    readonly property color recordingTime: base.steelBlue58
    readonly property color recordingProgressPlayed: base.green50
    readonly property color recordingProgressRest: base.grey16
    readonly property color recordingTrackText: base.grey84
    readonly property color recordingBackground: base.warmGrey50
    readonly property color recordingListSelected: base.grey85
    readonly property color recordingListText: base.warmGrey68
    readonly property color recordDot: base.red50
    readonly property color playTriangle: base.green45
    readonly property color recordingTitle: ink                      // the columns' titles and labels
    readonly property color recordingDisplay: base.black             // the track display panel
    readonly property color recordingDisplayBorder: base.slate24
    readonly property color recordingNameRecording: base.red55       // the track name while recording
    readonly property color recordingSliderHandle: base.grey84       // position handle
    readonly property color recordingSliderHandleRecording: base.warmGrey50
    readonly property color recordingTransportBar: base.warmGrey76   // the transport buttons' bar
    readonly property color recordingTransportBorder: base.slate13
    readonly property color recordingTransportDivider: base.warmGrey64
    readonly property color recordingSongName: base.black            // a song row's name and details
    readonly property color recordingSongDetail: base.slate24
    readonly property color recordingSongInvalid: base.crimson42     // a song that cannot be played
    readonly property color recordingRowDivider: base.warmGrey50
    readonly property color recordingRowEdit: base.red47             // the circle that opens a row's menu
    readonly property color recordingRowDelete: base.red47
    readonly property color recordingRowRename: base.blue50
    readonly property color recordingRowActionText: base.white
    readonly property color recordingStatusReady: greenButton        // the drive's state: ready or playing
    readonly property color recordingStatusRecording: redButton
    readonly property color recordingStatusOther: base.slate37       // busy, ejected, error, ...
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
    readonly property color desktopBar: base.slate13    // the desktop style's navigation bar
    readonly property color navBarLine: base.black      // under the tablet navigation bar
    readonly property color viewSwitchFrame: base.black // the view switch, and its selected segment
    readonly property color readoutFace: base.slate13   // the readout; the shows button naming a snapshot
    readonly property color readoutField: base.black
    readonly property color readoutFieldBorder: base.slate24
    readonly property color readoutParameterName: base.grey78
    readonly property color detailText: base.grey20     // the current mixer's details and labels
    readonly property color detailBoxBorder: base.grey87
    readonly property color detailSeparator: base.grey90
    readonly property color cellModelLabel: base.grey35 // a mixer cell's model, unselected
    readonly property color moreInfoLine: base.grey24   // the version lines of "More"
    readonly property color logBackground: base.slate13 // the debug page's log
    readonly property color logText: base.green82
    readonly property color cameraVeil: withAlpha(base.black, 0x88 / 255) // the camera view
    readonly property color cameraBackground: base.black
    readonly property color cameraFrame: base.grey50
    readonly property color cameraText: base.white
    readonly property color cameraShutter: base.white
    readonly property color cameraShutterDisabled: base.grey33
    // Access limits: a limit that is on, the passcode page and its keypad.
    readonly property color accessLimitOn: base.red37
    readonly property color accessLimitsPanel: base.slate18
    readonly property color passcodePage: base.slate11
    readonly property color passcodeText: base.white
    readonly property color passcodeSubText: base.slate73
    readonly property color passcodeDot: base.white
    readonly property color passcodeDotError: base.red50
    readonly property color passcodeKey: base.slate18Light
    readonly property color passcodeKeyPressed: base.slate37
    readonly property color passcodeKeyBorder: base.slate24
    readonly property int passcodeKeySize: 76
    // The Wi-Fi assistant: an invalid field's frame and label and the text
    // saying why, the keys of its confirmation pages, the detected networks.
    readonly property color fieldError: base.pureRed
    readonly property color confirmKey: base.grey35
    readonly property color networkListFrame: base.grey55
    readonly property color networkRow: base.grey93        // rows alternate between these two
    readonly property color networkRowAlternate: base.blue92
    readonly property color networkRowPressed: base.grey78
    // A page fades out, the panel takes the next page's size during the
    // pause (this many ms a pixel, at most durationAssistantResize), the
    // next page fades in.
    readonly property int durationAssistantFade: 200 * animationScale
    readonly property int durationAssistantPause: 240 * animationScale
    readonly property int durationAssistantResize: 200 * animationScale
    readonly property real assistantResizePerPixel: 5 * animationScale
    // (area: setup — add new setup colours above this line)

    // ---- Channel colours (the mixer's palette) ----
    // The colour of a channel colour index, "white" for none (-1).
    function channelColour(index) {
        return index < 0 ? white : _orvColors.colorAtIndex(index)
    }
    // The colour a channel's strip shows: its colour setting (a linked pair
    // shows its left channel's), `fallback` where none is chosen (-1),
    // "white" without a channel or a colour setting. A binding that calls it
    // follows the link and the colour, since it reads both as properties.
    function stripColour(channel, fallback) {
        if (!channel)
            return white
        var strip = channel.isLinked ? channel.leftChannel() : channel
        var parameter = strip ? strip.colorIndexParameter() : null
        if (!parameter)
            return white
        return parameter.value === -1 ? fallback : _orvColors.colorAtIndex(parameter.value)
    }
    // The colour of a channel's colour setting (a linked pair's left
    // channel's), `fallback` wherever there is none to show: no channel, no
    // colour setting, or none chosen (-1).
    function colourSettingOr(channel, fallback) {
        var strip = channel ? (channel.isLinked ? channel.leftChannel() : channel) : null
        var parameter = strip ? strip.colorIndexParameter() : null
        return parameter && parameter.value !== -1 ? _orvColors.colorAtIndex(parameter.value) : fallback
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
    // A one-unit line, never thinner than one of the screen's pixels: the
    // software renderer takes an opaque item thinner than a pixel inside a
    // clipping item for wider than it is, and leaves the pixels beside it
    // unpainted (what was drawn there before shows through).
    readonly property real hairline: WindowValues.sceneScale > 0 && WindowValues.sceneScale < 1 ? 1 / WindowValues.sceneScale : 1
    // Whether a border a hairline wide may be aligned to whole units: Qt
    // rounds an aligned border's width to whole units of the item, which
    // below a scale of 1 is less than a screen pixel again, and the OpenGL
    // renderer then leaves out the sides that fall between pixel centres.
    readonly property bool hairlineBorderAligned: !(WindowValues.sceneScale > 0 && WindowValues.sceneScale < 1)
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
    readonly property int popoverEdgeMargin: 12     // ... from the upper and lower edges
    readonly property int navSpacing: 6             // between the navigation bar's elements
    readonly property int navIconInset: 3           // a navigation button's picture inside its frame
    readonly property int readoutNameMargin: 10     // the readout's parameter names from its right edge
    readonly property int slideoverEdge: 4          // a slide-over's green border
    readonly property int slideoverShadowSpread: 2  // a slide-over's shadow beside it and below it
    readonly property int slideoverShadowDrop: 5
    readonly property int dialogShadowOffset: 6     // the generic dialog's shadow
    readonly property int dialogShadowRadius: 12
    readonly property int dialogShadowSamples: 17
    readonly property int cameraTouchMargin: 10     // the camera bar's texts react this far around
    readonly property int splashMargin: 10          // the splash picture from the window's edges
    readonly property int splashLetterSpacing: 2
    readonly property int radiusFill: 2             // the fill of a slider or bar
    readonly property int radiusControl: 4          // text fields, dialog buttons, slider tracks
    readonly property int radiusHelpCell: 10        // the help page's picture buttons
    readonly property int borderGlow: 3             // the ring round a fader cap while held

    // ---- Tinted pictures ----
    // A picture of the resources ("qrc:/images/..." or ":/images/...") in one
    // colour at its own coverage, as the program's image provider draws it:
    // the same on every renderer, where a shader tint is skipped by the
    // software renderer.
    function tinted(source, colour) {
        var path = String(source).replace(/^qrc:\//, "").replace(/^:\//, "")
        return "image://tinted/" + String(colour).replace("#", "") + "/" + path
    }
}
