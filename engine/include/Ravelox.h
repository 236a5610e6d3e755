/* The Ravelox merge engine: builds one output file from any number of input
 * files, each optionally preceded by a separator block. This header is the
 * engine's whole contract.
 *
 * Call order: myCFileOpen once, myCFileCopy once per input, myCFileClose once.
 * Every result is 0 for success or a negative code whose tens digit names the
 * function (1 open, 2 copy, 3 close, 4 myCFileOutputState). The engine keeps
 * one output per process and is not thread-safe: calls must not overlap. On
 * Linux the state also holds a stop flag, and myCFileStop is the one call
 * that may overlap the others, from any thread.
 *
 * The output. Each copy appends the separator block of the mode and then the
 * input's bytes, unchanged: in RAVELOX_MODE_FILE_NAME CR LF, thirty hyphens,
 * CR LF, the input's path as the copy was given it, CR LF, thirty hyphens,
 * CR LF, CR LF; in RAVELOX_MODE_SEPARATOR_LINE CR LF, thirty hyphens, CR LF,
 * CR LF; in every other mode nothing. Nothing else is written: no header, no
 * trailer. A copy reads its input 2048 bytes at a time and writes each chunk
 * as it comes.
 *
 * Sharing. The output is held for the engine alone and an input is shared
 * with other readers only. On Linux that takes advisory locks (flock), never
 * waited for: exclusive on the output, shared on an input. A lock that
 * another program holds refuses the open or the copy; a file system without
 * locks refuses nothing. Under Windows the system's sharing modes do the
 * same.
 *
 * The output is never emptied by an open that creates it: the open first
 * tries to create the file exclusively, and only a file of that name that
 * already existed is emptied, once its lock is taken, when overwrite allows.
 * A copy whose input is the open output itself, under whatever name the
 * system knows it by (a link, another spelling of its path), fails with
 * RAVELOX_ERR_COPY_OPEN_INPUT without writing anything.
 *
 * Other programs writing the same files. Locks bind only programs that take
 * them too, so each copy is checked instead. An input whose size,
 * modification or change time at the end of its copy differ from those at
 * its open, or that gave a byte count other than its size, fails the copy
 * with RAVELOX_ERR_COPY_READ (-23). An output that did not grow by exactly
 * what the copy wrote fails it with RAVELOX_ERR_COPY_WRITE (-24): every
 * write goes to the file's current end, so a truncation or an append by
 * someone else shows. Each copy starts from the output's size at the end of
 * the copy before it (0 after the open), so an append to the output or its
 * truncation by another program between two copies fails the next copy with
 * -24 as well. An output that no name leads to any more when a copy ends
 * (unlinked, another file renamed over it, its folder removed) fails that
 * copy with -24 too: the fstat that the growth check makes at the end of
 * the copy shows no link left, at no extra call. Files of /proc and /sys,
 * FIFOs and devices are not compared.
 * The checks cannot see a program that writes an input and leaves its size
 * and times as they were within one copy (a same-size rewrite within one
 * tick of the file system's clock can), nor changes to an input made between
 * two copies. The same checks run under Windows, where the sharing modes
 * refuse such writers as well.
 *
 * A regular input is never read past the size it had when the copy opened
 * it: the read that brings a byte beyond it fails the copy with -23 before
 * any of that read is written, so the output then holds exactly the input's
 * first bytes up to that size. That bounds the one copy the identity check
 * cannot refuse: the output under another name that leads to the same file
 * without looking like it (a file seen through an overlay's merged folder
 * and in one of its layers), where every byte written would come back
 * through the input and fill the disk. A file that occupies no blocks (an
 * empty or a sparse one, or a file of /proc or /sys) is taken at its size
 * until what it delivers passes that size or ends short of it; only then is
 * its file system asked, once, and the file counts as unbounded only on the
 * file systems that make up their contents (/proc, /sys and their kind,
 * FUSE). An empty file elsewhere is bounded at 0 bytes, at no extra call.
 *
 * Waiting. On Linux a FIFO input waits for its writer and a FIFO output for
 * its reader, as cat does (see myCFileOpen and myCFileCopy); every other
 * file opens and is read without waiting for anyone. Neither wait, nor a
 * read or write blocked inside the system (a FIFO whose writer is silent, a
 * mount that stopped answering), sees myCFileStop: they end with the
 * process.
 *
 * Windows. Built as Ravelox.dll for 32-bit Windows, the engine exports the
 * three functions as stdcall under their decorated names, _myCFileOpen@12,
 * _myCFileCopy@4 and _myCFileClose@0, and nothing else; it imports only
 * KERNEL32 and the C runtime. myCFileStop and myCFileOutputState are
 * Linux's alone.
 */
#ifndef RAVELOX_H
#define RAVELOX_H

#include <stdint.h>

#if defined(_WIN32)
#define RAVELOX_CALL __stdcall
#else
#define RAVELOX_CALL
#endif

/* The engine exports these three functions and nothing else, and on Linux
 * myCFileStop and myCFileOutputState as well. */
#if defined(RAVELOX_BUILDING_ENGINE) && defined(__GNUC__) && !defined(_WIN32)
#define RAVELOX_API __attribute__((visibility("default")))
#else
#define RAVELOX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Separator modes, the mode argument of myCFileOpen. Every other value
 * (-1 included) writes no separator, like RAVELOX_MODE_NONE. */
#define RAVELOX_MODE_NONE 0
#define RAVELOX_MODE_FILE_NAME 1
#define RAVELOX_MODE_SEPARATOR_LINE 2

#define RAVELOX_OK 0
#define RAVELOX_ERR_OPEN_CREATE (-11)
#define RAVELOX_ERR_COPY_NOT_OPENED (-21)
#define RAVELOX_ERR_COPY_OPEN_INPUT (-22)
#define RAVELOX_ERR_COPY_READ (-23)
#define RAVELOX_ERR_COPY_WRITE (-24)
#define RAVELOX_ERR_COPY_SHORT_WRITE (-25)
#define RAVELOX_ERR_COPY_STOPPED (-26) /* only after myCFileStop, on Linux */
#define RAVELOX_ERR_CLOSE_NOT_OPENED (-31)
#define RAVELOX_ERR_CLOSE_FAILED (-32)
#define RAVELOX_ERR_STATE_NOT_OPEN (-41) /* Linux only */
#define RAVELOX_ERR_STATE_UNKNOWN (-42)  /* Linux only */

/* Creates the output file at path and makes it the target of the copies.
 * overwrite 0: fail if any file of that name exists; any other value: empty
 * and reuse an existing file (a file that the open creates is not emptied).
 * mode is a separator mode (see above); only the low 16 bits of mode and
 * overwrite count. An output still open from an earlier call is closed
 * first. On Linux a FIFO that no program reads yet makes the open wait for its
 * reader, as any writer of a FIFO does; every other kind of file opens
 * without waiting.
 * Results: RAVELOX_OK (output open), RAVELOX_ERR_OPEN_CREATE (no output open,
 * mode unchanged, an existing file untouched). */
RAVELOX_API int16_t RAVELOX_CALL myCFileOpen(const char *path, int16_t mode, int16_t overwrite);

/* Appends the separator block of the mode and then every byte of the input
 * file at path to the output. On Linux a FIFO input waits for its writer, as cat
 * does: until a writer has written or has come and gone, before anything is
 * written for it; it is then read to its end, which comes when its last
 * writer closes it. Terminals and other devices, the files of /proc and /sys
 * and regular files are read without waiting for anyone.
 * Results: RAVELOX_OK (output still open);
 * RAVELOX_ERR_COPY_NOT_OPENED (no output is open: never opened since the
 * library was loaded, or already closed; nothing changes);
 * RAVELOX_ERR_COPY_OPEN_INPUT (the input cannot be opened or is the output
 * itself; nothing written, output still open);
 * RAVELOX_ERR_COPY_READ, RAVELOX_ERR_COPY_WRITE, RAVELOX_ERR_COPY_SHORT_WRITE
 * (reading failed, a write failed, a write was short; the output keeps what
 * was written and is closed). A regular input is never read past the size
 * it had when opened: the first bytes beyond it give RAVELOX_ERR_COPY_READ
 * before they are written. Another program that changed a regular input
 * during the copy gives RAVELOX_ERR_COPY_READ, one that changed a regular
 * output during the copy or since the copy before it gives
 * RAVELOX_ERR_COPY_WRITE, and so does a regular output that no name leads
 * to any more when the copy ends (unlinked, another file renamed over it,
 * its folder removed). A caller that must know that the output is still the
 * file under its path compares the identity that myCFileOutputState gives
 * after the open (on Linux; the path's, elsewhere) with the path's after the
 * last copy.
 * RAVELOX_ERR_COPY_STOPPED (Linux: myCFileStop was called since the open;
 * the output keeps what was written and is closed; a stop asked before the
 * copy writes nothing for this input, not even its separator block). */
RAVELOX_API int16_t RAVELOX_CALL myCFileCopy(const char *path);

/* Closes the output if it is still open.
 * Results: RAVELOX_OK (also when nothing was left open, so the close after a
 * failed or stopped copy, which closed the output itself, gives 0),
 * RAVELOX_ERR_CLOSE_NOT_OPENED (no myCFileOpen since the library was loaded),
 * RAVELOX_ERR_CLOSE_FAILED (the system's close of the output failed: a
 * network or FUSE file system reports a late write error, such as EIO,
 * ENOSPC or EDQUOT, only there, so the output may lack what was written; it
 * is closed all the same, and the next close gives RAVELOX_OK). No fsync is
 * made: like cat, the engine trusts the file system after a close that
 * succeeded. */
RAVELOX_API int16_t RAVELOX_CALL myCFileClose(void);

#if !defined(_WIN32)
/* Asks the running copy to stop, and returns RAVELOX_OK. It only sets a
 * lock-free flag, which joins the output and the mode in the engine's state,
 * so it may be called from any thread at any time, also while another call
 * runs. The copy reads the flag before its separator block and before each
 * chunk it reads; a copy that finds it set ends like a failed one with
 * RAVELOX_ERR_COPY_STOPPED: the input and the output are closed, and the
 * output keeps what was written. myCFileOpen clears the flag when it starts,
 * so a stop asked before an open does not reach that open's copies.
 * A read or write blocked inside the system (a silent FIFO, a dead mount),
 * and the wait for a FIFO's writer or reader, do not see the flag; only the
 * end of the process ends them. */
RAVELOX_API int16_t RAVELOX_CALL myCFileStop(void);

/* What myCFileOutputState tells of the output. */
struct RaveloxOutputState {
    /* The open output as fstat of the engine's own descriptor shows it now:
     * which file it is, the names that lead to it (0 once every one is
     * gone), and its size (meaningful for a regular file only). All 0 when
     * the result is not RAVELOX_OK. */
    uint64_t device;
    uint64_t inode;
    uint64_t links;
    int64_t size;
    /* Nonzero when the last myCFileCopy that found an output open wrote at
     * least one byte of its input's contents to it; a separator block alone
     * does not count. 0 from each myCFileOpen until a copy does. Filled
     * whatever the result, so that a copy that failed or was stopped, and
     * so closed the output, can still be asked about. */
    int32_t lastCopyWroteInput;
};

/* Tells the state of the output from the engine's descriptor, so that a
 * caller needs no look at the output's path: the file that the open really
 * made (even if its name was taken away at once), its size after a copy,
 * and whether a copy that ended early wrote any of its input. Like the
 * three functions, it must not overlap another call but myCFileStop.
 * Results: RAVELOX_OK (an output is open; every field filled);
 * RAVELOX_ERR_STATE_NOT_OPEN (no output is open: never opened, the open
 * failed, or a close or a failed copy closed it);
 * RAVELOX_ERR_STATE_UNKNOWN (an output is open, but the system cannot tell
 * its state). state must not be null. */
RAVELOX_API int16_t RAVELOX_CALL myCFileOutputState(struct RaveloxOutputState *state);
#endif

#ifdef __cplusplus
}
#endif

#endif /* RAVELOX_H */
