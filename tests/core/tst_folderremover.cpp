/*
 * Builds folder trees below a temporary directory, hands them to FolderRemover's static functions
 * and then looks at what is left on disk. Removal goes on in the background, so each test calls
 * waitUntilIdle before it checks the end state; a check made earlier would race with the removal.
 */
#include "FolderRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Folders removed on the remover's own thread: whole trees, however deep,
// with links inside that are removed and never followed.
class TestFolderRemover : public QObject
{
    Q_OBJECT

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // QFile::write returns the number of bytes taken, or -1, so a short write counts as a
        // failure too.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    void removesTreesAndNoLinkTargets()
    {
        QTemporaryDir root;
        const QString outside = root.path() + "/outside";
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(write(outside + "/kept.txt", "kept"));

        const QString wide = root.path() + "/wide";
        QVERIFY(QDir().mkpath(wide + "/sub"));
        for (int i = 0; i < 2000; ++i)
            QVERIFY(write(wide + QStringLiteral("/sub/f%1").arg(i), QByteArray::number(i)));
        // QFile::link takes the target first and the new link's name second. Both targets lie
        // outside the tree, so following either link would cost kept.txt, which the last check
        // looks for.
        QVERIFY(QFile::link(outside, wide + "/linkToOutside"));
        QVERIFY(QFile::link(outside + "/kept.txt", wide + "/linkToFile"));
        // This link leads back to its own ancestor, so a walk that followed it would go round in a
        // circle.
        QVERIFY(QFile::link(wide, wide + "/sub/loop"));

        // Deeper than the number of folders the walk keeps open.
        QString deep = root.path() + "/deep";
        const QString deepRoot = deep;
        for (int i = 0; i < 200; ++i)
            deep += "/d";
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(write(deep + "/leaf", "leaf"));

        FolderRemover::removeLater(wide);
        FolderRemover::removeLater(deepRoot);
        // A path that does not exist must not keep the remover from becoming idle.
        FolderRemover::removeLater(root.path() + "/missing");
        QVERIFY(FolderRemover::waitUntilIdle(60000));
        QVERIFY(!QFileInfo::exists(wide));
        QVERIFY(!QFileInfo::exists(deepRoot));
        QVERIFY(QFileInfo(outside + "/kept.txt").isFile());
    }

    // Moved out of the way at once, removed in the background.
    void removeAside()
    {
        QTemporaryDir root;
        const QString folder = root.path() + "/work";
        QVERIFY(QDir().mkpath(folder + "/sub"));
        QVERIFY(write(folder + "/sub/f", "f"));
        FolderRemover::removeAside(folder, root.path() + "/.aside-XXXXXX");
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QDir().mkpath(folder)); // the name is free again at once
        FolderRemover::removeAside(root.path() + "/missing", root.path() + "/.aside-XXXXXX");
        QVERIFY(FolderRemover::waitUntilIdle(60000));
        // The aside names begin with a dot, so without QDir::Hidden a folder left behind would not
        // be listed. The one entry expected is the work folder made again above.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { "work" });
    }

    void idleWithNothingToDo()
    {
        QVERIFY(FolderRemover::waitUntilIdle(0));
        FolderRemover::removeLater(QString());
        QVERIFY(FolderRemover::waitUntilIdle(1000));
    }
};

QTEST_GUILESS_MAIN(TestFolderRemover)
#include "tst_folderremover.moc"
