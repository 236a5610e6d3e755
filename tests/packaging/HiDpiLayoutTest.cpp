// The window on a dense screen (run with QT_SCALE_FACTOR=2): the layout in
// logical pixels is the designed one, and the buttons draw their pictures
// from the double-size images rather than from blown-up small ones.
#include "DesignedPlaces.h"
#include "merge/EngineLibrary.h"
#include "window/MainWindow.h"
#include "window/SeparatorModeBox.h"
#include "window/WindowControls.h"
#include "window/list/InputListView.h"

#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>
#include <utility>

// Checks the real main window at a device pixel ratio of two. One window, built in initTestCase
// and shared by the tests, is read but not changed: its size, each control's place and each
// button's picture are compared with the designed values. The data functions supply control names,
// which control() turns into widgets, and every length goes through twipsToPixels first, so a test
// compares logical pixels with logical pixels and multiplies by kScale only where it looks at
// device pixels.
class HiDpiLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowRendersAtTwiceTheDensity();
    void controlsSitAtTheirTwips_data();
    void controlsSitAtTheirTwips();
    void buttonsDrawDoubleSizePictures_data();
    void buttonsDrawDoubleSizePictures();

private:
    QWidget *control(const QString &name) const;

    // Declared ahead of window_, so that members destroyed in reverse order take down the window
    // first; the window is built on this object.
    std::unique_ptr<EngineLibrary> engine_;
    std::unique_ptr<MainWindow> window_;
};

namespace {

// Has to agree with the scale factor that the test is run with: on a screen of ordinary density
// windowRendersAtTwiceTheDensity fails at its first comparison.
constexpr qreal kScale = 2.0;

// A twip is 1/1440 inch, which makes 15 of them a pixel at 96 dots per inch. A width of 5340
// becomes 356; 100 becomes 6.67 and is rounded to 7.
int twipsToPixels(int twips) {
    return qRound(twips / 15.0);
}

// Images of different formats compare as unequal even when they look the same, so both sides are
// brought to one format before their pixels are compared.
QImage asArgb(const QImage &image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void HiDpiLayoutTest::initTestCase() {
    // The engine is never called here: the window only needs one to exist.
    engine_ = std::make_unique<EngineLibrary>([](const std::string &) {});
    window_ = std::make_unique<MainWindow>(*engine_);
    window_->start();
    // The window's native handle and its pixel ratio are read later, so the tests wait until it is
    // on screen. A failure here makes Qt Test skip all the test functions.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void HiDpiLayoutTest::cleanupTestCase() {
    // Takes the window down while the engine it was given still exists.
    window_.reset();
}

QWidget *HiDpiLayoutTest::control(const QString &name) const {
    const WindowControls &c = window_->controls();
    const std::pair<const char *, QWidget *> controls[] = {
        {"PathInList", c.PathInList},
        {"PathOut", c.PathOut},
        {"ExtDefault", c.ExtDefault},
        {"SepaMode", c.SepaMode},
        {"ChkOverWrite", c.ChkOverWrite},
        {"CmdUp", c.CmdUp},
        {"CmdDown", c.CmdDown},
        {"CmdSort0", c.CmdSort0},
        {"CmdSort1", c.CmdSort1},
        {"CmdDelete", c.CmdDelete},
        {"CmdGo", c.CmdGo},
        {"CmdExit", c.CmdExit},
        {"CmdReset", c.CmdReset},
        {"Label1", c.Label1},
        {"Label2", c.Label2},
        {"Label3", c.Label3},
    };
    for (const auto &[controlName, widget] : controls) {
        if (name == QLatin1String(controlName)) {
            return widget;
        }
    }
    // A name outside the table gives null, which both callers check before they use the widget.
    return nullptr;
}

void HiDpiLayoutTest::windowRendersAtTwiceTheDensity() {
    QCOMPARE(window_->windowHandle()->devicePixelRatio(), kScale);
    // 5340 by 3660 twips are 356 by 244 logical pixels, so the grabbed picture below must hold 712
    // by 488 device pixels.
    QCOMPARE(window_->size(), QSize(twipsToPixels(5340), twipsToPixels(3660)));
    const QPixmap shot = window_->grab();
    QCOMPARE(shot.devicePixelRatio(), kScale);
    QCOMPARE(shot.size(), window_->size() * kScale);
}

void HiDpiLayoutTest::controlsSitAtTheirTwips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    for (const DesignedPlace &place : kDesignedPlaces) {
        QTest::newRow(place.control) << QString::fromLatin1(place.control) << place.twips;
    }
}

void HiDpiLayoutTest::controlsSitAtTheirTwips() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QWidget *widget = control(name);
    QVERIFY(widget != nullptr);
    // Left, top, width and height are each rounded alone. A control from 100 to 200 twips would
    // start at 7 and be 7 wide, ending at 14, although 200 twips alone round to 13.
    const QRect pixels(twipsToPixels(twips.left()), twipsToPixels(twips.top()),
                       twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    QCOMPARE(widget->geometry(), pixels);
}

void HiDpiLayoutTest::buttonsDrawDoubleSizePictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("hasDisabledPicture");
    QTest::newRow("CmdUp") << QStringLiteral("CmdUp") << QStringLiteral("up") << true;
    QTest::newRow("CmdDown") << QStringLiteral("CmdDown") << QStringLiteral("down") << true;
    QTest::newRow("CmdSort0") << QStringLiteral("CmdSort0") << QStringLiteral("sort_asc") << true;
    QTest::newRow("CmdSort1") << QStringLiteral("CmdSort1") << QStringLiteral("sort_desc") << true;
    QTest::newRow("CmdDelete") << QStringLiteral("CmdDelete") << QStringLiteral("delete") << true;
    QTest::newRow("CmdReset") << QStringLiteral("CmdReset") << QStringLiteral("reset") << true;
    QTest::newRow("CmdGo") << QStringLiteral("CmdGo") << QStringLiteral("go") << true;
    QTest::newRow("CmdExit") << QStringLiteral("CmdExit") << QStringLiteral("exit") << false;
}

void HiDpiLayoutTest::buttonsDrawDoubleSizePictures() {
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(bool, hasDisabledPicture);
    auto *button = qobject_cast<QToolButton *>(control(name));
    // The cast of a null widget is null as well, so this one check covers an unknown name and a
    // control that is no tool button.
    QVERIFY(button != nullptr);
    const QSize size = button->iconSize();

    // A failed comparison returns from the lambda alone, so the disabled picture is still checked
    // after the normal one has failed.
    const auto check = [&](QIcon::Mode mode, const QString &file) {
        const QPixmap drawn = button->icon().pixmap(size, kScale, mode);
        QCOMPARE(drawn.devicePixelRatio(), kScale);
        // An icon that holds just the small picture cannot fill this size with its own pixels, so
        // a missing double-size image shows up here.
        QCOMPARE(drawn.size(), size * kScale);
        const QImage designed(QStringLiteral(":/pictures/%1@2x.png").arg(file));
        QVERIFY2(!designed.isNull(), qPrintable(file));
        QCOMPARE(asArgb(drawn.toImage()), asArgb(designed));
    };
    check(QIcon::Normal, picture);
    if (hasDisabledPicture) {
        check(QIcon::Disabled, picture + QStringLiteral("_disabled"));
    }
}

QTEST_MAIN(HiDpiLayoutTest)
#include "HiDpiLayoutTest.moc"
