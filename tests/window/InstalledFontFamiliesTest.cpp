// Which of the wanted font families the controls name: the installed ones,
// in the wanted order, or all of them where none is installed.
#include "window/InstalledFontFamilies.h"

#include <QTest>

namespace {
// The first name is spelt in full-width letters, so as a string it differs from "MS Gothic" and
// needs its own entry.
const QStringList kWanted{"ＭＳ ゴシック", "MS Gothic", "IPAGothic"};
}

class InstalledFontFamiliesTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheInstalledOnesInOrder_data();
    void keepsTheInstalledOnesInOrder();
};

void InstalledFontFamiliesTest::keepsTheInstalledOnesInOrder_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("only the stand-in")
        << QStringList{"IPAGothic", "DejaVu Sans"} << QStringList{"IPAGothic"};
    // The installed list has IPAGothic first, yet MS Gothic is expected first: the order comes
    // from kWanted, not from the installed list.
    QTest::newRow("the second and the stand-in")
        << QStringList{"IPAGothic", "MS Gothic"} << QStringList{"MS Gothic", "IPAGothic"};
    QTest::newRow("the first alone")
        << QStringList{"ＭＳ ゴシック"} << QStringList{"ＭＳ ゴシック"};
    QTest::newRow("all three") << kWanted << kWanted;
    // DejaVu Sans matches no wanted name, and the result is then the three wanted names rather
    // than an empty list.
    QTest::newRow("none: the whole list, for the toolkit's fallback")
        << QStringList{"DejaVu Sans"} << kWanted;
}

void InstalledFontFamiliesTest::keepsTheInstalledOnesInOrder() {
    QFETCH(QStringList, installed);
    QFETCH(QStringList, named);
    QCOMPARE(installedFontFamilies(kWanted, installed), named);
}

// The installed names are passed in as a plain list, so no application object is needed.
QTEST_APPLESS_MAIN(InstalledFontFamiliesTest)
#include "InstalledFontFamiliesTest.moc"
