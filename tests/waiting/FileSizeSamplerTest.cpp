// The sampler's thread: one sample at a time, the sizes in the order asked
// for, and an end that never waits for a sample stuck in the file system.
#include "waiting/FileSizeSampler.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

using namespace std::chrono_literals;

class FileSizeSamplerTest : public QObject {
    Q_OBJECT

private slots:
    void sizesOfFilesAndOthers() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray file = QFile::encodeName(dir.filePath("f"));
        QFile out(dir.filePath("f"));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("12345") == 5);
        out.close();

        FileSizeSampler sampler;
        // The first request gets number 1, and the sample carries the same number back.
        QCOMPARE(sampler.request({file, QFile::encodeName(dir.path()), "/no/such/file"}),
                 std::optional<std::uint64_t>(1));
        // Sampling runs on another thread, so the sample is taken only once the sampler is no
        // longer busy.
        QTRY_VERIFY(!sampler.busyFor().has_value());
        const std::optional<FileSizeSampler::Sample> sample = sampler.take();
        QVERIFY(sample.has_value());
        QCOMPARE(sample->request, std::uint64_t{1});
        QCOMPARE(sample->sizes.size(), std::size_t{3});
        QCOMPARE(sample->sizes[0], std::optional<std::uint64_t>(5));
        // A folder and a missing file both give no size, yet keep their places in the list.
        QCOMPARE(sample->sizes[1], std::nullopt);
        QCOMPARE(sample->sizes[2], std::nullopt);
        // A sample is handed out once.
        QVERIFY(!sampler.take().has_value());
    }

    void aStuckSampleHoldsTheNextAndNotTheEnd() {
        std::promise<void> answer;
        // The sampler's thread keeps its own copy of this future, as it goes on waiting after the
        // sampler is gone.
        std::shared_future<void> answered = answer.get_future().share();
        std::promise<void> asked;
        std::future<void> askedOnce = asked.get_future();
        const auto start = std::chrono::steady_clock::now();
        {
            FileSizeSampler sampler([answered, &asked](const QByteArray &) {
                // A promise can be set only once, so this function must run for a single path; the
                // refused second request keeps it so.
                asked.set_value();
                answered.wait();
                return std::optional<std::uint64_t>(1);
            });
            QVERIFY(sampler.request({"a"}).has_value());
            // From here on the thread is known to be inside the question, so the checks below do
            // not race with its start.
            askedOnce.wait();
            QVERIFY(!sampler.request({"b"}).has_value());
            QVERIFY(sampler.busyFor().has_value());
            QVERIFY(!sampler.take().has_value());
        }
        // The sampler is gone while its thread still waits in the file system.
        QVERIFY(std::chrono::steady_clock::now() - start < 1s);
        // Releases the thread, and only after the time was taken.
        answer.set_value();
    }
};

QTEST_GUILESS_MAIN(FileSizeSamplerTest)
#include "FileSizeSamplerTest.moc"
