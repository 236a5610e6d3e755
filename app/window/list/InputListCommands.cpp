/*
 * Builds the input list's context menu and ties its items to FormMain handlers or to a source of
 * files. Items given a button follow its enabled state through InputListMenu; of the others, some
 * have their state worked out as the menu opens and Add Files stays enabled. Files from the dialog
 * and from the clipboard both end in drop_, the one way into the list used here. The merge guard
 * is asked before the dialog opens or the clipboard is read for a paste.
 */
#include "window/list/InputListCommands.h"

#include "logic/FormMain.h"
#include "pathtext/CopiedFiles.h"
#include "pathtext/UriList.h"
#include "window/list/InputFileDialog.h"
#include "window/list/InputListMenu.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSysInfo>

InputListCommands::InputListCommands(QWidget *window, const WindowControls &controls,
                                     FormMain &form, FileSystemBatchRunner &fileSystem, Drop drop)
    : QObject(window), window_(window), controls_(controls), form_(form), fileSystem_(fileSystem),
      drop_(std::move(drop)) {
    // The menu comes after the members are set, because building it reads controls_ and form_.
    buildMenu();
}

void InputListCommands::buildMenu() {
    // The list widget is the menu's parent and so deletes it. The handlers hold plain pointers to
    // the form and to this object, so both must still exist whenever an item can be triggered.
    auto *menu = new InputListMenu(controls_.PathInList);
    FormMain *form = &form_;
    auto command = [menu](const QString &text, QToolButton *button, std::function<void()> handler,
                          const QKeySequence &key = {}) {
        return menu->addCommand(text, button, std::move(handler), key);
    };
    // Items whose state no button shows are set as the menu opens: their keys
    // stay on while it is closed, and do nothing where there is nothing to do.
    auto whenShown = [menu](QAction *item, std::function<bool()> enabled, bool keepsKey) {
        // aboutToShow comes before the menu appears, so the item is drawn in the state found here.
        // The item is the connection's context object, so the connection ends with it.
        connect(menu, &QMenu::aboutToShow, item,
                [item, enabled = std::move(enabled)] { item->setEnabled(enabled()); });
        // A disabled action does not answer its key. If the menu opened with nothing to undo and
        // Undo stayed disabled after it closed, Ctrl+Z would stay dead even once the list had
        // changed, so the item is enabled again on closing.
        if (keepsKey) {
            connect(menu, &QMenu::aboutToHide, item, [item] { item->setEnabled(true); });
        }
    };

    QAction *undo = command(
        QStringLiteral("Undo"), nullptr, [form] { form->UndoListChange(); },
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    whenShown(
        undo, [form] { return form->canUndo(); }, true);
    QAction *redo = command(
        QStringLiteral("Redo"), nullptr, [form] { form->RedoListChange(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // This replaces the single key given above. Ctrl+Shift+Z stays first because the first key is
    // the one that shortcut() returns, and so the one reported to assistive technology.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    whenShown(
        redo, [form] { return form->canRedo(); }, true);
    menu->addSeparator();

    command(
        QStringLiteral("Add Files…"), nullptr,
        [this] { form_.mergeGuard().unlessRunning([this] { addFilesFromDialog(); }); },
        QKeySequence(Qt::Key_Insert));
    QAction *paste = command(
        QStringLiteral("Paste"), nullptr,
        [this] { form_.mergeGuard().unlessRunning([this] { pasteCopiedFiles(); }); },
        QKeySequence::Paste);
    whenShown(
        paste,
        [] {
            const QMimeData *data = QApplication::clipboard()->mimeData();
            // Only the offered formats are looked at, not the paths, so Paste can be enabled for a
            // list without a local file; pasteCopiedFiles deals with that case.
            return data != nullptr && (data->hasFormat(CopiedFiles::kGnomeMimeType) ||
                                       data->hasFormat(UriList::kMimeType));
        },
        true);
    QAction *pieces = command(QStringLiteral("Add the Other Pieces"), nullptr,
                              [form] { form->AddOtherPieces_Click(); });
    // This item has no key to keep alive, so its state may stay as it was when the menu last
    // opened.
    whenShown(
        pieces, [form] { return form->SelectedItemIsAPiece(); }, false);
    menu->addSeparator();

    command(
        QStringLiteral("Move Up"), controls_.CmdUp, [form] { form->CmdUp_Click(); },
        QKeySequence(Qt::ALT | Qt::Key_Up));
    command(
        QStringLiteral("Move Down"), controls_.CmdDown, [form] { form->CmdDown_Click(); },
        QKeySequence(Qt::ALT | Qt::Key_Down));
    // Both upward moves follow CmdUp, so this item is enabled exactly when Move Up is; the
    // downward pair shares CmdDown in the same way.
    command(
        QStringLiteral("Move to Top"), controls_.CmdUp, [form] { form->MoveToTop_Click(); },
        QKeySequence(Qt::ALT | Qt::Key_Home));
    command(
        QStringLiteral("Move to Bottom"), controls_.CmdDown, [form] { form->MoveToBottom_Click(); },
        QKeySequence(Qt::ALT | Qt::Key_End));
    menu->addSeparator();

    // The argument gives the direction, 0 for ascending and 1 for descending, here and in the
    // sorts by number. Each item follows the button of its own direction.
    command(QStringLiteral("Sort Ascending"), controls_.CmdSort0,
            [form] { form->CmdSort_Click(0); });
    command(QStringLiteral("Sort Descending"), controls_.CmdSort1,
            [form] { form->CmdSort_Click(1); });
    command(QStringLiteral("Sort by Number"), controls_.CmdSort0,
            [form] { form->SortByNumber_Click(0); });
    command(QStringLiteral("Sort by Number, Descending"), controls_.CmdSort1,
            [form] { form->SortByNumber_Click(1); });
    menu->addSeparator();

    command(
        QStringLiteral("Remove"), controls_.CmdDelete, [form] { form->CmdDelete_Click(); },
        QKeySequence(Qt::Key_Delete));
    command(QStringLiteral("Clear List"), controls_.CmdReset, [form] { form->CmdReset_Click(); });
    controls_.PathInList->setContextMenu(menu);
}

void InputListCommands::addFilesFromDialog() {
    const int count = controls_.inputList->rowCount();
    // The last row decides where the dialog opens: "/a/b/c.txt" leads to "/a/b/" if that is a
    // directory. An empty list passes an empty text, which has no slash and so leads to the home
    // folder.
    const std::u16string last = count > 0 ? controls_.inputList->text(count - 1) : std::u16string();
    std::optional<std::vector<std::u16string>> chosen =
        InputFileDialog::choose(window_, last, fileSystem_);
    // A cancelled dialog gives no value and drops nothing. An accepted one is passed on even when
    // its list is empty, which is how a name that cannot be encoded reaches the drop handler.
    if (chosen) {
        drop_(std::move(*chosen), {});
    }
}

// A clipboard without a file list is no drop: the paste does nothing. A
// list without a local file is a drop of no files, which says so.
void InputListCommands::pasteCopiedFiles() {
    std::vector<std::u16string> notLocalFiles;
    std::optional<std::vector<std::u16string>> files = CopiedFiles::paths(
        QApplication::clipboard()->mimeData(), QSysInfo::machineHostName(), notLocalFiles);
    if (files) {
        drop_(std::move(*files), std::move(notLocalFiles));
    }
}
