// The library folder fixed at start by its real path: a link on the way to
// it, pointed elsewhere later, changes nothing for the run.

#include "LibraryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// Each row builds a data folder, another folder and a link to the data folder, then asks for the
// library path before and after the link is turned. The expected path is written out through the
// real folder, never through the link.
class tst_LibraryFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // These two names form the Tolvan/Tessara end of the expected path, so they must be set
        // before the first path is asked for.
        QCoreApplication::setOrganizationName(QStringLiteral("Tolvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    }

    void theRealFolderStaysForTheRun_data()
    {
        QTest::addColumn<QString>("dataHome"); // below the temporary folder
        QTest::addColumn<QString>("realDataHome");
        QTest::addColumn<bool>("libraryMade");
        QTest::newRow("a plain folder") << "data" << "data" << true;
        QTest::newRow("a plain folder, the library not made yet") << "data" << "data" << false;
        QTest::newRow("by a link, the library made") << "link" << "data" << true;
        QTest::newRow("by a link, the library not made yet") << "link" << "data" << false;
        QTest::newRow("below a link, the data folder not made yet") << "link/new" << "data/new" << false;
    }
    void theRealFolderStaysForTheRun()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, realDataHome);
        QFETCH(bool, libraryMade);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The temporary directory may itself be reached through a link, so the base is resolved
        // first; otherwise the comparisons could differ in that part alone.
        const QString base = QDir(root.path()).canonicalPath();
        QVERIFY(QDir().mkpath(base + QStringLiteral("/data")));
        QVERIFY(QDir().mkpath(base + QStringLiteral("/other")));
        QVERIFY(QFile::link(base + QStringLiteral("/data"), base + QStringLiteral("/link")));
        const QString real = base + QLatin1Char('/') + realDataHome + QStringLiteral("/Tolvan/Tessara");
        if (libraryMade)
            QVERIFY(QDir().mkpath(real));
        // On Linux Qt takes the data location from this variable, so it has to be set before the
        // path is determined.
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + QLatin1Char('/') + dataHome));

        QCOMPARE(LibraryFolder::fix(), real);
        QCOMPARE(LibraryFolder::path(), real);

        // The link pointed elsewhere, in one step, as the program runs.
        const QString turned = base + QStringLiteral("/turned");
        QVERIFY(QFile::link(base + QStringLiteral("/other"), turned));
        // std::rename replaces the existing link itself in one step, whereas QFile::rename refuses
        // a target that exists.
        QVERIFY(std::rename(QFile::encodeName(turned).constData(),
                            QFile::encodeName(base + QStringLiteral("/link")).constData())
                == 0);
        QCOMPARE(LibraryFolder::path(), real);
    }
};

QTEST_GUILESS_MAIN(tst_LibraryFolder)
#include "tst_libraryfolder.moc"
