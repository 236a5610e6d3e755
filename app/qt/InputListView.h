// The input list control: a one-column report view that hands every drop,
// with or without file names, to the window.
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

    static inline const QString kUriListFormat = QStringLiteral("text/uri-list");

    explicit InputListView(QWidget *parent = nullptr);

    void setDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DropHandler dropHandler_;
};
