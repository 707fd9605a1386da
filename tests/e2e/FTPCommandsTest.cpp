#include <gtest/gtest.h>

#include "Program.h"
#include "support/ScriptedServer.h"

// The FTP commands where servers and people do what they shouldn't.

namespace {

QString AddressOf(const CScriptedServer& server, const QString& directory = {})
{
    return QStringLiteral("ftp://photo:geheim@127.0.0.1:%1/%2").arg(server.GetPort()).arg(directory);
}

// A port that nobody listens on.
uint16_t ClosedPort()
{
    return CListener().GetPort();
}

} // namespace

TEST(FTPCommands, ATestSaysInOneLineWhatCameOfIt)
{
    const struct {
        const char* verb;
        const char* reply;
        const char* output;
        int exitCode;
    } rows[] = {
        {"PASS", "230 Welcome\r\n", "success\n", 0},
        {"PASS", "530 Login incorrect.\r\n", "server refusal 530 Login incorrect.\n", 1},
        {"USER", "421-Too many\r\n421 Come back\r\n", "server refusal 421 Come back\n", 1},
        {"GREETING", "421 Full\r\n", "server refusal 421 Full\n", 1},
        {"PASS", "530 \x1b[31mred\x07\r\n", "server refusal 530 \uFFFD[31mred\uFFFD\n", 1},
        {"PASS", "nonsense\r\n", "network failure 6: Unknown reply\n", 1},
    };
    const CProgram program;
    for (const auto& row : rows) {
        CScriptedServer server;
        server.Reply(row.verb, row.reply);
        server.Start();
        const ProgramResult result = program.Run({QStringLiteral("ftp-test"), AddressOf(server)});
        EXPECT_EQ(result.output, QString::fromUtf8(row.output)) << row.reply;
        EXPECT_EQ(result.exitCode, row.exitCode) << row.reply;
        EXPECT_EQ(result.errors, QString());
    }
}

TEST(FTPCommands, AClosedPortIsARefusedConnection)
{
    const CProgram program;
    const QString address = QStringLiteral("ftp://127.0.0.1:%1").arg(ClosedPort());
    const ProgramResult test =
        program.Run({QStringLiteral("ftp-test"), address, QStringLiteral("--transcript")});
    EXPECT_EQ(test.output, QStringLiteral("network failure 10061: Connection refused\n"));
    EXPECT_EQ(test.exitCode, 1);
    const ProgramResult list = program.Run({QStringLiteral("ftp-ls"), address});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_EQ(list.output, QString());
    const auto failure = list.GetFailure();
    EXPECT_EQ(failure[QStringLiteral("caption")],
              QStringLiteral("The folder '/' on the server 127.0.0.1 could not be listed."));
    EXPECT_TRUE(failure[QStringLiteral("description")].startsWith(
        QStringLiteral("0x0000274d Connection refused. No connection could be made")));
    EXPECT_EQ(failure[QStringLiteral("advice")],
              QStringLiteral("Please check the name of the server and your connection, and try again."));
}

TEST(FTPCommands, NoPasswordIsEverShown)
{
    const CProgram program;
    CScriptedServer server;
    server.Start();
    const ProgramResult test =
        program.Run({QStringLiteral("ftp-test"), AddressOf(server), QStringLiteral("--transcript")});
    EXPECT_EQ(test.exitCode, 0);
    EXPECT_TRUE(test.output.contains(QStringLiteral("\nPASS ****\n"))) << qPrintable(test.output);
    const ProgramResult wrong =
        program.Run({QStringLiteral("ftp-ls"), AddressOf(server), AddressOf(server), AddressOf(server)});
    EXPECT_EQ(wrong.exitCode, 2);
    for (const ProgramResult& result : {test, wrong}) {
        EXPECT_FALSE((result.output + result.errors).contains(QStringLiteral("geheim")))
            << qPrintable(result.output + result.errors);
    }
    const auto commands = server.GetCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PASS geheim"), commands.end());
}

TEST(FTPCommands, TraceLinesGoWhereTheSettingSaysAndHoldNoPassword)
{
    const CProgram program;
    program.scratch.Write(QStringLiteral("config/NimbleXfer.ini"),
                          "[Trace]\nFile=" + program.Path(QStringLiteral("trace.txt")).toUtf8() + "\n");
    CScriptedServer server;
    server.Reply("PASS", "530 No\r\n");
    server.Start();
    program.Run({QStringLiteral("ftp-test"), AddressOf(server)});
    const QByteArray bytes = program.scratch.Read(QStringLiteral("trace.txt"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                            bytes.size() / static_cast<qsizetype>(sizeof(char16_t)));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("geheim")));
}

TEST(FTPCommands, ANameWithALineBreakIsRefusedBeforeAnythingIsSent)
{
    const CProgram program;
    CScriptedServer server;
    server.Start();
    const QString broken = QStringLiteral("a\r\nDELE b");
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("ftp-mkdir"), AddressOf(server), broken},
          QStringList{QStringLiteral("ftp-rename"), AddressOf(server), broken, QStringLiteral("c")},
          QStringList{QStringLiteral("ftp-rename"), AddressOf(server), QStringLiteral("c"), broken}}) {
        const ProgramResult result = program.Run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.GetFailure()[QStringLiteral("advice")],
                  QStringLiteral("Please choose a name without line breaks."))
            << qPrintable(result.errors);
    }
    EXPECT_TRUE(server.GetCommands().empty());
}

TEST(FTPCommands, ItemsOfAListingAreShownByKind)
{
    const CProgram program;
    CScriptedServer server;
    server.listing = "drwxr-xr-x   2 photo photo  4096 Nov 20 14:34 .\r\n"
                     "drwxr-xr-x   2 photo photo  4096 Nov 20 14:34 ..\r\n"
                     "-rw-r--r--   1 photo photo    12 Nov 20 14:34 a b.txt\r\n"
                     "something else\r\n"
                     "drwxr-xr-x   2 photo photo  4096 Nov 20 14:34 \x1b[2Jx\r\n"
                     "  total 1 \r\n";
    server.Start();
    const ProgramResult items = program.Run({QStringLiteral("ftp-ls"), AddressOf(server)});
    EXPECT_EQ(items.output, QStringLiteral("d .\nd ..\n- a b.txt\nd \uFFFD[2Jx\n"));
    const ProgramResult raw =
        program.Run({QStringLiteral("ftp-ls"), AddressOf(server), QStringLiteral("--raw")});
    EXPECT_EQ(raw.output.count(QLatin1Char('\n')), 6);
    // Blanks stay where they are.
    EXPECT_TRUE(raw.output.endsWith(QStringLiteral("\n  total 1 \n"))) << qPrintable(raw.output);
    EXPECT_TRUE(raw.output.contains(QStringLiteral("\nsomething else\n"))) << qPrintable(raw.output);
}

TEST(FTPCommands, WrongUseSaysWhatIsWrong)
{
    const CProgram program;
    const QString address = QStringLiteral("ftp://host");
    const QString project = program.WriteProject({});
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("ftp-test")},
          QStringList{QStringLiteral("ftp-ls"), QStringLiteral("host")},
          QStringList{QStringLiteral("ftp-mkdir"), address},
          QStringList{QStringLiteral("ftp-rename"), address, QStringLiteral("a")},
          QStringList{QStringLiteral("ftp-test"), QStringLiteral("ftp://host:0")},
          QStringList{QStringLiteral("deploy"), project},
          QStringList{QStringLiteral("deploy"), project, address, QStringLiteral("--to"),
                      QStringLiteral("x")},
          QStringList{QStringLiteral("deploy"), project, address, QStringLiteral("--directory"),
                      QStringLiteral("x")}}) {
        const ProgramResult result = program.Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << qPrintable(arguments.join(QLatin1Char(' ')));
        EXPECT_TRUE(result.errors.contains(QStringLiteral("\nUsage:\n")));
    }
    const ProgramResult unknown =
        program.Run({QStringLiteral("deploy"), project, QStringLiteral("--to"), QStringLiteral("x")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.GetFailure()[QStringLiteral("caption")],
              QStringLiteral("There is no destination named 'x'."));
}

TEST(FTPCommands, AFailedDataConnectionIsAFailureWithWords)
{
    const CProgram program;
    CScriptedServer server;
    // Says where it waits for the data, and is not there.
    server.On("EPSV", [](CServerSession& session, const std::string&) {
        session.Send("229 Extended (|||" + std::to_string(ClosedPort()) + "|)\r\n");
    });
    server.On("LIST", [](CServerSession& session, const std::string&) { session.Send("150 go\r\n"); });
    server.Start();
    const ProgramResult result = program.Run({QStringLiteral("ftp-ls"), AddressOf(server)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, QString());
    EXPECT_EQ(result.GetFailure()[QStringLiteral("caption")],
              QStringLiteral("The folder '/' on the server 127.0.0.1 could not be listed."))
        << qPrintable(result.errors);
}

TEST(FTPCommands, ARenameReplacesNothing)
{
    const CProgram program;
    CScriptedServer server;
    server.listing = "drwxr-xr-x   2 photo photo  4096 Nov 20 14:34 taken\r\n";
    server.Start();
    const ProgramResult refused = program.Run(
        {QStringLiteral("ftp-rename"), AddressOf(server), QStringLiteral("old"), QStringLiteral("taken")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.GetFailure()[QStringLiteral("description")],
              QStringLiteral("There is something named 'taken' already, which would be replaced."))
        << qPrintable(refused.errors);
    const ProgramResult renamed = program.Run(
        {QStringLiteral("ftp-rename"), AddressOf(server), QStringLiteral("old"), QStringLiteral("free")});
    EXPECT_EQ(renamed.exitCode, 0) << qPrintable(renamed.errors);
    const auto commands = server.GetCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "RNTO taken"), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "RNTO free"), 1);
}

TEST(FTPCommands, AServerWithoutOrWithOnlyProtectionLeadsToTheOtherAddress)
{
    const CProgram program;
    CScriptedServer plain;
    plain.Start();
    const QString protectedAddress = QStringLiteral("ftpes://photo:geheim@127.0.0.1:%1").arg(plain.GetPort());
    const ProgramResult without = program.Run({QStringLiteral("ftp-ls"), protectedAddress});
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_TRUE(without.GetFailure()[QStringLiteral("advice")].endsWith(
        QStringLiteral("use the address ftp://photo@127.0.0.1:%1.").arg(plain.GetPort())))
        << qPrintable(without.errors);
    for (const std::string& command : plain.GetCommands()) {
        EXPECT_EQ(command.find("geheim"), std::string::npos);
    }

    CScriptedServer demanding;
    demanding.Reply("USER", "530 Please use TLS.\r\n");
    demanding.Start();
    const ProgramResult with = program.Run({QStringLiteral("ftp-ls"), AddressOf(demanding)});
    EXPECT_EQ(with.exitCode, 1);
    EXPECT_EQ(with.GetFailure()[QStringLiteral("advice")],
              QStringLiteral("Please use the address ftpes://photo@127.0.0.1:%1.").arg(demanding.GetPort()))
        << qPrintable(with.errors);
}

TEST(FTPCommands, AServerOfIpv6IsReached)
{
    CScriptedServer server(AF_INET6);
    if (!server.IsOpen()) {
        GTEST_SKIP() << "This machine has no IPv6.";
    }
    server.listing = "-rw-r--r--   1 photo photo    12 Nov 20 14:34 a.txt\r\n";
    server.Start();
    const CProgram program;
    const ProgramResult result = program.Run(
        {QStringLiteral("ftp-ls"), QStringLiteral("ftp://photo:geheim@[::1]:%1").arg(server.GetPort())});
    EXPECT_EQ(result.output, QStringLiteral("- a.txt\n")) << qPrintable(result.errors);
    EXPECT_EQ(result.errors, QString());
}
