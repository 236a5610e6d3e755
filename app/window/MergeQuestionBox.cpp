#include "window/MergeQuestionBox.h"

#include "desktop/FocusReturn.h"
#include "window/AwayBoxRun.h"
#include "window/ProgramMessageBox.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

MergeQuestionBox::MergeQuestionBox(const QString &text, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, ProgramMessageBox::kTitle, text, QMessageBox::NoButton,
                  parent),
      mergeAnyway_(addButton(kMergeAnyway, QMessageBox::AcceptRole)) {
    setTextFormat(Qt::PlainText);
    QPushButton *cancel = addButton(QMessageBox::Cancel);
    setDefaultButton(cancel);
    setEscapeButton(cancel);
    FocusReturn::keepFor(this);
    // As wide as the program's message boxes, for the title.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        grid->addItem(
            new QSpacerItem(ProgramMessageBox::minimumWidthForTitle(), 0, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
}

bool MergeQuestionBox::askMergeAnyway() {
    // The question may follow a wait for the file system that the user
    // spent in another program.
    if (AwayBoxRun::wanted()) {
        AwayBoxRun::exec(*this);
    } else {
        exec();
    }
    return clickedButton() == mergeAnyway_;
}
