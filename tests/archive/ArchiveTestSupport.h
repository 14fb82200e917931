#pragma once

// What the view tests of import and export need that QML cannot do: real
// shows and presets in the libraries of the test home, archives written
// entry by entry (damaged and hostile ones too), and a fingerprint of both
// libraries to compare file by file. Published to QML as _archiveTest.

#include "Channel.h"
#include "FolderRemover.h"
#include "ImportExportPresenter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ZipTestKit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

class ArchiveTestSupport : public QObject
{
    Q_OBJECT

public:
    explicit ArchiveTestSupport(OrvDevice* mixer, QObject* parent = nullptr)
        : QObject(parent)
        , m_mixer(mixer)
    {
    }

    // Every file of a folder: its path below the folder and a digest.
    static QStringList filesOf(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            const QByteArray digest = file.open(QIODevice::ReadOnly)
                ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                : QByteArray("unreadable");
            files << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') + QString::fromLatin1(digest);
        }
        files.sort();
        return files;
    }

public slots:
    QStringList showNames() const
    {
        QStringList names;
        ShowDatabase* library = ShowDatabase::singleton();
        for (int i = 0; i < library->getShowCount(); ++i)
            names << library->showAtIndex(i)->getName();
        return names;
    }
    QStringList presetNames(int type) const
    {
        QStringList names;
        PresetDatabase* library = PresetDatabase::userPresetDatabase();
        for (int i = 0; i < library->numberOfPresetsForType(Preset::PresetType(type)); ++i)
            names << library->presetAtTypeAndIndex(Preset::PresetType(type), i)->getName();
        names.sort();
        return names;
    }

    // New shows of the offline mixer under the given names, each with a
    // show picture of its own colour.
    bool makeShows(const QStringList& names)
    {
        for (const QString& name : names) {
            Show* show = ShowDatabase::singleton()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                  m_mixer->parameterModel(), true);
            if (!show)
                return false;
            show->setName(name);
            QImage picture(128, 128, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(int(qHash(name) % 360), 160, 220));
            show->setShowImage(&picture);
            if (show->getShowImage().isEmpty())
                return false;
        }
        return true;
    }
    // New user presets of the type stored from the mixer's first input.
    bool makePresets(int type, const QStringList& names)
    {
        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        for (const QString& name : names) {
            if (!PresetDatabase::userPresetDatabase()->createAndAddNewPreset(Preset::PresetType(type), channel, name))
                return false;
        }
        return true;
    }
    void emptyLibraries()
    {
        PresetDatabase::userPresetDatabase()->deleteAllPresets();
        ShowDatabase::singleton()->deleteAllShows();
    }

    // Both libraries file by file, each show and preset under its name (the
    // folders are numbered anew when they come back).
    QStringList libraryFingerprint() const
    {
        QStringList result;
        ShowDatabase* shows = ShowDatabase::singleton();
        for (int i = 0; i < shows->getShowCount(); ++i) {
            Show* show = shows->showAtIndex(i);
            for (const QString& file : filesOf(show->getPath()))
                result << QStringLiteral("show ") + show->getName() + QStringLiteral(": ") + file;
        }
        PresetDatabase* presets = PresetDatabase::userPresetDatabase();
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t) {
            for (int i = 0; i < presets->numberOfPresetsForType(Preset::PresetType(t)); ++i) {
                Preset* preset = presets->presetAtTypeAndIndex(Preset::PresetType(t), i);
                for (const QString& file : filesOf(preset->getPath()))
                    result << QStringLiteral("preset %1 %2: %3").arg(t).arg(preset->getName(), file);
            }
        }
        result.sort();
        return result;
    }

    // A fresh folder of that name in the test home's temporary folder.
    QString newFolder(const QString& name) const
    {
        const QString path = QDir::tempPath() + QStringLiteral("/archive-test/") + name;
        QDir(path).removeRecursively();
        return QDir().mkpath(path) ? path : QString();
    }
    QString documentsFolder() const
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
        return folder;
    }
    bool writeFile(const QString& path, const QString& text) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }
    bool fileExists(const QString& path) const { return QFileInfo(path).isFile(); }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString urlOf(const QString& path) const { return QUrl::fromLocalFile(path).toString(); }
    // No import part under way and every folder handed for removal gone.
    bool idle() const { return !ImportExportPresenter::singleton()->isBusy() && FolderRemover::waitUntilIdle(0); }

    // An archive written entry by entry into folder under fileName:
    //   "show:<name>"       a show
    //   "badshow:<name>"    a show whose data file is damaged
    //   "preset:<type>:<name>" a current-layout preset of that type string
    //   "entry:<name>"      a plain entry of that name (hostile names too)
    //   "link:<name>"       a symbolic link entry
    //   "lie:<name>"        an entry whose declared size is not its size
    //   "zeros:<name>:<n>"  an entry of n zero bytes, its size declared
    // The description pair comes first.
    QString craftArchive(const QString& folder, const QString& fileName, const QStringList& layout,
                         const QString& description)
    {
        const QString source = folder + QStringLiteral("/.source-") + fileName;
        QDir(source).removeRecursively();
        QList<ziptest::RawEntry> entries;
        entries.append({ QStringLiteral("meta_descr"),
                         PresetFormat::toBinaryJson(QJsonObject { { QStringLiteral("description"), description } }) });
        int number = 0;
        for (const QString& item : layout) {
            const QString n = QString::number(++number);
            const QString kind = item.section(QLatin1Char(':'), 0, 0);
            if (kind == QLatin1String("show") || kind == QLatin1String("badshow")) {
                const QString show = source + QStringLiteral("/shows/") + n;
                QDir().mkpath(show);
                std::unique_ptr<Show> made(Show::newShowAtPath(nullptr, show, TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                               m_mixer->parameterModel()));
                if (!made)
                    return QString();
                made->setName(item.section(QLatin1Char(':'), 1));
                made.reset();
                for (const QString& file : QDir(show).entryList(QDir::Files)) {
                    QFile in(show + QLatin1Char('/') + file);
                    if (!in.open(QIODevice::ReadOnly))
                        return QString();
                    QByteArray bytes = in.readAll();
                    if (kind == QLatin1String("badshow") && file == QLatin1String("Show.dat"))
                        bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5A);
                    entries.append({ QStringLiteral("shows/") + n + QLatin1Char('/') + file, bytes });
                }
            } else if (kind == QLatin1String("preset")) {
                const QString type = item.section(QLatin1Char(':'), 1, 1);
                const QString name = item.section(QLatin1Char(':'), 2);
                const QString prefix = QStringLiteral("presets/") + type + QLatin1Char('/') + n + QLatin1Char('/');
                entries.append({ prefix + QStringLiteral("meta"),
                                 PresetFormat::toBinaryJson(QJsonObject {
                                     { QStringLiteral("presetname"), name },
                                     { QStringLiteral("presettype"), int(Preset::typeFromString(type)) } }) });
                entries.append({ prefix + QStringLiteral("data"),
                                 PresetFormat::writeData(QVariantMap { { QStringLiteral("threshold"), -10.0 } }) });
            } else if (kind == QLatin1String("entry")) {
                entries.append({ item.section(QLatin1Char(':'), 1), QByteArray("x") });
            } else if (kind == QLatin1String("link")) {
                ziptest::RawEntry link { item.section(QLatin1Char(':'), 1), QByteArray("/etc/passwd") };
                link.unixMode = 0120777;
                entries.append(link);
            } else if (kind == QLatin1String("zeros")) {
                ziptest::RawEntry zeros { item.section(QLatin1Char(':'), 1, 1), QByteArray() };
                zeros.zeros = item.section(QLatin1Char(':'), 2).toLongLong();
                entries.append(zeros);
            } else if (kind == QLatin1String("lie")) {
                ziptest::RawEntry lie { item.section(QLatin1Char(':'), 1), QByteArray("short") };
                lie.declaredSize = 4096;
                entries.append(lie);
            }
        }
        QDir(source).removeRecursively();
        const QString path = folder + QLatin1Char('/') + fileName;
        return ziptest::writeZip(path, entries) ? path : QString();
    }

private:
    QPointer<OrvDevice> m_mixer;
};
