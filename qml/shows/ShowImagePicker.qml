import QtQuick 2.15
import theme 1.0

// The current show's user images, three to a row, as a page of the channel
// menu: a pick makes the channel show that image. Slots without a picture
// take no room.
Rectangle {
    id: picker
    objectName: "showImagePicker"

    readonly property var show: channelPopover.device ? channelPopover.device.currentShow : null
    readonly property var images: show ? show.userImages : null
    readonly property var channel: channelPopover.channel !== undefined ? channelPopover.channel : null
    readonly property real cell: width / 3

    width: parent ? parent.width : 260
    height: Math.max(grid.height, cell)
    color: Theme.white

    function pick(i) {
        var strip = channel && channel.isLinked ? channel.leftChannel() : channel
        var parameter = strip ? strip.imageIndexParameter() : null
        if (parameter)
            parameter.value = i + 1
        channelPopover.shown = false
    }

    Text {
        objectName: "noShowImages"
        visible: !picker.show || picker.show.userImageCount === 0
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingLarge
        text: "This show has no images yet."
        font.pixelSize: Theme.fontMedium
        color: Theme.inkMuted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Flow {
        id: grid
        width: parent.width
        Repeater {
            model: picker.images ? picker.images.maxNumberOfImages : 0
            delegate: Item {
                id: slot
                readonly property var image: picker.images.userImageAtIndex(index)
                readonly property string path: image ? image.path : ""
                objectName: "showImage_" + index
                // A slot holds its room while its picture is being read.
                visible: picture.status === Image.Ready || picture.status === Image.Loading
                width: visible ? picker.cell : 0
                height: visible ? picker.cell : 0
                Image {
                    id: picture
                    anchors.fill: parent
                    anchors.margins: Theme.spacingSmall
                    // Only slots that hold a picture are read.
                    source: !slot.image || slot.image.isEmpty() ? ""
                            : (slot.path === "" || slot.path.indexOf("image://") === 0) ? slot.path
                            : slot.image.urlPath
                    cache: false
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(128, 128)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: picker.pick(index)
                }
            }
        }
    }
}
