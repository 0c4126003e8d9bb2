#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;
class QWinEventNotifier;

// Starts a cycle soon after the system tells of a change in the source tree, rather than at the
// next tick: notices of one burst (a batch copied in) are gathered for a moment first. The
// notices themselves are read by the cycle's folder listing; until a cycle has read them the
// trigger stays quiet, and rearm() wakes it again.
class NoticeTrigger : public QObject
{
    Q_OBJECT

public:
    static constexpr int kGatherMs = 150;

    // noticeDescriptor: where the system's notices arrive (see FolderWatch::descriptor); -1 for
    // none, and nothing is told.
    explicit NoticeTrigger(qintptr noticeDescriptor, QObject* parent = nullptr);

    // After a cycle that may have read the notices: the next ones are told again.
    void rearm();
    // After a cycle that stopped at its checks, and read none: quiet until rearmed.
    void quiet();

signals:
    void due();

private:
#ifdef Q_OS_WIN
    QWinEventNotifier* m_notifier = nullptr;
#else
    QSocketNotifier* m_notifier = nullptr;
#endif
    QTimer* m_gather;
};
