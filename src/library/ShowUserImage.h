/*
 * Holds the path, checksum and state as three independent values: setting one never changes
 * another, so code that sets them must keep them consistent. Only the path has a change signal,
 * which also covers the URL derived from it.
 */
#pragma once

#include <QObject>
#include <QString>

// One of a show's 64 user-image slots: the picture file, its CRC-32 and the
// slot's state.
class ShowUserImage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ getPath NOTIFY pathChanged)
    Q_PROPERTY(QString urlPath READ getUrlString NOTIFY pathChanged)

public:
    enum UserImageState { NotAUserImage = 0, Empty = 1, Used = 2, Uploading = 3, Downloading = 4 };
    Q_ENUM(UserImageState)

    explicit ShowUserImage(QObject* parent = nullptr);

    QString getPath() const { return m_path; }
    QString getUrlString() const;
    void setPath(const QString& path);
    Q_INVOKABLE unsigned getCrc() const { return m_crc; }
    void setCrc(unsigned crc) { m_crc = crc; }
    UserImageState getState() const { return m_state; }
    void setState(UserImageState state) { m_state = state; }
    // Tests the state alone; a path may be set while this still returns true.
    Q_INVOKABLE bool isEmpty() const { return m_state == Empty; }

signals:
    void pathChanged();

private:
    QString m_path;
    unsigned m_crc = 0;
    UserImageState m_state = Empty;
};
