#include "filesystem/PathTidier.h"

#include <QList>

#include <cstdlib>

namespace {

// The folder that folder/.. leads to, as the kernel resolves it; empty when
// the system cannot go there.
QByteArray parentOf(const QByteArray &folder) {
    char *resolved = ::realpath((folder + "/..").constData(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    QByteArray parent(resolved);
    std::free(resolved);
    return parent;
}

} // namespace

QByteArray PathTidier::tidied(QByteArrayView absolutePath) {
    QList<QByteArrayView> components;
    for (qsizetype start = 0; start <= absolutePath.size();) {
        qsizetype end = absolutePath.indexOf('/', start);
        if (end < 0) {
            end = absolutePath.size();
        }
        const QByteArrayView component = absolutePath.sliced(start, end - start);
        if (!component.isEmpty() && component != ".") {
            components.append(component);
        }
        start = end + 1;
    }
    // Empty stands for the root folder.
    QByteArray path;
    bool keptAsNamed = false;
    bool endsInAFolder = false; // one that a ".." led to
    for (const QByteArrayView component : components) {
        endsInAFolder = false;
        if (component == ".." && !keptAsNamed) {
            endsInAFolder = true;
            if (path.isEmpty()) {
                continue; // the root's parent is the root
            }
            const QByteArray parent = parentOf(path);
            if (!parent.isEmpty()) {
                path = parent == "/" ? QByteArray() : parent;
                continue;
            }
            keptAsNamed = true;
            endsInAFolder = false;
        }
        path.append('/').append(component);
    }
    const bool asksForFolder = absolutePath.endsWith('/') || absolutePath.endsWith("/.");
    if (path.isEmpty() || (asksForFolder && !endsInAFolder)) {
        path.append('/');
    }
    return path;
}
