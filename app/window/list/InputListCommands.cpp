#include "window/list/InputListCommands.h"

#include "logic/FormMain.h"
#include "pathtext/CopiedFiles.h"
#include "window/list/InputFileDialog.h"
#include "window/list/InputListMenu.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSysInfo>

InputListCommands::InputListCommands(QWidget *window, const WindowControls &controls,
                                     FormMain &form, Drop drop)
    : QObject(window), window_(window), controls_(controls), form_(form), drop_(std::move(drop)) {
    buildMenu();
    InputListView *list = controls_.PathInList;
    auto *paste = new QAction(list);
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetShortcut);
    list->addAction(paste);
    connect(paste, &QAction::triggered, this,
            [this] { form_.mergeGuard().unlessRunning([this] { pasteCopiedFiles(); }); });
}

void InputListCommands::buildMenu() {
    auto *menu = new InputListMenu(controls_.PathInList);
    FormMain *form = &form_;
    auto command = [menu](const QString &text, QToolButton *button, std::function<void()> handler,
                          const QKeySequence &key = {}) {
        menu->addCommand(text, button, std::move(handler), key);
    };
    command(
        QStringLiteral("Add Files…"), nullptr,
        [this] { form_.mergeGuard().unlessRunning([this] { addFilesFromDialog(); }); },
        QKeySequence(Qt::Key_Insert));
    menu->addSeparator();
    command(
        QStringLiteral("Move Up"), controls_.CmdUp, [form] { form->CmdUp_Click(); },
        QKeySequence(Qt::ALT | Qt::Key_Up));
    command(
        QStringLiteral("Move Down"), controls_.CmdDown, [form] { form->CmdDown_Click(); },
        QKeySequence(Qt::ALT | Qt::Key_Down));
    command(QStringLiteral("Sort Ascending"), controls_.CmdSort0,
            [form] { form->CmdSort_Click(0); });
    command(QStringLiteral("Sort Descending"), controls_.CmdSort1,
            [form] { form->CmdSort_Click(1); });
    menu->addSeparator();
    command(
        QStringLiteral("Remove"), controls_.CmdDelete, [form] { form->CmdDelete_Click(); },
        QKeySequence(Qt::Key_Delete));
    command(QStringLiteral("Clear List"), controls_.CmdReset, [form] { form->CmdReset_Click(); });
    controls_.PathInList->setContextMenu(menu);
}

void InputListCommands::addFilesFromDialog() {
    const int count = controls_.inputList->rowCount();
    const std::u16string last = count > 0 ? controls_.inputList->text(count - 1) : std::u16string();
    std::optional<std::vector<std::u16string>> chosen = InputFileDialog::choose(window_, last);
    if (chosen) {
        drop_(std::move(*chosen));
    }
}

// A clipboard without a file list is no drop: the paste does nothing. A
// list without a local file is a drop of no files, which says so.
void InputListCommands::pasteCopiedFiles() {
    std::optional<std::vector<std::u16string>> files =
        CopiedFiles::paths(QApplication::clipboard()->mimeData(), QSysInfo::machineHostName());
    if (files) {
        drop_(std::move(*files));
    }
}
