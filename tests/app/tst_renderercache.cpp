// The renderer probe's answer kept between starts: taken while nothing it
// depends on has changed, refused once a driver file, the display or the
// environment that steers OpenGL changes, and refused from a file that is
// damaged in any way.

#include "RendererCache.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets a file's time of change, a whole second away from what it was.
bool shiftTime(const QString& path)
{
    // The word struct is needed because stat is also the name of a function.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    // Only the seconds of the modification time move: 100.25 s becomes 99.25 s. A whole second
    // shows even where a file system keeps no fractions, and the access time is put back as it
    // was.
    const timespec times[2] = { status.st_atim, { status.st_mtim.tv_sec - 1, status.st_mtim.tv_nsec } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// WriteOnly empties an existing file first and keeps it the same file on disk. Writing no bytes to
// an opened file counts as success (0 == 0), which is how the empty socket files are made.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array, so callers must check for content
// they expect.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Builds a small copy of what the probe depends on: a driver folder, a library folder, display
// sockets and environment variables. A test writes a cache file against that state, changes one
// thing and reads it back. Environment variables belong to the whole process, so init sets them up
// and cleanup clears up after every data row.
class tst_RendererCache : public QObject
{
    Q_OBJECT

private:
    // One folder serves all rows, so files made by an earlier row stay in it. That does no harm,
    // as each row writes its cache after init and only changes made after that count.
    QTemporaryDir m_dir;
    QString m_driver;   // a driver module, in a folder of its own
    QString m_library;  // a library beside others
    QString m_socket;   // the display server's socket
    // The paths handed over as the libraries the probe loaded, in the file system's encoding.
    QList<QByteArray> m_libraries;
    const QStringList m_arguments { QStringLiteral("tessara") };
    const QByteArray m_llvmpipe = QByteArrayLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");

    // init does not make the folder "cache", so the first write has to create it.
    QString cachePath() const { return m_dir.filePath(QStringLiteral("cache/renderer-probe")); }

private slots:
    // Runs before every data row, not once for the class, and puts back what the row before may
    // have altered or removed.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("dri")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("lib")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("run")));
        m_driver = m_dir.filePath(QStringLiteral("dri/swrast_dri.so"));
        m_library = m_dir.filePath(QStringLiteral("lib/libGLX_mesa.so.0"));
        m_socket = m_dir.filePath(QStringLiteral("run/wayland-0"));
        // Restores the original contents, and brings the driver back after the row that removes
        // it.
        QVERIFY(writeFile(m_driver, "driver module"));
        QVERIFY(writeFile(m_library, "dispatch library"));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("lib/libz.so.1")), "another library"));
        QVERIFY(writeFile(m_socket, ""));
        m_libraries = { QFile::encodeName(m_library), QFile::encodeName(m_driver) };
        // The environment a desktop session gives, the display being the
        // socket above.
        const QByteArray variables[] = { "XDG_SESSION_TYPE", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                                         "MESA_LOADER_DRIVER_OVERRIDE", "QT_XCB_GL_INTEGRATION", "QT_QPA_PLATFORM",
                                         "LIBGL_DRIVERS_PATH", "__GLX_VENDOR_LIBRARY_NAME" };
        // Whatever the machine running the test has set must not reach the cache, or the expected
        // lines would differ from one machine to the next.
        for (const QByteArray& name : variables)
            qunsetenv(name.constData());
        // The display is named by its full path, which points the cache at this folder. The socket
        // is an ordinary empty file, as nothing connects to it.
        qputenv("WAYLAND_DISPLAY", QFile::encodeName(m_socket));
        // An X server beside it (as XWayland is), its socket named by path.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("run/X0")), ""));
        // Gives something like /tmp/x/run/X0:0, the path of the socket followed by the display
        // number.
        qputenv("DISPLAY", QFile::encodeName(m_dir.filePath(QStringLiteral("run/X0"))) + ":0");
        // The result is ignored, since before the first row there is no file to remove.
        QFile::remove(cachePath());
    }

    // Runs after failed rows as well, so a variable set by a row cannot leak past it.
    void cleanup()
    {
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("DISPLAY");
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        qunsetenv("GALLIUM_DRIVER");
        qunsetenv("HOME_OF_SOMETHING_ELSE");
    }

    // What is kept holds until something it depends on changes; what
    // does not steer OpenGL changes nothing.
    void keptUntilSomethingChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("kept");
        // What the refusal names: the kept line that no longer holds and the
        // line made now in its place.
        QTest::addColumn<QString>("stale");
        const QByteArray amd = QByteArrayLiteral("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)");
        // The identity is matched loosely, as digits, dots, dashes and spaces, because its numbers
        // differ on each run. Only the kind of line and the path are fixed.
        const QString driver = QStringLiteral("library [-0-9. ]+ /.*/dri/swrast_dri\\.so");
        const QString library = QStringLiteral("library [-0-9. ]+ /.*/lib/libGLX_mesa\\.so\\.0");
        // Builds the full pattern for the reason, anchored at both ends so that extra text fails.
        // For a changed variable it gives "^kept: environment DISPLAY=...; now: environment
        // DISPLAY=:0$".
        const auto both = [](const QString& kept, const QString& now) {
            return QStringLiteral("^kept: ") + kept + QStringLiteral("; now: ") + now + QLatin1Char('$');
        };
        QTest::newRow("nothing") << QString() << m_llvmpipe << true << QString();
        // An empty answer is an answer too: read must return true and hand it back, not take it
        // for a missing one.
        QTest::newRow("nothing, no OpenGL") << QString() << QByteArray() << true << QString();
        QTest::newRow("nothing, real OpenGL") << QString() << amd << true << QString();
        QTest::newRow("an unrelated variable") << "unrelated variable" << m_llvmpipe << true << QString();
        QTest::newRow("an unrelated argument") << "unrelated argument" << m_llvmpipe << true << QString();
        // Both halves use the same pattern, since the line names the same file before and after
        // and only its numbers differ.
        QTest::newRow("the driver's time") << "driver time" << m_llvmpipe << false << both(driver, driver);
        QTest::newRow("the driver's size") << "driver size" << m_llvmpipe << false << both(driver, driver);
        QTest::newRow("the driver replaced alike") << "driver replaced" << m_llvmpipe << false << both(driver, driver);
        // A file that is gone has a dash in each of its four identity fields, while its path is
        // still named.
        QTest::newRow("the driver removed") << "driver removed" << amd << false
                                            << both(driver, QStringLiteral("library - - - - /.*/dri/swrast_dri\\.so"));
        // The new driver is not among the listed libraries. It is noticed through the line for the
        // folder that holds the listed one.
        QTest::newRow("a driver added beside it") << "driver added" << amd << false
                                                  << both(QStringLiteral("folder [0-9. ]+ /.*/dri"),
                                                          QStringLiteral("folder [0-9. ]+ /.*/dri"));
        QTest::newRow("a library replaced") << "library replaced" << m_llvmpipe << false << both(library, library);
        const QString wayland = QStringLiteral("display [0-9. ]+ /.*/run/wayland-0");
        QTest::newRow("the display server restarted") << "socket replaced" << amd << false << both(wayland, wayland);
        QTest::newRow("the X server restarted") << "X socket replaced" << amd << false
                                                << both(QStringLiteral("display [0-9. ]+ /.*/run/X0"),
                                                        QStringLiteral("display [0-9. ]+ /.*/run/X0"));
        QTest::newRow("another display") << "WAYLAND_DISPLAY" << amd << false
                                         << both(QStringLiteral("environment WAYLAND_DISPLAY=/.*/run/wayland-0"),
                                                 QStringLiteral("environment WAYLAND_DISPLAY=wayland-1"));
        QTest::newRow("an X display") << "DISPLAY" << amd << false
                                      << both(QStringLiteral("environment DISPLAY=/.*/run/X0:0"),
                                              QStringLiteral("environment DISPLAY=:0"));
        // These rows use the variable's own name as the change, which the last branch of the test
        // sets to 1. init has unset them, so the kept line is the bare name and the new one ends
        // in "=1".
        for (const char* name : { "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE",
                                  "QT_XCB_GL_INTEGRATION" }) {
            QTest::newRow(name) << name << (qstrcmp(name, "GALLIUM_DRIVER") == 0 ? m_llvmpipe : amd) << false
                                << both(QStringLiteral("environment ") + QLatin1String(name),
                                        QStringLiteral("environment ") + QLatin1String(name) + QStringLiteral("=1"));
        }
        // The kept file has no line for this argument, so the reason says "(none)" in its place.
        // The brackets are escaped because they are matched as text.
        QTest::newRow("-platform") << "platform argument" << amd << false
                                   << both(QStringLiteral("\\(none\\)"), QStringLiteral("argument -platform wayland"));
    }
    void keptUntilSomethingChanges()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, answer);
        QFETCH(bool, kept);
        QFETCH(QString, stale);
        // Written before the change, with the unchanged arguments, so whatever differs below was
        // done after the answer was kept.
        QVERIFY(RendererCache::write(cachePath(), answer, m_libraries, m_arguments));
        QStringList arguments = m_arguments;
        if (change == QLatin1String("unrelated variable")) {
            // A variable that OpenGL does not read, so the answer has to survive it. cleanup
            // unsets it.
            qputenv("HOME_OF_SOMETHING_ELSE", "1");
        } else if (change == QLatin1String("unrelated argument")) {
            arguments << QStringLiteral("--verbose");
        } else if (change == QLatin1String("driver time")) {
            QVERIFY(shiftTime(m_driver));
        } else if (change == QLatin1String("driver size")) {
            // Appending one byte raises the size by 1. The file object closes at the end of this
            // branch, so the byte is on disk before the cache is read.
            QFile file(m_driver);
            QVERIFY(file.open(QIODevice::Append));
            file.write("x");
        } else if (change == QLatin1String("driver replaced") || change == QLatin1String("library replaced")) {
            // Same bytes, same time: a package manager's rename over it.
            const QString path = change == QLatin1String("driver replaced") ? m_driver : m_library;
            // The copy is made in the same folder, so the rename stays within one file system and
            // replaces the file in one step.
            const QString fresh = path + QStringLiteral(".new");
            QVERIFY(QFile::copy(path, fresh));
            struct stat status {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
            const timespec times[2] = { status.st_atim, status.st_mtim };
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(fresh).constData(), times, 0) == 0);
            // Size, contents and modification time all match now; what differs is the file itself,
            // with an inode number of its own. POSIX rename is called directly because
            // QFile::rename refuses to replace an existing file.
            QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0);
        } else if (change == QLatin1String("driver removed")) {
            // This changes the driver's folder as well, yet the reason is expected to name the
            // library line.
            QVERIFY(QFile::remove(m_driver));
        } else if (change == QLatin1String("driver added")) {
            QVERIFY(writeFile(m_dir.filePath(QStringLiteral("dri/radeonsi_dri.so")), "another driver"));
            // Its folder's time may not move within the clock's step.
            QVERIFY(shiftTime(m_dir.filePath(QStringLiteral("dri"))));
        } else if (change == QLatin1String("socket replaced")) {
            QVERIFY(QFile::remove(m_socket));
            // A file system may hand a freed inode number straight to the next file. This extra
            // file can take it up, so the new socket does not look like the old one.
            QVERIFY(writeFile(m_dir.filePath(QStringLiteral("run/other")), ""));
            QVERIFY(writeFile(m_socket, ""));
        } else if (change == QLatin1String("X socket replaced")) {
            const QString socket = m_dir.filePath(QStringLiteral("run/X0"));
            QVERIFY(QFile::remove(socket));
            QVERIFY(writeFile(m_dir.filePath(QStringLiteral("run/other")), ""));
            QVERIFY(writeFile(socket, ""));
        } else if (change == QLatin1String("WAYLAND_DISPLAY")) {
            qputenv("WAYLAND_DISPLAY", "wayland-1");
        } else if (change == QLatin1String("DISPLAY")) {
            qputenv("DISPLAY", ":0");
        } else if (change == QLatin1String("platform argument")) {
            arguments << QStringLiteral("-platform") << QStringLiteral("wayland");
        } else if (!change.isEmpty()) {
            // Any change not named above is taken to be a variable's name, so a misspelt one would
            // set a useless variable and the row would fail as still kept.
            qputenv(change.toLatin1().constData(), "1");
        }
        // A marker no row uses as an answer. It shows whether read wrote to its output, which an
        // empty start could not when the answer itself is empty.
        QByteArray taken = "unset";
        QByteArray why;
        QCOMPARE(RendererCache::read(cachePath(), arguments, &taken, &why), kept);
        // On a refusal the caller's value must be left as it was.
        QCOMPARE(taken, kept ? answer : QByteArray("unset"));
        if (kept)
            QCOMPARE(why, QByteArray());
        else
            QVERIFY2(QRegularExpression(stale).match(QString::fromLocal8Bit(why)).hasMatch(), why.constData());
        // cleanup does not unset these two. If a check above ends the row early, init still clears
        // them before the next one.
        qunsetenv("MESA_LOADER_DRIVER_OVERRIDE");
        qunsetenv("QT_XCB_GL_INTEGRATION");
    }

    // A file that is not, byte for byte, what would be written now gives no
    // answer, whatever happened to it.
    void damagedFileGivesNoAnswer_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("kept");
        // The undamaged file must be accepted; without this row, a read that refuses everything
        // would pass all the others.
        QTest::newRow("none") << QString() << true;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("empty") << "empty" << false;
        QTest::newRow("cut in half") << "half" << false;
        QTest::newRow("last line break gone") << "chop" << false;
        QTest::newRow("another layout") << "header" << false;
        QTest::newRow("answer line gone") << "no answer" << false;
        QTest::newRow("a library left out") << "drop library" << false;
        QTest::newRow("a library's identity altered") << "identity" << false;
        QTest::newRow("a library line cut short") << "short library" << false;
        QTest::newRow("random bytes") << "random" << false;
        QTest::newRow("a line added") << "added" << false;
        QTest::newRow("larger than the limit") << "large" << false;
    }
    void damagedFileGivesNoAnswer()
    {
        QFETCH(QString, damage);
        QFETCH(bool, kept);
        QVERIFY(RendererCache::write(cachePath(), m_llvmpipe, m_libraries, m_arguments));
        QByteArray bytes = readFile(cachePath());
        // The edits below need a library line to work on, and an indexOf of -1 would send them to
        // the wrong place.
        QVERIFY(bytes.contains("\nlibrary "));
        // The search includes the line break before the word, so only the start of a line matches;
        // adding 1 steps over that break.
        const int library = bytes.indexOf("\nlibrary ") + 1;
        // The index of the break that ends the line. Dropping the line removes libraryEnd -
        // library + 1 bytes, break included, while cutting it short replaces only the text before
        // it.
        const int libraryEnd = bytes.indexOf('\n', library);
        // Each branch makes one kind of damage and no match leaves the bytes alone. The altered
        // identity puts a 9 in front of its first number, so 25 would become 925. The random bytes
        // are given with a length because they begin with a zero byte, which would otherwise end
        // the string at once.
        if (damage == QLatin1String("empty"))
            bytes.clear();
        else if (damage == QLatin1String("half"))
            bytes.truncate(bytes.size() / 2);
        else if (damage == QLatin1String("chop"))
            bytes.chop(1);
        else if (damage == QLatin1String("header"))
            bytes.replace(0, bytes.indexOf('\n'), "Tessara renderer probe 2");
        else if (damage == QLatin1String("no answer"))
            bytes.remove(bytes.indexOf("answer "), bytes.indexOf('\n', bytes.indexOf("answer ")) - bytes.indexOf("answer ") + 1);
        else if (damage == QLatin1String("drop library"))
            bytes.remove(library, libraryEnd - library + 1);
        else if (damage == QLatin1String("identity"))
            bytes.insert(library + int(qstrlen("library ")), '9');
        else if (damage == QLatin1String("short library"))
            bytes.replace(library, libraryEnd - library, "library 1 2");
        else if (damage == QLatin1String("random"))
            bytes = QByteArray("\x00\xff\x13\x8a\x01junk\x02\x7f\nmore\xfe\xfd\n", 17);
        else if (damage == QLatin1String("added"))
            bytes += "library - - - - /nonexistent/libGL.so.1\n";
        else if (damage == QLatin1String("large")) {
            // Well formed, but more libraries than any probe loads.
            QList<QByteArray> many = m_libraries;
            // The paths alone come to 44,890 bytes: 2000 times the 19 fixed characters, and 6,890
            // digits.
            for (int i = 0; i < 2000; ++i)
                many << "/nonexistent/lib" + QByteArray::number(i) + ".so";
            // Made by the cache's own code, so the text is well formed and its size is what should
            // get it refused.
            bytes = RendererCache::contents(m_llvmpipe, many, m_arguments);
        }
        if (damage == QLatin1String("missing"))
            QVERIFY(QFile::remove(cachePath()));
        else
            QVERIFY(writeFile(cachePath(), bytes));
        if (damage == QLatin1String("large"))
            QVERIFY(bytes.size() > RendererCache::sizeLimit);
        QByteArray taken = "unset";
        QByteArray why;
        QCOMPARE(RendererCache::read(cachePath(), m_arguments, &taken, &why), kept);
        QCOMPARE(taken, kept ? m_llvmpipe : QByteArray("unset"));
        // A refused file says why, on one line; no file is nothing to tell.
        QCOMPARE(why.isEmpty(), kept || damage == QLatin1String("missing"));
        QVERIFY(!why.contains('\n'));
    }

    // Forgetting leaves no answer; a folder that cannot be written keeps none.
    void forgetAndUnwritable()
    {
        QVERIFY(RendererCache::write(cachePath(), m_llvmpipe, m_libraries, m_arguments));
        QVERIFY(RendererCache::forget(cachePath()));
        QVERIFY(!QFile::exists(cachePath()));
        // A second call finds no file and must still report success, as the wanted state is
        // already there.
        QVERIFY(RendererCache::forget(cachePath()));
        QByteArray taken;
        // The reason may be left out of the call by a caller that does not need it.
        QVERIFY(!RendererCache::read(cachePath(), m_arguments, &taken));
        // An ordinary file is put where the folder would have to be. Taking away write permission
        // would not do, since a test run as root could write anyway.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("file")), "not a folder"));
        QVERIFY(!RendererCache::write(m_dir.filePath(QStringLiteral("file/renderer-probe")), m_llvmpipe, m_libraries,
                                      m_arguments));
    }
};

QTEST_GUILESS_MAIN(tst_RendererCache)
#include "tst_renderercache.moc"
