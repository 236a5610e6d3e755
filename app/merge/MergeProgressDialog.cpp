/*
 * Turns merge figures into the texts and bar position of the dialog. Callers set the step and path
 * with showStep(), then pass byte counts to showBytes(), which formats them through amountText()
 * and timeLeftText(). The amount alone is kept in amount_, so that showWaitingForFileSystem() can
 * later repeat it with a different ending.
 */
#include "merge/MergeProgressDialog.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarSteps = 1000;

} // namespace

MergeProgressDialog::MergeProgressDialog(QWidget *window)
    : WaitDialog(window, kWindowRole, QStringLiteral("MergeProgress")), step_(new QLabel(this)),
      bar_(new QProgressBar(this)), bytes_(new QLabel(this)) {
    step_->setTextFormat(Qt::PlainText);
    bytes_->setTextFormat(Qt::PlainText);
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    // A screen reader reads the bar's value beside this name.
    bar_->setAccessibleName(QStringLiteral("Merge progress"));
    addAbovePath(step_);
    addBelowPath(bar_);
    addBelowPath(bytes_);
}

QString MergeProgressDialog::step() const {
    return step_->text();
}

QString MergeProgressDialog::bytes() const {
    return bytes_->text();
}

void MergeProgressDialog::showStep(const QString &step, const QString &path) {
    step_->setText(step);
    showPath(path);
}

void MergeProgressDialog::showBytes(std::uint64_t done, std::optional<std::uint64_t> total,
                                    double bytesPerSecond, std::optional<double> secondsLeft) {
    QString text = MergeProgressDialog::amountText(static_cast<double>(done));
    if (total && *total > 0) {
        // The range is set again each time, as an earlier call without a total may have left the
        // bar busy. The bar counts in thousandths because its values are ints, which large byte
        // counts would overflow; 512 of 2048 bytes gives 250. Capping done at the total keeps the
        // value within the range.
        bar_->setRange(0, kBarSteps);
        bar_->setValue(static_cast<int>(static_cast<double>(std::min(done, *total)) /
                                        static_cast<double>(*total) * kBarSteps));
        text +=
            QStringLiteral(" of ") + MergeProgressDialog::amountText(static_cast<double>(*total));
    } else {
        // An empty range, 0 to 0, is how QProgressBar is told to show a busy indicator.
        bar_->setRange(0, 0);
    }
    amount_ = text;
    if (bytesPerSecond > 0.0) {
        text += QStringLiteral(", ") + MergeProgressDialog::amountText(bytesPerSecond) +
                QStringLiteral("/s");
    }
    if (secondsLeft) {
        text += QStringLiteral(", ") + timeLeftText(*secondsLeft);
    }
    bytes_->setText(text);
}

QString MergeProgressDialog::amountText(double bytes) {
    const auto whole = static_cast<qint64>(bytes);
    if (whole == 1) {
        return QStringLiteral("1 byte");
    }
    return QLocale::c().formattedDataSize(whole, 1, QLocale::DataSizeIecFormat);
}

QString MergeProgressDialog::timeLeftText(double seconds) {
    // Coarser as the time grows, so that the text does not flicker.
    const auto whole = static_cast<long long>(std::ceil(seconds));
    if (whole <= 10) {
        return QStringLiteral("about %1 s left").arg(std::max(whole, 1LL));
    }
    if (whole < 60) {
        // Rounds up to the next multiple of five: 41 gives 45, and 56 to 59 give 60.
        return QStringLiteral("about %1 s left").arg((whole + 4) / 5 * 5);
    }
    // Rounds to the nearest minute: 89 s gives 1 and 90 s gives 2. From 3570 s on this reaches 60,
    // so the hour form takes over.
    const long long minutes = (whole + 30) / 60;
    if (minutes < 60) {
        return QStringLiteral("about %1 min left").arg(minutes);
    }
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

void MergeProgressDialog::showWaitingForFileSystem() {
    bytes_->setText(amount_ + QStringLiteral(", waiting for the file system"));
}

void MergeProgressDialog::reset() {
    WaitDialog::reset();
    bytes_->clear();
    amount_.clear();
    bar_->setRange(0, kBarSteps);
    bar_->setValue(0);
}
