// Cost of the mixer view's strip layout and of stereo linking on a model-12
// mixer: a full rebuild of every member list and layout (what a snapshot
// load, a link or an access-limit change costs) with every access limit off
// and with every other limit on, and linking then unlinking every linkable
// pair once (each with the layout rebuild it causes). Prints QBENCHMARK
// times; never run by the test command.
#include <QtTest>

#include <memory>

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "Channel.h"
#include "ChannelLayout.h"
#include "ChannelLinker.h"
#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDevicePresenter.h"
#include "TestHome.h"

class BenchLayout : public QObject
{
    Q_OBJECT

    TestHome m_home;
    std::unique_ptr<OrvDevice> m_device;
    QStringList m_reported;

    ChannelLayout *layout() const { return m_device->presenter()->getChannelLayout(); }

private slots:
    void initTestCase()
    {
        m_device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                             QStringLiteral("Bench")));
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
        QVERIFY(layout());
    }
    void cleanupTestCase()
    {
        AccessLimits::singleton()->turnAllOff();
        ChannelServices::setCurrentDeviceProvider(nullptr);
        m_device.reset();
    }

    void fullRebuild_data()
    {
        QTest::addColumn<bool>("halfLimited");
        QTest::newRow("every limit off") << false;
        QTest::newRow("every other limit on") << true;
    }
    void fullRebuild()
    {
        QFETCH(bool, halfLimited);
        AccessLimits::singleton()->turnAllOff();
        if (halfLimited) {
            const QList<AccessLimit *> limits = AccessLimits::singleton()->allLimits();
            for (int i = 0; i < limits.size(); i += 2)
                limits.at(i)->setEnabled(true);
        }
        if (QTest::currentDataTag() && !m_reported.contains(QString::fromLatin1(QTest::currentDataTag()))) {
            m_reported << QString::fromLatin1(QTest::currentDataTag());
            qInfo("strips %d, masters %d", layout()->getChannelCount(), layout()->getMasterChannelCount());
        }
        QBENCHMARK {
            layout()->channelLimitDidChange();
        }
    }

    void linkAndUnlinkEveryPair()
    {
        AccessLimits::singleton()->turnAllOff();
        QList<Channel *> rights;
        OrvDeviceChannelModel *channels = m_device->channelModel();
        for (Channel *c : channels->inputChannels() + channels->masterChannels()) {
            if (c->isLinkable() && c->isRightChannel() && !c->isLinked())
                rights << c;
        }
        if (!m_reported.contains(QStringLiteral("pairs"))) {
            m_reported << QStringLiteral("pairs");
            qInfo("pairs %d", rights.size());
        }
        ChannelLinker *linker = m_device->channelLinker();
        QBENCHMARK {
            for (Channel *right : qAsConst(rights)) {
                linker->linkChannel(right);
                linker->unlinkChannel(right->leftChannel());
            }
        }
    }
};

QTEST_GUILESS_MAIN(BenchLayout)
#include "bench_layout.moc"
