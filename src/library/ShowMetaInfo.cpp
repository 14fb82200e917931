/*
 * Carries a show's model and version to and from its meta file. Writing passes the text of
 * contentsForModel() to an atomic save and turns the outcome into a bool and a log line; reading
 * bounds the file, gives its bytes to parse() and hands the result to the show.
 */
#include "ShowMetaInfo.h"
#include "LogCategories.h"

#include "OrvDeviceInfo.h"
#include "Show.h"
#include "ShowData.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace {
// A "Show.meta" is a few dozen bytes; a keyed archive a few kilobytes.
constexpr qint64 maxMetaFileSize = 1024 * 1024;
}

bool ShowMetaInfo::writeToFile(TolvanEnums::CORVANE_model model, const QString& filePath)
{
    switch (saveFileAtomically(filePath, contentsForModel(model))) {
    case SaveResult::Ok:
        return true;
    case SaveResult::OpenFailed:
        qCWarning(lcLibrary, "ShowMetaInfo::writeToFile Could not open file at %s", qUtf8Printable(filePath));
        return false;
    case SaveResult::ShortWrite:
    case SaveResult::CommitFailed:
        qCWarning(lcLibrary, "ShowMetaInfo::writeToFile Could not write file at %s; the previous file is kept",
                 qUtf8Printable(filePath));
        return false;
    }
    return false;
}

bool ShowMetaInfo::writeDefaultShowMetaInfoToPath(const QString& filePath, TolvanEnums::CORVANE_model model)
{
    return writeToFile(model, filePath);
}

bool ShowMetaInfo::readFromFile(Show* show, const QString& filePath)
{
    if (!QFileInfo::exists(filePath)) {
        qCWarning(lcLibrary, "ShowMetaInfo::readFromFile Error: Meta file does not exist!");
        return false;
    }
    QFile file(filePath);
    // The size is checked before readAll(), so an oversized file is refused without being loaded
    // into memory.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > maxMetaFileSize) {
        qCWarning(lcLibrary, "ShowMetaInfo::readFromFile Error: Could not open meta file");
        return false;
    }
    int model = 0;
    quint32 version = 0;
    bool fromArchive = false;
    if (!parse(file.readAll(), &model, &version, &fromArchive) || !show)
        return false;
    // The show is first touched here, after the file has been parsed and accepted, so a refused
    // file cannot leave it half changed.
    show->setDeviceModel(TolvanEnums::CORVANE_model(model));
    show->m_version = version;
    return true;
}
