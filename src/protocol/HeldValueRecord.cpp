/*
 * Keeps the last value and label the device is known to hold under each parameter key, with the
 * number of the event that brought it. Reports and answered SET requests both end in reported(),
 * which advances one event counter; a recall takes its number from the same counter. Comparing a
 * key's number with the last recall's tells heldFor() and now() which scene values a recall has
 * overtaken. clear() restarts the maps and the counter together.
 */
#include "HeldValueRecord.h"

#include "CarilloMessage.h"
#include "CarilloParameterRequests.h"

#include <QVector>

namespace {

// The scene's values and labels, which a recall replaces.
constexpr int sceneTarget = 5;

bool ofScene(quint64 key)
{
    // The mask drops the key's top bit, so 0x8000000500000007 and 0x0000000500000007 both give
    // target 5.
    return int((key >> 32) & 0x7FFFFFFFu) == sceneTarget;
}

// The values a SET request carries (one label's text, or words of one
// target), as a report of them would give them.
ParameterBatch valuesOf(const CarilloMessage& request)
{
    ParameterBatch batch;
    quint8 target = 0;
    quint32 pid = 0;
    QString text;
    QVector<CarilloParameterWord> pairs;
    if (CarilloParameterRequests::readStringSet(request, target, pid, text)) {
        batch.texts.append({ target, int(pid), text });
    } else if (CarilloParameterRequests::readSet(request, target, pairs)) {
        for (const CarilloParameterWord& pair : qAsConst(pairs))
            batch.words.append({ target, int(pair.pid), pair.value });
    }
    return batch;
}

} // namespace

void HeldValueRecord::reported(const ParameterBatch& batch)
{
    ++events;
    for (const ParameterWordValue& value : batch.words) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, false);
        words.insert(key, value.raw);
        when.insert(key, events);
    }
    for (const ParameterTextValue& value : batch.texts) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, true);
        texts.insert(key, value.text);
        when.insert(key, events);
    }
}

void HeldValueRecord::answered(const CarilloMessage& request)
{
    // A request that reads as neither kind of SET gives an empty batch, which advances the counter
    // but stores nothing.
    reported(valuesOf(request));
}

void HeldValueRecord::recalled()
{
    lastRecall = ++events;
}

bool HeldValueRecord::beforeRecall(quint64 key) const
{
    // 0 means no recall yet. A value from event 3 is marked by a recall at event 4, and a new
    // report at event 5 ends that. A key without an entry would read as 0 and count as older, so
    // callers pass only known keys.
    return lastRecall != 0 && ofScene(key) && when.value(key) < lastRecall;
}

ParameterBatch HeldValueRecord::heldFor(const CarilloMessage& request) const
{
    const ParameterBatch asked = valuesOf(request);
    ParameterBatch batch;
    for (const ParameterTextValue& value : asked.texts) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, true);
        const auto it = texts.constFind(key);
        if (it == texts.cend())
            continue;
        batch.texts.append({ value.target, value.pid, *it });
        if (beforeRecall(key))
            batch.recalledSince.insert(key);
    }
    for (const ParameterWordValue& value : asked.words) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, false);
        const auto it = words.constFind(key);
        if (it == words.cend())
            continue;
        batch.words.append({ value.target, value.pid, *it });
        if (beforeRecall(key))
            batch.recalledSince.insert(key);
    }
    return batch;
}

DeviceHeldValues HeldValueRecord::now(const ChangeStamp& stamp) const
{
    DeviceHeldValues held { stamp, words, texts, {} };
    if (lastRecall != 0) {
        for (auto it = when.cbegin(); it != when.cend(); ++it) {
            if (beforeRecall(it.key()))
                held.recalledSince.insert(it.key());
        }
    }
    return held;
}

void HeldValueRecord::clear()
{
    words.clear();
    texts.clear();
    when.clear();
    events = 0;
    lastRecall = 0;
}
