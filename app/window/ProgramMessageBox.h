// The program's message box: the text, an OK button, no icon, the title
// "Ravelox", a detail under the text where one is given, and at least wide enough for a window
// manager to show the whole title beside its title bar buttons.
#pragma once

#include <QMessageBox>

class ProgramMessageBox : public QMessageBox {
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral("Ravelox");
    // Pixels; a longer line of the detail wraps.
    static constexpr int kWidestDetail = 560;

    ProgramMessageBox(const QString &text, QWidget *parent);

    // A line or two under the text, as plain text as the text is.
    void setDetail(const QString &detail);

    // Modal, unless the user is in another program (AwayBoxRun).
    int exec() override;

    // The least width that shows the title under common window managers.
    static int minimumWidthForTitle();
};
