#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include "../tests/e2e/Program.h"
#include "Measuring.h"
#include "support/FTPServer.h"
#include "support/SshServer.h"

// Times deployments to servers of its own on the loopback interface, each from the start of the program to
// its end: 500 files of 4 KiB, one of 300 MiB, and a site of 5,000 files in which nothing has changed; over
// FTP, FTP with TLS and SFTP. The same bytes are sent by lftp, with the best of several numbers of
// connections, and the large file by curl or sftp as well. They take turns; prints the medians in seconds,
// and the ratios. Needs lftp, curl, sftp and ssh.
//
//   bench_upload [TURNS]

namespace {

struct Site {
    const char* name;
    int files;
    qint64 size; // of each, bytes
};
constexpr Site smallFiles{"500 files of 4 KiB", 500, 4096};
constexpr Site largeFile{"1 file of 300 MiB", 1, qint64{300} * 1024 * 1024};
constexpr Site manyFiles{"5,000 files, none changed", 5000, 4096};

[[noreturn]] void Fail(const QString& reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    std::exit(1);
}

// Seconds until the program's end.
double Time(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        Fail(program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAll()));
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// A server of one protocol, and how the others are told to use it.
class CMeasuredServer {
public:
    virtual ~CMeasuredServer() = default;

    virtual const char* GetName() const = 0;
    virtual QString GetProblem() const = 0;
    virtual QString GetRoot() const = 0;
    // Of a directory in the root.
    virtual QString GetAddress(const QString& directory) const = 0;
    virtual QStringList GetOptions() const = 0;
    // lftp's settings, and the address of the root.
    virtual QString GetLftpSettings() const = 0;
    virtual QString GetLftpAddress() const = 0;
    // Sends a file as "other" by the usual program for one file.
    virtual const char* GetOtherName() const = 0;
    virtual double TimeOther(const QString& file) const = 0;
};

class CMeasuredFTPServer final : public CMeasuredServer {
public:
    explicit CMeasuredFTPServer(FTPServerSecurity security) : server(FTPServerKind::Vsftpd, security) {}

    const char* GetName() const override { return HasTls() ? "FTP with TLS" : "FTP"; }
    QString GetProblem() const override { return server.GetProblem(); }
    QString GetRoot() const override { return server.GetRoot(); }
    QString GetAddress(const QString& directory) const override
    {
        return QStringLiteral("%1://anonymous@127.0.0.1:%2/%3")
            .arg(HasTls() ? QStringLiteral("ftpes") : QStringLiteral("ftp"))
            .arg(server.GetPort())
            .arg(directory);
    }
    QStringList GetOptions() const override
    {
        return HasTls() ? QStringList{QStringLiteral("--fingerprint"),
                                      QStringLiteral("sha256:") +
                                          QString::fromLatin1(server.GetFingerprint().toHex())}
                        : QStringList();
    }
    QString GetLftpSettings() const override
    {
        return HasTls() ? QStringLiteral("set ftp:ssl-force yes; set ftp:ssl-allow-anonymous yes; set "
                                         "ftp:ssl-protect-data yes; set "
                                         "ssl:verify-certificate no")
                        : QStringLiteral("set ftp:ssl-allow no");
    }
    QString GetLftpAddress() const override
    {
        return QStringLiteral("ftp://127.0.0.1:%1").arg(server.GetPort());
    }
    const char* GetOtherName() const override { return "curl"; }
    double TimeOther(const QString& file) const override
    {
        QStringList arguments{QStringLiteral("-sS"), QStringLiteral("-T"), file,
                              GetLftpAddress() + QStringLiteral("/other")};
        if (HasTls()) {
            arguments << QStringLiteral("--ssl-reqd") << QStringLiteral("-k");
        }
        return Time(QStringLiteral("curl"), arguments);
    }

private:
    bool HasTls() const { return !server.GetFingerprint().isEmpty(); }

    const CFTPServer server;
};

class CMeasuredSshServer final : public CMeasuredServer {
public:
    CMeasuredSshServer()
    {
        if (server.GetProblem().isEmpty()) {
            keyFile =
                server.MakeKey(QStringLiteral("key"), {QStringLiteral("-t"), QStringLiteral("ed25519")}, {});
            server.Authorise(keyFile);
            knownHosts = scratch.Write(QStringLiteral("known_hosts"), server.GetKnownHostsLine());
        }
    }

    const char* GetName() const override { return "SFTP"; }
    QString GetProblem() const override { return server.GetProblem(); }
    QString GetRoot() const override { return server.GetRoot(); }
    QString GetAddress(const QString& directory) const override
    {
        return QStringLiteral("sftp://%1@127.0.0.1:%2/%3%4")
            .arg(server.GetDestination().userName)
            .arg(server.GetPort())
            .arg(server.GetRoot(), directory);
    }
    QStringList GetOptions() const override
    {
        const QByteArray blob = QByteArray::fromBase64(server.GetHostKey().split(' ').value(1));
        return {QStringLiteral("--identity"), keyFile, QStringLiteral("--fingerprint"),
                QStringLiteral("sha256:") +
                    QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toHex())};
    }
    QString GetLftpSettings() const override
    {
        return QStringLiteral("set sftp:connect-program \"ssh -a -x %1\"")
            .arg(GetSshOptions().join(QLatin1Char(' ')));
    }
    QString GetLftpAddress() const override
    {
        // A password, so that it doesn't ask for one.
        return QStringLiteral("sftp://%1:none@127.0.0.1:%2%3")
            .arg(server.GetDestination().userName)
            .arg(server.GetPort())
            .arg(server.GetRoot());
    }
    const char* GetOtherName() const override { return "sftp"; }
    double TimeOther(const QString& file) const override
    {
        return Time(QStringLiteral("sftp"),
                    QStringList{QStringLiteral("-q")} + GetSshOptions() +
                        QStringList{QStringLiteral("-P"), QString::number(server.GetPort()),
                                    QStringLiteral("-b"), QStringLiteral("-"),
                                    server.GetDestination().userName + QStringLiteral("@127.0.0.1")},
                    "put " + file.toUtf8() + ' ' + server.GetRoot().toUtf8() + "other\n");
    }

private:
    QStringList GetSshOptions() const
    {
        return {QStringLiteral("-i"), keyFile, QStringLiteral("-o"),
                QStringLiteral("UserKnownHostsFile=") + knownHosts};
    }

    const CSshServer server;
    const CScratchFolder scratch;
    QString keyFile;
    QString knownHosts;
};

// A project with one small page, whose style has the files; a program of its own.
class CMeasuredSite {
public:
    explicit CMeasuredSite(const Site& site) : site(site)
    {
        program.WriteLayout("page");
        const QByteArray bytes(static_cast<qsizetype>(site.size), 'x');
        for (int i = 0; i < site.files; ++i) {
            program.scratch.Write(QStringLiteral("data/Styles/Plain/%1.bin").arg(i, 4, 10, QLatin1Char('0')),
                                  bytes);
        }
        program.SetVariable(QStringLiteral("VISTORAMA_FTP_PASSWORD"), QStringLiteral("none"));
        program.SetVariable(QStringLiteral("HOME"), program.Path(QStringLiteral("home")));
        program.SetVariable(QStringLiteral("SSH_AUTH_SOCK"), QString());
        project = program.WriteProject({program.WritePicture(QStringLiteral("a.jpg"))});
    }

    QString GetFolder() const { return program.Path(QStringLiteral("data/Styles/Plain")); }

    double TimeProgram(const CMeasuredServer& server, const QString& directory) const
    {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        program.Start(process, QStringList{QStringLiteral("deploy"), project, server.GetAddress(directory),
                                           QStringLiteral("--quiet")} +
                                   server.GetOptions());
        const bool isFinished = process.waitForFinished(-1);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!isFinished || process.exitCode() != 0) {
            Fail(QString::fromUtf8(process.readAllStandardError()));
        }
        return seconds;
    }

    // As if the program had never sent anything anywhere.
    void Forget(const CMeasuredServer& server, const QString& directory) const
    {
        QDir(program.Path(QStringLiteral("cache"))).removeRecursively();
        QDir(server.GetRoot() + directory).removeRecursively();
    }

private:
    const Site site;
    CProgram program;
    QString project;
};

double TimeLftp(const CMeasuredServer& server, const QString& folder, int connections)
{
    QDir(server.GetRoot() + QStringLiteral("lftp")).removeRecursively();
    return Time(QStringLiteral("lftp"),
                {QStringLiteral("-e"),
                 QStringLiteral("%1; mirror -R --no-perms --parallel=%2 %3 lftp; quit")
                     .arg(server.GetLftpSettings())
                     .arg(connections)
                     .arg(folder),
                 server.GetLftpAddress()});
}

void Print(const CMeasuredServer& server, const Site& site, double own, const QString& other, double others)
{
    std::printf("%-13s %-19s %7.3f s   %-22s %7.3f s   ratio %.2f\n", server.GetName(), site.name, own,
                qPrintable(other), others, own / others);
    std::fflush(stdout);
}

void Compare(const CMeasuredServer& server, const Site& site, int turns)
{
    const CMeasuredSite measured(site);
    const QString web = QStringLiteral("web");
    std::vector<double> own;
    std::vector<double> others;
    std::map<int, std::vector<double>> lftp;
    for (int turn = 0; turn < turns; ++turn) {
        measured.Forget(server, web);
        own.push_back(measured.TimeProgram(server, web));
        if (site.files == 1) {
            others.push_back(server.TimeOther(measured.GetFolder() + QStringLiteral("/0000.bin")));
            lftp[1].push_back(TimeLftp(server, measured.GetFolder(), 1));
        } else {
            for (const int connections : {1, 2, 3, 4, 8}) {
                lftp[connections].push_back(TimeLftp(server, measured.GetFolder(), connections));
            }
        }
    }
    measured.Forget(server, web);
    if (!others.empty()) {
        Print(server, site, Median(own), QString::fromLatin1(server.GetOtherName()), Median(others));
    }
    const auto best = std::min_element(lftp.begin(), lftp.end(), [](const auto& one, const auto& other) {
        return Median(one.second) < Median(other.second);
    });
    Print(server, site, Median(own), QStringLiteral("lftp, %1 connections").arg(best->first),
          Median(best->second));
}

void MeasureUnchanged(const CMeasuredServer& server, int turns)
{
    const CMeasuredSite measured(manyFiles);
    const QString web = QStringLiteral("many");
    measured.TimeProgram(server, web);
    std::vector<double> own;
    for (int turn = 0; turn < turns; ++turn) {
        own.push_back(measured.TimeProgram(server, web));
    }
    measured.Forget(server, web);
    std::printf("%-13s %-26s %.3f s\n", server.GetName(), manyFiles.name, Median(own));
    std::fflush(stdout);
}

void Measure(const CMeasuredServer& server, int turns)
{
    if (!server.GetProblem().isEmpty()) {
        Fail(server.GetProblem());
    }
    Compare(server, smallFiles, turns);
    Compare(server, largeFile, turns);
    MeasureUnchanged(server, turns);
}

} // namespace

int main(int argumentCount, char** arguments)
{
    const QCoreApplication application(argumentCount, arguments);
    const int turns = argumentCount > 1 ? std::max(std::atoi(arguments[1]), 1) : 5;
    Measure(CMeasuredFTPServer(FTPServerSecurity::Clear), turns);
    Measure(CMeasuredFTPServer(FTPServerSecurity::TlsOnly), turns);
    Measure(CMeasuredSshServer(), turns);
    return 0;
}
