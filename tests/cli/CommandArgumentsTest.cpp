#include "cli/CommandArguments.h"

#include "cli/Answers.h"
#include "common/Exceptions.h"

namespace {

const CommandSyntax Syntax{.valueOptions = {QStringLiteral("layout")},
                           .switches = {QStringLiteral("quiet")},
                           .minPositional = 1,
                           .maxPositional = 2};

// "option=value" for each option, then the rest, all with "|" between them; or the reason of a wrong use.
QString Parsed(const QString& arguments)
{
    try {
        const CommandArguments parsed =
            ParseArguments(arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts), Syntax);
        QStringList parts;
        for (const auto& [name, value] : parsed.options) {
            parts += name + QLatin1Char('=') + value;
        }
        return (parts + parsed.positional).join(QLatin1Char('|'));
    } catch (const CWrongUse& wrongUse) {
        return wrongUse.GetReason();
    }
}

} // namespace

TEST(CommandArguments, AreOptionsAndTheRestOrSayWhatIsWrong)
{
    const struct {
        const char* arguments;
        const char* expected;
    } rows[] = {
        {"a", "a"},
        {"a b", "a|b"},
        {"a --quiet b", "quiet=|a|b"},
        {"--layout Cards a", "layout=Cards|a"},
        {"--layout=Cards a", "layout=Cards|a"},
        {"--layout= a", "layout=|a"},
        {"--layout=a=b c", "layout=a=b|c"},
        {"--layout --quiet a", "layout=--quiet|a"},
        {"--layout One --layout Two a", "layout=Two|a"},
        {"-- --quiet --layout", "--quiet|--layout"},
        {"a --layout", "The option '--layout' needs a value."},
        {"a --quiet=1", "There is no option '--quiet=1'."},
        {"a --none", "There is no option '--none'."},
        {"", "Something is missing."},
        {"--quiet", "Something is missing."},
        {"a b c", "There is no use for 'c'."},
        {"a b ftp://anna:secret@host", "There is no use for the FTP address."},
        {"a b sftp://anna:secret@host", "There is no use for the FTP address."},
        {"a b --c=sftp://anna:secret@host", "There is no option '--c=sftp://anna:****@host'."},
        {"a --to=ftp://anna:secret@host", "There is no option '--to=ftp://anna:****@host'."},
        {"a --ftp://anna:secret@host", "There is no option '--ftp://anna:****@host'."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Parsed(QString::fromLatin1(row.arguments)), QString::fromLatin1(row.expected))
            << row.arguments;
    }
}

TEST(CommandArguments, AMissingFileIsNamedWithoutAPassword)
{
    try {
        ExistingPath(QStringLiteral("ftp://anna:secret@host/a.gallery"));
        ADD_FAILURE();
    } catch (const CExceptionBase& failure) {
        EXPECT_TRUE(failure.GetCaption().contains(QStringLiteral("ftp://anna:****@host/a.gallery")))
            << qPrintable(failure.GetCaption());
    }
}
