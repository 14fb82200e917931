#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder for the life of
// the object and switches QStandardPaths to test mode, so no test reads or
// writes a real user's settings or libraries. Create it before any object that
// resolves a standard location; the previous environment is restored on
// destruction.
class TestHome
{
public:
    TestHome();
    ~TestHome();

    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
    QList<QByteArray> m_unset;
};
