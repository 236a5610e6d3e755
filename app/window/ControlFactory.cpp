#include "window/ControlFactory.h"

#include "window/ButtonFaceStyle.h"
#include "window/ButtonPictureEngine.h"
#include "window/InstalledFontFamilies.h"
#include "window/PathTextBox.h"
#include "window/SeparatorModeBox.h"
#include "window/Twips.h"
#include "window/list/InputListView.h"

#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace ControlFactory {
namespace {

// A Japanese fixed-pitch font; IPAGothic is the metric-compatible stand-in
// where the first two are not installed.
QFont windowTextFont() {
    // Qt shows the first listed family installed under that name before it
    // tries an alias or a fallback, so the installed ones alone show the
    // same. The names are compared as they are: resolving fontconfig's
    // aliases, as QFontDatabase::hasFamily does, costs a substitution each.
    static const QStringList families = installedFontFamilies(
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        QFontDatabase::families());
    // The family list is made on the first call and kept, so a font installed later is not seen
    // until the program starts again.
    QFont font;
    font.setFamilies(families);
    // 9.75 points are 13 pixels at 96 dots per inch (9.75 * 96 / 72).
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    return font;
}

QRect rectOf(Place at) {
    return Twips::rect(at.left, at.top, at.width, at.height);
}

void place(QWidget *widget, Place at) {
    widget->setGeometry(rectOf(at));
}

void paintBackground(QWidget *widget) {
    QPalette palette = widget->palette();
    // Which of the two colours fills a widget depends on its background role, so both are set; the
    // fill itself needs autoFillBackground.
    palette.setColor(QPalette::Button, kBackground);
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QString twice(const QString &picture) {
    return QStringLiteral(":/pictures/%1@2x.png").arg(picture);
}

QToolButton *button(QWidget *parent, const QIcon &icon, QSize pictureSize, const QString &toolTip,
                    Place at) {
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(pictureSize);
    button->setToolTip(toolTip);
    button->setAutoRaise(false);
    // A widget does not take ownership of a style set on it, so this one must outlive the button.
    button->setStyle(ButtonFaceStyle::instance());
    paintBackground(button);
    place(button, at);
    return button;
}

// The controls that show text use the window's font.
template <typename Control>
Control *textControl(Control *control, const QString &toolTip, Place at) {
    // The control comes back as its own type, not as a QWidget, so that label() and checkBox() can
    // go on setting it up.
    control->setFont(windowTextFont());
    control->setToolTip(toolTip);
    place(control, at);
    return control;
}

// The small buttons show 18 x 21 pictures, the large ones 32 x 32.
QSize pictureSizeFor(Place at) {
    // The limit is in twips: CmdUp, 435 wide, gets the small picture and CmdExit, 675 wide, the
    // large one.
    return at.width < 600 ? QSize(18, 21) : QSize(32, 32);
}

} // namespace

QToolButton *pictureButton(QWidget *parent, const QString &picture, const QString &toolTip,
                           Place at, bool hasDisabledPicture) {
    const QSize size = pictureSizeFor(at);
    const QString disabled = picture + QStringLiteral("_disabled");
    // QIcon takes ownership of the engine, so nothing here deletes it.
    const QIcon icon(new ButtonPictureEngine(
        size, QStringLiteral(":/pictures/%1.gif").arg(picture), twice(picture),
        hasDisabledPicture ? QStringLiteral(":/pictures/%1.gif").arg(disabled) : QString(),
        hasDisabledPicture ? twice(disabled) : QString()));
    return button(parent, icon, size, toolTip, at);
}

QToolButton *iconButton(QWidget *parent, const QString &iconFile, const QString &toolTip,
                        Place at) {
    // The size is fixed, so the width of the place does not choose it as it does in
    // pictureButton().
    const QSize size(32, 32);
    const QIcon icon(new ButtonPictureEngine(size,
                                             QStringLiteral(":/pictures/%1.ico").arg(iconFile),
                                             twice(iconFile), QString(), QString()));
    return button(parent, icon, size, toolTip, at);
}

QLineEdit *textBox(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new QLineEdit(parent), toolTip, at);
}

PathTextBox *pathTextBox(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new PathTextBox(parent), toolTip, at);
}

QLabel *label(QWidget *parent, const QString &text, Place at) {
    auto *label = textControl(new QLabel(text, parent), QString(), at);
    // Unfilled, the label lets its parent's background show through.
    label->setAutoFillBackground(false);
    return label;
}

QCheckBox *checkBox(QWidget *parent, const QString &caption, const QString &toolTip, Place at) {
    auto *box = textControl(new QCheckBox(caption, parent), toolTip, at);
    // textControl() sets no colours, so the box gets the window's background here.
    paintBackground(box);
    return box;
}

// The box takes its font and place before it becomes editable.
SeparatorModeBox *separatorModeBox(QWidget *parent, const QString &toolTip, Place at) {
    auto *box = new SeparatorModeBox(windowTextFont(), rectOf(at), parent);
    box->setToolTip(toolTip);
    return box;
}

InputListView *inputList(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new InputListView(parent), toolTip, at);
}

} // namespace ControlFactory
