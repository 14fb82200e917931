// Writes the seed corpora of the file readers' fuzz targets and of the frame
// parser's at build time:
//
//   fuzzseeds <output folder> <source root>
//
// writes <output>/<fuzzer>/<seed> for each fuzzer, from the program's own
// writers where it has one (shows and snapshots of offline mixers, the
// factory presets, the transfer and export archives and their description)
// and from the files the tests make or keep (older keyed-archive presets,
// song lists, firmware manifests), and frames from the codec's builders, so
// that the seeds follow the formats as they change. A fuzzer that gets no
// seed fails the build.
//
// Seeds carry the leading bytes their fuzzer reads first: the model index of
// the show data and manifest fuzzers (the show data's with its repair bit),
// and the repair byte of the other targets with FileFixups.h (1: repair, 0:
// as they are).

#include "CarilloFileRequests.h"
#include "CarilloMessage.h"
#include "CarilloParameterRequests.h"
#include "CarilloReplies.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "OrvDevice.h"
#include "OrvDeviceCompression.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "ParameterUpgrade.h"
#include "PresetFormat.h"
#include "PresetTestKit.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDeviceLocator.h"
#include "ShowMetaInfo.h"
#include "Snapshot.h"
#include "SongListFixture.h"
#include "Zipper.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QString g_out;
QMap<QString, int> g_counts;

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "fuzzseeds: %s\n", qPrintable(text));
    std::exit(1);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void seed(const QString& fuzzer, const QString& name, const QByteArray& bytes)
{
    const QString folder = g_out + QLatin1Char('/') + fuzzer;
    QDir().mkpath(folder);
    writeFile(folder + QLatin1Char('/') + name, bytes);
    ++g_counts[fuzzer];
}

QByteArray prefixed(int first, const QByteArray& bytes)
{
    return QByteArray(1, char(first)) + bytes;
}

// The repair byte of the targets with FileFixups.h.
constexpr int kRepair = 1;
constexpr int kAsIs = 0;

QString safeName(QString name)
{
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    }
    return name;
}

// The models of fuzz_show_data.cpp, in its order (the first input byte, whose
// top bit asks for the trailer's repair).
const TolvanEnums::CORVANE_model kShowDataModels[] = {
    TolvanEnums::CORVANE_MODEL_HOLLINS, TolvanEnums::CORVANE_MODEL_GARROW, TolvanEnums::CORVANE_MODEL_ARDWICK,
    TolvanEnums::CORVANE_MODEL_BEXLEY,  TolvanEnums::CORVANE_MODEL_CALDER, TolvanEnums::CORVANE_MODEL_GENERIC,
};
constexpr int kShowDataRepair = 0x80;
// The models of fuzz_manifest.cpp, in its order (the first input byte).
constexpr int kManifestModels = 5;

using DevicePtr = std::unique_ptr<OrvDevice>;
using Mixers = std::vector<DevicePtr>;

constexpr unsigned kTime = 1760000000;

// A show folder as the library makes one for the mixer: a new show, named,
// with notes and, where the mixer object can write them, stored snapshots
// with labels.
struct ShowFolder {
    QString path;
    QStringList snapshots;
    bool library = false;  // a whole show of the library, not only its data
};

ShowFolder writeShow(const QString& path, OrvDevice* mixer, int snapshots)
{
    QDir().mkpath(path);
    OrvDevice* current = mixer;
    ShowDeviceLocator::install([current] { return current; }, [] { return QList<OrvDevice*>(); });
    std::unique_ptr<Show> show(Show::newShowAtPath(nullptr, path, mixer->model(), mixer->parameterModel()));
    ShowFolder folder { path, {}, bool(show) };
    if (!show) {
        // The library keeps shows of the second generation only; the data
        // file of the others is written all the same.
        ShowDeviceLocator::uninstall();
        if (!QFile::exists(path + QStringLiteral("/Show.dat")))
            fail(QStringLiteral("no show data of model %1").arg(int(mixer->model())));
        return folder;
    }
    show->setName(QStringLiteral("Sunday service"));
    show->setNotes(QStringLiteral("Choir left, band right.\nSpare radio mic in the drawer."));
    for (int i = 1; i <= snapshots; ++i) {
        // The label as the mixer reports it.
        mixer->update_string_parameter(false, ORV_TARGET_SNAPSHOT, 0, QStringLiteral("Song %1").arg(i));
        (void)show->internalStoreSnapshotAtIndex(i, kTime + 2 * i);
        show->internalSetSnapshotNameAtIndex(i, QStringLiteral("Verse %1").arg(i), kTime + 2 * i + 1);
    }
    ShowDeviceLocator::uninstall();
    for (const QString& name : QDir(path).entryList({ QStringLiteral("Snapshot*.dat") }, QDir::Files, QDir::Name))
        folder.snapshots << QDir(path).filePath(name);
    return folder;
}

void showDataSeeds(const Mixers& mixers, const QList<ShowFolder>& shows)
{
    for (int i = 0; i < shows.size(); ++i) {
        const TolvanEnums::CORVANE_model model = mixers.at(size_t(i))->model();
        int index = -1;
        for (int m = 0; m < int(sizeof kShowDataModels / sizeof kShowDataModels[0]); ++m) {
            if (kShowDataModels[m] == model)
                index = m;
        }
        if (index < 0)
            continue;
        const QByteArray dat = readFile(shows.at(i).path + QStringLiteral("/Show.dat"));
        seed(QStringLiteral("show_data"), QStringLiteral("model%1-Show.dat").arg(int(model)),
             prefixed(index | kShowDataRepair, dat));
        if (i == 0)
            seed(QStringLiteral("show_data"), QStringLiteral("model%1-Show.dat-asis").arg(int(model)), prefixed(index, dat));

        // The oldest form of the first models (before version 7: no
        // expansion), with that version's show-parameter words.
        if (model != TolvanEnums::CORVANE_MODEL_ARDWICK && model != TolvanEnums::CORVANE_MODEL_BEXLEY)
            continue;
        ShowDataContents contents;
        QString error;
        if (!ShowData::parse(dat, model, &contents, &error))
            fail(QStringLiteral("the show data of model %1 does not read back: %2").arg(int(model)).arg(error));
        const quint32 oldest = 6;
        contents.preamble.version = oldest;
        QByteArray words(4 * (showParametersForModel(model, oldest) + 1), '\0');
        for (int w = 0; w < words.size() / 4 && w < contents.parameterWords.size(); ++w)
            qToLittleEndian<quint32>(contents.parameterWords.at(w), words.data() + 4 * w);
        const QString folder = shows.at(i).path + QStringLiteral("/oldest");
        QDir().mkpath(folder);
        if (!ShowData::writeToFile(folder, &contents.preamble, &words, nullptr, &contents.postamble))
            fail(QStringLiteral("no oldest show data of model %1").arg(int(model)));
        seed(QStringLiteral("show_data"), QStringLiteral("model%1-oldest-Show.dat").arg(int(model)),
             prefixed(index | kShowDataRepair, readFile(folder + QStringLiteral("/Show.dat"))));
    }
}

void showMetaSeeds(const Mixers& mixers, const QList<ShowFolder>& shows, const QString& scratch)
{
    for (int i = 0; i < shows.size(); ++i) {
        if (!shows.at(i).library)
            continue;
        seed(QStringLiteral("show_meta"), QStringLiteral("model%1-Show.meta").arg(int(mixers.at(size_t(i))->model())),
             readFile(shows.at(i).path + QStringLiteral("/Show.meta")));
    }
    // Every model the reader maps, as a show of that model would carry it.
    for (int model : { int(TolvanEnums::CORVANE_MODEL_ELSTOW), int(TolvanEnums::CORVANE_MODEL_FENWICK),
                       int(TolvanEnums::CORVANE_MODEL_CALDER) }) {
        const QString path = scratch + QStringLiteral("/meta%1").arg(model);
        if (!ShowMetaInfo::writeDefaultShowMetaInfoToPath(path, TolvanEnums::CORVANE_model(model)))
            fail(QStringLiteral("no Show.meta for model %1").arg(model));
        seed(QStringLiteral("show_meta"), QStringLiteral("model%1-Show.meta").arg(model), readFile(path));
    }
    // The earlier versions' keyed-archive form, as the show tests write it.
    const QString archive = QStringLiteral(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string>"
        "<key>$top</key><dict><key>device</key><dict><key>CF$UID</key><integer>1</integer></dict>"
        "<key>version</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>"
        "<key>$objects</key><array><string>$null</string><integer>%1</integer><integer>3</integer>"
        "</array></dict></plist>");
    seed(QStringLiteral("show_meta"), QStringLiteral("keyed-Show.meta"),
         archive.arg(int(TolvanEnums::CORVANE_MODEL_HOLLINS)).toUtf8());
    seed(QStringLiteral("keyed_archive"), QStringLiteral("keyed-Show.meta"),
         archive.arg(int(TolvanEnums::CORVANE_MODEL_GARROW)).toUtf8());
}

void snapshotSeeds(const Mixers& mixers, const QList<ShowFolder>& shows, const QString& scratch)
{
    for (int i = 0; i < shows.size(); ++i) {
        const int model = int(mixers.at(size_t(i))->model());
        const QString path = scratch + QStringLiteral("/default%1.dat").arg(model);
        if (Snapshot::saveDefaultSnapshotToPath(path, mixers.at(size_t(i)).get()))
            seed(QStringLiteral("snapshot"), QStringLiteral("model%1-default.dat").arg(model),
                 prefixed(kRepair, readFile(path)));
        const QStringList stored = shows.at(i).snapshots;
        if (!stored.isEmpty()) {
            const QByteArray bytes = readFile(stored.first());
            seed(QStringLiteral("snapshot"), QStringLiteral("model%1-stored.dat").arg(model), prefixed(kRepair, bytes));
            seed(QStringLiteral("snapshot"), QStringLiteral("model%1-asis.dat").arg(model), prefixed(kAsIs, bytes));
        }
    }
}

// The property-list element of a preset value.
QString plistValue(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("<true/>") : QStringLiteral("<false/>");
    case QMetaType::QString:
        return QStringLiteral("<string>%1</string>").arg(value.toString().toHtmlEscaped());
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (d == double(qint64(d)))
            return QStringLiteral("<integer>%1</integer>").arg(qint64(d));
        return QStringLiteral("<real>%1</real>").arg(d);
    }
    default:
        return QStringLiteral("<string>%1</string>").arg(value.toString().toHtmlEscaped());
    }
}

// The factory presets: their "meta" and "data" files as the preset library
// reads them, and, made from the same values, older presets as the tests
// write them (a keyed archive of the values with the name and type).
void presetSeeds()
{
    int older = 0;
    QDirIterator it(QStringLiteral(":/factorypresets"), { QStringLiteral("meta") }, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList metas;
    while (it.hasNext())
        metas << it.next();
    metas.sort();
    for (const QString& metaPath : qAsConst(metas)) {
        const QString folder = metaPath.left(metaPath.size() - 5);
        const QString name = safeName(folder.mid(QStringLiteral(":/factorypresets/").size()));
        const QByteArray meta = readFile(metaPath);
        const QByteArray data = readFile(folder + QStringLiteral("/data"));
        seed(QStringLiteral("preset_files"), name + QStringLiteral("-meta"), prefixed(kRepair, meta));
        if (!data.isEmpty())
            seed(QStringLiteral("preset_files"), name + QStringLiteral("-data"), prefixed(kRepair, data));

        PresetFormat::Meta read;
        if (!PresetFormat::readMeta(meta, &read))
            fail(QStringLiteral("the factory preset %1 does not read back").arg(folder));
        QList<QPair<QString, QString>> entries { { QStringLiteral("presettype"), plistValue(double(read.type)) },
                                                 { QStringLiteral("presetname"), plistValue(read.name) } };
        if (read.fxType >= 0)
            entries << qMakePair(QStringLiteral("typeid"), plistValue(double(read.fxType)));
        const QVariantMap values = PresetFormat::readData(data);
        for (auto v = values.constBegin(); v != values.constEnd(); ++v) {
            if (v.value().userType() != QMetaType::QVariantMap)
                entries << qMakePair(v.key(), plistValue(v.value()));
        }
        // One older preset per type is enough; every fourth carries pictures.
        if (name.endsWith(QStringLiteral("-1"))) {
            if (older % 4 == 0) {
                entries << qMakePair(QStringLiteral("presetimage_png"),
                                     QStringLiteral("<string>%1</string>").arg(PresetTestKit::pngBase64(Qt::darkCyan)));
                entries << qMakePair(QStringLiteral("channelImage_png"),
                                     QStringLiteral("<string>%1</string>").arg(PresetTestKit::pngBase64(Qt::yellow)));
            }
            const QByteArray archive = PresetTestKit::olderPreset(entries);
            seed(QStringLiteral("older_preset"), name + QStringLiteral(".xml"), archive);
            seed(QStringLiteral("keyed_archive"), name + QStringLiteral(".xml"), archive);
            ++older;
        }
    }
    // A user preset written by the preset writer: a name in other scripts.
    PresetFormat::Meta meta;
    meta.name = QStringLiteral("Chœur – Ünïcode 合唱");
    meta.type = 1;
    meta.era = 1;
    seed(QStringLiteral("preset_files"), QStringLiteral("user-meta"), prefixed(kRepair, PresetFormat::writeMeta(meta)));
    seed(QStringLiteral("preset_files"), QStringLiteral("user-meta-asis"), prefixed(kAsIs, PresetFormat::writeMeta(meta)));
}

// The description of an export archive as the export writes it, and the
// earlier version's "meta.xml" as the archive tests write it.
QString descriptionSeeds(const QString& scratch)
{
    const QString zip = scratch + QStringLiteral("/description.zip");
    Zipper zipper(zip);
    if (!writeMetaFileWithDescriptionAndAddToZipper(QStringLiteral("Tour backup – Ünïcode, 2 shows"), zipper)
        || !zipper.close())
        fail(QStringLiteral("no archive description"));
    const QString work = tempDirectoryPath();
    const QByteArray binary = readFile(work + QStringLiteral("/meta_descr"));
    seed(QStringLiteral("import_description"), QStringLiteral("meta_descr"), prefixed(kRepair, binary));
    seed(QStringLiteral("import_description"), QStringLiteral("meta_descr-asis"), prefixed(kAsIs, binary));
    const QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t"
                         "<key>metadataUserDescription</key>\n\t<string>From the old laptop</string>\n</dict>\n"
                         "</plist>\n");
    seed(QStringLiteral("import_description"), QStringLiteral("meta.xml"), prefixed(kAsIs, xml));
    writeFile(scratch + QStringLiteral("/meta.xml"), xml);
    return work;
}

// The transfer archive of a show ("Show.zip") and the
// export archives of shows, presets and both, laid out as the export writes
// them; the older form carries "meta.xml" and keyed-archive presets.
void archiveSeeds(const QList<ShowFolder>& shows, const QString& scratch, const QString& work)
{
    const auto library = std::find_if(shows.begin(), shows.end(), [](const ShowFolder& s) { return s.library; });
    if (library == shows.end())
        fail(QStringLiteral("no library show to pack"));
    const ShowFolder& show = *library;
    QStringList files;
    for (const QString& name : QDir(show.path).entryList(QDir::Files, QDir::Name))
        files << QDir(show.path).filePath(name);
    const QString transfer = scratch + QStringLiteral("/Show.zip");
    QString error;
    if (!OrvDeviceCompression::writeTransferArchive(files, transfer, OrvDeviceCompression::transferArchiveLevel,
                                                    &error))
        fail(QStringLiteral("no transfer archive: %1").arg(error));
    seed(QStringLiteral("show_zip"), QStringLiteral("Show.zip"), readFile(transfer));

    // The layout of the work folder the export archives pack.
    const QString shows_ = scratch + QStringLiteral("/export/shows");
    const QString presets = scratch + QStringLiteral("/export/presets");
    QDir().mkpath(shows_ + QStringLiteral("/Sunday service"));
    for (const QString& file : files)
        QFile::copy(file, shows_ + QStringLiteral("/Sunday service/") + QFileInfo(file).fileName());
    for (const char* type : { "compressor", "equalizer" }) {
        const QString folder = presets + QLatin1Char('/') + QLatin1String(type) + QStringLiteral("/1");
        QDir().mkpath(folder);
        for (const char* file : { "meta", "data" }) {
            const QByteArray bytes = readFile(QStringLiteral(":/factorypresets/%1/1/%2").arg(QLatin1String(type), QLatin1String(file)));
            writeFile(folder + QLatin1Char('/') + QLatin1String(file), bytes);
        }
    }
    const QString olderPresets = scratch + QStringLiteral("/older/presets/compressor");
    QDir().mkpath(olderPresets);
    writeFile(olderPresets + QStringLiteral("/Vocal squeeze.xml"),
              PresetTestKit::olderPreset({ { QStringLiteral("presettype"), QStringLiteral("<integer>1</integer>") },
                                           { QStringLiteral("presetname"), QStringLiteral("<string>Vocal squeeze</string>") },
                                           { QStringLiteral("model"), QStringLiteral("<integer>0</integer>") },
                                           { QStringLiteral("ratio"), QStringLiteral("<real>4</real>") } }));

    struct Export {
        const char* name;
        QStringList entries;
    };
    const QString binary = work + QStringLiteral("/meta_descr");
    const QList<Export> exports {
        { "shows.orvshow", { binary, binary + QStringLiteral(".json"), shows_ } },
        { "presets.orvpreset", { binary, binary + QStringLiteral(".json"), presets } },
        { "system.orvbackup", { binary, binary + QStringLiteral(".json"), shows_, presets } },
        { "older.orvpreset", { scratch + QStringLiteral("/meta.xml"), scratch + QStringLiteral("/older/presets") } },
    };
    for (const Export& e : exports) {
        const QString path = scratch + QLatin1Char('/') + QLatin1String(e.name);
        Zipper zipper(path);
        for (const QString& entry : e.entries) {
            if (!zipper.add(entry))
                fail(QStringLiteral("cannot pack %1: %2").arg(entry, zipper.errorString()));
        }
        if (!zipper.close())
            fail(QStringLiteral("cannot write %1: %2").arg(path, zipper.errorString()));
        const QByteArray bytes = readFile(path);
        // The import fuzzer takes an even first byte for bytes as they are.
        seed(QStringLiteral("import_zip"), QLatin1String(e.name), prefixed(0, bytes));
        seed(QStringLiteral("show_zip"), QLatin1String(e.name), bytes);
    }
    // Beside a show's own files, entries no show or preset is made of: a
    // name in other capitals, a deeper folder, a folder of another system.
    {
        const QString path = scratch + QStringLiteral("/extras.orvbackup");
        Zipper zipper(path);
        const bool added = zipper.add(binary) && zipper.add(shows_)
            && zipper.add(binary, QStringLiteral("shows/1/SHOW.DAT"))
            && zipper.add(binary, QStringLiteral("shows/1/sub/Show.dat"))
            && zipper.add(binary, QStringLiteral("__MACOSX/._meta_descr"));
        if (!added || !zipper.close())
            fail(QStringLiteral("cannot write %1: %2").arg(path, zipper.errorString()));
        seed(QStringLiteral("import_zip"), QStringLiteral("extras.orvbackup"), prefixed(0, readFile(path)));
    }
}

// Song lists as the recording module writes them (the recorder tests' form).
void songListSeeds()
{
    const QList<SongRow> songs { { "Opening set", 24, 32, 48000 },
                                 { "Soundcheck \xc3\xa9t\xc3\xa9", 16, 2, 44100 },
                                 { "._hidden", 24, 8, 96000 } };
    seed(QStringLiteral("song_list"), QStringLiteral("Songs.dat"), prefixed(kRepair, songListFile(1, songs)));
    seed(QStringLiteral("song_list"), QStringLiteral("Songs.dat-asis"), prefixed(kAsIs, songListFile(1, songs)));
    seed(QStringLiteral("song_list"), QStringLiteral("Music.dat"), prefixed(kRepair, songListFile(2, songs.mid(1, 1))));
    seed(QStringLiteral("song_list"), QStringLiteral("empty.dat"), prefixed(kRepair, songListFile(1, {})));
}

// A stretch of a connection as the codec's builders frame it: the start,
// parameter SETs split to the mixer's frame limit, a snapshot name, a file
// slice, and the mixer's replies. The frame fuzzer reads its ring size and
// chunking from two leading bytes.
void parserSeeds(const Mixers& mixers, const QString& transfer)
{
    QList<CarilloMessage*> frames { CarilloSystemRequests::connect(CARILLO_CONNECT_NORMAL),
                                    CarilloSystemRequests::ping(),
                                    CarilloSystemRequests::getHardwareInfo(),
                                    CarilloReplies::getHardwareInfo(0x000c0001, 0x00020003, 1),
                                    CarilloReplies::getMaxMsgWords(300, 2),
                                    CarilloShowRequests::nameSnapshot(3, QStringLiteral("Verse – Ünïcode"), kTime),
                                    CarilloParameterRequests::singleStringSet(5, 0, QStringLiteral("Kick drum")),
                                    CarilloReplies::nack(CARILLO_ID_PING, 8, 3) };
    QVector<CarilloParameterWord> values;
    OrvDeviceParameterModel* model = mixers.front()->parameterModel();
    for (int pid = 0; pid < 64; ++pid) {
        if (Parameter* parameter = model->snapshotParameterFromID(pid))
            values.append({ quint32(pid), parameter->getBytes(false) });
    }
    frames << CarilloParameterRequests::multiSetsWithin(5, values, 40);
    const QByteArray file = readFile(transfer);
    frames << CarilloFileRequests::postFile(7, 96, quint32(file.size()), 0, &file, 1);
    QByteArray stream;
    quint8 sequence = 0;
    for (CarilloMessage* frame : qAsConst(frames)) {
        if (!frame)
            fail(QStringLiteral("a builder made no frame"));
        frame->insertSequenceNumber(sequence++);
        stream += *frame->getBytes();
        delete frame;
    }
    // Mode bits: 0 repair, 1 whole chunks, 2 small chunks, 3 and 4 both set
    // the connection's ring, else 64 << (mode >> 5) bytes.
    seed(QStringLiteral("parser"), QStringLiteral("connection-ring"), QByteArray("\x18\x2a") + stream);
    seed(QStringLiteral("parser"), QStringLiteral("connection-trickle"), QByteArray("\x1c\x07") + stream);
    seed(QStringLiteral("parser"), QStringLiteral("connection-small-ring"), QByteArray("\x41\x13") + stream);
}

// The firmware manifests the firmware tests keep, read for each model.
void manifestSeeds(const QString& root)
{
    QDirIterator it(root + QStringLiteral("/tests/firmware/data"), { QStringLiteral("manifest.xml") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString family = QFileInfo(path).dir().dirName();
        const QByteArray bytes = readFile(path);
        for (int model = 0; model < kManifestModels; ++model)
            seed(QStringLiteral("manifest"), QStringLiteral("%1-model%2.xml").arg(family).arg(model),
                 prefixed(model, bytes));
    }
}

// Damaged archives the archive tests keep: directory records whose lengths
// run past the end of the file.
void keptArchiveSeeds(const QString& root)
{
    QDirIterator it(root + QStringLiteral("/tests/archive/data/zip-long-records"), { QStringLiteral("*.Orvshow") },
                    QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = readFile(path);
        seed(QStringLiteral("show_zip"), QFileInfo(path).fileName(), bytes);
        seed(QStringLiteral("import_zip"), QFileInfo(path).fileName(), prefixed(0, bytes));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Everything the writers keep (the private temporary folder, settings)
    // stays in a scratch folder of this run.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no scratch folder"));
    for (const char* variable : { "TMPDIR", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(variable, scratch.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    if (argc != 3)
        fail(QStringLiteral("usage: fuzzseeds <output folder> <source root>"));
    g_out = QString::fromLocal8Bit(argv[1]);
    const QString root = QString::fromLocal8Bit(argv[2]);
    QDir(g_out).removeRecursively();

    Mixers mixers;
    QList<ShowFolder> shows;
    for (TolvanEnums::CORVANE_model model : kShowDataModels) {
        // No mixer object stands for the generic model.
        if (model == TolvanEnums::CORVANE_MODEL_GENERIC)
            continue;
        DevicePtr mixer(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("Seed")));
        if (!mixer || !mixer->parameterModel())
            continue;
        shows << writeShow(scratch.path() + QStringLiteral("/show%1").arg(int(model)), mixer.get(), 2);
        mixers.push_back(std::move(mixer));
    }
    if (shows.isEmpty())
        fail(QStringLiteral("no mixer object to write shows with"));

    showDataSeeds(mixers, shows);
    showMetaSeeds(mixers, shows, scratch.path());
    snapshotSeeds(mixers, shows, scratch.path());
    presetSeeds();
    const QString work = descriptionSeeds(scratch.path());
    archiveSeeds(shows, scratch.path(), work);
    parserSeeds(mixers, scratch.path() + QStringLiteral("/Show.zip"));
    songListSeeds();
    manifestSeeds(root);
    keptArchiveSeeds(root);

    for (const char* fuzzer : { "parser", "show_data", "show_meta", "snapshot", "keyed_archive", "preset_files",
                                "older_preset", "show_zip", "import_zip", "song_list", "import_description",
                                "manifest" }) {
        if (g_counts.value(QLatin1String(fuzzer)) == 0)
            fail(QStringLiteral("no seed for fuzz_%1").arg(QLatin1String(fuzzer)));
    }
    writeFile(g_out + QStringLiteral("/.written"), QByteArray());
    return 0;
}
