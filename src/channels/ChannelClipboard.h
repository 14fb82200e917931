#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class Channel;

// The clipboard of one channel strip of the current mixer (QML
// _channelClipboard): its processing and its strip settings (fader in the mix
// on view, mute, pan or balance, assignments, aux and FX send levels). It
// remembers whether the source was an input or a master; pasting offers
// processing only or, on inputs, everything. Every pasted value is set as the
// user's, so it is sent to the mixer. It empties itself whenever the current
// mixer changes.
class ChannelClipboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    using Data = QMap<QString, QVariant>;
    // The processing of a channel is copied and pasted by the channel
    // presets' value maps; a test may install another transfer.
    struct ProcessingTransfer {
        std::function<void(Channel *, Data &)> copyInput;
        std::function<void(Channel *, Data &)> copyOutput;
        std::function<void(Channel *, Data &, const QString &imageFolder)> pasteInput;
        std::function<void(Channel *, Data &, const QString &imageFolder)> pasteOutput;
    };
    static void setProcessingTransfer(ProcessingTransfer transfer);

    explicit ChannelClipboard(QObject *parent = nullptr);

    bool isEmpty() const { return m_data.isEmpty(); }
    Data data() const { return m_data; }

    // False for a null channel and for one that is neither an input nor a
    // master; the clipboard then keeps what it held.
    Q_INVOKABLE bool copyFromChannel(Channel *channel);
    Q_INVOKABLE bool pasteProcessingIntoChannel(Channel *channel);
    Q_INVOKABLE bool pasteAllIntoChannel(Channel *channel);
    Q_INVOKABLE bool isClipboardDataForMasterChannel() const { return m_sourceWasMaster; }

public slots:
    void clearClipboard();

signals:
    void isEmptyChanged();

private:
    Data m_data;
    bool m_sourceWasMaster = false;
};
