#pragma once

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cstdio>

// Runs a test object twice: under the C locale and under German, whose
// decimal separator is a comma, so every text the tables pin is shown not to
// depend on the user's locale. The process locale follows where the system
// has it (LC_ALL may name it in the test's environment); Qt's default locale
// is set either way, which is what locale-aware number formatting reads.
inline int runUnderLocales(QObject &test, int argc, char **argv)
{
    QLocale::setDefault(QLocale::c());
    int failures = QTest::qExec(&test, argc, argv);

    const bool systemHasIt = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::printf("*** again under the German locale (process locale %s)\n",
                systemHasIt ? "de_DE.UTF-8" : "not installed, Qt default only");
    if (QLocale().decimalPoint() != QLatin1Char(',')) {
        std::printf("FAIL: the German locale is not in effect\n");
        return failures + 1;
    }
    failures += QTest::qExec(&test, argc, argv);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    return failures;
}

// QTEST_MAIN with the two runs.
#define TESSARA_LOCALE_TEST_MAIN(TestObject)                  \
    int main(int argc, char **argv)                           \
    {                                                         \
        QCoreApplication app(argc, argv);                     \
        TestObject test;                                      \
        return runUnderLocales(test, argc, argv);             \
    }
