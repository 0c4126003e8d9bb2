#pragma once

#include <QStatusBar>

class QLabel;

// The window's status bar: one raised, white panel with its text centred.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int kHeight = 43;
    static constexpr int kPanelWidth = 1200;

    explicit StatusBar(QWidget* parent);

    QString text() const;
    void setText(const QString& text);

signals:
    void textChanged(const QString& text);
    // The user clicked the panel.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_panel;
};
