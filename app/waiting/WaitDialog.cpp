#include "waiting/WaitDialog.h"

#include "desktop/FocusReturn.h"
#include "pathtext/PathCodec.h"
#include "pathtext/PathElision.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WaitDialog::WaitDialog(QWidget *window, const char *windowRole, const QString &objectName)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      layout_(new QVBoxLayout(this)), pathLabel_(new QLabel(this)),
      end_(new QPushButton(QStringLiteral("End Ravelox"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Ravelox"));
    setWindowRole(QString::fromLatin1(windowRole));
    setObjectName(objectName);
    // The window's own refusal of input holds it while the work runs, and
    // leaves its close box working, which a modal dialog would stop.
    setWindowModality(Qt::NonModal);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setMinimumWidth(360);
    // Reached with Tab and pressed with Space, or clicked; never by Enter.
    end_->setAutoDefault(false);
    end_->setFocusPolicy(Qt::TabFocus);
    end_->hide();
    cancel_->setAutoDefault(true);
    cancel_->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(end_);
    buttons->addWidget(cancel_);
    layout_->addWidget(pathLabel_);
    layout_->addLayout(buttons);
    setFixedWidth(420);
    connect(cancel_, &QPushButton::clicked, this, &WaitDialog::askCancel);
    connect(end_, &QPushButton::clicked, this, &WaitDialog::endProgramRequested);
    FocusReturn::keepFor(this);
}

void WaitDialog::addAbovePath(QWidget *widget) {
    layout_->insertWidget(abovePath_++, widget);
}

void WaitDialog::addBelowPath(QWidget *widget) {
    // Before the buttons, the layout's last item.
    layout_->insertWidget(layout_->count() - 1, widget);
}

void WaitDialog::showPath(const QString &path) {
    // A name's stray bytes show as stand-ins, as everywhere on the screen.
    const QString shown = PathCodec::displayText(path);
    if (shown != path_) {
        path_ = shown;
        elidePath();
    }
}

void WaitDialog::showCancelling() {
    cancel_->setEnabled(false);
}

void WaitDialog::offerToEndProgram() {
    end_->show();
}

void WaitDialog::reset() {
    cancel_->setEnabled(true);
    end_->hide();
}

void WaitDialog::askCancel() {
    if (cancel_->isEnabled()) {
        emit cancelRequested();
    }
}

void WaitDialog::reject() {
    askCancel();
}

void WaitDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    elidePath();
}

void WaitDialog::elidePath() {
    const QFontMetrics metrics = pathLabel_->fontMetrics();
    pathLabel_->setText(
        PathElision::elide(path_, pathLabel_->width(), [&metrics](const QString &text) {
            return metrics.horizontalAdvance(text);
        }));
    pathLabel_->setToolTip(path_);
}
