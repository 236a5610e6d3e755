// The question the merge asks before it opens anything when its checks found
// something: the findings, "Merge Anyway" and "Cancel", no icon, the title
// "Ravelox". Cancel is the default and Escape's, so that only a choice made
// on purpose merges.
#pragma once

#include <QMessageBox>

class QPushButton;

class MergeQuestionBox : public QMessageBox {
    Q_OBJECT

public:
    static inline const QString kMergeAnyway = QStringLiteral("Merge Anyway");

    MergeQuestionBox(const QString &text, QWidget *parent);

    // Shows the box until it is closed; true when "Merge Anyway" closed it.
    bool askMergeAnyway();

private:
    QPushButton *mergeAnyway_;
};
