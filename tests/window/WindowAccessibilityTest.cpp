// The window as a screen reader meets it: every control's role, name and
// description, and the labels tied to the controls they name.
#include "SeparatorModeBox.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

namespace {

QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names of the objects that stand in the relation to the control.
QStringList related(QObject *control, QAccessible::Relation relation) {
    QStringList names;
    for (const auto &[other, kind] : accessible(control)->relations(relation)) {
        if (kind & relation) {
            names.append(other->text(QAccessible::Name));
        }
    }
    return names;
}

} // namespace

class WindowAccessibilityTest : public WindowTest {
    Q_OBJECT

private slots:
    void windowIsAFrameNamedByItsTitle();
    void controlsHaveRolesNamesAndDescriptions_data();
    void controlsHaveRolesNamesAndDescriptions();
    void labelsNameTheirControls_data();
    void labelsNameTheirControls();
    void sepaModesTextFieldIsNamed();
};

void WindowAccessibilityTest::windowIsAFrameNamedByItsTitle() {
    QAccessibleInterface *window = accessible(&w_->window());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name),
             QStringLiteral(" == Ravelox ==  ver.1.03 [2002.6.15]"));
}

void WindowAccessibilityTest::controlsHaveRolesNamesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    auto row = [](const char *control, QAccessible::Role role, const char *name,
                  const char *description) {
        QTest::newRow(control) << control << int(role) << QString::fromUtf8(name)
                               << QString::fromUtf8(description);
    };
    row("PathInList", QAccessible::Tree, "Input files", "Drop Input Files Here!!");
    row("PathOut", QAccessible::EditableText, "Output file", "Output File");
    row("ExtDefault", QAccessible::EditableText, "Default extension", "Default Extention");
    row("SepaMode", QAccessible::ComboBox, "Separator mode", "Separate Mode");
    row("ChkOverWrite", QAccessible::CheckBox, "上書", "Overwrite");
    // Picture buttons: named by their tool tips, but for the two that share
    // one and the one whose tool tip says less than it does.
    row("CmdUp", QAccessible::Button, "Up", "Up");
    row("CmdDown", QAccessible::Button, "Down", "Down");
    row("CmdSort0", QAccessible::Button, "Sort ascending", "Sort");
    row("CmdSort1", QAccessible::Button, "Sort descending", "Sort");
    row("CmdDelete", QAccessible::Button, "Remove the selected file", "Clear");
    row("CmdGo", QAccessible::Button, "Do Merge", "Do Merge");
    row("CmdExit", QAccessible::Button, "Exit", "Exit");
    row("CmdReset", QAccessible::Button, "Reset", "Reset");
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
    if (face->role() == QAccessible::ComboBox) {
        // On Linux the toolkit names a drop-down box by its text and leaves
        // its label to the relation; the name is the text field's.
        QCOMPARE(widget->accessibleName(), name);
    } else {
        QCOMPARE(face->text(QAccessible::Name), name);
    }
    QCOMPARE(face->text(QAccessible::Description), description);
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
    QAccessibleInterface *field = accessible(w_->controls().SepaMode->lineEdit());
    QVERIFY(field != nullptr);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Separator mode"));
}

QTEST_MAIN(WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
