#pragma once

#include "cycle/CycleDisplay.h"

#include <QObject>

// The cycle's display as signals, for a window built after the engine: each request is one
// signal, delivered at once on the thread that makes it.
class DisplaySignals : public QObject, public CycleDisplay
{
    Q_OBJECT

public:
    void setStatus(const QString& text) override { emit statusRequested(text); }
    void bringUp() override { emit bringUpRequested(); }
    void minimizeAndHide() override { emit minimizeAndHideRequested(); }

signals:
    void statusRequested(const QString& text);
    void bringUpRequested();
    void minimizeAndHideRequested();
};
