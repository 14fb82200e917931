// The quick-assign panel's pages: what each tile carries to a strip (the
// names with "None" last, the icons by position with the no-icon entry as
// "None", the 17 palette colours and "None", the show's filled image slots
// and "None" as -1), and the image page following images added to the show.

#include "OrvDevice.h"
#include "OrvDeviceColors.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceIcons.h"
#include "QuickAssignTileModel.h"
#include "Show.h"
#include "ShowDeviceLocator.h"
#include "TestHome.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The tests set a type on the model and then read tiles by row, through valueAt and labelAt or
// through the item roles a view would use. Only the image page needs more, namely a mixer and a
// show on disk.
class tst_QuickAssignTileModel : public QObject
{
    Q_OBJECT

    TestHome m_home;

    // Collects the tile values in row order, so one comparison covers the count, the order and the
    // place of "None".
    static QVariantList values(const QuickAssignTileModel& model)
    {
        QVariantList list;
        for (int row = 0; row < model.count(); ++row)
            list << model.valueAt(row);
        return list;
    }
    // Reads the flag through its role and not from the label, since "None" is also an ordinary
    // text value on the names page.
    static bool isNone(const QuickAssignTileModel& model, int row)
    {
        return model.data(model.index(row), QuickAssignTileModel::IsNoneRole).toBool();
    }

private slots:
    void names()
    {
        QuickAssignTileModel model;
        // Names is the page a new model starts with; no type has been set here.
        QCOMPARE(model.type(), QStringLiteral("Names"));
        // 78 names and "None", so the last row is 78 and the last real name is at 77.
        QCOMPARE(model.count(), 79);
        QCOMPARE(model.labelAt(0), QStringLiteral("Kick"));
        QCOMPARE(model.valueAt(0).toString(), QStringLiteral("Kick"));
        QCOMPARE(model.labelAt(49), QStringLiteral("* Vox"));
        QCOMPARE(model.labelAt(77), QStringLiteral("Balcony"));
        QCOMPARE(model.valueAt(78).toString(), QStringLiteral("None"));
        QVERIFY(isNone(model, 78));
        QVERIFY(!isNone(model, 77));
        const QStringList names = model.names();
        // A set drops duplicates, so a size of 79 proves that no name comes twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 79);
    }

    void iconsAndColours_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("count");
        // No 1 is added here, as the icon count already includes the no-icon entry. The colours
        // have no such entry, so theirs is 17 + 1 = 18.
        QTest::newRow("icons") << "Icons" << OrvDeviceIcons::singleton()->iconCount();
        QTest::newRow("colours") << "Colors" << OrvDeviceColors::singleton()->numberOfColors() + 1;
    }
    void iconsAndColours()
    {
        QFETCH(QString, type);
        QFETCH(int, count);
        QuickAssignTileModel model;
        // The tester is a child of the model and is deleted with it. It is attached before
        // setType, so it also checks the signals sent while the page changes.
        new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest, &model);
        model.setType(type);
        QCOMPARE(model.count(), count);
        // The data is the position; the last tile is "None".
        for (int row = 0; row < count; ++row) {
            QCOMPARE(model.valueAt(row).toInt(), row);
            // True for the last row alone, so a "None" flag set on any other tile fails as well.
            QCOMPARE(isNone(model, row), row == count - 1);
        }
        QCOMPARE(model.labelAt(count - 1), QStringLiteral("None"));
        if (type == QLatin1String("Icons")) {
            // The count came from the same singleton the model may read; the fixed number catches
            // a change in the list itself.
            QCOMPARE(count, 33);
            QCOMPARE(model.data(model.index(0), QuickAssignTileModel::PictureRole).toString(),
                     OrvDeviceIcons::singleton()->iconAtIndex(0));
            // The "None" tile has no picture to show, so its path must be empty.
            QVERIFY(model.data(model.index(count - 1), QuickAssignTileModel::PictureRole).toString().isEmpty());
        } else {
            QCOMPARE(count, 18);
        }
    }

    void showImagesFollowTheShow()
    {
        std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Test")));
        OrvDevice* device = mixer.get();
        // The lambdas hold the mixer's plain pointer, so they have to be uninstalled before the
        // mixer goes out of scope.
        ShowDeviceLocator::install([device] { return device; }, [device] { return QList<OrvDevice*>({ device }); });
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("show"));
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS, device->parameterModel()));
        QVERIFY(show);

        QuickAssignTileModel model;
        new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest, &model);
        model.setType(QStringLiteral("Show Images"));
        // Without a show, and with a show without images: "None" alone.
        QCOMPARE(values(model), QVariantList { -1 });
        model.setShow(show.get());
        QCOMPARE(values(model), QVariantList { -1 });

        // Two pictures: one the show holds already would be given as it is.
        for (const Qt::GlobalColor colour : { Qt::red, Qt::blue }) {
            // Both pictures are saved to the same path one after the other; it is the colour that
            // makes their contents differ.
            QImage image(20, 20, QImage::Format_ARGB32);
            image.fill(colour);
            const QString source = dir.filePath(QStringLiteral("u.png"));
            QVERIFY(image.save(source));
            show->addUserImageAtPath(source, nullptr);
        }
        // The new tiles may arrive through the event loop, so the check is retried until it holds
        // or times out. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QTRY_COMPARE(values(model), (QVariantList { 0, 1, -1 }));
        QVERIFY(isNone(model, 2));
        const QString picture = model.data(model.index(1), QuickAssignTileModel::PictureRole).toString();
        // Slots count from 0 and the file names from 1, so row 1 with value 1 shows Image2.png.
        QVERIFY(picture.endsWith(QLatin1String("Image2.png")));

        // Another page leaves the images alone; coming back finds them.
        model.setType(QStringLiteral("Names"));
        QCOMPARE(model.count(), 79);
        model.setType(QStringLiteral("Show Images"));
        QCOMPARE(model.count(), 3);
        // The model lets go of the show before the show is destroyed, and falls back to "None"
        // alone.
        model.setShow(nullptr);
        QCOMPARE(values(model), QVariantList { -1 });
        show.reset();
        ShowDeviceLocator::uninstall();
    }

    // An unknown type gives an empty page without even a "None" tile, and asking for row 0 of it
    // gives an invalid QVariant.
    void unknownTypeHasNoTiles()
    {
        QuickAssignTileModel model;
        model.setType(QStringLiteral("Sounds"));
        QCOMPARE(model.count(), 0);
        QVERIFY(!model.valueAt(0).isValid());
    }
};

// QImage works without a GUI application, so the guiless main is enough even for the picture test.
QTEST_GUILESS_MAIN(tst_QuickAssignTileModel)
#include "tst_quickassigntilemodel.moc"
