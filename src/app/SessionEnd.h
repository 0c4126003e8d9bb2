#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <chrono>

class StopRequest;
class TForm1;

// The end of a Windows session, which another program may still call off. Asked whether the
// session may end, the program takes no new file and finishes the one at hand, for up to
// `within`, while Windows shows why it waits (ShutdownBlockReasonCreate); a file not finished by
// then is put back as found. The program ends only once Windows says the session ends (Qt
// quits then); when the end was cancelled, it goes on working.
class SessionEnd : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static inline const QString kReason = QStringLiteral("Terminando de imprimir o arquivo em andamento");

    SessionEnd(TForm1& form, StopRequest& stop, std::chrono::milliseconds within);
    ~SessionEnd() override;

    // Windows asks whether the session may end; the answer is yes once the file at hand is over.
    void query();
    // Windows says the end was cancelled.
    void cancelled();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    TForm1& m_form;
    StopRequest& m_stop;
    const std::chrono::milliseconds m_within;
    bool m_asked = false;
};
