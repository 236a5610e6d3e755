/*
 * Paints each row in two passes through the widget's style: the whole cell without text, then the
 * text alone, shortened to the part of the cell that lies inside the viewport. Both sizeHint() and
 * paint() fill a copy of the option from the model and put marks in place of control characters
 * before the style sees the text, so measuring and drawing agree. Nothing is kept between calls.
 */
#include "window/list/InputRowDelegate.h"

#include "pathtext/PathElision.h"
#include "window/list/ControlPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

QRect InputRowDelegate::shownPart(const QStyleOptionViewItem &option) {
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (view == nullptr) {
        return option.rect;
    }
    const QRect viewport = view->viewport()->rect();
    QRect shown = option.rect;
    // Only the sides are cut, so the row keeps its height. A cell from -100 to 499 in a viewport
    // from 0 to 299 gives 0 to 299.
    shown.setLeft(std::max(shown.left(), viewport.left()));
    shown.setRight(std::min(shown.right(), viewport.right()));
    // A cell wholly beside the viewport ends up with its left past its right, which is invalid;
    // the uncut rectangle is used then.
    return shown.isValid() ? shown : option.rect;
}

QSize InputRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    row.text = ControlPictures::shown(row.text);
    const QWidget *widget = option.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), widget);
}

void InputRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    const QString text = ControlPictures::shown(row.text);

    // The row across the whole column, without its text.
    row.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);

    // The text alone, in the part that shows: nothing of the row is drawn
    // twice but the text.
    QStyleOptionViewItem shown = row;
    shown.rect = shownPart(option);
    // The first pass has already drawn the focus and the background.
    shown.state &= ~QStyle::State_HasFocus;
    shown.backgroundBrush = Qt::NoBrush;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The highlight turns transparent while the selected state stays set, so the style can
        // still pick the text colour of a selected row.
        shown.palette.setBrush(group, QPalette::Highlight, Qt::transparent);
    }
    // The style lays the text out inside this rectangle less a margin on
    // either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width =
        style->subElementRect(QStyle::SE_ItemViewItemText, &shown, widget).width() - 2 * margin;
    const QFontMetrics metrics = shown.fontMetrics;
    shown.text = PathElision::elide(text, width, [&metrics](const QString &candidate) {
        return metrics.horizontalAdvance(candidate);
    });
    style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
}
