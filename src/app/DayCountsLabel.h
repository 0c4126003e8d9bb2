#pragma once

#include <QLabel>
#include <QTimer>

class PrintLog;

// The day at a glance above the print log: today's counts, told again soon after the log
// changes (a burst of changes is told once) and each minute, so that the counts start again at
// midnight.
class DayCountsLabel : public QLabel
{
public:
    DayCountsLabel(const PrintLog& log, QWidget* parent);

    // Counts again now.
    void refresh();

private:
    const PrintLog& m_log;
    QTimer m_soon;
    QTimer m_minute;
};
