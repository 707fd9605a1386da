#include <csignal>

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Program.h"
#include "support/ScriptedServer.h"

// Deployments to servers that break them off.

namespace {

const QString Caption = QStringLiteral("An error occured during upload a new web gallery to Internet site.");

class FTPDeploy : public testing::Test {
protected:
    void SetUp() override
    {
        project = program.WriteProject({program.WritePicture(QStringLiteral("a.jpg"))});
        // A program that wants several sessions is not to wait for them.
        server.RefuseOthers();
    }

    QStringList Arguments() const
    {
        return {QStringLiteral("deploy"), project,
                QStringLiteral("ftp://photo:geheim@127.0.0.1:%1/web").arg(server.GetPort())};
    }

    // Standard error has the three lines, and nothing else.
    void ExpectFailure(const ProgramResult& result, const QString& description, const QString& advice) const
    {
        EXPECT_EQ(result.exitCode, 1);
        const auto failure = result.GetFailure();
        EXPECT_EQ(failure[QStringLiteral("caption")], Caption) << qPrintable(result.errors);
        EXPECT_TRUE(failure[QStringLiteral("description")].startsWith(description))
            << qPrintable(failure[QStringLiteral("description")]);
        EXPECT_EQ(failure[QStringLiteral("advice")], advice);
        ExpectNothingLeft();
    }

    // Of the site, as they come: under names for the way.
    static bool IsStored(const std::string& command)
    {
        return command.rfind("STOR web/", 0) == 0 && command.find("/.vistorama/") == std::string::npos;
    }

    void ExpectNothingLeft() const
    {
        EXPECT_EQ(program.scratch.ListFiles()
                      .filter(QStringLiteral("cache/vistorama/tmp/"))
                      .join(QLatin1Char('\n')),
                  QString());
    }

    // Runs the deployment and interrupts it once the server has got to the named place.
    ProgramResult InterruptAt(const std::string& verb,
                              const std::function<void(CServerSession&)>& reach = nullptr)
    {
        const auto reached = std::make_shared<CEvent>();
        server.On(verb, [reach, reached](CServerSession& session, const std::string&) {
            if (reach) {
                reach(session);
            }
            reached->Set();
            session.Stall();
        });
        server.Start();
        QProcess process;
        program.Start(process, Arguments());
        EXPECT_TRUE(reached->Wait(std::chrono::seconds(60)));
        EXPECT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
        return CProgram::Finish(process);
    }

    CProgram program;
    QString project;
    CScriptedServer server;
};

} // namespace

TEST_F(FTPDeploy, MakesTheDirectoryThenSendsAllFilesAndNamesThem)
{
    server.Start();
    const ProgramResult result = program.Run(Arguments());
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errors);
    EXPECT_EQ(result.errors, QString());
    const auto commands = server.GetCommands();
    const auto find = [&](const char* command) {
        return std::find(commands.begin(), commands.end(), command);
    };
    const auto firstStored = std::find_if(commands.begin(), commands.end(), IsStored);
    EXPECT_LT(find("MKD web"), firstStored);
    EXPECT_LT(find("TYPE I"), firstStored);
    // What visitors see first comes last.
    const auto front = find("RNTO web/index.html");
    ASSERT_NE(front, commands.end());
    EXPECT_EQ(std::find_if(front, commands.end(), IsStored), commands.end());
    const auto count = std::count_if(commands.begin(), commands.end(), IsStored);
    const QString sent = QStringLiteral("%1 of %1 files\n").arg(count);
    EXPECT_TRUE(result.output.contains(sent)) << qPrintable(result.output);
    EXPECT_TRUE(result.output.indexOf(QStringLiteral("pages\n")) < result.output.indexOf(sent));
    EXPECT_TRUE(result.output.contains(QStringLiteral(" %1 files sent, ").arg(count)));
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, ADryRunSaysInFourLinesWhatWouldBeDone)
{
    server.Start();
    const ProgramResult result =
        program.Run(Arguments() + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--quiet")});
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errors);
    EXPECT_EQ(result.errors, QString());
    static const QRegularExpression lines(
        QStringLiteral("^[1-9][0-9]* new\n0 changed\n0 removed\n[1-9][0-9]* bytes\n$"));
    EXPECT_TRUE(lines.match(result.output).hasMatch()) << qPrintable(result.output);
    for (const std::string& command : server.GetCommands()) {
        for (const char* verb : {"STOR", "MKD", "RNFR", "DELE"}) {
            EXPECT_NE(command.substr(0, command.find(' ')), verb);
        }
    }
}

TEST_F(FTPDeploy, AMissingUpperDirectoryIsMadeFirst)
{
    // As a server does that makes one level at a time.
    std::vector<std::string> made;
    server.On("MKD", [&made](CServerSession& session, const std::string& name) {
        const auto cut = name.rfind('/');
        const bool hasParent = cut == std::string::npos ||
                               std::find(made.begin(), made.end(), name.substr(0, cut)) != made.end();
        if (hasParent) {
            made.push_back(name);
        }
        session.Send(hasParent ? "257 made\r\n" : "550 no such directory\r\n");
    });
    server.On("CWD", [&made](CServerSession& session, const std::string& name) {
        const bool there = std::find(made.begin(), made.end(), name) != made.end();
        session.Send(there || name == "/home" ? "250 ok\r\n" : "550 no such directory\r\n");
    });
    server.Start();
    QStringList arguments = Arguments();
    arguments[2] += QStringLiteral("/a/b");
    const ProgramResult result = program.Run(arguments);
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errors);
    server.Stop();
    const std::vector<std::string> expected{"web", "web/a", "web/a/b"};
    ASSERT_GE(made.size(), 3u) << qPrintable(result.errors);
    EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + 3), expected);
}

TEST_F(FTPDeploy, ARefusedLoginIsToldWithoutWhatATerminalObeys)
{
    server.Reply("PASS", "530 Login \x1b[31mincorrect.\x07\r\n");
    server.Start();
    ExpectFailure(program.Run(Arguments()),
                  QStringLiteral("The server doesn't let you in: 530 Login [31mincorrect."),
                  QStringLiteral("Please check FTP site parameters and destination directory."));
}

TEST_F(FTPDeploy, AWrongPasswordIsTriedOnce)
{
    server.Reply("PASS", "530 Login incorrect.\r\n");
    server.Start();
    QStringList arguments = Arguments();
    arguments[2] += QStringLiteral("/a/b/c");
    EXPECT_EQ(program.Run(arguments).exitCode, 1);
    EXPECT_EQ(program.Run({QStringLiteral("ftp-ls"), arguments[2]}).exitCode, 1);
    const auto commands = server.GetCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PASS geheim"), 2);
}

TEST_F(FTPDeploy, NobodyThereIsAFailedConnect)
{
    server.Stop();
    const QString address = QStringLiteral("ftp://127.0.0.1:%1").arg(CListener().GetPort());
    ExpectFailure(program.Run({QStringLiteral("deploy"), project, address}),
                  QStringLiteral("The server could not be reached: Connection refused. "),
                  QStringLiteral("Please check the name of the server and your connection, and try again."));
}

TEST_F(FTPDeploy, ALostConnectionIsToldAndMadeAgain)
{
    server.Once("STOR", [](CServerSession& session, const std::string&) { session.Reset(); });
    server.Start();
    const ProgramResult result = program.Run(Arguments());
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errors);
    EXPECT_TRUE(result.errors.startsWith(QStringLiteral("The connection was lost (")))
        << qPrintable(result.errors);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("New try 1 of 3 in 1 s.\n")))
        << qPrintable(result.errors);
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, AConnectionThatIsLostAgainAndAgainIsAFailure)
{
    server.On("STOR", [](CServerSession& session, const std::string&) { session.Reset(); });
    server.Start();
    const ProgramResult result = program.Run(Arguments() + QStringList{QStringLiteral("--quiet")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.GetFailure()[QStringLiteral("description")].startsWith(
        QStringLiteral("The connection broke while ")))
        << qPrintable(result.errors);
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, AFullServerIsTold)
{
    server.On("STOR", [](CServerSession& session, const std::string& name) {
        session.Send(name.find("/.vistorama/") == std::string::npos ? "552 Disk full\r\n" : "550 No\r\n");
    });
    server.Start();
    const ProgramResult result = program.Run(Arguments());
    ExpectFailure(
        result, QStringLiteral("The server doesn't take "),
        QStringLiteral("Please check on the server that you may write there and that there is space "
                       "left, and publish again. What has arrived stays there."));
    EXPECT_TRUE(
        result.GetFailure()[QStringLiteral("description")].endsWith(QStringLiteral(": 552 Disk full")))
        << qPrintable(result.errors);
}

TEST_F(FTPDeploy, AFailedGenerationSendsNothing)
{
    server.Start();
    QFile::remove(program.Path(QStringLiteral("photos/a.jpg")));
    program.scratch.Write(QStringLiteral("photos/a.jpg"), "no picture");
    const ProgramResult result = program.Run(Arguments());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.GetFailure().size(), 3) << qPrintable(result.errors);
    const auto commands = server.GetCommands();
    EXPECT_EQ(std::find(commands.begin(), commands.end(), "MKD web"), commands.end());
    EXPECT_EQ(std::find_if(commands.begin(), commands.end(), IsStored), commands.end());
    ExpectNothingLeft();
}

// Where the server keeps silent.
struct SilentPlace {
    const char* verb;
    bool hasSent; // the program was at changing the site
};

void PrintTo(const SilentPlace& place, std::ostream* out)
{
    *out << place.verb;
}

class FTPDeployInterrupted : public FTPDeploy, public testing::WithParamInterface<SilentPlace> {};

INSTANTIATE_TEST_SUITE_P(At, FTPDeployInterrupted,
                         testing::Values(SilentPlace{"GREETING", false}, SilentPlace{"USER", false},
                                         SilentPlace{"PASS", false}, SilentPlace{"TYPE", false},
                                         SilentPlace{"RETR", false}, SilentPlace{"EPSV", false},
                                         SilentPlace{"CWD", false}, SilentPlace{"MKD", true},
                                         SilentPlace{"STOR", true}, SilentPlace{"RNTO", true}),
                         [](const auto& place) { return std::string(place.param.verb); });

TEST_P(FTPDeployInterrupted, EndsAndCleansUp)
{
    const ProgramResult result = InterruptAt(GetParam().verb);
    EXPECT_EQ(result.exitCode, 130) << qPrintable(result.errors);
    EXPECT_EQ(result.errors, GetParam().hasSent
                                 ? QStringLiteral("Cancelled. The files sent so far stay on the server.\n")
                                 : QStringLiteral("Cancelled. Nothing was sent.\n"));
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, ASecondInterruptEndsTheProgramAtOnce)
{
    CEvent reached;
    server.On("STOR", [&reached](CServerSession& session, const std::string&) {
        reached.Set();
        session.Stall();
    });
    server.Start();
    QProcess process;
    program.Start(process, Arguments());
    ASSERT_TRUE(reached.Wait(std::chrono::seconds(60)));
    const auto id = static_cast<pid_t>(process.processId());
    ASSERT_EQ(::kill(id, SIGINT), 0);
    ASSERT_EQ(::kill(id, SIGTERM), 0);
    const ProgramResult result = CProgram::Finish(process);
    EXPECT_EQ(result.exitCode, 130);
    EXPECT_FALSE(result.crashed);
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, OptionsAndAddressesThatFitNothingAreWrongUse)
{
    server.Start();
    const QString address = Arguments()[2];
    const QString folder = program.Path(QStringLiteral("site"));
    const struct {
        QStringList arguments;
        const char* reason;
    } rows[] = {
        {{folder, QStringLiteral("--dry-run")}, "--dry-run is for deployments to a server."},
        {{folder, QStringLiteral("--identity"), QStringLiteral("k")},
         "--identity is for servers of sftp://."},
        {{address, QStringLiteral("--identity"), QStringLiteral("k")},
         "--identity is for servers of sftp://."},
        {{address, QStringLiteral("--fingerprint"), QStringLiteral("sha256:00")},
         "--fingerprint is for servers that show who they are: ftpes://, ftps:// and sftp://."},
        {{QStringLiteral("ftpes://a:geheim@127.0.0.1"), QStringLiteral("--fingerprint"),
          QStringLiteral("sha256:00")},
         "The value of --fingerprint is 'sha256:' with 64 hexadecimal digits, or 'SHA256:' as ssh prints "
         "it."},
        {{QStringLiteral("webdav://me:geheim@host/")},
         "The FTP address is wrong: it does not begin with 'ftp://', 'ftpes://', 'ftps://' or 'sftp://'."},
    };
    for (const auto& row : rows) {
        const ProgramResult result =
            program.Run(QStringList{QStringLiteral("deploy"), project} + row.arguments);
        EXPECT_EQ(result.exitCode, 2) << row.reason;
        EXPECT_TRUE(result.errors.startsWith(QLatin1String(row.reason) + QStringLiteral("\nUsage:\n")))
            << qPrintable(result.errors);
        EXPECT_FALSE(result.errors.contains(QStringLiteral("geheim")));
    }
    EXPECT_TRUE(server.GetCommands().empty());
    EXPECT_TRUE(program.scratch.ListFiles().filter(QStringLiteral("geheim")).isEmpty());
}
