/*
 * Translates between DNS-SD instance names, brand and model numbers, version numbers and the texts
 * shown for them. An instance name is cut at its bullets: the first part is looked up in the model
 * tables to find model and brand, the second is read as a user name or a hexadecimal number.
 * Lookups that find nothing give 0, the generic value or "Unknown" rather than an error, so
 * callers can't tell a failed number lookup from a real 0.
 */
#include "DeviceNames.h"

#include <QStringList>

#include "MixerModelTable.h"

namespace {

struct ModelText
{
    int model;
    const char *text;
};

// Brand 1 beside its mixers (named by their model rows): the maker's powered
// speakers.
const ModelText kCorvaneModels[] = {
    { 0, "Generic" },
    { 32, "LARK-A" },   { 33, "LARK-B" },  { 34, "LARK-C" },
    { 35, "WRYN-A" },   { 36, "WRYN-B" },  { 37, "WRYN-C" }, { 38, "WRYN-D" },
    { 39, "SKUA-A" },   { 40, "SKUA-B" },
};

// Brand 2: the sister brand's speakers.
const ModelText kBraskModels[] = {
    { 0, "Generic" },   { 1, "Plover-A" },  { 2, "Plover-B" },  { 3, "Plover-C" },
    { 4, "Plover-D" },  { 5, "Plover-E" },
    { 32, "SKERRY_A" }, { 33, "SKERRY_B" }, { 34, "SKERRY_C" }, { 35, "SKERRY_D" },
    { 36, "SKERRY_E" }, { 37, "SKERRY_F" }, { 38, "SKERRY_G" }, { 39, "SKERRY_H" },
    { 40, "SKERRY_I" },
};

// N is deduced from the array, so a table can grow without a count to keep in step. The first row
// with the number wins.
template <size_t N>
QString textForModel(const ModelText (&table)[N], int model)
{
    for (const ModelText &row : table) {
        if (row.model == model)
            return QString::fromLatin1(row.text);
    }
    return QStringLiteral("Unknown");
}

// The 0 for no match is also the number of the "Generic" row, so both texts give the same result.
template <size_t N>
int modelForText(const ModelText (&table)[N], const QString &text)
{
    for (const ModelText &row : table) {
        if (text == QLatin1String(row.text))
            return row.model;
    }
    return 0;
}

// The second element of a split at every bullet, empty elements kept; null
// when the name holds no bullet.
QString secondPart(const QString &name)
{
    // Keeping empty elements holds the positions: "A••B" gives an empty second part, not "B", and
    // "A•Stage•2" gives "Stage".
    const QStringList parts = name.split(deviceNameSeparator(), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return QString();
    return parts.at(1);
}

} // namespace

QString appHostDeviceName()
{
    return QStringLiteral("computer");
}

quint32 majorVersionFromVersion(quint32 version)
{
    // 0x00020003 gives 2, while a plain 5 lies below 0x10000 and is returned as it is.
    return version >= 0x10000u ? version >> 16 : version;
}

// Without a blank the whole text must be a decimal number: "12" gives 12, "v12" gives 0. With
// blanks, the first word that is a number other than zero counts, so "Version 0 7" gives 7. A
// number too large for 32 bits is treated as no number.
quint32 string2version(const QString &text)
{
    const QChar blank(QLatin1Char(' '));
    if (!text.contains(blank)) {
        bool ok = false;
        const uint value = text.toUInt(&ok, 10);
        return ok ? value : 0u;
    }
    const QStringList parts = text.split(blank, Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10);
        if (ok && value != 0u)
            return value;
    }
    return 0u;
}

QString stringForBrand(TolvanEnums::TOLVAN_brand brand)
{
    switch (brand) {
    case TolvanEnums::TOLVAN_BRAND_GENERIC:
        return QStringLiteral("Generic");
    case TolvanEnums::TOLVAN_BRAND_CORVANE:
        return QStringLiteral("Corvane");
    case TolvanEnums::TOLVAN_BRAND_BRASK:
        return QStringLiteral("BRASK");
    case TolvanEnums::TOLVAN_BRAND_OSMER:
        return QStringLiteral("Osmer");
    }
    return QStringLiteral("Unknown");
}

QString stringForModel(TolvanEnums::TOLVAN_brand brand, quint16 model)
{
    switch (brand) {
    case TolvanEnums::TOLVAN_BRAND_CORVANE:
        // The mixer rows are asked first, so a number found there hides the same number in the
        // speaker table.
        if (const MixerModelRecord *mixer = findMixerModel(model))
            return QString::fromLatin1(mixer->name);
        return textForModel(kCorvaneModels, model);
    case TolvanEnums::TOLVAN_BRAND_BRASK:
        return textForModel(kBraskModels, model);
    default:
        return QStringLiteral("Unknown");
    }
}

QString name2modelName(const QString &name)
{
    const int bullet = name.indexOf(deviceNameSeparator());
    return bullet < 0 ? name : name.left(bullet);
}

TolvanEnums::CORVANE_model Corvane_name2model(const QString &modelText)
{
    // Only mixer names name a mixer in an instance name.
    for (const MixerModelRecord &row : mixerModels()) {
        if (modelText == QLatin1String(row.name))
            return row.model;
    }
    return TolvanEnums::CORVANE_MODEL_GENERIC;
}

TolvanEnums::BRASK_model BRASK_name2model(const QString &modelText)
{
    // Only the SKERRY range is named in instance names; the other speaker
    // texts have no reverse match.
    const int model = modelForText(kBraskModels, modelText);
    // The numbers from 32 up are the SKERRY rows: "SKERRY_B" gives 33, while "Plover-B" is found
    // as 2 and turned into 0.
    return static_cast<TolvanEnums::BRASK_model>(model >= 32 ? model : 0);
}

// The order decides for a text known to both lookups: it counts as BRASK. A name with a speaker
// text such as "Plover-B" passes the first lookup unmatched.
TolvanEnums::TOLVAN_brand name2brand(const QString &name)
{
    const QString model = name2modelName(name);
    if (BRASK_name2model(model) != TolvanEnums::BRASK_MODEL_GENERIC)
        return TolvanEnums::TOLVAN_BRAND_BRASK;
    if (Corvane_name2model(model) != TolvanEnums::CORVANE_MODEL_GENERIC)
        return TolvanEnums::TOLVAN_BRAND_CORVANE;
    return TolvanEnums::TOLVAN_BRAND_GENERIC;
}

QString Corvane_name2username(const QString &name)
{
    // A name without a bullet is returned whole, where secondPart would give a null string; "A•"
    // gives an empty one.
    if (!name.contains(deviceNameSeparator()))
        return name;
    return secondPart(name);
}

quint32 BRASK_name2mac(const QString &name)
{
    const QString part = secondPart(name);
    if (part.isEmpty())
        return 0u;
    bool ok = false;
    // "SKERRY_A•1F" gives 31.
    const uint value = part.toUInt(&ok, 16);
    return ok ? value : 0u;
}
