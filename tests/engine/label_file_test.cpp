/*
 * Checks how a label file is cut into lines, byte for byte, from memory and from disk. A helper
 * drains a reader into a list, and a table of inputs compares that list with the expected lines.
 * Two further tests cover the end-of-input query between reads and the exception thrown for a
 * missing file.
 */
#include "labels/LabelFile.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

QList<QByteArray> walk(LabelFile file)
{
    QList<QByteArray> lines;
    QByteArray line;
    // The line buffer is reused on each pass, so every line is stored in the list before the next
    // read overwrites it.
    while (file.readLine(line))
        lines << line;
    return lines;
}

struct WalkCase
{
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines;
};

class LabelFileWalk : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(LabelFileWalk, SplitsLinesByteForByte)
{
    EXPECT_EQ(walk(LabelFile::fromBytes(GetParam().bytes)), GetParam().lines);
}

// Literals are split after some hex escapes because a following hex digit would join the escape:
// "\x1Ab" would be one oversized character, not Ctrl-Z and "b". In "a\n\rb" the LF ends "a" and
// the CR ends an empty line, giving "a", "", "b".
INSTANTIATE_TEST_SUITE_P(
    Files, LabelFileWalk,
    ::testing::Values(WalkCase{"Empty", "", {}}, WalkCase{"OnlyATerminator", "\r\n", {""}},
                      WalkCase{"CrLfWithFinalTerminator", "^XA^CI28\r\n^LH0,0\r\n", {"^XA^CI28", "^LH0,0"}},
                      WalkCase{"NoFinalTerminator", "a\r\nb", {"a", "b"}},
                      WalkCase{"LfAndCrMixed", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
                      WalkCase{"EmptyLinesBeforeTheEndCount", "a\r\n\r\n\n\rb\n", {"a", "", "", "", "b"}},
                      WalkCase{"TrailingEmptyLineCounts", "a\r\n\r\n", {"a", ""}},
                      WalkCase{"LfCrIsTwoTerminators", "a\n\rb", {"a", "", "b"}},
                      WalkCase{"CtrlZAtLineStartEndsTheFile",
                               "a\r\n\x1A"
                               "b\r\nc\r\n",
                               {"a"}},
                      WalkCase{"CtrlZInsideALineIsData",
                               "a\x1A"
                               "b\r\n",
                               {"a\x1A"
                                "b"}},
                      WalkCase{"BytesKeptAsTheyAre",
                               "\xEF\xBB\xBF"
                               "ALM \r\nA\xC3\xA7\xC3\xA3o\t \r\n",
                               {"\xEF\xBB\xBF"
                                "ALM ",
                                "A\xC3\xA7\xC3\xA3o\t "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelFileWalk, AtEndTellsWhetherMoreLinesFollow)
{
    LabelFile file = LabelFile::fromBytes("a\r\nb\r\n");
    QByteArray line;
    EXPECT_FALSE(file.atEnd());
    ASSERT_TRUE(file.readLine(line));
    EXPECT_FALSE(file.atEnd());
    ASSERT_TRUE(file.readLine(line));
    EXPECT_TRUE(file.atEnd()); // the final terminator starts no further line
    EXPECT_FALSE(file.readLine(line));
}

TEST(LabelFileWalk, ReadsAFileAndFailsOnAMissingOne)
{
    TempTree tree;
    const QString path = tree.write("x.txt", "um\r\ndois\r\n");
    EXPECT_EQ(walk(LabelFile(path)), QList<QByteArray>({"um", "dois"}));
    EXPECT_THROW(LabelFile(tree.filePath("nada.txt")), LabelFileError);
}

} // namespace
