// Makes the window's controls with their places (in twips), fonts, colours,
// tool tips and pictures.
#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class InputListView;
class PathTextBox;
class SeparatorModeBox;

namespace ControlFactory {

// The window's and the buttons' background.
inline const QColor kBackground{255, 240, 208};

struct Place {
    double left, top, width, height;
};

// A picture button; picture names the resources "<picture>.gif" and
// "<picture>_disabled.gif" (with "@2x.png" twins for dense screens).
QToolButton *pictureButton(QWidget *parent, const QString &picture, const QString &toolTip,
                           Place place, bool hasDisabledPicture = true);
QToolButton *iconButton(QWidget *parent, const QString &iconFile, const QString &toolTip,
                        Place place);
QLineEdit *textBox(QWidget *parent, const QString &toolTip, Place place);
PathTextBox *pathTextBox(QWidget *parent, const QString &toolTip, Place place);
QLabel *label(QWidget *parent, const QString &text, Place place);
QCheckBox *checkBox(QWidget *parent, const QString &caption, const QString &toolTip, Place place);
SeparatorModeBox *separatorModeBox(QWidget *parent, const QString &toolTip, Place place);
InputListView *inputList(QWidget *parent, const QString &toolTip, Place place);

} // namespace ControlFactory
