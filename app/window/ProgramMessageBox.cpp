#include "window/ProgramMessageBox.h"

#include "desktop/FocusReturn.h"
#include "window/AwayBoxRun.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <algorithm>

ProgramMessageBox::ProgramMessageBox(const QString &text, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, parent) {
    setTextFormat(Qt::PlainText);
    FocusReturn::keepFor(this);
    // The box sizes itself to its layout when shown: a spacer row across the
    // layout holds it open. The box only allows for the title in its own
    // font with a little room, which title bars exceed.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        grid->addItem(new QSpacerItem(minimumWidthForTitle(), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

int ProgramMessageBox::exec() {
    return AwayBoxRun::wanted() ? AwayBoxRun::exec(*this) : QMessageBox::exec();
}

void ProgramMessageBox::setDetail(const QString &detail) {
    setInformativeText(detail);
    auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (label == nullptr) {
        return;
    }
    label->setTextFormat(Qt::PlainText);
    // The box would wrap each line to the width of the short text above it:
    // a line of its own as wide as it needs, up to a width that still fits
    // small screens.
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString &line : detail.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line) + 1);
    }
    label->setMinimumWidth(std::min(widest, kWidestDetail));
}

// Title bars use a larger bold font and centre the title between up to
// three buttons on either side (openbox, xfwm4 and KWin's defaults), each
// about one and a half lines of that font wide.
int ProgramMessageBox::minimumWidthForTitle() {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const QFontMetrics metrics(titleFont);
    const int button = metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(kTitle) + 2 * 3 * button + 2 * metrics.height();
}
