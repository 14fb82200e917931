/*
 * Checks how image slots are filled, counted and released, and how the icon table answers. The
 * reference test brings the parts together: a show is loaded onto an offline mixer, picture
 * parameters point at slots, and the list decides from the mixer's state and the saved snapshots
 * which images may go. The other tests work on a bare list, a single image or the shared icon
 * table.
 */
#include <QImage>
#include <QtMath>
#include <QtTest>

#include "OrvDeviceIcons.h"
#include "Show.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TestHome.h"
#include "UserImageList.h"

// The 64 user-image slots, their reference counting against the current
// mixer and the show's snapshots, and the built-in icon table.
class tst_UserImages : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

private slots:
    void newListIsEmpty()
    {
        UserImageList list;
        QCOMPARE(list.maxNumberOfImages(), 64);
        QCOMPARE(list.numberOfImages(), 0);
        QVERIFY(list.hasRoomForAnotherUserImage());
        QCOMPARE(list.firstEmptyUserImage(), list.userImageAtIndex(0));
        QVERIFY(list.userImageAtIndex(0)->isEmpty());
    }

    // The indexes just outside the valid range 0 to 63.
    void outOfRangeSlots_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("64") << 64;
    }
    void outOfRangeSlots()
    {
        QFETCH(int, index);
        UserImageList list;
        QVERIFY(!list.userImageAtIndex(index));
        // An invalid index has a state of its own, different from that of an empty slot.
        QCOMPARE(list.imageStateAtIndex(index), ShowUserImage::NotAUserImage);
        QCOMPARE(list.crcForImageAtIndex(index), 0u);
        QCOMPARE(list.indexOfUserImage(nullptr), -1);
    }

    void uploadingSlotsCount()
    {
        UserImageList list;
        // An image still uploading occupies its slot: it counts towards the total and the next
        // free slot is 2.
        list.userImageAtIndex(0)->setState(ShowUserImage::Uploading);
        list.userImageAtIndex(1)->setState(ShowUserImage::Used);
        QCOMPARE(list.numberOfImages(), 2);
        QCOMPARE(list.firstEmptyUserImage(), list.userImageAtIndex(2));
        // Fills the remaining 62 slots, after which the list must return null instead of a free
        // slot.
        for (int i = 2; i < 64; ++i)
            list.userImageAtIndex(i)->setState(ShowUserImage::Used);
        QVERIFY(!list.hasRoomForAnotherUserImage());
        QVERIFY(!list.firstEmptyUserImage());
    }

    void urlOfASlot()
    {
        ShowUserImage image;
        QVERIFY(image.getUrlString().isEmpty());
        QSignalSpy spy(&image, &ShowUserImage::pathChanged);
        image.setPath(QStringLiteral("/tmp/show/Image1.png"));
        QCOMPARE(spy.count(), 1);
        // The plain path gains the file scheme; an image without a path gives an empty string.
        QCOMPARE(image.getUrlString(), QStringLiteral("file:///tmp/show/Image1.png"));
    }

    void referenceCounting()
    {
        QTemporaryDir dir;
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* raw = mixer.get();
        // The callbacks hold the raw pointer, so they are uninstalled at the end, while the mixer
        // still exists.
        ShowDeviceLocator::install([raw] { return raw; }, [raw] { return QList<OrvDevice*>({ raw }); });
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, dir.path(), TolvanEnums::CORVANE_MODEL_HOLLINS, mixer->parameterModel()));
        QVERIFY(show);
        show->loadOntoDevice(raw);
        UserImageList* list = show->getUserImages();
        // Setting the state is enough for the counting; no picture files are needed.
        for (int slot : { 2, 4, 7 })
            list->userImageAtIndex(slot)->setState(ShowUserImage::Used);
        list->userImageAtIndex(9)->setState(ShowUserImage::Uploading);
        OrvDeviceParameterModel* model = mixer->parameterModel();
        model->inputThumb(0)->setLocalValue(3, ParameterEnums::SPECIAL_SETTER::SETTER_USER);  // slot 2
        model->inputThumb(1)->setLocalValue(3, ParameterEnums::SPECIAL_SETTER::SETTER_USER);  // slot 2 again
        model->auxThumb(0)->setLocalValue(5, ParameterEnums::SPECIAL_SETTER::SETTER_USER);    // slot 4

        // Picture value 3 means slot 2, and two inputs show it, so the count is 2.
        QCOMPARE(list->countOfUserImageReferencedInCurrentState(list->userImageAtIndex(2)), 2);
        QVERIFY(!list->userImageIsCandidateForReplacement(list->userImageAtIndex(2)));
        // Slot 4 is shown by a single channel and by no snapshot yet, so it may still be replaced.
        QVERIFY(list->userImageIsCandidateForReplacement(list->userImageAtIndex(4)));
        // The result holds picture numbers, one above the slot: slot 7 appears as 8. Slot 9 is
        // unreferenced too, but left out while uploading.
        QCOMPARE(UserImageList::getUnReferencedUserImages(show.get()), QList<QVariant>({ 8 }));

        // A snapshot that shows slot 4 keeps it from being replaced.
        Snapshot* fallback = show->snapshotAtIndex(0);
        QVERIFY(fallback);
        // Saving records the picture of aux 1 in the snapshot, which adds a reference to slot 4
        // from outside the mixer.
        QVERIFY(fallback->save(raw));
        QVERIFY(!list->userImageIsCandidateForReplacement(list->userImageAtIndex(4)));

        UserImageList::deleteUnReferencedUserImages(show.get());
        QCOMPARE(list->imageStateAtIndex(7), ShowUserImage::Empty);
        // Deletion skips the slot being uploaded, although nothing refers to it yet.
        QCOMPARE(list->imageStateAtIndex(9), ShowUserImage::Uploading);
        QCOMPARE(list->imageStateAtIndex(2), ShowUserImage::Used);
        show->unloadFromDevice(raw);
        ShowDeviceLocator::uninstall();
        QDir(Show::libraryFolderPath()).removeRecursively();
    }

    void icons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("url");
        QTest::newRow("first") << 0 << "qrc:/images/icons/icn_kick.png";
        QTest::newRow("main LR") << 30 << "qrc:/images/icons/icn_main_LR_channel.png";
        // Picture numbers for icons start at 1000, so 1032 is index 32, the last of the 33 icons.
        QTest::newRow("picture number 1032") << 1032 - 1000 << "qrc:/images/icons/icn_missing.png";
        QTest::newRow("33 is outside") << 33 << "";
        QTest::newRow("-1 is outside") << -1 << "";
    }
    // The built-in icons' lettering stays inside the rounded frame: beside
    // the frame's inner edge, on either side, nothing is drawn.
    void iconLettersStayInsideTheFrame()
    {
        OrvDeviceIcons* icons = OrvDeviceIcons::singleton();
        for (int i = 0; i < icons->iconCount(); ++i) {
            const QString url = icons->iconAtIndex(i);
            // QImage opens resources by the colon form of the path, so the three letters before
            // the colon are cut off.
            QImage image(url.mid(3)); // qrc:/... as :/...
            QVERIFY2(!image.isNull(), qPrintable(url));
            image = image.convertToFormat(QImage::Format_ARGB32);
            // The frame's inner edge is at 9 % of the side (its stroke runs
            // from 3 % to 9 %); the strip just inside it, between the
            // rounded corners, must stay clear.
            const int side = image.width();
            // For a side of 256, 9 % is 23.04, rounded up to 24, plus one pixel: the strip starts
            // at x = 25, is 10 pixels wide and runs from row 64 to 191.
            const int inner = qCeil(side * 0.09) + 1;
            for (int y = side * 25 / 100; y < side * 75 / 100; ++y) {
                for (int x = inner; x < inner + side * 4 / 100; ++x) {
                    // The right strip mirrors the left: x = 25 pairs with 230. Alpha below 64 of
                    // 255 is tolerated, so a faint soft edge passes.
                    QVERIFY2(qAlpha(image.pixel(x, y)) < 64 && qAlpha(image.pixel(side - 1 - x, y)) < 64,
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(url).arg(x).arg(y)));
                }
            }
        }
    }

    void icons()
    {
        QFETCH(int, index);
        QFETCH(QString, url);
        OrvDeviceIcons* icons = OrvDeviceIcons::singleton();
        QCOMPARE(icons->iconCount(), 33);
        QCOMPARE(icons->getIcons().size(), 33);
        QCOMPARE(icons->firstIconIndex(), 1000);
        // An index outside 0 to 32 must give an empty string.
        QCOMPARE(icons->iconAtIndex(index), url);
    }
};

// QImage loads and converts pictures without a GUI application, so the guiless main is enough.
QTEST_GUILESS_MAIN(tst_UserImages)
#include "tst_userimages.moc"
