// A text box that holds a path. The path keeps the bytes that are not UTF-8
// as PathCodec's escapes while the box shows a stand-in for each; an edit
// keeps the escapes in the part of the text that it leaves alone.
#pragma once

#include <QLineEdit>
#include <QString>

class PathTextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit PathTextBox(QWidget *parent = nullptr);

    const QString &path() const { return path_; }
    void setPath(const QString &path);

private:
    void followEdit(const QString &shown);

    QString path_;
    QString shown_;
};
