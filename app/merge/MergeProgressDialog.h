// What a long merge shows over the window: the step ("Merging file K of N"),
// the path it works on, elided in the middle, a bar over the bytes, the
// bytes done and the rate, and a button that cancels the merge or, once the
// cancel has waited too long, ends the program.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

class MergeProgressDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *kWindowRole = "merge-progress";

    explicit MergeProgressDialog(QWidget *window);

    void showStep(const QString &step, const QString &path);
    // An unknown total (or one of no bytes, as files of /proc give) makes the
    // bar a busy indicator.
    void showBytes(std::uint64_t done, std::optional<std::uint64_t> total, double bytesPerSecond,
                   std::optional<double> secondsLeft = std::nullopt);
    // "1 byte", "2 bytes", "1.5 KiB", ...
    static QString amountText(double bytes);
    // "about 25 s left", "about 3 min left", ...
    static QString timeLeftText(double seconds);
    // In place of the rate: the sizes are late.
    void showWaitingForFileSystem();
    // Back to a fresh Cancel button, for the next merge.
    void reset();
    // After Cancel: the button waits, disabled, for the current copy.
    void showCancelling();
    // The button becomes "End Ravelox".
    void offerToEndProgram();

    QPushButton *button() const { return button_; }
    QProgressBar *bar() const { return bar_; }
    QString bytes() const;
    QString step() const;
    QString path() const { return path_; }

signals:
    void cancelRequested();
    void endProgramRequested();

protected:
    // Escape and the dialog's close box: the same as Cancel.
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buttonClicked();
    void elidePath();

    QLabel *step_;
    QLabel *pathLabel_;
    QProgressBar *bar_;
    QLabel *bytes_;
    QPushButton *button_;
    QString path_;
    QString amount_; // the bytes done, and of how many
    bool offeringEnd_ = false;
};
