// The media playback module: the local player's MediaPlayback on Qt
// Multimedia's QMediaPlayer. Loaded by MediaPlayback::create() the first time
// a song is loaded; nothing else of the program links Qt Multimedia.

#include "MediaPlayback.h"

#include <QMediaContent>
#include <QMediaPlayer>

namespace {

// Wraps one QMediaPlayer: calls go straight to the player, and its signals come back to the
// listener translated into the interface's own State and Status. The listener is not owned and
// must outlive this object.
class QtMediaPlayback final : public MediaPlayback
{
public:
    explicit QtMediaPlayback(Listener* listener)
        : m_listener(listener)
    {
        // The lambdas have no context object, so these connections last until their sender,
        // m_player, is destroyed together with this object.
        QObject::connect(&m_player, &QMediaPlayer::stateChanged, [this](QMediaPlayer::State state) {
            m_listener->playbackStateChanged(stateOf(state));
        });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, [this] { m_listener->playbackPositionChanged(); });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            // Statuses in between, such as loading or buffering, arrive as Other.
            m_listener->playbackStatusChanged(status == QMediaPlayer::LoadedMedia    ? Status::Loaded
                                              : status == QMediaPlayer::InvalidMedia ? Status::Invalid
                                              : status == QMediaPlayer::EndOfMedia   ? Status::Ended
                                                                                     : Status::Other);
        });
        QObject::connect(&m_player, QOverload<bool>::of(&QMediaObject::metaDataAvailableChanged),
                         [this](bool available) { m_listener->playbackMetaDataAvailable(available); });
    }

    // An empty URL sets null content, which makes the player drop its current media.
    void setSource(const QUrl& url) override { m_player.setMedia(url.isEmpty() ? QMediaContent() : QMediaContent(url)); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    qint64 position() const override { return m_player.position(); }
    void setPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 duration() const override { return m_player.duration(); }
    State state() const override { return stateOf(m_player.state()); }
    bool isAvailable() const override { return m_player.isAvailable(); }
    bool isMetaDataAvailable() const override { return m_player.isMetaDataAvailable(); }
    int metaDataCount() const override { return m_player.availableMetaData().size(); }
    QVariant metaData(const QString& key) const override { return m_player.metaData(key); }

private:
    static State stateOf(QMediaPlayer::State state)
    {
        // Whatever is neither playing nor paused counts as Stopped.
        return state == QMediaPlayer::PlayingState ? State::Playing
               : state == QMediaPlayer::PausedState ? State::Paused
                                                    : State::Stopped;
    }

    Listener* m_listener;
    QMediaPlayer m_player;
};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name in the loaded library.
// The caller owns the returned object; listener must not be null, since the signal handlers
// dereference it unchecked.
extern "C" Q_DECL_EXPORT MediaPlayback* tessara_create_media_playback(MediaPlayback::Listener* listener)
{
    return new QtMediaPlayback(listener);
}
