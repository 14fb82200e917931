/*
 * Makes players through a factory looked up once, on the first call; a failed lookup is kept too.
 */
#include "MediaPlayback.h"
#include "RuntimeModule.h"

MediaPlayback* MediaPlayback::create(Listener* listener)
{
    using Create = MediaPlayback* (*)(Listener*);
    static const auto create
        = reinterpret_cast<Create>(RuntimeModule::entryPoint(QStringLiteral("tessara_media_playback"), entryPoint));
    return create ? create(listener) : nullptr;
}
