#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

// A framed list of choices, one column spread over the group's height, at most one chosen.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString& objectName, const QString& caption, QWidget* parent);

    // Replaces the items; none is chosen afterwards.
    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    // -1 when no item is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

private:
    QStringList m_items; // as given: the buttons show '&' doubled so it is not read as a shortcut
    QButtonGroup m_buttons;
};
