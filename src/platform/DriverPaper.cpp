#include "platform/DriverPaper.h"

#ifdef Q_OS_WIN
#include <QScopeGuard>
#include <algorithm>
#include <memory>
#include <vector>
#include <windows.h>
#include <winspool.h>
#endif

namespace {

std::optional<QPageSize> fromTenths(const QSize& tenthsOfMm, const QString& name)
{
    if (tenthsOfMm.width() <= 0 || tenthsOfMm.height() <= 0)
        return std::nullopt;
    // A paper a rounding away from a standard one is that one (drivers measure A4 as 209.9 mm),
    // so that Qt hands the driver back its own paper number.
    const QPageSize size(QSizeF(tenthsOfMm.width() / 10.0, tenthsOfMm.height() / 10.0), QPageSize::Millimeter,
                         name, QPageSize::FuzzyMatch);
    if (!size.isValid())
        return std::nullopt;
    return size;
}

} // namespace

std::optional<QPageSize> DriverPaper::pageSize(const Form& form)
{
    const Listed* byId = nullptr;
    const Listed* byName = nullptr;
    for (const Listed& paper : form.papers) {
        if (!byId && form.paperId && paper.id == *form.paperId)
            byId = &paper;
        if (!byName && !form.name.isEmpty() && paper.name.compare(form.name, Qt::CaseInsensitive) == 0)
            byName = &paper;
    }
    if (const auto own = fromTenths(form.tenthsOfMm, form.name))
        return own;
    // The paper's number before its name: a name may be the user's own word for the number's
    // paper.
    for (const Listed* paper : {byId, byName})
        if (paper)
            if (const auto listed =
                    fromTenths(paper->tenthsOfMm, form.name.isEmpty() ? paper->name : form.name))
                return listed;
    return std::nullopt;
}

QPageSize DriverPaper::labelPage(const QPageSize& qtDefault, const std::optional<QPageSize>& driver)
{
    if (!driver)
        return qtDefault;
    if (qtDefault.isValid()) {
        const QSizeF ours = qtDefault.size(QPageSize::Millimeter);
        const QSizeF theirs = driver->size(QPageSize::Millimeter);
        // Qt's own paper keeps the number the driver knows it by.
        if (qAbs(ours.width() - theirs.width()) <= 1.0 && qAbs(ours.height() - theirs.height()) <= 1.0)
            return qtDefault;
    }
    return *driver;
}

#ifdef Q_OS_WIN

namespace {

// A driver's list: its paper numbers, sizes and names, each asked for on its own.
QList<DriverPaper::Listed> driverPapers(const wchar_t* printer)
{
    const int count = DeviceCapabilitiesW(printer, nullptr, DC_PAPERS, nullptr, nullptr);
    if (count <= 0 || DeviceCapabilitiesW(printer, nullptr, DC_PAPERSIZE, nullptr, nullptr) != count ||
        DeviceCapabilitiesW(printer, nullptr, DC_PAPERNAMES, nullptr, nullptr) != count)
        return {};
    constexpr int kNameLength = 64; // each name's fixed room, not always ended by a zero
    std::vector<WORD> ids(count);
    std::vector<POINT> sizes(count);
    std::vector<wchar_t> names(static_cast<size_t>(count) * kNameLength);
    if (DeviceCapabilitiesW(printer, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()), nullptr) !=
            count ||
        DeviceCapabilitiesW(printer, nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()),
                            nullptr) != count ||
        DeviceCapabilitiesW(printer, nullptr, DC_PAPERNAMES, names.data(), nullptr) != count)
        return {};
    QList<DriverPaper::Listed> papers;
    for (int i = 0; i < count; ++i) {
        const wchar_t* name = names.data() + static_cast<size_t>(i) * kNameLength;
        papers.append({ids[i],
                       QString::fromWCharArray(name, static_cast<qsizetype>(wcsnlen(name, kNameLength))),
                       QSize(sizes[i].x, sizes[i].y)});
    }
    return papers;
}

// A form of the system's form list (Windows' "Print server properties"), where a label form the
// user made lives; its size is in thousandths of a millimetre.
std::optional<DriverPaper::Listed> systemForm(HANDLE printer, const QString& name)
{
    std::wstring wide = name.toStdWString();
    DWORD needed = 0;
    GetFormW(printer, wide.data(), 1, nullptr, 0, &needed);
    if (needed < sizeof(FORM_INFO_1W))
        return std::nullopt;
    const auto buffer = std::make_unique<BYTE[]>(needed);
    if (!GetFormW(printer, wide.data(), 1, buffer.get(), needed, &needed))
        return std::nullopt;
    const auto* form = reinterpret_cast<const FORM_INFO_1W*>(buffer.get());
    return DriverPaper::Listed{0, name, QSize(form->Size.cx / 100, form->Size.cy / 100)};
}

} // namespace

std::optional<DriverPaper::Form> DriverPaper::currentForm(const QString& printer)
{
    std::wstring name = printer.toStdWString();
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return std::nullopt;
    const auto closing = qScopeGuard([handle] { ClosePrinter(handle); });
    // The settings this user's documents start from, as Qt takes them.
    const LONG size = DocumentPropertiesW(nullptr, handle, name.data(), nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW)))
        return std::nullopt;
    const auto buffer = std::make_unique<BYTE[]>(static_cast<size_t>(size));
    auto* mode = reinterpret_cast<DEVMODEW*>(buffer.get());
    if (DocumentPropertiesW(nullptr, handle, name.data(), mode, nullptr, DM_OUT_BUFFER) != IDOK)
        return std::nullopt;

    Form form;
    if ((mode->dmFields & DM_PAPERSIZE) && mode->dmPaperSize > 0)
        form.paperId = mode->dmPaperSize;
    if ((mode->dmFields & DM_PAPERWIDTH) && (mode->dmFields & DM_PAPERLENGTH))
        form.tenthsOfMm = QSize(mode->dmPaperWidth, mode->dmPaperLength);
    if (mode->dmFields & DM_FORMNAME)
        form.name = QString::fromWCharArray(mode->dmFormName,
                                            static_cast<qsizetype>(wcsnlen(mode->dmFormName, CCHFORMNAME)));
    form.papers = driverPapers(name.c_str());
    const bool listed = std::any_of(form.papers.cbegin(), form.papers.cend(), [&form](const Listed& paper) {
        return paper.name.compare(form.name, Qt::CaseInsensitive) == 0;
    });
    if (!form.name.isEmpty() && !listed)
        if (const auto system = systemForm(handle, form.name))
            form.papers.append(*system);
    return form;
}

#else

std::optional<DriverPaper::Form> DriverPaper::currentForm(const QString&)
{
    return std::nullopt;
}

#endif
