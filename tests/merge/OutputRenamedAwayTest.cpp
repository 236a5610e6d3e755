// Another program that renames the output away as soon as it appears (an
// inotify watcher, as a sync tool or a download folder's watcher is): the
// copies land in the file under its new name, so the merge is a failed copy,
// known from the identity that the engine took from its own descriptor.
#include "merge/EngineLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::optional<PathStat> statOf(const QByteArray &path) {
    struct stat st {};
    if (stat(path.constData(), &st) != 0) {
        return std::nullopt;
    }
    return PathStat{{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                    static_cast<std::uint64_t>(st.st_size)};
}

// Renames `name` in `folder` to `newName` once inotify tells of its creation.
class RenamingWatcher {
public:
    RenamingWatcher(const QByteArray &folder, const QByteArray &name, const QByteArray &newName)
        : watch_(inotify_init1(IN_CLOEXEC)) {
        if (watch_ < 0 || inotify_add_watch(watch_, folder.constData(), IN_CREATE) < 0) {
            qFatal("cannot watch %s", folder.constData());
        }
        thread_ = std::thread([this, folder, name, newName] {
            alignas(struct inotify_event) char events[4096];
            for (;;) {
                const ssize_t got = read(watch_, events, sizeof events);
                if (got <= 0) {
                    return;
                }
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const struct inotify_event *>(events + at);
                    if (event->len > 0 && name == event->name) {
                        renamed_ = rename((folder + '/' + name).constData(),
                                          (folder + '/' + newName).constData()) == 0;
                        return;
                    }
                    at += static_cast<ssize_t>(sizeof *event + event->len);
                }
            }
        });
    }
    ~RenamingWatcher() {
        if (thread_.joinable()) {
            thread_.join();
        }
        close(watch_);
    }

    // Waits until the watcher has renamed the file: whether it could.
    bool renamed() {
        thread_.join();
        return renamed_;
    }

private:
    int watch_;
    bool renamed_ = false;
    std::thread thread_;
};

} // namespace

class OutputRenamedAwayTest : public QObject {
    Q_OBJECT

private slots:
    void renamedRightAfterItsCreation_data() {
        QTest::addColumn<bool>("watched");
        QTest::newRow("left where it was made") << false;
        QTest::newRow("renamed away by a watcher") << true;
    }
    void renamedRightAfterItsCreation() {
        QFETCH(bool, watched);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray output = folder + "/out.mrg";
        QFile input(dir.filePath("in.txt"));
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write("the input\n") == 10);
        input.close();
        EngineLibrary engine([](const std::string &what) { qFatal("%s", what.c_str()); });
        std::optional<RenamingWatcher> watcher;
        if (watched) {
            watcher.emplace(folder, "out.mrg", "moved.mrg");
        }

        QCOMPARE(
            engine.myCFileOpen(QFile::decodeName(output).toStdU16String(), SeparatorMode::None, 0),
            int16_t{0});
        // The rename comes before the merge's first look at the output.
        if (watcher) {
            QVERIFY(watcher->renamed());
        }
        const CopyRun run = engine.copyInputs({input.fileName().toStdU16String()},
                                              [&output] { return statOf(output); });
        QCOMPARE(engine.myCFileClose(), int16_t{0});

        QCOMPARE(run.end, watched ? CopyRun::End::CopyFailed : CopyRun::End::AllCopied);
        QFile written(watched ? dir.filePath("moved.mrg") : dir.filePath("out.mrg"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("the input\n"));
    }
};

QTEST_GUILESS_MAIN(OutputRenamedAwayTest)
#include "OutputRenamedAwayTest.moc"
