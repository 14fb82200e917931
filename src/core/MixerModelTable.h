#pragma once

#include <memory>

#include "TolvanEnums.h"

class OrvDeviceDefinition;

// What a mixer's recording module is, which decides its interfaces and pages.
enum class MixerRecorder {
    None,
    // A drive on the mixer records multitrack and plays music (the
    // multitrack and music interfaces; the recording page opens on the drive).
    Drive,
    // The multitrack and music interfaces of a mixer that is always part of a
    // wired system; its multitrack player is not driven from here.
    WiredHost,
    // A USB recorder whose levels the mixer's record bus carries.
    Usb,
};

// The parameter-table layout a model shares with its family; shows and
// snapshots move between models of one layout.
enum class MixerLayout {
    None,
    Ardwick,
    Dunmore,
    OrvT16,
    OrvT32,
};

// Firmware ids of a model. Component ids count from 1; 0 and -1 both mean
// the model has no such component.
struct MixerFirmwareIds {
    int bootApp;
    int mainApp;
    int firstMini;
    int lastMini;
    int firstMain;
    int lastMain;
    int os;
    int app;
    int interface;
    int dsp;
    int record;
    // The last component id; a manifest has one slot more, indexed by id.
    int total;
    int fpga;
    int danteOS;
    int danteApp;
    int danteCap;
    int danteBuild;
    int vantor;
    int graphics;
    int surface;
    int image;
};

// The overview's and the mix selector's layout for a model.
struct MixerViewLayout {
    int overviewColumns;
    bool muteGroupsInRowTwo;
    bool overviewLeadingSpacer;
    // Columns of the mix selector in the phone layout, landscape.
    int phoneMixSelectorColumns;
};

// One mixer model: every per-model constant the program asks for. Adding a
// model is a definition, a parameter table and one row of kMixerModels.
struct MixerModelRecord {
    TolvanEnums::CORVANE_model model;
    // The product name, as in service records and instance names.
    const char* name;
    // Stem of the product pictures; null for none.
    const char* pictureStem;
    // 1 for the first mixers, 2 for the second generation (9 to 12).
    int generation;
    MixerLayout layout;
    // The definition the factory builds the mixer from; null where the
    // program cannot build this model.
    std::unique_ptr<OrvDeviceDefinition> (*definition)();
    // The data format (TOLVAN_xml_version) of shows and snapshots; 0.0 for a
    // model without one of its own.
    int majorXmlVersion;
    int minorXmlVersion;
    int showParameters;
    int meters;
    // Offered for offline and demo mixers and for adding by address.
    bool offered;
    // Found by browsing the network; otherwise only over a wire.
    bool discoverable;
    // Reached over a wire as well.
    bool wiredCapable;
    // The model an offline or demo mixer of this model stands in as.
    TolvanEnums::CORVANE_model offlineModel;
    // Index of the model's bundled default show; -1 for none.
    int defaultShowSlot;
    // Channel features.
    bool hasAbSource;
    bool hasIpadInterface;
    bool hasDante;
    bool hasWifi;
    // Return channels are numbered; otherwise one stereo tablet return.
    bool numberedReturns;
    // The mixer keeps send lists (a control surface without them has none).
    bool hasSendLists;
    // A slot for an option card (basic network or Dante).
    bool hasOptionCard;
    // Preamp gain step in dB.
    float preampGainStep;
    MixerRecorder recorder;
    // Bytes of the network block of a state archive: 16 for the static IP
    // block, 260 for the Wi-Fi record, 0 for no archive.
    int archiveNetworkBytes;
    // Firmware: the manifest's key, the resource folder of its files, the
    // main application's name, the file sent when only the interface
    // component is out of date ("*" for all of its files, null for none) and
    // the component names indexed by id (null entries for gaps).
    const char* manifestName;
    const char* firmwareFolder;
    const char* mainAppName;
    const char* interfaceFirmwareFile;
    const char* const* componentNames;
    int componentNameCount;
    MixerFirmwareIds firmware;
    MixerViewLayout view;

    bool hasRecorderInterfaces() const
    {
        return recorder == MixerRecorder::Drive || recorder == MixerRecorder::WiredHost;
    }
    bool isDanteComponent(int cid) const
    {
        return cid > 0
               && (cid == firmware.danteOS || cid == firmware.danteApp || cid == firmware.danteCap
                   || cid == firmware.danteBuild);
    }
};

// The rows, one per mixer model, in model order.
struct MixerModelRows {
    const MixerModelRecord* first;
    int count;

    const MixerModelRecord* begin() const { return first; }
    const MixerModelRecord* end() const { return first + count; }
    int size() const { return count; }
    const MixerModelRecord& operator[](int i) const { return first[i]; }
};
MixerModelRows mixerModels();

// The row of a model; null for a model without one.
const MixerModelRecord* findMixerModel(int model);
// The row of a model, or a neutral one (no features, counts 0, ids -1,
// null names) for a model without a row.
const MixerModelRecord& mixerModel(int model);
