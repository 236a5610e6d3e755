// Long merges through the real window, offscreen, with an engine whose
// copies take time or never return: the progress dialog, the refused input,
// the cancel, "End Ravelox" and the close box, also while the file system
// does not answer; and that a quick merge shows nothing at all.
#include "SlowEngine.h"
#include "WindowUnderTest.h"
#include "merge/BackgroundMergeEngine.h"
#include "merge/MergeProgressDialog.h"
#include "waiting/ProgramEnd.h"
#include "window/SeparatorModeBox.h"
#include "window/list/InputListView.h"

#include "waiting/FileSizeSampler.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

class WindowProgressTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void quickMergeShowsNothing();
    void longMergeShowsProgressAndRefusesInput();
    void inputDuringAMergeIsRefused_data();
    void inputDuringAMergeIsRefused();
    void unknownSizesMakeTheBarIndeterminate();
    void resizeDuringAMergeIsLaidOutAfterIt();
    void cancelFinishesTheCurrentCopyThenCloses_data();
    void cancelFinishesTheCurrentCopyThenCloses();
    void stuckCopyOffersToEndTheProgram();
    void verificationShowsItsStepAndCancelStopsIt();
    void flowingCopyIsNotOfferedToEnd();
    void stopOffersToDeleteTheOutput_data();
    void stopOffersToDeleteTheOutput();
    void silentFileSystemLeavesTheWindowAlive();
    void samplerStuckInAMergeLeavesTheNextItsBytes();
    void closeBoxDuringAMergeEndsTheProgram();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    void dropInputs(int count);
    MergeProgressDialog *dialog() const { return w_->engineCalls().dialog(); }
    bool dialogShown() const { return dialog() != nullptr && dialog()->isVisible(); }
    // Runs `act` once `ready` holds, from a timer: inside the merge's
    // event loop, while the click on CmdGo has not returned yet.
    void once(std::function<bool()> ready, std::function<void()> act);
    void clickGo() { QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton); }

    std::unique_ptr<SlowEngine> engine_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowUnderTest> w_;
    std::vector<std::unique_ptr<QTimer>> timers_;
    int programEnds_ = 0;
    int windowPaints_ = 0;
    // Set once the stand-in for a silent file system may answer again.
    std::optional<std::promise<void>> fileSystemAnswers_;
};

void WindowProgressTest::init() {
    engine_ = std::make_unique<SlowEngine>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    w_ = std::make_unique<WindowUnderTest>(*engine_);
    programEnds_ = 0;
    windowPaints_ = 0;
    w_->window().installEventFilter(this);
    ProgramEnd::replaceForTests([this] {
        ++programEnds_;
        // A real end takes the stuck copy with it; here it has to return.
        engine_->release();
    });
}

void WindowProgressTest::cleanup() {
    if (fileSystemAnswers_) {
        // The sampler's thread, left behind, may end now.
        fileSystemAnswers_->set_value();
        fileSystemAnswers_.reset();
    }
    timers_.clear();
    w_.reset();
    ProgramEnd::replaceForTests({});
    engine_.reset();
    dir_.reset();
}

bool WindowProgressTest::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && w_ && watched == &w_->window()) {
        ++windowPaints_;
    }
    return false;
}

void WindowProgressTest::dropInputs(int count) {
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        const QString name = path(QStringLiteral("part%1.bin").arg(i));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(1000, 'x')) == 1000);
        paths.append(name);
    }
    w_->dropFiles(paths);
    QCOMPARE(w_->items().size(), count);
}

void WindowProgressTest::once(std::function<bool()> ready, std::function<void()> act) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer *raw = timer.get();
    connect(raw, &QTimer::timeout, raw, [raw, ready = std::move(ready), act = std::move(act)] {
        if (ready()) {
            raw->stop();
            act();
        }
    });
    raw->start();
    timers_.push_back(std::move(timer));
}

void WindowProgressTest::quickMergeShowsNothing() {
    dropInputs(3);
    clickGo();
    QCOMPARE(engine_->calls().size(), 5);
    QVERIFY(!engine_->calledOnCreatingThread());
    // The dialog is made only when it is first shown.
    QVERIFY(dialog() == nullptr);
    QVERIFY(w_->messages().shown().isEmpty());
}

void WindowProgressTest::longMergeShowsProgressAndRefusesInput() {
    dropInputs(6);
    engine_->setCopyTime(150ms);
    const QStringList items = w_->items();
    QString title;
    QString step;
    QString bytes;
    FileDrop::Outcome drop;
    QStringList itemsDuringMerge;
    // The sizes come from the sampler's thread soon after the dialog shows.
    once([this] { return dialogShown() && dialog()->bytes().contains(" of "); },
         [&] {
             title = dialog()->windowTitle();
             step = dialog()->step();
             bytes = dialog()->bytes();
             drop = w_->dropFiles({path("part1.bin")});
             QTest::mouseClick(w_->controls().CmdReset, Qt::LeftButton);
             QTest::keyClicks(w_->controls().PathOut, "typed");
             itemsDuringMerge = w_->items();
         });
    clickGo();

    QCOMPARE(title, QStringLiteral("Ravelox"));
    QVERIFY2(QRegularExpression("^Merging file [1-6] of 6$").match(step).hasMatch(),
             qPrintable(step));
    QVERIFY2(bytes.contains(" of 5.9 KiB"), qPrintable(bytes));
    QVERIFY(!drop.dropAccepted);
    QCOMPARE(itemsDuringMerge, items);
    QVERIFY(!w_->controls().PathOut->text().contains("typed"));
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(engine_->calls().size(), 8);
    QVERIFY(w_->messages().shown().isEmpty());
    // The window takes input again.
    QCOMPARE(w_->dropFiles({path("part1.bin")}).dropAccepted, true);
    QCOMPARE(w_->items().size(), 7);
}

// Ways in that carry no click or plain key: each is refused while a merge
// runs, and the controls keep what they held.
void WindowProgressTest::inputDuringAMergeIsRefused_data() {
    QTest::addColumn<QString>("way");
    for (const char *way :
         {"input method into PathOut", "input method into ExtDefault", "input method into SepaMode",
          "wheel over SepaMode", "shortcut on the list", "accessible press of CmdReset"}) {
        QTest::newRow(way) << way;
    }
}

void WindowProgressTest::inputDuringAMergeIsRefused() {
    QFETCH(QString, way);
    dropInputs(2);
    engine_->setCopyTime(300ms);
    const WindowControls &c = w_->controls();
    int shortcutsActivated = 0;
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), c.PathInList);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, [&] { ++shortcutsActivated; });
    const auto commit = [](QWidget *box) {
        box->setFocus();
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("入力"));
        QApplication::sendEvent(box, &event);
    };
    const std::map<QString, std::function<void()>> ways{
        {"input method into PathOut", [&] { commit(c.PathOut); }},
        {"input method into ExtDefault", [&] { commit(c.ExtDefault); }},
        {"input method into SepaMode", [&] { commit(c.SepaMode->lineEdit()); }},
        {"wheel over SepaMode",
         [&] {
             const QPoint centre = c.SepaMode->rect().center();
             QWheelEvent wheel(centre, c.SepaMode->mapToGlobal(centre), {}, QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(c.SepaMode, &wheel);
         }},
        {"shortcut on the list",
         [&] {
             w_->window().activateWindow();
             c.PathInList->setFocus();
             QTest::keyClick(c.PathInList, Qt::Key_K, Qt::ControlModifier);
         }},
        {"accessible press of CmdReset",
         [&] {
             QAccessibleInterface *button = QAccessible::queryAccessibleInterface(c.CmdReset);
             button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    const QString pathOut = c.PathOut->text();
    once([this] { return engine_->calls().size() >= 2; }, [&] { ways.at(way)(); });
    clickGo();

    QCOMPARE(engine_->calls().size(), 4);
    QCOMPARE(c.PathOut->text(), pathOut);
    QCOMPARE(c.ExtDefault->text(), QStringLiteral("mrg"));
    QCOMPARE(c.SepaMode->currentText(), QStringLiteral("なし"));
    QCOMPARE(c.SepaMode->position(), 0);
    QCOMPARE(w_->items().size(), 2);
    QCOMPARE(shortcutsActivated, 0);
    // The same shortcut acts once the merge has ended.
    w_->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w_->window()));
    QTest::keyClick(c.PathInList, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(shortcutsActivated, 1);
}

void WindowProgressTest::unknownSizesMakeTheBarIndeterminate() {
    dropInputs(2);
    const QByteArray fifo = QFile::encodeName(path("zfifo"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    w_->dropFiles({path("zfifo")});
    engine_->setCopyTime(500ms);
    int barMaximum = -1;
    QImage firstLook;
    QImage laterLook;
    once([this] { return dialogShown() && dialog()->bar()->maximum() == 0; },
         [&] {
             barMaximum = dialog()->bar()->maximum();
             firstLook = dialog()->bar()->grab().toImage();
         });
    // The bar moves on its own, a visible sign that the merge is alive.
    once([&] { return !firstLook.isNull() && dialog()->bar()->grab().toImage() != firstLook; },
         [&] { laterLook = dialog()->bar()->grab().toImage(); });
    clickGo();
    QCOMPARE(barMaximum, 0);
    QVERIFY(!laterLook.isNull());
}

// The output's check after the merge shows as "Verifying" with its bytes,
// and Cancel stops it between two of its reads.
void WindowProgressTest::verificationShowsItsStepAndCancelStopsIt() {
    dropInputs(2);
    clickGo();
    QString step;
    QString bytes;
    once([this] { return dialogShown() && dialog()->bytes().contains(" of "); },
         [&] {
             step = dialog()->step();
             bytes = dialog()->bytes();
             QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
         });
    bool stopped = false;
    w_->engineCalls().verifyOutput(
        [&](const std::atomic_bool &stop, const VerificationProgress &progress) {
            const auto giveUpAt = std::chrono::steady_clock::now() + 10s;
            for (std::uint64_t done = 0; !stop && std::chrono::steady_clock::now() < giveUpAt;
                 done += 1000) {
                progress(done, 1'000'000'000);
                std::this_thread::sleep_for(10ms);
            }
            stopped = stop;
        });
    QVERIFY(stopped);
    QCOMPARE(step, QStringLiteral("Verifying"));
    QVERIFY2(bytes.contains(" of 953.7 MiB"), qPrintable(bytes));
    QVERIFY(!dialogShown());
}

void WindowProgressTest::resizeDuringAMergeIsLaidOutAfterIt() {
    dropInputs(2);
    engine_->setCopyTime(300ms);
    const QSize listBefore = w_->controls().PathInList->size();
    QSize listDuringMerge;
    once([this] { return engine_->calls().size() >= 2; },
         [&] { w_->window().resize(w_->window().size() + QSize(40, 30)); });
    once([this] { return engine_->calls().size() >= 3; },
         [&] { listDuringMerge = w_->controls().PathInList->size(); });
    clickGo();
    QCOMPARE(listDuringMerge, listBefore);
    QCOMPARE(w_->controls().PathInList->size(), listBefore + QSize(40, 30));
}

void WindowProgressTest::cancelFinishesTheCurrentCopyThenCloses_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("the Cancel button") << false;
    QTest::newRow("Escape") << true;
}

void WindowProgressTest::cancelFinishesTheCurrentCopyThenCloses() {
    QFETCH(bool, byEscape);
    dropInputs(8);
    engine_->setCopyTime(200ms);
    qsizetype callsAtCancel = 0;
    once([this] { return dialogShown(); },
         [&] {
             callsAtCancel = engine_->calls().size();
             if (byEscape) {
                 QTest::keyClick(dialog(), Qt::Key_Escape);
             } else {
                 QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
             }
         });
    clickGo();

    // The copy under way when the user cancelled was finished (or the one
    // just starting then), no other one started, and the close came before
    // the message.
    const QStringList calls = engine_->calls();
    const qsizetype copies = calls.size() - 2;
    QVERIFY(copies == callsAtCancel - 1 || copies == callsAtCancel);
    QVERIFY(copies >= 1 && copies < 8);
    QCOMPARE(calls.last(), QStringLiteral("close"));
    QCOMPARE(w_->messages().texts(),
             QStringList{QStringLiteral("Merge cancelled: %1 holds the first %2 of 8 files.")
                             .arg(w_->controls().PathOut->text())
                             .arg(copies)});
    QCOMPARE(programEnds_, 0);
}

void WindowProgressTest::stuckCopyOffersToEndTheProgram() {
    dropInputs(3);
    engine_->holdCopies();
    bool disabledAfterCancel = false;
    bool endShownBeforeCancel = true;
    int endsByKeys = -1;
    bool endIsDefault = true;
    bool endHasFocus = true;
    once([this] { return dialogShown(); },
         [&] {
             endShownBeforeCancel = dialog()->endButton()->isVisible();
             QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
             disabledAfterCancel = !dialog()->cancelButton()->isEnabled();
         });
    once([this] { return dialogShown() && dialog()->endButton()->isVisible(); },
         [&] {
             // Neither Escape nor Enter ends the program, nor asks again;
             // only End Ravelox itself does.
             endIsDefault = dialog()->endButton()->isDefault();
             endHasFocus = dialog()->focusWidget() == dialog()->endButton();
             QTest::keyClick(dialog(), Qt::Key_Escape);
             QTest::keyClick(dialog(), Qt::Key_Return);
             endsByKeys = programEnds_;
             QTest::mouseClick(dialog()->endButton(), Qt::LeftButton);
         });
    clickGo();

    QVERIFY(!endShownBeforeCancel);
    QVERIFY(disabledAfterCancel);
    QCOMPARE(endsByKeys, 0);
    QVERIFY(!endIsDefault);
    QVERIFY(!endHasFocus);
    QCOMPARE(programEnds_, 1);
    QCOMPARE(engine_->calls(), (QStringList{"open " + w_->controls().PathOut->text(),
                                            "copy " + path("part1.bin"), "close"}));
}

// An engine that cannot stop a copy part-way: after Cancel, a copy whose
// output keeps growing is left to finish, and the program is never offered
// to end meanwhile.
void WindowProgressTest::flowingCopyIsNotOfferedToEnd() {
    dropInputs(2);
    engine_->setOutputGrows(true);
    engine_->setCopyTime(3000ms);
    bool endOffered = false;
    once([this] { return dialogShown(); },
         [&] { QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton); });
    once(
        [&] {
            endOffered = endOffered || (dialog() != nullptr && dialog()->endButton()->isVisible());
            return false;
        },
        [] {});
    clickGo();

    QVERIFY(!endOffered);
    QCOMPARE(programEnds_, 0);
    QCOMPARE(w_->messages().texts(),
             QStringList{QStringLiteral("Merge cancelled: %1 holds the first 1 of 2 files.")
                             .arg(w_->controls().PathOut->text())});
}

// After a cancel, the box offers to delete what the merge wrote, Keep the
// default and Escape's, while the output's name still leads to that file;
// where 上書 emptied an existing file, it says so.
void WindowProgressTest::stopOffersToDeleteTheOutput_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("replacedMeanwhile");
    QTest::newRow("kept by Escape") << QString() << false << false;
    QTest::newRow("deleted") << "Delete" << false << false;
    QTest::newRow("deleted, 上書 replaced a file") << "Delete" << true << false;
    QTest::newRow("another file took its name") << "Delete" << false << true;
}

void WindowProgressTest::stopOffersToDeleteTheOutput() {
    QFETCH(QString, answer);
    QFETCH(bool, existed);
    QFETCH(bool, replacedMeanwhile);
    dropInputs(3);
    const QString output = w_->controls().PathOut->text();
    if (existed) {
        QFile old(output);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        w_->controls().ChkOverWrite->click();
    }
    engine_->setOutputGrows(true);
    engine_->setCopyTime(300ms);
    w_->messages().answerWith(answer);
    once([this] { return dialogShown(); },
         [&] {
             if (replacedMeanwhile) {
                 QVERIFY(QFile::rename(output, output + ".moved"));
                 QFile other(output);
                 QVERIFY(other.open(QIODevice::WriteOnly));
                 other.write("another program's");
             }
             QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
         });
    clickGo();

    QCOMPARE(w_->messages().shown().size(), 1);
    const ShownMessage &shown = w_->messages().shown().first();
    QVERIFY2(shown.text.startsWith("Merge cancelled: " + output + " holds the first "),
             qPrintable(shown.text));
    const QString gone = QStringLiteral("The file it replaced (上書) is already gone.");
    if (replacedMeanwhile) {
        QCOMPARE(shown.buttonTexts, QStringList{"OK"});
        QCOMPARE(shown.detail, QString());
        QVERIFY(QFileInfo::exists(output));
        return;
    }
    QStringList buttons = shown.buttonTexts;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Delete", "Keep"}));
    QCOMPARE(shown.defaultButton, QStringLiteral("Keep"));
    QCOMPARE(shown.escapeButton, QStringLiteral("Keep"));
    QCOMPARE(shown.detail, (existed ? gone + "\n" : QString()) + "Delete the partial output?");
    QCOMPARE(QFileInfo::exists(output), answer.isEmpty());
}

// Every size the progress asks for waits for a file system that does not
// answer: the window goes on painting, the dialog says why its numbers stand
// still, and Cancel and then End Ravelox still work.
void WindowProgressTest::silentFileSystemLeavesTheWindowAlive() {
    dropInputs(2);
    engine_->holdCopies();
    fileSystemAnswers_.emplace();
    std::shared_future<void> answers = fileSystemAnswers_->get_future().share();
    w_->engineCalls().setFileSizeProbe([answers](const QByteArray &) {
        answers.wait();
        return std::optional<std::uint64_t>();
    });
    QString bytesWhileWaiting;
    int paintsBefore = -1;
    once([this] { return dialogShown() && dialog()->bytes().contains("waiting"); },
         [&] {
             bytesWhileWaiting = dialog()->bytes();
             paintsBefore = windowPaints_;
             w_->window().update();
         });
    once([&] { return paintsBefore >= 0 && windowPaints_ > paintsBefore; },
         [&] { QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton); });
    once([this] { return dialogShown() && dialog()->endButton()->isVisible(); },
         [&] { QTest::mouseClick(dialog()->endButton(), Qt::LeftButton); });
    clickGo();

    QCOMPARE(bytesWhileWaiting, QStringLiteral("0 bytes, waiting for the file system"));
    QCOMPARE(programEnds_, 1);
    QCOMPARE(engine_->calls().last(), QStringLiteral("close"));
}

// The first merge's sample never returns; the next merge samples on a
// thread of its own and shows its bytes, never the wait.
void WindowProgressTest::samplerStuckInAMergeLeavesTheNextItsBytes() {
    dropInputs(2);
    engine_->setCopyTime(700ms);
    fileSystemAnswers_.emplace();
    std::shared_future<void> answers = fileSystemAnswers_->get_future().share();
    auto firstAsked = std::make_shared<std::atomic<bool>>(false);
    w_->engineCalls().setFileSizeProbe([answers, firstAsked](const QByteArray &name) {
        if (!firstAsked->exchange(true)) {
            answers.wait();
        }
        return FileSizeSampler::regularFileSize(name);
    });
    once([this] { return dialogShown(); }, [] {});
    clickGo();
    QVERIFY(firstAsked->load());
    QCOMPARE(w_->messages().texts(), QStringList());

    QStringList shown;
    once(
        [&] {
            if (dialogShown()) {
                shown.append(dialog()->bytes());
            }
            return false;
        },
        [] {});
    clickGo();

    QVERIFY(!shown.isEmpty());
    QVERIFY2(shown.filter("waiting").isEmpty(), qPrintable(shown.join(" | ")));
    QVERIFY2(shown.last().contains(" of 2.0 KiB"), qPrintable(shown.join(" | ")));
}

void WindowProgressTest::closeBoxDuringAMergeEndsTheProgram() {
    dropInputs(2);
    engine_->holdCopies();
    once([this] { return engine_->calls().size() >= 2; }, [&] { w_->window().close(); });
    clickGo();
    QCOMPARE(programEnds_, 1);
    // The copy, let go by the stand-in for the end, finished with the close.
    QCOMPARE(engine_->calls().last(), QStringLiteral("close"));
}

QTEST_MAIN(WindowProgressTest)
#include "WindowProgressTest.moc"
