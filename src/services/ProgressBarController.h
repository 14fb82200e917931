#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

// The one shared progress value (a fraction 0..1) and its description, shown
// by the generic dialog's progress bar.
//
// Thread use: the object lives on the GUI thread, where its signals are
// emitted. Setters called from another thread are posted there and take
// effect in the order of the calls; post() carries a whole sequence as one
// unit. Getters may be called from any thread and give the value the GUI
// thread has applied so far.
class ProgressBarController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ getProgress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString description READ getDescription WRITE setDescription NOTIFY descriptionChanged)

public:
    static ProgressBarController* singleton();
    explicit ProgressBarController(QObject* parent = nullptr);

    // Runs sequence with this object on its own thread: at once when called
    // there, otherwise queued behind every earlier call of the calling thread.
    void post(std::function<void(ProgressBarController*)> sequence);

public slots:
    double getProgress() const;
    // Signals only when the value differs (a NaN on either side differs).
    void setProgress(const double& value);
    QString getDescription() const;
    // Signals only when the text differs.
    void setDescription(const QString& text);
    // 0.0 and "", each signalled only when it changes.
    void reset();

signals:
    void progressChanged();
    void descriptionChanged();

private:
    bool postIfForeignThread(std::function<void()> call);

    mutable QMutex m_lock;
    double m_progress = 0.0;
    QString m_description;
};
