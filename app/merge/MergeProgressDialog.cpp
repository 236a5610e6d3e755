#include "merge/MergeProgressDialog.h"

#include "desktop/FocusReturn.h"
#include "pathtext/PathCodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarSteps = 1000;

} // namespace

MergeProgressDialog::MergeProgressDialog(QWidget *window)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      step_(new QLabel(this)), pathLabel_(new QLabel(this)), bar_(new QProgressBar(this)),
      bytes_(new QLabel(this)), button_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Ravelox"));
    setWindowRole(QString::fromLatin1(kWindowRole));
    setObjectName(QStringLiteral("MergeProgress"));
    // The window's own refusal of input keeps the handlers out while a merge
    // runs, and leaves the window's close box working, which a modal dialog
    // would not.
    setWindowModality(Qt::NonModal);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setMinimumWidth(360);
    step_->setTextFormat(Qt::PlainText);
    bytes_->setTextFormat(Qt::PlainText);
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    // A screen reader reads the bar's value beside this name.
    bar_->setAccessibleName(QStringLiteral("Merge progress"));
    button_->setAutoDefault(true);
    button_->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(step_);
    layout->addWidget(pathLabel_);
    layout->addWidget(bar_);
    layout->addWidget(bytes_);
    layout->addLayout(buttons);
    setFixedWidth(420);
    connect(button_, &QPushButton::clicked, this, &MergeProgressDialog::buttonClicked);
    FocusReturn::keepFor(this);
}

QString MergeProgressDialog::step() const {
    return step_->text();
}

QString MergeProgressDialog::bytes() const {
    return bytes_->text();
}

void MergeProgressDialog::showStep(const QString &step, const QString &path) {
    step_->setText(step);
    // A name's stray bytes show as stand-ins, as everywhere on the screen.
    const QString shown = PathCodec::displayText(path);
    if (shown != path_) {
        path_ = shown;
        elidePath();
    }
}

void MergeProgressDialog::showBytes(std::uint64_t done, std::optional<std::uint64_t> total,
                                    double bytesPerSecond, std::optional<double> secondsLeft) {
    QString text = MergeProgressDialog::amountText(static_cast<double>(done));
    if (total && *total > 0) {
        bar_->setRange(0, kBarSteps);
        bar_->setValue(static_cast<int>(static_cast<double>(std::min(done, *total)) /
                                        static_cast<double>(*total) * kBarSteps));
        text +=
            QStringLiteral(" of ") + MergeProgressDialog::amountText(static_cast<double>(*total));
    } else {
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
        return QStringLiteral("about %1 s left").arg((whole + 4) / 5 * 5);
    }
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
    offeringEnd_ = false;
    button_->setText(QStringLiteral("Cancel"));
    button_->setEnabled(true);
    bytes_->clear();
    amount_.clear();
    bar_->setRange(0, kBarSteps);
    bar_->setValue(0);
}

void MergeProgressDialog::showCancelling() {
    if (!offeringEnd_) {
        button_->setEnabled(false);
    }
}

void MergeProgressDialog::offerToEndProgram() {
    if (offeringEnd_) {
        return;
    }
    offeringEnd_ = true;
    button_->setText(QStringLiteral("End Ravelox"));
    button_->setEnabled(true);
    button_->setFocus(Qt::OtherFocusReason);
}

void MergeProgressDialog::buttonClicked() {
    if (offeringEnd_) {
        emit endProgramRequested();
    } else {
        emit cancelRequested();
    }
}

void MergeProgressDialog::reject() {
    // Once the button offers to end the program, Escape does nothing more:
    // ending needs a deliberate click.
    if (!offeringEnd_ && button_->isEnabled()) {
        emit cancelRequested();
    }
}

void MergeProgressDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    elidePath();
}

void MergeProgressDialog::elidePath() {
    pathLabel_->setText(
        pathLabel_->fontMetrics().elidedText(path_, Qt::ElideMiddle, pathLabel_->width()));
    pathLabel_->setToolTip(path_);
}
