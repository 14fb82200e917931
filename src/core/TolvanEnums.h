#ifndef TOLVANENUMS_H
#define TOLVANENUMS_H

#include <QObject>

// Brand and model vocabulary used in files, on the wire and by the model
// catalogue. Values are fixed by the devices; never renumber.
class TolvanEnums : public QObject
{
    Q_OBJECT

public:
    explicit TolvanEnums(QObject* parent = nullptr) : QObject(parent) {}

    enum TOLVAN_brand {
        TOLVAN_BRAND_GENERIC = 0,
        TOLVAN_BRAND_CORVANE = 1,
        TOLVAN_BRAND_BRASK = 2,
        TOLVAN_BRAND_OSMER = 3
    };
    Q_ENUM(TOLVAN_brand)

    // Brand 1: mixers (1..12), the maker's powered speakers (32..40) and its
    // control applications (64..66; 64 is this application on the wire).
    enum CORVANE_model {
        CORVANE_MODEL_GENERIC = 0,
        CORVANE_MODEL_ARDWICK = 1,
        CORVANE_MODEL_BEXLEY = 2,
        CORVANE_MODEL_ARDWICK_BEXLEY = 3,
        CORVANE_MODEL_DUNMORE = 4,
        CORVANE_MODEL_CALDER = 5,
        CORVANE_MODEL_IVERLY = 6,
        CORVANE_MODEL_IVERLY_RACK = 7,
        CORVANE_MODEL_JESSOP = 8,
        CORVANE_MODEL_ELSTOW = 9,
        CORVANE_MODEL_FENWICK = 10,
        CORVANE_MODEL_GARROW = 11,
        CORVANE_MODEL_HOLLINS = 12,
        CORVANE_MODEL_LARK_A = 32,
        CORVANE_MODEL_LARK_B = 33,
        CORVANE_MODEL_LARK_C = 34,
        CORVANE_MODEL_WRYN_A = 35,
        CORVANE_MODEL_WRYN_B = 36,
        CORVANE_MODEL_WRYN_C = 37,
        CORVANE_MODEL_WRYN_D = 38,
        CORVANE_MODEL_SKUA_A = 39,
        CORVANE_MODEL_SKUA_B = 40,
        CORVANE_MODEL_TESSARA = 64,
        CORVANE_MODEL_CONTROL_APP_65 = 65,
        CORVANE_MODEL_CONTROL_APP_66 = 66
    };
    Q_ENUM(CORVANE_model)

    // Brand 2: speakers of the sister brand.
    enum BRASK_model {
        BRASK_MODEL_GENERIC = 0,
        BRASK_MODEL_PLOVER_A = 1,
        BRASK_MODEL_PLOVER_B = 2,
        BRASK_MODEL_PLOVER_C = 3,
        BRASK_MODEL_PLOVER_D = 4,
        BRASK_MODEL_PLOVER_E = 5,
        BRASK_MODEL_SKERRY_A = 32,
        BRASK_MODEL_SKERRY_B = 33,
        BRASK_MODEL_SKERRY_C = 34,
        BRASK_MODEL_SKERRY_D = 35,
        BRASK_MODEL_SKERRY_E = 36,
        BRASK_MODEL_SKERRY_F = 37,
        BRASK_MODEL_SKERRY_G = 38,
        BRASK_MODEL_SKERRY_H = 39,
        BRASK_MODEL_SKERRY_I = 40
    };
    Q_ENUM(BRASK_model)

    // Firmware application, package and component enums of the model
    // catalogue follow here.
};

#endif // TOLVANENUMS_H
