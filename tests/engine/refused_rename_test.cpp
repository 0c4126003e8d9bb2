// A file that refuses its new name (a read-only share, a viewer holding it open) is never printed
// or spooled twice, and its failure is one entry in the log, not one every cycle.
#include "cycle/PrintHistory.h"
#include "support/WholeCycleRig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString kRenameError = QStringLiteral(" ERRO AO RENOMEAR O ARQUIVO");

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString native(const TempTree& tree, const QString& relative)
{
    return QDir::toNativeSeparators(tree.filePath(relative));
}

// Something else already holds the new name: the rename is refused by the file system itself.
void blockNewName(const TempTree& tree, const QString& newName)
{
    tree.mkdir(newName);
    tree.write(newName + "/ocupado", "x");
}

void unblock(const TempTree& tree, const QString& newName)
{
    ASSERT_TRUE(QDir(tree.filePath(newName)).removeRecursively());
}

// Another program holding a file open, as a viewer or an antivirus scanning a download does.
// Windows refuses the rename of a file opened without delete sharing; other systems rename an
// open file all the same, so there the claims' rename is refused while it is held.
class FileHold
{
public:
    FileHold(FileClaims& claims, [[maybe_unused]] const QString& path) : m_claims(claims)
    {
#ifdef Q_OS_WIN
        m_handle = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(m_handle, INVALID_HANDLE_VALUE);
#else
        m_claims.setRename([this](const QString& from, const QString& to) {
            return m_held ? RenameOutcome::Refused : renameExclusively(from, to);
        });
#endif
    }
    ~FileHold() { letGo(); }

    void letGo()
    {
#ifdef Q_OS_WIN
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
#endif
        m_held = false;
    }

private:
    FileClaims& m_claims;
    bool m_held = true;
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#endif
};

} // namespace

// A label PDF held open elsewhere is tried by every cycle and printed once as soon as it is let
// go. Held for a moment, nothing is said of it; held past half a minute, one entry says so.
TEST(HeldFile, IsPrintedOnceWhenLetGoAndNamedOnlyWhenHeldLong)
{
    const struct
    {
        const char* name;
        int heldForS;
        bool named;
    } cases[] = {
        {"held for 12 s", 12, false},
        {"held for 36 s", 36, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WholeCycleRig rig;
        const QString path = rig.source.write("123_labels.pdf", "%PDF pedido 1");
        rig.settle();
        FileHold hold(rig.claims, path);
        for (int held = 0; held <= c.heldForS; held += 3) {
            rig.cycle.TimerTimer(rig.window);
            rig.clock.advance(std::chrono::seconds(3));
        }
        EXPECT_TRUE(rig.calls().isEmpty());
        const QStringList named{native(rig.source, "123_labels.pdf") + kRenameError};
        EXPECT_EQ(rig.entries(), c.named ? named : QStringList()) << rig.entries().join('\n').toStdString();

        hold.letGo();
        for (int cycle = 0; cycle < 3; ++cycle)
            rig.cycle.TimerTimer(rig.window);
        QStringList printed;
        for (const QStringList& call : rig.calls())
            if (call.first() == QLatin1String("sumatra.exe"))
                printed << QDir(rig.source.path()).relativeFilePath(call.last());
        EXPECT_EQ(printed, QStringList({"123_processado17_etiqueta.pdf", "123_processado17_danfe.pdf"}));
        EXPECT_EQ(rig.entries().contains(named.first()), c.named);
        EXPECT_TRUE(rig.entries().contains("Arquivo processado -------> " + native(rig.source, "123_processado17.pdf")))
            << rig.entries().join('\n').toStdString();
    }
}

// Every file is renamed before anything of it runs, so a refusal stops it there: nothing run,
// printed or spooled, nothing logged as processed, and the next cycle tries again quietly.
TEST(RefusedRename, StopsTheFileBeforeAnythingIsPrintedAndIsLoggedOnce)
{
    struct Case
    {
        const char* name;
        QString file;
        QByteArray content;
        QString newName;
    };
    const Case cases[] = {
        {"label PDF", "123_labels.pdf", "%PDF", "123_processado17.pdf"},
        {"Full", "loja_produtos.txt", fixture("produto.txt"), "loja_produtos_processado17.txt"},
        {"ALM", "estoque.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n", "estoque_processado17.alm"},
        {"SGC", "lista.sgc", "SGC\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n", "lista_processado17.sgc"},
        {"coupon", "9.cup", "cupom", "9_processado17.cup"},
        {"shipping document", "nf 1.pdf", "%PDF", "nf 1.processado17.pdf"},
        {"A4 document", "boleto.pdf", "%PDF", "boleto.processado17.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.content.isEmpty());
        WholeCycleRig rig;
        rig.source.write(c.file, c.content);
        blockNewName(rig.source, c.newName);
        rig.settle();

        // Refused for a moment (an antivirus, a viewer): no entry, and every cycle tries again.
        for (int cycle = 0; cycle < 10; ++cycle) {
            rig.cycle.TimerTimer(rig.window);
            rig.clock.advance(std::chrono::seconds(3));
        }
        EXPECT_TRUE(rig.entries().isEmpty()) << rig.entries().join("\n").toStdString();
        // Refused past half a minute: one entry, however many cycles follow.
        for (int cycle = 0; cycle < 3; ++cycle) {
            rig.cycle.TimerTimer(rig.window);
            rig.clock.advance(std::chrono::seconds(3));
        }

        EXPECT_EQ(rig.entries(), QStringList{native(rig.source, c.file) + kRenameError});
        EXPECT_TRUE(rig.source.exists(c.file));
        EXPECT_TRUE(rig.printers.pages.isEmpty());
        EXPECT_TRUE(rig.calls().isEmpty()) << "no program runs for an unclaimed file";
        EXPECT_TRUE(rig.destination.files().isEmpty());

        unblock(rig.source, c.newName);
        rig.cycle.TimerTimer(rig.window);
        EXPECT_FALSE(rig.source.exists(c.file)) << "handled once the name is free";
        EXPECT_GT(rig.entries().size(), 1);
    }
}

// The rest of the stage is not held up by one file that keeps its name.
TEST(RefusedRename, TheStageGoesOnWithItsNextFile)
{
    WholeCycleRig rig;
    const QString almLabel = "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n";
    rig.source.write("a.alm", almLabel.toUtf8());
    rig.source.write("b.alm", almLabel.toUtf8());
    blockNewName(rig.source, "a_processado17.alm");
    rig.settle();

    rig.cycle.TimerTimer(rig.window);
    rig.clock.advance(std::chrono::seconds(HeldFiles::kQuietMs / 1000));
    rig.cycle.TimerTimer(rig.window);

    EXPECT_EQ(rig.entries(),
              QStringList({"Arquivo processado -------> " + native(rig.source, "b_processado17.alm"),
                           "--- Etiquetas ALMOXARIFADO> " + native(rig.source, "b.alm") +
                               " - Etiquetas impressas: 3",
                           native(rig.source, "a.alm") + kRenameError}));
    EXPECT_EQ(rig.printers.pages.size(), 1);
    EXPECT_TRUE(rig.header.bc.isVisible());
}

// A share that made the rename but lost its answer, and shows the found name from its cache for a
// while: the claim is looked at again before it is called refused. Shown longer than that, the
// entry says the folder did not confirm, and the next cycle that sees the new name alone prints
// the file, once.
TEST(RefusedRename, ARenameWhoseAnswerWasLostIsLookedAtAgainAndPrintedOnce)
{
    const struct
    {
        const char* name;
        int cachedForMs;
        QStringList firstEntries; // after the first cycle; the found and new names are put in
    } cases[] = {
        {"the cache clears within the look", 1000, {"Arquivo processado -------> %2"}},
        {"the cache outlasts the look", 4500,
         {"%1 ERRO AO RENOMEAR O ARQUIVO: a pasta não confirmou a troca de nome; o arquivo será conferido nos "
          "próximos ciclos"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WholeCycleRig rig;
        const QString path = rig.source.write("boleto.pdf", "%PDF pedido 1");
        const QString newName = rig.source.filePath("boleto.processado17.pdf");
        rig.settle();
        std::jthread cacheClears;
        rig.claims.setRename([&](const QString& from, const QString& to) {
            QFile found(from);
            const QDateTime modified = QFileInfo(from).lastModified();
            EXPECT_TRUE(QFile::rename(from, to));
            // What the share's cache still shows under the found name.
            EXPECT_TRUE(found.open(QIODevice::WriteOnly) && found.write("%PDF pedido 1") > 0);
            found.setFileTime(modified, QFileDevice::FileModificationTime);
            found.close();
            cacheClears = std::jthread([from, ms = c.cachedForMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                QFile::remove(from);
            });
            return RenameOutcome::Unanswered;
        });

        rig.cycle.TimerTimer(rig.window);
        QStringList expected;
        for (const QString& entry : c.firstEntries)
            expected << QString(entry)
                            .replace("%1", QDir::toNativeSeparators(path))
                            .replace("%2", QDir::toNativeSeparators(newName));
        EXPECT_EQ(rig.entries().mid(0, expected.size()), expected);

        cacheClears.join();
        rig.claims.setRename(renameExclusively);
        for (int cycle = 0; cycle < 2; ++cycle)
            rig.cycle.TimerTimer(rig.window);
        const QString shownNewName = QDir::toNativeSeparators(newName);
        EXPECT_EQ(rig.calls(), QList<QStringList>({{"sumatra.exe", "-print-to", "Envios", "-silent", shownNewName}}));
        EXPECT_EQ(rig.source.files(), QStringList{"boleto.processado17.pdf"});
        EXPECT_TRUE(rig.entries().contains("--- Documento A4 ---------> " + shownNewName))
            << rig.entries().join('\n').toStdString();
    }
}
