// The input list control: a one-column report view that hands every drop,
// with or without file names, to the window.
#pragma once

#include <QStringList>
#include <QTreeView>

class InputListView : public QTreeView {
    Q_OBJECT

public:
    explicit InputListView(QWidget *parent = nullptr);

signals:
    // The local files among the drop's URLs, in drop order; empty when the
    // drop carried none.
    void filesDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
