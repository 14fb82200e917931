#include "MixerModelTable.h"

#include "ArdwickDefinition.h"
#include "BexleyDefinition.h"
#include "CalderDefinition.h"
#include "Orv2Brindle16Definition.h"
#include "Orv2Brindle32Definition.h"
#include "OrvBrindle16Definition.h"
#include "OrvBrindle32Definition.h"

namespace {

using M = TolvanEnums::CORVANE_model;

template <class Definition>
std::unique_ptr<OrvDeviceDefinition> make()
{
    return std::make_unique<Definition>();
}

// Component names by id, per firmware family; null where the family has no
// component of that id.
const char* const kArdwickComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Cypress Sapling", "Main uClinux", "BlackApp", "Cypress", "SHARC",
};
const char* const kCalderComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC", "FPGA", "Dante OS",
    "Dante app", "Record", "Dante capabilities", "Dante build", "Dante status",
};
const char* const kJessopComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Mini MFi", nullptr, nullptr, nullptr, nullptr,
    "Main uClinux", "OrangeApp", "SHARC", "MFi", "Vantor", "GPU", "FPI",
    "Dante app", "Dante capabilities", "Image", "Dante build",
};
const char* const kOrvTComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC", "XMOS", "Wi-Fi",
};
const char* const kOrvTSEComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC", "XMOS",
};

template <int N>
constexpr int countOf(const char* const (&)[N])
{
    return N;
}

// Firmware ids with no single-model components.
constexpr MixerFirmwareIds ids(int boot, int main, int firstMini, int lastMini, int firstMain, int lastMain, int os,
                               int app, int interface, int dsp, int record, int total)
{
    return { boot, main, firstMini, lastMini, firstMain, lastMain, os, app, interface, dsp, record, total,
             -1, -1, -1, -1, -1, -1, -1, -1, -1 };
}

// Models 4, 6 and 7 have no row: the program neither builds nor updates them.
const MixerModelRecord kMixerModels[] = {
    {
        M::CORVANE_MODEL_ARDWICK, "Ardwick", "Ardwick_fulldock", 1, MixerLayout::Ardwick, &make<ArdwickDefinition>,
        // Data format, show parameters, meters.
        10, 0, 39, 208,
        // Offered, discoverable, wired, offline stand-in, default show.
        false, true, true, M::CORVANE_MODEL_ARDWICK, 0,
        // A/B source, tablet interface, Dante, Wi-Fi, numbered returns, send lists,
        // option card.
        false, true, false, false, false, true, false,
        // Preamp step (0: none known), recorder, archive network block.
        0.0f, MixerRecorder::None, 16,
        // Manifest, firmware folder, main application, interface file.
        "ardwick", ":/firmware/ardwick_bexley", "BlackApp", "IPIF-PSoC3.cyacd",
        kArdwickComponents, countOf(kArdwickComponents),
        // Boot, main app; mini and main component ranges; OS, app, interface,
        // DSP, record components; the last component id.
        ids(1, 2, 1, 3, 4, 7, 4, 5, 6, 7, 0, 7),
        // Overview columns, mute groups in row two, leading spacer; phone
        // mix selector columns.
        { 10, true, false, 4 },
    },
    {
        M::CORVANE_MODEL_BEXLEY, "Bexley", "Bexley_fulldock", 1, MixerLayout::Ardwick, &make<BexleyDefinition>,
        10, 0, 39, 208,
        false, true, true, M::CORVANE_MODEL_BEXLEY, 1,
        false, true, false, false, false, true, false,
        0.0f, MixerRecorder::None, 16,
        "ardwick", ":/firmware/ardwick_bexley", "BlackApp", "IPIF-Bexley-PSoC3.cyacd",
        kArdwickComponents, countOf(kArdwickComponents),
        ids(1, 2, 1, 3, 4, 7, 4, 5, 6, 7, 0, 7),
        { 8, false, false, 4 },
    },
    {
        // The firmware updater of models 1 and 2: it has their firmware ids
        // and builds as model 1, but has no data format or tables of its own.
        M::CORVANE_MODEL_ARDWICK_BEXLEY, "Ardwick-Bexley", "Ardwick_fulldock", 1, MixerLayout::Ardwick,
        &make<ArdwickDefinition>,
        0, 0, 0, 0,
        false, true, true, M::CORVANE_MODEL_ARDWICK, 0,
        false, false, false, false, false, true, false,
        0.0f, MixerRecorder::None, 0,
        "ardwick", ":/firmware/ardwick_bexley", nullptr, nullptr,
        nullptr, 0,
        ids(1, 2, 1, 3, 4, 7, 4, -1, -1, -1, -1, 7),
        { 20, false, false, 4 },
    },
    {
        M::CORVANE_MODEL_CALDER, "Calder", "Calder", 1, MixerLayout::Dunmore, &make<CalderDefinition>,
        4, 0, 79, 398,
        false, true, true, M::CORVANE_MODEL_CALDER, 2,
        true, false, true, false, true, true, true,
        3.0f, MixerRecorder::Drive, 16,
        "calder", ":/firmware/dunmore", "BlackApp", nullptr,
        kCalderComponents, countOf(kCalderComponents),
        { 1, 2, 1, 2, 3, 12, 3, 4, 0, 5, 9, 12, /* FPGA */ 6, /* Dante OS, app, cap, build */ 7, 8, 10, 11,
          /* Vantor, graphics, surface, image */ -1, -1, -1, -1 },
        { 20, true, false, 6 },
    },
    {
        // Jessop is never discovered on the network; offline it stands in as
        // model 5, whose tables it shares.
        M::CORVANE_MODEL_JESSOP, "Jessop", "Jessop", 1, MixerLayout::Dunmore, &make<CalderDefinition>,
        4, 0, 79, 398,
        false, false, true, M::CORVANE_MODEL_CALDER, -1,
        false, false, true, false, false, false, false,
        0.0f, MixerRecorder::WiredHost, 0,
        "jessop", ":/firmware/orvcs", "OrangeApp", "*",
        kJessopComponents, countOf(kJessopComponents),
        { 1, 2, 1, 3, 8, 18, 8, 9, 11, 10, -1, 18, -1, -1, 15, 16, 18, 12, 13, 14, 17 },
        { 20, false, false, 4 },
    },
    {
        M::CORVANE_MODEL_ELSTOW, "Elstow", "Elstow", 2, MixerLayout::OrvT16, &make<OrvBrindle16Definition>,
        1, 0, 47, 222,
        false, true, false, M::CORVANE_MODEL_ELSTOW, 3,
        true, false, false, true, true, true, false,
        0.5f, MixerRecorder::Usb, 260,
        "elstow", ":/firmware/elstow", "BlackApp", "wifi.bin",
        kOrvTComponents, countOf(kOrvTComponents),
        ids(1, 2, 1, 2, 3, 7, 3, 4, 7, 5, 6, 7),
        { 12, false, false, 4 },
    },
    {
        M::CORVANE_MODEL_FENWICK, "Fenwick", "Fenwick", 2, MixerLayout::OrvT32, &make<OrvBrindle32Definition>,
        1, 0, 65, 342,
        false, true, false, M::CORVANE_MODEL_FENWICK, 4,
        true, false, false, true, true, true, false,
        0.5f, MixerRecorder::Usb, 260,
        "fenwick", ":/firmware/fenwick", "BlackApp", "wifi.bin",
        kOrvTComponents, countOf(kOrvTComponents),
        ids(1, 2, 1, 2, 3, 7, 3, 4, 7, 5, 6, 7),
        { 20, true, true, 4 },
    },
    {
        M::CORVANE_MODEL_GARROW, "Garrow", "Garrow", 2, MixerLayout::OrvT16, &make<Orv2Brindle16Definition>,
        1, 0, 47, 222,
        true, true, false, M::CORVANE_MODEL_GARROW, 3,
        true, false, false, false, true, true, false,
        0.5f, MixerRecorder::Usb, 16,
        "garrow", ":/firmware/garrow", "BlackApp", nullptr,
        kOrvTSEComponents, countOf(kOrvTSEComponents),
        ids(1, 2, 1, 2, 3, 6, 3, 4, 0, 5, 6, 6),
        { 12, false, false, 4 },
    },
    {
        M::CORVANE_MODEL_HOLLINS, "Hollins", "Hollins", 2, MixerLayout::OrvT32, &make<Orv2Brindle32Definition>,
        1, 0, 65, 342,
        true, true, false, M::CORVANE_MODEL_HOLLINS, 4,
        true, false, false, false, true, true, false,
        0.5f, MixerRecorder::Usb, 16,
        "hollins", ":/firmware/hollins", "BlackApp", nullptr,
        kOrvTSEComponents, countOf(kOrvTSEComponents),
        ids(1, 2, 1, 2, 3, 6, 3, 4, 0, 5, 6, 6),
        { 20, false, false, 4 },
    },
};

const MixerModelRecord kNoModel = {
    M::CORVANE_MODEL_GENERIC, nullptr, nullptr, 0, MixerLayout::None, nullptr,
    0, 0, 0, 0,
    false, false, false, M::CORVANE_MODEL_GENERIC, -1,
    false, false, false, false, false, false, false,
    0.0f, MixerRecorder::None, 0,
    nullptr, nullptr, nullptr, nullptr, nullptr, 0,
    { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 },
    { 20, false, false, 4 },
};

} // namespace

MixerModelRows mixerModels()
{
    return { kMixerModels, int(sizeof(kMixerModels) / sizeof(*kMixerModels)) };
}

const MixerModelRecord* findMixerModel(int model)
{
    for (const MixerModelRecord& row : kMixerModels) {
        if (int(row.model) == model)
            return &row;
    }
    return nullptr;
}

const MixerModelRecord& mixerModel(int model)
{
    const MixerModelRecord* row = findMixerModel(model);
    return row ? *row : kNoModel;
}
