.pragma library

// The keyboard of a dialog or alert that holds it (an item with holdsKeys):
// the items of its own that take keys are its shown and enabled text fields
// and buttons (those with pressByKey()), in the order they are drawn; Tab
// and Shift+Tab go round them and never out to what lies behind.
//
// A holder has the properties focusBefore, lastKeyItem, placing, held,
// keysWaiting and pressing and the functions focusFirst(), cycleKeys(forward, from),
// cancel() and holdForReading(); the functions at the end of this file are
// its keyboard's life, shared by the generic dialog and every alert.
//
// A holder that meets the user at something else (typing in a field behind
// it, a key within the reading time, no press that asked for it) is held:
// it keeps the keyboard on itself, where every key goes nowhere and holds it
// on, and takes no press until it could be read; then its first item takes
// the keyboard.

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

function isShown(holder) {
    return holder.shown === true || holder.isShown === true
}

// Whether a is drawn above b: of the two items under their nearest common
// ancestor that hold them, a's has the higher z, or the same z and comes
// later.
function isAbove(a, b) {
    var pathOf = function (item) {
        var path = []
        for (var p = item; p; p = p.parent)
            path.unshift(p)
        return path
    }
    var pa = pathOf(a), pb = pathOf(b)
    var i = 0
    while (i < pa.length && i < pb.length && pa[i] === pb[i])
        ++i
    if (i === 0 || i >= pa.length || i >= pb.length)
        return false
    if (pa[i].z !== pb[i].z)
        return pa[i].z > pb[i].z
    var siblings = pa[i - 1].children
    for (var k = 0; k < siblings.length; ++k) {
        if (siblings[k] === pa[i])
            return false
        if (siblings[k] === pb[i])
            return true
    }
    return false
}

// The shown dialog or alert above holder that has the keyboard (current:
// the item that has it), or null.
function holderAbove(holder, current) {
    var other = current && current.holdsKeys === true ? current : holderOf(current)
    for (; other; other = holderOf(other)) {
        if (other !== holder && isShown(other) && isAbove(other, holder))
            return other
    }
    return null
}

// The holder's own field or button under the point (x, y) of from, or null.
function keyItemAt(holder, from, x, y) {
    var items = keyItems(holder)
    for (var i = 0; i < items.length; ++i) {
        if (items[i].contains(items[i].mapFromItem(from, x, y)))
            return items[i]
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

// The holder takes the keyboard as it shows (current: the item that has it
// now, noted to go back to when outside the holder); its first item takes
// it now, or once the content that loads as it shows is there. unasked:
// the user is at something else (the dialog controller's comesUnasked()),
// as when typing in a field behind it: it is held until it could be read.
// Under a dialog or alert that has the keyboard it waits (keysWaiting) and
// takes it once that one has gone (takeKeysOnceFree()).
function takeKeys(holder, current, unasked) {
    holder.keysWaiting = holderAbove(holder, current) !== null
    if (holder.keysWaiting)
        return
    if (!within(holder, current))
        holder.focusBefore = current
    if (unasked || (isField(current) && !within(holder, current)))
        holder.holdForReading()
    take(holder, Qt.PopupFocusReason)
    holder.placing = true
    holder.focusFirst()
    Qt.callLater(holder.focusFirst)
}

// The window's focus item changed to current while the holder waits: once
// nothing above it has the keyboard, it takes it. Later, so that the one
// above has given it back first.
function takeKeysOnceFree(holder, current) {
    if (!holderAbove(holder, current))
        Qt.callLater(holder.takeKeys)
}

// A press on the holder (its press watch, before the item under it): a
// field of its own that takes the keyboard by it keeps it, held or not.
function pressedOn(holder) {
    holder.pressing = true
    Qt.callLater(function () { holder.pressing = false })
}

// While the holder places its keyboard, the item first() chooses takes it;
// once placed, the item the user moved it to (current) is only noted.
function placeFirst(holder, current, first) {
    if (!holder.placing && (isField(current) || isButton(current))) {
        holder.lastKeyItem = current
        return
    }
    var item = first()
    if (!item)
        return
    holder.placing = false
    var had = item.activeFocus
    give(holder, item, Qt.PopupFocusReason)
    // Its text selected, as a field that takes the keyboard as it is built
    // selects it: typing replaces it (after a hold, too).
    if (isField(item) && !had)
        item.selectAll()
    // Noted here too: a field that took the keyboard as it was built (before
    // the window's focus item was watched) has it already, and no change of
    // that item would tell.
    holder.lastKeyItem = item
}

// The holder gives the keyboard back as it goes, unless something above it
// (the generic dialog over an alert) has it now.
function giveKeysBack(holder, current, fallback) {
    var back = holder.focusBefore
    holder.focusBefore = null
    if (current && !within(holder, current)) {
        handOver(holder, current, back)
        return
    }
    giveBack(holder, current, back, fallback)
}

// The window's focus item changed to current: one of the holder's fields or
// buttons is noted; when the item that had it went (its page changed, it was
// hidden or unloaded) and placeAgain, the holder's first item takes it. Not
// when a field still shown let it go (its editing ended by a press beside
// it): the press would only end it again.
function followFocus(holder, current, placeAgain) {
    if (!current || !within(holder, current))
        return
    if (holder.held) {
        if (holder.pressing && isField(current)) {
            // The user put it there: it stays, after the hold too.
            holder.placing = false
            holder.lastKeyItem = current
        } else if (current !== holder) {
            Qt.callLater(holder.focusFirst)
        }
        return
    }
    if (isField(current) || isButton(current))
        holder.lastKeyItem = current
    else if (placeAgain && (!holder.lastKeyItem || !holder.lastKeyItem.visible))
        Qt.callLater(holder.focusFirst)
}

// A key that reached the holder itself: it stays there; Tab and Shift+Tab go
// round its items from current, Escape cancels it while shown. While it is
// held every key goes nowhere, and holds it on: the user is still typing.
function holdKey(holder, event, current, shown) {
    event.accepted = true
    if (holder.held) {
        holder.holdForReading()
        return
    }
    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
        holder.cycleKeys(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier), current)
    else if (event.key === Qt.Key_Escape && shown)
        holder.cancel()
}

// ---- Popovers and their pages ----

// The holder keeps the keyboard itself (current: the item that has it now):
// its items that had it let it go, scope by scope, so none is framed and the
// next click does what it aims at; Tab goes on from its first item. A held
// holder keeps it so too: a field of its own that took it as it was built
// lets it go.
function keep(holder, current) {
    if (within(holder, current)) {
        for (var p = current; p && p !== holder; p = p.parent) {
            if (p.focus)
                p.focus = false
        }
    }
    if (!holder.activeFocus)
        holder.forceActiveFocus(Qt.PopupFocusReason)
}

// The holder goes while a dialog or alert opened from it (current: its item
// with the keyboard) holds the keyboard: when that one goes, the keyboard
// goes back where the holder had it from (back), not to the holder's items
// gone with it.
function handOver(holder, current, back) {
    var above = current.holdsKeys === true ? current : holderOf(current)
    if (above && above.focusBefore && within(holder, above.focusBefore))
        above.focusBefore = back
}
