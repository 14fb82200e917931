#pragma once

#include "ParameterBatch.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

class OrvDevice;
class Parameter;

// The user's changes that a mixer's return replaced, said once. While the
// mixer's connection is down the window takes the user's changes (a fader, a
// paste, a preset's reset) but nothing sends them; when the mixer comes back
// its state is read whole and its values win. Each parameter the user changed
// while the mixer was down is noted with the value given; once the returning
// mixer's state is in place, those whose value is no longer the user's were
// replaced by the mixer's, and one notice names how many and on which
// channels. A change made after the mixer came back goes out after its state
// and stays, so it is no longer noted. A change made before the window knew
// the connection was down (sent and never answered, or still queued) is
// noted too, with the value it went with, as the connection tells of it on
// the mixer's return: the mixer may never have taken it. Lives on the
// mixer's (GUI) thread, a child of the mixer.
class ReplacedChanges : public QObject
{
    Q_OBJECT

public:
    // Follows the current mixer: watches it from now on (a mixer watched
    // already is not watched twice). A mixer the user left is no longer
    // watched and forgets its notes: nothing is changed on it by the user
    // meanwhile, and a leave says its own unsent changes.
    static void follow(OrvDevice* current);

private:
    explicit ReplacedChanges(OrvDevice* mixer);

    // The notice's text for count replaced changes on the places named, for
    // the mixer named model and name; cut off: some were made before the
    // connection was known to be down.
    static QString noticeText(int count, const QStringList& places, const QString& model, const QString& name,
                              bool cutOff);

    void onlineChanged();
    void forget();
    void synchronisedChanged();
    void changedByUser(const Parameter* parameter);
    // The connection's changes the mixer never answered: noted with the
    // value each went with, unless the user changed it since.
    void unanswered(const ParameterBatch& changes);
    void note(const Parameter* parameter, const QVariant& given);
    static QVariant wordOf(const Parameter* parameter);
    // Where a parameter sits, as the window names it: its channel's name, or
    // "other settings".
    QString placeOf(const Parameter* parameter) const;

    OrvDevice* const mixer;
    // Holds the connections to the parameters while changes are noted.
    QPointer<QObject> listening;
    // Each parameter changed while the mixer was down, and the value given
    // (wordOf).
    QHash<const Parameter*, QVariant> noted;
    // In the order first noted, for the notice.
    QList<const Parameter*> order;
    // Those noted as the connection told of them, not changed since.
    QSet<const Parameter*> cutOff;
    // While noting: each parameter watched, by its key on the wire
    // (ChangeStamp::keyOf).
    QHash<quint64, const Parameter*> byKey;
    // The one watched now: the current mixer's.
    static QPointer<ReplacedChanges> current;
};
