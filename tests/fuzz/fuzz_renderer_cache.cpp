// The renderer probe's kept answer: any bytes, read against this machine.
// Whatever the file, an answer is taken only from bytes that are exactly
// what would be written now for it, and it is one line; bytes refused are
// refused with a reason, on one line.

#include "RendererCache.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QStringList arguments { QStringLiteral("tessara") };
    QByteArray answer;
    QByteArray stale;
    if (!RendererCache::answerIn(bytes, arguments, &answer, &stale)) {
        if (stale.isEmpty() || stale.contains('\n') || !answer.isEmpty())
            std::abort();
        return 0;
    }
    if (!stale.isEmpty())
        std::abort();
    if (answer.contains('\n') || !bytes.startsWith("Tessara renderer probe 1\nanswer " + answer + '\n'))
        std::abort();
    QByteArray again;
    if (!RendererCache::answerIn(bytes, arguments, &again) || again != answer)
        std::abort();
    return 0;
}
