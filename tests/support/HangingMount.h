#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder on a file system that never answers, as a share whose server is gone: any look at a
// path inside it waits until release(), after which it fails. Linux, with the right to mount
// (root); elsewhere problem() says why there is none.
class HangingMount
{
public:
    HangingMount();
    ~HangingMount();
    HangingMount(const HangingMount&) = delete;
    HangingMount& operator=(const HangingMount&) = delete;

    QString problem() const { return m_problem; }
    // A path inside it; nothing is there.
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    // Every look waiting now or later ends with an error. Any thread may call it.
    void release();

private:
    QTemporaryDir m_dir;
    QString m_problem;
    int m_device = -1;
    bool m_mounted = false;
};
