#include "DragSource.h"

#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace {

// One line per event, flushed at once: the driver reads it through a pipe.
void report(const char *what, int value) {
    std::printf("%s %d\n", what, value);
    std::fflush(stdout);
}

} // namespace

DragSource::DragSource(QStringList files, QString text, QByteArray uriList)
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint),
      files_(std::move(files)), text_(std::move(text)), uriList_(std::move(uriList)) {
    setWindowTitle(QStringLiteral("drag source"));
}

void DragSource::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), QColor(40, 120, 200));
    // Painted means mapped: from now on a press on the window reaches it.
    if (!reportedReady_) {
        reportedReady_ = true;
        report("ready", 0);
    }
}

void DragSource::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    auto *mime = new QMimeData;
    if (!uriList_.isEmpty()) {
        // As it stands: names that are not UTF-8 stay percent-escaped bytes.
        mime->setData(QStringLiteral("text/uri-list"), uriList_);
    } else if (files_.isEmpty()) {
        mime->setText(text_);
    } else {
        QList<QUrl> urls;
        for (const QString &file : std::as_const(files_)) {
            urls.append(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        }
        mime->setUrls(urls);
    }
    // Kept alive after exec(): the target asks for the data once the drop
    // is over, and the X11 selection is served from this object. The
    // platform deletes it when the target reports the drop finished.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    connect(drag, &QDrag::actionChanged, this,
            [](Qt::DropAction action) { report("action", static_cast<int>(action)); });
    connect(drag, &QObject::destroyed, this, [] { report("released", 0); });
    report("dragging", 0);
    const Qt::DropAction result = drag->exec(Qt::CopyAction);
    report("finished", static_cast<int>(result));
}
