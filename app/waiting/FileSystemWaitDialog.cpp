#include "waiting/FileSystemWaitDialog.h"

#include "desktop/FocusReturn.h"
#include "pathtext/PathCodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FileSystemWaitDialog::FileSystemWaitDialog(QWidget *window)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      pathLabel_(new QLabel(this)), end_(new QPushButton(QStringLiteral("End Ravelox"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Ravelox"));
    setWindowRole(QString::fromLatin1(kWindowRole));
    setObjectName(QStringLiteral("FileSystemWait"));
    // As during a merge: the window's own refusal of input holds it, and its
    // close box keeps working, which a modal dialog would stop.
    setWindowModality(Qt::NonModal);
    auto *what = new QLabel(QStringLiteral("Waiting for the file system to answer about"), this);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setMinimumWidth(360);
    end_->setAutoDefault(false);
    end_->hide();
    cancel_->setAutoDefault(true);
    cancel_->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(end_);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(pathLabel_);
    layout->addLayout(buttons);
    setFixedWidth(420);
    connect(cancel_, &QPushButton::clicked, this, &FileSystemWaitDialog::cancelRequested);
    connect(end_, &QPushButton::clicked, this, &FileSystemWaitDialog::endProgramRequested);
    FocusReturn::keepFor(this);
}

void FileSystemWaitDialog::showPath(const QString &path) {
    // A name's stray bytes show as stand-ins, as everywhere on the screen.
    const QString shown = PathCodec::displayText(path);
    if (shown != path_) {
        path_ = shown;
        elidePath();
    }
}

void FileSystemWaitDialog::offerToEndProgram() {
    end_->show();
}

void FileSystemWaitDialog::reject() {
    emit cancelRequested();
}

void FileSystemWaitDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    elidePath();
}

void FileSystemWaitDialog::elidePath() {
    pathLabel_->setText(
        pathLabel_->fontMetrics().elidedText(path_, Qt::ElideMiddle, pathLabel_->width()));
    pathLabel_->setToolTip(path_);
}
