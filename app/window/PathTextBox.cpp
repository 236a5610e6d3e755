#include "window/PathTextBox.h"

#include "pathtext/PathCodec.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <memory>

const QString PathTextBox::kBytesType = QStringLiteral("application/x-ravelox-path-bytes");

namespace {

// The path's units that a piece of text carries, when it carries them for
// exactly that text as shown.
std::optional<QString> carriedPath(const QMimeData *data, const QString &text) {
    if (data == nullptr || !data->hasFormat(PathTextBox::kBytesType)) {
        return std::nullopt;
    }
    QString path = PathCodec::decode(data->data(PathTextBox::kBytesType));
    if (PathCodec::displayText(path) != text) {
        return std::nullopt;
    }
    return path;
}

} // namespace

PathTextBox::PathTextBox(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &PathTextBox::followEdit);
    history_.push_back({});
}

void PathTextBox::setPath(const QString &path) {
    path_ = path;
    shown_ = PathCodec::displayText(path);
    history_.assign(1, {shown_, path_});
    now_ = 0;
    setText(shown_);
}

void PathTextBox::cutPath() {
    const QString cut = selectedPath();
    QLineEdit::cut();
    if (!cut.isEmpty() && !isReadOnly()) {
        putOnClipboard(cut);
    }
}

void PathTextBox::copyPath() {
    const QString copied = selectedPath();
    QLineEdit::copy();
    if (!copied.isEmpty()) {
        putOnClipboard(copied);
    }
}

void PathTextBox::pastePath() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    inserting_ = carriedPath(clipboard->mimeData(), clipboard->text());
    QLineEdit::paste();
    inserting_.reset();
}

void PathTextBox::undoPath() {
    step_ = Step::Undo;
    QLineEdit::undo();
    step_ = Step::Edit;
}

void PathTextBox::redoPath() {
    step_ = Step::Redo;
    QLineEdit::redo();
    step_ = Step::Edit;
}

void PathTextBox::keyPressEvent(QKeyEvent *event) {
    const std::pair<QKeySequence::StandardKey, void (PathTextBox::*)()> keys[] = {
        {QKeySequence::Undo, &PathTextBox::undoPath},
        {QKeySequence::Redo, &PathTextBox::redoPath},
        {QKeySequence::Cut, &PathTextBox::cutPath},
        {QKeySequence::Copy, &PathTextBox::copyPath},
        {QKeySequence::Paste, &PathTextBox::pastePath}};
    for (const auto &[key, act] : keys) {
        if (event->matches(key)) {
            (this->*act)();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// The toolkit's menu, its edit commands handed to the box's own. They are
// known by the toolkit's own words for them, before the tab that precedes a
// shortcut.
void PathTextBox::contextMenuEvent(QContextMenuEvent *event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    const std::pair<QString, void (PathTextBox::*)()> commands[] = {
        {QLineEdit::tr("&Undo"), &PathTextBox::undoPath},
        {QLineEdit::tr("&Redo"), &PathTextBox::redoPath},
        {QLineEdit::tr("Cu&t"), &PathTextBox::cutPath},
        {QLineEdit::tr("&Copy"), &PathTextBox::copyPath},
        {QLineEdit::tr("&Paste"), &PathTextBox::pastePath}};
    for (QAction *action : menu->actions()) {
        const QString words = action->text().section(u'\t', 0, 0);
        for (const auto &[name, act] : commands) {
            if (words == name) {
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, act);
            }
        }
    }
    menu->exec(event->globalPos());
}

// A drag out of the box carries the toolkit's plain text only; a drop of it
// back into the box takes the units from the selection it was dragged from.
void PathTextBox::dropEvent(QDropEvent *event) {
    if (event->source() == this) {
        inserting_ = selectedPath();
    } else {
        inserting_ = carriedPath(event->mimeData(), event->mimeData()->text());
    }
    QLineEdit::dropEvent(event);
    inserting_.reset();
}

void PathTextBox::followEdit(const QString &shown) {
    if (shown == shown_) {
        return;
    }
    if (step_ != Step::Edit) {
        // Back or forth to the nearest time the box showed this text.
        const auto matches = [&](const State &state) { return state.shown == shown; };
        std::optional<std::size_t> found;
        if (step_ == Step::Undo) {
            for (std::size_t i = now_; i-- > 0;) {
                if (matches(history_[i])) {
                    found = i;
                    break;
                }
            }
        } else {
            for (std::size_t i = now_ + 1; i < history_.size(); ++i) {
                if (matches(history_[i])) {
                    found = i;
                    break;
                }
            }
        }
        if (found) {
            now_ = *found;
            path_ = history_[now_].path;
            shown_ = shown;
            return;
        }
    }
    path_ = editedPath(shown);
    shown_ = shown;
    history_.resize(now_ + 1);
    history_.push_back({shown_, path_});
    now_ = history_.size() - 1;
}

// A stand-in takes one unit, like the escape that it stands for, so the
// shown text and the path line up unit for unit. Where the edit lies among
// equal neighbours (two stand-ins side by side) the cursor tells: after
// typing, pasting, dropping or deleting it stands at the end of what was
// inserted.
QString PathTextBox::editedPath(const QString &shown) const {
    const qsizetype oldSize = shown_.size();
    const qsizetype newSize = shown.size();
    const qsizetype limit = std::min(oldSize, newSize);
    qsizetype head = 0;
    while (head < limit && shown[head] == shown_[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < limit - head && shown[newSize - 1 - tail] == shown_[oldSize - 1 - tail]) {
        ++tail;
    }
    const qsizetype removed = oldSize - head - tail;
    const qsizetype inserted = newSize - head - tail;
    // The edit may start anywhere from lowest to head and read the same.
    qsizetype lowest = head;
    while (lowest > 0 && shown_[lowest - 1 + removed] == shown[lowest - 1 + inserted]) {
        --lowest;
    }
    const qsizetype end = cursorPosition();
    const qsizetype start =
        end - inserted >= lowest && end - inserted <= head ? end - inserted : head;
    const QString text = shown.sliced(start, inserted);
    QString path = path_.first(start);
    path += inserting_ && PathCodec::displayText(*inserting_) == text ? *inserting_ : text;
    path += QStringView(path_).sliced(start + removed);
    return path;
}

QString PathTextBox::selectedPath() const {
    if (!hasSelectedText()) {
        return {};
    }
    return path_.sliced(selectionStart(), selectedText().size());
}

void PathTextBox::putOnClipboard(const QString &path) {
    auto data = std::make_unique<QMimeData>();
    data->setText(PathCodec::displayText(path));
    data->setData(kBytesType, PathCodec::encode(path));
    QGuiApplication::clipboard()->setMimeData(data.release());
}
