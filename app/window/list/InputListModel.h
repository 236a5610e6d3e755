// The rows of the input list: one path per row, in the order of adding. The
// rows hold the paths as the file system spells them (PathCodec's text); the
// views get them as the screen shows them.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <string>
#include <vector>

class InputListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A row may be dragged to another place in the list.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setHeader(const QString &header);
    void append(std::u16string text);
    // Empties the list and starts a rebuild: the rows appended from now on
    // reach the views in one reset when finishRebuild() runs, instead of one
    // insertion each (a sort re-adds up to 32767 rows).
    void clear();
    // Empties the list as clear() does and hands its texts over.
    std::vector<std::u16string> takeTexts();
    // Ends a rebuild, if one is open; anything that works with the views
    // (selection, focus, sizes) must run it first. The event loop runs it
    // too, so no rebuild outlives the handler that started it.
    void finishRebuild();
    const std::u16string &text(int row) const { return texts_[static_cast<std::size_t>(row)]; }

private:
    void startRebuild();

    std::vector<std::u16string> texts_;
    QString header_;
    bool rebuilding_ = false;
};
