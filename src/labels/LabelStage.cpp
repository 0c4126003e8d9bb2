#include "labels/LabelStage.h"

#include "cycle/FileConventions.h"
#include "labels/LabelFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <exception>

Q_LOGGING_CATEGORY(lcLabels, "taluvo.labels", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

LabelStage::LabelStage(CycleServices& services, Header& header, LabelStageTraits traits)
    : m_services(services), m_header(header), m_traits(std::move(traits)),
      m_rowPrinter(services.printers, services.window)
{
}

Stage::End LabelStage::run(const QStringList& paths)
{
    const qsizetype count = paths.size();
    for (qsizetype I = 0; I < count; ++I) {
        const QString& path = paths.at(I);
        if (isHandledPath(path))
            continue;
        const int ITEM = m_services.log.add(path);
        const QString NEW_NAME = drawHandledName(m_services.random, path, m_traits.fileKind);
        try {
            handleFile(path, NEW_NAME, ITEM);
        } catch (const std::exception& error) {
            qCWarning(lcLabels) << path << error.what();
            return failed(ITEM);
        } catch (...) {
            return failed(ITEM);
        }
    }
    return End::Completed;
}

Stage::End LabelStage::failed(int item)
{
    m_services.log.appendText(item, m_traits.errorSuffix);
    // Later labels, Full ones included, print where they print after a fresh start.
    m_header.putBackInPlace();
    return End::Failed;
}

void LabelStage::handleFile(const QString& path, const QString& newName, int item)
{
    startFile();
    QFile::rename(path, newName); // a refusal shows when the file is opened under the new name
    LabelFile file(newName);

    m_values.startFile();
    while (file.readLine(m_values.LINHA)) {
        ++m_values.LINHAS;
        readLine(m_values, !file.atEnd());
        if (m_values.failed())
            continue;
        prepareWindow();
        m_services.window.bringUp();
        if (m_values.LINHAS == m_traits.printLine)
            printRow();
    }

    finishFile();
    m_services.window.minimizeAndHide();
    recordResult(path, newName, item);
}

void LabelStage::printRow()
{
    m_values.LB_POS = 1;
    m_values.TOTAL += m_traits.labelsPerRow;
    cutFields(m_values);
    m_rowPrinter.printRow(m_traits.printerGroup, m_values, [this](LabelPage& page) {
        drawLabel(page, m_values, 1);
        if (m_values.LB_CODE[1].isEmpty())
            return;
        drawLabel(page, m_values, 2);
        if (m_traits.labelsPerRow == 3 && !m_values.LB_CODE[2].isEmpty())
            drawLabel(page, m_values, 3);
    });
}

void LabelStage::recordResult(const QString& path, const QString& newName, int item)
{
    PrintLog& log = m_services.log;
    if (m_values.failed()) {
        log.setText(item, QStringLiteral("Arquivo com erro ---------> ") + newName);
        return;
    }
    log.setText(item, QStringLiteral("Arquivo processado -------> ") + newName);
    log.add(m_traits.logPrefix + path + QStringLiteral(" - Etiquetas impressas: ") +
            QString::number(m_values.TOTAL));
}
