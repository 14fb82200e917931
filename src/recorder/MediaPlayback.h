#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

// What the local player needs of a media player, behind a plain interface:
// the implementation (Qt Multimedia) lives in a module of its own that is
// loaded the first time a song is loaded, so the program starts without the
// media framework, the sound server's client and their codecs.
class MediaPlayback
{
public:
    enum class State { Stopped, Playing, Paused };
    enum class Status { Other, Loaded, Invalid, Ended };

    // Told of the player's changes, on the thread that made it.
    class Listener
    {
    public:
        virtual void playbackStateChanged(State state) = 0;
        virtual void playbackPositionChanged() = 0;
        virtual void playbackStatusChanged(Status status) = 0;
        virtual void playbackMetaDataAvailable(bool available) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~MediaPlayback() = default;

    // An empty URL unloads.
    virtual void setSource(const QUrl& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 duration() const = 0;
    virtual State state() const = 0;
    virtual bool isAvailable() const = 0;
    virtual bool isMetaDataAvailable() const = 0;
    virtual int metaDataCount() const = 0;
    virtual QVariant metaData(const QString& key) const = 0;

    // The module's player for listener, or null when the module cannot be
    // loaded (RuntimeModule, the reason logged).
    static MediaPlayback* create(Listener* listener);
    // The name of the module's one entry point: MediaPlayback* (Listener*).
    static constexpr const char* entryPoint = "tessara_create_media_playback";
};
