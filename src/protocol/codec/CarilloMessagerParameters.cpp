// The builders that read Parameter objects. They run on the communications
// thread while the GUI thread may change the values, so each value is read
// through the parameter's synchronised copy of its raw word.

#include "CarilloMessager.h"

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

CarilloMessage* CarilloMessager::multiParameterSetCarilloMessage(quint8 target, const QList<Parameter*>& parameters)
{
    return multiParameterSetCarilloMessage(target, wordsOf(parameters));
}

QList<CarilloMessage*> CarilloMessager::multiParameterSetCarilloMessages(quint8 target,
                                                                        const QList<Parameter*>& parameters,
                                                                        quint32 maxMessageWords)
{
    return multiParameterSetCarilloMessages(target, wordsOf(parameters), maxMessageWords);
}
