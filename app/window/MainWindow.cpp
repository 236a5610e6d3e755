#include "window/MainWindow.h"

#include "desktop/TaskBarHint.h"
#include "desktop/UserInputTime.h"
#include "logic/SeparatorMode.h"
#include "window/ControlFactory.h"
#include "window/ControlPlaces.h"
#include "window/FileDropRefusal.h"
#include "window/FirstExposure.h"
#include "window/PathTextBox.h"
#include "window/SeparatorModeBox.h"
#include "window/accessibility/AccessibleWindow.h"
#include "window/list/InputListCommands.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"
#include "window/list/ListSummary.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// Named by its format alone, the reader goes to Qt's own PNG decoder without
// first loading every image plugin to ask whether it reads PNG.
QPixmap builtInPng(const QString &path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

MainWindow::MainWindow(EngineCalls &engine, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Ravelox"));
    QPalette background = palette();
    background.setColor(QPalette::Window, ControlFactory::kBackground);
    setPalette(background);
    setAutoFillBackground(true);
    resize(356, 244);
    // The activation requests after a box carry the time of the user's last
    // input, watched from the first.
    UserInputTime::watch();

    AccessibleWindow::install(metaObject()->className());
    createControls();
    describeForAssistiveTechnology();
    refuseFileDropsOutsideTheList();
    fileSystemWorker_ = std::make_unique<FileSystemWorker>(this);
    platform_ = std::make_unique<QtPlatform>(controls_, *fileSystemWorker_);
    form_ = std::make_unique<FormMain>(*platform_, engine);
    connectEvents();
    setTabOrder();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    namespace make = ControlFactory;
    namespace at = ControlPlaces;
    controls_.window = this;
    controls_.PathInList =
        make::inputList(this, QStringLiteral("Drop Input Files Here!!"), at::PathInList);
    controls_.inputList = new InputListModel(controls_.PathInList);
    controls_.PathInList->setModel(controls_.inputList);
    controls_.inputList->setListToolTip(controls_.PathInList->toolTip());
    new ListSummary(controls_.inputList);
    controls_.PathOut = make::pathTextBox(this, QStringLiteral("Output File"), at::PathOut);
    controls_.CmdUp =
        make::pictureButton(this, QStringLiteral("up"), QStringLiteral("Up"), at::CmdUp);
    controls_.CmdDown =
        make::pictureButton(this, QStringLiteral("down"), QStringLiteral("Down"), at::CmdDown);
    controls_.CmdSort0 =
        make::pictureButton(this, QStringLiteral("sort_asc"), QStringLiteral("Sort"), at::CmdSort0);
    controls_.CmdDelete =
        make::pictureButton(this, QStringLiteral("delete"), QStringLiteral("Clear"), at::CmdDelete);
    controls_.ExtDefault = make::textBox(this, QStringLiteral("Default Extention"), at::ExtDefault);
    controls_.CmdGo =
        make::pictureButton(this, QStringLiteral("go"), QStringLiteral("Do Merge"), at::CmdGo);
    controls_.SepaMode =
        make::separatorModeBox(this, QStringLiteral("Separate Mode"), at::SepaMode);
    // Each item at the position of its mode, carrying the mode's value.
    auto addMode = [this](const QString &text, SeparatorMode mode) {
        controls_.SepaMode->addItem(text, int{engineValue(mode)});
    };
    addMode(QStringLiteral("なし"), SeparatorMode::None);
    addMode(QStringLiteral("ファイル名"), SeparatorMode::FileName);
    addMode(QStringLiteral("区切り線"), SeparatorMode::SeparatorLine);
    controls_.CmdExit =
        make::iconButton(this, QStringLiteral("exit"), QStringLiteral("Exit"), at::CmdExit);
    controls_.ChkOverWrite =
        make::checkBox(this, QStringLiteral("上書"), QStringLiteral("Overwrite"), at::ChkOverWrite);
    controls_.CmdReset =
        make::pictureButton(this, QStringLiteral("reset"), QStringLiteral("Reset"), at::CmdReset);
    controls_.CmdSort1 = make::pictureButton(this, QStringLiteral("sort_desc"),
                                             QStringLiteral("Sort"), at::CmdSort1);
    controls_.Label3 = make::label(this, QStringLiteral("区切り"), at::Label3);
    controls_.Label2 = make::label(this, QStringLiteral("拡張子"), at::Label2);
    controls_.Label1 = make::label(this, QStringLiteral("出　力"), at::Label1);
}

// Names as a screen reader speaks them, in English and saying what each
// control is or acts on; the tool tips stay as they are, as the
// descriptions. The labels name their controls as buddies, which gives the
// labelled-by relation and no keyboard shortcut (their texts hold no
// mnemonic).
void MainWindow::describeForAssistiveTechnology() {
    controls_.PathInList->setAccessibleName(QStringLiteral("Input files"));
    controls_.PathInList->setAccessibleDescription(QStringLiteral("Drop Input Files Here!!"));
    controls_.Label1->setBuddy(controls_.PathOut);
    controls_.Label2->setBuddy(controls_.ExtDefault);
    controls_.Label3->setBuddy(controls_.SepaMode);
    const std::pair<QWidget *, const char *> names[] = {
        {controls_.PathOut, "Output file"},
        {controls_.ExtDefault, "Default extension"},
        {controls_.SepaMode, "Separator mode"},
        {controls_.SepaMode->lineEdit(), "Separator mode"},
        {controls_.ChkOverWrite, "Overwrite the output file"},
        {controls_.CmdUp, "Move the selected file up"},
        {controls_.CmdDown, "Move the selected file down"},
        {controls_.CmdSort0, "Sort the list ascending"},
        {controls_.CmdSort1, "Sort the list descending"},
        {controls_.CmdDelete, "Remove the selected file"},
        {controls_.CmdReset, "Clear the list and the output file"},
        {controls_.CmdGo, "Merge the files into the output file"},
        {controls_.CmdExit, "Exit Ravelox"},
    };
    for (const auto &[control, name] : names) {
        control->setAccessibleName(QString::fromLatin1(name));
    }
}

// A file dropped a few pixels beside the list must not land in a text box.
void MainWindow::refuseFileDropsOutsideTheList() {
    auto *refusal = new FileDropRefusal(this);
    refusal->guard(controls_.PathOut);
    refusal->guard(controls_.ExtDefault);
    refusal->guard(controls_.SepaMode->lineEdit());
}

void MainWindow::connectEvents() {
    // While a merge runs the window refuses the user's input, but a button
    // can still be pressed without it (by an accessibility tool): its
    // handler then does nothing.
    FormMain *form = form_.get();
    auto click = [this](QToolButton *button, std::function<void()> handler) {
        connect(button, &QToolButton::clicked, this, std::move(handler));
    };
    click(controls_.CmdExit, [form] { form->CmdExit_Click(); });
    click(controls_.CmdGo, [form] { form->CmdGo_Click(); });
    click(controls_.CmdSort0, [form] { form->CmdSort_Click(0); });
    click(controls_.CmdSort1, [form] { form->CmdSort_Click(1); });
    click(controls_.CmdDelete, [form] { form->CmdDelete_Click(); });
    click(controls_.CmdReset, [form] { form->CmdReset_Click(); });
    click(controls_.CmdUp, [form] { form->CmdUp_Click(); });
    click(controls_.CmdDown, [form] { form->CmdDown_Click(); });
    // Both drops onto the list: files from another program go to the drop
    // handler, a row dragged within the list to the row drop.
    const auto drop = [this](std::vector<std::u16string> paths,
                             std::vector<std::u16string> notLocalFiles) {
        dropFiles(std::move(paths), std::move(notLocalFiles));
    };
    controls_.PathInList->setDropHandler(drop);
    controls_.PathInList->setRowDropHandler([form](int from, int to) {
        form->PathInList_DragDrop(static_cast<int16_t>(from), static_cast<int16_t>(to));
    });
    new InputListCommands(this, controls_, *form_, *fileSystemWorker_, drop);
}

void MainWindow::setTabOrder() {
    QWidget *const order[] = {controls_.PathInList, controls_.PathOut,      controls_.CmdUp,
                              controls_.CmdDown,    controls_.CmdSort0,     controls_.CmdDelete,
                              controls_.ExtDefault, controls_.CmdGo,        controls_.SepaMode,
                              controls_.CmdExit,    controls_.ChkOverWrite, controls_.CmdReset,
                              controls_.CmdSort1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

void MainWindow::start() {
    form_->Form_Load();
    // The layout never lets the window get smaller than at start-up; telling
    // the window manager spares the user a window that jumps back.
    setMinimumSize(size());
    controls_.PathInList->setFocus(Qt::OtherFocusReason);
    // The icon's two images, as the PNGs the artwork draws beside the ICO:
    // Qt reads PNG itself, an ICO only through a plugin that it loads and
    // that decodes the whole file. Set just before the window is shown, by
    // when the image plugins' loading beside the window's thread is done
    // (the reader waits for it).
    QIcon icon(builtInPng(QStringLiteral(":/pictures/ravelox-16.png")));
    icon.addPixmap(builtInPng(QStringLiteral(":/pictures/ravelox-32.png")));
    setWindowIcon(icon);
    show();
    TaskBarHint::keepOutOfTaskBar(this);
}

void MainWindow::dropOnceShown(std::vector<QByteArray> names, NameTidyingBatch::Tidying tidy) {
    if (names.empty()) {
        return;
    }
    FirstExposure::then(this, [this, names = std::move(names), tidy = std::move(tidy)]() mutable {
        const auto batch = std::make_shared<NameTidyingBatch>(std::move(names), std::move(tidy));
        std::vector<std::u16string> paths = batch->takeTidied(fileSystemWorker_->run(batch));
        // Cancelled before the first name: nothing was handed over.
        if (!paths.empty()) {
            dropFiles(std::move(paths));
        }
    });
}

void MainWindow::dropFiles(std::vector<std::u16string> paths,
                           std::vector<std::u16string> notLocalFiles) {
    form_->PathInList_OLEDragDrop(std::move(paths), std::move(notLocalFiles));
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (form_) {
        form_->Form_Resize();
    }
}

// A tool window does not keep the application running by itself, so closing
// it ends the program explicitly. (During a merge the engine's calls end the
// program themselves: a call cannot be abandoned.)
void MainWindow::closeEvent(QCloseEvent *event) {
    event->accept();
    QCoreApplication::exit(0);
}
