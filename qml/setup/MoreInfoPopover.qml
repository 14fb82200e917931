import QtQuick 2.15
import controls 1.0
import theme 1.0

// The firmware versions side by side: what this program carries for the
// current mixer's model (its firmware manifest) and what the mixer reports.
PointyPopover {
    id: popover

    pointDirection: "Right"
    popoverWidth: appColumn.width + deviceColumn.width + 24
    popoverHeight: appColumn.height + 40

    readonly property string unsetVersionString: "-"
    property var device: null
    readonly property bool deviceOnline: device ? device.online : false
    readonly property int currentModel: device ? device.model : 0
    readonly property string currentModelString: currentDeviceManifestKey()
    readonly property string deviceModelName: device ? device.modelName : ""
    readonly property string deviceName: device ? device.name : ""

    // The mixer's texts; they have no change signals of their own and are
    // read again whenever its software information changes.
    property string deviceAppName: unsetVersionString
    property string deviceMixerVersion: unsetVersionString
    property string deviceXmlVersion: unsetVersionString
    property string deviceCarilloVersion: unsetVersionString
    property string firmwareOsVersion: unsetVersionString
    property string firmwareAppVersion: unsetVersionString
    property string firmwareInterfaceVersion: unsetVersionString
    property string firmwareDspVersion: unsetVersionString
    property string firmwareFpgaVersion: unsetVersionString
    property string firmwareDiskRecordVersion: unsetVersionString
    property string firmwareUsbRecordVersion: unsetVersionString
    property string firmwareWiFiVersion: unsetVersionString
    property string danteCardBuild: unsetVersionString
    property string danteCardVersion: unsetVersionString
    property string danteCardOSVersion: unsetVersionString
    property int optionCardID: 0
    property string optionCardType: unsetVersionString
    property string danteCardName: unsetVersionString

    // Firmware component ids of the model; the optional ones 0 when absent.
    readonly property int firmwareOSId: _orvdeviceinfo.firmwareOSComponentId(currentModel)
    readonly property int firmwareAppId: _orvdeviceinfo.firmwareAppComponentId(currentModel)
    readonly property int firmwareDSPId: _orvdeviceinfo.firmwareDSPComponentId(currentModel)
    readonly property int firmwareInterfaceId: orZero(_orvdeviceinfo.firmwareInterfaceComponentId(currentModel))
    readonly property int firmwareFPGAId: orZero(_orvdeviceinfo.firmwareFPGAComponentId(currentModel))
    readonly property int firmwareRecordId: orZero(_orvdeviceinfo.firmwareRecordComponentId(currentModel))
    readonly property int danteBuildId: orZero(_orvdeviceinfo.firmwareDanteBuildComponentId(currentModel))
    readonly property int danteOSId: orZero(_orvdeviceinfo.firmwareDanteOSComponentId(currentModel))

    // The model's parts, from its row.
    readonly property bool hasFpga: firmwareFPGAId > 0
    readonly property bool hasDiskRecord: !!device && device.recordsToDrive
    readonly property bool hasOptionCard: !!device && device.hasOptionCard
    readonly property bool hasInterface: !!device && device.hasIpadInterface()
    readonly property bool hasUsbRecord: !!device && device.hasUsbRecorder
    readonly property bool hasWiFi: !!device && device.hasWifi

    function orZero(id) { return id === -1 ? 0 : id }

    function currentDeviceManifestKey() {
        return _orvdeviceinfo.manifestNameForModel(currentModel) || "unknown"
    }

    function manifestVersion(id) { return _manifestParser.getModelComponentVersion(currentModelString, id) }
    function manifestOptional(id) { return _manifestParser.getModelComponentOptionalVersion(currentModelString, id) }

    function readDevice() {
        var d = device
        function soft(key) { return d ? d.getDeviceSoftComponentVersion(key) : unsetVersionString }
        deviceAppName = soft("appName")
        deviceMixerVersion = soft("deviceVersion")
        deviceXmlVersion = soft("xmlVersion")
        deviceCarilloVersion = soft("carilloVersion")
        firmwareOsVersion = soft("Main uClinux")
        firmwareAppVersion = soft("BlackApp")
        firmwareInterfaceVersion = soft("Cypress")
        firmwareDspVersion = soft("SHARC")
        firmwareFpgaVersion = soft("FPGA")
        firmwareDiskRecordVersion = soft("Record")
        firmwareUsbRecordVersion = soft("XMOS")
        firmwareWiFiVersion = soft("Wi-Fi")
        danteCardBuild = soft("Dante build")
        danteCardVersion = soft("Dante app")
        danteCardOSVersion = soft("Dante OS")
        optionCardID = d ? d.getOptionCardID() : 0
        optionCardType = optionCardID > 0 ? _orvdeviceinfo.hcval2string(optionCardID) + " Option Card"
                                          : unsetVersionString
        var card = d ? d.getHardInfo()["cardName"] : undefined
        danteCardName = optionCardID === 3 && card !== undefined ? String(card) : unsetVersionString
    }

    onDeviceChanged: readDevice()
    Component.onCompleted: readDevice()
    Connections {
        target: popover.device
        ignoreUnknownSignals: true
        function onSoftInfoChanged() { popover.readDevice() }
    }

    component Heading: Text {
        textFormat: Text.PlainText
        x: 12
        font.pixelSize: Theme.fontLabel
        font.bold: true
        color: Theme.ink
    }
    component Line: Text {
        textFormat: Text.PlainText
        x: 40
        width: 240 - x
        font.pixelSize: Theme.fontBody
        color: Theme.moreInfoLine
        elide: Text.ElideRight
    }

    Row {
        parent: popover.layoutGuide
        x: 8
        y: 20
        spacing: Theme.spacingNormal

        // The program's side.
        Column {
            id: appColumn
            objectName: "moreInfoApplication"
            width: 240
            spacing: Theme.spacingNormal

            Heading { text: "Tessara SE version " + _versionString }
            Line { text: "Build: " + _buildNumber }
            Line { text: "Mixer version: " + _manifestParser.getModelMainVersion(popover.currentModelString) }
            Line { text: "XML version: " + _manifestParser.getModelXmlVersion(popover.currentModelString) }
            Line { text: "CARILLO version: " + _manifestParser.carilloString }

            Heading { text: "Manifest (" + popover.currentModelString + ")" }
            Line { text: "OS: " + popover.manifestVersion(popover.firmwareOSId) }
            Line { text: "App: " + popover.manifestVersion(popover.firmwareAppId) }
            Line { text: "DSP: " + popover.manifestVersion(popover.firmwareDSPId) }
            Line { visible: popover.hasFpga; text: "FPGA: " + popover.manifestVersion(popover.firmwareFPGAId) }
            Line { visible: popover.hasInterface; text: "Interface: " + popover.manifestVersion(popover.firmwareInterfaceId) }
            Line { visible: popover.hasDiskRecord; text: "Disk Record: " + popover.manifestVersion(popover.firmwareRecordId) }
            Line { visible: popover.hasUsbRecord; text: "USB Record: " + popover.manifestVersion(popover.firmwareRecordId) }
            Line { visible: popover.hasWiFi; text: "Wi-Fi: " + popover.manifestVersion(popover.firmwareInterfaceId) }

            Column {
                visible: popover.deviceOnline && popover.hasOptionCard
                width: parent.width
                spacing: Theme.spacingNormal
                Heading { text: popover.optionCardType }
                Line { text: "Build: " + popover.manifestVersion(popover.danteBuildId) }
                Line {
                    text: "Device Software: " + popover.manifestOptional(popover.danteBuildId) + "."
                          + popover.manifestVersion(popover.danteBuildId)
                }
                Line {
                    text: "Device Firmware: " + popover.manifestOptional(popover.danteBuildId) + "."
                          + popover.manifestVersion(popover.danteBuildId)
                }
                Line { text: "Dante Software: " + popover.manifestOptional(popover.danteOSId) }
            }
        }

        // The mixer's side.
        Item {
            id: deviceColumn
            width: 240
            height: appColumn.height

            Heading {
                visible: !popover.deviceOnline
                objectName: "moreInfoNoDevice"
                text: "No Connected Device"
            }

            Column {
                objectName: "moreInfoDevice"
                visible: popover.deviceOnline
                width: parent.width
                spacing: Theme.spacingNormal

                Heading {
                    width: 240 - x
                    elide: Text.ElideRight
                    text: popover.deviceModelName + ": " + popover.deviceName
                }
                Line { text: popover.deviceAppName }
                Line { text: "Mixer: " + popover.deviceMixerVersion }
                Line { text: "XML: " + popover.deviceXmlVersion }
                Line { text: "CARILLO: " + popover.deviceCarilloVersion }

                Heading { text: "Firmware" }
                Line { text: "OS: " + popover.firmwareOsVersion }
                Line { text: "App: " + popover.firmwareAppVersion }
                Line { text: "DSP: " + popover.firmwareDspVersion }
                Line { visible: popover.hasFpga; text: "FPGA: " + popover.firmwareFpgaVersion }
                Line { visible: popover.hasInterface; text: "Interface: " + popover.firmwareInterfaceVersion }
                Line { visible: popover.hasDiskRecord; text: "Disk Record: " + popover.firmwareDiskRecordVersion }
                Line { visible: popover.hasUsbRecord; text: "USB Record: " + popover.firmwareUsbRecordVersion }
                Line { visible: popover.hasWiFi; text: "Wi-Fi: " + popover.firmwareWiFiVersion }

                Column {
                    visible: popover.optionCardID === 3
                    width: parent.width
                    spacing: Theme.spacingNormal
                    Line { text: "Name: " + popover.danteCardName }
                    Line { text: "Build: " + popover.danteCardBuild }
                    Line { text: "Device Software: " + popover.danteCardVersion + "." + popover.danteCardBuild }
                    Line { text: "Device Firmware: " + popover.danteCardVersion + "." + popover.danteCardBuild }
                    Line { text: "Dante Software: " + popover.danteCardOSVersion }
                }
            }
        }
    }
}
