#pragma once

// What the connect sequence (ConnectMachine: the waypoint graph) and its
// phases (ConnectIdentity, ConnectFirmware, ConnectShowComparison) share.
// Internal to the protocol library.

#include "CarilloSystemRequests.h"
#include "FileObject.h"
#include "MachineContext.h"
#include "MixerModelTable.h"
#include "ManifestParser.h"
#include "StateEvent.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <functional>

namespace ConnectSupport {

inline const char* const cookieName = "mac.cookie";
inline const char* const archivedStateName = "current_state.bin";

inline std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    };
    return opener;
}

// The MAC of the cookie's first line equals the device's (never for an
// empty one): the archived state and show are of this mixer.
inline bool cookieMatchesDevice(MachineContext& device)
{
    QFile file(TempFolder::filePath(QString::fromLatin1(cookieName)));
    QString line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        line = QTextStream(&file).readLine();
    // An empty line never matches: a missing cookie and a device that gave
    // no MAC must not pass for the same mixer.
    const QString mac = device.session().hardInfo.value(QStringLiteral("mac")).toString();
    return !line.isEmpty() && line == mac;
}

inline StateEvent* request(CarilloMessage* message, const char* text)
{
    return new StateEvent(message, QString::fromLatin1(text));
}

inline StateEvent* statusRequest(carillo_status_code code, const char* text)
{
    return request(CarilloSystemRequests::getSystemStatus(code), text);
}

inline QString applicationName()
{
    return QCoreApplication::applicationName();
}

// The manifest of a mixer model, null for the models without one.
inline ManifestObject* manifestForModel(int model)
{
    const char* name = mixerModel(model).manifestName;
    if (!name)
        return nullptr;
    return ManifestParser::singleton()->getManifest(QString::fromLatin1(name));
}

inline void releaseFiles(QList<FileObject*>& files)
{
    for (FileObject* file : files) {
        file->disconnect();
        file->deleteLater();
    }
    files.clear();
}

inline void appendFiles(QList<FileObject*>& files, const QStringList& names)
{
    for (QString name : names)
        files.append(new FileObject(name, CARILLO_FILE_FIRMWARE));
}

} // namespace ConnectSupport
