// The rows of the input list: one path per row, in the order of adding.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

class InputListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setHeader(const QString &header);
    void append(const QString &text);
    void clear();
    const QString &text(int row) const { return texts_[row]; }

private:
    QStringList texts_;
    QString header_;
};
