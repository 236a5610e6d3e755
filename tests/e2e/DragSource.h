// A small window that starts a real drag of the files (or the text, or a
// text/uri-list of its own bytes) it was given as soon as a mouse button
// goes down on it, and reports the drag's
// progress on standard output for whoever drives the pointer:
// "ready", "dragging", "action N" (the target accepts action N),
// "finished N" (exec() returned N) and "released" (the target is done).
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QWidget>

class DragSource : public QWidget {
    Q_OBJECT

public:
    DragSource(QStringList files, QString text, QByteArray uriList = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList files_;
    QString text_;
    QByteArray uriList_;
    bool reportedReady_ = false;
};
