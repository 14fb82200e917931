#include "WireReference.h"

#include "CRC32.h"
#include "SimulatedMixer.h"
#include "carillo_codec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

namespace WireReference {

namespace {

const QString kOptional = QStringLiteral("? ");
const QString kAny = QStringLiteral("*");
const QString kRest = QStringLiteral("**");
// Payload words written out; the rest goes into one checksum word.
constexpr int kWordsShown = 12;
// File id, size, offset and length before a chunk's data.
constexpr int kFileHeaderWords = 4;
const QString kFromApp = QStringLiteral("app->mixer");
const QString kFromMixer = QStringLiteral("mixer->app");

bool isOptional(const QString& pattern) { return pattern.startsWith(kOptional); }
QString body(const QString& pattern) { return isOptional(pattern) ? pattern.mid(kOptional.size()) : pattern; }

// The most specific pattern that matches both.
QString generalise(const QString& pattern, const QString& line)
{
    const QStringList p = body(pattern).split(QLatin1Char(' '));
    const QStringList t = line.split(QLatin1Char(' '));
    QStringList out;
    const bool rest = p.last() == kRest;
    const int common = qMin(rest ? p.size() - 1 : p.size(), t.size());
    for (int i = 0; i < common; ++i)
        out << (p[i] == t[i] ? p[i] : kAny);
    if (rest || p.size() != t.size())
        out << kRest;
    return (isOptional(pattern) ? kOptional : QString()) + out.join(QLatin1Char(' '));
}

// A reference line prepared for matching: most lines hold no wildcard and
// compare as whole strings.
struct Pattern {
    bool optional = false;
    bool exact = true;
    QString text;
    QStringList words;

    explicit Pattern(const QString& line)
        : optional(isOptional(line)), text(body(line))
    {
        words = text.split(QLatin1Char(' '));
        exact = !words.contains(kAny) && words.last() != kRest;
    }
    bool matches(const QString& line) const { return exact ? text == line : lineMatches(text, line); }
};

std::vector<Pattern> prepare(const QStringList& reference)
{
    std::vector<Pattern> patterns;
    patterns.reserve(reference.size());
    for (const QString& line : reference)
        patterns.emplace_back(line);
    return patterns;
}

// Longest common subsequence of reference and trace under lineMatches, as
// pairs of indexes in order; equal ends are paired first, so only the middle
// that differs costs the quadratic table.
std::vector<std::pair<int, int>> align(const QStringList& reference, const QStringList& trace)
{
    const std::vector<Pattern> patterns = prepare(reference);
    int head = 0;
    while (head < int(patterns.size()) && head < trace.size() && patterns[head].matches(trace[head]))
        ++head;
    int tail = 0;
    while (tail < int(patterns.size()) - head && tail < trace.size() - head
           && patterns[patterns.size() - 1 - tail].matches(trace[trace.size() - 1 - tail]))
        ++tail;
    const int n = int(patterns.size()) - head - tail, m = trace.size() - head - tail;
    std::vector<std::vector<char>> match(n, std::vector<char>(m, 0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            match[i][j] = patterns[head + i].matches(trace[head + j]);
    std::vector<std::vector<int>> len(n + 1, std::vector<int>(m + 1, 0));
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            len[i][j] = match[i][j] ? len[i + 1][j + 1] + 1 : qMax(len[i + 1][j], len[i][j + 1]);
    std::vector<std::pair<int, int>> pairs;
    for (int k = 0; k < head; ++k)
        pairs.emplace_back(k, k);
    for (int i = 0, j = 0; i < n && j < m;) {
        if (match[i][j] && len[i][j] == len[i + 1][j + 1] + 1)
            pairs.emplace_back(head + i++, head + j++);
        else if (len[i + 1][j] >= len[i][j + 1])
            ++i;
        else
            ++j;
    }
    for (int k = tail; k > 0; --k)
        pairs.emplace_back(int(patterns.size()) - k, trace.size() - k);
    return pairs;
}

// The last frame of each direction races the mixer's stop at the end of a
// test: it may be missing, or one more may have come.
QStringList withLooseEnds(const QStringList& reference)
{
    QStringList out;
    for (int i = 0; i < reference.size(); ++i) {
        const bool last = i + 1 == reference.size() || reference[i + 1] == kFromMixer;
        const bool header = reference[i] == kFromApp || reference[i] == kFromMixer;
        out << (last && !header && !isOptional(reference[i]) ? kOptional + reference[i] : reference[i]);
        if (last)
            out << kOptional + kRest;
    }
    return out;
}

} // namespace

QStringList trace(const QList<SimFrame>& frames)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QStringList lines[2];
    for (const SimFrame& f : frames) {
        if (f.id == CARILLO_ID_PING)
            continue;
        if (f.id == CARILLO_ID_SET_APP_PARAMETER && (f.flags & CARILLO_FLAG_NO_ACK) && f.word(0) == 1)
            continue;
        // File data (a download's chunks, an upload's) by its header alone:
        // shows and archives built at run time differ from run to run.
        const bool fileData = (f.id == CARILLO_ID_FILE_GET && f.isReply()) || (f.id == CARILLO_ID_FILE_POST && !f.isReply());
        // The program's hardware-info answer carries this computer's network
        // address, which differs from machine to machine.
        const bool hostAddress = f.id == CARILLO_ID_GET_HARD_INFO && f.direction == SimFrame::FromApp && f.isReply();
        const int shown = fileData ? kFileHeaderWords : kWordsShown;
        QStringList words;
        for (int i = 0; i < qMin(f.payload.size(), shown); ++i) {
            const quint32 w = f.payload[i];
            words << (hostAddress ? QStringLiteral("<mac>")
                      : qAbs(qint64(w) - now) < 86400 ? QStringLiteral("<time>") : QString::number(w, 16));
        }
        if (f.payload.size() > shown) {
            // The rest (file data, dump values) by count and checksum.
            const int rest = f.payload.size() - shown;
            words << QStringLiteral("+%1:%2").arg(rest).arg(
                CRC32_bytes(f.payload.constData() + shown, uint32_t(rest * sizeof(quint32))), 8, 16,
                QLatin1Char('0'));
        }
        const QString line = QStringLiteral("#%1 flags=%2 id=%3 [%4]%5")
                                 .arg(f.connection)
                                 .arg(f.flags, 2, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(CARILLO_MSG_id_string(f.id)).replace(QLatin1Char(' '), QLatin1Char('_')))
                                 .arg(words.join(QLatin1Char(' ')))
                                 .arg(f.damaged ? QStringLiteral(" damaged") : QString());
        QStringList& out = lines[f.direction];
        if (out.isEmpty() || out.last() != line)
            out << line;
    }
    return QStringList{kFromApp} + lines[SimFrame::FromApp] + QStringList{kFromMixer} + lines[SimFrame::ToApp];
}

bool lineMatches(const QString& pattern, const QString& line)
{
    const QStringList p = body(pattern).split(QLatin1Char(' '));
    const QStringList t = line.split(QLatin1Char(' '));
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == kRest && i == p.size() - 1)
            return true;
        if (i >= t.size() || (p[i] != kAny && p[i] != t[i]))
            return false;
    }
    return p.size() == t.size();
}

bool matches(const QStringList& reference, const QStringList& trace)
{
    // ok[i][j]: reference from i matches trace from j; only optional lines
    // let i and j part, so the table is needed only where they are.
    const std::vector<Pattern> patterns = prepare(withLooseEnds(reference));
    const int n = int(patterns.size()), m = trace.size();
    if (std::none_of(patterns.begin(), patterns.end(), [](const Pattern& p) { return p.optional; })) {
        if (n != m)
            return false;
        for (int i = 0; i < n; ++i)
            if (!patterns[i].matches(trace[i]))
                return false;
        return true;
    }
    std::vector<std::vector<char>> ok(n + 1, std::vector<char>(m + 1, 0));
    ok[n][m] = 1;
    for (int i = n - 1; i >= 0; --i)
        for (int j = m; j >= 0; --j)
            ok[i][j] = (j < m && ok[i + 1][j + 1] && patterns[i].matches(trace[j]))
                || (patterns[i].optional && ok[i + 1][j]);
    return ok[0][0];
}

QStringList merge(const QStringList& reference, const QStringList& trace)
{
    QStringList out;
    int i = 0, j = 0;
    auto gap = [&](int toI, int toJ) {
        if (toI - i == toJ - j) {
            for (; i < toI; ++i, ++j)
                out << generalise(reference[i], trace[j]);
            return;
        }
        for (; i < toI; ++i)
            out << (isOptional(reference[i]) ? reference[i] : kOptional + reference[i]);
        for (; j < toJ; ++j)
            out << kOptional + trace[j];
    };
    for (const auto& [pi, tj] : align(reference, trace)) {
        gap(pi, tj);
        out << reference[i++];
        ++j;
    }
    gap(reference.size(), trace.size());
    return out;
}

void check(const QList<SimFrame>& frames)
{
    const QString root = qEnvironmentVariable("TESSARA_WIRE_REFERENCE");
    if (root.isEmpty() || frames.isEmpty() || QTest::currentTestFailed())
        return;
    QString name = QString::fromLatin1(QTest::currentTestFunction() ? QTest::currentTestFunction() : "none");
    if (QTest::currentDataTag())
        name += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    static QHash<QString, int> counts;
    const QDir dir(root + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).baseName());
    const QString path = dir.filePath(QStringLiteral("%1-%2.txt").arg(name).arg(++counts[name]));

    const QStringList current = trace(frames);
    QFile file(path);
    QStringList reference;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reference = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        file.close();
    }
    if (qEnvironmentVariableIntValue("TESSARA_WIRE_UPDATE")) {
        dir.mkpath(QStringLiteral("."));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            file.write(((reference.isEmpty() ? current : merge(reference, current)).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    if (reference.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("no wire reference %1").arg(path)), __FILE__, __LINE__);
        return;
    }
    if (!matches(reference, current)) {
        // Where a plain walk first parts: usually the frame that changed.
        int i = 0, j = 0;
        while (i < reference.size() && j < current.size()) {
            if (lineMatches(reference[i], current[j]))
                ++i, ++j;
            else if (isOptional(reference[i]))
                ++i;
            else
                break;
        }
        qInfo("wire: reference line %d: %s", i + 1, qPrintable(reference.value(i)));
        qInfo("wire: frame line %d:     %s", j + 1, qPrintable(current.value(j)));
        // The whole trace: a difference past the first may be what failed,
        // and a variant seen only on a busy machine can be recorded from it.
        for (const QString& line : current)
            qInfo("wire: trace: %s", qPrintable(line));
        QTest::qFail(qPrintable(QStringLiteral("the frames differ from the wire reference %1").arg(path)), __FILE__, __LINE__);
    }
}

} // namespace WireReference
