#include "app/SessionEnd.h"

#include "app/TForm1.h"
#include "platform/StopRequest.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcSessionEnd, "taluvo.session", QtInfoMsg)

namespace {

// What putting the file back takes once its programs were ended.
constexpr std::chrono::seconds kPutBackWithin{1};

} // namespace

SessionEnd::SessionEnd(TForm1& form, StopRequest& stop, std::chrono::milliseconds within)
    : m_form(form), m_stop(stop), m_within(within)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SessionEnd::~SessionEnd()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void SessionEnd::query()
{
    if (m_asked)
        return;
    m_asked = true;
    qCDebug(lcSessionEnd) << "the session may end: no new file is taken";
    // The cycle finishes the file at hand by the deadline, or puts it back, and takes no other.
    m_stop.request(StopRequest::Clock::now() + m_within);
    m_form.holdCycles(true);
    if (!m_form.cycleRunning())
        return;
#ifdef Q_OS_WIN
    const HWND window = reinterpret_cast<HWND>(m_form.winId());
    ShutdownBlockReasonCreate(window, reinterpret_cast<const wchar_t*>(kReason.utf16()));
#endif
    m_form.waitForCycle(m_within + kPutBackWithin);
#ifdef Q_OS_WIN
    ShutdownBlockReasonDestroy(window);
#endif
}

void SessionEnd::cancelled()
{
    if (!m_asked)
        return;
    m_asked = false;
    qCDebug(lcSessionEnd) << "the session's end was cancelled: working on";
    // Whatever heard the stop ended with the cycle, or does within a moment. A cycle still held
    // past that (a share that hangs, a long label file printed to its end) goes on without the
    // stop, as every cycle after it must: a stop left standing would end each at its first step.
    m_form.waitForCycle(kPutBackWithin);
    m_stop.withdraw();
    m_form.holdCycles(false);
}

bool SessionEnd::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef Q_OS_WIN
    // Every top-level window is told; the first tells it all. Qt itself quits when the session ends.
    if (eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam == FALSE)
            cancelled();
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
