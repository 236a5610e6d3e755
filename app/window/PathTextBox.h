// A text box that holds a path. The path keeps the bytes that are not UTF-8
// as PathCodec's escapes while the box shows a stand-in for each. Every edit
// keeps the units it did not touch: a stand-in stays the byte it stood for
// wherever it moves within the box (cut, copy, paste and drag carry the
// bytes in a type of their own), undo and redo return to the path the box
// held, and text from elsewhere is taken as it reads. The path is laid out
// left to right whatever the layout direction.
#pragma once

#include <QLineEdit>
#include <QString>

#include <optional>
#include <vector>

class PathTextBox : public QLineEdit {
    Q_OBJECT

public:
    // The clipboard and drag type that carries a path's bytes.
    static const QString kBytesType;

    explicit PathTextBox(QWidget *parent = nullptr);

    const QString &path() const { return path_; }
    void setPath(const QString &path);

    // What the keys and the context menu do, with the path's units.
    void cutPath();
    void copyPath();
    void pastePath();
    void undoPath();
    void redoPath();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The path as it was after each edit; undo and redo move within it.
    struct State {
        QString shown;
        QString path;
    };
    enum class Step { Edit, Undo, Redo };

    void followEdit(const QString &shown);
    // The path after an edit found from the cursor: it ends where the
    // inserted text ends.
    QString editedPath(const QString &shown) const;
    QString selectedPath() const;
    void putOnClipboard(const QString &path);

    QString path_;
    QString shown_;
    std::vector<State> history_;
    std::size_t now_ = 0;
    Step step_ = Step::Edit;
    // The units of the text that the running paste or drop inserts, when the
    // box's own bytes come with it.
    std::optional<QString> inserting_;
};
