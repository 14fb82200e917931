// The text of "Show.meta" without the show object; the fuzz target of the
// metadata reader compiles this alone.

#include "NsKeyHolder.h"
#include "ShowMetaInfo.h"

#include <QXmlStreamReader>

QByteArray ShowMetaInfo::contentsForModel(TolvanEnums::CORVANE_model model)
{
    return QByteArray("<device>") + QByteArray::number(int(model)) + QByteArray("</device><version>1</version>");
}

bool ShowMetaInfo::parse(const QByteArray& bytes, int* model, quint32* version, bool* fromArchive)
{
    *fromArchive = false;
    // The keyed archive is tried first, and an empty map means the bytes are not one. A key the
    // archive lacks reads as 0, not as the default of the plain form.
    const QVariantMap archive = NsKeyHolder::readArchiveFromData(bytes);
    if (!archive.isEmpty()) {
        *fromArchive = true;
        *model = archive.value(QStringLiteral("device")).toInt();
        *version = quint32(archive.value(QStringLiteral("version")).toInt());
        return true;
    }

    int foundModel = TolvanEnums::CORVANE_MODEL_CALDER;
    quint32 foundVersion = 0;
    QXmlStreamReader reader(bytes);
    // Elements are matched by name at any depth, and a later one replaces an earlier one. A parse
    // error ends the loop but keeps what was read before it.
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("device"))
            foundModel = reader.readElementText(QXmlStreamReader::IncludeChildElements).toInt();
        else if (reader.name() == QLatin1String("version"))
            foundVersion = reader.readElementText(QXmlStreamReader::IncludeChildElements).toUInt();
    }
    // Mapped before the support check below, which accepts just the two target models. Both
    // outputs are written even when the answer is false.
    if (foundModel == TolvanEnums::CORVANE_MODEL_ELSTOW)
        foundModel = TolvanEnums::CORVANE_MODEL_GARROW;
    else if (foundModel == TolvanEnums::CORVANE_MODEL_FENWICK)
        foundModel = TolvanEnums::CORVANE_MODEL_HOLLINS;
    *model = foundModel;
    *version = foundVersion;
    return foundModel == TolvanEnums::CORVANE_MODEL_GARROW || foundModel == TolvanEnums::CORVANE_MODEL_HOLLINS;
}
