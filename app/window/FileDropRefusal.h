// Makes a text box refuse drags that carry files, so that a drop which
// misses the list by a few pixels does nothing (and the cursor says so);
// plain text is still dragged into the box as the toolkit does it.
#pragma once

#include <QObject>

class QWidget;

class FileDropRefusal : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Refuses file drags on target; the filter lives as long as its parent.
    void guard(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
