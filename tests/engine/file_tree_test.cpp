#include "platform/FileTree.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// "folder | name" for each file found, in walk order, folders relative to the root.
QStringList found(const FileTree& tree, const QString& root)
{
    QStringList entries;
    for (const FileTree::File& file : tree.files()) {
        const QString folder = tree.folders().at(file.folder);
        entries << QDir(root).relativeFilePath(folder) + " | " + tree.name(file).toString();
    }
    return entries;
}

} // namespace

TEST(FileTree, ListsEveryFileOnceEachFolderBeforeItsSubfolders)
{
    TempTree root;
    root.write("a/deep/d.txt");
    root.write("top.pdf");
    root.write(".oculto.alm");
    root.write(QStringLiteral("a/Nota fiscal ção.pdf"));
    root.mkdir("vazia");
    root.write("alvo/t.sgc");
    ASSERT_TRUE(QFile::link(root.filePath("alvo/t.sgc"), root.filePath("atalho.sgc")));
    ASSERT_TRUE(QFile::link(root.filePath("alvo"), root.filePath("a/ligada")));
    ASSERT_TRUE(QFile::link(root.filePath("a"), root.filePath("a/deep/volta"))); // a loop
    ASSERT_TRUE(QFile::link(root.filePath("sumiu"), root.filePath("quebrada.pdf")));

    FileTree tree;
    tree.walk(root.path());
    QStringList entries = found(tree, root.path());

    // Each folder's own files come before any file of its subfolders.
    auto placesOf = [&entries](const QString& folder) {
        QList<qsizetype> places;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].startsWith(folder + " |"))
                places << i;
        return places;
    };
    ASSERT_EQ(placesOf(".").size(), 3);
    EXPECT_LT(placesOf(".").last(), placesOf("a").first());
    EXPECT_LT(placesOf("a").last(), placesOf("a/deep").first());

    // The alvo folder is reached twice (as itself and through a/ligada): walked once, under
    // whichever name the walk met first. The loop back to "a" adds nothing.
    const bool alvoFirst = entries.contains("alvo | t.sgc");
    EXPECT_NE(alvoFirst, entries.contains("a/ligada | t.sgc"));
    entries.removeAll("alvo | t.sgc");
    entries.removeAll("a/ligada | t.sgc");
    entries.sort();
    EXPECT_EQ(entries, QStringList({". | .oculto.alm", ". | atalho.sgc", ". | top.pdf",
                                    "a | Nota fiscal ção.pdf", "a/deep | d.txt"}));
    for (const QString& folder : tree.folders())
        EXPECT_FALSE(folder.endsWith("volta")) << folder.toStdString();
}

TEST(FileTree, FolderPathsAreJoinedAsQtJoinsThem)
{
    TempTree root;
    root.write("sub/x.pdf");
    for (const QString& given : {root.path(), root.path() + "/"}) {
        FileTree tree;
        tree.walk(given);
        EXPECT_EQ(tree.folders(), QStringList({given, root.path() + "/sub"})) << given.toStdString();
    }
}

TEST(FileTree, AMissingRootGivesNothingAndAWalkForgetsTheLastOne)
{
    TempTree root;
    root.write("um.alm");
    root.write("sub/dois.alm");
    FileTree tree;
    tree.walk(root.path());
    ASSERT_EQ(tree.files().size(), 2);

    QFile::remove(root.filePath("sub/dois.alm"));
    root.write("tres.alm");
    tree.walk(root.path());
    QStringList entries = found(tree, root.path());
    entries.sort();
    EXPECT_EQ(entries, QStringList({". | tres.alm", ". | um.alm"}));

    tree.walk(root.filePath("nao-existe"));
    EXPECT_TRUE(tree.files().isEmpty());
    EXPECT_TRUE(tree.folders().isEmpty());
}

TEST(FileTree, NamesTheSystemCannotGiveBackAreLeftOut)
{
    // Bytes that are not UTF-8 decode to replacement characters, and a path built from them
    // reaches no file; a link with a proper name to such a file is found.
    TempTree root;
    QProcess shell;
    shell.setWorkingDirectory(root.path());
    shell.start(
        "sh",
        {"-c",
         "touch \"$(printf 'lat\\351n.pdf')\" ok.pdf && mkdir \"$(printf 'pasta\\351')\" && "
         "touch \"$(printf 'pasta\\351')/dentro.pdf\" && ln -s \"$(printf 'lat\\351n.pdf')\" link.pdf"});
    ASSERT_TRUE(shell.waitForFinished());
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    FileTree tree;
    tree.walk(root.path());
    QStringList entries = found(tree, root.path());
    entries.sort();
    EXPECT_EQ(entries, QStringList({". | link.pdf", ". | ok.pdf"}));
    EXPECT_EQ(tree.folders().size(), 1);
}
