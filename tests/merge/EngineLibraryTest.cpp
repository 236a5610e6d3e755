// Binding the engine: a library or a function that cannot be found is told
// to the failure callback with the loader's own words; only the stop
// function may be missing.
#include "merge/EngineLibrary.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

class EngineLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void reportsWhatCannotBeBound_data();
    void reportsWhatCannotBeBound();
    void stopIsBoundWhereTheEngineHasIt_data();
    void stopIsBoundWhereTheEngineHasIt();
};

void EngineLibraryTest::reportsWhatCannotBeBound_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("loaderSays");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("missing library")
        << "libRaveloxMissing.so"
        << "libRaveloxMissing.so: cannot open shared object file" << false;
    QTest::newRow("missing function") << "libc.so.6"
                                      << "undefined symbol: myCFileOpen" << true;
}

namespace {

// A binding of fileName whose failures land in reports. The callback must
// not return (the binding would end the process): throwing hands control
// back to the test.
EngineLibrary bindingThatReports(const QString &fileName, QStringList &reports) {
    return EngineLibrary(
        [&reports](const std::string &what) {
            reports.append(QString::fromStdString(what));
            throw std::runtime_error(what);
        },
        fileName.toStdString());
}

} // namespace

void EngineLibraryTest::reportsWhatCannotBeBound() {
    QFETCH(QString, fileName);
    QFETCH(QString, loaderSays);
    QFETCH(bool, loaded);

    QStringList reports;
    EngineLibrary engine = bindingThatReports(fileName, reports);
    QVERIFY(!engine.isLoaded());

    bool thrown = false;
    try {
        engine.myCFileOpen(u"/nonexistent/out.mrg", SeparatorMode::None, 0);
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(loaderSays), qPrintable(reports.first()));
    QCOMPARE(engine.isLoaded(), loaded);
}

void EngineLibraryTest::stopIsBoundWhereTheEngineHasIt_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("stops");
    QTest::newRow("the engine") << EngineLibrary::kFileName << true;
    QTest::newRow("an engine without the stop") << "libRaveloxWithoutStop.so" << false;
}

void EngineLibraryTest::stopIsBoundWhereTheEngineHasIt() {
    QFETCH(QString, fileName);
    QFETCH(bool, stops);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList reports;
    EngineLibrary engine = bindingThatReports(fileName, reports);
    // Before the first open nothing is loaded, and nothing runs to stop.
    QVERIFY(!engine.myCFileStop());
    QVERIFY(!engine.isLoaded());

    const std::u16string output = QDir(dir.path()).filePath("out").toStdU16String();
    QCOMPARE(engine.myCFileOpen(output, SeparatorMode::None, 0), int16_t{0});
    QCOMPARE(engine.myCFileStop(), stops);
    QCOMPARE(engine.myCFileClose(), int16_t{0});
    QCOMPARE(reports, QStringList());
}

QTEST_GUILESS_MAIN(EngineLibraryTest)
#include "EngineLibraryTest.moc"
