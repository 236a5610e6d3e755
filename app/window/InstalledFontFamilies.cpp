/*
 * Keeps the wanted list's own spelling of each match; an empty installed list returns wanted
 * unchanged.
 */
#include "window/InstalledFontFamilies.h"

QStringList installedFontFamilies(const QStringList &wanted, const QStringList &installed) {
    QStringList named;
    for (const QString &family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            named << family;
        }
    }
    return named.isEmpty() ? wanted : named;
}
