#pragma once

#include <QList>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <optional>

// The paper a printer's driver has set as its current form, taken from the driver itself.
//
// Qt finds a Windows printer's default paper by the number in the driver's settings among the
// papers the driver lists. A label form the driver keeps another way (by its name only, as a
// size of the user's, under a number its list does not hold, or under one its list gives to
// another paper) leaves Qt with no size or a wrong one, and a label is drawn on A4 or Letter.
// CUPS hands Qt the queue's own paper, custom sizes included, so elsewhere there is nothing to
// read.
class DriverPaper
{
public:
    // One paper of the driver's list, as the driver names and measures it.
    struct Listed
    {
        int id = 0; // 0: a form of the system's form list, not the driver's own
        QString name;
        QSize tenthsOfMm;

        bool operator==(const Listed&) const = default;
    };

    // What the driver's current settings say of the paper; each part only when the driver set it.
    struct Form
    {
        std::optional<int> paperId;
        QSize tenthsOfMm; // width by length, portrait
        QString name;
        QList<Listed> papers;

        bool operator==(const Form&) const = default;
    };

    // The page size the form describes, named as the driver names it; none when it gives no
    // size. A size of its own wins over the paper its number or name points to.
    static std::optional<QPageSize> pageSize(const Form& form);

    // The page a label is drawn on: Qt's default paper while it is the size the driver has set,
    // else the driver's.
    static QPageSize labelPage(const QPageSize& qtDefault, const std::optional<QPageSize>& driver);

    // The form the printer's driver has set now; none for a printer that is not there, and none
    // where printers have no such driver.
    static std::optional<Form> currentForm(const QString& printer);
};
