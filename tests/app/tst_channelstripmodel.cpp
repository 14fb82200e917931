// The mixer view's strip list on an offline model-12 mixer: it follows the
// channel layout with the fewest row changes, so strips whose channel stays
// keep their place (and their delegate): a new master with the same feeds
// changes no row, linking a pair removes only the right channel's row, a
// view group selects rows out, and back again in input order.

#include "ChannelLinker.h"
#include "ChannelLayout.h"
#include "ChannelServices.h"
#include "ChannelStripModel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDevicePresenter.h"
#include "Parameter.h"
#include "TestHome.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Setter = ParameterEnums::SPECIAL_SETTER;

class tst_ChannelStripModel : public QObject
{
    Q_OBJECT

    TestHome m_home;
    std::unique_ptr<OrvDevice> m_device;
    std::unique_ptr<ChannelStripModel> m_model;

    ChannelLayout* layout() const { return m_device->presenter()->getChannelLayout(); }
    OrvDeviceChannelModel* channels() const { return m_device->channelModel(); }
    QList<Channel*> rows() const
    {
        QList<Channel*> list;
        for (int i = 0; i < m_model->rowCount(); ++i)
            list << qobject_cast<Channel*>(m_model->data(m_model->index(i), ChannelStripModel::ChannelRole).value<QObject*>());
        return list;
    }

private slots:
    void initTestCase()
    {
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }
    void init()
    {
        m_device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                             QStringLiteral("Test")));
        m_model.reset(new ChannelStripModel);
        new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_model.get());
        m_model->setLayout(layout());
        QCOMPARE(rows(), layout()->getCurrentLayout());
    }
    void cleanup()
    {
        m_model.reset();
        m_device.reset();
    }

    void sameFeedsChangeNoRow()
    {
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        m_device->presenter()->setMasterChannel(channels()->aux(0));
        QCOMPARE(rows(), layout()->getCurrentLayout());
        QCOMPARE(inserted.count() + removed.count() + reset.count(), 0);
    }

    void linkingRemovesOnlyTheRightRow()
    {
        Channel* right = channels()->input(3);
        const int before = m_model->rowCount();
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        m_device->channelLinker()->linkChannel(channels()->input(2));
        QCOMPARE(m_model->rowCount(), before - 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 3);
        QCOMPARE(inserted.count(), 0);
        QVERIFY(!rows().contains(right));
        m_device->channelLinker()->unlinkChannel(channels()->input(2));
        QCOMPARE(rows(), layout()->getCurrentLayout());
        QCOMPARE(rows().indexOf(right), 3);
    }

    // The window switched to another mixer: the rows stay and take the
    // other mixer's channels at their places, so no strip is built again;
    // a model with fewer strips takes rows at the end, and back.
    void anotherMixersLayoutKeepsTheRows_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("the same model") << int(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QTest::newRow("a model with fewer strips") << int(TolvanEnums::CORVANE_MODEL_GARROW);
    }
    void anotherMixersLayoutKeepsTheRows()
    {
        QFETCH(int, model);
        std::unique_ptr<OrvDevice> other(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_model(model), QStringLiteral("Other")));
        ChannelLayout* otherLayout = other->presenter()->getChannelLayout();
        const int before = m_model->rowCount();
        const int after = otherLayout->getCurrentLayout().size();
        QVERIFY(after <= before);
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

        m_model->setLayout(otherLayout);
        QCOMPARE(rows(), otherLayout->getCurrentLayout());
        QCOMPARE(inserted.count() + moved.count() + reset.count(), 0);
        QCOMPARE(removed.count(), after < before ? 1 : 0);
        if (after < before)
            QCOMPARE(removed.first().at(1).toInt(), after);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), after - 1);

        // Back to the first mixer, rows added at the end; its layout's
        // changes are followed again, the other's no longer.
        m_model->setLayout(layout());
        QCOMPARE(rows(), layout()->getCurrentLayout());
        QCOMPARE(inserted.count(), after < before ? 1 : 0);
        other->channelLinker()->linkChannel(other->channelModel()->input(2));
        QCOMPARE(rows(), layout()->getCurrentLayout());
        m_device->channelLinker()->linkChannel(channels()->input(2));
        QCOMPARE(rows(), layout()->getCurrentLayout());
        m_device->channelLinker()->unlinkChannel(channels()->input(2));
    }

    void viewGroupsSelectRowsOutAndBackInOrder()
    {
        channels()->input(1)->viewGroupAssignParameter(0)->setValue(true, Setter::SETTER_USER);
        channels()->input(6)->viewGroupAssignParameter(0)->setValue(true, Setter::SETTER_USER);
        layout()->setSingleSelectedViewGroup(0);
        QCOMPARE(rows(), (QList<Channel*>{ channels()->input(1), channels()->input(6) }));
        layout()->setIsAllViewGroupsMode(true);
        QCOMPARE(rows(), layout()->getCurrentLayout());
        // Masters mode: a whole other list, and back.
        layout()->setIsMastersMode(true);
        QCOMPARE(rows(), layout()->getCurrentLayout());
        QCOMPARE(rows().first(), channels()->mainout());
        layout()->setIsMastersMode(false);
        QCOMPARE(rows(), layout()->getCurrentLayout());
    }
};

QTEST_GUILESS_MAIN(tst_ChannelStripModel)
#include "tst_channelstripmodel.moc"
