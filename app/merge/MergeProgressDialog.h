// What a long merge shows over the window: the step ("Merging file K of N")
// above the path it works on, and below it a bar over the bytes and the
// bytes done with the rate; Cancel, and End Ravelox once a cancel has waited
// too long, come from the wait dialog.
#pragma once

#include "waiting/WaitDialog.h"

#include <cstdint>
#include <optional>

class QLabel;
class QProgressBar;

class MergeProgressDialog : public WaitDialog {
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
    // Back to a fresh Cancel and an empty bar, for the next merge.
    void reset();

    QProgressBar *bar() const { return bar_; }
    QString bytes() const;
    QString step() const;

private:
    QLabel *step_;
    QProgressBar *bar_;
    QLabel *bytes_;
    QString amount_; // the bytes done, and of how many
};
