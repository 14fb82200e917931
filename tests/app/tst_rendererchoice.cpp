// The renderer the program chooses: the software renderer where OpenGL is
// rasterised on the CPU or missing, the OpenGL renderer on real OpenGL, and
// whatever the environment or the arguments name when they name one.

#include "RendererChoice.h"

#include <QtTest>

class tst_RendererChoice : public QObject
{
    Q_OBJECT

private slots:
    void preferredForTheGlRenderer_data()
    {
        QTest::addColumn<QByteArray>("glRenderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("swrast, upper case") << QByteArray("Mesa SWRAST") << true;
        QTest::newRow("no OpenGL") << QByteArray() << true;
        QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("AMD") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)") << false;
        QTest::newRow("virgl") << QByteArray("virgl (Mesa)") << false;
    }
    void preferredForTheGlRenderer()
    {
        QFETCH(QByteArray, glRenderer);
        QFETCH(bool, software);
        QCOMPARE(RendererChoice::preferredFor(glRenderer) == RendererChoice::Renderer::Software, software);
    }

    void theEnvironmentOrArgumentsDecide_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fromOutside");
        QTest::newRow("nothing") << QByteArray() << QByteArray() << QStringList { "tessara" } << false;
        QTest::newRow("QT_QUICK_BACKEND=software") << QByteArray("QT_QUICK_BACKEND") << QByteArray("software")
                                                   << QStringList { "tessara" } << true;
        QTest::newRow("QT_QUICK_BACKEND=opengl") << QByteArray("QT_QUICK_BACKEND") << QByteArray("opengl")
                                                 << QStringList { "tessara" } << true;
        QTest::newRow("QT_QUICK_BACKEND empty") << QByteArray("QT_QUICK_BACKEND") << QByteArray()
                                                << QStringList { "tessara" } << false;
        QTest::newRow("QMLSCENE_DEVICE") << QByteArray("QMLSCENE_DEVICE") << QByteArray("software")
                                         << QStringList { "tessara" } << true;
        QTest::newRow("--device=") << QByteArray() << QByteArray() << QStringList { "tessara", "--device=software" }
                                   << true;
    }
    void theEnvironmentOrArgumentsDecide()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QStringList, arguments);
        QFETCH(bool, fromOutside);
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QMLSCENE_DEVICE");
        if (!variable.isEmpty())
            qputenv(variable.constData(), value);
        QCOMPARE(RendererChoice::requestedFromOutside(arguments), fromOutside);
        qunsetenv(variable.constData());
    }
};

QTEST_GUILESS_MAIN(tst_RendererChoice)
#include "tst_rendererchoice.moc"
