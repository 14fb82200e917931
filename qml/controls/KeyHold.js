.pragma library

// The keyboard of a dialog or alert that holds it (an item with holdsKeys):
// the items of its own that take keys are its shown and enabled text fields
// and buttons (those with pressByKey()), in the order they are drawn; Tab
// and Shift+Tab go round them and never out to what lies behind.

function isField(item) {
    return !!item && typeof item.cursorPosition === "number" && typeof item.selectAll === "function"
}

function isButton(item) {
    return !!item && typeof item.pressByKey === "function"
}

// item is root or lies inside it.
function within(root, item) {
    for (var p = item; p; p = p.parent) {
        if (p === root)
            return true
    }
    return false
}

function keyItems(root) {
    var items = []
    var walk = function (item) {
        if (!item || !item.visible || !item.enabled)
            return
        if (isField(item) || isButton(item)) {
            items.push(item)
            return
        }
        for (var i = 0; i < item.children.length; ++i)
            walk(item.children[i])
    }
    walk(root)
    return items
}

// The nearest dialog or alert round item that holds the keyboard, or null.
function holderOf(item) {
    for (var p = item ? item.parent : null; p; p = p.parent) {
        if (p.holdsKeys === true)
            return p
    }
    return null
}

// item was pressed by a key: its holder, when it follows that (byKeys), is
// worked by keys now.
function pressedByKey(item) {
    var holder = holderOf(item)
    if (holder && typeof holder.byKeys === "boolean")
        holder.byKeys = true
}

// Gives item, inside holder, the keyboard: every item between them takes the
// focus in its own scope first, from the holder down, so no focus scope on
// the way (a loader of the content) keeps it from the item.
function give(holder, item, reason) {
    // Already its: moving the focus through the items above would take it
    // away and back, and a field would lose its selection.
    if (item.activeFocus)
        return
    var chain = []
    for (var p = item.parent; p && p !== holder; p = p.parent)
        chain.unshift(p)
    for (var i = 0; i < chain.length; ++i)
        chain[i].focus = true
    item.forceActiveFocus(reason)
}

// The holder takes the keyboard as it shows: every item above it takes the
// focus in its own scope first, from the window's root down.
function take(holder, reason) {
    var chain = []
    for (var p = holder.parent; p; p = p.parent)
        chain.unshift(p)
    for (var i = 0; i < chain.length; ++i)
        chain[i].focus = true
    holder.forceActiveFocus(reason)
}

// Moves the keyboard from current to the next (or previous) of root's own
// items (root inside holder), round from the last to the first.
function cycle(holder, root, forward, current) {
    var items = keyItems(root)
    if (items.length === 0)
        return
    var at = -1
    for (var i = 0; i < items.length; ++i) {
        if (within(items[i], current)) {
            at = i
            break
        }
    }
    var next = at < 0 ? (forward ? 0 : items.length - 1)
                      : (at + (forward ? 1 : items.length - 1)) % items.length
    give(holder, items[next], forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
}

// The first field of root, else its first button.
function firstItem(root) {
    var items = keyItems(root)
    for (var i = 0; i < items.length; ++i) {
        if (isField(items[i]))
            return items[i]
    }
    return items.length > 0 ? items[0] : null
}

// The first button of root, else its first field.
function firstButton(root) {
    var items = keyItems(root)
    for (var i = 0; i < items.length; ++i) {
        if (isButton(items[i]))
            return items[i]
    }
    return items.length > 0 ? items[0] : null
}

// Where the keyboard goes when holder goes (current: the item that has it
// now): back to the item that had it
// (previous), when that is still shown and takes keys, else to the window's
// root item (fallback). The holder and the scopes round it let their focus
// go first, or the root, a scope itself, would hand it back into them.
function giveBack(holder, current, previous, fallback) {
    // Its own item lets it go too, or the holder would hand it to that item
    // when it next takes the keyboard.
    if (current && current !== holder && within(holder, current))
        current.focus = false
    holder.focus = false
    if (previous && previous !== fallback && !within(holder, previous) && previous.visible && previous.enabled) {
        previous.forceActiveFocus(Qt.OtherFocusReason)
        return
    }
    for (var p = holder.parent; p && p !== fallback; p = p.parent) {
        if (p.focus)
            p.focus = false
    }
    if (fallback)
        fallback.forceActiveFocus(Qt.OtherFocusReason)
}
