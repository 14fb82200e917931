import QtQuick 2.15
import devices 1.0
import registry 1.0
import theme 1.0

// The desktop-style navigation bar: one text tab per view of the registry
// with a desktop tab, those the access limits and the mixer allow.
Rectangle {
    id: bar

    color: Theme.desktopBar
    property var device: null
    readonly property var tabs: ViewRegistry.desktopTabs().filter(function (row) {
        return ViewRegistry.buttonShown(row.desktopTab, _accessLimits, bar.device)
    })

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.tabs
            delegate: Item {
                objectName: "desktopTab_" + modelData.kind
                // A view without a primary view of its own (the quick access
                // panel) is a panel over the current one, toggled.
                readonly property bool current: modelData.primaryView === -1 ? _rootPresenter.qapVisible
                                                                             : _rootPresenter.currentPrimaryView === modelData.primaryView
                width: bar.width / bar.tabs.length
                height: bar.height
                Row {
                    anchors.centerIn: parent
                    spacing: Theme.spacingNormal
                    Text {
                        objectName: "desktopTabLabel"
                        textFormat: Text.PlainText
                        text: modelData.desktopTab.label
                        font.pixelSize: Theme.fontLarge
                        font.bold: parent.parent.current
                        color: parent.parent.current ? Theme.brandGreen : Theme.textOnDark
                    }
                    ConnectionDot {
                        device: bar.device
                        visible: modelData.desktopTab.connectionDot === true && shouldShow
                        size: 12
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (modelData.primaryView === -1)
                            _rootPresenter.qapVisible = !_rootPresenter.qapVisible
                        else
                            _rootPresenter.currentPrimaryView = modelData.primaryView
                    }
                }
            }
        }
    }
}
