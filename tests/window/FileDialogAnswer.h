// Answers the file dialogs that a window opens as a user does: types into
// the dialog's file name field and presses Enter, or presses Escape.
#pragma once

#include <QString>

#include <functional>

class ModalBoxCloser;
class QFileDialog;

namespace FileDialogAnswer {

// From now on every file dialog that becomes the active modal window gets
// `typed` (Escape when empty); `opened` sees it first. Other modal windows
// are closed.
void install(ModalBoxCloser &closer, const QString &typed,
             std::function<void(QFileDialog *)> opened = {});

} // namespace FileDialogAnswer
