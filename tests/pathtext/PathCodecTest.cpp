// File names between bytes and text: stray bytes survive as escapes, valid
// UTF-8 reads as Qt reads it, and only the screen shows a stand-in.
#include "pathtext/PathCodec.h"

#include <QTest>

namespace {

QString escaped(unsigned char byte) {
    return QString(QChar(static_cast<char16_t>(0xDC00 + byte)));
}

const QString kShown = QString(QChar(0xFFFD));

} // namespace

class PathCodecTest : public QObject {
    Q_OBJECT

private slots:
    void decodesAndEncodesBack_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString jp = QStringLiteral("日本語");
        QTest::newRow("ASCII") << QByteArray("/tmp/a.txt") << QStringLiteral("/tmp/a.txt")
                               << QStringLiteral("/tmp/a.txt");
        QTest::newRow("UTF-8") << QByteArray("/tmp/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")
                               << "/tmp/" + jp << "/tmp/" + jp;
        QTest::newRow("four-byte sequence")
            << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600")
            << QString::fromUcs4(U"\U0001F600");
        // Its low surrogate lies in the escapes' range but is no escape.
        QTest::newRow("pair whose low half looks like an escape")
            << QByteArray("\xF0\x90\x82\x80") << QString::fromUcs4(U"\U00010080")
            << QString::fromUcs4(U"\U00010080");
        QTest::newRow("real U+FFFD") << QByteArray("x\xEF\xBF\xBD") << "x" + kShown << "x" + kShown;
        QTest::newRow("lone 0xFF") << QByteArray("\xFF") << escaped(0xFF) << kShown;
        QTest::newRow("Latin-1") << QByteArray("caf\xE9.txt") << "caf" + escaped(0xE9) + ".txt"
                                 << "caf" + kShown + ".txt";
        QTest::newRow("Shift_JIS") << QByteArray("\x93\xfa\x96\x7b.txt")
                                   << escaped(0x93) + escaped(0xFA) + escaped(0x96) + "{.txt"
                                   << kShown + kShown + kShown + "{.txt";
        QTest::newRow("overlong slash")
            << QByteArray("\xC0\xAF") << escaped(0xC0) + escaped(0xAF) << kShown + kShown;
        QTest::newRow("overlong three bytes")
            << QByteArray("\xE0\x80\xAF") << escaped(0xE0) + escaped(0x80) + escaped(0xAF)
            << kShown + kShown + kShown;
        QTest::newRow("encoded surrogate")
            << QByteArray("\xED\xA0\x80") << escaped(0xED) + escaped(0xA0) + escaped(0x80)
            << kShown + kShown + kShown;
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80")
            << escaped(0xF4) + escaped(0x90) + escaped(0x80) + escaped(0x80)
            << kShown + kShown + kShown + kShown;
        QTest::newRow("cut short at the end")
            << QByteArray("a\xE6\x97") << "a" + escaped(0xE6) + escaped(0x97)
            << "a" + kShown + kShown;
        QTest::newRow("cut short before ASCII")
            << QByteArray("\xE6\x97/b") << escaped(0xE6) + escaped(0x97) + "/b"
            << kShown + kShown + "/b";
        QTest::newRow("escape after a pair") << QByteArray("\xF0\x9F\x98\x80\xFF")
                                             << QString::fromUcs4(U"\U0001F600") + escaped(0xFF)
                                             << QString::fromUcs4(U"\U0001F600") + kShown;
        QTest::newRow("empty") << QByteArray() << QString() << QString();
    }

    void decodesAndEncodesBack() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PathCodec::decode(bytes), text);
        QCOMPARE(PathCodec::encode(text), bytes);
        QCOMPARE(PathCodec::displayText(text), shown);
    }

    // Every one- and two-byte name and the three- and four-byte ones around
    // each lead byte's limits: back to the same bytes, distinct names to
    // distinct texts, and valid UTF-8 (what Qt reads back unchanged) read
    // exactly as Qt reads it, and nothing else.
    void everyShortNameSurvives() {
        QList<QByteArray> names;
        for (int first = 0; first < 256; ++first) {
            names.append(QByteArray(1, static_cast<char>(first)));
            for (int second = 0; second < 256; ++second) {
                names.append(QByteArray(1, static_cast<char>(first)) + static_cast<char>(second));
            }
        }
        for (int lead = 0xE0; lead <= 0xF5; ++lead) {
            for (int second = 0x70; second < 0xD0; ++second) {
                for (const char third : {'\x80', '\xBF', 'A'}) {
                    QByteArray name;
                    name.append(static_cast<char>(lead)).append(static_cast<char>(second));
                    name.append(third);
                    names.append(name);
                    names.append(name + '\x80');
                }
            }
        }
        QSet<QString> seen;
        for (const QByteArray &bytes : std::as_const(names)) {
            const QString text = PathCodec::decode(bytes);
            QCOMPARE(PathCodec::encode(text), bytes);
            QVERIFY2(!seen.contains(text), bytes.toHex().constData());
            seen.insert(text);
            const QString qtText = QString::fromUtf8(bytes);
            const bool qtValid = qtText.toUtf8() == bytes;
            QVERIFY2((text == qtText) == qtValid, bytes.toHex().constData());
        }
    }

    // Text that no name decodes to still becomes bytes: a lone surrogate
    // other than an escape is written in its three-byte pattern.
    void encodesOtherLoneSurrogates() {
        QCOMPARE(PathCodec::encode(QString(QChar(0xD800))), QByteArray("\xED\xA0\x80"));
        QCOMPARE(PathCodec::encode(QString(QChar(0xDC7F))), QByteArray("\xED\xB1\xBF"));
        QCOMPARE(PathCodec::displayText(QString(QChar(0xD800))), QString(QChar(0xD800)));
    }
};

QTEST_APPLESS_MAIN(PathCodecTest)
#include "PathCodecTest.moc"
