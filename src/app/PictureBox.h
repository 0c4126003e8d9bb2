#pragma once

#include <QWidget>

// A picture drawn from an SVG at the box's own size; clickable ones show a hand cursor.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    PictureBox(const QString& objectName, const QString& svgPath, QWidget* parent);

    QString picturePath() const { return m_path; }
    void setClickable(bool clickable);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_path;
    bool m_clickable = false;
};
