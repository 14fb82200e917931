#pragma once

#include "TolvanEnums.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <memory>

// The application's preferences and its list of mixers added by address, kept
// in the INI file "TS5settings" in the application-data folder. Nothing is
// cached: every getter asks the file's store, so a key missing from a
// hand-edited file reads 0, 0.0 or an empty list. Setters write through to
// the file at once. A file that cannot be read or written is reported once
// through storeFailed(); the store then keeps the values in memory. Changes
// the file did not take are written again, whole, until it takes them: with
// the next change, every few seconds while some are unsaved, and at the
// latest when the application quits (or this object goes).
// Getters hand out only values the window can use: an out-of-range number
// reads as its first-run value, a fixed-device entry that is not a mixer
// model and an address is left out.
class GlobalSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int defaultOutputEqView READ getDefaultOutputEqView WRITE setDefaultOutputEqView NOTIFY defaultOutputEqViewChanged)
    Q_PROPERTY(int rtaFollow READ getRtaFollow WRITE setRtaFollow NOTIFY rtaFollowChanged)
    Q_PROPERTY(int rtaPeakHold READ getRtaPeakHold WRITE setRtaPeakHold NOTIFY rtaPeakHoldChanged)
    Q_PROPERTY(int meterPeakHold READ getMeterPeakHold WRITE setMeterPeakHold NOTIFY meterPeakHoldChanged)
    Q_PROPERTY(int meterClipHold READ getMeterClipHold WRITE setMeterClipHold NOTIFY meterClipHoldChanged)
    Q_PROPERTY(int talkbackMode READ getTalkbackMode WRITE setTalkbackMode NOTIFY talkbackModeChanged)
    Q_PROPERTY(int confirmSnapshotRecall READ getConfirmSnapshotRecall WRITE setConfirmSnapshotRecall NOTIFY confirmSnapshotRecallChanged)
    Q_PROPERTY(int confirmPresetRecall READ getConfirmPresetRecall WRITE setConfirmPresetRecall NOTIFY confirmPresetRecallChanged)
    Q_PROPERTY(int retailMode READ getRetailMode WRITE setRetailMode NOTIFY retailModeChanged)
    Q_PROPERTY(double uiScale READ getUiScale WRITE setUiScale NOTIFY uiScaleChanged)
    Q_PROPERTY(int tabletModeActive READ getTabletModeActive WRITE setTabletModeActive NOTIFY tabletModeActiveChanged)
    Q_PROPERTY(QStringList fixedIPDevices READ getFixedIPs NOTIFY fixedIPListChanged)

public:
    static const char* const fileName; // "TS5settings"
    static const char* const organizationName; // "Tolvan"
    static const char* const organizationDomain;
    static const char* const applicationName; // "Tessara"

    // The one settings object, created on first use. Its first creation sets
    // the application's organisation and application names, which place the
    // application-data folder.
    static GlobalSettings* singleton();

    // The settings file's path for the current names and data location.
    static QString settingsPath();

    // Strict dotted-decimal IPv4 text ("192.168.0.20"; blanks around it are
    // ignored): four decimal parts 0..255 without leading zeros. False for
    // anything else (names, short forms like "10.1", hexadecimal, IPv6).
    static bool parseDottedDecimal(const QString& text, QHostAddress* address = nullptr);

    // For tests and tools: a store over the given file, writing the first-run
    // defaults when the file does not exist.
    explicit GlobalSettings(const QString& path, QObject* parent = nullptr);
    ~GlobalSettings() override;

    QSettings* qsettings() { return m_store.get(); }

    // True once the file has been found unreadable or a change could not be
    // saved to it.
    bool hasStoreFailed() const;
    // True while changes are held that the file did not take.
    bool hasUnsavedChanges() const;
    // Writes the held changes again; true when the file took them (or none
    // were held).
    [[nodiscard]] bool saveAgain();
    // How often the held changes are tried again.
    static constexpr int retryIntervalMs = 2000;

public slots:
    int getDefaultOutputEqView();
    int getRtaFollow();
    int getRtaPeakHold();
    int getMeterPeakHold();
    int getMeterClipHold();
    int getTalkbackMode();
    int getConfirmSnapshotRecall();
    int getConfirmPresetRecall();
    int getRetailMode();
    double getUiScale();
    int getTabletModeActive();
    QStringList getFixedIPs();

    void setDefaultOutputEqView(int value);
    void setRtaFollow(int value);
    void setRtaPeakHold(int value);
    void setMeterPeakHold(int value);
    void setMeterClipHold(int value);
    void setTalkbackMode(int value);
    void setConfirmSnapshotRecall(int value);
    void setConfirmPresetRecall(int value);
    void setRetailMode(int value);
    void setUiScale(double value);
    void setTabletModeActive(int value);

    void addFixedIP(QString IP, TolvanEnums::CORVANE_model model);
    void removeFixedIP(QString IP, TolvanEnums::CORVANE_model model);

public:
    Q_INVOKABLE void setValue(const QString& key, const QVariant& value);
    Q_INVOKABLE QVariant value(const QString& key, const QVariant& defaultValue);
    Q_INVOKABLE QVariant value(const QString& key);
    Q_INVOKABLE int intValue(const QString& key, int defaultValue);
    Q_INVOKABLE int intValue(const QString& key);
    Q_INVOKABLE float floatValue(const QString& key, float defaultValue);
    Q_INVOKABLE float floatValue(const QString& key);

signals:
    void defaultOutputEqViewChanged();
    void rtaFollowChanged();
    void rtaPeakHoldChanged();
    void meterPeakHoldChanged();
    void meterClipHoldChanged();
    void talkbackModeChanged();
    void confirmSnapshotRecallChanged();
    void confirmPresetRecallChanged();
    void retailModeChanged();
    void uiScaleChanged();
    void tabletModeActiveChanged();
    void fixedIPListChanged();
    void globalSettingChanged(QString key, QVariant value);
    // Emitted once, the first time the file is found unreadable or unwritable
    // (possibly on the thread that touched the store).
    void storeFailed();

private:
    void writeDefaults();
    QVariant read(const QString& key, const QVariant& defaultValue = QVariant());
    void write(const QString& key, const QVariant& value);
    // Puts the store's values in the file (the lock held); false when the
    // file did not take them, which leaves them held and tried again.
    bool commitLocked();
    int readInt(const QString& key, int lowest, int highest, int firstRunValue);
    // Notes a store error; true when it is the first one (then signal it).
    bool noteStoreStatus();
    void signalStoreFailure();
    // Entry "model/address" for a strict address; empty when IP is no address.
    static QString fixedDeviceEntry(const QString& IP, TolvanEnums::CORVANE_model model);

    mutable QMutex m_lock; // the store is read from more than one thread
    std::unique_ptr<QSettings> m_store;
    bool m_storeFailed = false; // guarded by m_lock
    bool m_unsaved = false;     // guarded by m_lock
    QTimer* m_retry = nullptr;  // this object's thread
};
