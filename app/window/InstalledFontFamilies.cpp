#include "InstalledFontFamilies.h"

QStringList installedFontFamilies(const QStringList &wanted,
                                  const std::function<bool(const QString &)> &isInstalled) {
    QStringList installed;
    for (const QString &family : wanted) {
        if (isInstalled(family)) {
            installed << family;
        }
    }
    return installed.isEmpty() ? wanted : installed;
}
