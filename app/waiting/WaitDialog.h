// What shows over the window while it waits, held still, for work beside it:
// the path the work is on, shortened at its folders as the list shortens
// paths, Cancel, and, once the work has stood still for long, End Ravelox
// beside it. Escape, Enter and the close box cancel, and do nothing once a
// cancel has been asked; End Ravelox is never the default button and never
// takes the focus by itself, so that only activating it on purpose ends the
// program. The kinds of wait add what they show above and below the path.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

class WaitDialog : public QDialog {
    Q_OBJECT

public:
    void showPath(const QString &path);
    // Cancel waits, disabled, for the work to come to an end.
    void showCancelling();
    // Shows End Ravelox beside Cancel.
    void offerToEndProgram();
    // Back to a fresh Cancel and no End Ravelox, for the next wait.
    void reset();

    QString path() const { return path_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *endButton() const { return end_; }

signals:
    void cancelRequested();
    void endProgramRequested();

protected:
    WaitDialog(QWidget *window, const char *windowRole, const QString &objectName);

    void addAbovePath(QWidget *widget);
    void addBelowPath(QWidget *widget);

    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void askCancel();
    void elidePath();

    QVBoxLayout *layout_;
    QLabel *pathLabel_;
    QPushButton *end_;
    QPushButton *cancel_;
    QString path_;
    int abovePath_ = 0;
};
