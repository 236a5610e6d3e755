// Real 7z volumes (7z a -v1k: x.7z.001, x.7z.002, ...) through the real
// window and engine: the list menu's "Add the Other Pieces" brings the whole
// set in number order, a missing middle volume is asked about, and the
// merged volumes are the archive again, byte for byte, as 7z itself tests it.
#include "FileBytes.h"
#include "WindowTest.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

using FileBytes::contentsOf;
using FileBytes::write;

const QString kNo7z = QStringLiteral("no 7z (Debian's p7zip-full)");

// Bytes that do not compress, so that the stored archive needs four volumes.
QByteArray payload() {
    QByteArray bytes;
    quint32 state = 2463534242u;
    for (int i = 0; i < 3500; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes.append(static_cast<char>(state));
    }
    return bytes;
}

// 7z's own run; its output for the test's log where it fails.
QString sevenZip(const QString &folder, const QStringList &arguments) {
    QProcess run;
    run.setWorkingDirectory(folder);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start("7z", arguments);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        return QString::fromLocal8Bit(run.readAll()) + run.errorString();
    }
    return {};
}

} // namespace

class WindowSevenZipSetTest : public WindowTest {
    Q_OBJECT

private slots:
    void otherPiecesBringTheWholeSet_data();
    void otherPiecesBringTheWholeSet();
    void aMissingMiddleVolumeAsks();

private:
    void fillFolder() override;
    QStringList volumes() const;
    void addTheOtherPieces();

    QString unmade_;
};

void WindowSevenZipSetTest::fillFolder() {
    if (QStandardPaths::findExecutable("7z").isEmpty()) {
        unmade_ = kNo7z;
        return;
    }
    write(path("payload.bin"), payload());
    unmade_ = sevenZip(dir_->path(), {"a", "-mx0", "-v1k", "x.7z", "payload.bin"});
    QVERIFY(QFile::remove(path("payload.bin")));
    if (unmade_.isEmpty() && volumes().size() < 4) {
        unmade_ = QStringLiteral("7z made %1 volumes, not four").arg(volumes().size());
    }
}

QStringList WindowSevenZipSetTest::volumes() const {
    QStringList names;
    for (int n = 1; QFile::exists(path(QStringLiteral("x.7z.%1").arg(n, 3, 10, QChar('0')))); ++n) {
        names.append(path(QStringLiteral("x.7z.%1").arg(n, 3, 10, QChar('0'))));
    }
    return names;
}

// As a user does: the Menu key on the list, the item, Return.
void WindowSevenZipSetTest::addTheOtherPieces() {
    QWidget *list = w_->controls().PathInList;
    list->setFocus();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(list, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    for (QAction *action : menu->actions()) {
        if (action->text() == "Add the Other Pieces") {
            QVERIFY(action->isEnabled());
            menu->setActiveAction(action);
        }
    }
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void WindowSevenZipSetTest::otherPiecesBringTheWholeSet_data() {
    QTest::addColumn<int>("from");
    QTest::newRow("from the first volume") << 1;
    QTest::newRow("from a middle volume") << 3;
}

void WindowSevenZipSetTest::otherPiecesBringTheWholeSet() {
    if (!unmade_.isEmpty()) {
        QSKIP(qPrintable(unmade_));
    }
    QFETCH(int, from);
    const QStringList all = volumes();
    w_->dropFiles({all[from - 1]});
    w_->clickItem(1);
    addTheOtherPieces();
    QCOMPARE(w_->items(), all);
    QCOMPARE(w_->selectedPosition(), from);

    const QString output = w_->controls().PathOut->text();
    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);
    QCOMPARE(w_->messages().texts(), QStringList{});
    QByteArray joined;
    for (const QString &volume : all) {
        joined += contentsOf(volume);
    }
    QCOMPARE(contentsOf(output), joined);
    QVERIFY(QFile::rename(output, path("x.7z")));
    const QString tested = sevenZip(dir_->path(), {"t", "x.7z"});
    QVERIFY2(tested.isEmpty(), qPrintable(tested));
}

// Cancel, as Escape gives it: nothing is written.
void WindowSevenZipSetTest::aMissingMiddleVolumeAsks() {
    if (!unmade_.isEmpty()) {
        QSKIP(qPrintable(unmade_));
    }
    const QStringList all = volumes();
    w_->dropFiles({all[0], all[1], all[3]});
    const QString output = w_->controls().PathOut->text();
    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);
    QCOMPARE(w_->messages().texts(),
             QStringList{"x.7z.003 is missing between x.7z.002 and x.7z.004."});
    QVERIFY(w_->messages().shown().first().buttonTexts.contains("Merge Anyway"));
    QVERIFY(!QFile::exists(output));
}

QTEST_MAIN(WindowSevenZipSetTest)

#include "WindowSevenZipSetTest.moc"
