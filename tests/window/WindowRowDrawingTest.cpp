// How the list draws its rows in the real window at its start-up size,
// where the column is twice as wide as the list: a long path is shortened
// to the part of the row that shows, and drawn from its left edge, at any
// scroll position; control and format characters in a name show as marks,
// each its own; and paths, in the list and in the output path's box, read
// left to right in a right-to-left layout too.
#include "WindowTest.h"
#include "window/PathTextBox.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QProxyStyle>
#include <QRawFont>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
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

// The pieces of text that a widget draws, where they stand: a text laid
// out right to left comes in runs whose places tell their order on screen.
class DrawnTextOrder : public QImage {
public:
    explicit DrawnTextOrder(QSize size) : QImage(size, QImage::Format_ARGB32) {}

    QPaintEngine *paintEngine() const override { return &recorder_; }

    // The pieces joined from the leftmost to the rightmost.
    QString leftToRight() const {
        std::vector<std::pair<qreal, QString>> pieces = recorder_.pieces;
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QString joined;
        for (const auto &piece : pieces) {
            joined += piece.second;
        }
        return joined;
    }

private:
    class Recorder : public QPaintEngine {
    public:
        Recorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        // Everything but text is passed over; the engine's own fallbacks
        // would hand each shape on to another that it lacks, for ever.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawRects(const QRect *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override {
            if (!item.text().isEmpty()) {
                pieces.emplace_back(state->transform().map(at).x(), item.text());
            }
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<std::pair<qreal, QString>> pieces;
    };

    mutable Recorder recorder_;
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
    void controlPicturesAreEachTheirOwnGlyph();
    void pathsReadLeftToRightInARightToLeftLayout_data();
    void pathsReadLeftToRightInARightToLeftLayout();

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
    QTest::newRow("a right-to-left override")
        << QStringLiteral("rlo\u202Efdp.exe") << QStringLiteral("rlo<U+202E>fdp.exe");
    QTest::newRow("an embedding, isolates and marks")
        << QStringLiteral("a\u202Bb\u2067c\u2069d\u200Ee\u200Ff\u061Cg.bin")
        << QStringLiteral("a<U+202B>b<U+2067>c<U+2069>d<U+200E>e<U+200F>f<U+061C>g.bin");
    QTest::newRow("zero-width characters and a byte order mark")
        << QStringLiteral("x\u200By\uFEFFz\u2060.bin")
        << QStringLiteral("x<U+200B>y<U+FEFF>z<U+2060>.bin");
    QTest::newRow("a C1 control and a format character beyond the BMP")
        << QStringLiteral("nel\u0085tag\U000E0001.bin")
        << QStringLiteral("nel<U+0085>tag<U+E0001>.bin");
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

// Told apart on screen: each Control Picture is a glyph of its own in the
// list's font or one that the font falls back to, none the missing glyph.
void WindowRowDrawingTest::controlPicturesAreEachTheirOwnGlyph() {
    if (!QFontDatabase::families().contains(QStringLiteral("FreeSans"))) {
        QSKIP("FreeSans (fonts-freefont-ttf) is not installed: no font has the Control Pictures");
    }
    QString pictures;
    for (char16_t picture = 0x2400; picture <= 0x2426; ++picture) {
        pictures += QChar(picture);
    }
    QTextLayout layout(pictures, w_->controls().PathInList->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::set<std::pair<QString, quint32>> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
            glyphs.emplace(run.rawFont().familyName(), glyph);
        }
    }
    QCOMPARE(glyphs.size(), std::size_t(pictures.size()));
}

void WindowRowDrawingTest::pathsReadLeftToRightInARightToLeftLayout_data() {
    QTest::addColumn<bool>("inTheList");
    // Set in the output path's box over the proposal, when not empty.
    QTest::addColumn<QString>("typed");
    QTest::newRow("a row of the list") << true << QString();
    QTest::newRow("the proposed output path") << false << QString();
    QTest::newRow("an output path whose first folder reads right to left")
        << false << QStringLiteral("/\u05D0\u05D1/a.mrg");
}

// As `ravelox -reverse` starts: the layout is right to left before the
// window is made.
void WindowRowDrawingTest::pathsReadLeftToRightInARightToLeftLayout() {
    QFETCH(bool, inTheList);
    QFETCH(QString, typed);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const auto leftToRightAgain =
        qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    w_.reset();
    w_ = std::make_unique<WindowUnderTest>(engine_);
    prepare();
    QCOMPARE(w_->window().layoutDirection(), Qt::RightToLeft);
    QFile file(path(QStringLiteral("a.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    w_->dropFiles({file.fileName()});
    QCOMPARE(w_->items(), QStringList{file.fileName()});
    PathTextBox *pathOut = w_->controls().PathOut;
    if (!typed.isEmpty()) {
        pathOut->setPath(typed);
    }

    QWidget *widget = inTheList ? w_->controls().PathInList->viewport() : pathOut;
    DrawnTextOrder drawn(widget->size());
    widget->render(&drawn);
    QCOMPARE(drawn.leftToRight(), inTheList ? file.fileName() : pathOut->text());
}

QTEST_MAIN(WindowRowDrawingTest)
#include "WindowRowDrawingTest.moc"
