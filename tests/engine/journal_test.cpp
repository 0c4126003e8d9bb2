// The journal, and what a start does with the files a killed run left half done: the parts that
// run handed over are never printed again, the others are.
#include "cycle/Journal.h"
#include "documents/LabelPdfStage.h"
#include "documents/PatternDocumentStage.h"
#include "engine/Engine.h"
#include "labels/WarehouseLabelStage.h"
#include "support/DocumentRig.h"
#include "support/GhostscriptName.h"
#include "support/LabelRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kProcessed = QStringLiteral("Arquivo processado -------> ");
const QString kInterrupted = QStringLiteral(" INTERROMPIDO: PODE TER SIDO IMPRESSO");

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// What a run killed in the middle of a file leaves: the file under its new name, and the
// journal's records of its claim and of the parts handed over and ended.
void leaveHalfDone(const QString& journalPath, const QString& path, const QString& newName, FileKind kind,
                   const QStringList& handed, const QStringList& ended)
{
    Journal killed(journalPath);
    killed.readBack();
    const Journal::Id id = killed.claiming(path, newName, FileStamp::of(path), kind);
    QFile::rename(path, newName);
    for (const QString& part : handed) {
        killed.handing(id, part, QStringLiteral("Zebra"));
        if (ended.contains(part))
            killed.ended(id, part);
    }
}

// The files the SumatraPDF stand-in was asked to print, in order.
QStringList sumatraFiles(const DocumentRig& rig)
{
    QStringList files;
    for (const QStringList& call : rig.calls())
        if (call.first() == QLatin1String("sumatra.exe"))
            files << call.last();
    return files;
}

} // namespace

TEST(Journal, ReadBackGivesWhatTheRunBeforeLeftOpenAndIsEmptiedOnceAllIsClosed)
{
    TempTree state;
    const QString path = state.filePath(Journal::kFileName);
    {
        Journal run(path);
        EXPECT_TRUE(run.readBack().empty());
        const Journal::Id done =
            run.claiming("/envios/a b.pdf", "/envios/a b.processado1.pdf", {}, FileKind::A4Document);
        const Journal::Id open =
            run.claiming("/envios/1\t2\n_labels.pdf", "/envios/1\t2\n_processado2.pdf",
                         {42, QDateTime::fromMSecsSinceEpoch(1700000000123)}, FileKind::LabelPdf);
        run.handing(open, "etiqueta", "Zebra \"ZD220\"");
        run.ended(open, "etiqueta");
        run.handing(open, "danfe", "Zebra \"ZD220\"");
        run.handing(done, "documento", "HP A4");
        run.ended(done, "documento");
        run.closed(done);
        EXPECT_GT(QFileInfo(path).size(), 0);
    } // killed here: nothing more is written

    Journal next(path);
    const std::vector<Journal::OpenFile> open = next.readBack();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].path, "/envios/1\t2\n_labels.pdf");
    EXPECT_EQ(open[0].newName, "/envios/1\t2\n_processado2.pdf");
    EXPECT_EQ(open[0].kind, FileKind::LabelPdf);
    EXPECT_EQ(open[0].stamp.size, 42);
    EXPECT_EQ(open[0].stamp.modified, QDateTime::fromMSecsSinceEpoch(1700000000123));
    EXPECT_EQ(open[0].handed, QStringList({"etiqueta", "danfe"}));
    EXPECT_EQ(open[0].ended, QStringList{"etiqueta"});
    EXPECT_TRUE(open[0].interrupted());

    // New records never reuse a number of the run before.
    const Journal::Id later =
        next.claiming("/envios/c.pdf", "/envios/c.processado3.pdf", {}, FileKind::A4Document);
    EXPECT_GT(later, open[0].id);
    next.closed(open[0].id);
    EXPECT_GT(QFileInfo(path).size(), 0) << "a file is still open";
    next.closed(later);
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// The program died while writing its last record: that record alone is lost. Each record is on
// the disk before its step, so the step of a record cut short never began: a hand-over cut short
// sent nothing. A part handed over whose end was cut short may have printed.
TEST(Journal, ATornLastRecordCostsOnlyThatRecordAndItsStepNeverBegan)
{
    const struct
    {
        const char* name;
        QByteArray tail;
        QStringList handed;
        bool interrupted;
    } cases[] = {
        {"a hand-over cut in its printer", "H 1 danfe Zeb", {"etiqueta"}, false},
        {"a hand-over cut in its part", "H 1 dan", {"etiqueta"}, false},
        {"an end cut short", "H 1 danfe Zebra\nE 1 dan", {"etiqueta", "danfe"}, true},
        {"a closing cut short", "D 1", {"etiqueta"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree state;
        const QString path =
            state.write(Journal::kFileName, "C 1 0 5 0 %2Fa_labels.pdf %2Fa_processado1.pdf\n"
                                            "H 1 etiqueta Zebra\nE 1 etiqueta\n" +
                                                c.tail);
        Journal next(path);
        const std::vector<Journal::OpenFile> open = next.readBack();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].interrupted(), c.interrupted);
        EXPECT_EQ(open[0].handed, c.handed);

        // What comes next is a line of its own, read back whole, and a start after another kill
        // reads the same.
        const Journal::Id id = next.claiming("/b.pdf", "/b.processado2.pdf", {}, FileKind::A4Document);
        Journal after(path);
        const std::vector<Journal::OpenFile> again = after.readBack();
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[0].handed, c.handed);
        EXPECT_EQ(again[0].interrupted(), c.interrupted);
        EXPECT_EQ(again[1].id, id);
        EXPECT_EQ(again[1].newName, "/b.processado2.pdf");
    }
}

// A record that stays open (its folder away, its stage switched off) keeps the journal from being
// emptied: it is written anew with its open records once it has grown, so its size follows what
// is open, not how many files went through, and what is open reads back the same.
TEST(Journal, StaysSmallWhileARecordStaysOpenWhateverTheNumberOfFiles)
{
    TempTree state;
    const QString path = state.filePath(Journal::kFileName);
    const auto unflushed = [](QFile& file, const QByteArray& bytes) {
        return file.write(bytes) == bytes.size();
    };
    {
        Journal run(path, unflushed);
        run.readBack();
        const Journal::Id held =
            run.claiming("/fora do ar/a.pdf", "/fora do ar/a.processado1.pdf", {}, FileKind::A4Document);
        run.handing(held, "documento", "HP A4");
        for (int i = 0; i < 3000; ++i) {
            const QString name = QStringLiteral("/envios/pedido %1").arg(i);
            const Journal::Id id =
                run.claiming(name + "_labels.pdf", name + "_processado7.pdf", {}, FileKind::LabelPdf);
            run.handing(id, "etiqueta", "Zebra");
            run.ended(id, "etiqueta");
            run.closed(id);
        }
        EXPECT_LT(QFileInfo(path).size(), 2 * Journal::kCompactAbove);
    }
    EXPECT_FALSE(QFileInfo::exists(path + ".novo"));

    Journal next(path);
    const std::vector<Journal::OpenFile> open = next.readBack();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].newName, "/fora do ar/a.processado1.pdf");
    EXPECT_EQ(open[0].handed, QStringList{"documento"});
    EXPECT_TRUE(open[0].interrupted());
}

#ifdef Q_OS_LINUX
// A full disk: the record fails, and so does every one after it, so nothing goes out unrecorded.
TEST(Journal, ARecordThatCannotBeWrittenThrowsAndSoDoEveryOneAfter)
{
    Journal full(QStringLiteral("/dev/full"));
    EXPECT_THROW(full.claiming("/a.pdf", "/a.processado1.pdf", {}, FileKind::A4Document), JournalError);
    EXPECT_THROW(full.handing(1, "documento", "HP A4"), JournalError);
}
#endif

// A record that cannot be written stops the claim before the rename: the file keeps its name.
TEST(Journal, AClaimThatCannotBeRecordedLeavesTheFileAsItWas)
{
    TempTree tree;
    FixedRandom random;
    Journal broken(tree.filePath("sem pasta/taluvoprint.journal"));
    FileClaims claims(random, broken);
    const QString path = tree.write("boleto.pdf", "%PDF");

    EXPECT_THROW(claims.claim(path, FileKind::A4Document), JournalError);
    EXPECT_EQ(tree.files(), QStringList{"boleto.pdf"});
}

TEST(Resume, ALabelPdfLeftByAKilledRunPrintsOnlyTheHalvesNeverHandedOver)
{
    const struct
    {
        const char* name;
        QStringList handed;
        QStringList ended;
        QStringList printed; // the halves' suffixes
        bool interrupted;
        bool cropped; // Ghostscript ran again
    } cases[] = {
        {"claimed, nothing handed over", {}, {}, {"etiqueta.pdf", "danfe.pdf"}, false, true},
        {"label printed", {"etiqueta"}, {"etiqueta"}, {"danfe.pdf"}, false, true},
        {"label handed over, its end unseen", {"etiqueta"}, {}, {"danfe.pdf"}, true, true},
        {"both handed over, the DANFE's end unseen", {"etiqueta", "danfe"}, {"etiqueta"}, {}, true, false},
        {"both printed, the file's end unseen", {"etiqueta", "danfe"}, {"etiqueta", "danfe"}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const QString path = rig.source.write("123_labels.pdf", "%PDF pedido 1");
        const QString newName = rig.source.filePath("123_processado9.pdf");
        const QString journalPath = rig.state.filePath("killed.journal");
        leaveHalfDone(journalPath, path, newName, FileKind::LabelPdf, c.handed, c.ended);
        if (!c.handed.isEmpty()) {
            // Made before the first half was handed over.
            rig.source.write("123_processado9_etiqueta.pdf", "%PDF etiqueta");
            rig.source.write("123_processado9_danfe.pdf", "%PDF danfe");
        }

        Journal journal(journalPath);
        FileClaims claims(rig.random, journal);
        EXPECT_EQ(claims.interruptedCount(), c.interrupted ? 1 : 0);
        LabelPdfStage stage(rig.log, rig.random, claims, rig.programs, rig.progress);
        EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);

        const QStringList printed = sumatraFiles(rig);
        QStringList expected;
        for (const QString& suffix : c.printed)
            expected << rig.source.filePath("123_processado9_" + suffix);
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(rig.calls().size() > printed.size(), c.cropped) << rig.calls().size();
        EXPECT_EQ(rig.entries().value(0), kProcessed + newName + (c.interrupted ? kInterrupted : QString()));
        EXPECT_EQ(rig.source.files(), QStringList({"123_processado9.pdf", "123_processado9_danfe.pdf",
                                                   "123_processado9_etiqueta.pdf"}));
        EXPECT_EQ(contentOf(journalPath), "") << "emptied once nothing is open";

        // Taken once: the next cycle has nothing of it left.
        EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
        EXPECT_EQ(rig.entries().size(), 3);
    }
}

// Given back its found name, a partly printed file would be printed whole again: when its
// Ghostscript is missing it keeps its new name, and a later cycle prints what is left.
TEST(Resume, ALabelPdfPartlyPrintedIsNeverGivenBackItsName)
{
    DocumentRig rig;
    const QString path = rig.source.write("123_labels.pdf", "%PDF pedido 1");
    const QString newName = rig.source.filePath("123_processado9.pdf");
    const QString journalPath = rig.state.filePath("killed.journal");
    leaveHalfDone(journalPath, path, newName, FileKind::LabelPdf, {"etiqueta"}, {"etiqueta"});
    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    LabelPdfStage stage(rig.log, rig.random, claims, rig.programs, rig.progress);

    rig.window.ghost = QStringLiteral("gs-ausente");
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Failed);
    EXPECT_EQ(rig.source.files(), QStringList{"123_processado9.pdf"});
    EXPECT_NE(contentOf(journalPath), "") << "still open";

    rig.window.ghost = kGhostscript;
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
    EXPECT_EQ(sumatraFiles(rig), QStringList{rig.source.filePath("123_processado9_danfe.pdf")});
    EXPECT_EQ(contentOf(journalPath), "");
}

TEST(Resume, AnAlmFileLeftByAKilledRunPrintsOnlyTheRowsNeverHandedOver)
{
    LabelRig rig;
    QByteArray bytes;
    for (int n = 1; n <= 9; ++n) {
        const QByteArray number = QByteArray::number(n);
        bytes += "ALM\r\nC" + number + "\r\nProduto " + number + "\r\nSKU-" + number + "\r\nCor " + number +
                 "\r\n";
    }
    const QString path = rig.tree.write("lote.alm", bytes);
    const QString newName = rig.tree.filePath("lote_processado9.alm");
    const QString journalPath = rig.state.filePath("killed.journal");
    // Row 1 printed; row 2 handed to the printer when the program was killed.
    leaveHalfDone(journalPath, path, newName, FileKind::Alm, {"linha 1", "linha 2"}, {"linha 1"});

    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    WarehouseLabelStage alm(rig.log, claims, rig.printers, rig.window, rig.header, WarehouseLabelStage::alm(),
                            rig.progress);
    EXPECT_EQ(alm.run({}, rig.window.inputs()), Stage::End::Completed);

    ASSERT_EQ(rig.printers.pages.size(), 1);
    QList<QByteArray> skus;
    for (const DrawnText& text : rig.printers.pages[0].texts)
        if (text.bold)
            skus << text.text;
    EXPECT_EQ(skus, QList<QByteArray>({"SKU-7", "SKU-8", "SKU-9"}));
    EXPECT_EQ(rig.logTexts(),
              QStringList({kProcessed + newName + kInterrupted,
                           "--- Etiquetas ALMOXARIFADO> " + path + " - Etiquetas impressas: 9"}));
    EXPECT_EQ(contentOf(journalPath), "");
}

TEST(Resume, AnA4DocumentHandedOverIsNeverPrintedAgainOneNeverHandedOverIs)
{
    const struct
    {
        const char* name;
        QStringList handed;
        QStringList ended;
        bool printed;
        QString note;
    } cases[] = {
        {"claimed, not yet printed", {}, {}, true, {}},
        {"printed, its work not closed", {"documento"}, {"documento"}, false, {}},
        {"handed over, its end unseen", {"documento"}, {}, false, kInterrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const QString path = rig.source.write("boleto.pdf", "%PDF");
        const QString newName = rig.source.filePath("boleto.processado9.pdf");
        const QString journalPath = rig.state.filePath("killed.journal");
        leaveHalfDone(journalPath, path, newName, FileKind::A4Document, c.handed, c.ended);

        Journal journal(journalPath);
        FileClaims claims(rig.random, journal);
        PatternDocumentStage stage(rig.log, claims, rig.programs, PatternDocumentStage::a4Route(),
                                   rig.progress);
        EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);

        const QList<QStringList> printed =
            c.printed ? QList<QStringList>{{"sumatra.exe", "-print-to", "HP A4", "-silent", newName}}
                      : QList<QStringList>{};
        EXPECT_EQ(rig.calls(), printed);
        EXPECT_EQ(rig.entries().value(0), kProcessed + newName + c.note);
        EXPECT_EQ(rig.source.files(), QStringList{"boleto.processado9.pdf"});
        EXPECT_EQ(contentOf(journalPath), "");
    }
}

// The claim is recorded before its rename: one the kill came between is no claim, and the
// file is taken as a new one.
TEST(Resume, AClaimRecordedButNeverMadeIsForgotten)
{
    DocumentRig rig;
    const QString path = rig.source.write("boleto.pdf", "%PDF");
    const QString journalPath = rig.state.filePath("killed.journal");
    {
        Journal killed(journalPath);
        killed.readBack();
        killed.claiming(path, rig.source.filePath("boleto.processado3.pdf"), FileStamp::of(path),
                        FileKind::A4Document);
    }

    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    PatternDocumentStage stage(rig.log, claims, rig.programs, PatternDocumentStage::a4Route(), rig.progress);
    EXPECT_EQ(stage.run({path}, rig.inputs()), Stage::End::Completed);
    EXPECT_EQ(rig.source.files(), QStringList{"boleto.processado17.pdf"});
    EXPECT_EQ(rig.calls().size(), 1);
    EXPECT_EQ(rig.entries().size(), 2) << "no entry for the claim never made";
    EXPECT_EQ(contentOf(journalPath), "");
}

// Two stations on one folder: this one recorded its claim and was killed before its rename, and
// the other station took the file in between. It is the other's order now: no entry here.
TEST(Resume, AClaimRecordedButMadeByAnotherStationIsForgotten)
{
    DocumentRig rig;
    const QString path = rig.source.write("123_labels.pdf", "%PDF pedido 1");
    const QString journalPath = rig.state.filePath("killed.journal");
    {
        Journal killed(journalPath);
        killed.readBack();
        killed.claiming(path, rig.source.filePath("123_processado3.pdf"), FileStamp::of(path), FileKind::LabelPdf);
    }
    ASSERT_TRUE(QFile::rename(path, rig.source.filePath("123_processado41.pdf")));

    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    LabelPdfStage stage(rig.log, rig.random, claims, rig.programs, rig.progress);
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty()) << rig.entries().join("\n").toStdString();
    EXPECT_EQ(contentOf(journalPath), "");
}

namespace {

// A disk that takes the first `healthy` records and then fails every write from there on, the
// failing one cut in half, as a disk filling up does.
Journal::RecordWriter diskFullAfter(int healthy)
{
    return [healthy, written = 0](QFile& file, const QByteArray& bytes) mutable {
        if (written++ < healthy)
            return Journal::writeToDisk(file, bytes);
        file.write(bytes.left(bytes.size() / 2));
        errno = ENOSPC;
        return false;
    };
}

const QString kJournalError = QStringLiteral(" ERRO AO GRAVAR O DIÁRIO DE IMPRESSÃO: ");

} // namespace

// Killed after its last print ended and its entry reached the disk, before its record closed:
// the next start neither crops nor prints it again, nor writes its entry a second time.
TEST(Resume, AFileWhoseEntryWasWrittenBeforeTheKillGetsNoSecondEntry)
{
    DocumentRig rig;
    const QString labels = rig.source.write("123_labels.pdf", "%PDF pedido 1");
    const QString labelsNew = rig.source.filePath("123_processado9.pdf");
    const QString a4 = rig.source.write("boleto.pdf", "%PDF");
    const QString a4New = rig.source.filePath("boleto.processado9.pdf");
    const QString journalPath = rig.state.filePath("killed.journal");
    leaveHalfDone(journalPath, labels, labelsNew, FileKind::LabelPdf, {"etiqueta", "danfe"}, {"etiqueta", "danfe"});
    leaveHalfDone(journalPath, a4, a4New, FileKind::A4Document, {"documento"}, {"documento"});
    // The history the run before wrote, as the start restores it.
    const QStringList history{kProcessed + labelsNew, "--- Etiqueta -------------> x", kProcessed + a4New,
                              "--- Documento A4 ---------> " + a4New};
    for (const QString& entry : history)
        rig.log.add(entry);

    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    LabelPdfStage labelStage(rig.log, rig.random, claims, rig.programs, rig.progress);
    PatternDocumentStage a4Stage(rig.log, claims, rig.programs, PatternDocumentStage::a4Route(), rig.progress);
    EXPECT_EQ(labelStage.run({}, rig.inputs()), Stage::End::Completed);
    EXPECT_EQ(a4Stage.run({}, rig.inputs()), Stage::End::Completed);

    EXPECT_TRUE(rig.calls().isEmpty()) << rig.calls().size();
    EXPECT_EQ(rig.entries(), history);
    EXPECT_EQ(contentOf(journalPath), "");
}

// Left open by a stage that no longer runs, a file is settled by the first cycle that ran every
// stage: put back when nothing of it went out, else named as interrupted, so that the journal
// does not carry it for good and the file the start counted as interrupted has its entry.
TEST(Resume, AFileOfAStageSwitchedOffSinceIsSettledByTheFirstWholeCycle)
{
    const struct
    {
        const char* name;
        const char* file;
        const char* newFile;
        FileKind kind;
        QStringList handed;
        QStringList ended;
        QStringList filesAfter;
        QString entryAfter; // the new name is appended, then this
    } cases[] = {
        {"Full labels switched off, nothing handed over", "a_produto.txt", "a_produto_processado9.txt",
         FileKind::Full, {}, {}, {"a_produto.txt"}, {}},
        {"Full labels switched off, a row handed over", "a_produto.txt", "a_produto_processado9.txt",
         FileKind::Full, {"linha 1"}, {}, {"a_produto_processado9.txt"}, kInterrupted},
        {"A4 patterns cleared, the document printed", "boleto.pdf", "boleto.processado9.pdf",
         FileKind::A4Document, {"documento"}, {"documento"}, {"boleto.processado9.pdf"}, kInterrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const QString path = rig.source.write(c.file, "^XA^XZ");
        const QString newName = rig.source.filePath(c.newFile);
        const QString journalPath = rig.state.filePath("killed.journal");
        leaveHalfDone(journalPath, path, newName, c.kind, c.handed, c.ended);
        rig.window.full = false;
        rig.settings.EXTENSOES_COUNT = 0;

        Journal journal(journalPath);
        FileClaims claims(rig.random, journal);
        HeaderBarcodes header;
        ScriptedDialogs dialogs;
        RecordingDesktop desktop;
        Engine engine{{rig.settings, rig.log, header, rig.window, rig.printers, rig.random, rig.clock, rig.finder,
                       rig.programs, dialogs, desktop, claims, rig.progress}};
        for (int cycle = 0; cycle < 2; ++cycle)
            engine.cycle().TimerTimer(rig.window);

        EXPECT_EQ(rig.source.files(), c.filesAfter);
        EXPECT_EQ(rig.entries(), c.handed.isEmpty() ? QStringList{} : QStringList{kProcessed + newName + c.entryAfter});
        EXPECT_TRUE(rig.calls().isEmpty());
        EXPECT_EQ(contentOf(journalPath), "");
    }
}

// Each record is on the disk before its step: the claim before the rename, a hand-over before
// its print command, an end after it. A hand-over recorded after its print would have a document
// killed while it prints printed again at the next start.
TEST(JournalOrder, EachRecordIsWrittenBeforeItsStep)
{
    using Run = std::function<Stage::End(DocumentRig&, FileClaims&, const QString&)>;
    const Run labels = [](DocumentRig& rig, FileClaims& claims, const QString& path) {
        return LabelPdfStage(rig.log, rig.random, claims, rig.programs, rig.progress).run({path}, rig.inputs());
    };
    const Run a4 = [](DocumentRig& rig, FileClaims& claims, const QString& path) {
        return PatternDocumentStage(rig.log, claims, rig.programs, PatternDocumentStage::a4Route(), rig.progress)
            .run({path}, rig.inputs());
    };
    const Run shipping = [](DocumentRig& rig, FileClaims& claims, const QString& path) {
        return PatternDocumentStage(rig.log, claims, rig.programs, PatternDocumentStage::shippingRoute(),
                                    rig.progress)
            .run({path}, rig.inputs());
    };
    const struct
    {
        const char* name;
        const char* file;
        Run run;
        QStringList records; // each with the file's name then and the prints made before it
    } cases[] = {
        {"label PDF", "123_labels.pdf", labels,
         {"C found 0", "H etiqueta new 0", "E etiqueta new 1", "H danfe new 1", "E danfe new 2"}},
        {"A4 document", "boleto.pdf", a4, {"C found 0", "H documento new 0", "E documento new 1"}},
        {"shipping document", "nf 1.pdf", shipping,
         {"C found 0", "H documento new 0", "E documento new 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const QString path = rig.source.write(c.file, "%PDF pedido 1");
        QStringList records;
        Journal journal(rig.state.filePath("ordem.journal"), [&](QFile& file, const QByteArray& line) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            QString record = QString::fromLatin1(fields.value(0).left(1));
            if (record == "H" || record == "E")
                record += ' ' + QString::fromUtf8(fields.value(2));
            record += QFileInfo::exists(path) ? " found" : " new";
            records << record + ' ' + QString::number(sumatraFiles(rig).size());
            return Journal::writeToDisk(file, line);
        });
        FileClaims claims(rig.random, journal);
        EXPECT_EQ(c.run(rig, claims, path), Stage::End::Completed);
        EXPECT_EQ(records, c.records);
    }
}

// A stage that ends early (its Ghostscript missing) leaves the other files it took to the next
// cycle, not to the next start.
TEST(Resume, FilesAStageDidNotComeToAreTakenByTheNextCycle)
{
    DocumentRig rig;
    const QString journalPath = rig.state.filePath("killed.journal");
    QStringList newNames;
    for (const char* order : {"1", "2"}) {
        const QString path = rig.source.write(QStringLiteral("%1_labels.pdf").arg(order), "%PDF");
        newNames << rig.source.filePath(QStringLiteral("%1_processado9.pdf").arg(order));
        leaveHalfDone(journalPath, path, newNames.last(), FileKind::LabelPdf, {}, {});
    }
    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    LabelPdfStage stage(rig.log, rig.random, claims, rig.programs, rig.progress);
    rig.window.ghost = QStringLiteral("gs-ausente");
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Failed);
    EXPECT_EQ(rig.source.files(), QStringList({"1_labels.pdf", "2_processado9.pdf"}));

    rig.window.ghost = kGhostscript;
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
    EXPECT_EQ(sumatraFiles(rig), QStringList({rig.source.filePath("2_processado9_etiqueta.pdf"),
                                              rig.source.filePath("2_processado9_danfe.pdf")}));
}


// A record that cannot be written stops the stage at once; the journal keeps what it holds, never
// emptied after the failure; the file is put back when nothing of it went out, and otherwise
// waits under its new name; its entry says why. The next start on a healthy disk sends what is
// left: each half and each document once, whichever record failed.
TEST(JournalFault, ARecordThatFailsAtAnyStepLosesNothingAndSendsNothingTwice)
{
    const struct
    {
        const char* name;
        QString file;
        int records; // that a healthy handling writes
        QStringList sent;
    } kinds[] = {
        {"label PDF", "123_labels.pdf", 5, {"123_processado17_etiqueta.pdf", "123_processado17_danfe.pdf"}},
        {"A4 document", "boleto.pdf", 3, {"boleto.processado17.pdf"}},
    };
    for (const auto& kind : kinds) {
        for (int healthy = 0; healthy <= kind.records; ++healthy) {
            SCOPED_TRACE(std::string(kind.name) +
                         ", records written before the failure: " + std::to_string(healthy));
            DocumentRig rig;
            const QString path = rig.source.write(kind.file, "%PDF pedido");
            const QString journalPath = rig.state.filePath("disco.journal");
            auto stageOf = [&](FileClaims& claims) -> std::unique_ptr<Stage> {
                if (kind.file.endsWith("_labels.pdf"))
                    return std::make_unique<LabelPdfStage>(rig.log, rig.random, claims, rig.programs,
                                                           rig.progress);
                return std::make_unique<PatternDocumentStage>(rig.log, claims, rig.programs,
                                                              PatternDocumentStage::a4Route(), rig.progress);
            };
            {
                Journal full(journalPath, diskFullAfter(healthy));
                FileClaims claims(rig.random, full);
                const std::unique_ptr<Stage> stage = stageOf(claims);
                bool failed = false;
                try {
                    stage->run({path}, rig.inputs());
                } catch (const JournalError&) {
                    failed = true;
                }
                EXPECT_EQ(failed, healthy < kind.records);
                if (failed && healthy > 0) {
                    EXPECT_TRUE(
                        rig.entries().value(0).contains(kJournalError + journalPath + ": o disco está cheio"))
                        << rig.entries().value(0).toStdString();
                    EXPECT_NE(contentOf(journalPath), "") << "never emptied after a failure";
                }
            }
            // The next start, on a healthy disk.
            Journal healthyDisk(journalPath);
            FileClaims claims(rig.random, healthyDisk);
            const std::unique_ptr<Stage> stage = stageOf(claims);
            const QStringList listed = rig.source.exists(kind.file) ? QStringList{path} : QStringList{};
            EXPECT_EQ(stage->run(listed, rig.inputs()), Stage::End::Completed);

            QStringList sent;
            for (const QString& file : sumatraFiles(rig))
                sent << QFileInfo(file).fileName();
            EXPECT_EQ(sent, kind.sent);
            EXPECT_TRUE(rig.entries().last().startsWith(kProcessed) ||
                        rig.entries().last().startsWith("---"));
            EXPECT_EQ(contentOf(journalPath), "");
            EXPECT_FALSE(rig.source.exists(kind.file));
        }
    }
}

TEST(JournalFault, AnAlmFileLosesNoRowAndPrintsNoneTwice)
{
    QByteArray bytes;
    for (int n = 1; n <= 6; ++n) {
        const QByteArray number = QByteArray::number(n);
        bytes += "ALM\r\nC" + number + "\r\nProduto " + number + "\r\nSKU-" + number + "\r\nCor " + number +
                 "\r\n";
    }
    constexpr int kRecords = 5; // the claim, and the hand-over and end of each of two rows
    for (int healthy = 0; healthy <= kRecords; ++healthy) {
        SCOPED_TRACE("records written before the failure: " + std::to_string(healthy));
        LabelRig rig;
        const QString path = rig.tree.write("lote.alm", bytes);
        const QString journalPath = rig.state.filePath("disco.journal");
        {
            Journal full(journalPath, diskFullAfter(healthy));
            FileClaims claims(rig.random, full);
            WarehouseLabelStage alm(rig.log, claims, rig.printers, rig.window, rig.header,
                                    WarehouseLabelStage::alm(), rig.progress);
            bool failed = false;
            try {
                alm.run({path}, rig.window.inputs());
            } catch (const JournalError&) {
                failed = true;
            }
            EXPECT_EQ(failed, healthy < kRecords);
        }
        Journal healthyDisk(journalPath);
        FileClaims claims(rig.random, healthyDisk);
        WarehouseLabelStage alm(rig.log, claims, rig.printers, rig.window, rig.header,
                                WarehouseLabelStage::alm(), rig.progress);
        const QStringList listed = rig.tree.exists("lote.alm") ? QStringList{path} : QStringList{};
        EXPECT_EQ(alm.run(listed, rig.window.inputs()), Stage::End::Completed);

        QList<QByteArray> firstSkus; // of each printed row
        for (const auto& page : rig.printers.pages)
            for (const DrawnText& text : page.texts)
                if (text.bold) {
                    firstSkus << text.text;
                    break;
                }
        EXPECT_EQ(firstSkus, QList<QByteArray>({"SKU-1", "SKU-4"}));
        EXPECT_EQ(contentOf(journalPath), "");
    }
}

// A start before the file's folder is reachable (a share not up yet) keeps its record open, and
// the first cycle that sees the folder again finishes the file. A file missing from a folder
// that is there is named in the log, and told as "may have printed" when a part of it went out.
TEST(Resume, AFileWhoseFolderIsAwayAtStartIsFinishedWhenItComesBack)
{
    DocumentRig rig;
    const QString path = rig.source.write("pedidos/123_labels.pdf", "%PDF pedido 1");
    const QString newName = rig.source.filePath("pedidos/123_processado9.pdf");
    const QString journalPath = rig.state.filePath("killed.journal");
    leaveHalfDone(journalPath, path, newName, FileKind::LabelPdf, {"etiqueta"}, {"etiqueta"});
    QDir source(rig.source.path());
    ASSERT_TRUE(source.rename("pedidos", "fora do ar"));

    Journal journal(journalPath);
    FileClaims claims(rig.random, journal);
    LabelPdfStage stage(rig.log, rig.random, claims, rig.programs, rig.progress);
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty());
    EXPECT_NE(contentOf(journalPath), "") << "kept open while the folder is away";

    ASSERT_TRUE(source.rename("fora do ar", "pedidos"));
    EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
    EXPECT_EQ(sumatraFiles(rig), QStringList{rig.source.filePath("pedidos/123_processado9_danfe.pdf")});
    EXPECT_EQ(rig.entries().value(0), kProcessed + newName);
    EXPECT_EQ(contentOf(journalPath), "");
}

TEST(Resume, AFileGoneFromAFolderThatIsThereIsNamedInTheLog)
{
    const struct
    {
        const char* name;
        QStringList handed;
        QStringList ended;
        QString note;
    } cases[] = {
        {"nothing handed over", {}, {}, ""},
        {"label handed over, its end unseen", {"etiqueta"}, {}, kInterrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const QString path = rig.source.write("123_labels.pdf", "%PDF pedido 1");
        const QString newName = rig.source.filePath("123_processado9.pdf");
        const QString journalPath = rig.state.filePath("killed.journal");
        leaveHalfDone(journalPath, path, newName, FileKind::LabelPdf, c.handed, c.ended);
        QFile::remove(newName);

        Journal journal(journalPath);
        FileClaims claims(rig.random, journal);
        LabelPdfStage stage(rig.log, rig.random, claims, rig.programs, rig.progress);
        EXPECT_EQ(stage.run({}, rig.inputs()), Stage::End::Completed);
        EXPECT_TRUE(rig.calls().isEmpty());
        EXPECT_EQ(rig.entries(), QStringList{"Arquivo " + newName + " não pode ser impresso." + c.note});
        EXPECT_EQ(contentOf(journalPath), "");
    }
}
