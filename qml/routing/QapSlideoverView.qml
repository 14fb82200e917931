import QtQuick 2.15
import effects 1.0
import theme 1.0

// The quick access panel: the controls a show needs at hand. Its effects
// section: each FX return's effect, mute and tap buttons.
Item {
    id: panel
    objectName: "qapView"

    implicitHeight: content.implicitHeight + 2 * Theme.spacingLarge

    Column {
        id: content
        x: Theme.spacingLarge
        y: Theme.spacingLarge
        width: parent.width - 2 * x
        spacing: Theme.spacingLarge

        FxQuickAccessSection {
            width: parent.width
        }
    }
}
