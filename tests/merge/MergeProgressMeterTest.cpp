// How far the progress dialog says a merge has got, from the inputs' sizes,
// the index of the current copy and the output's size; how long it says is
// left, and in which words.
#include "merge/MergeProgressMeter.h"
#include "merge/MergeProgressDialog.h"

#include <QTest>

#include <cmath>

#include <optional>
#include <vector>

using Sizes = std::vector<std::optional<std::uint64_t>>;
Q_DECLARE_METATYPE(Sizes)

namespace {

// One sample: the current copy's index and the output's size (-1: none).
struct Sample {
    std::size_t current;
    qint64 outputSize;
};

} // namespace

using SampleList = std::vector<Sample>;
Q_DECLARE_METATYPE(SampleList)

class MergeProgressMeterTest : public QObject {
    Q_OBJECT

private slots:
    void bytesDone_data() {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<SampleList>("samples");
        QTest::addColumn<bool>("totalKnown");
        QTest::addColumn<qulonglong>("total");
        QTest::addColumn<qulonglong>("done");
        const Sizes three{100, 200, 300};
        QTest::newRow("within the first input")
            << three << SampleList{{0, 40}} << true << 600ull << 40ull;
        // The output holds separators too: an input never counts for more
        // than its size.
        QTest::newRow("the first input's part is capped at its size")
            << three << SampleList{{0, 150}} << true << 600ull << 100ull;
        QTest::newRow("the inputs before the current one count whole")
            << three << SampleList{{0, 50}, {2, 320}, {2, 400}} << true << 600ull << 400ull;
        // A file's bytes begin where the earlier files end, not at the
        // output's size when its copy is first seen.
        QTest::newRow("first seen half-way through the second input")
            << three << SampleList{{0, 50}, {1, 200}} << true << 600ull << 200ull;
        QTest::newRow("an output that is no file counts the inputs before")
            << three << SampleList{{2, -1}} << true << 600ull << 300ull;
        QTest::newRow("a FIFO among the inputs: the output's size alone")
            << Sizes{100, std::nullopt} << SampleList{{1, 170}} << false << 100ull << 170ull;
        QTest::newRow("no sample yet") << three << SampleList{} << true << 600ull << 0ull;
    }
    // Each input's bytes begin after the separator block before it: a
    // record of the mode's block and the input's bytes per input.
    void bytesDoneWithSeparators_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<SampleList>("samples");
        QTest::addColumn<qulonglong>("done");
        // Paths of 10 bytes: blocks of 80 bytes in mode 1, 36 in mode 2.
        QTest::newRow("mode 1, inside the first block") << 1 << SampleList{{0, 60}} << 0ull;
        QTest::newRow("mode 1, into the first input") << 1 << SampleList{{0, 120}} << 40ull;
        QTest::newRow("mode 1, first seen in the third input")
            << 1 << SampleList{{2, 80 + 100 + 80 + 200 + 80 + 5}} << 305ull;
        QTest::newRow("mode 2, inside the second block")
            << 2 << SampleList{{1, 36 + 100 + 20}} << 100ull;
        QTest::newRow("mode 2, into the second input")
            << 2 << SampleList{{0, 50}, {1, 36 + 100 + 36 + 150}} << 250ull;
        QTest::newRow("mode 0 writes no blocks") << 0 << SampleList{{1, 150}} << 150ull;
    }
    void bytesDoneWithSeparators() {
        QFETCH(int, mode);
        QFETCH(SampleList, samples);
        QFETCH(qulonglong, done);
        const std::uint64_t block =
            MergeProgressMeter::separatorLength(separatorModeAt(static_cast<int16_t>(mode)), 10);
        MergeProgressMeter meter;
        meter.start(Sizes{100, 200, 300}, {block, block, block});
        double seconds = 0;
        for (const Sample &sample : samples) {
            meter.sample(sample.current, static_cast<std::uint64_t>(sample.outputSize),
                         seconds += 0.1);
        }
        QCOMPARE(meter.done(), done);
    }

    void amountWords_data() {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("words");
        QTest::newRow("none") << 0.0 << "0 bytes";
        QTest::newRow("one") << 1.0 << "1 byte";
        QTest::newRow("two") << 2.0 << "2 bytes";
        QTest::newRow("kibibytes") << 1536.0 << "1.5 KiB";
    }
    void amountWords() {
        QFETCH(double, bytes);
        QFETCH(QString, words);
        QCOMPARE(MergeProgressDialog::amountText(bytes), words);
    }

    void bytesDone() {
        QFETCH(Sizes, sizes);
        QFETCH(SampleList, samples);
        QFETCH(bool, totalKnown);
        QFETCH(qulonglong, total);
        QFETCH(qulonglong, done);
        MergeProgressMeter meter;
        meter.start(sizes);
        double seconds = 0;
        for (const Sample &sample : samples) {
            const auto size = sample.outputSize < 0
                                  ? std::nullopt
                                  : std::optional(static_cast<std::uint64_t>(sample.outputSize));
            meter.sample(sample.current, size, seconds += 0.1);
        }
        QCOMPARE(meter.totalKnown(), totalKnown);
        QCOMPARE(meter.total(), total);
        QCOMPARE(meter.done(), done);
    }

    // Bytes per second over the last second of samples.
    void rateOverTheLastSecond() {
        MergeProgressMeter meter;
        meter.start({std::uint64_t{1} << 30});
        QCOMPARE(meter.rate(), 0.0);
        meter.sample(0, 0, 0.0);
        meter.sample(0, 1000, 0.5);
        QCOMPARE(meter.rate(), 2000.0);
        // The first samples drop out once they are more than a second old.
        meter.sample(0, 1500, 1.0);
        meter.sample(0, 5500, 2.0);
        QCOMPARE(meter.rate(), 4000.0);
    }

    // An input fed at 1000 bytes a second, sampled ten times a second: the
    // time left shows once the rate has settled, and goes while nothing moves.
    void timeLeftOnARateFedInput_data() {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<double>("feedSeconds");
        QTest::addColumn<double>("stallSeconds");
        QTest::addColumn<double>("secondsLeft"); // -1: none shown
        const Sizes tenThousand{4000, 6000};
        QTest::newRow("not settled yet") << tenThousand << 1.5 << 0.0 << -1.0;
        QTest::newRow("settled") << tenThousand << 2.5 << 0.0 << 7.5;
        QTest::newRow("into the second input") << tenThousand << 6.0 << 0.0 << 4.0;
        QTest::newRow("stalled for over a second") << tenThousand << 3.0 << 1.5 << -1.0;
        QTest::newRow("no total") << Sizes{4000, std::nullopt} << 3.0 << 0.0 << -1.0;
    }
    void timeLeftOnARateFedInput() {
        QFETCH(Sizes, sizes);
        QFETCH(double, feedSeconds);
        QFETCH(double, stallSeconds);
        QFETCH(double, secondsLeft);
        MergeProgressMeter meter;
        meter.start(sizes);
        std::uint64_t output = 0;
        int tick = 0;
        const auto feed = [&](double until, std::uint64_t bytesPerTick) {
            for (; tick * 0.1 <= until + 1e-9; ++tick) {
                const std::size_t current = output < 4000 ? 0 : 1;
                meter.sample(current, output, tick * 0.1);
                output += bytesPerTick;
            }
        };
        feed(feedSeconds, 100);
        feed(feedSeconds + stallSeconds, 0);
        const std::optional<double> left = meter.secondsLeft();
        if (secondsLeft < 0) {
            QVERIFY(!left.has_value());
        } else {
            QVERIFY(left.has_value());
            QVERIFY2(std::abs(*left - secondsLeft) < 0.01, qPrintable(QString::number(*left)));
        }
    }

    void timeLeftWords_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("words");
        QTest::newRow("under a second") << 0.2 << "about 1 s left";
        QTest::newRow("seconds, exact below ten") << 7.5 << "about 8 s left";
        QTest::newRow("seconds, by five") << 21.0 << "about 25 s left";
        QTest::newRow("a minute") << 75.0 << "about 1 min left";
        QTest::newRow("minutes") << 1000.0 << "about 17 min left";
        QTest::newRow("hours") << 7800.0 << "about 2 h 10 min left";
    }
    void timeLeftWords() {
        QFETCH(double, seconds);
        QFETCH(QString, words);
        QCOMPARE(MergeProgressDialog::timeLeftText(seconds), words);
    }
};

QTEST_APPLESS_MAIN(MergeProgressMeterTest)
#include "MergeProgressMeterTest.moc"
