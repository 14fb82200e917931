import QtQuick 2.15
import theme 1.0
import "FxFamilies.js" as FxFamilies

// One FX return of a mixer as the effects documents show it: "FX" and its
// number, the type it holds (its type id parameter, which a choice writes)
// and that type's name, colour, rack tint and picture.
QtObject {
    property int fxIndex: 0
    property var device: null
    readonly property var fxModel: device ? device.fxParameterModel : null
    readonly property var typeParameter: (device && device.parameterModel) ? device.parameterModel.fxTypeid(fxIndex) : null
    readonly property int fxType: typeParameter ? Number(typeParameter.value) : 0
    readonly property string label: "FX" + (fxIndex + 1)
    readonly property string typeName: fxModel ? fxModel.nameForFxType(fxType) : ""
    readonly property string colourHex: fxModel ? fxModel.colorForFxType(fxType) : "999999"
    readonly property color colour: Theme.fxColour(colourHex)
    readonly property color tint: Theme.fxTint(colourHex)
    readonly property string picture: FxFamilies.picture(fxType, false)
}
