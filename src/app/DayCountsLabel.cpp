/*
 * Keeps the label's text equal to today's counts. The log's row, data and reset signals start
 * m_soon, m_minute runs by itself, and both lead to refresh(), which counts the whole log anew and
 * holds no running totals.
 */
#include "app/DayCountsLabel.h"

#include "cycle/DayCounts.h"
#include "cycle/PrintLog.h"

DayCountsLabel::DayCountsLabel(const PrintLog& log, QWidget* parent) : QLabel(parent), m_log(log)
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &DayCountsLabel::refresh);
    // start() on a timer already running restarts it, so ten rows inserted in one go still end in
    // one refresh(), once control is back in the event loop.
    auto changed = [this] { m_soon.start(); };
    connect(&log, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&log, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&log, &QAbstractItemModel::dataChanged, this, changed);
    connect(&log, &QAbstractItemModel::modelReset, this, changed);
    m_minute.setInterval(60 * 1000);
    connect(&m_minute, &QTimer::timeout, this, &DayCountsLabel::refresh);
    m_minute.start();
    refresh();
}

void DayCountsLabel::refresh()
{
    setText(DayCounts::of(m_log, m_log.clock().now().toLocalTime().date()).text());
}
