import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The help page: version, the reference guide and the maker's pages.
Flickable {
    id: view
    objectName: "helpView"

    contentHeight: column.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    readonly property string site: "https://tolvan.example"
    readonly property string legalNotice: "\u00A9 Tolvan Audio. Tessara and Corvane are trademarks of Tolvan Audio."

    function open(url) {
        if (!Qt.openUrlExternally(url))
            console.log("could not open web URL: " + url)
    }

    component RowLabel: Text {
        textFormat: Text.PlainText
        width: 110
        height: 100
        font.pixelSize: Theme.fontLabel
        font.bold: true
        color: Theme.ink
        verticalAlignment: Text.AlignVCenter
    }
    component LinkButton: StandardButton {
        property string url: ""
        width: 170
        textScale: 0.75
        onClicked: view.open(url)
    }

    Column {
        id: column
        x: 24
        y: 20
        width: view.width - 48
        spacing: Theme.spacingHelpRows

        Row {
            spacing: Theme.panelPadding
            Text {
                objectName: "helpTitle"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: "Corvane Tessara SE " + _versionString + " (build " + _buildNumber + ")"
                font.pixelSize: Theme.fontPageTitle
                font.bold: true
                color: Theme.ink
            }
            StandardButton {
                id: moreButton
                objectName: "helpMore"
                anchors.verticalCenter: parent.verticalCenter
                width: 90
                text: "More"
                textScale: 0.75
                hasDisclosure: true
                onClicked: {
                    // The popover opens to the button's left, pointing at it.
                    var point = moreButton.mapToItem(moreInfoPopover, 0, moreButton.height / 2)
                    moreInfoPopover.pointLocation = Qt.point(point.x, point.y)
                    moreButton.selected = true
                    moreInfoPopover.shown = true
                }
                Connections {
                    target: moreInfoPopover
                    function onShownChanged() { if (!moreInfoPopover.shown) moreButton.selected = false }
                }
            }
        }

        Rectangle { width: parent.width; height: Theme.hairline; color: Theme.inkMuted }

        Row {
            spacing: Theme.spacingLarge
            RowLabel { text: "Guide:" }
            HelpButtonCell {
                objectName: "helpGuide"
                imageName: "help_icons/guide"
                label: "View Online"
                onClicked: view.open(WindowValues.referenceGuideLink)
            }
        }
        Row {
            spacing: Theme.spacingLarge
            RowLabel { text: "Web:"; height: WindowValues.gButtonHeight }
            LinkButton { text: "Mixers Web"; url: view.site + "/mixers" }
            LinkButton { text: "Tessara Web"; url: view.site + "/tessara" }
        }
        Row {
            spacing: Theme.spacingLarge
            RowLabel { text: "Support:"; height: WindowValues.gButtonHeight }
            LinkButton { text: "Quick Tech Videos"; url: view.site + "/support/videos" }
            LinkButton { text: "Privacy Policy Web"; url: view.site + "/privacy" }
            LinkButton { text: "Contact"; url: view.site + "/contact" }
        }
        Flow {
            width: parent.width
            spacing: Theme.spacingLarge
            Row {
                spacing: Theme.spacingLarge
                RowLabel { text: "Social:" }
                HelpButtonCell { imageName: "help_icons/video"; label: "Videos"; onClicked: view.open(view.site + "/social/videos") }
                HelpButtonCell { imageName: "help_icons/photo"; label: "Photos"; onClicked: view.open(view.site + "/social/photos") }
                HelpButtonCell { imageName: "help_icons/chat"; label: "Community"; onClicked: view.open(view.site + "/social/community") }
            }
            Text {
                textFormat: Text.PlainText
                height: 100
                width: Math.min(implicitWidth, column.width)
                verticalAlignment: Text.AlignVCenter
                text: view.legalNotice
                font.pixelSize: Theme.fontNormal
                color: Theme.inkSoft
                wrapMode: Text.WordWrap
            }
        }
    }
}
