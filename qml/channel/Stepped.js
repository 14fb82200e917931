.pragma library

// The entry of an ascending list of values that a value selects: the first
// entry whose upper midpoint (halfway to the next entry) lies above the
// value, else the last. A value exactly at a midpoint goes to the higher
// entry.
function nearestIndex(values, value) {
    if (!values || values.length === 0)
        return -1
    for (var i = 0; i + 1 < values.length; ++i) {
        if (value < values[i] + (values[i + 1] - values[i]) / 2)
            return i
    }
    return values.length - 1
}
