// A scratch folder for one merge test, and the few helpers that look at what
// the engine did: the files it wrote and the descriptors it holds.
#ifndef RAVELOX_MERGE_FIXTURE_H
#define RAVELOX_MERGE_FIXTURE_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class MergeFixture {
public:
    MergeFixture();

    // The absolute path of name inside the scratch folder, as the engine takes it.
    QByteArray path(const QString &name) const;
    // Creates (or replaces) the file name with contents and returns its path.
    QByteArray writeFile(const QString &name, const QByteArray &contents) const;

    static QByteArray readFile(const QByteArray &path);
    // What the engine writes before an input's bytes in the given mode (see
    // ExpectedOutput.h).
    static QByteArray separatorBlock(int mode, const QByteArray &path);
    // Every byte value, repeated, so that no chunk looks like another.
    static QByteArray patternBytes(qsizetype size);

    static int openDescriptorCount();
    // The descriptor of this process that refers to path, or -1.
    static int descriptorOf(const QByteArray &path);
    // Puts /dev/null on descriptor number fd, so that a stray write or close
    // through a stale copy of that number shows.
    static void occupyDescriptor(int fd);
    static bool holdsDevNull(int fd);

private:
    QTemporaryDir dir_;
};

#endif
