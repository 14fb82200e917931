/*
 * Checks that, while a TestHome is alive, Qt's application data location lies below that home's
 * own path.
 */
#include <QtTest>
#include "TestHome.h"

#include <QStandardPaths>

class tst_Skeleton : public QObject
{
    Q_OBJECT
private slots:
    void testHomeIsPrivate()
    {
        TestHome home;
        QVERIFY(home.isValid());
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(home.path()));
    }
};

QTEST_GUILESS_MAIN(tst_Skeleton)
#include "tst_skeleton.moc"
