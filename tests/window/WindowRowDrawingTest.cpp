// How the list draws its rows in the real window at its start-up size,
// where the column is twice as wide as the list: a long path is shortened
// to the part of the row that shows, and drawn from its left edge, at any
// scroll position; control characters in a name show as marks.
#include "WindowTest.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// The rows' texts and where the list's style was asked to draw them.
class DrawnTexts : public QProxyStyle {
public:
    struct Text {
        QString text;
        QRect rect;
        QFontMetrics metrics;
    };

    DrawnTexts() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        const auto *row = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (element == CE_ItemViewItem && row != nullptr && !row->text.isEmpty()) {
            texts.push_back({row->text, row->rect, row->fontMetrics});
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable std::vector<Text> texts;
};

const QString kDeep =
    QStringLiteral("first_level_folder/second_level_folder/third_level_folder/fourth_level_folder/"
                   "fifth_level_folder/sixth_level_folder/seventh_level_folder/"
                   "eighth_level_folder_name_very_long");
const QString kPart = QStringLiteral("recording-part-001.mp4");

} // namespace

class WindowRowDrawingTest : public WindowTest {
    Q_OBJECT

private slots:
    void longPathEndsAtTheListsRightEdge_data();
    void longPathEndsAtTheListsRightEdge();
    void controlCharactersShowAsMarks_data();
    void controlCharactersShowAsMarks();

private:
    void prepare() override { QVERIFY(QTest::qWaitForWindowActive(&w_->window())); }
    QImage listAfterDropping(const QString &name);
};

void WindowRowDrawingTest::longPathEndsAtTheListsRightEdge_data() {
    QTest::addColumn<bool>("scrolledRight");
    QTest::newRow("at the start") << false;
    QTest::newRow("scrolled to the column's end") << true;
}

void WindowRowDrawingTest::longPathEndsAtTheListsRightEdge() {
    QFETCH(bool, scrolledRight);
    QVERIFY(QDir(dir_->path()).mkpath(kDeep));
    const QString part = path(kDeep + u'/' + kPart);
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly));
    w_->dropFiles({part});

    InputListView *list = w_->controls().PathInList;
    QScrollBar *bar = list->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(scrolledRight ? bar->maximum() : 0);
    auto style = std::make_unique<DrawnTexts>();
    list->setStyle(style.get());
    list->viewport()->grab();
    list->setStyle(nullptr);

    QCOMPARE(style->texts.size(), std::size_t{1});
    const DrawnTexts::Text &drawn = style->texts.front();
    QVERIFY2(drawn.text.endsWith(u'/' + kPart), qPrintable(drawn.text));
    QVERIFY(drawn.text.contains(QStringLiteral("…")));
    QCOMPARE(drawn.rect.left(), list->viewport()->rect().left());
    QCOMPARE(drawn.rect.right(), list->viewport()->rect().right());
    QVERIFY(drawn.metrics.horizontalAdvance(drawn.text) < drawn.rect.width());
}

QImage WindowRowDrawingTest::listAfterDropping(const QString &name) {
    w_->controls().CmdReset->click();
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    w_->dropFiles({path(name)});
    QCoreApplication::processEvents();
    return w_->controls().PathInList->viewport()->grab().toImage();
}

// The row of a name with control characters is painted as the row of the
// same name with their marks in their places, the rest of the name and all.
void WindowRowDrawingTest::controlCharactersShowAsMarks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("marked");
    QTest::newRow("a newline") << QStringLiteral("new\nname.bin") << QStringLiteral("new␤name.bin");
    QTest::newRow("a tab and an escape")
        << QStringLiteral("tab\there\x1b.bin") << QStringLiteral("tab␉here␛.bin");
}

void WindowRowDrawingTest::controlCharactersShowAsMarks() {
    QFETCH(QString, name);
    QFETCH(QString, marked);
    const QImage withMarks = listAfterDropping(marked);
    const QImage withControls = listAfterDropping(name);
    QVERIFY(!withMarks.isNull());
    QCOMPARE(withControls, withMarks);
    // The list's text stays the name itself.
    QCOMPARE(w_->items(), QStringList{path(name)});
}

QTEST_MAIN(WindowRowDrawingTest)
#include "WindowRowDrawingTest.moc"
