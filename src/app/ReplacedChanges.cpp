/*
 * Each real mixer carries one watcher as its child, and a static pointer marks the watcher of the
 * mixer now followed. A noting period opens in onlineChanged() when that mixer goes offline and
 * closes in synchronisedChanged() or forget(); the listening object exists for exactly that span,
 * so the other handlers test it to know whether notes are being taken. In between, changedByUser()
 * and unanswered() fill the notes, and at the close each note is compared with the parameter's
 * present value to build the notice.
 */
#include "ReplacedChanges.h"

#include "Channel.h"
#include "GenericDialogController.h"
#include "MixerWiring.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"

#include <QStringList>

QPointer<ReplacedChanges> ReplacedChanges::current;

void ReplacedChanges::follow(OrvDevice* mixer)
{
    // Stays null for no mixer or a dummy one, so the previous watcher is still told to forget and
    // nothing is followed.
    ReplacedChanges* watcher = nullptr;
    if (mixer && !mixer->isDummy()) {
        // Reusing the child found here keeps the three mixer connections from being made twice
        // when the user comes back to a mixer.
        watcher = mixer->findChild<ReplacedChanges*>(QString(), Qt::FindDirectChildrenOnly);
        if (!watcher)
            watcher = new ReplacedChanges(mixer);
    }
    // Following the same mixer again must not reach forget(), or notes taken during a running
    // outage would be lost.
    if (current && current != watcher)
        current->forget();
    current = watcher;
}

void ReplacedChanges::forget()
{
    // The parameter connections use this object as their context, so deleting it cuts them all,
    // and the QPointer turns null by itself. The mixer's own signals stay connected; with
    // listening null, unanswered() and synchronisedChanged() return at once.
    delete listening;
    noted.clear();
    order.clear();
    byKey.clear();
    cutOff.clear();
}

ReplacedChanges::ReplacedChanges(OrvDevice* mixer)
    : QObject(mixer)
    , mixer(mixer)
{
    connect(mixer, &Device::onlineChanged, this, &ReplacedChanges::onlineChanged);
    connect(mixer, &OrvDevice::isSynchronisedChanged, this, &ReplacedChanges::synchronisedChanged);
    connect(mixer, &OrvDevice::changesUnanswered, this, &ReplacedChanges::unanswered);
}

void ReplacedChanges::onlineChanged()
{
    // Noting begins when a connection goes down; what the user changes
    // once it is up again is watched only to be dropped from the notes.
    if (mixer->isOnline() || listening || current != this)
        return;
    OrvDeviceParameterModel* model = mixer->parameterModel();
    if (!model)
        return;
    listening = new QObject(this);
    const QList<const Parameter*> all = MixerWiring::sentParameters(mixer);
    // The snapshot-dirty flag follows the user's changes; the program sets
    // it itself.
    const Parameter* bookkeeping = model->snapshotDirty();
    for (const Parameter* parameter : qAsConst(all)) {
        if (!parameter || parameter == bookkeeping)
            continue;
        connect(parameter, &Parameter::valueReadyToBeSent, listening, [this, parameter] { changedByUser(parameter); });
        // The last part of the key tells text parameters from word parameters; unanswered() looks
        // up with false for words and true for texts, so both sides must build the key alike.
        byKey.insert(ChangeStamp::keyOf(parameter->getTarget(), parameter->getPid(),
                                        parameter->getFormat() == TOLVAN_FORMAT_STRING),
                     parameter);
    }
}

void ReplacedChanges::changedByUser(const Parameter* parameter)
{
    // Striking the entry from noted is enough: synchronisedChanged() looks each parameter of order
    // up there and passes over those without a value.
    if (mixer->isOnline()) {
        // Sent after the returning mixer's state: it stands.
        noted.remove(parameter);
        return;
    }
    note(parameter, wordOf(parameter));
    // The user's newer value replaces the one the connection lost, so this change no longer calls
    // for the lost-connection wording.
    cutOff.remove(parameter);
}

void ReplacedChanges::note(const Parameter* parameter, const QVariant& given)
{
    // A further change to a noted parameter overwrites its value but keeps its first place in the
    // order.
    if (!noted.contains(parameter))
        order.append(parameter);
    noted.insert(parameter, given);
}

void ReplacedChanges::unanswered(const ParameterBatch& changes)
{
    // Told as the returning connection starts, before its state is read.
    if (!listening)
        return;
    for (const ParameterWordValue& value : changes.words) {
        const Parameter* parameter = byKey.value(ChangeStamp::keyOf(value.target, value.pid, false));
        // A key that is not watched gives null and is passed over, as with the snapshot-dirty
        // flag. A parameter noted already holds what the user gave later, which the older
        // unanswered value must not overwrite.
        if (parameter && !noted.contains(parameter)) {
            note(parameter, value.raw);
            cutOff.insert(parameter);
        }
    }
    for (const ParameterTextValue& value : changes.texts) {
        const Parameter* parameter = byKey.value(ChangeStamp::keyOf(value.target, value.pid, true));
        if (parameter && !noted.contains(parameter)) {
            note(parameter, value.text);
            cutOff.insert(parameter);
        }
    }
}

QVariant ReplacedChanges::wordOf(const Parameter* parameter)
{
    // As the mixer holds it: the raw word (a typed value may come back as
    // another type of the same number), the text of a name.
    if (parameter->getFormat() == TOLVAN_FORMAT_STRING)
        return parameter->syncedText();
    return parameter->syncedBytes();
}

void ReplacedChanges::synchronisedChanged()
{
    // Told once the mixer's state has been applied whole.
    if (!mixer->isSynchronised() || !listening)
        return;
    // Ends the noting period before the comparison; the next loss of connection makes a new
    // listening object and fills byKey afresh.
    delete listening;
    byKey.clear();
    int count = 0;
    bool anyCutOff = false;
    QStringList places;
    for (const Parameter* parameter : qAsConst(order)) {
        const auto given = noted.constFind(parameter);
        // An equal value means the mixer came back with what the user had set, so nothing was
        // replaced. With three notes, one of them equal and the other two on one channel, count is
        // 2 and places holds a single name.
        if (given == noted.constEnd() || wordOf(parameter) == given.value())
            continue;
        ++count;
        // One cut-off change among those replaced is enough to give the whole notice the
        // lost-connection wording.
        anyCutOff = anyCutOff || cutOff.contains(parameter);
        const QString place = placeOf(parameter);
        if (!places.contains(place))
            places.append(place);
    }
    noted.clear();
    order.clear();
    cutOff.clear();
    if (count == 0)
        return;
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->ask(dialog, QStringLiteral("Changes Replaced"), noticeText(count, places, mixer->modelName(), mixer->name(), anyCutOff),
                { { QStringLiteral("Dismiss"), [dialog] { dialog->hide(false); }, GenericDialogController::AcknowledgeRole } });
}

QString ReplacedChanges::placeOf(const Parameter* parameter) const
{
    OrvDeviceChannelModel* channels = mixer->channelModel();
    const auto kind = OrvEnums::OrvChannel(parameter->getChannel());
    // Channel instances count from 1 while getChannel() is given an index from 0, so instance 1
    // asks for index 0. Instance 0, a null channel kind and effect parameters all fall through to
    // the general name.
    if (channels && kind != OrvEnums::ORVCHANNEL_NULL && parameter->getChannelInstance() > 0
        && !parameter->getIsFxParameter()) {
        Channel* channel = channels->getChannel(kind, parameter->getChannelInstance() - 1, Channel::ALWAYS_LINKED_NO);
        if (channel && channel->isValid())
            return channel->name();
    }
    return QStringLiteral("other settings");
}

QString ReplacedChanges::noticeText(int count, const QStringList& places, const QString& model, const QString& name,
                                    bool cutOff)
{
    const bool one = count == 1;
    // A change the connection had sent or held as it was lost was made
    // while the window still showed the mixer connected.
    const QString when = cutOff ? QStringLiteral("%1 %2 not taken by the %3 \"%4\" because its connection was lost")
                                : QStringLiteral("%1 %2 made while the %3 \"%4\" was not connected");
    // The count fills %1 first; the six strings then fill %2 to %7 in one pass, so a percent sign
    // in a mixer or channel name is not taken for a placeholder. One change on "Vocals" without a
    // cut-off reads: 1 change made while the ... was not connected was replaced by the mixer's own
    // value when it connected again: Vocals.
    return (when + QStringLiteral(" %5 replaced by the mixer's own %6 when it connected again: %7."))
        .arg(count)
        .arg(one ? QStringLiteral("change") : QStringLiteral("changes"), model, name,
             one ? QStringLiteral("was") : QStringLiteral("were"), one ? QStringLiteral("value") : QStringLiteral("values"),
             places.join(QStringLiteral(", ")));
}
