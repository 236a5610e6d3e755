#include "FileDialogAnswer.h"

#include "ModalBoxCloser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace FileDialogAnswer {

void install(ModalBoxCloser &closer, const QString &typed,
             std::function<void(QFileDialog *)> opened) {
    closer.handleOtherModals([typed, opened = std::move(opened)](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        // The handler runs again while the answer is being typed; a dialog
        // that the answer did not close goes after a while.
        const int visits = dialog->property("answerVisits").toInt() + 1;
        dialog->setProperty("answerVisits", visits);
        if (visits > 1) {
            if (visits > 400) {
                dialog->reject();
            }
            return;
        }
        if (opened) {
            opened(dialog);
        }
        if (typed.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // Typing goes to the field of the active dialog, as the user's does;
        // the offscreen platform does not activate it by itself.
        QApplication::setActiveWindow(dialog);
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (field == nullptr) {
            dialog->reject();
            return;
        }
        field->setFocus();
        // keyClicks() takes ASCII only; insert() is an edit like typing.
        if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 128; })) {
            QTest::keyClicks(field, typed);
        } else {
            field->insert(typed);
        }
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace FileDialogAnswer
