// Makes one chosen file call of the engine misbehave, and records the calls.
// The test that uses it links the engine's objects with -Wl,--wrap for each
// of these functions, so that the engine's calls reach the wrappers in
// FileCallFaults.cpp first; the shipped library has no such hooks.
#ifndef RAVELOX_FILE_CALL_FAULTS_H
#define RAVELOX_FILE_CALL_FAULTS_H

#include <QByteArray>
#include <QList>

#include <stddef.h>
#include <sys/types.h>

class FileCallFaults {
public:
    enum class Call { Open, Flock, Fstat, Fcntl, Ftruncate, Read, Write, Close, Fstatfs };
    static constexpr Call kCalls[] = {Call::Open,  Call::Flock,     Call::Fstat,
                                      Call::Fcntl, Call::Ftruncate, Call::Read,
                                      Call::Write, Call::Close,     Call::Fstatfs};
    // Grow: before the chosen read, the bytes given to growBy are appended to
    // the file given there, as by another program. Stop: during the chosen
    // write, which succeeds, myCFileStop is called, as by the user from
    // another thread.
    enum class Misbehaviour { None, Fail, Interrupt, ShortWrite, Grow, Stop };

    static constexpr int kEveryCall = -1;

    // Starts counting afresh; the nth call (from 1) of call will misbehave,
    // or every call of it with kEveryCall.
    static void reset(Call call = Call::Open, int nth = 0, Misbehaviour how = Misbehaviour::None,
                      int error = 0);
    // Only calls made while watching count, so that the test's own file
    // calls between the engine's calls pass untouched.
    static void watch(bool on);
    static void growBy(const QByteArray &path, const QByteArray &bytes);

    static int calls(Call call);
    // How many of those calls were given the descriptor fd.
    static int callsOn(Call call, int fd);
    static bool fired();
    // The descriptor that the misbehaving call was given, -1 for an open.
    static int firedDescriptor();
    // How many reads had been made when the misbehaving call came.
    static int readsBeforeFiring();
    // The count asked of each read, and of each write that reached the system.
    static QList<int> readRequests();
    static QList<int> writeRequests();
    static qint64 bytesWritten();
    static const char *name(Call call);

    // For the wrappers: counts the call and says how it has to misbehave.
    static Misbehaviour next(Call call, int fd);
    static int error();
    static void recordRead(size_t count);
    static void recordWrite(size_t count, ssize_t written);
    static const QByteArray &growthPath();
    static const QByteArray &growth();
};

#endif
