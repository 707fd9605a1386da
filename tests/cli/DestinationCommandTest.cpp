#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "cli/Answers.h"
#include "cli/Commands.h"
#include "cli/NamedDestinations.h"
#include "common/Exceptions.h"
#include "support/ScratchFolder.h"

namespace {

const QString Name = QStringLiteral("My site");

// The command over stores in folders of the test's own.
struct TestCommand {
    const CScratchFolder scratch;
    const QString user = scratch.Path(QStringLiteral("user"));
    const QString machine = scratch.Path(QStringLiteral("machine"));
    const std::unique_ptr<CSettingsStore> store = CreateIniSettings(user, machine);
    const CPasswordProtection protection{user, machine};
    CNamedDestinations named{*store, protection};

    TestCommand() { qunsetenv("VISTORAMA_FTP_PASSWORD"); }

    int Run(const QStringList& arguments) { return RunDestination(arguments, named); }

    int Add(const QString& name, const char* url, const QStringList& others = {})
    {
        return Run(QStringList{QStringLiteral("add"), name, QString::fromUtf8(url)} + others);
    }

    int AddForAll(const QString& name, const char* url)
    {
        return Add(name, url, {QStringLiteral("--all-users")});
    }

    int Remove(const QString& name) { return Run({QStringLiteral("remove"), name}); }

    // "caption|description|advice" of the failure of an action, or the reason of a wrong use; "" for success.
    template <class Action>
    static QString FailureOf(const Action& action)
    {
        try {
            action();
            return QString();
        } catch (const CWrongUse& wrongUse) {
            return wrongUse.GetReason();
        } catch (const CExceptionBase& failure) {
            return failure.GetCaption() + QLatin1Char('|') + failure.GetDescription() + QLatin1Char('|') +
                   failure.GetAdvice();
        }
    }
};

} // namespace

TEST(DestinationCommand, AnAddedDestinationIsStoredWithAllParts)
{
    TestCommand test;
    EXPECT_EQ(test.Add(Name, "ftp://anna:se%20cret@ftp.example.org:2121/www/a"), ExitDone);
    const CFTPDestination found = test.named.Find(QStringLiteral("MY SITE"));
    EXPECT_EQ(found.key, 1);
    EXPECT_EQ(found.connection.displayName, Name);
    EXPECT_EQ(found.connection.userName, QStringLiteral("anna"));
    EXPECT_EQ(found.connection.password, QStringLiteral("se cret"));
    EXPECT_EQ(found.connection.server, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(found.connection.port, 2121);
    EXPECT_EQ(found.connection.directory, QStringLiteral("www/a"));

    EXPECT_EQ(test.AddForAll(QStringLiteral("Shared"), "ftp://host"), ExitDone);
    EXPECT_EQ(test.named.Find(QStringLiteral("Shared")).key, 0x10000);
}

TEST(DestinationCommand, TheListShowsNoPassword)
{
    TestCommand test;
    EXPECT_EQ(test.named.List(), QString());
    test.Add(Name, "ftp://anna:hunter2@host:2121//www/a%20b");
    test.AddForAll(QStringLiteral("\u65e5\u672c/100%"), "ftp://host");
    EXPECT_EQ(test.named.List(), QStringLiteral("1\tMy site\tftp://anna@host:2121//www/a%20b\tthis user\n"
                                                "65536\t\u65e5\u672c/100%\tftp://host\tall users\n"));
}

TEST(DestinationCommand, AnAddressInPlaceOfANameIsRepeatedWithoutItsPassword)
{
    TestCommand test;
    const QString address = QStringLiteral("ftp://anna:hunter2@host");
    EXPECT_EQ(TestCommand::FailureOf([&] { test.named.Find(address); }).section(QLatin1Char('|'), 0, 0),
              QStringLiteral("There is no destination named 'ftp://anna:****@host'."));
    test.Add(address, "ftp://host");
    EXPECT_EQ(
        TestCommand::FailureOf([&] { test.Add(address, "ftp://host"); }).section(QLatin1Char('|'), 0, 0),
        QStringLiteral("A destination named 'ftp://anna:****@host' exists already."));
}

TEST(DestinationCommand, ControlCharactersOfAStoredNameAreNotPrinted)
{
    TestCommand test;
    test.store->Write(CSettingsStore::Scope::User, QStringLiteral("Corvane/FTPDestinations/1"),
                      QStringLiteral("Dispname"), QStringLiteral("a\x1b[2J\nb"));
    EXPECT_EQ(test.named.List(), QStringLiteral("1\ta\ufffd[2J\ufffdb\tftp://\tthis user\n"));
}

TEST(DestinationCommand, AKeyFileIsStoredWithTheWholeOfItsPath)
{
    TestCommand test;
    const QStringList option{QStringLiteral("--identity"), QStringLiteral("keys/site")};
    EXPECT_EQ(test.Add(Name, "sftp://anna@host/www", option), ExitDone);
    EXPECT_EQ(test.named.Find(Name).connection.identityFile,
              QDir::currentPath() + QStringLiteral("/keys/site"));
    EXPECT_NE(TestCommand::FailureOf([&] { test.Add(QStringLiteral("b"), "ftpes://anna@host", option); }),
              QString());
    EXPECT_NE(TestCommand::FailureOf([&] {
                  test.Add(QStringLiteral("b"), "sftp://anna@host",
                           {QStringLiteral("--fingerprint"), QStringLiteral("sha256:00")});
              }),
              QString());
    EXPECT_EQ(test.named.List().count(QLatin1Char('\n')), 1);
}

TEST(DestinationCommand, ThePasswordMayComeFromTheEnvironment)
{
    TestCommand test;
    qputenv("VISTORAMA_FTP_PASSWORD", "from \xc3\xa4");
    test.Add(QStringLiteral("a"), "ftp://anna@host");
    test.Add(QStringLiteral("b"), "ftp://anna:own@host");
    test.Add(QStringLiteral("c"), "ftp://anna:@host");
    qputenv("VISTORAMA_FTP_PASSWORD", "");
    test.Add(QStringLiteral("d"), "ftp://anna@host");
    qputenv("VISTORAMA_FTP_PASSWORD", "two\r\nlines");
    EXPECT_EQ(TestCommand::FailureOf([&] { test.Add(QStringLiteral("e"), "ftp://anna@host"); }),
              QStringLiteral("The password in VISTORAMA_FTP_PASSWORD holds a line break."));
    qunsetenv("VISTORAMA_FTP_PASSWORD");
    EXPECT_EQ(test.named.Find(QStringLiteral("a")).connection.password, QStringLiteral("from \u00e4"));
    EXPECT_EQ(test.named.Find(QStringLiteral("b")).connection.password, QStringLiteral("own"));
    EXPECT_EQ(test.named.Find(QStringLiteral("c")).connection.password, QString());
    EXPECT_EQ(test.named.Find(QStringLiteral("d")).connection.password, QString());
    EXPECT_EQ(test.named.List().count(QLatin1Char('\n')), 4);
}

TEST(DestinationCommand, ANameIsTakenOnceInBothScopesWithoutRegardToCase)
{
    TestCommand test;
    test.AddForAll(QStringLiteral("\u00dcbung"), "ftp://host");
    EXPECT_EQ(
        TestCommand::FailureOf([&] { test.Add(QStringLiteral("\u00fcbung"), "ftp://other"); }),
        QStringLiteral("A destination named '\u00fcbung' exists already.|A new destination needs a name of "
                       "its own.|Please choose another name."));
    EXPECT_EQ(test.named.List().count(QLatin1Char('\n')), 1);
}

TEST(DestinationCommand, AnyVisibleNameCanBeUsed)
{
    TestCommand test;
    const QStringList names{QStringLiteral("a/b\\c"),       QStringLiteral("100% %s %41"),
                            QStringLiteral("\u65e5\u672c"), QStringLiteral("\U0001f600"),
                            QStringLiteral("[x]=;#\"'"),    QStringLiteral("Options"),
                            QString(259, QLatin1Char('n')), QStringLiteral("-5")};
    for (const QString& name : names) {
        EXPECT_EQ(test.Add(name, "ftp://host"), ExitDone) << qPrintable(name);
        EXPECT_EQ(test.named.Find(name).connection.displayName, name);
    }
    for (const QString& name : names) {
        EXPECT_EQ(test.Remove(name), ExitDone) << qPrintable(name);
    }
    EXPECT_EQ(test.named.List(), QString());
}

TEST(DestinationCommand, WrongUseStoresNothing)
{
    const QString add = QStringLiteral("add");
    const QString host = QStringLiteral("ftp://host");
    const QString tooLong = QStringLiteral("ftp://host/") + QString(260, QLatin1Char('d'));
    const struct {
        QStringList arguments;
        QString reason;
    } rows[] = {
        {{}, QStringLiteral("'destination' needs 'add', 'list' or 'remove'.")},
        {{QStringLiteral("edit")}, QStringLiteral("'destination' needs 'add', 'list' or 'remove'.")},
        {{add}, QStringLiteral("Something is missing.")},
        {{add, Name}, QStringLiteral("Something is missing.")},
        {{add, QStringLiteral("My"), QStringLiteral("site"), QStringLiteral("ftp://anna:hunter2@host")},
         QStringLiteral("There are more words than a name and an address. A name with blanks needs quotation "
                        "marks.")},
        {{add, Name, host, QStringLiteral("--everybody")},
         QStringLiteral("There is no option '--everybody'.")},
        {{add, QString(), host}, QStringLiteral("The name of the destination is empty.")},
        {{add, QStringLiteral("  "), host}, QStringLiteral("The name of the destination is empty.")},
        {{add, QStringLiteral("a\nb"), host},
         QStringLiteral(
             "The name of the destination holds a line break, a tab or another control character.")},
        {{add, QString(260, QLatin1Char('n')), host},
         QStringLiteral("The name of the destination has more than 259 characters.")},
        {{add, Name, tooLong}, QStringLiteral("The directory has more than 259 characters.")},
        {{add, Name, QStringLiteral("ftp://") + QString(260, QLatin1Char('u')) + QStringLiteral("@host")},
         QStringLiteral("The user name has more than 259 characters.")},
        {{add, Name, QStringLiteral("ftp://u:") + QString(260, QLatin1Char('p')) + QStringLiteral("@host")},
         QStringLiteral("The password has more than 259 characters.")},
        {{add, Name, QStringLiteral("host")},
         QStringLiteral("The FTP address is wrong: it does not begin with 'ftp://', 'ftpes://', 'ftps://' or "
                        "'sftp://'.")},
        {{add, Name, QStringLiteral("sftp://host"), QStringLiteral("--identity")},
         QStringLiteral("The option '--identity' needs a value.")},
        {{QStringLiteral("list"), Name}, QStringLiteral("There is no use for 'My site'.")},
        {{QStringLiteral("remove")}, QStringLiteral("Something is missing.")},
    };
    for (const auto& row : rows) {
        TestCommand test;
        EXPECT_EQ(TestCommand::FailureOf([&] { test.Run(row.arguments); }), row.reason);
        EXPECT_EQ(test.scratch.ListFiles(), QStringList());
    }
}

TEST(DestinationCommand, AnUnknownNameIsAnsweredWithTheKnownOnes)
{
    TestCommand test;
    EXPECT_EQ(
        TestCommand::FailureOf([&] { test.Remove(Name); }),
        QStringLiteral("There is no destination named 'My site'.|No destination is stored.|Please check the "
                       "name, or add the destination first."));
    test.Add(QStringLiteral("a"), "ftp://host");
    test.AddForAll(QStringLiteral("b"), "ftp://host");
    EXPECT_EQ(
        TestCommand::FailureOf([&] { test.Remove(Name); }),
        QStringLiteral("There is no destination named 'My site'.|Available are: a, b.|Please check the name, "
                       "or add the destination first."));
}

TEST(DestinationCommand, NamesThatAreNotUniqueAreToldApartByNumber)
{
    TestCommand test;
    for (const char* key : {"1", "2"}) {
        test.store->Write(CSettingsStore::Scope::User,
                          QStringLiteral("Corvane/FTPDestinations/") + QString::fromLatin1(key),
                          QStringLiteral("Dispname"), Name);
    }
    EXPECT_EQ(
        TestCommand::FailureOf([&] { test.Remove(Name); }),
        QStringLiteral("Several destinations are named 'My site'.|Their numbers are: 1, 2.|Please give the "
                       "number of the one that you mean."));
    EXPECT_EQ(test.Remove(QStringLiteral("2")), ExitDone);
    EXPECT_EQ(test.named.Find(Name).key, 1);
}

TEST(DestinationCommand, ANameThatIsANumberComesBeforeTheKey)
{
    TestCommand test;
    test.Add(QStringLiteral("2"), "ftp://first");
    test.Add(QStringLiteral("other"), "ftp://second");
    EXPECT_EQ(test.named.Find(QStringLiteral("2")).connection.server, QStringLiteral("first"));
    EXPECT_EQ(test.named.Find(QStringLiteral("1")).connection.server, QStringLiteral("first"));
}

TEST(DestinationCommand, AStoreThatCannotBeWrittenIsNamed)
{
    TestCommand test;
    test.AddForAll(QStringLiteral("shared"), "ftp://host");
    const QString file = test.machine + QStringLiteral("/Corvane.ini");
    ::chmod(QFile::encodeName(file).constData(), 0444);
    const COrdinaryRights rights(test.scratch);
    const QString why =
        QStringLiteral("|The settings file %1 could not be written.|Destinations for all users "
                       "can be changed by an administrator only.")
            .arg(file);
    EXPECT_EQ(TestCommand::FailureOf([&] { test.AddForAll(Name, "ftp://host"); }),
              QStringLiteral("The destination 'My site' could not be stored.") + why);
    EXPECT_EQ(TestCommand::FailureOf([&] { test.Remove(QStringLiteral("shared")); }),
              QStringLiteral("The destination 'shared' could not be removed.") + why);
    EXPECT_EQ(
        TestCommand::FailureOf([&] { test.Add(Name, "ftp://host"); }),
        QStringLiteral("The destination 'My site' could not be stored.|The settings file %1 could not be "
                       "written.|Please check that you have the right to write there.")
            .arg(test.user + QStringLiteral("/Corvane.ini")));
}

TEST(DestinationCommand, AnUnfitKeyFileIsNamedAndNothingIsStored)
{
    for (const bool allUsers : {false, true}) {
        TestCommand test;
        const QString file =
            allUsers ? QStringLiteral("machine/Corvane.key") : QStringLiteral("user/Corvane.key");
        test.scratch.Write(file, "damaged");
        const QString failure = TestCommand::FailureOf([&] {
            allUsers ? test.AddForAll(Name, "ftp://anna:hunter2@host")
                     : test.Add(Name, "ftp://anna:hunter2@host");
        });
        EXPECT_TRUE(
            failure.startsWith(QStringLiteral("The destination 'My site' could not be stored.|Its password "
                                              "can't be protected: the key file %1 is damaged,")
                                   .arg(test.scratch.Path(file))))
            << qPrintable(failure);
        EXPECT_EQ(test.named.List(), QString());
        EXPECT_EQ(test.scratch.Read(file), "damaged");
        // Without a password no key is needed.
        EXPECT_EQ(allUsers ? test.AddForAll(Name, "ftp://host") : test.Add(Name, "ftp://host"), ExitDone);
    }
}
