/*
 * Keeps a column of radio buttons whose id in the button group is the item's position, so an index
 * passes straight between callers and the group.
 */
#include "app/RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(objectName);
    new QVBoxLayout(this);
}

void RadioGroup::setItems(const QStringList& items)
{
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop.
    for (QAbstractButton* button : m_buttons.buttons()) {
        m_buttons.removeButton(button);
        delete button;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button =
            new QRadioButton(QString(items.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
        m_buttons.addButton(button, i);
        layout()->addWidget(button);
        static_cast<QVBoxLayout*>(layout())->setStretchFactor(button, 1); // spread over the height
    }
}

int RadioGroup::itemIndex() const
{
    return m_buttons.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button, such as -1, falls through to the part that clears the choice.
    if (QAbstractButton* button = m_buttons.button(index)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = m_buttons.checkedButton()) {
        // An exclusive group never unchecks its last button by itself.
        m_buttons.setExclusive(false);
        checked->setChecked(false);
        m_buttons.setExclusive(true);
    }
}
