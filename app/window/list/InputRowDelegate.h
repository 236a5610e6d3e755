// Draws the rows of the input list. A path wider than the part of the
// column that the list shows is shortened in the middle to that part, and
// drawn from its left edge, so that the file name ends at the list's right
// edge at any scroll position, although the column is twice as wide as the
// list. Control characters show as marks. The model's texts stay whole; the
// row's background, selection and focus still span the whole column.
#pragma once

#include <QStyledItemDelegate>

class InputRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // One line high, as the marks are drawn, whatever newlines a name holds.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The part of a row's rectangle that its view shows.
    static QRect shownPart(const QStyleOptionViewItem &option);
};
