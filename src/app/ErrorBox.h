#pragma once

#include <QString>
#include <exception>

class Dialogs;

// The application-wide error box. No exception may cross Qt's event loop, so every handler and
// the timer run their work through guard(): an error escaping it is shown with its own text
// under the application's title, and the program goes on.
class ErrorBox
{
public:
    explicit ErrorBox(Dialogs& dialogs) : m_dialogs(dialogs) {}

    template <typename Work> void guard(Work&& work) noexcept
    {
        try {
            work();
        } catch (...) {
            show(std::current_exception());
        }
    }

    void show(std::exception_ptr error) noexcept;

    // The error's own text; errors that carry none get a fixed one.
    static QString textOf(std::exception_ptr error);

private:
    Dialogs& m_dialogs;
};
