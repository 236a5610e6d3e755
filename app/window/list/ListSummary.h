// How many files the list holds and how many bytes a merge of them reads,
// told where users look for it without changing the window's layout: in the
// list header's tool tip and accessible description ("300 files, 4.2 GB").
// The count follows the rows at once; the sizes need a stat per file, so
// they are sampled on a thread of their own a moment after the rows last
// changed, never inside a drop, and until they come the summary says so
// ("300 files, size being read"). A file system that stops answering holds
// that thread alone.
#pragma once

#include "waiting/FileSizeSampler.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

class InputListModel;

class ListSummary : public QObject {
    Q_OBJECT

public:
    // How long the rows must stand still before their sizes are sampled.
    static constexpr std::chrono::milliseconds kSettle{150};
    static constexpr std::chrono::milliseconds kLookEvery{50};

    explicit ListSummary(InputListModel *list);

    // "No files", "1 file, 12 bytes", "300 files, 4.2 GB", "2 files, size
    // being read"; files whose size cannot be known (a FIFO, a device, a
    // name that leads to nothing) are counted apart.
    static QString text(int files, std::optional<std::uint64_t> bytes, int unknown = 0);

private:
    void rowsChanged();
    void requestSizes();
    void takeSizes();
    void show(std::optional<std::uint64_t> bytes, int unknown);

    InputListModel *list_;
    FileSizeSampler sampler_;
    QTimer countTimer_;
    QTimer settleTimer_;
    QTimer lookTimer_;
    // The sample that answers the rows as they are now, once asked for.
    std::optional<std::uint64_t> awaited_;
};
