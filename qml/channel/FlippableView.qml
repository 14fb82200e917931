import QtQuick 2.15
import theme 1.0

// One face of a two-faced page (modern and vintage): turned about its
// vertical centre line by rotationAngle and hidden when it faces away. Only
// the user's own choice of form animates: the model chooser switches
// _channelPresenter.viewFlippingEnabled on around its write, so a change
// from the mixer or a recall turns the page at once.
Rectangle {
    id: face

    property real rotationAngle: 0
    readonly property bool animated: Theme.animationsEnabled && _channelPresenter.viewFlippingEnabled

    color: Theme.transparent
    visible: Math.abs(rotationAngle) < 180
    // Past a quarter turn the face looks away: it is not drawn, so the
    // other face's gaps do not show it mirrored. It stays built (and
    // visible) until the turn is over.
    opacity: Math.abs(rotationAngle) <= 90 ? 1 : 0
    transform: Rotation {
        origin.x: face.width / 2
        origin.y: face.height / 2
        axis { x: 0; y: 1; z: 0 }
        angle: face.rotationAngle
    }

    Behavior on rotationAngle {
        enabled: face.animated
        NumberAnimation { duration: Theme.durationFlip; easing.type: Easing.InOutQuad }
    }
    Behavior on z {
        enabled: face.animated
        NumberAnimation { duration: Theme.durationFlip; easing.type: Easing.InOutQuad }
    }
}
