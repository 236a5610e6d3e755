// The input list control: a one-column report view that hands every drop,
// with or without file names, to the window. Its rows have no tool tips of
// their own (the model gives none), so the list's covers them; it shows its
// focus also while it has no current row to draw it on.
#pragma once

#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

class InputListView : public QTreeView {
    Q_OBJECT

public:
    // Given the local files among a drop's URLs, in drop order; empty when
    // the drop carried none. The paths are handed over, not copied: a drop
    // may carry 32767 of them.
    using DropHandler = std::function<void(std::vector<std::u16string> paths)>;

    explicit InputListView(QWidget *parent = nullptr);

    void setDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    DropHandler dropHandler_;
};
