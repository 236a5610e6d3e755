// Which entries of a dropped text/uri-list are local files, and their paths
// byte for byte.
#include "pathtext/UriList.h"
#include "pathtext/PathCodec.h"

#include <QTest>

namespace {

// Stands for this computer's name, so that host comparisons give the same result on every machine.
const QString kHost = QStringLiteral("deskhost");

QStringList pathsOf(const QByteArray &list, const QString &host = kHost) {
    QStringList paths;
    for (const auto &path : UriList::localFilePaths(list, host)) {
        paths.append(QString::fromStdU16String(path));
    }
    return paths;
}

// Gives the expected text for names that are not valid UTF-8, which no string literal spells
// plainly: a stray byte becomes a lone surrogate, 0xFF for instance U+DCFF.
QString fromBytes(const QByteArray &bytes) {
    return PathCodec::decode(bytes);
}

} // namespace

// Tests both directions between paths and file URIs. Lists of bytes go through
// UriList::localFilePaths, mostly by way of pathsOf, and must give exact paths in list order,
// while refused entries vanish without harm to their neighbours. In the other direction fileUri
// makes a URI that the same parser has to read back to the same path, or gives an empty result for
// a path that it cannot carry.
class UriListTest : public QObject {
    Q_OBJECT

private slots:
    void localFilePaths_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("CR LF lines, in order")
            << QByteArray("file:///w/b.txt\r\nfile:///w/a.txt\r\n")
            << QStringList{"/w/b.txt", "/w/a.txt"};
        QTest::newRow("LF lines, no final end")
            << QByteArray("file:///w/b\nfile:///w/a") << QStringList{"/w/b", "/w/a"};
        QTest::newRow("comments and blank lines")
            << QByteArray("# from the desktop\r\n\r\nfile:///w/a\r\n  \r\n#file:///w/b\r\n")
            << QStringList{"/w/a"};
        // Escapes are decoded once, after the URI has been split: %23 becomes a plain # in the
        // name and starts no fragment, and %25 becomes a percent sign that begins no new escape.
        QTest::newRow("percent escapes to bytes")
            << QByteArray("file:///w/a%20b%25%23.txt\r\nfile:///w/%E6%97%A5")
            << QStringList{"/w/a b%#.txt", "/w/" + QStringLiteral("日")};
        QTest::newRow("byte that is not UTF-8")
            << QByteArray("file:///w/x%FF.txt") << QStringList{fromBytes("/w/x\xFF.txt")};
        // Two names that differ in one invalid byte must not fall together into one replacement
        // character. The rows also mix upper and lower case hex digits.
        QTest::newRow("\\xfe and \\xff stay apart")
            << QByteArray("file:///w/x%FE.txt\nfile:///w/x%ff.txt")
            << QStringList{fromBytes("/w/x\xFE.txt"), fromBytes("/w/x\xFF.txt")};
        QTest::newRow("raw bytes as they stand")
            << QByteArray("file:///w/caf\xE9") << QStringList{fromBytes("/w/caf\xE9")};
        QTest::newRow("localhost, this host, any case")
            << QByteArray("file://localhost/w/a\nFILE://LocalHost/w/b\nfile://DeskHost/w/c")
            << QStringList{"/w/a", "/w/b", "/w/c"};
        QTest::newRow("single-slash form") << QByteArray("file:/w/a") << QStringList{"/w/a"};
        QTest::newRow("another host is not local")
            << QByteArray("file://otherhost/w/a\nfile:///w/b") << QStringList{"/w/b"};
        QTest::newRow("other schemes")
            << QByteArray("http://deskhost/w/a\nsmb://h/s\nfilex:///a") << QStringList{};
        QTest::newRow("relative path") << QByteArray("file:w/a\nfile:") << QStringList{};
        QTest::newRow("host without a path")
            << QByteArray("file://\nfile://localhost") << QStringList{};
        // The three refused forms are a percent sign with nothing after it, with one digit, and
        // with a character that is no hex digit.
        QTest::newRow("bad escapes")
            << QByteArray("file:///w/a%\nfile:///w/a%4\nfile:///w/a%G0\nfile:///w/ok")
            << QStringList{"/w/ok"};
        // A decoded NUL would cut the path short in a system call, and a decoded slash would turn
        // part of a name into a folder, so the whole entry is refused.
        QTest::newRow("escaped NUL or slash")
            << QByteArray("file:///w/a%00b\nfile:///w/a%2Fb\nfile:///w/a%2fb") << QStringList{};
        // The length is given because the bytes hold a NUL, where a plain literal would end: 11 +
        // 1 + 1 + 1 + 11 = 25.
        QTest::newRow("raw NUL") << QByteArray("file:///w/a\0b\nfile:///w/c", 25)
                                 << QStringList{"/w/c"};
        // A CR alone ends no line, so the first two URIs count as a single entry with a control
        // character inside. A tab within a path is refused too, while the one after ok is trimmed
        // as blank space at the line's end.
        QTest::newRow("raw control characters")
            << QByteArray("file:///w/a\rfile:///w/b\r\nfile:///w/c\x14\nfile:///w/d\x7F\n"
                          "file:///w/e\tf\nfile:///w/ok\t\r\n")
            << QStringList{"/w/ok"};
        QTest::newRow("fragment") << QByteArray("file:///w/a#frag") << QStringList{};
        // Unlike a NUL inside an entry, one as the last byte of the data is dropped, so /w/b is
        // kept.
        QTest::newRow("a NUL that ends the data")
            << QByteArray("file:///w/a\r\nfile:///w/b\0", 25) << QStringList{"/w/a", "/w/b"};
        QTest::newRow("no URIs at all") << QByteArray("plain words\n") << QStringList{};
    }

    void localFilePaths() {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, paths);
        QCOMPARE(pathsOf(list), paths);
    }

    // Every entry that is skipped, and only those, is told as it reads, in
    // list order; comments and blank lines are no entries.
    void skippedEntriesAreTold() {
        // The explicit 116 counts every byte of the list, since it has a NUL in its fifth entry.
        // Left out, the list would end there and ok2 would never be read.
        const QByteArray list("# comment\r\nhttp://example.org/a\r\nfile:///w/ok\r\n\r\n"
                              "file://otherhost/w/b\r\nfile:///w/%ZZ\r\nfile:///w/c\0d\r\n"
                              "file:///w/ok2\r\n",
                              116);
        std::vector<std::u16string> skipped;
        const auto paths = UriList::localFilePaths(list, kHost, skipped);
        QCOMPARE(paths, (std::vector<std::u16string>{u"/w/ok", u"/w/ok2"}));
        // The malformed escape and the NUL are reported undecoded. The last string needs its
        // length of 13 to reach past the NUL.
        QCOMPARE(skipped, (std::vector<std::u16string>{u"http://example.org/a",
                                                       u"file://otherhost/w/b", u"file:///w/%ZZ",
                                                       std::u16string(u"file:///w/c\0d", 13)}));
    }

    // The plain bytes of a path are taken several at a time: a byte that
    // needs more than a copy counts wherever it lies among them.
    void specialByteAtEveryPlace_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("paths");
        // A null inPath marks a kind that makes the parser refuse the URI. It is tested with
        // isNull, not isEmpty, so the marker is not confused with an empty piece of path.
        const struct {
            const char *name;
            QByteArray inUri;
            QString inPath; // null: the URI is refused
        } kinds[] = {
            {"escape", "%41", QStringLiteral("A")},
            {"escaped UTF-8", "%C3%A9", QStringLiteral("é")},
            {"raw UTF-8", "\xC3\xA9", QStringLiteral("é")},
            {"raw byte that is not UTF-8", "\xFF", fromBytes("\xFF")},
            {"fragment", "#", QString()},
            {"control character", "\x01", QString()},
            {"DEL", "\x7F", QString()},
            {"escaped slash", "%2F", QString()},
        };
        for (const auto &kind : kinds) {
            // Every place in two blocks of sixteen.
            for (int before = 0; before <= 33; ++before) {
                // The leading slash shifts the special byte by one: with 0 to 33 letters before
                // it, it lies at offsets 1 to 34 of the path.
                const QByteArray head = "/" + QByteArray(before, 'a');
                // Plain bytes after the special one show that copying resumes at the right place.
                const QByteArray tail(9, 'b');
                const QStringList expected =
                    kind.inPath.isNull() ? QStringList{}
                                         : QStringList{QString::fromLatin1(head) + kind.inPath +
                                                       QString::fromLatin1(tail)};
                QTest::addRow("%s after %d bytes", kind.name, before)
                    << "file://" + head + kind.inUri + tail << expected;
            }
        }
    }

    void specialByteAtEveryPlace() {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, paths);
        QCOMPARE(pathsOf(list), paths);
    }

    // A path longer than any the system takes is skipped like a malformed
    // URI, counted in its decoded bytes; a line of megabytes is no row.
    void longestPath_data() {
        QTest::addColumn<QByteArray>("uri");
        QTest::addColumn<bool>("taken");
        const qsizetype longest = UriList::kLongestPath;
        QTest::newRow("longest") << "file:///" + QByteArray(longest - 1, 'a') << true;
        QTest::newRow("one byte longer") << "file:///" + QByteArray(longest, 'a') << false;
        // The URI is about three times as long as the limit, but every %41 counts as the one byte
        // it decodes to.
        QTest::newRow("longest in escapes")
            << "file:///" + QByteArray("%41").repeated(longest - 1) << true;
        QTest::newRow("one escape longer")
            << "file:///" + QByteArray("%41").repeated(longest) << false;
        // Reaches the limit exactly only if the limit is odd, as 1 + 2 * 2047 = 4095 would be.
        // With an even one the path falls a byte short and the size comparison in longestPath
        // fails.
        QTest::newRow("longest in two-byte characters")
            << "file:///" + QByteArray("\xC3\xA9").repeated((longest - 1) / 2) << true;
        QTest::newRow("8 MiB") << "file:///" + QByteArray(8 << 20, 'a') << false;
    }

    void longestPath() {
        QFETCH(QByteArray, uri);
        QFETCH(bool, taken);
        // The second entry shows that refusing an overlong path costs that line alone and that
        // reading goes on behind it.
        const auto paths = UriList::localFilePaths(uri + "\r\nfile:///w/next\r\n", kHost);
        QCOMPARE(paths.size(), taken ? 2U : 1U);
        QVERIFY(paths.back() == u"/w/next");
        if (taken) {
            // Encoded back to bytes first, because the text's own size counts UTF-16 units, about
            // half as many for the two-byte characters.
            QCOMPARE(PathCodec::encode(QStringView(paths.front())).size(), UriList::kLongestPath);
        }
    }

    void unknownHostNameMatchesNoHost() {
        // With the host's name unknown, a URI that names a host is not taken as local, whereas one
        // with an empty host still is.
        QCOMPARE(pathsOf("file://deskhost/w/a\nfile:///w/b", QString()), QStringList{"/w/b"});
    }

    void fileUriReadsBack_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("/w/a.txt");
        QTest::newRow("root") << QStringLiteral("/");
        QTest::newRow("reserved characters") << QStringLiteral("/w/a b%#?;=&+:@!'()*,$[]\\.txt");
        // Line ends have to be escaped in the URI: raw ones would split it into two entries when
        // it is read back.
        QTest::newRow("control characters") << QStringLiteral("/w/a\r\nb\tc");
        QTest::newRow("Japanese") << QStringLiteral("/w/日本語.txt");
        QTest::newRow("escaped bytes") << fromBytes("/w/\x93\xfa\x96\x7b\xFF");
        // A path put straight after "file:" would read as host w with path /a. The empty host has
        // to be written out to keep both slashes.
        QTest::newRow("leading double slash") << QStringLiteral("//w/a");
    }

    void fileUriReadsBack() {
        QFETCH(QString, path);
        const QByteArray uri = UriList::fileUri(path.toStdU16String());
        QVERIFY(uri.startsWith("file:///"));
        QCOMPARE(pathsOf(uri + "\r\n"), QStringList{path});
    }

    void fileUriRefusesWhatNoUriCarries_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("relative") << QStringLiteral("w/a");
        QTest::newRow("empty") << QString();
        QTest::newRow("NUL") << QString::fromUtf16(u"/w/a\0b", 6);
        // Unlike the surrogates that stand for stray bytes in the round trip above, this one
        // stands for no byte of a file name, so there is nothing to write.
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"/w/\xD800", 4);
        // The slash makes it one byte more than the limit that localFilePaths keeps, so a URI that
        // the parser would refuse is not made either.
        QTest::newRow("longer than any path") << "/" + QString(UriList::kLongestPath, 'a');
    }

    void fileUriRefusesWhatNoUriCarries() {
        QFETCH(QString, path);
        QVERIFY(UriList::fileUri(path.toStdU16String()).isEmpty());
    }
};

QTEST_APPLESS_MAIN(UriListTest)
#include "UriListTest.moc"
