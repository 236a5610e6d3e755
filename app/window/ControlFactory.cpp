#include "ControlFactory.h"

#include "ButtonFaceStyle.h"
#include "InputListView.h"
#include "PathTextBox.h"
#include "SeparatorModeBox.h"
#include "Twips.h"

#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace ControlFactory {
namespace {

// A Japanese fixed-pitch font; IPAGothic is the metric-compatible stand-in
// where the first two are not installed.
QFont windowTextFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("IPAGothic")});
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    return font;
}

void place(QWidget *widget, Place at) {
    widget->setGeometry(Twips::rect(at.left, at.top, at.width, at.height));
}

void paintBackground(QWidget *widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, kBackground);
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void addPicture(QIcon &icon, const QString &name, QIcon::Mode mode) {
    icon.addFile(QStringLiteral(":/pictures/%1.gif").arg(name), {}, mode);
    icon.addFile(QStringLiteral(":/pictures/%1@2x.png").arg(name), {}, mode);
}

QToolButton *button(QWidget *parent, const QIcon &icon, QSize pictureSize, const QString &toolTip,
                    Place at) {
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(pictureSize);
    button->setToolTip(toolTip);
    button->setAutoRaise(false);
    button->setStyle(ButtonFaceStyle::instance());
    paintBackground(button);
    place(button, at);
    return button;
}

// The controls that show text use the window's font.
template <typename Control>
Control *textControl(Control *control, const QString &toolTip, Place at) {
    control->setFont(windowTextFont());
    control->setToolTip(toolTip);
    place(control, at);
    return control;
}

// The small buttons show 18 x 21 pictures, the large ones 32 x 32.
QSize pictureSizeFor(Place at) {
    return at.width < 600 ? QSize(18, 21) : QSize(32, 32);
}

} // namespace

QToolButton *pictureButton(QWidget *parent, const QString &picture, const QString &toolTip,
                           Place at, bool hasDisabledPicture) {
    QIcon icon;
    addPicture(icon, picture, QIcon::Normal);
    if (hasDisabledPicture) {
        addPicture(icon, picture + QStringLiteral("_disabled"), QIcon::Disabled);
    }
    return button(parent, icon, pictureSizeFor(at), toolTip, at);
}

QToolButton *iconButton(QWidget *parent, const QString &iconFile, const QString &toolTip,
                        Place at) {
    QIcon icon(QStringLiteral(":/pictures/%1.ico").arg(iconFile));
    icon.addFile(QStringLiteral(":/pictures/%1@2x.png").arg(iconFile));
    return button(parent, icon, QSize(32, 32), toolTip, at);
}

QLineEdit *textBox(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new QLineEdit(parent), toolTip, at);
}

PathTextBox *pathTextBox(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new PathTextBox(parent), toolTip, at);
}

QLabel *label(QWidget *parent, const QString &text, Place at) {
    auto *label = textControl(new QLabel(text, parent), QString(), at);
    label->setAutoFillBackground(false);
    return label;
}

QCheckBox *checkBox(QWidget *parent, const QString &caption, const QString &toolTip, Place at) {
    auto *box = textControl(new QCheckBox(caption, parent), toolTip, at);
    paintBackground(box);
    return box;
}

SeparatorModeBox *separatorModeBox(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new SeparatorModeBox(parent), toolTip, at);
}

InputListView *inputList(QWidget *parent, const QString &toolTip, Place at) {
    return textControl(new InputListView(parent), toolTip, at);
}

} // namespace ControlFactory
