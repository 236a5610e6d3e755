// The input list control: a one-column report view that hands every drop
// from outside, with or without file names, to the window, and a row dragged
// inside it to the window as a move. A list with items always keeps one
// selected. Its rows have no tool tips of their own (the model gives none),
// so the list's covers them; it shows its focus also while it has no current
// row to draw it on.
#pragma once

#include <QString>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMimeData;

class InputListView : public QTreeView {
    Q_OBJECT

public:
    // Given the local files among a drop's URLs, in drop order; empty when
    // the drop carried none. The paths are handed over, not copied: a drop
    // may carry 32767 of them. Called from the event loop just after the
    // drop event: Qt tells the drag source that the drop is done only once
    // the event returns, and until then the source keeps its drag picture
    // over the list, also while the handler shows a box. notLocalFiles: the
    // URLs that named no local file, as they read.
    using DropHandler = std::function<void(std::vector<std::u16string> paths,
                                           std::vector<std::u16string> notLocalFiles)>;
    // A row dragged from position `from` onto the row at position `to`
    // (1-based; below the last row is the last position).
    using RowDropHandler = std::function<void(int from, int to)>;

    static inline const QString kEmptyListHint =
        QStringLiteral("Drop files here, or press Insert to add them");

    explicit InputListView(QWidget *parent = nullptr);

    void setDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }
    void setRowDropHandler(RowDropHandler handler) { rowDropHandler_ = std::move(handler); }
    // Shown by the right button, the Menu key and Shift+F10.
    void setContextMenu(QMenu *menu) { menu_ = menu; }

    // What a drag of the row at a 1-based position carries; only this list
    // takes it as a row.
    std::unique_ptr<QMimeData> rowDragData(int position) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    // The dragged row's position, or 0 for a drag from elsewhere.
    int draggedRow(const QMimeData *data) const;
    // The position that a row dropped at a point of the viewport takes.
    int rowDropPosition(QPoint at) const;
    QByteArray rowDragToken() const;
    void paintRowDropMark();
    void paintEmptyListHint();

    DropHandler dropHandler_;
    RowDropHandler rowDropHandler_;
    QMenu *menu_ = nullptr;
    // Where a row dragged over the list would go, or 0.
    int rowDropMark_ = 0;
    int rowDragFrom_ = 0;
};
