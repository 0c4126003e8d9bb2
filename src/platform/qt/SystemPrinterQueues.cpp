/*
 * Reads the live state of one print queue: whether it is stopped, offline or out of paper, whether
 * it accepts jobs, and how many wait. The build picks one of three bodies for the same method: an
 * IPP query to the local CUPS server, the Windows spooler's printer and job records, or an empty
 * answer elsewhere. In the first two, several sources are merged into one QueueState, where a
 * trouble found by one source is not cleared by another. An empty result means the state could not
 * be learned, which is different from a queue without troubles.
 */
#include "platform/qt/SystemPrinterQueues.h"

#ifdef TALUVO_HAVE_CUPS
#include <cstring>
#include <cups/cups.h>
#include <iterator>
#elif defined(Q_OS_WIN)
#include <vector>
#include <windows.h>
#include <winspool.h>
#endif

#ifdef TALUVO_HAVE_CUPS

namespace {

constexpr int kPrinterStopped = 5; // IPP printer-state "stopped"

bool hasReason(ipp_attribute_t* reasons, const char* reason)
{
    // A reason may carry a severity suffix: "media-empty-error", "offline-report".
    const size_t length = std::strlen(reason);
    // A missing attribute arrives as null and ends the loop at once, so it counts as having no
    // reasons.
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
        const char* value = ippGetString(reasons, i, nullptr);
        // Equal prefixes mean value has at least length characters, so value[length] can be read.
        // It must end the word or begin a suffix: "media-empty-error" matches "media-empty", while
        // "media-emptying" would not.
        if (value && std::strncmp(value, reason, length) == 0 &&
            (value[length] == '\0' || value[length] == '-'))
            return true;
    }
    return false;
}

} // namespace

std::optional<QueueState> SystemPrinterQueues::state(const QString& printer) const
{
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8(); // without the instance
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    static const char* const wanted[] = {"printer-state", "printer-state-reasons",
                                         "printer-is-accepting-jobs", "queued-job-count"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    if (!response)
        return std::nullopt;
    std::optional<QueueState> result;
    // IPP numbers its successful status codes up to this one. A higher code is an error and leaves
    // the result empty, yet the response must still be freed below.
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        QueueState state;
        // For this value and the next two, an attribute absent from the answer leaves QueueState's
        // own default in place.
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == kPrinterStopped;
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(response, "queued-job-count", IPP_TAG_INTEGER))
            state.waitingJobs = ippGetInteger(a, 0);
        ipp_attribute_t* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD);
        // A "paused" reason counts as stopped even when printer-state reads otherwise, and the OR
        // keeps a stop already found.
        state.stopped = state.stopped || hasReason(reasons, "paused");
        state.offline = hasReason(reasons, "offline");
        state.outOfPaper = hasReason(reasons, "media-empty") || hasReason(reasons, "media-needed");
        result = state;
    }
    ippDelete(response);
    return result;
}

#elif defined(Q_OS_WIN)

namespace {

// The spooler sets a printer's status only while it sends a job: a USB label printer out of paper
// reads "ready" between jobs, and its trouble sits on the job waiting in its queue.
void addJobTroubles(HANDLE printer, DWORD jobs, QueueState& state)
{
    // The caller passes the queue's job count, so zero means there is no job whose trouble could
    // be added.
    if (jobs == 0)
        return;
    DWORD needed = 0;
    DWORD returned = 0;
    // The first call has no buffer and serves only to learn the size in bytes; the second one
    // fills the buffer. If the second call fails, state keeps what the printer itself reported.
    EnumJobsW(printer, 0, jobs, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumJobsW(printer, 0, jobs, 2, buffer.data(), needed, &needed, &returned))
        return;
    const auto* job = reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
        const DWORD status = job[i].Status;
        // Flags are only raised here. With a first job out of paper and a second one without
        // troubles, outOfPaper stays true, and so does anything the printer's own status had set.
        state.outOfPaper = state.outOfPaper || (status & JOB_STATUS_PAPEROUT) != 0;
        state.offline = state.offline || (status & JOB_STATUS_OFFLINE) != 0;
        state.stopped =
            state.stopped ||
            (status & (JOB_STATUS_ERROR | JOB_STATUS_USER_INTERVENTION | JOB_STATUS_BLOCKED_DEVQ)) != 0;
    }
}

} // namespace

// The spooler's PRINTER_INFO_2: its status bits and the jobs in the queue. A Windows queue has
// no "rejecting jobs" of its own: a paused one takes jobs and holds them.
std::optional<QueueState> SystemPrinterQueues::state(const QString& printer) const
{
    HANDLE handle = nullptr;
    // OpenPrinterW wants a writable string, hence the local copy.
    std::wstring name = printer.toStdWString();
    if (!OpenPrinterW(name.data(), &handle, nullptr)) {
        // A shared printer whose server is off cannot even be opened: it is told as offline.
        const DWORD error = GetLastError();
        // Two leading backslashes mark a network name of the form \\server\printer. A local
        // printer that cannot be opened, or a name the spooler calls invalid, gives an empty
        // result instead.
        if (printer.startsWith(QLatin1String("\\\\")) && error != ERROR_INVALID_PRINTER_NAME) {
            QueueState unreachable;
            unreachable.offline = true;
            return unreachable;
        }
        return std::nullopt;
    }
    DWORD needed = 0;
    // Asks only for the size. If needed stays 0, the second call is skipped and the result remains
    // empty, but the handle is still closed.
    GetPrinterW(handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    std::optional<QueueState> result;
    if (needed > 0 && GetPrinterW(handle, 2, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        QueueState state;
        state.stopped = (info->Status & (PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR)) != 0;
        // Working offline is a setting kept in Attributes, apart from the Status bits, so both are
        // tested.
        state.offline = (info->Status & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE)) != 0 ||
                        (info->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) != 0;
        state.outOfPaper = (info->Status & (PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_PAPER_PROBLEM)) != 0;
        state.waitingJobs = static_cast<int>(info->cJobs);
        // Must come after the fields above are assigned, since it ORs into them, and before
        // ClosePrinter, since it uses the open handle.
        addJobTroubles(handle, info->cJobs, state);
        result = state;
    }
    ClosePrinter(handle);
    return result;
}

#else

// With neither printing system built in there is nothing to ask, so the state is unknown for every
// printer.
std::optional<QueueState> SystemPrinterQueues::state(const QString&) const
{
    return std::nullopt;
}

#endif
