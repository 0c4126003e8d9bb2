#pragma once

#include "platform/SessionStart.h"

// The desktop entry taluvoprint.desktop in the user's XDG autostart folder, which desktop
// sessions run at login.
class XdgAutostart : public SessionStart
{
public:
    static inline const QString kFileName = QStringLiteral("taluvoprint.desktop");

    // folder: where the entry goes; by default the autostart folder in the user's
    // configuration folder.
    explicit XdgAutostart(QString folder = defaultFolder());

    static QString defaultFolder();
    QString filePath() const;

    bool exists() const override;
    void write(const QString& program, const QStringList& arguments) override;
    void remove() override;

    // The Exec value that runs `program` with `arguments`, quoted and escaped as desktop
    // entries require.
    static QString execLine(const QString& program, const QStringList& arguments);

private:
    QString m_folder;
};
