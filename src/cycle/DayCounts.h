#pragma once

#include "cycle/PrintLog.h"

#include <QDate>
#include <QString>

// What went out on one day, as the print log tells it: label halves, DANFEs, documents (A4,
// shipping printer, coupons) and product labels (Full, ALM, SGC) of the files handled without
// an error, and the files whose entry tells an error.
struct DayCounts
{
    int labels = 0;
    int danfes = 0;
    int documents = 0;
    int productLabels = 0;
    int failedFiles = 0;

    // The entries made on `day` (local time). Entries are added in the order they are made, so a
    // day's are one run of them, found from the log's end: today's are read, not the whole log.
    static DayCounts of(const PrintLog& log, QDate day);
    // How the window tells them.
    QString text() const;

    bool operator==(const DayCounts&) const = default;
};
