// A quit request during a merge (QCoreApplication::quit(), as a desktop
// logout delivers it) ends the program at once, like the close box: the
// application would otherwise close its windows in the order of a hash, and
// the progress dialog, closed first, cancels and refuses the quit.
//
// Each run is a process of its own (this program again, with an argument),
// under a different hash seed.
#include "SlowEngine.h"
#include "WindowUnderTest.h"
#include "merge/MergeProgressDialog.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *kChildArgument = "--merge-then-quit";
constexpr int kStillRunning = 3;

// The child: a merge whose copy never returns, a quit once its progress
// shows, and a report if the program is still there a while later.
int mergeThenQuit(const QString &folder) {
    SlowEngine engine;
    engine.holdCopies();
    WindowUnderTest w(engine);
    const QString input = folder + QStringLiteral("/a.bin");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) {
        return 2;
    }
    file.close();
    w.dropFiles({input});
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (w.engineCalls().dialog() != nullptr && w.engineCalls().dialog()->isVisible()) {
            watch.stop();
            QCoreApplication::quit();
            QTimer::singleShot(3000, [] {
                std::fputs("the quit did not end the program\n", stdout);
                std::fflush(stdout);
                std::_Exit(kStillRunning);
            });
        }
    });
    watch.start();
    QTimer::singleShot(0, [&] { QTest::mouseClick(w.controls().CmdGo, Qt::LeftButton); });
    QApplication::exec();
    std::fputs("the program's event loop ended\n", stdout);
    return kStillRunning;
}

} // namespace

class QuitDuringMergeTest : public QObject {
    Q_OBJECT

private slots:
    void quitEndsTheProgram_data() {
        QTest::addColumn<QString>("hashSeed");
        for (const char *seed : {"0", "1", "2", "3", "4", "5", "6", "7", ""}) {
            QTest::newRow(*seed != '\0' ? seed : "no seed") << seed;
        }
    }
    void quitEndsTheProgram() {
        QFETCH(QString, hashSeed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (hashSeed.isEmpty()) {
            environment.remove(QStringLiteral("QT_HASH_SEED"));
        } else {
            environment.insert(QStringLiteral("QT_HASH_SEED"), hashSeed);
        }
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildArgument), dir.path()});
        QVERIFY(child.waitForFinished(15000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kChildArgument) == 0) {
        return mergeThenQuit(QString::fromLocal8Bit(argv[2]));
    }
    QuitDuringMergeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QuitDuringMergeTest.moc"
