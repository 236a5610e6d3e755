// The files a file manager put on the clipboard: the bytes that real file
// managers offer, and the line ends, final NULs and actions of their lists.
#include "pathtext/CopiedFiles.h"
#include "ClipboardBytes.h"
#include "pathtext/UriList.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Handed to the parser as this computer's name, so that the results do not depend on the machine
// that runs the test.
const QString kHost = QStringLiteral("deskhost");
const QString kGnome = CopiedFiles::kGnomeMimeType;
const QString kUriList = UriList::kMimeType;

// Keeps two kinds of nothing apart: no value means that the clipboard holds no file list, an empty
// list means that it holds one without a local file. Paths become QString so that a failed
// comparison can print them.
std::optional<QStringList> pathsOf(const QMimeData *data) {
    const auto paths = CopiedFiles::paths(data, kHost);
    if (!paths) {
        return std::nullopt;
    }
    QStringList texts;
    for (const auto &path : *paths) {
        texts.append(QString::fromStdU16String(path));
    }
    return texts;
}

// What a fixture folder holds: each MIME target's bytes, in a file named
// after the target with its slash as '_'.
std::unique_ptr<ClipboardBytes> clipboardFrom(const QString &folder) {
    auto data = std::make_unique<ClipboardBytes>();
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (!name.contains('_')) {
            continue; // TARGETS
        }
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            // Ends the whole run, since a target dropped in silence would make the fixture look
            // like a different clipboard.
            qFatal("cannot read %s", qPrintable(file.fileName()));
        }
        // Just the first underscore turns back into the slash: text_uri-list becomes
        // text/uri-list, and an underscore further on stays. The replacement changes the string in
        // place, hence the copy of the const name.
        data->put(QString(name).replace(name.indexOf('_'), 1, '/'), file.readAll());
    }
    return data;
}

std::unique_ptr<ClipboardBytes> clipboardWith(const QString &format, const QByteArray &bytes) {
    auto data = std::make_unique<ClipboardBytes>();
    data->put(format, bytes);
    return data;
}

const QStringList kOne{"/tmp/ravelox-fm/one/single.bin"};
// Paths are compared in order, so this is also the order in which the fixtures' lists must name
// the files. The blank and the accented letter test the decoding of escapes.
const QStringList kThree{"/tmp/ravelox-fm/three/a b.bin", "/tmp/ravelox-fm/three/c.bin",
                         QStringLiteral("/tmp/ravelox-fm/three/é.bin")};

} // namespace

// Lets addColumn and QFETCH carry the optional as a column of test data. The macro has to stand
// outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<QStringList>)

class CopiedFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Every target as the file manager offered it, and each file list
    // target alone: Ctrl+V brings exactly the files copied, cut or not.
    void fromRealFileManagers_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("paths");
        for (const char *program : {"pcmanfm", "thunar", "nautilus", "dolphin"}) {
            // Four programs and three actions make twelve rows. The row's name is also the fixture
            // folder's name, and its ending picks the expected paths: thunar-cut-3 ends in 3 and
            // so expects kThree.
            for (const char *copy : {"copy-1", "copy-3", "cut-3"}) {
                const QString name = QStringLiteral("%1-%2").arg(program, copy);
                QTest::newRow(qPrintable(name))
                    << QStringLiteral(RAVELOX_CLIPBOARD_FIXTURES "/") + name
                    << (name.endsWith("-1") ? kOne : kThree);
            }
        }
    }

    void fromRealFileManagers() {
        QFETCH(QString, folder);
        QFETCH(QStringList, paths);
        // A missing folder would otherwise read as an empty clipboard and fail further down with a
        // misleading difference.
        QVERIFY2(QFile::exists(folder + "/TARGETS"), qPrintable(folder));
        const auto all = clipboardFrom(folder);
        QCOMPARE(pathsOf(all.get()), paths);
        int lists = 0;
        for (const QString &format : {kGnome, kUriList}) {
            if (all->hasFormat(format)) {
                ++lists;
                // With both targets present, a gnome list that names files answers alone, so a
                // fault in reading the uri-list would stay hidden. Each list is therefore read
                // once more with nothing beside it.
                const auto alone = clipboardWith(format, all->data(format));
                QCOMPARE(pathsOf(alone.get()), paths);
            }
        }
        // Without this count, a fixture that has neither target would leave the loop above having
        // compared nothing.
        QVERIFY(lists > 0);
    }

    // Both file lists, with every line end, final line end and final NUL.
    void lineEndsAndFinalNul_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray ends[] = {"\n", "\r\n"};
        const QByteArray finals[] = {"", "\n", "\r\n"};
        // Built from a count and a character, because the literal "\0" would convert to an empty
        // array.
        const QByteArray nuls[] = {"", QByteArray(1, '\0')};
        // Two formats, two line ends, three final ends and two NUL choices give 24 rows, all of
        // which expect the same two paths.
        for (const QString &format : {kGnome, kUriList}) {
            for (const QByteArray &end : ends) {
                for (const QByteArray &final : finals) {
                    for (const QByteArray &nul : nuls) {
                        const QByteArray head = format == kGnome ? "copy" + end : QByteArray();
                        QTest::addRow("%s, %s lines, final %s%s", qPrintable(format),
                                      end.size() == 1 ? "LF" : "CR LF",
                                      final.isEmpty()     ? "none"
                                      : final.size() == 1 ? "LF"
                                                          : "CR LF",
                                      nul.isEmpty() ? "" : " and a NUL")
                            << format << head + "file:///w/b" + end + "file:///w/a" + final + nul;
                    }
                }
            }
        }
    }

    void lineEndsAndFinalNul() {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        const auto data = clipboardWith(format, bytes);
        // The list names b before a, so a result sorted by name would fail.
        QCOMPARE(pathsOf(data.get()), (QStringList{"/w/b", "/w/a"}));
    }

    void cases_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QStringList>>("paths");
        using Paths = std::optional<QStringList>;
        const QByteArray nul(1, '\0');
        QTest::newRow("cut is read like copy")
            << kGnome << QByteArray("cut\nfile:///w/a") << Paths(QStringList{"/w/a"});
        // The line end after the NUL makes the NUL part of the second entry rather than the end of
        // the data, so /w/b is refused and /w/a remains.
        QTest::newRow("a NUL before the final line end")
            << kGnome << "copy\nfile:///w/a\nfile:///w/b" + nul + "\n"
            << Paths(QStringList{"/w/a"});
        // The NUL spoils its own entry and no other: the line after it is still read.
        QTest::newRow("a NUL inside a line")
            << kUriList << "file:///w/a" + nul + "b\nfile:///w/c" << Paths(QStringList{"/w/c"});
        // One NUL at the very end is forgiven. The other stays attached to /w/b and makes that
        // entry invalid.
        QTest::newRow("two final NULs")
            << kUriList << "file:///w/a\nfile:///w/b" + nul + nul << Paths(QStringList{"/w/a"});
        // This row and those down to the web addresses expect an empty list rather than no value:
        // the clipboard does offer a file list, but nothing in it is a local file.
        QTest::newRow("a gnome list of no local file")
            << kGnome << QByteArray("copy\nsmb://h/s/a\n") << Paths(QStringList{});
        QTest::newRow("the action alone") << kGnome << QByteArray("copy") << Paths(QStringList{});
        QTest::newRow("an empty gnome list") << kGnome << QByteArray() << Paths(QStringList{});
        // Once the final NUL is dropped the list is empty, yet the format was offered, so the
        // answer is an empty list.
        QTest::newRow("a NUL alone") << kUriList << nul << Paths(QStringList{});
        QTest::newRow("web addresses only")
            << kUriList << QByteArray("https://example.org/a\r\n") << Paths(QStringList{});
        QTest::newRow("plain text names no file")
            << "text/plain" << QByteArray("/w/a\n") << Paths(std::nullopt);
        // The null format tells cases() to build a clipboard without any target, instead of one
        // with an empty name.
        QTest::newRow("no data") << QString() << QByteArray() << Paths(std::nullopt);
    }

    void cases() {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QStringList>, paths);
        const auto data =
            format.isEmpty() ? std::make_unique<ClipboardBytes>() : clipboardWith(format, bytes);
        QCOMPARE(pathsOf(data.get()), paths);
    }

    // A gnome list without a local file leaves the uri-list beside it to
    // answer; no clipboard at all holds no list.
    void uriListAnswersForAnEmptyGnomeList() {
        ClipboardBytes data;
        data.put(kGnome, "copy\n");
        data.put(kUriList, "file:///w/a\r\n");
        // The gnome target holds its action line and no file, so the answer has to come from the
        // uri-list.
        QCOMPARE(pathsOf(&data), QStringList{"/w/a"});
        QCOMPARE(pathsOf(nullptr), std::nullopt);
    }

    // What a paste skipped is told from the list that gave its files.
    void skippedEntriesAreTold_data() {
        QTest::addColumn<QByteArray>("gnome");
        QTest::addColumn<QByteArray>("uriList");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("skipped");
        // Both lists hold a foreign address here. The gnome list gives a file, so its smb entry is
        // reported and the uri-list's http entry is not.
        QTest::newRow("from the gnome list") << QByteArray("copy\nsmb://h/s/a\nfile:///w/a\n")
                                             << QByteArray("file:///w/x\nhttp://h/y\n")
                                             << QStringList{"/w/a"} << QStringList{"smb://h/s/a"};
        // The gnome list gives no file, so its smb entry must not linger among the skipped ones:
        // they come from the uri-list, like the files.
        QTest::newRow("from the uri-list, where the gnome list has no file")
            << QByteArray("copy\nsmb://h/s/a\n") << QByteArray("file:///w/x\nhttp://h/y\n")
            << QStringList{"/w/x"} << QStringList{"http://h/y"};
    }
    void skippedEntriesAreTold() {
        QFETCH(QByteArray, gnome);
        QFETCH(QByteArray, uriList);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, skipped);
        ClipboardBytes data;
        data.put(kGnome, gnome);
        data.put(kUriList, uriList);
        std::vector<std::u16string> notLocal;
        const auto files = CopiedFiles::paths(&data, kHost, notLocal);
        // Returns when there is no value, so the loop below never reads an empty optional.
        QVERIFY(files);
        QStringList texts;
        for (const auto &path : *files) {
            texts.append(QString::fromStdU16String(path));
        }
        QCOMPARE(texts, paths);
        QStringList skippedTexts;
        for (const auto &item : notLocal) {
            skippedTexts.append(QString::fromStdU16String(item));
        }
        QCOMPARE(skippedTexts, skipped);
    }
};

QTEST_GUILESS_MAIN(CopiedFilesTest)
#include "CopiedFilesTest.moc"
