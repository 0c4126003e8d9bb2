#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QSize>

// The window is one fixed form laid out in pixels of a 96-dpi screen. It is drawn as a whole at
// the screen's scale (Qt's device pixel ratio: its boxes, texts, marks and pictures alike), lowered
// only as far as the window with its frame must be to fit the screen's work area: a 150 % laptop
// shows it as large as its other programs, a 1366 x 768 one keeps the status bar above the
// taskbar.

// One screen as the system tells it, in its own device pixels.
struct ScreenRoom
{
    int dpi = 96;    // the scale the user chose: 96 is 100 %, 144 is 150 %
    QSize workArea;  // the screen less its taskbar
    QMargins frame;  // a window's title bar and borders at that dpi
};

// The factor the window is drawn at on that screen: its dpi over 96, or less where the window
// and its frame would not fit the work area (never below half).
double windowScaleOn(const ScreenRoom& screen, QSize client);

// Qt's per-screen factors, "factor;factor;...", for the screens given in Qt's order.
QByteArray screenScaleFactors(const QList<ScreenRoom>& screens, QSize client);

// Asks Qt for those factors on every screen the system has (Windows), with fonts following them.
// To call before the application object is made.
void scaleWindowToScreens(QSize client);
