#include <gtest/gtest.h>

#include "Program.h"

TEST(CommandLine, WrongUseSaysWhyShowsTheUsageAndAnswersTwo)
{
    const CProgram program;
    const struct {
        QStringList arguments;
        const char* reason;
    } rows[] = {
        {{}, "A command is missing."},
        {{QStringLiteral("publish")}, "There is no command 'publish'."},
        {{QStringLiteral("ftp://anna:secret@host")}, "There is no command 'ftp://anna:****@host'."},
        {{QStringLiteral("deploy")}, "Something is missing."},
        {{QStringLiteral("deploy"), QStringLiteral("a.gallery")},
         "'deploy' needs one target: a folder, an FTP address or --to with the name of a destination."},
        {{QStringLiteral("deploy"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         "There is no use for 'c'."},
        {{QStringLiteral("deploy"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--loud")},
         "There is no option '--loud'."},
        {{QStringLiteral("deploy"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--quiet=1")},
         "There is no option '--quiet=1'."},
        {{QStringLiteral("new")}, "Something is missing."},
        {{QStringLiteral("new"), QStringLiteral("a.gallery"), QStringLiteral("--style")},
         "The option '--style' needs a value."},
        {{QStringLiteral("info")}, "Something is missing."},
        {{QStringLiteral("check")}, "Something is missing."},
    };
    for (const auto& row : rows) {
        const ProgramResult result = program.Run(row.arguments);
        EXPECT_EQ(result.exitCode, 2) << row.reason;
        EXPECT_EQ(result.output, QString());
        EXPECT_TRUE(result.errors.startsWith(QString::fromLatin1(row.reason) + QStringLiteral("\nUsage:\n")))
            << qPrintable(result.errors);
    }
    EXPECT_TRUE(program.scratch.ListFiles().isEmpty());
}

TEST(CommandLine, HelpAndVersionAreNoFailures)
{
    const CProgram program;
    const ProgramResult help = program.Run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"new", "deploy", "info", "check"}) {
        EXPECT_TRUE(help.output.contains(QStringLiteral("vistorama-cli %1 ").arg(QLatin1String(command))));
    }
    const ProgramResult version = program.Run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith(QStringLiteral("vistorama-cli ")));
}

TEST(CommandLine, AMissingProjectIsAnErrorForAllButNew)
{
    const CProgram program;
    const QString project = program.Path(QStringLiteral("missing.gallery"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("deploy"), project, program.Path(QStringLiteral("site"))},
          QStringList{QStringLiteral("info"), project}}) {
        const ProgramResult result = program.Run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.GetFailure()[QStringLiteral("caption")],
                  QStringLiteral("Could not open file %1.").arg(project));
        EXPECT_EQ(result.GetFailure()[QStringLiteral("description")],
                  QStringLiteral("Probably the file does not exist."));
        EXPECT_FALSE(result.GetFailure()[QStringLiteral("advice")].isEmpty());
    }
    EXPECT_TRUE(program.scratch.ListFiles().isEmpty());
}
