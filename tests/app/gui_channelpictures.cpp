// A channel's picture as its strip draws it, through the program's own
// start-up, under the renderer the environment names (the suite runs this
// program once with QT_QUICK_BACKEND=software and once with
// QT_QUICK_BACKEND=opengl), on the offline mixer and on a model-12 mixer
// connected to the simulated mixer:
// - a picture given from a file (the channel menu's "Image From Disk" and
//   the desktop's file dialog), one of the show's images, a whole-channel
//   preset's picture and a built-in icon are drawn on the strip as soon as
//   the show holds them, and again after a view change;
// - a preset's user picture pasted into a show takes a free slot, or the
//   slot that holds the same picture; with no slot free the channel keeps
//   its own picture and the window says so. The channel never shows another
//   picture of the show.

#include "DialogPress.h"
#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "DesktopDialogs.h"

#include "ChannelIcons.h"
#include "Preset.h"
#include "PresetFormat.h"
#include "GenericDialogController.h"
#include "RootPresenter.h"
#include "Show.h"
#include "ShowTwin.h"
#include "ShowUserImage.h"
#include "UserImageList.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

QString rendererName()
{
    return askedRenderer.isEmpty() ? QStringLiteral("default") : askedRenderer;
}

// A square picture of one colour, as PNG.
QByteArray pictureOf(const QColor& colour)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

class TestChannelPictures : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestChannelPictures(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    QTemporaryDir m_files;
    int m_colours = 0;
    int m_mixers = 0;

    static OrvDevice* current() { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }
    static Show* show() { return current() ? current()->getCurrentShow() : nullptr; }
    static Channel* channel(int i) { return current()->channelModel()->input(i); }
    static Parameter* picture(int i) { return channel(i)->imageIndexParameter(); }
    static QString shortName(int i) { return QString::number(i + 1); }

    // A colour no picture of the run had.
    QColor nextColour()
    {
        ++m_colours;
        return QColor::fromHsv((m_colours * 37) % 360, 200 + (m_colours % 5) * 10, 120 + (m_colours * 13) % 120);
    }
    QString writePicture(const QString& name, const QColor& colour)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pictureOf(colour)) <= 0)
            return {};
        return path;
    }

    // The row's own state: the offline mixer, its show without user
    // pictures and the first channels without one; for a connected row then
    // a simulated mixer of its own that holds that show.
    // fill, when given, puts the show's pictures in before the mixer is
    // connected (so the mixer holds the show with them).
    bool enter(bool connected, int channels, const std::function<bool()>& fill = {})
    {
        if (current() && current()->isOnline() && !releaseAndWaitClosed())
            return false;
        if (!QTest::qWaitFor([] { return current() && !current()->isOnline() && show(); }, TestTimeout::bound()))
            return false;
        for (int i = 0; i < channels; ++i)
            picture(i)->setValue(0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QList<QVariant> ids;
        for (int id : heldSlots())
            ids << id;
        if (!ids.isEmpty())
            show()->removeUserImages(ids);
        if (!heldSlots().isEmpty())
            return false;
        if (fill && !fill())
            return false;
        if (!connected)
            return true;
        SimulatedMixer::Config config;
        config.model = 12;
        // A mixer of its own, found under a name of its own.
        if (!connectFound(config, {}, QStringLiteral("Pictures %1").arg(++m_mixers)) || !show()) {
            qWarning("%s", qPrintable(why()));
            return false;
        }
        ShowTwin::follow(*simulator, mixer);
        return true;
    }

    bool stillThere(bool connected) const { return !connected || (current() == mixer && mixer->isOnline()); }
    static QString why()
    {
        auto* d = GenericDialogController::singleton();
        return QStringLiteral("dialog %1: %2").arg(d->isShown() ? d->getTitleText() : QStringLiteral("none"), d->getMessageText());
    }
    // The user slots that hold a picture.
    static QList<int> heldSlots()
    {
        QList<int> held;
        UserImageList* images = show() ? show()->getUserImages() : nullptr;
        for (int i = 0; images && i < UserImageList::slotCount; ++i) {
            if (images->imageStateAtIndex(i) == ShowUserImage::Used)
                held << i + 1;
        }
        return held;
    }
    static QList<quint32> slotChecksums()
    {
        QList<quint32> crcs;
        for (int i = 0; i < UserImageList::slotCount; ++i)
            crcs << show()->userImageChecksum(i);
        return crcs;
    }
    bool settledOrOffline() const
    {
        return !current()->isOnline() || (current() == mixer && mixerConnectionSettled(connectivity(), mixer, 2000));
    }
    // A picture of the colour put into the show for no channel; its slot.
    int addShowPicture(const QColor& colour)
    {
        const QList<int> before = heldSlots();
        const QString path = writePicture(QStringLiteral("show-%1.png").arg(m_colours), colour);
        if (path.isEmpty())
            return -1;
        show()->addUserImageAtPath(path, nullptr);
        int added = -1;
        (void)QTest::qWaitFor([&] {
            for (int id : heldSlots()) {
                if (!before.contains(id))
                    added = id;
            }
            return added > 0 && current()->showLockLevel() == 0 && settledOrOffline();
        }, TestTimeout::bound());
        return added;
    }

    // The strip of input i draws the picture that the channel's index names
    // in the show (colour), or a built-in icon (colour invalid): the index,
    // the picture item's source and status, and its pixels in the window.
    QString drawnWrong(int i, int index, const QColor& colour)
    {
        if (picture(i)->getValue().toInt() != index)
            return QStringLiteral("index %1, not %2").arg(picture(i)->getValue().toInt()).arg(index);
        QQuickItem* strip = this->strip(shortName(i));
        QQuickItem* box = strip ? gui.waitFor(QStringLiteral("nameBox"), strip) : nullptr;
        if (!box)
            return QStringLiteral("no name box");
        QQuickItem* item = nullptr;
        const bool ready = QTest::qWaitFor([&] {
            item = gui.find(QStringLiteral("stripPicture"), box);
            return item && item->property("status").toInt() == 1 /* Image.Ready */;
        }, TestTimeout::bound());
        if (!ready)
            return QStringLiteral("the picture item is %1 (source \"%2\")")
                .arg(item ? QStringLiteral("not ready") : QStringLiteral("not shown"),
                     box->property("imagePath").toString());
        const QUrl source = item->property("source").toUrl();
        if (colour.isValid()) {
            const QString path = show()->getUserImages()->userImageAtIndex(index - 1)->getPath();
            if (path.isEmpty() || source.toLocalFile() != path)
                return QStringLiteral("source %1, the slot's file %2").arg(source.toString(), path);
        } else if (source.isEmpty()) {
            return QStringLiteral("no source for the icon");
        }
        if (!GuiDriver::waitAtRest(item) || !GuiDriver::waitFrame(window()))
            return QStringLiteral("no frame");
        const QImage frame = window()->grabWindow();
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QPoint centre = (rect.center() * ratio).toPoint();
        if (colour.isValid()) {
            const QColor drawn = frame.pixelColor(centre);
            if (!near(drawn, colour))
                return QStringLiteral("drawn %1 at the picture's centre, not %2").arg(drawn.name(), colour.name());
            return {};
        }
        // An icon: some pixels of the item differ from the name box.
        const QColor back = box->property("color").value<QColor>();
        int differ = 0;
        for (int y = int(rect.top() * ratio); y < int(rect.bottom() * ratio); ++y) {
            for (int x = int(rect.left() * ratio); x < int(rect.right() * ratio); ++x)
                differ += !near(frame.pixelColor(x, y), back);
        }
        return differ > 20 ? QString() : QStringLiteral("the icon drew %1 pixels").arg(differ);
    }

    // The channel menu of input i open on its picture page.
    QQuickItem* openPictureMenu(int i)
    {
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        if (!gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(shortName(i)))))
            return nullptr;
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        if (!GuiDriver::waitShown(popover) || !gui.click(gui.waitFor(QStringLiteral("imageCell"), popover)))
            return nullptr;
        QQuickItem* page = gui.waitFor(QStringLiteral("channelImagePage"), popover);
        return page && GuiDriver::waitAtRest(page) ? page : nullptr;
    }
    void waitMenuClosed()
    {
        QQuickItem* popover = gui.find(QStringLiteral("channelPopover"), nullptr, false);
        QVERIFY(popover);
        QVERIFY(GuiDriver::waitShown(popover, false));
    }

    // A whole-channel preset copied from input i with a user picture of the
    // colour, which it names as its slot 1.
    std::unique_ptr<Preset> presetWithPicture(int i, const QColor& colour)
    {
        const QString folder = m_files.filePath(QStringLiteral("preset-%1").arg(m_colours));
        std::unique_ptr<Preset> preset(
            Preset::presetWithPath(folder, Preset::PresetTypeInputChannel, QStringLiteral("Pictured")));
        if (!preset || !preset->copyFromChannel(channel(i)))
            return nullptr;
        QFile data(preset->getPath() + QStringLiteral("/data"));
        if (!data.open(QIODevice::ReadOnly))
            return nullptr;
        QVariantMap map = PresetFormat::readData(data.readAll());
        data.close();
        map.insert(QStringLiteral("channelImageIndex"), 1);
        QFile picture(preset->getPath() + QStringLiteral("/channelImage.png"));
        if (!data.open(QIODevice::WriteOnly | QIODevice::Truncate) || data.write(PresetFormat::writeData(map)) <= 0
            || !picture.open(QIODevice::WriteOnly | QIODevice::Truncate) || picture.write(pictureOf(colour)) <= 0)
            return nullptr;
        return preset;
    }

    // The mixer's frames since mark: image writes, and SETs of input i's
    // picture.
    int imageWrites(int mark) const
    {
        return simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_WRITE_SHOW), mark)
            .size();
    }
    int pictureSets(int i, int mark) const { return setsCarrying(picture(i), mark); }
    // The row's name as a file name.
    static QString shotTag()
    {
        return QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QVERIFY(startGui());
        QVERIFY(enter(false, 0));
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
    }

    // A picture given to a channel is drawn on its strip once the show
    // holds it, offline and connected, and after a view change.
    void aPictureGivenIsDrawn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("connected");
        for (const bool connected : { false, true }) {
            for (const char* way : { "from a file", "from the show's images", "a preset's picture", "an icon" })
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(way),
                                                                     connected ? QStringLiteral("connected")
                                                                               : QStringLiteral("offline"))))
                    << QString::fromLatin1(way) << connected;
        }
    }
    void aPictureGivenIsDrawn()
    {
        QFETCH(QString, way);
        QFETCH(bool, connected);
        const int i = 2;  // the third input
        QVERIFY(enter(connected, i + 1));
        QTRY_VERIFY(GuiDriver::waitAtRest(strip(shortName(i))));
        // Another picture in the show's slot 1, given to the first input,
        // which a preset made elsewhere names as its own.
        const QColor other = nextColour();
        const int otherSlot = addShowPicture(other);
        QVERIFY2(stillThere(connected), qPrintable(why()));
        QCOMPARE(otherSlot, 1);
        picture(0)->setValue(otherSlot, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (connected)
            waitUntilMixerHolds(picture(0));
        const QColor colour = nextColour();
        const int mark = connected ? simulator->frameCount() : 0;
        int expected = 0;
        int writes = 0;
        if (way == QLatin1String("from a file")) {
            const QString path = writePicture(QStringLiteral("picked-%1.png").arg(m_colours), colour);
            QVERIFY(!path.isEmpty());
            QQuickItem* page = openPictureMenu(i);
            QVERIFY(page);
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("imageDiskCell"), page)));
            QFileDialog* dialog = DesktopDialogs::openFileDialog();
            QVERIFY(dialog);
            // The file's path typed into the dialog's name field, and Enter.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTRY_VERIFY(name->isVisible());
            name->setFocus();
            QTest::keyClicks(name, path);
            QTest::keyClick(name, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), TestTimeout::bound());
            waitMenuClosed();
            expected = 2;
            writes = 1;
        } else if (way == QLatin1String("from the show's images")) {
            expected = addShowPicture(colour);
            QCOMPARE(expected, 2);
            writes = 1;  // the show's picture, before the pick
            QQuickItem* page = openPictureMenu(i);
            QVERIFY(page);
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("imageShowImagesCell"), page)));
            QQuickItem* tile = gui.waitFor(QStringLiteral("showImage_%1").arg(expected - 1));
            QVERIFY(tile);
            QVERIFY(GuiDriver::waitAtRest(tile));
            const int from = connected ? simulator->frameCount() : 0;
            QVERIFY(gui.click(tile));
            waitMenuClosed();
            if (connected)
                QCOMPARE(imageWrites(from), 0);
        } else if (way == QLatin1String("a preset's picture")) {
            std::unique_ptr<Preset> preset = presetWithPicture(i, colour);
            QVERIFY(preset);
            preset->pasteToChannel(channel(i));
            expected = 2;
            writes = 1;
        } else {
            QQuickItem* page = openPictureMenu(i);
            QVERIFY(page);
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("imageIconCell"), page)));
            QQuickItem* icon = gui.waitFor(QStringLiteral("icon_3"));
            QVERIFY(icon);
            QVERIFY(GuiDriver::waitAtRest(icon));
            QVERIFY(gui.click(icon));
            waitMenuClosed();
            expected = ChannelIcons::FirstPicture + 3;
        }
        QVERIFY2(stillThere(connected), qPrintable(why()));
        const QColor drawnColour = expected < ChannelIcons::FirstPicture ? colour : QColor();
        QTRY_COMPARE_WITH_TIMEOUT(picture(i)->getValue().toInt(), expected, TestTimeout::bound());
        QVERIFY(expected >= ChannelIcons::FirstPicture || heldSlots().contains(expected));
        QCOMPARE(drawnWrong(i, expected, drawnColour), QString());
        gui.screenshot(QStringLiteral("channelpictures-%1-%2").arg(rendererName(), shotTag()));
        // The first input keeps its own picture.
        QCOMPARE(drawnWrong(0, otherSlot, other), QString());
        if (connected) {
            waitUntilMixerHolds(picture(i));
            QCOMPARE(imageWrites(mark), writes);
        }
        // Drawn again after a view change.
        QVERIFY(gui.click(QStringLiteral("viewSegment_Channel")));
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
        QCOMPARE(drawnWrong(i, expected, drawnColour), QString());
    }

    // A preset's user picture pasted onto the fourth input: into the free
    // slot, into the slot that holds the same picture, or with no slot free
    // not at all (the channel keeps its icon, the window says why, nothing
    // goes to the mixer). The first input's picture in slot 1, which the
    // preset names as its own, stays the first input's alone.
    void aPresetsPictureIsItsOwnOrNone_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("connected");
        for (const bool connected : { false, true }) {
            for (const char* room : { "free slot", "no free slot", "the same image already held" })
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(room),
                                                                     connected ? QStringLiteral("connected")
                                                                               : QStringLiteral("offline"))))
                    << QString::fromLatin1(room) << connected;
        }
    }
    void aPresetsPictureIsItsOwnOrNone()
    {
        QFETCH(QString, room);
        QFETCH(bool, connected);
        const int i = 3;  // the fourth input
        const QColor green(30, 170, 60);
        const QColor red(200, 30, 30);
        const bool full = room != QLatin1String("free slot");
        const bool held = room == QLatin1String("the same image already held");
        // The green picture in slot 1, the show's other slots taken, the
        // last one free or not; the same picture as the preset's in slot 40.
        QVERIFY(enter(connected, i + 1, [&] {
            for (int slot = 1; slot <= (full ? UserImageList::slotCount : UserImageList::slotCount - 1); ++slot) {
                if (addShowPicture(slot == 1 ? green : held && slot == 40 ? red : nextColour()) != slot)
                    return false;
            }
            return true;
        }));
        picture(0)->setValue(1, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const int icon = ChannelIcons::FirstPicture + 5;
        picture(i)->setValue(icon, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (connected) {
            waitUntilMixerHolds(picture(0));
            waitUntilMixerHolds(picture(i));
        }
        const QList<quint32> crcs = slotChecksums();
        std::unique_ptr<Preset> preset = presetWithPicture(i, red);
        QVERIFY(preset);
        QSignalSpy refusals(current(), &OrvDevice::requestRefused);
        const int mark = connected ? simulator->frameCount() : 0;
        preset->pasteToChannel(channel(i));
        QVERIFY2(stillThere(connected), qPrintable(why()));
        const int expected = held ? 40 : full ? icon : UserImageList::slotCount;
        QTRY_COMPARE_WITH_TIMEOUT(picture(i)->getValue().toInt(), expected, TestTimeout::bound());
        QVERIFY(QTest::qWaitFor([this] { return current()->showLockLevel() == 0 && settledOrOffline(); }, TestTimeout::bound()));
        QCOMPARE(drawnWrong(i, expected, expected == icon ? QColor() : red), QString());
        QCOMPARE(drawnWrong(0, 1, green), QString());
        gui.screenshot(QStringLiteral("channelpictures-preset-%1-%2").arg(rendererName(), shotTag()));
        if (full) {
            QCOMPARE(slotChecksums(), crcs);
            // With no room it is said; a picture held already needs none.
            if (!held) {
                QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), 1, TestTimeout::bound());
                QCOMPARE(refusals.first().at(1).toString(),
                         QStringLiteral("Picture Not Changed: This show holds 64 pictures already."));
                QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), refusals.first().at(1).toString(),
                                          TestTimeout::bound());
            }
        }
        if (connected) {
            waitUntilMixerHolds(picture(i));
            waitUntilWireDrained();
            QCOMPARE(imageWrites(mark), full ? 0 : 1);
            QCOMPARE(pictureSets(i, mark), expected == icon ? 0 : 1);
        }
        if (held || !full)
            QCOMPARE(refusals.count(), 0);
    }

    // A row that failed leaves no menu or dialog up for the next.
    void cleanup()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        }
        if (QQuickItem* popover = gui.find(QStringLiteral("channelPopover"), nullptr, false)) {
            popover->setProperty("shown", false);
            QVERIFY(GuiDriver::waitShown(popover, false));
        }
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        auto* dialog = GenericDialogController::singleton();
        if (dialog->isShown())
            (void)pressWhenReadable(dialog, dialog->getEscapeButton());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isShown(), TestTimeout::bound());
    }

    void cleanupTestCase()
    {
        if (mixer && current() == mixer)
            QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestChannelPictures)
#include "gui_channelpictures.moc"
