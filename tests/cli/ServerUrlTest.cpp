#include "cli/ServerUrl.h"

#include <QStringList>

#include "cli/Answers.h"

namespace {

// "user|password|server|port|directory", "-" for no password, or the reason of the refusal.
QString Parsed(const QString& text)
{
    try {
        const ServerUrl url = ParseServerUrl(text);
        return QStringList{url.userName, url.password.value_or(QStringLiteral("-")), url.server,
                           QString::number(url.port), url.directory}
            .join(QLatin1Char('|'));
    } catch (const CWrongUse& wrongUse) {
        return wrongUse.GetReason();
    }
}

const char* const Wrong = "The FTP address is wrong: ";

} // namespace

TEST(ServerUrl, IsSplitIntoItsParts)
{
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {"ftp://host", "anonymous|-|host|21|"},
        {"ftp://host/", "anonymous|-|host|21|"},
        {"FTP://Host.Example", "anonymous|-|host.example|21|"},
        {"ftp://192.168.0.1/a", "anonymous|-|192.168.0.1|21|a"},
        {"ftp://my_host-1", "anonymous|-|my_host-1|21|"},
        {"ftp://anna@host", "anna|-|host|21|"},
        {"ftp://anna:@host", "anna||host|21|"},
        {"ftp://anna:secret@host:2121/www/photos", "anna|secret|host|2121|www/photos"},
        {"ftp://host:1", "anonymous|-|host|1|"},
        {"ftp://host:65535/", "anonymous|-|host|65535|"},
        {"ftp://host:00021", "anonymous|-|host|21|"},
        // The directory is seen from the login's folder; RFC 1738 writes an absolute one with %2F.
        {"ftp://host//www", "anonymous|-|host|21|/www"},
        {"ftp://host/%2Fwww", "anonymous|-|host|21|/www"},
        {"ftp://host//", "anonymous|-|host|21|/"},
        {"ftp://host/www/", "anonymous|-|host|21|www"},
        {"ftp://host/www//", "anonymous|-|host|21|www"},
        {"ftp://host/a:b@c?d#e;type=i", "anonymous|-|host|21|a:b@c?d#e;type=i"},
        // Percent-decoding, UTF-8 inside.
        {"ftp://a%40b:c%3Ad%2fe%25@host/x%20y", "a@b|c:d/e%|host|21|x y"},
        {"ftp://%C3%A4:%e2%82%ac@host/%F0%9F%98%80", "\xc3\xa4|\xe2\x82\xac|host|21|\xf0\x9f\x98\x80"},
        {"ftp://\xc3\xa4@host/\xc3\xb6 \xc3\xbc", "\xc3\xa4|-|host|21|\xc3\xb6 \xc3\xbc"},
        {"ftp://a:%252F@host", "a|%2F|host|21|"},
        {"ftp://a:%EF%BB%BFb@host/%EF%BB%BFc", "a|\xef\xbb\xbf"
                                               "b|host|21|\xef\xbb\xbf"
                                               "c"},
        // The last "@" ends the user, the first ":" in front of it begins the password.
        {"ftp://anna@example.org:p@ss:word@host", nullptr},
        {"ftp://anna:p@ss:word@host", "anna|p@ss:word|host|21|"},
        {"ftp://b\xc3\xbc"
         "cher.example",
         "anonymous|-|xn--bcher-kva.example|21|"},
    };
    for (const auto& row : rows) {
        const QString expected = row.expected ? QString::fromUtf8(row.expected)
                                              : QStringLiteral("anna@example.org|p@ss:word|host|21|");
        EXPECT_EQ(Parsed(QString::fromUtf8(row.text)), expected) << row.text;
    }
}

TEST(ServerUrl, SaysWhatIsWrong)
{
    const char* const scheme = "it does not begin with 'ftp://'.";
    const char* const port = "its port is not a number from 1 to 65535. In a user name or a password, '/' is "
                             "written as %2F.";
    const struct {
        const char* text;
        const char* reason;
    } rows[] = {
        {"", scheme},
        {"host", scheme},
        {"ftp:/host", scheme},
        {"http://host", scheme},
        {"ftps://host", scheme},
        {" ftp://host", scheme},
        {"ftp://", "the name of the server is missing."},
        {"ftp:///www", "the name of the server is missing."},
        {"ftp://anna@", "the name of the server is missing."},
        {"ftp://:21", "the name of the server is missing."},
        {"ftp://@host", "there is no user name before its '@'."},
        {"ftp://:secret@host", "there is no user name before its '@'."},
        {"ftp://[::1]:21/", "addresses in brackets (IPv6) are not supported."},
        {"ftp://ho st", "' ' can't stand in the name of a server."},
        {"ftp://ho%73t", "'%' can't stand in the name of a server."},
        {"ftp://host?x", "'?' can't stand in the name of a server."},
        {"ftp://host:", port},
        {"ftp://host:/www", port},
        {"ftp://host:0", port},
        {"ftp://host:65536", port},
        {"ftp://host:000021", port},
        {"ftp://host:-21", port},
        {"ftp://host:+21", port},
        {"ftp://host: 21", port},
        {"ftp://host:2 1", port},
        {"ftp://host:0x15", port},
        {"ftp://host:21:22", port},
        {"ftp://host:\xd9\xa2\xd9\xa1", port}, // Arabic digits
        {"ftp://anna:se/cret@host", port},
        {"ftp://anna:%@host",
         "in its password, '%' is not followed by two hexadecimal digits. A '%' itself is "
         "written as %25."},
        {"ftp://an%4@host",
         "in its user name, '%' is not followed by two hexadecimal digits. A '%' itself is "
         "written as %25."},
        {"ftp://host/100%",
         "in its directory, '%' is not followed by two hexadecimal digits. A '%' itself is "
         "written as %25."},
        {"ftp://host/%g1", "in its directory, '%' is not followed by two hexadecimal digits. A '%' itself is "
                           "written as %25."},
        {"ftp://host/% 1", "in its directory, '%' is not followed by two hexadecimal digits. A '%' itself is "
                           "written as %25."},
        {"ftp://host/%E4", "its directory is not in UTF-8."},
        {"ftp://host/%ED%A0%80", "its directory is not in UTF-8."},
        {"ftp://%ff@host", "its user name is not in UTF-8."},
        {"ftp://a%0Ab@host", "its user name holds a line break or a zero byte."},
        {"ftp://a:b%0d@host", "its password holds a line break or a zero byte."},
        {"ftp://a:b%00@host", "its password holds a line break or a zero byte."},
        {"ftp://host/x%0D%0ADELE y", "its directory holds a line break or a zero byte."},
        {"ftp://ho\nst", "its text holds a line break or a zero byte."},
        {"ftp://host/a\rb", "its text holds a line break or a zero byte."},
        {"ftp://host\n", "its text holds a line break or a zero byte."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Parsed(QString::fromUtf8(row.text)), QLatin1String(Wrong) + QString::fromUtf8(row.reason))
            << row.text;
    }
}

TEST(ServerUrl, ARefusalNeverRepeatsThePassword)
{
    for (const char* text :
         {"ftp://anna:hunter2%@host", "ftp://anna:hunter2%zz@host", "ftp://anna:hunter2%ff@host",
          "ftp://anna:hunter2%0a@host", "ftp://anna:hunter2@host:x", "ftp://anna:hunter2@",
          "ftp://anna:hunter2/x@host", "ftp://anna:hunter2", "ftp://:hunter2@host", "anna:hunter2@host",
          "ftp://anna:hunter2@[::1]", "ftp://anna:hunter2@a b"}) {
        EXPECT_THROW(ParseServerUrl(QString::fromLatin1(text)), CWrongUse) << text;
        EXPECT_FALSE(Parsed(QString::fromLatin1(text)).contains(QStringLiteral("hunter2"))) << text;
    }
}

TEST(ServerUrl, IsWrittenWithoutItsPasswordAndParsedAgain)
{
    const struct {
        ServerUrl url;
        const char* expected;
    } rows[] = {
        {{.userName = QStringLiteral("anonymous"),
          .password = {},
          .server = QStringLiteral("host"),
          .directory = {}},
         "ftp://host"},
        {{.userName = QString(), .password = {}, .server = QStringLiteral("host"), .directory = {}},
         "ftp://host"},
        {{.userName = QStringLiteral("a@b:c/d%"),
          .password = QStringLiteral("hunter2"),
          .server = QStringLiteral("host"),
          .port = 2121,
          .directory = QStringLiteral("/a b/\u00e4%20")},
         "ftp://a%40b%3Ac%2Fd%25@host:2121//a%20b/%C3%A4%2520"},
    };
    for (const auto& row : rows) {
        const QString text = FormatServerUrl(row.url);
        EXPECT_EQ(text, QString::fromLatin1(row.expected));
        const ServerUrl again = ParseServerUrl(text);
        EXPECT_EQ(again.server, row.url.server);
        EXPECT_EQ(again.port, row.url.port);
        EXPECT_EQ(again.directory, row.url.directory);
        EXPECT_EQ(FormatServerUrl(again), text);
    }
}
