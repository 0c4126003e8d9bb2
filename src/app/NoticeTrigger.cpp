#include "app/NoticeTrigger.h"

#include <QSocketNotifier>
#include <QTimer>

NoticeTrigger::NoticeTrigger(int noticeDescriptor, QObject* parent) : QObject(parent), m_gather(new QTimer(this))
{
    m_gather->setSingleShot(true);
    m_gather->setInterval(kGatherMs);
    connect(m_gather, &QTimer::timeout, this, &NoticeTrigger::due);
    if (noticeDescriptor < 0)
        return;
    m_notifier = new QSocketNotifier(noticeDescriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Told again and again while unread: quiet until a cycle has read them.
        m_notifier->setEnabled(false);
        m_gather->start();
    });
}

void NoticeTrigger::rearm()
{
    if (m_notifier && !m_gather->isActive())
        m_notifier->setEnabled(true);
}
