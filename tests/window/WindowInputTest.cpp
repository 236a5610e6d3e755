// What the user's drags and keys do outside the list: the text boxes refuse
// files but take plain text, and a typed SepaMode reaches the engine as -1.
#include "FakeEngine.h"
#include "WindowUnderTest.h"
#include "window/SeparatorModeBox.h"

#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

class WindowInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileDropOntoATextBoxChangesNothing_data();
    void fileDropOntoATextBoxChangesNothing();
    void plainTextIsStillDraggedIntoATextBox_data();
    void plainTextIsStillDraggedIntoATextBox();
    void typedSepaModeConfirmedWithEnterReachesTheEngineAsMinusOne();

private:
    QWidget *textBox(const QString &name) const;

    FakeEngine engine_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowUnderTest> w_;
};

void WindowInputTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QFile file(dir_->filePath("a.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    w_ = std::make_unique<WindowUnderTest>(engine_);
}

void WindowInputTest::cleanup() {
    w_.reset();
    dir_.reset();
}

// The widget that a drag over the control meets.
QWidget *WindowInputTest::textBox(const QString &name) const {
    const WindowControls &c = w_->controls();
    return name == "SepaMode" ? static_cast<QWidget *>(c.SepaMode->lineEdit()) : w_->control(name);
}

void WindowInputTest::fileDropOntoATextBoxChangesNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("PathOut") << "PathOut";
    QTest::newRow("ExtDefault") << "ExtDefault";
    QTest::newRow("SepaMode") << "SepaMode";
}

void WindowInputTest::fileDropOntoATextBoxChangesNothing() {
    QFETCH(QString, control);

    const WindowControls &c = w_->controls();
    const auto files = FileDrop::localFiles({dir_->filePath("a.txt")});
    // Plain text beside the files, as some file managers add it.
    files->setText(dir_->filePath("a.txt"));
    const FileDrop::Outcome outcome = FileDrop::deliver(textBox(control), *files);
    QVERIFY(!outcome.enterAccepted);
    QVERIFY(!outcome.moveAccepted);
    QVERIFY(!outcome.dropAccepted);
    QCOMPARE(c.PathOut->text(), QString());
    QCOMPARE(c.ExtDefault->text(), QStringLiteral("mrg"));
    QCOMPARE(c.SepaMode->currentText(), QStringLiteral("なし"));
    QCOMPARE(c.SepaMode->position(), 0);
    QCOMPARE(w_->items(), QStringList());
    QCOMPARE(w_->messages().texts(), QStringList());
}

void WindowInputTest::plainTextIsStillDraggedIntoATextBox_data() {
    fileDropOntoATextBoxChangesNothing_data();
}

void WindowInputTest::plainTextIsStillDraggedIntoATextBox() {
    QFETCH(QString, control);

    auto *box = qobject_cast<QLineEdit *>(textBox(control));
    QVERIFY(box != nullptr);
    box->clear();
    QMimeData text;
    text.setText(QStringLiteral("/typed/elsewhere"));
    const FileDrop::Outcome outcome = FileDrop::deliver(box, text);
    QVERIFY(outcome.dropAccepted);
    QCOMPARE(box->text(), QStringLiteral("/typed/elsewhere"));
}

// The user types an item's exact text and confirms it with Enter: no item
// is picked, and the merge hands the engine -1.
void WindowInputTest::typedSepaModeConfirmedWithEnterReachesTheEngineAsMinusOne() {
    w_->dropFiles({dir_->filePath("a.txt")});
    w_->typeIntoSepaMode(QStringLiteral("ファイル名"));
    QTest::keyClick(w_->controls().SepaMode, Qt::Key_Return);

    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);
    QTRY_COMPARE(engine_.calls().size(), std::size_t{3});
    QCOMPARE(engine_.calls().front().kind, FakeEngine::Call::Kind::Open);
    QCOMPARE(engine_.calls().front().mode, int16_t{-1});
}

QTEST_MAIN(WindowInputTest)
#include "WindowInputTest.moc"
