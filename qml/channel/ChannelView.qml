import QtQuick 2.15
import ChannelPresenter 1.0
import SizeClasses 1.0
import controls 1.0
import mixer 1.0
import routing 1.0
import theme 1.0

// The channel view: one channel (the mixer presenter's channelViewChannel)
// on the page the channel presenter has current: routing, EQ, graphic EQ,
// dynamics or sends. Swipes up and down step through the channel's pages,
// left and right through the strips of the mixer view; the presenter
// decides where a swipe goes and this view animates it. On the desktop a
// switcher at the left chooses the page; in the tablet layout the channel's
// strip and the master's strip stand at the sides.
Rectangle {
    id: view
    objectName: "channelView"
    color: Theme.channelPage

    // The arrow keys do what swipes do: down and up step to the next and
    // the previous page, right and left to the next and the previous strip.
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Keys.onDownPressed: _channelPresenter.didSwipeUp()
    Keys.onUpPressed: _channelPresenter.didSwipeDown()
    Keys.onRightPressed: _channelPresenter.didSwipeLeft()
    Keys.onLeftPressed: _channelPresenter.didSwipeRight()

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var channel: visible && presenter ? presenter.channelViewChannel : null
    readonly property var masterChannel: presenter ? presenter.masterChannel : null
    readonly property int currentType: _channelPresenter.currentChannelView

    // Bumped when the presenter rebuilds its map (limits, tablet mode), so
    // the bindings below ask it again.
    property int mapRevision: 0
    Connections {
        target: _channelPresenter
        function onChannelMapChanged() { view.mapRevision++ }
        function onAnimateToNewType(type, isUp) { view.animateToNewType(type, isUp) }
        function onAnimateToNewChannel(channel, isLeft) { view.animateToNewChannel(channel, isLeft) }
        function onAnimateNoGo(isLeft) { view.animateNoGo(isLeft) }
    }
    readonly property var channelMap: {
        mapRevision
        return channel ? _channelPresenter.getChannelMapForChannel(channel) : []
    }
    readonly property bool currentLimited: {
        mapRevision
        return _channelPresenter.isTypeAccessLimitedForChannel(channel, currentType)
    }

    // Large layout: always outside desktop mode; on the desktop when both
    // size classes are large. On the desktop it puts EQ and dynamics side by
    // side.
    readonly property bool isLargeHorizontal: !WindowValues.isDesktop
        || (_sizeClasses.horizontalSizeClass === SizeClasses.SIZE_CLASS_LARGE
            && _sizeClasses.verticalSizeClass === SizeClasses.SIZE_CLASS_LARGE)
    readonly property bool sideBySide: WindowValues.isDesktop && isLargeHorizontal
    onSideBySideChanged: {
        if (!sideBySide)
            return
        if (currentType === ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
            _channelPresenter.currentChannelView = ChannelPresenter.CHANNEL_VIEW_EQUALIZER
        else if (currentType === ChannelPresenter.CHANNEL_VIEW_SENDS)
            _channelPresenter.currentChannelView = ChannelPresenter.CHANNEL_VIEW_ROUTING
    }

    // The page coming in while a swipe up or down animates.
    property int incomingType: ChannelPresenter.CHANNEL_VIEW_NONE
    // A swipe left or right that moves is announced with a bounce as well;
    // the slide alone shows it.
    property bool channelMovePending: false

    readonly property bool hasEqualizer: channel ? channel.hasParametricEqualizer() : false
    readonly property bool hasGraphicEqualizer: channel ? channel.hasGraphicEqualizer() : false
    readonly property bool hasDynamics: channel ? (channel.hasGate() || channel.hasCompressor()) : false

    function shows(type) {
        return !currentLimited && (currentType === type || incomingType === type)
    }
    readonly property bool eqShown: hasEqualizer && (shows(ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
        || (sideBySide && !currentLimited && currentType === ChannelPresenter.CHANNEL_VIEW_DYNAMICS))
    readonly property bool geqShown: hasGraphicEqualizer && shows(ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER)
    readonly property bool dynamicsShown: hasDynamics && (shows(ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
        || (sideBySide && !currentLimited && currentType === ChannelPresenter.CHANNEL_VIEW_EQUALIZER))
    readonly property bool routingShown: !!channel && shows(ChannelPresenter.CHANNEL_VIEW_ROUTING)
    readonly property bool sendsShown: !!channel && !isLargeHorizontal && !currentLimited
        && currentType === ChannelPresenter.CHANNEL_VIEW_SENDS
    readonly property bool anyShown: eqShown || geqShown || dynamicsShown || routingShown || sendsShown

    function loaderFor(type) {
        switch (type) {
        case ChannelPresenter.CHANNEL_VIEW_ROUTING: return routingLoader
        case ChannelPresenter.CHANNEL_VIEW_EQUALIZER: return eqLoader
        case ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER: return geqLoader
        case ChannelPresenter.CHANNEL_VIEW_DYNAMICS: return dynamicsLoader
        case ChannelPresenter.CHANNEL_VIEW_SENDS: return sendsLoader
        }
        return null
    }
    function isProcessing(type) {
        return type === ChannelPresenter.CHANNEL_VIEW_EQUALIZER || type === ChannelPresenter.CHANNEL_VIEW_DYNAMICS
    }

    // ---- Swipes between pages ----

    function animateToNewType(type, isUp) {
        if (!channel || typeAnimation.running || bounceAnimation.running)
            return
        var outgoing = loaderFor(currentType)
        if (type === currentType) {
            var page = outgoing && outgoing.item ? outgoing.item : null
            if (!page)
                return
            bounceAnimation.target = page
            bounceAnimation.offset = isUp ? -100 : 100
            bounceAnimation.restart()
            return
        }
        // Side by side, EQ and dynamics are both on screen already.
        if (sideBySide && isProcessing(type) && isProcessing(currentType)) {
            _channelPresenter.currentChannelView = type
            return
        }
        incomingType = type === ChannelPresenter.CHANNEL_VIEW_SENDS ? ChannelPresenter.CHANNEL_VIEW_NONE : type
        var incoming = loaderFor(incomingType)
        var height = detailArea.height
        typeAnimation.outgoingPage = outgoing && outgoing.item ? outgoing.item : nowhere
        typeAnimation.incomingPage = incoming && incoming.item ? incoming.item : nowhere
        typeAnimation.newType = type
        typeAnimation.outgoingTo = isUp ? -height : height
        typeAnimation.incomingFrom = isUp ? height : -height
        typeAnimation.incomingPage.yTransform = typeAnimation.incomingFrom
        typeAnimation.restart()
    }

    // Stands in for a page that is not there (the sends page has no
    // animation of its own).
    Item { id: nowhere; property real yTransform: 0 }

    SequentialAnimation {
        id: typeAnimation
        property var outgoingPage: nowhere
        property var incomingPage: nowhere
        property int newType: 0
        property real outgoingTo: 0
        property real incomingFrom: 0
        ParallelAnimation {
            NumberAnimation {
                target: typeAnimation.outgoingPage
                property: "yTransform"
                to: typeAnimation.outgoingTo
                duration: Theme.durationNormal
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                target: typeAnimation.incomingPage
                property: "yTransform"
                from: typeAnimation.incomingFrom
                to: 0
                duration: Theme.durationNormal
                easing.type: Easing.InOutQuad
            }
        }
        ScriptAction {
            script: {
                typeAnimation.outgoingPage.yTransform = 0
                view.incomingType = ChannelPresenter.CHANNEL_VIEW_NONE
                _channelPresenter.currentChannelView = typeAnimation.newType
                typeAnimation.outgoingPage = nowhere
                typeAnimation.incomingPage = nowhere
            }
        }
    }

    // A swipe up or down onto the page already shown.
    SequentialAnimation {
        id: bounceAnimation
        property var target: nowhere
        property real offset: 0
        NumberAnimation { target: bounceAnimation.target; property: "yTransform"; to: bounceAnimation.offset; duration: Theme.durationInstant }
        NumberAnimation { target: bounceAnimation.target; property: "yTransform"; to: 0; duration: Theme.durationInstant }
    }

    // ---- Swipes between channels ----

    function animateToNewChannel(newChannel, isLeft) {
        if (!presenter || !newChannel)
            return
        channelMovePending = true
        slideAnimation.stop()
        var grabbing = content.grabToImage(function (result) {
            presenter.selectedChannel = newChannel
            snapshot.source = result.url
            slideAnimation.isLeft = isLeft
            slideAnimation.restart()
        })
        if (!grabbing) {
            // Nothing on screen to picture: move at once.
            presenter.selectedChannel = newChannel
            channelMovePending = false
        }
    }

    SequentialAnimation {
        id: slideAnimation
        objectName: "channelSlide"
        property bool isLeft: true
        ScriptAction { script: snapshot.visible = true }
        ParallelAnimation {
            NumberAnimation {
                target: snapshot
                property: "x"
                from: content.x
                to: content.x + (slideAnimation.isLeft ? -content.width : content.width)
                duration: Theme.durationNormal
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                target: content
                property: "slideX"
                from: (slideAnimation.isLeft ? 1 : -1) * Math.max(content.width, content.height)
                to: 0
                duration: Theme.durationNormal
                easing.type: Easing.InOutQuad
            }
        }
        ScriptAction {
            script: {
                snapshot.visible = false
                snapshot.source = ""
                view.channelMovePending = false
            }
        }
    }

    function animateNoGo(isLeft) {
        if (channelMovePending)
            return
        noGoAnimation.offset = isLeft ? -50 : 50
        noGoAnimation.restart()
    }

    SequentialAnimation {
        id: noGoAnimation
        objectName: "noGoAnimation"
        property real offset: 0
        NumberAnimation { target: detailArea; property: "xTransform"; to: noGoAnimation.offset; duration: Theme.durationInstant }
        NumberAnimation { target: detailArea; property: "xTransform"; to: 0; duration: Theme.durationInstant }
    }

    // ---- Desktop page switcher ----

    readonly property var switcherNames: {
        var names = []
        for (var i = 0; i < channelMap.length; ++i) {
            var name = ""
            switch (channelMap[i]) {
            case ChannelPresenter.CHANNEL_VIEW_ROUTING: name = "Routing"; break
            case ChannelPresenter.CHANNEL_VIEW_EQUALIZER: name = sideBySide ? "Processing" : "PEQ"; break
            case ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER: name = "GEQ"; break
            case ChannelPresenter.CHANNEL_VIEW_DYNAMICS: name = sideBySide ? "Processing" : "Dyn"; break
            case ChannelPresenter.CHANNEL_VIEW_SENDS: name = sideBySide ? "" : "Sends"; break
            }
            if (name !== "" && names.indexOf(name) < 0)
                names.push(name)
        }
        return names
    }
    readonly property int switcherSelection: {
        var name = "Routing"
        switch (currentType) {
        case ChannelPresenter.CHANNEL_VIEW_EQUALIZER: name = sideBySide ? "Processing" : "PEQ"; break
        case ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER: name = "GEQ"; break
        case ChannelPresenter.CHANNEL_VIEW_DYNAMICS: name = sideBySide ? "Processing" : "Dyn"; break
        case ChannelPresenter.CHANNEL_VIEW_SENDS: name = switcherNames.indexOf("Sends") > 0 ? "Sends" : "Routing"; break
        }
        return Math.max(0, switcherNames.indexOf(name))
    }
    function switchTo(name) {
        var types = {
            "Sends": ChannelPresenter.CHANNEL_VIEW_SENDS,
            "PEQ": ChannelPresenter.CHANNEL_VIEW_EQUALIZER,
            "Processing": ChannelPresenter.CHANNEL_VIEW_EQUALIZER,
            "GEQ": ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER,
            "Routing": ChannelPresenter.CHANNEL_VIEW_ROUTING,
            "Dyn": ChannelPresenter.CHANNEL_VIEW_DYNAMICS
        }
        if (types[name] !== undefined)
            _channelPresenter.currentChannelView = types[name]
    }

    Rectangle {
        id: switcher
        objectName: "channelPageSwitcher"
        visible: WindowValues.isDesktop
        width: visible ? 56 : 0
        height: parent.height
        color: Theme.switcherStrip
        HorizontalButtonGroup {
            objectName: "channelPageButtons"
            anchors.centerIn: parent
            width: Math.min(parent.height - 2 * Theme.spacingLarge, 110 * Math.max(1, view.switcherNames.length))
            height: 40
            rotation: 270
            textScale: 0.7
            darkStyle: true
            buttonNames: view.switcherNames
            selection: view.switcherSelection
            onSelectedButtonAtIndex: view.switchTo(view.switcherNames[newIndex])
        }
    }

    // ---- Content: the channel's strip, the pages, the master's strip ----

    readonly property real stripWidth: 108
    readonly property bool leftStripShown: !WindowValues.isDesktop && !!channel && !(masterChannel && channel.isEqual(masterChannel))

    Item {
        id: content
        objectName: "channelViewContent"
        property real slideX: 0
        anchors.left: switcher.right
        anchors.right: masterStrip.left
        height: parent.height
        transform: Translate { x: content.slideX }

        // The mixer view's strip of the channel (made only when shown).
        Loader {
            id: channelStrip
            objectName: "channelViewChannelStrip"
            visible: view.leftStripShown
            active: visible
            width: visible ? view.stripWidth : 0
            height: parent.height
            sourceComponent: ChannelStrip { device: view.device; channel: view.channel }
        }

        Item {
            id: detailArea
            objectName: "channelDetailArea"
            property real xTransform: 0
            anchors.left: channelStrip.right
            anchors.right: parent.right
            height: parent.height
            clip: true
            transform: Translate { x: detailArea.xTransform }

            readonly property real eqWidth: view.sideBySide && view.dynamicsShown && view.eqShown ? width * 0.642 : width

            Loader {
                id: routingLoader
                objectName: "routingPageLoader"
                width: parent.width
                height: parent.height
                active: view.routingShown
                sourceComponent: RoutingView { device: view.device; channel: view.channel }
            }
            Loader {
                id: eqLoader
                objectName: "equalizerPageLoader"
                width: detailArea.eqWidth
                height: parent.height
                active: view.eqShown
                sourceComponent: EqualizerView { device: view.device; channel: view.channel }
            }
            Loader {
                id: geqLoader
                objectName: "graphicEqualizerPageLoader"
                width: parent.width
                height: parent.height
                active: view.geqShown
                sourceComponent: GraphicEqualizerView { device: view.device; channel: view.channel }
            }
            Loader {
                id: dynamicsLoader
                objectName: "dynamicsPageLoader"
                x: view.sideBySide && view.eqShown ? detailArea.eqWidth : 0
                width: parent.width - x
                height: parent.height
                active: view.dynamicsShown
                sourceComponent: DynamicsView { device: view.device; channel: view.channel }
            }
            Loader {
                id: sendsLoader
                objectName: "sendsPageLoader"
                width: parent.width
                height: parent.height
                active: view.sendsShown
                sourceComponent: AuxSendsView { device: view.device; channel: view.channel }
            }

            EmptyState {
                objectName: "channelViewEmpty"
                anchors.fill: parent
                visible: !view.anyShown
                icon: "nav_icons/effects"
                title: !view.channel ? "No Channel" : view.channel.name
                message: !view.channel ? "Select a channel in the mixer to see its processing."
                         : view.currentLimited ? "This page is locked by an access limit."
                         : view.channelMap.length === 0 ? "This channel has no processing to show here."
                         : "Swipe up or down for the other pages of this channel."
            }

            // Swipes where no page takes them.
            SwipeArea {
                objectName: "channelViewSwipeArea"
                anchors.fill: parent
                z: -1
                enabled: !view.anyShown
                delegate: _channelPresenter
            }
        }
    }

    Loader {
        id: masterStrip
        objectName: "channelViewMasterStrip"
        anchors.right: parent.right
        visible: !WindowValues.isDesktop && !!view.masterChannel
        active: visible
        width: visible ? view.stripWidth : 0
        height: parent.height
        sourceComponent: ChannelStrip { device: view.device; channel: view.masterChannel; isMasterStrip: true }
    }

    // The picture of the channel that slides out.
    Image {
        id: snapshot
        objectName: "channelSnapshot"
        visible: false
        y: content.y
        width: content.width
        height: content.height
        z: 10
    }
}
