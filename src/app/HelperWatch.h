#pragma once

#include "documents/HelperPrograms.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QWidget;
class StatusBar;

// Keeps the helper programs the settings need in view: one that is missing is named in the
// status bar in a few words ("Ghostscript não encontrado: clique aqui"), and a click there opens
// a box that says in plain words what it is for, where to get it, and looks again on request.
class HelperWatch : public QObject
{
    Q_OBJECT

public:
    HelperWatch(const Programs& programs, StatusBar& status, QWidget& window, QString workingFolder);

    // Looks for the helpers the settings need now (at start, after they are saved).
    void check(const QString& ghostText);
    // A cycle found one missing.
    void missingFound(const HelperProgram& helper);
    // After a cycle: while any was missing, whether it is there now.
    void cycleEnded();

    const QList<HelperProgram>& missing() const { return m_missing; }
    // The box, while it is open.
    QDialog* box() const { return m_box; }

private:
    void lookAgain();
    void show();
    void clearShown();
    void openBox();
    void fillBox();

    const Programs& m_programs;
    StatusBar& m_status;
    QWidget& m_window;
    QString m_workingFolder;
    QList<HelperProgram> m_missing;
    QPointer<QDialog> m_box;
    QLabel* m_boxText = nullptr;
};
