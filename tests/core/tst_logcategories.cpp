/*
 * Replaces Qt's message handler with one that stores each message, then logs through the program's
 * categories and looks at what arrived. init installs the handler and empties the store before
 * each test; cleanup puts the old handler and the default rules back, so no test sees the filter
 * rules of another. Probe counts how often a log argument is evaluated, which shows whether a
 * switched-off line costs any formatting.
 */
#include "LogCategories.h"

#include <QtTest>

namespace {

struct Captured
{
    QtMsgType type;
    QString category;
    QString text;
};

// Global because a Qt message handler is a plain function pointer and carries no object with it.
QList<Captured> g_captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The category arrives as a C string in the context and is copied into a QString, so the
    // stored entry does not depend on the context after the call.
    g_captured.append({ type, QString::fromLatin1(context.category), message });
}

// Counts its evaluations, so a test sees whether a log line was formatted.
struct Probe
{
    int evaluated = 0;
    QString text(const char* value)
    {
        ++evaluated;
        return QString::fromLatin1(value);
    }
};

} // namespace

class TestLogCategories : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_captured.clear();
        // The call returns the handler it replaces, which cleanup needs to install again.
        m_previous = qInstallMessageHandler(&capture);
    }

    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        // An empty rule text drops the rules a test has set, also when that test ended early on a
        // failed check.
        QLoggingCategory::setFilterRules(QString());
    }

    void defaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("debug");
        const auto add = [](const QLoggingCategory& category, bool debug) {
            QTest::newRow(category.categoryName()) << QString::fromLatin1(category.categoryName()) << debug;
        };
        add(lcCore(), true);
        add(lcModels(), true);
        add(lcChannels(), true);
        add(lcPresentation(), true);
        add(lcRecorder(), true);
        add(lcLibrary(), true);
        add(lcArchive(), true);
        add(lcProtocol(), true);
        add(lcFirmware(), true);
        add(lcDiscovery(), true);
        add(lcApp(), true);
        add(lcWire(), false);
    }

    // Every subsystem keeps feeding the log server; the per-frame trace
    // stays quiet until a rule turns it on, while its warnings still pass.
    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(bool, debug);
        const QLoggingCategory* category = nullptr;
        // The table carries a category's name alone, so the object is found again by name; a name
        // that matches none leaves the pointer null and fails the next check.
        for (const QLoggingCategory* c : { &lcCore(), &lcModels(), &lcChannels(), &lcPresentation(), &lcRecorder(),
                                           &lcLibrary(), &lcArchive(), &lcProtocol(), &lcFirmware(), &lcDiscovery(),
                                           &lcApp(), &lcWire() })
            if (name == QLatin1String(c->categoryName()))
                category = c;
        QVERIFY(category);
        QCOMPARE(category->isDebugEnabled(), debug);
        QVERIFY(category->isInfoEnabled());
        QVERIFY(category->isWarningEnabled());
    }

    void disabledFormatsNothing()
    {
        Probe probe;
        WIRE_LOG(probe.text("frame"));
        qCDebug(lcWire) << probe.text("frame");
        // The printf-style form must skip its arguments as well, qPrintable's temporary included.
        qCDebug(lcWire, "%s", qPrintable(probe.text("frame")));

        QLoggingCategory::setFilterRules(QStringLiteral("tessara.library.debug=false"));
        qCDebug(lcLibrary) << probe.text("show");

        // Four lines were logged with their categories off, three for the wire and one for the
        // library, and none may have called Probe::text.
        QCOMPARE(probe.evaluated, 0);
        QVERIFY(g_captured.isEmpty());
    }

    void enabledReachesHandler()
    {
        Probe probe;
        qCDebug(lcCore) << probe.text("core line");
        qCWarning(lcProtocol, "protocol %d", 7);

        QCOMPARE(probe.evaluated, 1);
        QCOMPARE(g_captured.size(), 2);
        QCOMPARE(g_captured.at(0).type, QtDebugMsg);
        QCOMPARE(g_captured.at(0).category, QStringLiteral("tessara.core"));
        // QDebug puts quotes around a streamed QString, while the printf-style warning below
        // arrives without them.
        QCOMPARE(g_captured.at(0).text, QStringLiteral("\"core line\""));
        QCOMPARE(g_captured.at(1).type, QtWarningMsg);
        QCOMPARE(g_captured.at(1).category, QStringLiteral("tessara.protocol"));
        QCOMPARE(g_captured.at(1).text, QStringLiteral("protocol 7"));
    }

    // A rule turns the trace on; its lines arrive unquoted, as written.
    void wireTraceOnByRule()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessara.protocol.wire.debug=true"));
        QVERIFY(lcWire().isDebugEnabled());
        Probe probe;
        WIRE_LOG(probe.text("#D01 -> RECEIVED PING message!"));

        QCOMPARE(probe.evaluated, 1);
        QCOMPARE(g_captured.size(), 1);
        QCOMPARE(g_captured.at(0).type, QtDebugMsg);
        QCOMPARE(g_captured.at(0).category, QStringLiteral("tessara.protocol.wire"));
        QCOMPARE(g_captured.at(0).text, QStringLiteral("#D01 -> RECEIVED PING message!"));

        QLoggingCategory::setFilterRules(QString());
        // With the rules cleared the category falls back to its default, which is off for debug.
        QVERIFY(!lcWire().isDebugEnabled());
    }

private:
    QtMessageHandler m_previous = nullptr;
};

QTEST_GUILESS_MAIN(TestLogCategories)
#include "tst_logcategories.moc"
