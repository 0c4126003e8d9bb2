#include "support/DocumentRig.h"

#include "cycle/WriteSettling.h"
#include "support/GhostscriptName.h"

DocumentRig::DocumentRig(std::chrono::milliseconds programBound) : programs({fakes.folder()}, programBound)
{
    for (const QString& name : {kGhostscript, QStringLiteral("sumatra.exe"), QStringLiteral("spool.exe")})
        fakes.install(name);
    programs.setStopRequest(&stop);
    programs.setWatcher(&progress);
    clock.ahead = {};
    window.selectTwoPrinters();
    window.origem = settings.ORIGEM = source.path();
    window.destino = settings.DESTINO = destination.path();
    settings.PRN = QStringLiteral("Zebra");
    settings.PRNFULL = QStringLiteral("Argox");
    settings.PRNA4 = QStringLiteral("HP A4");
    // As the running program, whose first cycle came before the files: the system tells of
    // each file the test writes and closes, which is then taken at the first look.
    finder.find(source.path(), {});
}

CycleInputs DocumentRig::inputs() const
{
    CycleInputs taken = window.inputs();
    taken.printers[static_cast<size_t>(PrinterGroup::Envios)].name = settings.PRN;
    taken.printers[static_cast<size_t>(PrinterGroup::Full)].name = settings.PRNFULL;
    taken.printers[static_cast<size_t>(PrinterGroup::A4)].name = settings.PRNA4;
    return taken;
}

QStringList DocumentRig::entries() const
{
    QStringList texts;
    for (int i = 0; i < log.count(); ++i)
        texts << log.text(i);
    return texts;
}

void DocumentRig::settle()
{
    clock.advance(std::chrono::seconds(qMax(WriteSettling::kQuietMs, WriteSettling::kEmptyMs) / 1000 + 1));
}
