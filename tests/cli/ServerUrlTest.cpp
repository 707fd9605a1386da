#include "cli/ServerUrl.h"

#include <QStringList>

#include "cli/Answers.h"

namespace {

// "user|password|server|port|directory", "-" for no password, or the reason of the refusal.
QString Parsed(const QString& text, ServerProtocol protocol = ServerProtocol::Ftp)
{
    try {
        const ServerUrl url = ParseServerUrl(text);
        EXPECT_EQ(url.protocol, protocol) << qPrintable(text);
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

TEST(ServerUrl, NamesAProtocolWithAPortOfItsOwn)
{
    const struct {
        const char* text;
        ServerProtocol protocol;
        const char* expected;
    } rows[] = {
        {"ftp://[::1]", ServerProtocol::Ftp, "anonymous|-|::1|21|"},
        {"ftp://anna:s:t@[2001:DB8::1]:2121/a:b", ServerProtocol::Ftp, "anna|s:t|2001:db8::1|2121|a:b"},
        {"ftpes://anna@host/www", ServerProtocol::FtpTls, "anna|-|host|21|www"},
        {"FTPS://host", ServerProtocol::FtpImplicitTls, "anonymous|-|host|990|"},
        {"ftps://host:21//www", ServerProtocol::FtpImplicitTls, "anonymous|-|host|21|/www"},
        {"sftp://anna@host", ServerProtocol::Sftp, "anna|-|host|22|"},
        {"sftp://anonymous@host", ServerProtocol::Sftp, "anonymous|-|host|22|"},
        {"sftp://anna:p@[::1]:2222/www/a", ServerProtocol::Sftp, "anna|p|::1|2222|www/a"},
        {"sftp://anna@host//srv/www", ServerProtocol::Sftp, "anna|-|host|22|/srv/www"},
        {"sftp://anna@host/~", ServerProtocol::Sftp, "anna|-|host|22|"},
        {"sftp://anna@host/~/", ServerProtocol::Sftp, "anna|-|host|22|"},
        {"sftp://anna@host/~/www/", ServerProtocol::Sftp, "anna|-|host|22|www"},
        {"sftp://anna@host/~//www", ServerProtocol::Sftp, "anna|-|host|22|www"},
        {"sftp://anna@host/~bob/www", ServerProtocol::Sftp, "anna|-|host|22|~bob/www"},
        // Servers of FTP have their own mind about it.
        {"ftp://host/~/www", ServerProtocol::Ftp, "anonymous|-|host|21|~/www"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Parsed(QString::fromUtf8(row.text), row.protocol), QString::fromUtf8(row.expected))
            << row.text;
    }
}

TEST(ServerUrl, SaysWhatIsWrong)
{
    const char* const scheme = "it does not begin with 'ftp://', 'ftpes://', 'ftps://' or 'sftp://'.";
    const char* const brackets = "what stands in brackets is no address of IPv6, such as [2001:db8::1].";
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
        {"ftpx://host", scheme},
        {"file:///tmp", scheme},
        {" ftp://host", scheme},
        {"ftp://", "the name of the server is missing."},
        {"ftp:///www", "the name of the server is missing."},
        {"ftp://anna@", "the name of the server is missing."},
        {"ftp://:21", "the name of the server is missing."},
        {"ftp://@host", "there is no user name before its '@'."},
        {"ftp://:secret@host", "there is no user name before its '@'."},
        {"ftp://[::1", brackets},
        {"ftp://[]", brackets},
        {"ftp://[", brackets},
        {"ftp://[127.0.0.1]", brackets},
        {"ftp://[fe80::1%25eth0]/", brackets},
        {"ftp://[::1]x:21", brackets},
        {"ftp://[::1]:", port},
        {"ftp://[::1]:x", port},
        {"ftp://::1", "the name of the server is missing."},
        {"sftp://host/www", "SFTP needs a user, as in sftp://USER@HOST."},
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
          "ftp://anna:hunter2@[::1", "ftp://anna:hunter2@a b"}) {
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
        {{.protocol = ServerProtocol::Sftp,
          .userName = QStringLiteral("anonymous"),
          .password = {},
          .server = QStringLiteral("::1"),
          .port = 22,
          .directory = QStringLiteral("www")},
         "sftp://anonymous@[::1]/www"},
        {{.protocol = ServerProtocol::FtpTls,
          .userName = QStringLiteral("anna"),
          .password = {},
          .server = QStringLiteral("host"),
          .port = 990,
          .directory = {}},
         "ftpes://anna@host:990"},
        {{.protocol = ServerProtocol::FtpImplicitTls,
          .userName = QStringLiteral("anonymous"),
          .password = {},
          .server = QStringLiteral("host"),
          .port = 990,
          .directory = {}},
         "ftps://host"},
    };
    for (const auto& row : rows) {
        const QString text = FormatServerUrl(row.url);
        EXPECT_EQ(text, QString::fromLatin1(row.expected));
        const ServerUrl again = ParseServerUrl(text);
        EXPECT_EQ(again.protocol, row.url.protocol);
        EXPECT_EQ(again.server, row.url.server);
        EXPECT_EQ(again.port, row.url.port);
        EXPECT_EQ(again.directory, row.url.directory);
        EXPECT_EQ(FormatServerUrl(again), text);
    }
}

TEST(ServerUrl, AnyAddressIsToldFromAFolder)
{
    for (const char* text : {"ftp://host", "SFTP://anna@host", "http://host", "ftpx://", "a.b+c-d://x"}) {
        EXPECT_TRUE(IsServerAddress(QString::fromLatin1(text))) << text;
    }
    for (const char* text :
         {"", "host", "ftp:/host", " ftp://host", "./ftp://host", "/a://b", "c://site", "1a://b"}) {
        EXPECT_FALSE(IsServerAddress(QString::fromLatin1(text))) << text;
    }
}

TEST(ServerUrl, AFingerprintIsReadInTheFormsThatProgramsPrint)
{
    const QByteArray hash =
        QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1dfeff");
    const QByteArray digits = hash.toHex();
    for (const QByteArray& text :
         {"sha256:" + digits, "SHA256:" + digits.toUpper(), "sha256:" + hash.toHex(':'),
          "SHA256:" + hash.toBase64(QByteArray::OmitTrailingEquals), "SHA256:" + hash.toBase64()}) {
        EXPECT_EQ(ParseFingerprint(QString::fromLatin1(text)), hash) << text.constData();
    }
    for (const QByteArray& text :
         {QByteArray(), QByteArray("sha256:"), digits, "md5:" + digits, "sha256:" + digits.chopped(2),
          "sha256:" + digits + "00", "sha256:" + digits.chopped(1) + 'g',
          "SHA256:" + hash.chopped(1).toBase64(), "SHA256:" + hash.toBase64().chopped(4) + "!!!!"}) {
        EXPECT_FALSE(ParseFingerprint(QString::fromLatin1(text)).has_value()) << text.constData();
    }
}
