// How far the progress dialog says a merge has got, from the inputs' sizes,
// the index of the current copy and the output's size.
#include "MergeProgressMeter.h"

#include <QTest>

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
            << three << SampleList{{0, 50}, {2, 320}, {2, 400}} << true << 600ull << 380ull;
        QTest::newRow("an output that is no file counts the inputs before")
            << three << SampleList{{2, -1}} << true << 600ull << 300ull;
        QTest::newRow("a FIFO among the inputs: the output's size alone")
            << Sizes{100, std::nullopt} << SampleList{{1, 170}} << false << 100ull << 170ull;
        QTest::newRow("no sample yet") << three << SampleList{} << true << 600ull << 0ull;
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
};

QTEST_APPLESS_MAIN(MergeProgressMeterTest)
#include "MergeProgressMeterTest.moc"
