import QtQuick 2.15

// The picture menu of a channel, a preset or a show: camera, file, icon,
// show images and clear. Every picture brought in becomes an upright
// 128 x 128 square before the show or preset gets it.
Column {
    id: menu
    objectName: "imageAssignTableView"

    // Fixed when the menu is built: the preset popover wins over the
    // channel popover, and the show popover is the rest.
    readonly property string type: {
        if (presetPopover.shown)
            return "PRESET"
        if (channelPopover.shown)
            return "CHANNEL"
        return "SHOW"
    }
    property string typeOverride: ""
    readonly property string effectiveType: typeOverride !== "" ? typeOverride : type
    property var channel: channelPopover.channel || null
    readonly property var pictureChannel: channel && channel.isLinked ? channel.leftChannel() : channel
    readonly property var imageIndexParameter: pictureChannel ? pictureChannel.imageIndexParameter() : null
    // Where the picture goes; the popovers' objects unless set.
    property var preset: presetPopover.preset || null
    property var show: showsButtonPopover.show || null
    readonly property bool delegateToChannelPopover: presetPopover.delegateToChannelPopover === true
    // Where the navigation pages go: the popover that shows this menu (the
    // channel popover also when it hosts the preset pages).
    property var navigationStack: {
        if (effectiveType === "SHOW")
            return showsButtonPopover
        if (channelPopover.shown)
            return channelPopover
        return presetPopover
    }

    signal closePopovers()

    width: 260
    height: 40 * _pointY * (effectiveType === "CHANNEL" ? 5 : 4)

    function closeAll(which) {
        closePopovers()
        // Found first: closing the popover that shows this menu takes the
        // menu with it.
        var popovers = []
        if (which.indexOf("preset") >= 0)
            popovers.push(presetPopover)
        if (which.indexOf("channel") >= 0)
            popovers.push(channelPopover)
        if (which.indexOf("show") >= 0)
            popovers.push(showsButtonPopover)
        for (var i = 0; i < popovers.length; ++i)
            popovers[i].shown = false
    }

    // A pick that cannot be used is said and stops here: the channel, preset
    // or show keeps the picture it has. Said by the window's notice, which
    // takes no presses: the one dialog may be asking something else.
    function refusePick(message) {
        notice.show("Picture Not Changed: " + message)
    }

    function pickedImage(imagePath, shouldCopyFile) {
        if (shouldCopyFile === true) {
            imagePath = _tolvanUtils.copyImageToTempLocation(imagePath)
            if (imagePath === "") {
                refusePick("The picture could not be copied.")
                return
            }
        }
        if (!_tolvanUtils.normalizeImage(imagePath)) {
            refusePick("The file is not a picture that can be read.")
            return
        }
        if (effectiveType === "PRESET" || delegateToChannelPopover) {
            if (preset)
                preset.image = imagePath
            closeAll(["preset", "channel"])
        } else if (effectiveType === "CHANNEL") {
            // Into the current show, past the mixer's show gate (which says
            // why, when it refuses).
            if (pictureChannel)
                pictureChannel.takeUserPicture(imagePath)
            closeAll(["channel"])
        } else if (effectiveType === "SHOW") {
            if (show)
                show.addShowImageAtPath(imagePath)
            closeAll(["show"])
        } else {
            console.warn("** ImageAssignTableView: unknown type found")
        }
    }

    Connections {
        target: _photoViewController
        function onImagePicked(path) { menu.pickedImage(path) }
    }

    // The desktop's picture file dialog, made when first asked for: the
    // menu is a pushed page, and a view test that shows it without the
    // desktop's own dialogs never makes one.
    Loader {
        id: fileDialog
        active: false
        source: "PhotoFileDialog.qml"
        onLoaded: item.delegate = menu
    }

    PopoverTableViewCell {
        objectName: "imageCameraCell"
        text: "Camera"
        hasDividerAtTopOfCell: false
        onClicked: {
            if (_tolvanUtils.isRunningOnDesktopOS()) {
                cameraCapturer.delegate = menu
                cameraCapturer.showCameraInterface = true
            } else {
                _photoViewController.showCameraInterface()
            }
        }
    }
    PopoverTableViewCell {
        objectName: "imageDiskCell"
        text: _tolvanUtils.isRunningOnDesktopOS() ? "Image From Disk" : "Photo Library"
        hasDisclosure: true
        onClicked: {
            if (_tolvanUtils.isRunningOnDesktopOS()) {
                fileDialog.active = true
                if (fileDialog.item)
                    fileDialog.item.open()
            } else {
                _photoViewController.showPhotoLibraryInterface()
            }
        }
    }
    PopoverTableViewCell {
        objectName: "imageIconCell"
        text: "Icon"
        hasDisclosure: true
        onClicked: if (menu.navigationStack) menu.navigationStack.push("qrc:/qml/shows/IconPicker.qml")
    }
    PopoverTableViewCell {
        objectName: "imageShowImagesCell"
        visible: menu.effectiveType === "CHANNEL"
        text: "Show Images"
        hasDisclosure: true
        onClicked: if (menu.navigationStack) menu.navigationStack.push("qrc:/qml/shows/ShowImagePicker.qml")
    }
    PopoverTableViewCell {
        objectName: "imageClearCell"
        text: "Clear Image"
        onClicked: {
            if (menu.effectiveType === "PRESET" || menu.delegateToChannelPopover) {
                if (menu.preset)
                    menu.preset.clearPresetImage()
                menu.closeAll(["preset", "channel"])
            } else if (menu.effectiveType === "CHANNEL") {
                if (menu.imageIndexParameter)
                    menu.imageIndexParameter.value = 0
                menu.closeAll(["channel"])
            } else {
                if (menu.show)
                    menu.show.removeShowImage()
                menu.closeAll(["show"])
            }
        }
    }
}
