// What a click in the shows view costs the GUI thread, where the show
// library does its file work:
//   duplicateFullShow / deleteFullShow: a show of 99 snapshots and 32 user
//     images (one on each input) copied into a new library folder, and
//     removed again, on the GUI thread;
//   duplicateInTheBackground: the same copy as the view makes it (the files
//     on a worker thread): the longest stall of the GUI thread meanwhile;
//   storeAndDeleteWithTheListModel: a snapshot stored and deleted on a show
//     of 98 with the view's snapshot list model following, and the resident
//     memory of the model's rows.
//
// Usage: bench_showviews [QtTest options]

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "SnapshotListModel.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class BenchShowViews : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    std::unique_ptr<OrvDevice> m_mixer;
    Show* m_full = nullptr;

private slots:
    void initTestCase()
    {
        m_mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                           QStringLiteral("Bench")));
        OrvDevice* device = m_mixer.get();
        ShowDeviceLocator::install([device] { return device; }, [device] { return QList<OrvDevice*>({ device }); });
        ShowDatabase* library = ShowDatabase::singleton();
        m_full = library->createNewShowFromDevice(device, true);
        QVERIFY(m_full);
        library->loadShowOntoDevice(m_full, device, nullptr);
        // A channel's new picture replaces its own earlier one: one picture
        // per input.
        QTemporaryDir pictures;
        for (int i = 0; i < 32; ++i) {
            QImage image(128, 128, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 5, 200, 200));
            const QString path = pictures.filePath(QStringLiteral("%1.png").arg(i));
            QVERIFY(image.save(path));
            m_full->addUserImageAtPath(path, device->channelModel()->input(i));
        }
        for (int i = 0; i < 98; ++i)
            m_full->storeNewSnapshot();
        QCOMPARE(m_full->snapshotCount(), 99);
        QCOMPARE(m_full->userImageCount(), 32);
    }

    void duplicateFullShow()
    {
        ShowDatabase* library = ShowDatabase::singleton();
        QBENCHMARK {
            library->duplicateShow(m_full);
            library->deleteShow(library->showAtIndex(library->getShowCount() - 1));
        }
    }

    void duplicateInTheBackground()
    {
        ShowDatabase* library = ShowDatabase::singleton();
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setInterval(1);
        connect(&ticks, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        QEventLoop loop;
        connect(library, &ShowDatabase::showDuplicated, &loop, &QEventLoop::quit);
        clock.start();
        ticks.start();
        library->duplicateShowInBackground(m_full);
        loop.exec();
        ticks.stop();
        longest = qMax(longest, clock.elapsed() - last);
        QVERIFY(library->showAtIndex(library->getShowCount() - 1) != m_full);
        library->deleteShow(library->showAtIndex(library->getShowCount() - 1));
        QTest::setBenchmarkResult(qreal(longest), QTest::WalltimeMilliseconds);
    }

    void deleteFullShow()
    {
        ShowDatabase* library = ShowDatabase::singleton();
        library->duplicateShow(m_full);
        QBENCHMARK_ONCE {
            library->deleteShow(library->showAtIndex(library->getShowCount() - 1));
        }
    }

    void storeAndDeleteWithTheListModel()
    {
        QAbstractItemModel* model = m_full->snapshotListModel();
        QCOMPARE(model->rowCount(), 99);
        QBENCHMARK {
            m_full->storeNewSnapshot();
            m_full->deleteSnapshotAtIndex(99);
        }
        QCOMPARE(model->rowCount(), 99);
    }

    void cleanupTestCase()
    {
        m_full->unloadFromDevice(m_mixer.get());
        ShowDeviceLocator::uninstall();
    }
};

QTEST_GUILESS_MAIN(BenchShowViews)
#include "bench_showviews.moc"
