#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Program.h"

// Under valgrind the program makes no use of memory that isn't its own, of nothing that was never written,
// and loses nothing: tests/valgrind.supp has what libraries do.

namespace {

// What valgrind answers in place of the program's own exit code.
constexpr int Fault = 99;

class ValgrindTest : public testing::Test {
protected:
    ProgramResult RunUnderValgrind(const QStringList& arguments) const
    {
        const ProgramResult result = program.RunInShell(
            QStringLiteral("exec valgrind --leak-check=full --errors-for-leak-kinds=definite,indirect "
                           "--show-leak-kinds=definite,indirect --suppressions='%1' --error-exitcode=%2 "
                           "--log-file=valgrind.log \"$program\" \"$@\"")
                .arg(QStringLiteral(SUPPRESSIONS_FILE))
                .arg(Fault),
            arguments);
        const QString log = QString::fromUtf8(program.scratch.Read(QStringLiteral("valgrind.log")));
        EXPECT_TRUE(log.contains(QStringLiteral("ERROR SUMMARY: 0 errors from 0 contexts")))
            << qPrintable(log);
        EXPECT_FALSE(result.crashed);
        return result;
    }

    CProgram program;
};

} // namespace

TEST_F(ValgrindTest, AStartIsClean)
{
    EXPECT_EQ(RunUnderValgrind({QStringLiteral("--version")}).exitCode, 0);
}

TEST_F(ValgrindTest, WrongUseIsClean)
{
    EXPECT_EQ(RunUnderValgrind({QStringLiteral("deploy"), QStringLiteral("--loud")}).exitCode, 2);
}

TEST_F(ValgrindTest, StoredDestinationsAreClean)
{
    const QString command = QStringLiteral("destination");
    EXPECT_EQ(RunUnderValgrind({command, QStringLiteral("add"), QStringLiteral("home"),
                                QStringLiteral("ftp://anna:secret@localhost/www")})
                  .exitCode,
              0);
    const ProgramResult list = RunUnderValgrind({command, QStringLiteral("list")});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(list.output.contains(QStringLiteral("\thome\tftp://anna@localhost/www\t")));
    EXPECT_EQ(RunUnderValgrind({command, QStringLiteral("remove"), QStringLiteral("home")}).exitCode, 0);
}

TEST_F(ValgrindTest, ADeploymentIsClean)
{
    const QString mark = program.WritePicture(QStringLiteral("mark.jpg"), QSize(20, 10));
    const QString project = program.Path(QStringLiteral("trip.gallery"));
    ASSERT_EQ(program
                  .Run({QStringLiteral("new"), project, QStringLiteral("--layout=cards"),
                        QStringLiteral("--watermark"), mark, QStringLiteral("--signature=Anna"),
                        program.WritePicture(QStringLiteral("a.jpg"), QSize(300, 200)),
                        program.WritePicture(QStringLiteral("b.jpg"), QSize(90, 200))})
                  .exitCode,
              0);
    const ProgramResult first = RunUnderValgrind({QStringLiteral("deploy"), project, QStringLiteral("site")});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_TRUE(first.output.contains(QStringLiteral(" pages, "))) << qPrintable(first.errors);
    // The second finds its record and makes nothing anew.
    EXPECT_EQ(RunUnderValgrind({QStringLiteral("deploy"), project, QStringLiteral("site")}).exitCode, 0);
}

TEST_F(ValgrindTest, AFailureIsClean)
{
    program.scratch.Write(QStringLiteral("bad.gallery"), "<project version=\"2.0\"");
    EXPECT_EQ(RunUnderValgrind({QStringLiteral("info"), QStringLiteral("bad.gallery")}).exitCode, 1);
}
