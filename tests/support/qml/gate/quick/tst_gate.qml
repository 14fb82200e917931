// Run by tst_qmlwarninggate, never alone: two test functions create an item
// whose binding reads a name that does not exist or that writes a console
// warning, and check nothing else.
import QtQuick 2.15
import QtTest 1.2

TestCase {
    name: "Gate"
    // As every view test: run once the window is shown. Functions run from
    // the test case's own completion would have Qt report the binding errors
    // of what they create only once the document is complete (after the last
    // function), and never for an object already gone by then.
    when: windowShown

    Component {
        id: clean
        Item { width: 10 }
    }

    Component {
        id: broken
        Item { width: undefinedName }
    }

    Component {
        id: warning
        Item { Component.onCompleted: console.warn("a console warning") }
    }

    function test_cleanItem() {
        const item = createTemporaryObject(clean, this)
        compare(item.width, 10)
    }

    function test_referenceError() {
        verify(createTemporaryObject(broken, this))
    }

    function test_consoleWarning() {
        verify(createTemporaryObject(warning, this))
    }
}
