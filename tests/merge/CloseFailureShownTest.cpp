// A close of the output that its file system fails reaches the user: the
// merge command on the worker, the engine's binding and the real engine,
// into a FUSE passthrough whose close of "*.eio" fails with EIO.
#include "FailingCloseMount.h"
#include "FakePlatform.h"
#include "logic/FormMain.h"
#include "merge/BackgroundMergeEngine.h"
#include "merge/EngineLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>

namespace {

// The fake window on real files: the merge's look at the output's path is
// the file system's.
class PlatformOnRealFiles : public FakePlatform {
public:
    std::optional<PathStat> pathStat(const std::u16string &path) override {
        struct stat st {};
        if (stat(QFile::encodeName(QString::fromStdU16String(path)).constData(), &st) != 0) {
            return std::nullopt;
        }
        return PathStat{
            {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
            static_cast<std::uint64_t>(st.st_size)};
    }
};

} // namespace

class CloseFailureShownTest : public QObject {
    Q_OBJECT

private slots:
    void failedCloseIsShown_data() {
        QTest::addColumn<QByteArray>("outputName");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a close that succeeds") << QByteArray("out.mrg") << QStringList();
        QTest::newRow("a close that fails")
            << QByteArray("out.eio") << QStringList{"Error: Close File"};
    }
    void failedCloseIsShown() {
        QFETCH(QByteArray, outputName);
        QFETCH(QStringList, messages);
        const FailingCloseMount mount;
        if (!mount.whyNot().isEmpty()) {
            QSKIP(qPrintable(mount.whyNot()));
        }
        QTemporaryDir dir;
        QFile input(dir.filePath("in.txt"));
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write("the input\n") == 10);
        input.close();

        QWidget window;
        EngineLibrary library([](const std::string &what) { qFatal("%s", what.c_str()); });
        BackgroundMergeEngine engine(library);
        engine.showOver(window);
        PlatformOnRealFiles platform;
        FormMain form(platform, engine);
        form.Form_Load();
        platform.setItems({input.fileName().toStdU16String()}, 1);
        form.UpdateCommandStates();
        platform.typeText(TextBox::PathOut,
                          QFile::decodeName(mount.path(outputName)).toStdU16String());

        form.CmdGo_Click();

        QStringList shown;
        for (const std::u16string &message : platform.messages()) {
            shown.append(QString::fromStdU16String(message));
        }
        QCOMPARE(shown, messages);
        QFile written(QFile::decodeName(mount.sourcePath(outputName)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("the input\n"));
    }
};

QTEST_MAIN(CloseFailureShownTest)
#include "CloseFailureShownTest.moc"
