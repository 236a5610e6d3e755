// A close of the output that the file system fails (a late write error, as
// NFS, SMB and FUSE report only there) is told with its own code, through a
// real FUSE passthrough; the close after a copy that already closed the
// output has nothing left to lose and succeeds.
#include "FailingCloseMount.h"
#include "MergeFixture.h"

#include "Ravelox.h"

#include <QTest>

class EngineCloseTest : public QObject {
    Q_OBJECT

private slots:
    void closeThatTheFileSystemFails_data();
    void closeThatTheFileSystemFails();
};

void EngineCloseTest::closeThatTheFileSystemFails_data() {
    QTest::addColumn<QByteArray>("outputName");
    QTest::addColumn<QByteArray>("copies"); // a: the input, m: a missing one, s: a stopped one
    QTest::addColumn<int>("close");
    QTest::addColumn<bool>("inputWhole"); // the output ends with the input's bytes
    QTest::newRow("a close that succeeds") << QByteArray("out.mrg") << QByteArray("a") << 0 << true;
    QTest::newRow("a failed close after a copy")
        << QByteArray("out.eio") << QByteArray("a") << -32 << true;
    QTest::newRow("a failed close with nothing copied")
        << QByteArray("out.eio") << QByteArray() << -32 << false;
    QTest::newRow("after an input that could not be opened")
        << QByteArray("out.eio") << QByteArray("am") << -32 << true;
    QTest::newRow("after a stopped copy, which closed the output")
        << QByteArray("out.eio") << QByteArray("as") << 0 << true;
}

void EngineCloseTest::closeThatTheFileSystemFails() {
    QFETCH(QByteArray, outputName);
    QFETCH(QByteArray, copies);
    QFETCH(int, close);
    QFETCH(bool, inputWhole);
    const FailingCloseMount mount;
    if (!mount.whyNot().isEmpty()) {
        QSKIP(qPrintable(mount.whyNot()));
    }
    MergeFixture files;
    const QByteArray contents = MergeFixture::patternBytes(5000);
    const QByteArray input = files.writeFile("in.bin", contents);
    const QByteArray missing = files.path("missing");
    const QByteArray output = mount.path(outputName);
    const int descriptorsBefore = MergeFixture::openDescriptorCount();

    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    for (const char copy : copies) {
        if (copy == 'a') {
            QCOMPARE(myCFileCopy(input.constData()), 0);
        } else if (copy == 'm') {
            QCOMPARE(myCFileCopy(missing.constData()), RAVELOX_ERR_COPY_OPEN_INPUT);
        } else {
            QCOMPARE(myCFileStop(), 0);
            QCOMPARE(myCFileCopy(input.constData()), RAVELOX_ERR_COPY_STOPPED);
        }
    }
    QCOMPARE(myCFileClose(), close);
    // Closed either way: the descriptor is gone, and nothing is left to close.
    QCOMPARE(MergeFixture::openDescriptorCount(), descriptorsBefore);
    QCOMPARE(myCFileClose(), 0);
    const QByteArray written = MergeFixture::readFile(mount.sourcePath(outputName));
    QCOMPARE(written.endsWith(contents), inputWhole);
}

QTEST_GUILESS_MAIN(EngineCloseTest)
#include "EngineCloseTest.moc"
