#pragma once

#include <exception>

#include <QString>

// What the program answers: a number to the shell, texts to the person.

enum ExitCode : int { ExitDone = 0, ExitFailed = 1, ExitWrongUse = 2, ExitInterrupted = 130 };

// Arguments that a command can't make sense of; the text says why.
class CWrongUse final : public std::exception {
public:
    explicit CWrongUse(const QString& reason) : reason(reason) {}
    const QString& GetReason() const { return reason; }

private:
    QString reason;
};

// "caption: ...", "description: ...", "advice: ...", each on one line, line breaks inside a text as "\n".
QString FailureLines(const QString& caption, const QString& description, const QString& advice);

// Text of other programs and servers as it may be shown on a terminal, where it must not do more than be
// seen, nor look like another one: control characters are replaced, and those that nobody sees or that turn
// the direction of writing are left out.
QString Printable(QString text);

// An argument as it may be repeated to a person. It may be the address of a server, right or wrong, with a
// password in it, which is replaced: "ftp://anna:secret@host" gives "ftp://anna:****@host". Other arguments
// stay as they are, unless they look as if they had one.
QString WithoutPassword(const QString& argument);

// Writes to standard output or standard error at once.
void PrintOut(const QString& text);
void PrintError(const QString& text);
