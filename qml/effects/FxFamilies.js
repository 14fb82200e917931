.pragma library

// The effect families by their type ids: the columns of the type list and
// the pictures of the rack icons. "None" and "Generic" belong to none.
var families = [
    { key: "reverb", title: "Reverb", first: 2, last: 10 },
    { key: "delay", title: "Delay", first: 11, last: 15 },
    { key: "modulation", title: "Modulation", first: 16, last: 22 },
    { key: "filter", title: "Filter", first: 23, last: 25 }
]

function familyOf(type) {
    for (var i = 0; i < families.length; ++i) {
        if (type >= families[i].first && type <= families[i].last)
            return families[i]
    }
    return null
}

// The type ids of a family, in order.
function typesOf(key) {
    for (var i = 0; i < families.length; ++i) {
        if (families[i].key === key) {
            var types = []
            for (var t = families[i].first; t <= families[i].last; ++t)
                types.push(t)
            return types
        }
    }
    return []
}

// The rack picture of a type: white for the tinted tiles, dark for light
// ground.
function picture(type, dark) {
    var family = familyOf(type)
    return "qrc:/images/rack_icons/fx_" + (family ? family.key : "none") + (dark ? "_dark" : "") + ".png"
}
