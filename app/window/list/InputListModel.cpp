#include "window/list/InputListModel.h"

#include "pathtext/PathCodec.h"

#include <QMetaObject>

int InputListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant InputListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.column() != 0 || index.row() >= rowCount() ||
        role != Qt::DisplayRole) {
        return {};
    }
    // A path keeps the bytes that are not UTF-8 as escapes; the screen shows
    // a stand-in for each.
    return PathCodec::displayText(QStringView(text(index.row())));
}

QVariant InputListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return header_;
    case Qt::ToolTipRole:
        // The list's own tool tip, which covers the header too, and under it
        // what the list holds.
        return listToolTip_ + QLatin1Char('\n') + headerSummary_;
    case Qt::AccessibleDescriptionRole:
        return headerSummary_;
    default:
        return {};
    }
}

Qt::ItemFlags InputListModel::flags(const QModelIndex &index) const {
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

void InputListModel::setHeader(const QString &header) {
    header_ = header;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// No headerDataChanged: the tool tip and the description are read when
// shown, and the signal has the tree view lay out every row again (32767
// after a drop, once for the count and once for the sizes).
void InputListModel::setHeaderSummary(const QString &summary) {
    headerSummary_ = summary;
}

void InputListModel::append(std::u16string text) {
    // Rows added to an empty list have no selection to keep: they can reach
    // the views in one reset, like a rebuild's (a first drop adds 32767).
    if (!rebuilding_ && texts_.empty()) {
        startRebuild();
    }
    if (rebuilding_) {
        texts_.push_back(std::move(text));
        return;
    }
    const int row = static_cast<int>(texts_.size());
    beginInsertRows({}, row, row);
    texts_.push_back(std::move(text));
    endInsertRows();
}

void InputListModel::clear() {
    startRebuild();
    // The capacity stays: a rebuild adds back about as many rows.
    texts_.clear();
}

std::vector<std::u16string> InputListModel::takeTexts() {
    startRebuild();
    std::vector<std::u16string> taken;
    taken.swap(texts_);
    // A rebuild adds back about as many rows.
    texts_.reserve(taken.size());
    return taken;
}

void InputListModel::startRebuild() {
    if (!rebuilding_) {
        beginResetModel();
        rebuilding_ = true;
        QMetaObject::invokeMethod(this, &InputListModel::finishRebuild, Qt::QueuedConnection);
    }
}

void InputListModel::finishRebuild() {
    if (rebuilding_) {
        rebuilding_ = false;
        endResetModel();
    }
}
