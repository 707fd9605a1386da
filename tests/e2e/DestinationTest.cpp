#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

const QString Command = QStringLiteral("destination");
const QString Add = QStringLiteral("add");
const QString List = QStringLiteral("list");

ProgramResult ListOf(const CProgram& program)
{
    return program.Run({Command, List});
}

bool IsInAnyFile(const CProgram& program, const QByteArray& text)
{
    for (const QString& name : program.scratch.ListFiles()) {
        if (program.scratch.Read(name).contains(text)) {
            return true;
        }
    }
    return false;
}

// A terminal with a program at its other side, as a person sees it.
class CTerminal {
public:
    CTerminal() : master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        EXPECT_EQ(::grantpt(master), 0);
        EXPECT_EQ(::unlockpt(master), 0);
        // Held open: without it the terminal's modes could not be asked after the program's end.
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~CTerminal()
    {
        ::close(slave);
        ::close(master);
    }
    CTerminal(const CTerminal&) = delete;
    CTerminal& operator=(const CTerminal&) = delete;

    // Everything that the process reads and writes goes over this terminal.
    void GiveTo(QProcess& process) const
    {
        process.setChildProcessModifier([slave = slave] {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
                ::dup2(slave, descriptor);
            }
        });
    }

    void Type(const QByteArray& keys) const
    {
        EXPECT_EQ(::write(master, keys.constData(), keys.size()), keys.size());
    }

    // Reads until the text has been seen; gives up with a failure after a minute of silence.
    void AwaitText(const QByteArray& text)
    {
        while (!seen.contains(text)) {
            pollfd readable{master, POLLIN, 0};
            ASSERT_GT(::poll(&readable, 1, 60'000), 0) << seen.toStdString();
            char buffer[256];
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            ASSERT_GT(count, 0) << seen.toStdString();
            seen.append(buffer, count);
        }
    }

    bool Echoes() const
    {
        termios modes{};
        EXPECT_EQ(::tcgetattr(slave, &modes), 0);
        return (modes.c_lflag & ECHO) != 0;
    }

    const QByteArray& GetSeen() const { return seen; }

private:
    int master;
    int slave;
    QByteArray seen;
};

} // namespace

TEST(Destination, IsAddedListedAndRemoved)
{
    const CProgram program;
    const QString name = QStringLiteral("M\u00fcnchen 100%/a");
    EXPECT_EQ(program.Run({Command, Add, name, QStringLiteral("ftp://anna:hunter2@host/www")}).exitCode, 0);
    const ProgramResult list = ListOf(program);
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.output, QStringLiteral("1\tM\u00fcnchen 100%/a\tftp://anna@host/www\tthis user\n"));
    EXPECT_EQ(list.errors, QString());
    EXPECT_EQ(program.Run({Command, QStringLiteral("remove"), name}).exitCode, 0);
    EXPECT_EQ(ListOf(program).output, QString());
}

TEST(Destination, NoFileOfARunHoldsThePassword)
{
    const CProgram program;
    const QString name = QStringLiteral("site");
    const ProgramResult added = program.Run({Command, Add, name, QStringLiteral("ftp://anna:hunter2@host")});
    EXPECT_EQ(added.exitCode, 0) << qPrintable(added.errors);
    EXPECT_EQ(added.output + added.errors, QString());
    const QByteArray wide("h\0u\0n\0t\0e\0r\0002\0", 14);
    EXPECT_EQ(program.scratch.ListFiles(),
              QStringList({QStringLiteral("config/Corvane.ini"), QStringLiteral("share/Corvane.key")}));
    for (const QByteArray& form :
         {QByteArray("hunter2"), wide, wide.toHex(), wide.toBase64(), QByteArray("hunter2").toBase64()}) {
        EXPECT_FALSE(IsInAnyFile(program, form));
    }
    for (const QString& file : program.scratch.ListFiles()) {
        EXPECT_EQ(QFile::permissions(program.Path(file)) &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << qPrintable(file);
    }
}

TEST(Destination, FailuresAreThreeLinesAndWrongUseShowsTheUsage)
{
    const CProgram program;
    const ProgramResult missing = program.Run({Command, QStringLiteral("remove"), QStringLiteral("site")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.GetFailure()[QStringLiteral("caption")],
              QStringLiteral("There is no destination named 'site'."));

    const ProgramResult wrong =
        program.Run({Command, Add, QStringLiteral("site"), QStringLiteral("ftp://anna:hunter2@host:0")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(
        wrong.errors.startsWith(QStringLiteral("The FTP address is wrong: its port is not a number")));
    EXPECT_TRUE(wrong.errors.contains(QStringLiteral("destination add NAME")));
    EXPECT_FALSE(wrong.errors.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(IsInAnyFile(program, "host"));
}

TEST(Destination, AnUnwritableStoreIsNamed)
{
    const CProgram program;
    program.scratch.Write(QStringLiteral("config"), "a file where the folder should be");
    const ProgramResult result =
        program.Run({Command, Add, QStringLiteral("site"), QStringLiteral("ftp://host")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.GetFailure()[QStringLiteral("caption")],
              QStringLiteral("The destination 'site' could not be stored."));
    EXPECT_EQ(result.GetFailure()[QStringLiteral("description")],
              QStringLiteral("The settings file %1 could not be written.")
                  .arg(program.Path(QStringLiteral("config/Corvane.ini"))));
}

TEST(Destination, WithoutATerminalNobodyIsAsked)
{
    const CProgram program;
    const ProgramResult result = program.RunInShell(
        QStringLiteral("echo hunter2 | \"$program\" destination add site ftp://anna@host"), {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, QString());
    EXPECT_FALSE(program.scratch.ListFiles().contains(QStringLiteral("share/Corvane.key")));
}

TEST(Destination, ThePasswordIsTypedWithoutEcho)
{
    const CProgram program;
    CTerminal terminal;
    QProcess process;
    terminal.GiveTo(process);
    program.Start(process,
                  {Command, Add, QStringLiteral("site"), QStringLiteral("ftp://anna@host:2121/www")});
    terminal.AwaitText("Password for ftp://anna@host:2121: ");
    EXPECT_FALSE(terminal.Echoes());
    terminal.Type("hunter2\n");
    terminal.AwaitText("\n");
    EXPECT_EQ(CProgram::Finish(process).exitCode, 0);
    EXPECT_TRUE(terminal.Echoes());
    EXPECT_FALSE(terminal.GetSeen().contains("hunter2"));
    EXPECT_TRUE(program.scratch.ListFiles().contains(QStringLiteral("share/Corvane.key")));
    EXPECT_FALSE(IsInAnyFile(program, "hunter2"));
}

TEST(Destination, AnInterruptedQuestionStoresNothingAndGivesTheEchoBack)
{
    const CProgram program;
    CTerminal terminal;
    QProcess process;
    terminal.GiveTo(process);
    program.Start(process, {Command, Add, QStringLiteral("site"), QStringLiteral("ftp://anna@host")});
    terminal.AwaitText("Password for ftp://anna@host: ");
    terminal.Type("hunt\x03"); // Ctrl-C
    EXPECT_EQ(CProgram::Finish(process).exitCode, 130);
    EXPECT_TRUE(terminal.Echoes());
    EXPECT_EQ(program.scratch.ListFiles(), QStringList());
}
