/*
 * Turns activity on a descriptor into single due() signals. The first activation switches the
 * notifier off and starts the gathering timer, so further notices neither restart nor lengthen the
 * 150 ms. After due() the notifier stays off until rearm().
 */
#include "app/NoticeTrigger.h"

#include <QTimer>
#include <type_traits>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

NoticeTrigger::NoticeTrigger(qintptr noticeDescriptor, QObject* parent)
    : QObject(parent), m_gather(new QTimer(this))
{
    m_gather->setSingleShot(true);
    m_gather->setInterval(kGatherMs);
    connect(m_gather, &QTimer::timeout, this, &NoticeTrigger::due);
    // The timer is made even without a descriptor, so rearm() and quiet() need to check only the
    // notifier.
    if (noticeDescriptor < 0)
        return;
#ifdef Q_OS_WIN
    m_notifier = new QWinEventNotifier(reinterpret_cast<Qt::HANDLE>(noticeDescriptor), this);
#else
    m_notifier = new QSocketNotifier(noticeDescriptor, QSocketNotifier::Read, this);
#endif
    connect(m_notifier, &std::remove_pointer_t<decltype(m_notifier)>::activated, this, [this] {
        // Told again and again while unread: quiet until a cycle has read them.
        m_notifier->setEnabled(false);
        m_gather->start();
    });
}

void NoticeTrigger::rearm()
{
    // While the timer runs, due() is still to come and the notices may be unread; enabling the
    // notifier then would set it off again.
    if (m_notifier && !m_gather->isActive())
        m_notifier->setEnabled(true);
}

void NoticeTrigger::quiet()
{
    // Also drops a due() still being gathered.
    m_gather->stop();
    if (m_notifier)
        m_notifier->setEnabled(false);
}
