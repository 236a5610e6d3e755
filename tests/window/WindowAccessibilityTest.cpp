// The window as a screen reader meets it: every control's role, name and
// description, and the labels tied to the controls they name; the open
// context menu among the application's children; actions that answer before
// their commands run; the progress dialog's bar.
#include "WindowTest.h"
#include "merge/MergeProgressDialog.h"
#include "window/SeparatorModeBox.h"
#include "window/list/InputListView.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace {

// Qt caches and owns the interface, one for each object, so callers must not delete it and may
// compare the pointers, as the menu test does. The answer is null for an object without an
// interface.
QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names of the objects that stand in the relation to the control.
QStringList related(QObject *control, QAccessible::Relation relation) {
    QStringList names;
    for (const auto &[other, kind] : accessible(control)->relations(relation)) {
        // The kind is a set of flags, so a bit test also accepts a pair that stands in several
        // relations at once.
        if (kind & relation) {
            names.append(other->text(QAccessible::Name));
        }
    }
    return names;
}

} // namespace

// The tests act on w_, the window that the base class holds, through its controls and keys, and
// read the result back through the interfaces that an assistive tool would use.
class WindowAccessibilityTest : public WindowTest {
    Q_OBJECT

private slots:
    void windowIsAFrameNamedByItsTitle();
    void controlsHaveRolesNamesAndDescriptions_data();
    void controlsHaveRolesNamesAndDescriptions();
    void labelsNameTheirControls_data();
    void labelsNameTheirControls();
    void sepaModesTextFieldIsNamed();
    void openMenuIsAChildOfTheApplication();
    void actionsAnswerBeforeTheirCommandsRun_data();
    void actionsAnswerBeforeTheirCommandsRun();
    void progressBarIsNamedAndReadsItsValue();

protected:
    void fillFolder() override;

private:
    // The list's file names, then " overwrite" while ChkOverWrite is
    // checked and " merged" once the output exists.
    QString windowState() const;
};

// Each file holds its own name, so a merge has 5 bytes to copy from each. A QVERIFY that fails
// here returns from this function only.
void WindowAccessibilityTest::fillFolder() {
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(path(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
}

// Folds three effects into one string, such as "a.txt,b.txt overwrite", so that one comparison
// shows the expected change and also that nothing else changed.
QString WindowAccessibilityTest::windowState() const {
    QStringList names;
    for (const QString &item : w_->items()) {
        names.append(QFileInfo(item).fileName());
    }
    QString state = names.join(QLatin1Char(','));
    if (w_->controls().ChkOverWrite->isChecked()) {
        state += QStringLiteral(" overwrite");
    }
    if (QFile::exists(path(QStringLiteral("a.mrg")))) {
        state += QStringLiteral(" merged");
    }
    return state;
}

void WindowAccessibilityTest::windowIsAFrameNamedByItsTitle() {
    QAccessibleInterface *window = accessible(&w_->window());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    // Compared exactly, down to the title's leading space.
    QCOMPARE(window->text(QAccessible::Name),
             QStringLiteral(" == Ravelox ==  ver.1.03 [2002.6.15]"));
}

void WindowAccessibilityTest::controlsHaveRolesNamesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The control's name serves twice, as the row's name and as the first column. The role is cast
    // to int because the column is declared as int and QFETCH must name that same type. The texts
    // go through fromUtf8 for the Japanese labels.
    auto row = [](const char *control, QAccessible::Role role, const char *name,
                  const char *description) {
        QTest::newRow(control) << control << int(role) << QString::fromUtf8(name)
                               << QString::fromUtf8(description);
    };
    row("PathInList", QAccessible::Tree, "Input files", "Drop Input Files Here!!");
    row("PathOut", QAccessible::EditableText, "Output file", "Output File");
    row("ExtDefault", QAccessible::EditableText, "Default extension", "Default Extention");
    row("SepaMode", QAccessible::ComboBox, "Separator mode", "Separate Mode");
    row("ChkOverWrite", QAccessible::CheckBox, "Overwrite the output file", "Overwrite");
    // Picture buttons: named by what they act on, described by their tool
    // tips.
    row("CmdUp", QAccessible::Button, "Move the selected file up", "Up");
    row("CmdDown", QAccessible::Button, "Move the selected file down", "Down");
    // Both sort buttons have the description "Sort", so only their names tell the two directions
    // apart.
    row("CmdSort0", QAccessible::Button, "Sort the list ascending", "Sort");
    row("CmdSort1", QAccessible::Button, "Sort the list descending", "Sort");
    row("CmdDelete", QAccessible::Button, "Remove the selected file", "Clear");
    row("CmdGo", QAccessible::Button, "Merge the files into the output file", "Do Merge");
    row("CmdExit", QAccessible::Button, "Exit Ravelox", "Exit");
    row("CmdReset", QAccessible::Button, "Clear the list and the output file", "Reset");
    // A label is named by its own text and has no description, hence the empty last column.
    row("Label1", QAccessible::StaticText, "出　力", "");
    row("Label2", QAccessible::StaticText, "拡張子", "");
    row("Label3", QAccessible::StaticText, "区切り", "");
}

void WindowAccessibilityTest::controlsHaveRolesNamesAndDescriptions() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QWidget *widget = w_->control(control);
    QAccessibleInterface *face = accessible(widget);
    QVERIFY(face != nullptr);
    QCOMPARE(int(face->role()), role);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->text(QAccessible::Description), description);
    if (face->role() == QAccessible::ComboBox) {
        // The box's text is its value, not its name.
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("なし"));
    }
}

void WindowAccessibilityTest::labelsNameTheirControls_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    QTest::newRow("出　力") << "Label1"
                            << "PathOut";
    QTest::newRow("拡張子") << "Label2"
                            << "ExtDefault";
    QTest::newRow("区切り") << "Label3"
                            << "SepaMode";
}

// Follows the tie both ways. For Label1 and PathOut, the box must find one label, named by
// Label1's text, and the label must find one control, named "Output file". Whole lists are
// compared, so a missing tie fails and so does a second one.
void WindowAccessibilityTest::labelsNameTheirControls() {
    QFETCH(QString, label);
    QFETCH(QString, control);

    QWidget *labelWidget = w_->control(label);
    QWidget *controlWidget = w_->control(control);
    const QString labelText = accessible(labelWidget)->text(QAccessible::Name);
    QCOMPARE(related(controlWidget, QAccessible::Label), QStringList{labelText});
    QCOMPARE(related(labelWidget, QAccessible::Labelled),
             QStringList{accessible(controlWidget)->text(QAccessible::Name)});
}

// The text field inside the drop-down box is an object of its own.
void WindowAccessibilityTest::sepaModesTextFieldIsNamed() {
    // lineEdit() is null unless the box is editable, and the query answers null for null, so the
    // check below catches both a box without a field and a field without an interface.
    QAccessibleInterface *field = accessible(w_->controls().SepaMode->lineEdit());
    QVERIFY(field != nullptr);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Separator mode"));
}

// The toolkit leaves pop-ups out of the application's children; the context
// menu, whose parent is the application, is listed there while it is open.
void WindowAccessibilityTest::openMenuIsAChildOfTheApplication() {
    w_->dropFiles({path("a.txt")});
    QAccessibleInterface *application = accessible(qApp);
    // Counted before the menu opens, because the menu has to be appended last: with one child now,
    // the count must become 2 and the menu must be child 1.
    const int windows = application->childCount();
    InputListView *list = w_->controls().PathInList;
    list->setFocus();
    // The key press must return with the menu still open, since all the checks below run while it
    // is. A menu shown in an event loop of its own would hold the test here.
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);

    QAccessibleInterface *face = accessible(menu);
    QCOMPARE(application->childCount(), windows + 1);
    QCOMPARE(application->child(windows), face);
    QCOMPARE(application->indexOfChild(face), windows);
    QCOMPARE(face->parent(), application);
    QCOMPARE(face->role(), QAccessible::PopupMenu);

    // Each item with its key and enabled as its button is, or as the list
    // says: one file in the list, the change that brought it undoable, the
    // test's clipboard empty, and a.txt no piece of a set.
    const WindowControls &c = w_->controls();
    // Move to Top shares the state of Move Up, and Move to Bottom that of Move Down, as each pair
    // is possible in the same positions.
    const bool several = c.CmdUp->isEnabled();
    // In the menu's own order, since the items are compared by index below.
    const QList<std::tuple<QString, QString, bool>> expected{
        {"Undo", "Ctrl+Z", true},
        {"Redo", "Ctrl+Shift+Z", false},
        {"Add Files…", "Ins", true},
        {"Paste", "Ctrl+V", false},
        {"Add the Other Pieces", "", false},
        {"Move Up", "Alt+Up", several},
        {"Move Down", "Alt+Down", c.CmdDown->isEnabled()},
        {"Move to Top", "Alt+Home", several},
        {"Move to Bottom", "Alt+End", c.CmdDown->isEnabled()},
        {"Sort Ascending", "", c.CmdSort0->isEnabled()},
        {"Sort Descending", "", c.CmdSort1->isEnabled()},
        {"Sort by Number", "", c.CmdSort0->isEnabled()},
        {"Sort by Number, Descending", "", c.CmdSort1->isEnabled()},
        {"Remove", "Del", c.CmdDelete->isEnabled()},
        {"Clear List", "", c.CmdReset->isEnabled()}};
    QList<QAccessibleInterface *> items;
    for (int i = 0; i < face->childCount(); ++i) {
        // Separators are children of the menu too, with another role. They are left out here, so
        // an index in items is not the item's index in the menu.
        if (face->child(i)->role() == QAccessible::MenuItem) {
            items.append(face->child(i));
        }
    }
    // Comes before the loop, which would otherwise read past the end of expected when the menu has
    // more items than the table.
    QCOMPARE(items.size(), expected.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto &[name, key, enabled] = expected[i];
        QCOMPARE(items[i]->text(QAccessible::Name), name);
        QCOMPARE(items[i]->text(QAccessible::Accelerator), key);
        QCOMPARE(items[i]->parent(), face);
        // The object behind an item is its QAction. Its place among the menu's actions, separators
        // counted, must be the index that the menu gives for the child.
        QCOMPARE(face->indexOfChild(items[i]), menu->actions().indexOf(items[i]->object()));
        // The item's name is the message on failure, as the line alone would not tell which turn
        // of the loop failed.
        QVERIFY2(items[i]->state().disabled == !enabled, qPrintable(name));
    }
    // Confirms the setup: with one file nothing can move up, so the two rows that use this value
    // did test a disabled item.
    QVERIFY(!several);
    // Undo comes first and is enabled, so a single Down lands on it.
    QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY(items[0]->state().focused);

    QTest::keyClick(menu, Qt::Key_Escape);
    // The closed menu must be gone from both answers: the count is back at its old value, and the
    // lookup gives -1.
    QCOMPARE(application->childCount(), windows);
    QCOMPARE(application->indexOfChild(face), -1);
}

// Each row names a control, the action to ask of it and the window's state afterwards. All of them
// start from "a.txt,b.txt", so sorting descending must end at "b.txt,a.txt".
void WindowAccessibilityTest::actionsAnswerBeforeTheirCommandsRun_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("after");

    const QString press = QAccessibleActionInterface::pressAction();
    QTest::newRow("CmdSort1") << "CmdSort1" << press << "b.txt,a.txt";
    QTest::newRow("CmdGo") << "CmdGo" << press << "a.txt,b.txt merged";
    QTest::newRow("ChkOverWrite") << "ChkOverWrite" << QAccessibleActionInterface::toggleAction()
                                  << "a.txt,b.txt overwrite";
    // This is the text of a menu item and no control's name, which sends the test through the
    // context menu.
    QTest::newRow("menu item") << "Sort Descending" << press << "b.txt,a.txt";
}

// A command run inside the call would hold the assistive tool until it
// ends: the call answers first, the command follows from the event queue.
void WindowAccessibilityTest::actionsAnswerBeforeTheirCommandsRun() {
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, after);

    // Dropped as b, a but expected in the list as a, b, so that a descending sort is a change the
    // test can see.
    w_->dropFiles({path("b.txt"), path("a.txt")});
    const QString before = windowState();
    QCOMPARE(before, QStringLiteral("a.txt,b.txt"));
    QAccessibleInterface *face = nullptr;
    // control() gives null for a name that no control has, as for "Sort Descending". The name is
    // then looked up among the items of the context menu, opened from the keyboard.
    if (QWidget *widget = w_->control(control)) {
        face = accessible(widget);
    } else {
        InputListView *list = w_->controls().PathInList;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        QAccessibleInterface *menu = accessible(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (int i = 0; i < menu->childCount(); ++i) {
            if (menu->child(i)->text(QAccessible::Name) == control) {
                face = menu->child(i);
            }
        }
    }
    // The interface is still null here when the menu has no item of that name.
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    // An action that the control does not offer fails here, and not as a time-out at the end of
    // the test.
    QVERIFY(face->actionInterface()->actionNames().contains(action));

    face->actionInterface()->doAction(action);
    // No event loop runs between the action and this line, so a command left in the queue cannot
    // have changed anything yet, while one run inside the call would show.
    QCOMPARE(windowState(), before);
    // A menu item closes its menu at once, as a click does.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    // Runs the event loop until the state matches or the time-out, five seconds by default, has
    // passed. The queued command gets its turn here, and a merge may need several turns.
    QTRY_COMPARE(windowState(), after);
    // The command must also end without a message box, which would have been closed unseen and
    // recorded.
    QVERIFY(w_->messages().shown().isEmpty());
}

void WindowAccessibilityTest::progressBarIsNamedAndReadsItsValue() {
    // On the stack although it has a parent: it is destroyed at the end of this function, before
    // the window, and so leaves the parent's children in time not to be deleted twice.
    MergeProgressDialog dialog(&w_->window());
    dialog.showBytes(3 << 20, 12 << 20, 0.0);
    QAccessibleInterface *bar = accessible(dialog.bar());
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Merge progress"));
    QAccessibleValueInterface *value = bar->valueInterface();
    QVERIFY(value != nullptr);
    // 3 MiB of 12 MiB is a quarter. Only the ratio is checked, so the bar may use whatever scale
    // it likes: 25 of 100 passes as 250 of 1000 does. The minimum of 0 below makes the ratio a
    // true fraction.
    QCOMPARE(value->currentValue().toDouble() / value->maximumValue().toDouble(), 0.25);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
