/*
 * Drives a real MainWindow from code: the constructor builds it and ticks overwrite, and merge()
 * fills the list and calls the form's handlers directly. A merge counts as failed when a message
 * box with a text appeared during the click. Needs an existing QApplication.
 */
#include "WindowMergeContender.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include <stdexcept>

// The window is built from engine_ or calls_, so both must stay declared before window_.
WindowMergeContender::WindowMergeContender(bool callsOnUiThread, Drop drop)
    : callsOnUiThread_(callsOnUiThread), drop_(drop),
      engine_([](const std::string &what) { throw std::runtime_error(what); }),
      window_(callsOnUiThread ? std::make_unique<MainWindow>(engine_)
                              : std::make_unique<MainWindow>(calls_)) {
    if (!callsOnUiThread) {
        calls_.showOver(*window_);
    }
    window_->start();
    window_->controls().ChkOverWrite->setChecked(true);
    // A failure's message box would wait for a user: note its text, close it.
    boxCloser_.setInterval(20);
    QObject::connect(&boxCloser_, &QTimer::timeout, &boxCloser_, [this] { closeMessageBox(); });
    // A modal box runs an event loop of its own, which still delivers this timer; that is how the
    // click's handler gets to return.
    boxCloser_.start();
}

std::string WindowMergeContender::name() const {
    if (drop_ == Drop::EachMerge) {
        return "window: drop, worker thread and progress";
    }
    return callsOnUiThread_ ? "window, engine on the UI thread"
                            : "window, worker thread and progress";
}

void WindowMergeContender::closeMessageBox() {
    // The cast gives null when no modal widget is open or it is another kind of dialog, which is
    // then left alone.
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        message_ = box->text();
        box->accept();
    }
}

bool WindowMergeContender::merge(const std::vector<std::string> &inputs,
                                 const std::string &output) {
    FormMain &form = window_->form();
    if (inputs != listed_ || drop_ == Drop::EachMerge) {
        std::vector<std::u16string> dropped;
        dropped.reserve(inputs.size());
        for (const std::string &input : inputs) {
            dropped.push_back(QString::fromStdString(input).toStdU16String());
        }
        form.CmdReset_Click();
        form.PathInList_OLEDragDrop(std::move(dropped));
        listed_ = inputs;
        QApplication::processEvents();
    }
    window_->controls().PathOut->setText(QString::fromStdString(output));
    // Cleared just before the click, so that a text noted earlier does not fail this merge.
    message_.clear();
    form.CmdGo_Click();
    return message_.isEmpty();
}
