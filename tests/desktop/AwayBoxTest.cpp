// A box that opens while the user is in another program: the window waits
// for it as for a modal box, though the toolkit's modality is left off (it
// would activate the box as it maps). The window's clicks, keys and close
// are refused, the box takes the keyboard whenever the window becomes
// active, and the box's answer comes back as exec() gives it.
#include "window/AwayBoxRun.h"
#include "window/ProgramMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// A window with a button and a text box, shown and active.
struct Window {
    QWidget widget;
    QPushButton *button = new QPushButton(QStringLiteral("Go"), &widget);
    QLineEdit *edit = new QLineEdit(&widget);

    Window() {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(button);
        layout->addWidget(edit);
        widget.show();
        widget.activateWindow();
    }
};

// Runs `whileShown` once the box is on the screen, inside its wait; the box
// is closed after it whatever it found.
int runAway(ProgramMessageBox &box, const std::function<void()> &whileShown) {
    QTimer::singleShot(0, &box, [&] {
        whileShown();
        if (box.isVisible()) {
            box.reject();
        }
    });
    return AwayBoxRun::exec(box);
}

} // namespace

class AwayBoxTest : public QObject {
    Q_OBJECT

private slots:
    void windowWaitsForTheBox();
    void windowMadeActiveGivesTheBoxTheKeyboard();
};

void AwayBoxTest::windowWaitsForTheBox() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    ProgramMessageBox box(QStringLiteral("Error: Copy File"), &window.widget);
    int clicks = 0;
    connect(window.button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    bool closed = true;
    bool shownNonModal = false;
    const int result = runAway(box, [&] {
        shownNonModal = box.isVisible() && QApplication::activeModalWidget() == nullptr;
        QTest::mouseClick(window.button, Qt::LeftButton);
        QTest::keyClicks(window.edit, QStringLiteral("typed"));
        closed = window.widget.close();
        box.button(QMessageBox::Ok)->click();
    });
    QVERIFY(shownNonModal);
    QCOMPARE(result, int(QMessageBox::Ok));
    QCOMPARE(clicks, 0);
    QCOMPARE(window.edit->text(), QString());
    QVERIFY(!closed);
    QVERIFY(window.widget.isVisible());
    // A later run of the same box is modal again, as the toolkit makes it.
    QVERIFY(box.isModal());
    QVERIFY(!box.testAttribute(Qt::WA_ShowWithoutActivating));
    // Once the box has gone, the window takes input again.
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void AwayBoxTest::windowMadeActiveGivesTheBoxTheKeyboard() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    QWidget another;
    another.show();
    ProgramMessageBox box(QStringLiteral("Error: Copy File"), &window.widget);
    runAway(box, [&] {
        // The user was elsewhere, and comes back to the window, twice.
        for (int turn = 0; turn < 2; ++turn) {
            another.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &another);
            QSignalSpy focusChanges(qApp, &QGuiApplication::focusWindowChanged);
            window.widget.activateWindow();
            QTRY_VERIFY(focusChanges.contains(
                QVariantList{QVariant::fromValue(window.widget.windowHandle())}));
            QTRY_COMPARE(QApplication::activeWindow(), &box);
        }
    });
}

QTEST_MAIN(AwayBoxTest)
#include "AwayBoxTest.moc"
