// A folder's entries as the platform gives them for "Add the Other Pieces":
// every name, file or folder, "." and ".." left out, a name that is not
// UTF-8 kept byte for byte; nothing for a folder that cannot be read.
#include "filesystem/FolderListingBatch.h"
#include "pathtext/PathCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

class FolderEntriesTest : public QObject {
    Q_OBJECT

private slots:
    void entries() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.path());
        const QByteArray notUtf8 = QByteArray("x.00") + char(0xE9);
        for (const QByteArray &name : {QByteArray("x.001"), QByteArray("x.002"), notUtf8}) {
            const int fd = ::open((path + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QVERIFY(QDir(folder.path()).mkdir("x.003"));

        std::vector<std::u16string> names =
            FolderListingBatch::read(PathCodec::decodeToUtf16(path + '/'));
        std::sort(names.begin(), names.end());
        std::vector<std::u16string> expected{u"x.001", u"x.002", u"x.003",
                                             PathCodec::decodeToUtf16(notUtf8)};
        std::sort(expected.begin(), expected.end());
        QVERIFY(names == expected);
    }

    void folderThatCannotBeRead() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::u16string missing = (folder.path() + "/missing/").toStdU16String();
        QVERIFY(FolderListingBatch::read(missing).empty());
    }
};

QTEST_APPLESS_MAIN(FolderEntriesTest)
#include "FolderEntriesTest.moc"
