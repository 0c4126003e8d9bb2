/*
 * Finds the vertical dots per inch at which documents for a printer are drawn. With CUPS,
 * documentResolution strips the instance from the printer name, downloads the queue's PPD and
 * parses it, and asks over IPP only when no PPD could be fetched. Either path falls back to
 * kUnreportedResolution; without CUPS the answer is nothing. Both sources go through perInch, so
 * the result is in dots per inch whichever unit they used.
 */
#include "platform/qt/QueueResolution.h"

#include <QList>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cmath>

#ifdef TALUVO_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace {

constexpr double kCentimetresPerInch = 2.54;

// Rounds to the nearest whole number: 80 per centimetre is 80 * 2.54 = 203.2, which gives 203.
int perInch(int value, bool perCentimetre)
{
    return perCentimetre ? static_cast<int>(std::lround(value * kCentimetresPerInch)) : value;
}

#ifdef TALUVO_HAVE_CUPS

QByteArray queueName(const QString& printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).toUtf8(); // without the instance
}

// CUPS writes the download into a temporary file that is deleted on return. An empty result sends
// documentResolution on to IPP.
std::optional<QByteArray> fetchPpd(const QByteArray& queue)
{
    QTemporaryFile file;
    if (!file.open())
        return std::nullopt;
    const QByteArray resource = "/printers/" + queue + ".ppd";
    if (cupsGetFd(CUPS_HTTP_DEFAULT, resource.constData(), file.handle()) != HTTP_STATUS_OK)
        return std::nullopt;
    // The download has advanced the file position, and readAll starts from wherever it stands.
    file.seek(0);
    return file.readAll();
}

std::optional<int> ippDefaultResolution(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-resolution-default");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    if (!response)
        return std::nullopt;
    std::optional<int> result;
    if (ipp_attribute_t* attribute =
            ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        int vertical = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        // The call returns the horizontal value, which is dropped; the vertical one comes back
        // through the pointer.
        ippGetResolution(attribute, 0, &vertical, &units);
        if (vertical > 0)
            result = perInch(vertical, units == IPP_RES_PER_CM);
    }
    ippDelete(response);
    return result;
}

#endif

} // namespace

std::optional<int> ppdDefaultResolution(const QByteArray& ppd)
{
    static const QRegularExpression line(
        QStringLiteral(R"(^\*DefaultResolution:\s*(\d+)(?:x(\d+))?(dpi|dpcm)\s*$)"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(ppd));
    if (!match.hasMatch())
        return std::nullopt;
    // "300x600dpi" captures 300 and 600 and yields 600; "203dpi" leaves the second group empty, so
    // 203 serves both directions.
    const QString vertical = match.captured(2).isEmpty() ? match.captured(1) : match.captured(2);
    // toInt gives 0 for a number too large for an int, so overflow is rejected together with zero.
    const int value = vertical.toInt();
    if (value <= 0)
        return std::nullopt;
    return perInch(value, match.captured(3) == QLatin1String("dpcm"));
}

std::optional<int> documentResolution(const QString& printerName)
{
#ifdef TALUVO_HAVE_CUPS
    const QByteArray queue = queueName(printerName);
    // A queue with a PPD says it there; CUPS's IPP answer for such a queue is only its own
    // guess when the PPD names none.
    if (const auto ppd = fetchPpd(queue))
        return ppdDefaultResolution(*ppd).value_or(kUnreportedResolution);
    return ippDefaultResolution(queue).value_or(kUnreportedResolution);
#else
    Q_UNUSED(printerName);
    return std::nullopt;
#endif
}
