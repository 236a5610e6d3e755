// What shows over the window while it waits for the file system to answer
// about the files that come in: the path waited for, elided in the middle,
// Cancel, which gives up the rest of them, and, once the wait has stood
// still for long, End Ravelox.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class FileSystemWaitDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *kWindowRole = "file-system-wait";

    explicit FileSystemWaitDialog(QWidget *window);

    void showPath(const QString &path);
    // Shows End Ravelox beside Cancel.
    void offerToEndProgram();

    QString path() const { return path_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *endButton() const { return end_; }

signals:
    void cancelRequested();
    void endProgramRequested();

protected:
    // Escape and the dialog's close box: the same as Cancel.
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elidePath();

    QLabel *pathLabel_;
    QPushButton *end_;
    QPushButton *cancel_;
    QString path_;
};
