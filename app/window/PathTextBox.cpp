#include "PathTextBox.h"

#include "PathCodec.h"

#include <algorithm>

PathTextBox::PathTextBox(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &PathTextBox::followEdit);
}

void PathTextBox::setPath(const QString &path) {
    path_ = path;
    shown_ = PathCodec::displayText(path);
    setText(shown_);
}

// A stand-in takes one unit, like the escape that it stands for, so the
// shown text and the path line up unit for unit: what the edit did not touch
// (the common start and end) is taken from the path, the rest as shown.
void PathTextBox::followEdit(const QString &shown) {
    if (shown == shown_) {
        return;
    }
    const qsizetype limit = std::min(shown.size(), shown_.size());
    qsizetype head = 0;
    while (head < limit && shown[head] == shown_[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < limit - head &&
           shown[shown.size() - 1 - tail] == shown_[shown_.size() - 1 - tail]) {
        ++tail;
    }
    QString path = path_.first(head);
    path += QStringView(shown).sliced(head, shown.size() - head - tail);
    path += QStringView(path_).last(tail);
    path_ = path;
    shown_ = shown;
}
