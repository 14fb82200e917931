import QtQuick 2.15
import QtTest 1.15
import theme 1.0

// The theme's colours: every role keeps the colour it had before the roles
// were bound to the base palette, every role takes its colour from that
// palette, and the palette holds each value once.
TestCase {
    name: "Theme"

    // Role -> colour, as the roles were written out as literals.
    readonly property var roles: ({
        background: "#AAAAAA",
        brandGreen: "#A2F123",
        grey: "#555555",
        greenButton: "#669900",
        redButton: "#A82017",
        undefinedColour: "#636363",
        white: "#FFFFFF",
        black: "#000000",
        transparent: "#00000000",
        ink: "#1E1F22",
        inkMuted: "#8C8C8C",
        inkDisabled: "#8C8C8C",
        textOnDark: "#FFFFFF",
        textOnDarkMuted: "#DDDDDD",
        panel: "#FFFFFF",
        panelDark: "#333333",
        panelDarker: "#111111",
        separatorLight: "#EEEEEE",
        separatorDark: "#3A3C40",
        highlight: "#A0F300",
        veil: "#000000",
        panelVeil: "#68000000",
        dialogVeil: "#80000000",
        popoverVeil: "#88000000",
        soloMark: "#FFBB00",
        phoneHeader: "#444444",
        inkSoft: "#3A3C40",
        panelText: "#000000",
        headerLine: "#000000",
        link: "#0000FF",
        splash: "#FFFFFF",
        splashTrack: "#E2E2E2",
        alertShadow: "#55000000",
        popoverShadow: "#40000000",
        popoverMark: "#008080",
        navigationTitleBar: "#EEEEEE",
        cellText: "#000000",
        cellDescription: "#808080",
        cellPressed: "#1A000000",
        field: "#FFFFFF",
        fieldDisabled: "#EEEEEE",
        fieldText: "#000000",
        fieldBorder: "#8C8C8C",
        dialogButton: "#E8E8E8",
        dialogButtonPressed: "#CFCFCF",
        dialogButtonBorder: "#999999",
        progressTrack: "#D3D3D3",
        progressTrackBorder: "#808080",
        progressFillBorder: "#000000",
        noticeFace: "#E61E1F22",
        noticeText: "#FFFFFF",
        buttonFace: "#DDDDDD",
        buttonFaceDark: "#26272A",
        buttonFaceVintage: "#27272A",
        buttonPressed: "#858585",
        buttonPressedDark: "#141415",
        buttonPressedVintage: "#20282F",
        buttonSelected: "#A2F123",
        buttonText: "#000000",
        buttonTextOnDark: "#FFFFFF",
        buttonTextSelected: "#FFFFFF",
        buttonBorder: "#000000",
        segmentPressed: "#B8B8B8",
        sliderTrack: "#111111",
        sliderFill: "#006991",
        faderTrack: "#0B0B0C",
        faderTrackBorder: "#3A3C40",
        faderScaleText: "#DDDDDD",
        knobScaleText: "#DDDDDD",
        sliderLabelledFill: "#0000FF",
        eqScaleText: "#62990A",
        eqBandMeter: "#A94A41",
        eqBandPeak: "#F15F5D",
        eqScreen: "#1A200A",
        eqGrid: "#354815",
        eqCurve: "#81BE1F",
        analyserBar: "#F15F5D",
        geqFillOff: "#808080",
        geqMark: "#FFFFFF",
        geqMarkOff: "#A9A9A9",
        spectrogramEmpty: "#000000",
        spectrogramCold: Qt.hsla(0.6666667, 1.0, 0.5, 1.0),
        spectrogramMiddle: Qt.hsla(0.3333333, 1.0, 0.5, 1.0),
        spectrogramHot: Qt.hsla(0.0, 1.0, 0.5, 1.0),
        spectrogramMarkerBorder: "#FFFFFF",
        connectionOffline: "#FF0000",
        connectionSyncing: "#FFFF00",
        connectionOnline: "#A2F123",
        connectionDotBorder: "#000000",
        assignmentUnassigned: "#666666",
        muteHard: "#C60000",
        muteSoft: "#963232",
        soloHard: "#DEA300",
        soloSoft: "#B18200",
        mainOutputAssign: "#4A4A4A",
        meterTrack: "#0B0B0C",
        meterLow: "#3DBE29",
        meterHigh: "#F2C21B",
        meterClip: "#E02020",
        meterPeak: "#FFFFFF",
        gainReduction: "#F08A24",
        stripSelectedFrame: "#FFD800",
        stripDivider: "#0B0B0C",
        stripBox: "#1E1F22",
        stripBoxBorder: "#0B0B0C",
        stripBoxText: "#DDDDDD",
        stripBoxMuted: "#8C8C8C",
        stripTrimBar: "#4EA3D9",
        phantomMark: "#E02020",
        stripNameBox: "#151517",
        stripNameText: "#FFFFFF",
        stripShortName: "#C8C8C8",
        stripButtonFace: "#3A3C40",
        stripButtonText: "#FFFFFF",
        stripButtonPressed: "#26272A",
        muteGroupAssign: "#C60000",
        iconOnMaster: "#D0D0D0",
        iconOnInput: "#8C8E94",
        stripDropHighlight: "#A0F300",
        selectionColumn: "#1E1F22",
        selectionHeader: "#8C8C8C",
        selectionCell: "#2C2D31",
        selectionCellText: "#DDDDDD",
        selectionCellOn: "#669900",
        selectionMuteOn: "#C60000",
        selectorPanel: "#2C2D31",
        selectorPanelBorder: "#0B0B0C",
        selectorCell: "#3A3C40",
        selectorCellHover: "#5A5C62",
        selectorBackdrop: "#40000000",
        eqBand1: "#00A7C6",
        eqBand2: "#154DD9",
        eqBand3: "#9C65E5",
        eqBand4: "#B942C8",
        dynamicsEnabled: "#04E602",
        dynamicsDisabled: "#808080",
        eqHighPass: "#00C000",
        eqLowPass: "#42C8B9",
        channelPage: "#AAAAAA",
        processingPanel: "#2B2C30",
        processingPanelBorder: "#1E1F22",
        processingTitle: "#DDDDDD",
        processingLabel: "#B8B9BD",
        switcherStrip: "#1E1F22",
        analyserPeak: "#FFD4D3",
        geqScreen: "#16170F",
        geqScaleLine: "#33352A",
        geqZeroLine: "#5A5D48",
        dynamicsScreen: "#0E0F10",
        dynamicsGrid: "#26282C",
        dynamicsHandle: "#F2F2F2",
        dynamicsHandleSelected: "#A2F123",
        dynamicsHandleText: "#1E1F22",
        vintagePanel: "#2A2623",
        vintagePanelBorder: "#141210",
        vintageLabel: "#E8DCC0",
        vintageButtonLit: "#C9A227",
        needleFace: "#F1E7C8",
        needleInk: "#2A2623",
        needleRedZone: "#B5322E",
        needle: "#1E1F22",
        micPreStrip: "#2B2C30",
        phantomOn: "#C60000",
        patchPanel: "#FFFFFF",
        patchGrid: "#000000",
        patchGridLine: "#333333",
        patchMark: "#FFFFFF",
        patchLabel: "#000000",
        sourceA: "#3D6BB5",
        sourceB: "#AF9126",
        muteGroupOn: "#AB3B2C",
        viewGroupOn: "#6DA800",
        quickAssignNone: "#D0D0D6",
        routingPanel: "#2B2C30",
        routingPanelBorder: "#1E1F22",
        routingTitle: "#DDDDDD",
        routingLabel: "#B8B9BD",
        routingValue: "#FFFFFF",
        routingLocked: "#F2C21B",
        quickAssignNameTile: "#DDDDDD",
        quickAssignIconTile: "#3A3C40",
        quickAssignTileFrame: "#1E1F22",
        qapSectionTitle: "#1E1F22",
        qapDivider: "#8C8C8C",
        tapFace: "#444444",
        tapLit: "#2E70B7",
        fxRackPanel: "#26272A",
        fxRackHeader: "#1B1C1F",
        fxRowName: "#DDDDDD",
        fxTabText: "#1E1F22",
        fxTabSelectedText: "#FFFFFF",
        fxTapIdle: "#3A3C40",
        fxPopoverHeader: "#6A6C72",
        fxPopoverHighlight: "#E6E6E6",
        unnamedText: "#777777",
        popoverSeparator: "#EEEEEE",
        popoverDivider: "#D3D3D3",
        showsPanel: "#222222",
        iconTint: "#222222",
        mixChangingAction: "#C62A20",
        sectionTitle: "#1E1F22",
        detailLabel: "#3A3C40",
        showTile: "#F4F4F4",
        showTileFrame: "#B0B0B0",
        snapshotNumber: "#1E1F22",
        busyBanner: "#FFF4C2",
        presetDescription: "#8C8C8C",
        presetSectionHeader: "#F0F0F0",
        presetSectionText: "#6A6C72",
        infoButton: "#1E7FD0",
        pasteDisabled: "#BBBBBB",
        archiveBox: "#EEEEEE",
        archiveBoxLabel: "#55575C",
        archiveHeaderRow: "#F2F2F2",
        archiveHeaderText: "#55575C",
        archiveRowLine: "#A9A9A9",
        archiveTickRing: "#8C8C8C",
        archiveTickOn: "#669900",
        archiveTickMark: "#FFFFFF",
        archiveLink: "#1F5FCF",
        archiveDestructive: "#B5322E",
        recordingSlider: "#0D6B8D",
        recordingTime: "#7098B8",
        recordingProgressPlayed: "#95C836",
        recordingProgressRest: "#282828",
        recordingTrackText: "#D6D6D6",
        recordingBackground: "#83847C",
        recordingListSelected: "#D9D9D9",
        recordingListText: "#AFB0AB",
        recordDot: "#E02020",
        playTriangle: "#3DBE29",
        recordingTitle: "#1E1F22",
        recordingDisplay: "#000000",
        recordingDisplayBorder: "#3A3C40",
        recordingNameRecording: "#FF2A1A",
        recordingSliderHandle: "#D6D6D6",
        recordingSliderHandleRecording: "#83847C",
        recordingTransportBar: "#C4C5C0",
        recordingTransportBorder: "#1E1F22",
        recordingTransportDivider: "#A4A59F",
        recordingSongName: "#000000",
        recordingSongDetail: "#3A3C40",
        recordingSongInvalid: "#C8102E",
        recordingRowDivider: "#83847C",
        recordingRowEdit: "#D0202A",
        recordingRowDelete: "#D0202A",
        recordingRowRename: "#2F6FD0",
        recordingRowActionText: "#FFFFFF",
        recordingStatusReady: "#669900",
        recordingStatusRecording: "#A82017",
        recordingStatusOther: "#5A5C62",
        desktopBar: "#1E1F22",
        navBarLine: "#000000",
        viewSwitchFrame: "#000000",
        readoutFace: "#1E1F22",
        readoutField: "#000000",
        readoutFieldBorder: "#3A3C40",
        readoutParameterName: "#C8C8C8",
        detailText: "#333333",
        detailBoxBorder: "#DDDDDD",
        detailSeparator: "#E6E6E6",
        cellModelLabel: "#5A5A5A",
        moreInfoLine: "#3C3C3C",
        logBackground: "#1E1F22",
        logText: "#D9EDB3",
        cameraVeil: "#88000000",
        cameraBackground: "#000000",
        cameraFrame: "#808080",
        cameraText: "#FFFFFF",
        cameraShutter: "#FFFFFF",
        cameraShutterDisabled: "#555555",
        accessLimitOn: "#A82017",
        accessLimitsPanel: "#2B2C30",
        passcodePage: "#1B1C1F",
        passcodeText: "#FFFFFF",
        passcodeSubText: "#B8B9BD",
        passcodeDot: "#FFFFFF",
        passcodeDotError: "#E02020",
        passcodeKey: "#2C2D31",
        passcodeKeyPressed: "#5A5C62",
        passcodeKeyBorder: "#3A3C40",
        fieldError: "#FF0000",
        confirmKey: "#5A5A5A",
        networkListFrame: "#8C8C8C",
        networkRow: "#EEEEEE",
        networkRowAlternate: "#DDEBF7",
        networkRowPressed: "#C8C8C8"
    })

    // The spectrogram's hue stops are written as HSL colours, outside the palette.
    readonly property var outsidePalette: ["spectrogramCold", "spectrogramMiddle", "spectrogramHot"]

    // The singleton as an object, so that its properties can be listed.
    readonly property QtObject theme: Theme

    function colourProperties(object) {
        var names = []
        for (var key in object) {
            var value = object[key]
            if (value !== null && typeof value === "object" && value.r !== undefined && value.a !== undefined)
                names.push(key)
        }
        return names
    }

    function paletteNameOf(colour) {
        var entries = colourProperties(Theme.base)
        for (var i = 0; i < entries.length; ++i) {
            if (Qt.colorEqual(Theme.base[entries[i]], colour))
                return entries[i]
        }
        return ""
    }

    function test_roleKeepsItsColour_data() {
        var rows = []
        for (var name in roles)
            rows.push({ tag: name, expected: roles[name] })
        return rows
    }

    function test_roleKeepsItsColour(data) {
        verify(Theme[data.tag] !== undefined, "no role " + data.tag)
        verify(Qt.colorEqual(Theme[data.tag], data.expected),
               data.tag + " is " + Theme[data.tag] + ", was " + data.expected)
    }

    function test_everyRoleTakesThePalette() {
        var roleNames = colourProperties(theme)
        verify(roleNames.length >= Object.keys(roles).length, "found " + roleNames.length + " colour roles")
        var strays = []
        for (var i = 0; i < roleNames.length; ++i) {
            var colour = Theme[roleNames[i]]
            // An alpha variant counts by its colour without the alpha.
            if (outsidePalette.indexOf(roleNames[i]) < 0 && paletteNameOf(Qt.rgba(colour.r, colour.g, colour.b, 1)) === "")
                strays.push(roleNames[i] + " " + colour)
        }
        compare(strays, [], "roles whose colour is in no palette entry")
    }

    function test_paletteHoldsEachValueOnce() {
        var entries = colourProperties(Theme.base)
        verify(entries.length > 0, "no palette entries found")
        var twins = []
        for (var i = 0; i < entries.length; ++i) {
            for (var j = i + 1; j < entries.length; ++j) {
                if (Qt.colorEqual(Theme.base[entries[i]], Theme.base[entries[j]]))
                    twins.push(entries[i] + " = " + entries[j])
            }
        }
        compare(twins, [], "palette entries of the same value")
    }

    // A strip's colour as a binding sees it, on inputs 1 and 2 of an offline
    // model-12 mixer: the right channel of a linked pair shows the left
    // channel's colour, and the binding follows the link and the colour.
    Item {
        id: strip
        property var channel: null
        readonly property color colour: Theme.stripColour(channel, Theme.black)
    }

    function test_stripColourFollowsTheLinkAndTheColour() {
        var left = _testMixer12.channelModel.input(0)
        var right = _testMixer12.channelModel.input(1)
        left.colorIndexParameter().value = 5
        right.colorIndexParameter().value = -1
        left.linkParameter().value = false
        strip.channel = null
        verify(Qt.colorEqual(strip.colour, Theme.white), "no channel: " + strip.colour)

        strip.channel = right
        verify(Qt.colorEqual(strip.colour, Theme.black), "none chosen: " + strip.colour)
        left.linkParameter().value = true
        verify(right.isLinked)
        verify(Qt.colorEqual(strip.colour, _orvColors.colorAtIndex(5)), "linked: " + strip.colour)
        left.colorIndexParameter().value = 7
        verify(Qt.colorEqual(strip.colour, _orvColors.colorAtIndex(7)), "left recoloured: " + strip.colour)
        left.linkParameter().value = false
        verify(Qt.colorEqual(strip.colour, Theme.black), "unlinked: " + strip.colour)

        strip.channel = null
        left.colorIndexParameter().value = -1
    }
}
