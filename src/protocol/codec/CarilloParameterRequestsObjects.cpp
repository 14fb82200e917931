// The builders that read Parameter objects. They run on the communications
// thread while the GUI thread may change the values, so each value is read
// through the parameter's synchronised copy of its raw word. Apart from the
// rest so that the codec's other builders need nothing of Parameter (the fuzz
// build compiles them alone).

#include "CarilloParameterRequests.h"

#include "Parameter.h"

namespace {

QVector<CarilloParameterWord> wordsOf(const QList<Parameter*>& parameters)
{
    QVector<CarilloParameterWord> words;
    words.reserve(parameters.size());
    for (const Parameter* p : parameters) {
        if (p)
            words.append({ quint32(p->getPid()), p->syncedBytes() });
    }
    return words;
}

} // namespace

CarilloMessage* CarilloParameterRequests::multiSet(quint8 target, const QList<Parameter*>& parameters)
{
    return multiSet(target, wordsOf(parameters));
}

QList<CarilloMessage*> CarilloParameterRequests::multiSetsWithin(quint8 target, const QList<Parameter*>& parameters,
                                                                 quint32 maxMessageWords)
{
    return multiSetsWithin(target, wordsOf(parameters), maxMessageWords);
}
