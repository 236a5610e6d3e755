/*
 * Paints from a copy of the style option: the model's text is filled in, shortened to the measured
 * width, and drawn by the style.
 */
#include "InputRowDelegate.h"

#include "PathElision.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

void InputRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    // The style lays the text out inside this rectangle less a margin on
    // either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The margin counts on both sides: a text rectangle of 200 with a margin of 3 leaves 194. The
    // row must be initialised before this, since the style measures from it.
    const int width =
        style->subElementRect(QStyle::SE_ItemViewItemText, &row, widget).width() - 2 * margin;
    const QFontMetrics metrics = row.fontMetrics;
    row.text = PathElision::elide(row.text, width, [&metrics](const QString &text) {
        return metrics.horizontalAdvance(text);
    });
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
}
