import QtQuick 2.15
import theme 1.0

// One page of the Wi-Fi assistant. It is shown while it is the flow's page
// and fades with it; it reads and writes the entered values on the flow and
// says where the user went by an answer, which the flow's table turns into
// the next page.
Column {
    // The assistant: entered values, validators, page and fade.
    property var flow: null
    property string name: ""
    property real naturalWidth: 300
    signal answered(string answer)
    signal shownFully()
    objectName: "brindlePage_" + name
    x: Theme.panelPadding
    y: Theme.panelPadding
    width: naturalWidth
    spacing: Theme.spacingRow
    visible: !!flow && flow.page === name
    opacity: flow ? flow.pageOpacity : 1
}
