// Builds the factory preset folders from presets.txt at build time:
//
//   presetgen <presets.txt> <output folder>
//
// writes <output>/factorypresets/<type>/<n>/meta and data (Qt binary JSON),
// numbered from 1 in table order within each type, and
// <output>/factorypresets.qrc naming every file. Effect rows are written by
// their row names and checked against the effect type table; an unknown
// type, key or effect row, or an effect value outside its row's range, fails
// the build.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// One row of an effect type. The preset table names it by prefix and word, the written data by
// type and row number; min and max are inclusive limits.
struct FxRow
{
    int type;
    const char* prefix;
    int row;
    const char* word;
    double min;
    double max;
};

// The included table expands FX_ROW once for each row. The # operator turns prefix and word into
// strings exactly as spelled there, so typeid values and keys in presets.txt must match that
// spelling, case included. The code, fmt and def columns are dropped.
const FxRow kFxRows[] = {
#define FX_ROW(t, p, n, w, code, fmt, mn, mx, def) { t, #p, n, #w, double(mn), double(mx) },
#include "FxTypeTable.def"
#undef FX_ROW
};

// The position of a name is its type number: it is stored as presettype and indexes the counts in
// main, while the name itself becomes the folder. The loop bound 10, the size of counts and the
// tests for type 9 (fx) all rest on this order and length.
const char* const kTypes[] = { "equalizer", "compressor", "gate", "graphicequalizer", "reverb", "delay",
                               "inputchannel", "outputchannel", "outputequalizer", "fx" };

int typeNumber(const QString& name)
{
    for (int t = 0; t < 10; ++t) {
        if (name == QLatin1String(kTypes[t]))
            return t;
    }
    return -1;
}

// Exits at once, so callers go on without checking anything after it. Presets of earlier lines are
// already on disk by then, but the resource list is not written.
[[noreturn]] void fail(int line, const QString& text)
{
    std::fprintf(stderr, "presets.txt:%d: %s\n", line, qPrintable(text));
    std::exit(1);
}

// Values hold no spaces, because main splits the pairs at them; a quoted text writes each space as
// an underscore, so "Big_Hall" becomes Big Hall. Quotes also keep "true" or "12" a string. The
// size test stops a lone quote character from counting as both ends.
QJsonValue parseValue(const QString& text, int line)
{
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2).replace(QLatin1Char('_'), QLatin1Char(' '));
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        fail(line, QStringLiteral("not a value: %1").arg(text));
    return number;
}

// "key=value", "key#=a,b,c" (key0=a, key1=b, ...) and "block.key=value".
void insertValue(QJsonObject& data, const QString& key, const QJsonValue& value)
{
    // Only the first dot splits: a.b.c puts the key b.c into block a.
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        data.insert(key, value);
        return;
    }
    // toObject gives a copy, so the changed block has to be inserted again below. A block not seen
    // before starts out empty.
    QJsonObject block = data.value(key.left(dot)).toObject();
    block.insert(key.mid(dot + 1), value);
    data.insert(key.left(dot), block);
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves no half-written
// file under the final name. The folder must exist already.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray binary(const QJsonObject& object)
{
    // Qt 5 marks the binary JSON writer as deprecated; the warning is silenced around this one
    // call only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QJsonDocument(object).toBinaryData();
    QT_WARNING_POP
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: presetgen <presets.txt> <output folder>\n");
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Folders of an earlier run go first. Otherwise a type that shrank from five presets to four
    // would keep its old folder 5.
    QDir(out + QStringLiteral("/factorypresets")).removeRecursively();

    QTextStream in(&table);
    in.setCodec("UTF-8");
    // One running number per type, indexed like kTypes.
    int counts[10] = {};
    QStringList files;
    int line = 0;
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++line;
        const QString text = raw.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // The bar cannot occur inside a name or value, as a fourth column is refused. An empty
        // third column is accepted and gives a preset with empty data.
        const QStringList columns = text.split(QLatin1Char('|'));
        if (columns.size() != 3)
            fail(line, QStringLiteral("expected: type | name | values"));
        const int type = typeNumber(columns.at(0).trimmed());
        if (type < 0)
            fail(line, QStringLiteral("unknown type %1").arg(columns.at(0).trimmed()));
        const QString name = columns.at(1).trimmed();
        if (name.isEmpty())
            fail(line, QStringLiteral("a preset needs a name"));

        QJsonObject data;
        // Stays -1 for types other than fx and is then written to the meta as it is.
        int fxType = -1;
        const QStringList pairs = columns.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            // The first equals sign splits, so a value may contain more of them. Zero is refused
            // along with -1, since it means an empty key.
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0)
                fail(line, QStringLiteral("expected key=value: %1").arg(pair));
            QString key = pair.left(eq);
            const QString value = pair.mid(eq + 1);
            if (type == 9 && key == QLatin1String("typeid")) {
                // The rows of one effect type repeat its prefix, so a match on any of them gives
                // the type number.
                for (const FxRow& row : kFxRows) {
                    if (value == QLatin1String(row.prefix))
                        fxType = row.type;
                }
                if (fxType < 0)
                    fail(line, QStringLiteral("unknown effect type %1").arg(value));
                data.insert(key, fxType);
                continue;
            }
            // Effect keys are row names, whose meaning depends on the type, hence typeid before
            // them. The list and block forms further down do not apply here.
            if (type == 9) {
                if (fxType < 0)
                    fail(line, QStringLiteral("typeid comes first"));
                const FxRow* found = nullptr;
                for (const FxRow& row : kFxRows) {
                    if (row.type == fxType && key == QLatin1String(row.word))
                        found = &row;
                }
                if (!found)
                    fail(line, QStringLiteral("effect type %1 has no row %2").arg(fxType).arg(key));
                // Both limits are allowed: in a row from 0 to 10, 10 passes and 10.5 stops the
                // build.
                const QJsonValue v = parseValue(value, line);
                if (v.toDouble() < found->min || v.toDouble() > found->max)
                    fail(line, QStringLiteral("%1 = %2 lies outside %3 to %4").arg(key, value).arg(found->min).arg(found->max));
                // The row's name ends here; row 3 is stored as fxgeneric_3.
                data.insert(QStringLiteral("fxgeneric_%1").arg(found->row), v);
                continue;
            }
            // The index goes at the end of the whole key, so lists work inside blocks too:
            // band.gain#=1,2 sets gain0 and gain1 in block band.
            if (key.endsWith(QLatin1Char('#'))) {
                key.chop(1);
                const QStringList values = value.split(QLatin1Char(','));
                for (int i = 0; i < values.size(); ++i)
                    insertValue(data, key + QString::number(i), parseValue(values.at(i), line));
                continue;
            }
            insertValue(data, key, parseValue(value, line));
        }

        // The era follows the block's design model: 0 modern, else vintage.
        int era = 2;
        // Model 0 gives era 1, another number era 0, and a preset without a model keeps 2. Only a
        // top-level key counts, not one inside a block, and effect presets store none.
        if (data.contains(QStringLiteral("model")))
            era = data.value(QStringLiteral("model")).toDouble() == 0.0 ? 1 : 0;
        QJsonObject meta;
        meta.insert(QStringLiteral("presetimage"), QJsonValue::Null);
        meta.insert(QStringLiteral("presetname"), name);
        meta.insert(QStringLiteral("presettype"), type);
        meta.insert(QStringLiteral("presetera"), era);
        meta.insert(QStringLiteral("presetfxtype"), fxType);

        // Numbers follow the order of the table, so a line inserted in the middle renumbers the
        // later presets of its type.
        const int number = ++counts[type];
        const QString rel = QStringLiteral("factorypresets/%1/%2").arg(QLatin1String(kTypes[type])).arg(number);
        if (!QDir(out).mkpath(rel) || !writeFile(out + QLatin1Char('/') + rel + QStringLiteral("/meta"), binary(meta))
            || !writeFile(out + QLatin1Char('/') + rel + QStringLiteral("/data"), binary(data))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(rel));
            return 1;
        }
        // Paths stay relative to the output folder, where the resource list lies as well, since
        // rcc resolves them from there.
        files << rel + QStringLiteral("/meta") << rel + QStringLiteral("/data");
    }

    // With the prefix / a file is found as :/factorypresets/reverb/1/meta. The paths consist of
    // fixed names and numbers, so they need no XML escaping.
    QByteArray qrc("<RCC>\n    <qresource prefix=\"/\">\n");
    for (const QString& file : qAsConst(files))
        qrc += "        <file>" + file.toUtf8() + "</file>\n";
    qrc += "    </qresource>\n</RCC>\n";
    if (!writeFile(out + QStringLiteral("/factorypresets.qrc"), qrc)) {
        std::fprintf(stderr, "cannot write the resource list\n");
        return 1;
    }
    return 0;
}
