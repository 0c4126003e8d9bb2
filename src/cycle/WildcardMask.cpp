#include "cycle/WildcardMask.h"

WildcardMask::WildcardMask(const QString& mask)
{
    const QStringList parts = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString pattern;
        for (const QChar c : part) {
            if (c == QLatin1Char('*'))
                pattern += QStringLiteral(".*");
            else if (c == QLatin1Char('?'))
                pattern += QLatin1Char('.');
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
        re.optimize();
        m_patterns.append(re);
    }
}

bool WildcardMask::matches(const QString& fileName) const
{
    for (const QRegularExpression& re : m_patterns)
        if (re.match(fileName).hasMatch())
            return true;
    return false;
}
