// The names of a channel: one row of texts per kind, and the few names that
// depend on more than the kind (the iPad interface's sides, a single effects
// return, the main output's sides, the monitor outputs) as named functions.

#include "Channel.h"

#include "ChannelLayout.h"
#include "ChannelViewLink.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"

#include <QCoreApplication>

namespace {

using E = OrvEnums;

struct Text {
    const char *source = nullptr;
    const char *comment = nullptr;
};

#define T(source, comment) QT_TRANSLATE_NOOP3("Channel", source, comment)

struct KindNames {
    E::OrvChannel kind;
    const char *accessibility;  // the kind as a screen reader says it
    bool namedAsMaster;         // said by its own name even as a master
    Text shortName;             // strip buttons; %1 the number (a letter for view groups)
    Text linkedShortName;       // a linked pair; %1 and %2 the two numbers
    Text defaultName;           // channel strips, group and routing views
    Text linkedDefaultName;
};

const KindNames kNames[] = {
    { E::ORVCHANNEL_INVALID, "Invalid", true, {}, {}, {}, {} },
    { E::ORVCHANNEL_INPUT, "Input", false,
      T("%1", "Short name of an input channel: its number (strip buttons)"),
      T("%1-%2", "Short name of a linked input pair (strip buttons)"),
      T("Ch %1", "Default name of an input channel (channel strips)"),
      T("Ch %1-%2", "Default name of a linked input pair (channel strips)") },
    { E::ORVCHANNEL_IPADIN, "iPad Input", false,
      T("R%1", "Short name of a return channel (strip buttons)"),
      T("R%1-%2", "Short name of a linked return pair (strip buttons)"),
      T("Return %1", "Default name of a return channel (channel strips)"),
      T("Return %1-%2", "Default name of a linked return pair (channel strips)") },
    { E::ORVCHANNEL_FXSEND, "Effects Send", false,
      T("FX%1", "Short name of an effects send (strip buttons)"), {},
      T("FX%1", "Default name of an effects send (channel strips)"), {} },
    { E::ORVCHANNEL_FXRETURN, "Effects Return", false,
      T("FX%1", "Short name of an effects return (strip buttons)"), {},
      T("FX %1", "Default name of an effects return (channel strips)"), {} },
    { E::ORVCHANNEL_SUBGROUP, "Subgroup", true,
      T("Sub%1", "Short name of a subgroup (strip buttons)"),
      T("Sub%1-%2", "Short name of a linked subgroup pair (strip buttons)"),
      T("Sub %1", "Default name of a subgroup (channel strips)"),
      T("Sub %1-%2", "Default name of a linked subgroup pair (channel strips)") },
    { E::ORVCHANNEL_AUX, "Aux", true,
      T("A%1", "Short name of an aux (strip buttons)"),
      T("A%1-%2", "Short name of a linked aux pair (strip buttons)"),
      T("Aux %1", "Default name of an aux (channel strips)"),
      T("Aux %1-%2", "Default name of a linked aux pair (channel strips)") },
    { E::ORVCHANNEL_VCA, "VCA", true,
      T("VCA%1", "Short name of a VCA (strip buttons)"), {},
      T("VCA %1", "Default name of a VCA (channel strips)"), {} },
    { E::ORVCHANNEL_MATRIX, "Matrix", true,
      T("M%1", "Short name of a matrix (strip buttons)"),
      T("M%1-%2", "Short name of a linked matrix pair (strip buttons)"),
      T("Matrix %1", "Default name of a matrix (channel strips)"),
      T("Matrix %1-%2", "Default name of a linked matrix pair (channel strips)") },
    { E::ORVCHANNEL_SOLO, "Solo", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_TALKBACK, "Talkback", false,
      T("Talk", "Short name of the talkback channel (strip buttons)"), {},
      T("Talkback", "Default name of the talkback channel (channel strips)"), {} },
    { E::ORVCHANNEL_MONITOR, "Monitor", false,
      T("Mon", "Short name of the monitor channel (strip buttons)"), {},
      T("Monitor", "Default name of the monitor channel (channel strips)"), {} },
    { E::ORVCHANNEL_SLOT, "Slot", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_ORVCS_ROUTING, "OrvCS Routing", false, {}, {},
      T("Jessop Routing", "Default name of the control surface's routing (routing views)"), {} },
    { E::ORVCHANNEL_TRANSPORT, "Transport", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_MAINOUT, "Mainout", true,
      T("LR", "Short name of the main output (strip buttons)"), {},
      T("Main", "Default name of the main output (channel strips)"), {} },
    { E::ORVCHANNEL_ROUTING, "Routing", false, {}, {},
      T("All Routing", "Default name of the routing as a whole (routing views)"), {} },
    { E::ORVCHANNEL_FX, "Effects", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_FLEX, "Flex", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_MUTEGROUP, "Mute Group", false,
      T("MG%1", "Short name of a mute group (strip buttons)"), {},
      T("Mute %1", "Default name of a mute group (group views)"), {} },
    { E::ORVCHANNEL_VIEWGROUP, "View Group", false,
      T("VG%1", "Short name of a view group, lettered from A (strip buttons)"), {},
      T("View %1", "Default name of a view group, lettered from A (group views)"), {} },
    { E::ORVCHANNEL_RECORDBUS, "Record Bus", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_XLR, "XLR", false, {}, {}, T("XLR %1", "Default name of an XLR output (routing views)"), {} },
    { E::ORVCHANNEL_HEADPHONE, "Headphone", false, {}, {}, {}, {} },
    { E::ORVCHANNEL_AES, "AES", false, {}, {}, T("AES %1", "Default name of an AES output (routing views)"), {} },
    { E::ORVCHANNEL_IPAD_USB, "iPad USB", false, {}, {}, T("USB %1", "Default name of a USB output (routing views)"),
      {} },
    { E::ORVCHANNEL_DANTE, "Dante", false, {}, {},
      T("Dante %1", "Default name of a Dante output (routing views)"), {} },
    { E::ORVCHANNEL_FENCE, "Fence", false, {}, {}, {}, {} },
};

const KindNames *namesOf(E::OrvChannel kind)
{
    for (const KindNames &row : kNames) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

QString translated(const Text &text)
{
    return text.source ? QCoreApplication::translate("Channel", text.source, text.comment) : QString();
}

// A row's text with the number (or two) put in; null where the kind has none.
QString filled(const Text &text, const QString &a, const QString &b = QString())
{
    const QString t = translated(text);
    if (!t.contains(QLatin1String("%1")))
        return t;
    return t.contains(QLatin1String("%2")) ? t.arg(a, b) : t.arg(a);
}

} // namespace

QString Channel::description() const
{
    return QStringLiteral("CHANNEL: type = %1 | instance = %2").arg(int(m_type)).arg(m_instance);
}

QString Channel::accessibilityText() const
{
    const KindNames *names = namesOf(m_type);
    QString kind;
    if (names && names->namedAsMaster)
        kind = QLatin1String(names->accessibility);
    else if (isMasterChannel())
        kind = QStringLiteral("Master");
    else if (names)
        kind = QLatin1String(names->accessibility);
    else
        kind = QStringLiteral("Unknown type %1").arg(int(m_type));
    return kind + QStringLiteral(" Channel, number ") + QString::number(m_instance + 1);
}

// The number a name shows: counted from 1, or a letter from A for view groups.
QString Channel::instanceLabel() const
{
    if (m_type == E::ORVCHANNEL_VIEWGROUP)
        return QString(QChar(QLatin1Char('A').unicode() + m_instance));
    return QString::number(m_instance + 1);
}

bool Channel::onlyEffectsReturn() const
{
    return m_type == E::ORVCHANNEL_FXRETURN && (!m_channelModel || m_channelModel->numberOfFxReturns() < 2);
}

bool Channel::isIpadInterfaceSide() const
{
    return m_type == E::ORVCHANNEL_IPADIN && m_device && m_device->hasIpadInterface();
}

// Short names that depend on more than the kind; null for the others.
QString Channel::specialShortName() const
{
    if (isIpadInterfaceSide())
        //: Short name of the iPad input's left or right side (strip buttons)
        return m_instance == 0 ? tr("iL") : tr("iR");
    if (onlyEffectsReturn())
        //: Short name of the only effects return (strip buttons)
        return tr("FX");
    if (m_type == E::ORVCHANNEL_MAINOUT && m_side == ALWAYS_LINKED_LEFT)
        //: Short name of the main output's left side (strip buttons)
        return tr("L");
    if (m_type == E::ORVCHANNEL_MAINOUT && m_side == ALWAYS_LINKED_RIGHT)
        //: Short name of the main output's right side (strip buttons)
        return tr("R");
    return QString();
}

// Default names that depend on more than the kind; null for the others.
QString Channel::specialDefaultName() const
{
    if (isIpadInterfaceSide())
        //: Default name of the iPad input's left or right side (channel strips)
        return m_instance == 0 ? tr("iPad L") : tr("iPad R");
    if (onlyEffectsReturn())
        //: Default name of the only effects return (channel strips)
        return tr("FX");
    if (m_type == E::ORVCHANNEL_MAINOUT && m_side == ALWAYS_LINKED_LEFT)
        //: Default name of the main output's left side (channel strips)
        return tr("Left");
    if (m_type == E::ORVCHANNEL_MAINOUT && m_side == ALWAYS_LINKED_RIGHT)
        //: Default name of the main output's right side (channel strips)
        return tr("Right");
    if (m_type == E::ORVCHANNEL_HEADPHONE)
        //: Default name of the left or right monitor output (routing views)
        return m_instance == 0 ? tr("Monitor L") : tr("Monitor R");
    return QString();
}

QString Channel::shortName(bool forceNoLinkedName) const
{
    Channel *master = ChannelViewLink::masterChannelOf(m_device);
    ChannelLayout *layout = ChannelViewLink::channelLayoutOf(m_device);
    const bool masterIsMatrix = master && master->getType() == E::ORVCHANNEL_MATRIX;
    const bool mastersMode = layout && layout->getIsMastersMode();

    // Among the inputs of a matrix master a linked pair shows its two
    // channels apart.
    if (!forceNoLinkedName && isLinked() && (mastersMode || !masterIsMatrix || isMatrix()))
        return linkedShortName();

    const QString special = specialShortName();
    if (!special.isNull())
        return special;
    const KindNames *names = namesOf(m_type);
    return names ? filled(names->shortName, instanceLabel()) : QString();
}

QString Channel::defaultName() const
{
    const QString special = specialDefaultName();
    if (!special.isNull())
        return special;
    const KindNames *names = namesOf(m_type);
    return names ? filled(names->defaultName, instanceLabel()) : QString();
}

// The two numbers of a linked pair.
QPair<QString, QString> Channel::pairLabels() const
{
    Channel *left = leftChannel();
    Channel *right = rightChannel();
    return { QString::number((left ? left->getInstance() : m_instance) + 1),
             QString::number((right ? right->getInstance() : m_instance) + 1) };
}

QString Channel::linkedShortName() const
{
    if (isIpadInterfaceSide())
        //: Short name of the linked iPad input (strip buttons)
        return tr("i");
    const KindNames *names = namesOf(m_type);
    if (!names || !names->linkedShortName.source)
        return shortName(true);
    const auto labels = pairLabels();
    return filled(names->linkedShortName, labels.first, labels.second);
}

QString Channel::linkedDefaultName() const
{
    if (isIpadInterfaceSide())
        //: Default name of the linked iPad input (channel strips)
        return tr("iPad");
    const KindNames *names = namesOf(m_type);
    if (!names || !names->linkedDefaultName.source)
        return defaultName();
    const auto labels = pairLabels();
    return filled(names->linkedDefaultName, labels.first, labels.second);
}
