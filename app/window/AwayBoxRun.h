// A box that opens while the user is in another program: it shows without
// taking the keyboard from that program, over the window and marked as
// wanting attention (BoxAttention), and the window waits for its answer as
// it would for a modal box, its input and its close box refused. A modal
// box would be activated by the toolkit as it maps, whatever the window
// manager thinks of it.
#pragma once

#include <QObject>

class QDialog;
class QWidget;

class AwayBoxRun : public QObject {
public:
    // Whether a box that opens now should: another program holds the active
    // window (X11 only; elsewhere the compositor decides).
    static bool wanted();
    // Runs the box, which has a parent, until it is closed, as exec() does,
    // and gives its result.
    static int exec(QDialog &box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AwayBoxRun(QWidget *window);

    QWidget *window_;
};
