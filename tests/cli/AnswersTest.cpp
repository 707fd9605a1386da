#include "cli/Answers.h"

TEST(Answers, AFailureIsThreeLinesWhateverItsTextsHold)
{
    EXPECT_EQ(FailureLines(QStringLiteral("a\nb"), QStringLiteral("c\r\nd\re"), QString()),
              QStringLiteral("caption: a\\nb\ndescription: c\\nd\\ne\nadvice: \n"));
}

TEST(Answers, ControlCharactersAreReplacedForTheTerminal)
{
    EXPECT_EQ(Printable(QStringLiteral("a\u001b[31m\u0007\u0085 \u00e4")),
              QStringLiteral("a\uFFFD[31m\uFFFD\uFFFD \u00e4"));
}

TEST(Answers, AnArgumentIsRepeatedWithoutThePasswordOfAnAddress)
{
    const struct {
        const char* argument;
        const char* expected;
    } rows[] = {
        {"ftp://anna:topsecret@host", "ftp://anna:****@host"},
        {"ftp://anna:topsecret@host:2121/a/b", "ftp://anna:****@host:2121/a/b"},
        {"FTP://anna:topsecret@host/", "FTP://anna:****@host/"},
        {"sftp://anna:topsecret@host", "sftp://anna:****@host"},
        {"unknown://anna:topsecret@host", "unknown://anna:****@host"},
        {"ftp://anna:top@secret@host", "ftp://anna:****@host"},
        {"ftp://anna:top:secret@host", "ftp://anna:****@host"},
        {"ftp://anna:top/secret@host/a", "ftp://anna:****@host/a"},
        {"ftp://anna:top://secret@host", "ftp://anna:****@host"},
        {"ftp://anna:top%40secret%2F@host", "ftp://anna:****@host"},
        {"ftp://anna:topsecret%40host/", "ftp://anna:****"},
        {"ftp://anna:topsecret", "ftp://anna:****"},
        {"ftp://anna@mail.org:topsecret", "ftp://anna@mail.org:****"},
        {"ftp://anna:12topsecret/3", "ftp://anna:****"},
        {"ftp://:topsecret@host", "ftp://:****@host"},
        {"ftp://anna:@host", "ftp://anna:****@host"},
        {"ftp:/anna:topsecret@host", "ftp:****@host"},
        {"anna:topsecret@host:a/b", "anna:****@host:a/b"},
        {"--to=ftp://anna:topsecret@host", "--to=ftp://anna:****@host"},
        {"--ftp://anna:topsecret@host", "--ftp://anna:****@host"},
        {"ftp%3A//anna:topsecret@host", "ftp%3A//anna:****@host"},
        // Nothing to hide.
        {"ftp://host", "ftp://host"},
        {"ftp://anna@host/a:b", "ftp://anna@host/a:b"},
        {"ftp://host:2121", "ftp://host:2121"},
        {"ftp://host:2121/a", "ftp://host:2121/a"},
        {"My site", "My site"},
        {"a: b", "a: b"},
        {"C:\\sites\\one.gallery", "C:\\sites\\one.gallery"},
        {"--width", "--width"},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WithoutPassword(QString::fromUtf8(row.argument)), QString::fromUtf8(row.expected))
            << row.argument;
    }
}
