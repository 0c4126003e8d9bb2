#pragma once

#include "platform/InstallPlaces.h"
#include "platform/ProgramWatcher.h"
#include "platform/Programs.h"
#include "platform/StopRequest.h"

#include <chrono>

// Starts external programs with QProcess. A bare program name is looked up in the program's
// own folder, then the working folder, then the search path, and then, where install places
// are set (Windows), where Ghostscript's and SumatraPDF's installers put them. It waits in short slices, so that
// a stop is seen while a program hangs and a watcher hears how long it has run.
class ProgramLauncher : public Programs
{
public:
    static constexpr std::chrono::milliseconds kDefaultBound = std::chrono::minutes(5);

    // ownFolders: where a bare program name is looked for first (the program's own folder).
    explicit ProgramLauncher(QStringList ownFolders, std::chrono::milliseconds bound = kDefaultBound);

    ProgramResult ExecutarPrograma(const QString& program, const QStringList& items) const override;

    // Double quotes around the whole name, as a path pasted from elsewhere carries them, are
    // not part of it.
    QString resolve(const QString& program) const override;

    // Set before any program runs; both outlive the launcher's use. Once the stop's deadline
    // has passed, a running program is ended and no other is started (ProgramResult::stopped).
    void setStopRequest(const StopRequest* stop) { m_stop = stop; }
    void setWatcher(ProgramWatcher* watcher) { m_watcher = watcher; }
    // Outlives the launcher's use.
    void setInstallPlaces(const InstallPlaces* places) { m_places = places; }

private:
    QString findNear(const QString& program) const;
    QString placesLooked(const QString& given) const;
    bool stopDue() const { return m_stop && m_stop->deadlinePassed(); }
    // Whether the program's end is requested now or within a moment.
    bool endArrives() const;

    QStringList m_ownFolders;
    std::chrono::milliseconds m_bound;
    const StopRequest* m_stop = nullptr;
    ProgramWatcher* m_watcher = nullptr;
    const InstallPlaces* m_places = nullptr;
};
