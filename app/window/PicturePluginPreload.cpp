#include "window/PicturePluginPreload.h"

#include <QImageReader>
#include <QString>

// A reader asked whether it can read picks its plugin and loads it, without
// decoding the picture.
PicturePluginPreload::PicturePluginPreload()
    : loading_([] {
          QImageReader(QStringLiteral(":/pictures/go_disabled.gif")).canRead();
          QImageReader(QStringLiteral(":/pictures/exit.ico")).canRead();
      }) {}

PicturePluginPreload::~PicturePluginPreload() {
    loading_.join();
}
