// Draws the rows of the input list with their paths shortened in the middle
// when they are wider than the column; the model's texts stay whole.
#pragma once

#include <QStyledItemDelegate>

class InputRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
