#include "app/WindowScale.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

double windowScaleOn(const ScreenRoom& screen, QSize client)
{
    const double asked = screen.dpi / 96.0;
    const double across =
        double(screen.workArea.width() - screen.frame.left() - screen.frame.right()) / client.width();
    const double down =
        double(screen.workArea.height() - screen.frame.top() - screen.frame.bottom()) / client.height();
    // Rounded down to hundredths, so that Qt's rounding of the scaled sizes cannot add a pixel
    // past the work area's edge.
    const double fits = std::floor(std::min(across, down) * 100.0) / 100.0;
    return std::clamp(fits, 0.5, asked);
}

QByteArray screenScaleFactors(const QList<ScreenRoom>& screens, QSize client)
{
    QByteArray factors;
    for (const ScreenRoom& screen : screens) {
        if (!factors.isEmpty())
            factors += ';';
        const double factor = windowScaleOn(screen, client);
        // Qt reads a factor of exactly 1 as none given, and would draw at the system's scale.
        factors += factor == 1.0 && screen.dpi > 96 ? QByteArrayLiteral("0.999") : QByteArray::number(factor, 'f', 2);
    }
    return factors;
}

#ifdef Q_OS_WIN
namespace {

// Loaded by name: Windows 10's per-monitor calls are missing from older systems and from
// MinGW's import libraries for them.
template <typename Function>
Function systemCall(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryW(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

using SetAwareness = BOOL(WINAPI*)(HANDLE);
using MonitorDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using FrameForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

BOOL CALLBACK addScreen(HMONITOR monitor, HDC, RECT*, LPARAM data)
{
    auto* screens = reinterpret_cast<QList<ScreenRoom>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    ScreenRoom screen;
    screen.workArea = QSize(info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top);
    UINT dpiX = 0;
    UINT dpiY = 0;
    static const auto dpiOf = systemCall<MonitorDpi>(L"shcore.dll", "GetDpiForMonitor");
    if (dpiOf && SUCCEEDED(dpiOf(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY)) && dpiY > 0) {
        screen.dpi = int(dpiY);
    } else if (HDC device = GetDC(nullptr)) {
        screen.dpi = GetDeviceCaps(device, LOGPIXELSY);
        ReleaseDC(nullptr, device);
    }
    // The frame Qt gives a fixed-size window with a title bar, taken at its largest (with the
    // resizing border) so that the fit never falls short.
    RECT frame{0, 0, 0, 0};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    static const auto frameFor = systemCall<FrameForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!(frameFor && frameFor(&frame, style, FALSE, 0, UINT(screen.dpi))))
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    screen.frame = QMargins(-frame.left, -frame.top, frame.right, frame.bottom);
    // In Qt's order, which its factors follow: the primary screen first, then the others as
    // the system lists them (Qt's names for them are not the system's device names).
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        screens->prepend(screen);
    else
        screens->append(screen);
    return TRUE;
}

QList<ScreenRoom> systemScreens()
{
    // Per-monitor aware before asking, as the manifest makes the program and Qt would make it
    // anyway: the work areas then come in device pixels and each screen tells its own dpi.
    if (const auto aware = systemCall<SetAwareness>(L"user32.dll", "SetProcessDpiAwarenessContext"))
        aware(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4))); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    QList<ScreenRoom> screens;
    EnumDisplayMonitors(nullptr, nullptr, addScreen, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

} // namespace
#endif

void scaleWindowToScreens([[maybe_unused]] QSize client)
{
    // Fractional factors as they are (150 % is 1.5, not 2), and points turned into pixels at 96
    // dpi before the factor: texts grow with the window and keep to their boxes.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#ifdef Q_OS_WIN
    // Factors the user set by hand stand; so does another platform than Windows' own (the
    // offscreen one of the tests has screens of its own).
    if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS") || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("windows"))
        return;
    const QList<ScreenRoom> screens = systemScreens();
    if (!screens.isEmpty())
        qputenv("QT_SCREEN_SCALE_FACTORS", screenScaleFactors(screens, client));
#endif
}
