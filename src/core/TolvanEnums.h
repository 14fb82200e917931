#pragma once

#include <QObject>

// Brand and model vocabulary used in files, on the wire and by the model
// catalogue. Values are fixed by the devices; never renumber.
class TolvanEnums : public QObject
{
    Q_OBJECT

public:
    explicit TolvanEnums(QObject* parent = nullptr) : QObject(parent) {}

    // A fixed underlying type: a device can report a brand number this
    // program does not know, and such a value must stay a valid one.
    enum TOLVAN_brand : int {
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

    // Firmware of the mixer families. A mixer runs an updater ("white")
    // application and a main application; its firmware is split into a mini
    // package (the updater's components) and a main package. Component ids
    // count from 1 and 0 means none. Models 1 and 2 share their ids, as do
    // 9 and 10 (OrvT) and 11 and 12 (OrvT_SE).

    enum Ardwick_application_id {
        ARDWICK_APPID_UNDEFINED = 0,
        ARDWICK_APPID_WHITEAPP = 1,
        ARDWICK_APPID_BLACKAPP = 2
    };
    Q_ENUM(Ardwick_application_id)

    enum Bexley_application_id {
        BEXLEY_APPID_UNDEFINED = 0,
        BEXLEY_APPID_WHITEAPP = 1,
        BEXLEY_APPID_BLACKAPP = 2
    };
    Q_ENUM(Bexley_application_id)

    enum Calder_application_id {
        CALDER_APPID_UNDEFINED = 0,
        CALDER_APPID_WHITEAPP = 1,
        CALDER_APPID_BLACKAPP = 2
    };
    Q_ENUM(Calder_application_id)

    enum Jessop_application_id {
        JESSOP_APPID_UNDEFINED = 0,
        JESSOP_APPID_WHITEAPP = 1,
        JESSOP_APPID_ORANGEAPP = 2
    };
    Q_ENUM(Jessop_application_id)

    enum OrvT_application_id {
        ORVT_APPID_UNDEFINED = 0,
        ORVT_APPID_WHITEAPP = 1,
        ORVT_APPID_BLACKAPP = 2
    };
    Q_ENUM(OrvT_application_id)

    enum OrvT_SE_application_id {
        ORVT_SE_APPID_UNDEFINED = 0,
        ORVT_SE_APPID_WHITEAPP = 1,
        ORVT_SE_APPID_BLACKAPP = 2
    };
    Q_ENUM(OrvT_SE_application_id)

    enum Ardwick_package_id {
        ARDWICK_PACKID_UNDEFINED = 0,
        ARDWICK_PACKID_MINI = 1,
        ARDWICK_PACKID_MAIN = 2
    };
    Q_ENUM(Ardwick_package_id)

    enum Bexley_package_id {
        BEXLEY_PACKID_UNDEFINED = 0,
        BEXLEY_PACKID_MINI = 1,
        BEXLEY_PACKID_MAIN = 2
    };
    Q_ENUM(Bexley_package_id)

    enum Calder_package_id {
        CALDER_PACKID_UNDEFINED = 0,
        CALDER_PACKID_MINI = 1,
        CALDER_PACKID_MAIN = 2
    };
    Q_ENUM(Calder_package_id)

    enum Jessop_package_id {
        JESSOP_PACKID_UNDEFINED = 0,
        JESSOP_PACKID_MINI = 1,
        JESSOP_PACKID_MAIN = 2
    };
    Q_ENUM(Jessop_package_id)

    enum OrvT_package_id {
        ORVT_PACKID_UNDEFINED = 0,
        ORVT_PACKID_MINI = 1,
        ORVT_PACKID_MAIN = 2
    };
    Q_ENUM(OrvT_package_id)

    enum OrvT_SE_package_id {
        ORVT_SE_PACKID_UNDEFINED = 0,
        ORVT_SE_PACKID_MINI = 1,
        ORVT_SE_PACKID_MAIN = 2
    };
    Q_ENUM(OrvT_SE_package_id)

    enum Ardwick_firmware_component {
        ARDWICK_FIRM_UNDEFINED = 0,
        ARDWICK_FIRM_MINI_OS = 1,
        ARDWICK_FIRM_MINI_APP = 2,
        ARDWICK_FIRM_MINI_INTERFACE = 3,
        ARDWICK_FIRM_OS = 4,
        ARDWICK_FIRM_APP = 5,
        ARDWICK_FIRM_INTERFACE = 6,
        ARDWICK_FIRM_DSP = 7
    };
    Q_ENUM(Ardwick_firmware_component)

    enum Bexley_firmware_component {
        BEXLEY_FIRM_UNDEFINED = 0,
        BEXLEY_FIRM_MINI_OS = 1,
        BEXLEY_FIRM_MINI_APP = 2,
        BEXLEY_FIRM_MINI_INTERFACE = 3,
        BEXLEY_FIRM_OS = 4,
        BEXLEY_FIRM_APP = 5,
        BEXLEY_FIRM_INTERFACE = 6,
        BEXLEY_FIRM_DSP = 7
    };
    Q_ENUM(Bexley_firmware_component)

    // CALDER_FIRM_WIFI has no display name.
    enum Calder_firmware_component {
        CALDER_FIRM_UNDEFINED = 0,
        CALDER_FIRM_MINI_OS = 1,
        CALDER_FIRM_MINI_APP = 2,
        CALDER_FIRM_OS = 3,
        CALDER_FIRM_APP = 4,
        CALDER_FIRM_DSP = 5,
        CALDER_FIRM_FPGA = 6,
        CALDER_FIRM_DANTE_OS = 7,
        CALDER_FIRM_DANTE_APP = 8,
        CALDER_FIRM_RECORD = 9,
        CALDER_FIRM_DANTE_CAP = 10,
        CALDER_FIRM_DANTE_BUILD = 11,
        CALDER_FIRM_DANTE_STATUS = 12,
        CALDER_FIRM_WIFI = 13
    };
    Q_ENUM(Calder_firmware_component)

    // Ids 4 to 7 are unused.
    enum Jessop_firmware_component {
        JESSOP_FIRM_UNDEFINED = 0,
        JESSOP_FIRM_MINI_OS = 1,
        JESSOP_FIRM_MINI_APP = 2,
        JESSOP_FIRM_MINI_INTERFACE = 3,
        JESSOP_FIRM_OS = 8,
        JESSOP_FIRM_APP = 9,
        JESSOP_FIRM_DSP = 10,
        JESSOP_FIRM_INTERFACE = 11,
        JESSOP_FIRM_VANTOR_APP = 12,
        JESSOP_FIRM_GRAPHICS = 13,
        JESSOP_FIRM_SURFACE = 14,
        JESSOP_FIRM_DANTE_APP = 15,
        JESSOP_FIRM_DANTE_CAP = 16,
        JESSOP_FIRM_IMAGE = 17,
        JESSOP_FIRM_DANTE_BUILD = 18
    };
    Q_ENUM(Jessop_firmware_component)

    enum OrvT_firmware_component {
        ORVT_FIRM_UNDEFINED = 0,
        ORVT_FIRM_MINI_OS = 1,
        ORVT_FIRM_MINI_APP = 2,
        ORVT_FIRM_OS = 3,
        ORVT_FIRM_APP = 4,
        ORVT_FIRM_DSP = 5,
        ORVT_FIRM_XMOS = 6,
        ORVT_FIRM_WIFI = 7
    };
    Q_ENUM(OrvT_firmware_component)

    enum OrvT_SE_firmware_component {
        ORVT_SE_FIRM_UNDEFINED = 0,
        ORVT_SE_FIRM_MINI_OS = 1,
        ORVT_SE_FIRM_MINI_APP = 2,
        ORVT_SE_FIRM_OS = 3,
        ORVT_SE_FIRM_APP = 4,
        ORVT_SE_FIRM_DSP = 5,
        ORVT_SE_FIRM_XMOS = 6
    };
    Q_ENUM(OrvT_SE_firmware_component)

    // The option card slot of the 32-channel rack mixer and what it holds.
    enum Calder_hardware_component {
        CALDER_HARD_OPTION = 1
    };
    Q_ENUM(Calder_hardware_component)

    enum Calder_option_card {
        CALDER_OPTION_UNDEFINED = 0,
        CALDER_OPTION_NONE = 1,
        CALDER_OPTION_ETHERNET = 2,
        CALDER_OPTION_DANTE = 3
    };
    Q_ENUM(Calder_option_card)
};
