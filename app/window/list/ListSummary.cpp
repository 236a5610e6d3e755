/*
 * Keeps the list's header summary current by means of three timers. A change of rows restarts two
 * of them: one soon writes the count without sizes, the other waits for the rows to settle and
 * then hands their encoded names to the sampler. The third polls for the answer and writes the
 * total. The request number in awaited_ ties an answer to the rows it was asked for; a change of
 * rows clears it, so a late answer about older rows is dropped.
 */
#include "window/list/ListSummary.h"

#include "pathtext/PathCodec.h"
#include "window/list/InputListModel.h"

#include <QLocale>

#include <vector>

ListSummary::ListSummary(InputListModel *list) : QObject(list), list_(list) {
    // Coalesced: a drop that appends rows one by one shows its count once.
    countTimer_.setSingleShot(true);
    // With no delay the timer fires once control is back in the event loop, after the handler that
    // changed the rows.
    countTimer_.setInterval(0);
    connect(&countTimer_, &QTimer::timeout, this, [this] { show(std::nullopt, 0); });
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(kSettle);
    connect(&settleTimer_, &QTimer::timeout, this, &ListSummary::requestSizes);
    lookTimer_.setInterval(kLookEvery);
    connect(&lookTimer_, &QTimer::timeout, this, &ListSummary::takeSizes);
    connect(list, &InputListModel::rowsInserted, this, &ListSummary::rowsChanged);
    connect(list, &InputListModel::rowsRemoved, this, &ListSummary::rowsChanged);
    connect(list, &InputListModel::modelReset, this, &ListSummary::rowsChanged);
    show(std::nullopt, 0);
}

QString ListSummary::text(int files, std::optional<std::uint64_t> bytes, int unknown) {
    // Tested before the sizes, so an empty list never claims that a size is being read.
    if (files == 0) {
        return QStringLiteral("No files");
    }
    QString text = files == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files);
    if (!bytes) {
        return text + QStringLiteral(", size being read");
    }
    // In the decimal units that file managers show.
    text += QStringLiteral(", ") +
            (*bytes == 1 ? QStringLiteral("1 byte")
                         : QLocale::c().formattedDataSize(static_cast<qint64>(*bytes), 1,
                                                          QLocale::DataSizeSIFormat));
    if (unknown > 0) {
        text += QStringLiteral(" and %1 of unknown size").arg(unknown);
    }
    return text;
}

void ListSummary::rowsChanged() {
    awaited_.reset();
    countTimer_.start();
    settleTimer_.start();
}

void ListSummary::requestSizes() {
    const int rows = list_->rowCount();
    if (rows == 0) {
        // Nothing is asked for an empty list; the count timer takes care of its text.
        return;
    }
    std::vector<QByteArray> names;
    names.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        names.push_back(PathCodec::encode(list_->text(row)));
    }
    awaited_ = sampler_.request(std::move(names));
    // The names are gathered afresh at the next try, so they match the rows of that moment.
    if (!awaited_) {
        // The last sample is still under way; ask again once it is back.
        settleTimer_.start();
    }
    lookTimer_.start();
}

void ListSummary::takeSizes() {
    const std::optional<FileSizeSampler::Sample> sample = sampler_.take();
    if (!sample) {
        return;
    }
    if (!awaited_ || sample->request != *awaited_) {
        // The rows have changed since: a newer sample follows.
        if (!settleTimer_.isActive()) {
            // While the settle timer runs, another request is due and polling goes on. If the list
            // was emptied during a sample, that timer has fired without asking, and polling ends
            // here.
            lookTimer_.stop();
        }
        return;
    }
    lookTimer_.stop();
    awaited_.reset();
    std::uint64_t bytes = 0;
    int unknown = 0;
    // Sizes of 100, unknown and 50 give "3 files, 150 bytes and 1 of unknown size".
    for (const std::optional<std::uint64_t> &size : sample->sizes) {
        if (size) {
            bytes += *size;
        } else {
            ++unknown;
        }
    }
    show(bytes, unknown);
}

void ListSummary::show(std::optional<std::uint64_t> bytes, int unknown) {
    list_->setHeaderSummary(text(list_->rowCount(), bytes, unknown));
}
