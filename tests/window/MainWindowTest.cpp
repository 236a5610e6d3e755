// The program's window offscreen: what it shows after start-up, how a resize
// moves its controls, how SepaMode reads after typing, and how it ends.
#include "DesignedPlaces.h"
#include "WindowTest.h"
#include "window/ControlFactory.h"
#include "window/SeparatorModeBox.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cmath>

namespace {

// Converts at 15 twips to the pixel, which is 1440 twips per inch at 96 dpi. lround goes to the
// nearest pixel: 100 twips are 6.67 and give 7, 200 twips are 13.33 and give 13.
int pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// QImage's comparison takes the pixel format into account, so both sides are brought to one format
// first. Premultiplying also turns each fully transparent pixel into zero, whatever colour was
// stored under it.
QImage premultiplied(const QImage &image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Counts pixels with strong red and little green and blue. White and the window's background (255,
// 240, 208) have red enough but fail on green, so neither adds to the count.
int clearlyRedPixels(const QImage &image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() >= 200 && c.green() <= 80 && c.blue() <= 80) {
                ++count;
            }
        }
    }
    return count;
}

// The buttons that are disabled while the list is empty. CmdExit is left out because it is enabled
// from the start.
const QStringList kCommandButtons{"CmdReset", "CmdDelete", "CmdGo",   "CmdUp",
                                  "CmdDown",  "CmdSort0",  "CmdSort1"};

} // namespace

class MainWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void startsWithItsTitleAndTexts();
    void placesEveryControl_data();
    void placesEveryControl();
    void listShowsOneColumnTwiceItsWidth();
    void disabledButtonsShowCrossedOutPictures_data();
    void disabledButtonsShowCrossedOutPictures();
    void textsUseTheJapaneseFont_data();
    void textsUseTheJapaneseFont();
    void paintsTheBackgroundColour_data();
    void paintsTheBackgroundColour();
    void isAToolWindowWithACloseBoxOnly();
    void focusMovesInTheDesignedTabOrder_data();
    void focusMovesInTheDesignedTabOrder();
    void resizeMovesOnlyTheListAndOutputPath_data();
    void resizeMovesOnlyTheListAndOutputPath();
    void typingIntoSepaModeReadsMinusOne_data();
    void typingIntoSepaModeReadsMinusOne();
    void typingTheStartOfAnItemsTextCompletesNothing();
    void enterAfterAnItemsTextReadsMinusOne_data();
    void enterAfterAnItemsTextReadsMinusOne();
    void pickingAnItemAfterTypingReadsItsPosition_data();
    void pickingAnItemAfterTypingReadsItsPosition();
    void endsAtOnceWithStatusZero_data();
    void endsAtOnceWithStatusZero();

private:
    // QApplication::focusWidget() names a widget only while one of the program's windows is
    // active, so the focus and tab order tests depend on this wait.
    void prepare() override { QVERIFY(QTest::qWaitForWindowActive(&w_->window())); }
    // The window opens no engine: the library is left for the first merge.
    void finish() override { QVERIFY(!engine_.isLoaded()); }
    QStringList dropTwoFiles();
};

// Creates b.txt and a.txt in the test's directory, each holding its own name, and drops them in
// that order. The QFile goes out of scope on each pass, which closes it, so the contents are
// written out before the drop. Returns the paths as dropped.
QStringList MainWindowTest::dropTwoFiles() {
    QStringList paths;
    for (const char *name : {"b.txt", "a.txt"}) {
        QFile file(dir_->filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(name);
        }
        paths.append(file.fileName());
    }
    w_->dropFiles(paths);
    return paths;
}

void MainWindowTest::startsWithItsTitleAndTexts() {
    const WindowControls &c = w_->controls();
    QCOMPARE(w_->window().windowTitle(), QStringLiteral(" == Ravelox ==  ver.1.03 [2002.6.15]"));
    QCOMPARE(w_->window().size(), QSize(356, 244));

    QCOMPARE(c.SepaMode->position(), 0);
    QCOMPARE(c.SepaMode->currentText(), QStringLiteral("なし"));
    QStringList modes;
    // Each item's data must equal its index as well as its text being right, so 0, 1 and 2 stand
    // for the three texts compared below.
    for (int i = 0; i < c.SepaMode->count(); ++i) {
        modes.append(c.SepaMode->itemText(i));
        QCOMPARE(c.SepaMode->itemData(i).toInt(), i);
    }
    QCOMPARE(modes, QStringList({"なし", "ファイル名", "区切り線"}));

    QCOMPARE(c.ExtDefault->text(), QStringLiteral("mrg"));
    QCOMPARE(c.PathOut->text(), QString());
    QVERIFY(!c.ChkOverWrite->isChecked());
    QCOMPARE(c.ChkOverWrite->text(), QStringLiteral("上書"));
    QCOMPARE(c.Label3->text(), QStringLiteral("区切り"));
    QCOMPARE(c.Label2->text(), QStringLiteral("拡張子"));
    // The escape is an ideographic space, which in the source would be hard to tell from ordinary
    // blanks.
    QCOMPARE(c.Label1->text(), QStringLiteral("出\u3000力"));
    QVERIFY(w_->items().isEmpty());

    // With no items there is nothing to sort, move, delete or merge, so the seven command buttons
    // start disabled while CmdExit stays usable.
    for (const QString &name : kCommandButtons) {
        QVERIFY2(!w_->control(name)->isEnabled(), qPrintable(name));
    }
    QVERIFY(c.CmdExit->isEnabled());
    QVERIFY(w_->messages().shown().isEmpty());
}

void MainWindowTest::placesEveryControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("toolTip");

    // One row per designed control, named after it, so a failure tells which control is out of
    // place.
    for (const DesignedPlace &place : kDesignedPlaces) {
        QTest::newRow(place.control)
            << QString(place.control) << place.twips << QString(place.toolTip);
    }
}

void MainWindowTest::placesEveryControl() {
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(QString, toolTip);

    QWidget *widget = w_->control(control);
    QVERIFY(widget != nullptr);
    // Position and size are each rounded on their own; the right edge is not rounded from twips. A
    // control at 100 twips and 100 wide gets x 7 and width 7 and so ends at 14, although 200 twips
    // alone would round to 13.
    QCOMPARE(widget->geometry(), QRect(pixels(twips.x()), pixels(twips.y()), pixels(twips.width()),
                                       pixels(twips.height())));
    QCOMPARE(widget->toolTip(), toolTip);
}

void MainWindowTest::listShowsOneColumnTwiceItsWidth() {
    InputListView *list = w_->controls().PathInList;
    QCOMPARE(list->model()->columnCount(), 1);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Input Files"));
    QVERIFY(!list->header()->isHidden());
    // The first comparison holds the ratio to the list's width, the second the absolute number:
    // 594 is twice 297, so a list of another width fails even if the ratio is kept.
    QCOMPARE(list->header()->sectionSize(0), 2 * list->width());
    QCOMPARE(list->header()->sectionSize(0), 594);
}

void MainWindowTest::disabledButtonsShowCrossedOutPictures_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");

    QTest::newRow("CmdUp") << "CmdUp"
                           << "up" << QSize(18, 21);
    QTest::newRow("CmdDown") << "CmdDown"
                             << "down" << QSize(18, 21);
    QTest::newRow("CmdSort0") << "CmdSort0"
                              << "sort_asc" << QSize(18, 21);
    QTest::newRow("CmdSort1") << "CmdSort1"
                              << "sort_desc" << QSize(18, 21);
    QTest::newRow("CmdDelete") << "CmdDelete"
                               << "delete" << QSize(18, 21);
    QTest::newRow("CmdReset") << "CmdReset"
                              << "reset" << QSize(32, 32);
    QTest::newRow("CmdGo") << "CmdGo"
                           << "go" << QSize(32, 32);
}

void MainWindowTest::disabledButtonsShowCrossedOutPictures() {
    QFETCH(QString, button);
    QFETCH(QString, picture);
    QFETCH(QSize, size);

    // The list is empty in this test, so the button is found in its disabled state without any
    // preparation.
    auto *b = qobject_cast<QToolButton *>(w_->control(button));
    QVERIFY(b != nullptr);
    QVERIFY(!b->isEnabled());
    QCOMPARE(b->iconSize(), size);

    const QImage normal(":/pictures/" + picture + ".gif");
    const QImage crossedOut(":/pictures/" + picture + "_disabled.gif");
    QCOMPARE(normal.size(), size);
    QCOMPARE(crossedOut.size(), size);
    // Asks the icon for both modes by name. Without a picture of its own for the disabled mode,
    // QIcon would derive one from the normal picture, and the second comparison would fail.
    QCOMPARE(premultiplied(b->icon().pixmap(size, QIcon::Normal).toImage()), premultiplied(normal));
    QCOMPARE(premultiplied(b->icon().pixmap(size, QIcon::Disabled).toImage()),
             premultiplied(crossedOut));

    // The button draws the crossed-out picture while disabled, not a greyed
    // copy of the normal one: its red cross disappears once it is enabled.
    const int redWhileDisabled = clearlyRedPixels(b->grab().toImage());
    // Enabled directly on the widget, with no items dropped, so that the two grabs differ by the
    // button's state alone. The first count has to be taken before this.
    b->setEnabled(true);
    const int redWhileEnabled = clearlyRedPixels(b->grab().toImage());
    // A margin of 10 pixels is asked for rather than just more, so a few stray red pixels cannot
    // decide the result.
    QVERIFY2(redWhileDisabled >= redWhileEnabled + 10,
             qPrintable(QString("red pixels: %1 disabled, %2 enabled")
                            .arg(redWhileDisabled)
                            .arg(redWhileEnabled)));
}

void MainWindowTest::textsUseTheJapaneseFont_data() {
    QTest::addColumn<QString>("control");
    for (const char *name : {"PathInList", "PathOut", "ExtDefault", "SepaMode", "ChkOverWrite",
                             "Label3", "Label2", "Label1"}) {
        QTest::newRow(name) << QString(name);
    }
}

void MainWindowTest::textsUseTheJapaneseFont() {
    QFETCH(QString, control);
    const QFont font = w_->control(control)->font();
    // Neither "ＭＳ ゴシック" nor "MS Gothic" is installed here: the font names
    // only the stand-in, which is what shows.
    QCOMPARE(font.families(), QStringList({"IPAGothic"}));
    // 9.75 points are 13 pixels at 96 dpi (9.75 * 96 / 72).
    QCOMPARE(font.pointSizeF(), 9.75);
    QCOMPARE(font.weight(), QFont::Normal);
    // QFont holds what was asked for, QFontInfo what the system really matched. Only this check
    // notices a fallback to some other font.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
}

void MainWindowTest::paintsTheBackgroundColour_data() {
    QTest::addColumn<QString>("control");
    // "window" is no control name but stands for the main window itself; the test body tells it
    // apart before looking up a control.
    QTest::newRow("window") << QString("window");
    for (const QString &name : kCommandButtons + QStringList{"CmdExit", "ChkOverWrite"}) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

void MainWindowTest::paintsTheBackgroundColour() {
    QFETCH(QString, control);
    const QColor background(255, 240, 208);
    // The colour is written out here and compared with the factory's constant, so changing the
    // constant alone makes the test fail.
    QCOMPARE(ControlFactory::kBackground, background);

    MainWindow &window = w_->window();
    QWidget *widget = control == "window" ? &window : w_->control(control);
    QCOMPARE(widget->palette().color(QPalette::Window), background);
    // A child widget paints its Window colour behind itself only with this flag set; the palette
    // entry alone would not show.
    QVERIFY(widget->autoFillBackground());
    // Push buttons draw their face from the Button role, so it must carry the background colour as
    // well as the Window role.
    if (control.startsWith("Cmd")) {
        QCOMPARE(widget->palette().color(QPalette::Button), background);
    }

    // Pixels are read for the window and the check box only. For the command buttons the palette
    // and the fill flag are what is checked.
    const QImage shot = window.grab().toImage();
    if (control == "window") {
        // Between the buttons on the left and the list.
        QCOMPARE(shot.pixelColor(46, 150), background);
        // The labels are transparent: the window shows through beside their text.
        const QRect label = w_->controls().Label1->geometry();
        // QRect::right() is the last column inside the rectangle, so this reads one column further
        // in, near the top corner where no text is expected.
        QCOMPARE(shot.pixelColor(label.right() - 1, label.top() + 1), background);
    } else if (control == "ChkOverWrite") {
        // Right of the caption.
        const QRect box = widget->geometry();
        QCOMPARE(shot.pixelColor(box.right() - 1, box.center().y()), background);
    }
}

void MainWindowTest::isAToolWindowWithACloseBoxOnly() {
    MainWindow &window = w_->window();
    const Qt::WindowFlags flags = window.windowFlags();
    // windowType() masks out the hint flags, so it can be compared with Qt::Tool directly. The
    // hints are then tested one by one.
    QCOMPARE(window.windowType(), Qt::Tool);
    // With this hint Qt does not add its default title bar buttons, so the flags tested below
    // decide what the title bar offers.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    const QList<QSize> sizes = window.windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

void MainWindowTest::focusMovesInTheDesignedTabOrder_data() {
    QTest::addColumn<bool>("withItems");
    QTest::addColumn<QStringList>("order");

    // Disabled buttons take no focus.
    QTest::newRow("empty list") << false << QStringList{"PathOut", "ExtDefault",   "SepaMode",
                                                        "CmdExit", "ChkOverWrite", "PathInList"};
    // The same six controls as above, in the same relative order, with the seven command buttons
    // now enabled and taking their places among them: 13 stops.
    QTest::newRow("two items") << true
                               << QStringList{"PathOut",   "CmdUp",        "CmdDown",  "CmdSort0",
                                              "CmdDelete", "ExtDefault",   "CmdGo",    "SepaMode",
                                              "CmdExit",   "ChkOverWrite", "CmdReset", "CmdSort1",
                                              "PathInList"};
}

void MainWindowTest::focusMovesInTheDesignedTabOrder() {
    QFETCH(bool, withItems);
    QFETCH(QStringList, order);

    // Start-up leaves the focus on the list, before any drop.
    QCOMPARE(QApplication::focusWidget(), w_->controls().PathInList);
    if (withItems) {
        dropTwoFiles();
        QCOMPARE(w_->items().size(), 2);
    }
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        // Stays in the result if the focus lands outside the known controls, so the final
        // comparison shows at which step that happened.
        QString name = "(other)";
        for (const QString &candidate : WindowUnderTest::controlNames()) {
            QWidget *control = w_->control(candidate);
            // The focus may sit on a widget inside a control, such as a text field in a box; that
            // counts as the control itself.
            if (control == focused || control->isAncestorOf(focused)) {
                name = candidate;
            }
        }
        visited.append(name);
    }
    QCOMPARE(visited, order);
}

void MainWindowTest::resizeMovesOnlyTheListAndOutputPath_data() {
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("change");

    // An invalid first size means there is no resize beforehand. The change is counted from the
    // start-up size, not from the enlarged one: the last row goes to 60 by 45 more, then asks for
    // 20 by 10 less than at the start.
    QTest::newRow("wider and taller") << QSize() << QSize(40, 30);
    QTest::newRow("narrower and taller") << QSize() << QSize(-40, 30);
    QTest::newRow("wider and lower") << QSize() << QSize(40, -30);
    QTest::newRow("smaller in both") << QSize() << QSize(-40, -30);
    QTest::newRow("back to the start after enlarging") << QSize(60, 45) << QSize(0, 0);
    QTest::newRow("smaller after enlarging") << QSize(60, 45) << QSize(-20, -10);
}

void MainWindowTest::resizeMovesOnlyTheListAndOutputPath() {
    QFETCH(QSize, first);
    QFETCH(QSize, change);

    MainWindow &window = w_->window();
    // The window manager would keep the window from getting smaller than at
    // start-up; without that limit, the layout's own rule must do it.
    window.setMinimumSize(0, 0);
    const QSize start = window.size();
    QMap<QString, QRect> before;
    for (const QString &name : WindowUnderTest::controlNames()) {
        before[name] = w_->control(name)->geometry();
    }
    const int column = w_->controls().PathInList->header()->sectionSize(0);

    if (first.isValid()) {
        window.resize(start + first);
        QTRY_COMPARE(window.size(), start + first);
    }
    window.resize(start + change);
    // Each direction is limited on its own, with the start-up size as the floor. A change of (-40,
    // 30) gives (0, 30): from 356 by 244 the window ends at 356 by 274.
    const QSize grown(std::max(0, change.width()), std::max(0, change.height()));
    QTRY_COMPARE(window.size(), start + grown);
    // Only the right and bottom edges follow the window; the top left corner stays. The geometry
    // is waited for, since the layout may catch up after the window has its size.
    QTRY_COMPARE(w_->controls().PathInList->geometry(),
                 before["PathInList"].adjusted(0, 0, grown.width(), grown.height()));
    // The output path grows in width only, so its bottom edge keeps its place when the window gets
    // taller.
    QCOMPARE(w_->controls().PathOut->geometry(),
             before["PathOut"].adjusted(0, 0, grown.width(), 0));
    for (const QString &name : WindowUnderTest::controlNames()) {
        if (name != "PathInList" && name != "PathOut") {
            QCOMPARE(w_->control(name)->geometry(), before[name]);
        }
    }
    // The column was twice the list's width at the start but does not follow the list: it keeps
    // its start-up width.
    QCOMPARE(w_->controls().PathInList->header()->sectionSize(0), column);
}

void MainWindowTest::typingIntoSepaModeReadsMinusOne_data() {
    // The rows hold recorded key events, which the test plays into the text field later, so one
    // test body serves letters, Backspace and Return.
    QTest::addColumn<QTestEventList>("typing");

    QTestEventList letter;
    letter.addKeyClicks("x");
    QTest::newRow("a letter") << letter;
    QTestEventList digit;
    digit.addKeyClicks("2");
    // "2" is also the index of the last item, yet typing it must not select that item.
    QTest::newRow("the digit of a mode") << digit;
    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("a backspace") << backspace;
    QTestEventList confirmed;
    confirmed.addKeyClicks("x");
    confirmed.addKeyClick(Qt::Key_Return);
    QTest::newRow("a text and Return") << confirmed;
}

void MainWindowTest::typingIntoSepaModeReadsMinusOne() {
    QFETCH(QTestEventList, typing);

    SeparatorModeBox *box = w_->controls().SepaMode;
    box->setFocus();
    typing.simulate(box->lineEdit());
    QCOMPARE(box->position(), -1);
    // The typed text never becomes an item.
    QCOMPARE(box->count(), 3);
}

// Key by key, as a completer reads them: nothing is added to the typed text.
void MainWindowTest::typingTheStartOfAnItemsTextCompletesNothing() {
    SeparatorModeBox *box = w_->controls().SepaMode;
    w_->typeIntoSepaMode(QString());
    // These are the first two characters of the third item, so a completer would have something to
    // add. They are sent as key events carrying text because keyClicks() works from Latin-1
    // characters and has no key for these.
    for (const QChar typed : QStringLiteral("区切")) {
        QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(typed),
                            Qt::NoModifier);
    }
    QCOMPARE(box->lineEdit()->text(), QStringLiteral("区切"));
    QCOMPARE(box->position(), -1);
}

void MainWindowTest::enterAfterAnItemsTextReadsMinusOne_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toTheTextField");
    // Four rows: both Enter keys, each sent once to the text field and once to the box itself.
    for (const bool toTheTextField : {true, false}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::addRow("%s to the %s", key == Qt::Key_Return ? "Return" : "Enter",
                          toTheTextField ? "text field" : "box")
                << int(key) << toTheTextField;
        }
    }
}

// Enter does not pick the item whose text the user typed, whichever widget
// the key reaches first.
void MainWindowTest::enterAfterAnItemsTextReadsMinusOne() {
    QFETCH(int, key);
    QFETCH(bool, toTheTextField);

    SeparatorModeBox *box = w_->controls().SepaMode;
    w_->typeIntoSepaMode(QStringLiteral("区切り線"));
    // The typed text equals the third item's exactly, so a box that looked up its text on Enter
    // would report 2. The cast gives both branches a common pointer type.
    QTest::keyClick(toTheTextField ? static_cast<QWidget *>(box->lineEdit()) : box, Qt::Key(key));
    QCOMPARE(box->position(), -1);
    QCOMPARE(box->currentText(), QStringLiteral("区切り線"));
    QCOMPARE(box->count(), 3);
}

void MainWindowTest::pickingAnItemAfterTypingReadsItsPosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("なし") << 0 << "なし";
    QTest::newRow("ファイル名") << 1 << "ファイル名";
    QTest::newRow("区切り線") << 2 << "区切り線";
}

void MainWindowTest::pickingAnItemAfterTypingReadsItsPosition() {
    QFETCH(int, position);
    QFETCH(QString, text);

    SeparatorModeBox *box = w_->controls().SepaMode;
    // Typing first moves the position to -1. Otherwise the row for position 0 would pass without
    // any picking, as 0 is also the start-up position.
    QTest::keyClicks(box->lineEdit(), "x");
    QCOMPARE(box->position(), -1);
    w_->pickSepaMode(position);
    QCOMPARE(box->position(), position);
    QCOMPARE(box->currentText(), text);
    // Picking must also leave the drop-down list closed.
    QVERIFY(!box->view()->isVisible());
}

void MainWindowTest::endsAtOnceWithStatusZero_data() {
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("CmdExit") << true;
    QTest::newRow("close box") << false;
}

void MainWindowTest::endsAtOnceWithStatusZero() {
    QFETCH(bool, byExitButton);

    // Items and an output path: still no question.
    dropTwoFiles();
    // Makes sure that the drop has filled in the output path, so that there really is something
    // the program could have asked about.
    QVERIFY(!w_->controls().PathOut->text().isEmpty());

    MainWindow &window = w_->window();
    // Runs only once exec() below is processing events, since ending the program has an effect
    // only on a running event loop. Capturing by reference works because exec() returns before the
    // locals go out of scope.
    QTimer::singleShot(0, &window, [&] {
        if (byExitButton) {
            QTest::mouseClick(w_->controls().CmdExit, Qt::LeftButton);
        } else {
            // Closes the platform window instead of calling QWidget::close(), which is nearer to
            // what the title bar's close box does.
            window.windowHandle()->close();
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // If the window does not end the program within ten seconds, status 99 makes the comparison
    // with 0 fail instead of leaving the test hanging.
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(w_->messages().shown().isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
