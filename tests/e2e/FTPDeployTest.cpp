#include <csignal>

#include <gtest/gtest.h>

#include "Program.h"
#include "support/ScriptedServer.h"

// Deployments to servers that break them off.

namespace {

const QString Caption = QStringLiteral("An error occured during upload a new web gallery to Internet site.");

class FTPDeploy : public testing::Test {
protected:
    void SetUp() override { project = program.WriteProject({program.WritePicture(QStringLiteral("a.jpg"))}); }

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
        EXPECT_EQ(failure[QStringLiteral("description")], description);
        EXPECT_EQ(failure[QStringLiteral("advice")], advice);
        ExpectNothingLeft();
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

TEST_F(FTPDeploy, MakesTheDirectoryThenSendsAllFiles)
{
    server.Start();
    const ProgramResult result = program.Run(Arguments());
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errors);
    const auto commands = server.GetCommands();
    const auto position = [&](const char* command) {
        return std::find(commands.begin(), commands.end(), command) - commands.begin();
    };
    EXPECT_LT(position("MKD web"), position("CWD web"));
    EXPECT_LT(position("CWD web"), position("TYPE I"));
    EXPECT_LT(position("TYPE I"), position("STOR index.html"));
    EXPECT_EQ(server.GetFiles().count("index.html"), 1u);
    const auto count = std::count_if(commands.begin(), commands.end(), [](const std::string& command) {
        return command.rfind("STOR ", 0) == 0;
    });
    const QString sent = QStringLiteral("%1 of %1 files\n").arg(count);
    EXPECT_TRUE(result.output.contains(sent)) << qPrintable(result.output);
    EXPECT_TRUE(result.output.indexOf(QStringLiteral("pages\n")) < result.output.indexOf(sent));
    EXPECT_TRUE(result.output.contains(QStringLiteral(" %1 files sent, ").arg(count)));
    ExpectNothingLeft();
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
        session.Send(there || name == "pictures" ? "250 ok\r\n" : "550 no such directory\r\n");
    });
    server.Start();
    QStringList arguments = Arguments();
    arguments[2] += QStringLiteral("/a/b");
    const ProgramResult result = program.Run(arguments);
    server.Stop();
    const std::vector<std::string> expected{"web", "web/a", "web/a/b"};
    ASSERT_GE(made.size(), 3u) << qPrintable(result.errors);
    EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + 3), expected);
}

TEST_F(FTPDeploy, ARefusedLoginIsTold)
{
    server.Reply("PASS", "530 Login incorrect.\r\n");
    server.Start();
    ExpectFailure(program.Run(Arguments()),
                  QStringLiteral("FTP server returns an error: 530 Login incorrect.."),
                  QStringLiteral("Please check FTP site parameters and destination directory."));
}

TEST_F(FTPDeploy, NobodyThereIsAFailedConnect)
{
    server.Stop();
    const QString address = QStringLiteral("ftp://127.0.0.1:%1").arg(CListener().GetPort());
    ExpectFailure(program.Run({QStringLiteral("deploy"), project, address}),
                  QStringLiteral("Could not connect to the Internet site. Windows sockets subsystem return "
                                 "the following error code: 274d."),
                  QStringLiteral("Please try to upload your gallery later."));
}

TEST_F(FTPDeploy, ALossAtTheFirstFileIsAFailedConnectToo)
{
    server.On("STOR", [](CServerSession& session, const std::string&) { session.Reset(); });
    server.Start();
    const ProgramResult result = program.Run(Arguments());
    EXPECT_TRUE(result.GetFailure()[QStringLiteral("description")].startsWith(
        QStringLiteral("Could not connect to the Internet site. ")))
        << qPrintable(result.errors);
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, ALossAtALaterFileIsALostConnection)
{
    server.On("STOR", [this, count = 0](CServerSession& session, const std::string&) mutable {
        if (++count == 2) {
            session.Reset();
            return;
        }
        session.Send("150 go\r\n");
        if (session.AcceptData()) {
            session.ReadData();
        }
        session.Send("226 got it\r\n");
    });
    server.Start();
    const ProgramResult result = program.Run(Arguments());
    EXPECT_TRUE(result.GetFailure()[QStringLiteral("description")].startsWith(
        QStringLiteral("Connection with internet site has been lost during uploading. ")))
        << qPrintable(result.errors);
    EXPECT_EQ(result.GetFailure()[QStringLiteral("advice")],
              QStringLiteral("Please try to upload your gallery later."));
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, AFullServerIsTold)
{
    server.Reply("STOR", "552 Disk full\r\n");
    server.Start();
    ExpectFailure(program.Run(Arguments()), QStringLiteral("FTP server returns an error: 552 Disk full."),
                  QStringLiteral("Please check FTP site parameters and destination directory."));
}

TEST_F(FTPDeploy, AFailedGenerationSendsNothing)
{
    server.Start();
    QFile::remove(program.Path(QStringLiteral("photos/a.jpg")));
    program.scratch.Write(QStringLiteral("photos/a.jpg"), "no picture");
    const ProgramResult result = program.Run(Arguments());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.GetFailure().size(), 3) << qPrintable(result.errors);
    EXPECT_TRUE(server.GetCommands().empty());
    ExpectNothingLeft();
}

// Where the server keeps silent.
class FTPDeployInterrupted : public FTPDeploy, public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(At, FTPDeployInterrupted,
                         testing::Values("GREETING", "USER", "PASS", "MKD", "CWD", "TYPE", "PASV", "STOR"),
                         [](const auto& verb) { return std::string(verb.param); });

TEST_P(FTPDeployInterrupted, EndsAndCleansUp)
{
    const ProgramResult result = InterruptAt(GetParam());
    EXPECT_EQ(result.exitCode, 130) << qPrintable(result.errors);
    EXPECT_EQ(result.errors, QStringLiteral("Cancelled. The files sent so far stay on the server.\n"));
    ExpectNothingLeft();
}

TEST_F(FTPDeploy, ASecondInterruptDoesNotWaitForTheFileInProgress)
{
    program.UseOwnData();
    program.WriteLayout("<html></html>");
    // Too large for the buffers on the way.
    program.scratch.Write(QStringLiteral("data/Styles/Plain/large.bin"), QByteArray(64 << 20, 'x'));
    CEvent reached;
    server.On("STOR", [&reached](CServerSession& session, const std::string& name) {
        session.Send("150 go\r\n");
        if (!session.AcceptData()) {
            return;
        }
        if (name == "large.bin") {
            session.TakeSomeData();
            reached.Set();
            session.Stall();
            return;
        }
        session.ReadData();
        session.Send("226 got it\r\n");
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
