// Only src/platform/os makes, writes, renames, links or removes files and folders, and opens the
// files it reads: there a writer follows no link out of its folder and opens no pipe, a reader
// takes regular files only, and a removal says whose file it removes (the name a form gives, or the
// path the user chose). The check reads the code of src/ (comments and the insides of string
// literals blanked, so that neither hides nor invents a finding) and names every line elsewhere
// that does any of it, every raw removal of the os layer used elsewhere, and every function that
// removes what it found by listing a folder, through a routine of its own that removes included.
#include "test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The places outside the os layer that may do what the check looks for, each with its reason: a
// finding is excepted by its file and its text after the line number.
struct Exception {
    QString file;  // relative to src/
    QString what;
    const char* reason;
};
const QList<Exception> exceptions{
    {QStringLiteral("common/kiinteat.cpp"), QStringLiteral("a file opened by a plain open (resurssi.open)"),
     "reads a resource built into the program, which no one can put a pipe or a link in place of"},
    {QStringLiteral("platform/print/qtprinters.cpp"), QStringLiteral("a file written by Qt's printing (QPdfWriter)"),
     "draws into the os layer's save file it is given, which the os layer makes and puts in place"},
    {QStringLiteral("platform/jet/connection.cpp"),
     QStringLiteral("a file removed, renamed, linked or copied by Qt (QFile::remove)"),
     "the create of a database removes the empty file it made a moment before, under a name it found free and "
     "may make, when the engine could not make a database of it: a file left empty would pass for a database"},
    {QStringLiteral("platform/jet/database.cpp"),
     QStringLiteral("a file made, renamed or removed by std::filesystem (filesystem::create_hard_link)"),
     "keeps a database it replaces under a free numbered backup name by a second name of the same file, which "
     "makes nothing new and fails when the name is taken"},
};

// Whether the quote at `at` separates digits of a number (1'000, 0xFF'FF) rather than begins a
// character literal (with or without a prefix such as u or L).
bool inNumber(const QString& code, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && (code[start - 1].isLetterOrNumber() || code[start - 1] == u'\'')) --start;
    return start < at && code[start].isDigit();
}

enum class Literals { Blanked, Kept };

// The code with comments, and unless kept the insides of string and character literals, replaced
// by spaces; line ends stay, so that line numbers hold.
QString codeOnly(const QString& text, Literals literals = Literals::Blanked)
{
    QString code = text;
    enum { Code, Line, Block, String, Char, Raw } state = Code;
    QString rawEnd;
    const auto blankLiteral = [&](qsizetype at) {
        if (literals == Literals::Blanked && code[at] != u'\n') code[at] = u' ';
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        const auto blank = [&](qsizetype at) {
            if (code[at] != u'\n') code[at] = u' ';
        };
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/') {
                state = Line;
                blank(i);
            } else if (c == u'/' && next == u'*') {
                state = Block;
                blank(i);
                blank(++i);
            } else if (c == u'R' && next == u'"' && (i == 0 || !code[i - 1].isLetterOrNumber())) {
                const qsizetype open = code.indexOf(u'(', i + 2);
                rawEnd = u')' + code.mid(i + 2, open - i - 2) + u'"';
                i = open;
                state = Raw;
            } else if (c == u'"') {
                state = String;
            } else if (c == u'\'' && !inNumber(code, i)) {
                state = Char;
            }
            break;
        case Line:
            if (c == u'\n') state = Code;
            blank(i);
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                blank(i++);
                state = Code;
            }
            blank(i);
            break;
        case String:
        case Char:
            if (c == u'\\') {
                blankLiteral(i);
                blankLiteral(++i);
            } else if (c == (state == String ? u'"' : u'\'')) {
                state = Code;
            } else {
                blankLiteral(i);
            }
            break;
        case Raw:
            if (code.mid(i, rawEnd.size()) == rawEnd) {
                i += rawEnd.size() - 1;
                state = Code;
            } else {
                blankLiteral(i);
            }
            break;
        }
    }
    return code;
}

int lineAt(const QString& code, qsizetype at)
{
    return int(code.left(at).count(u'\n')) + 1;
}

// What a line may not do outside the os layer (or the folder a rule names), with the words of its
// finding, which name what matched.
struct Rule {
    QRegularExpression pattern;
    QString what;
    Literals literals = Literals::Blanked;
    QString allowedIn = {};  // a folder of src/ besides the os layer where the rule does not hold
};

// A call's arguments with one level of parentheses inside.
const QString arguments = QStringLiteral(R"(\((?:[^()]|\([^()]*\))*\))");

const QString writeModes = QStringLiteral(R"(\b(?:QIODevice|QIODeviceBase|QFile|QFileDevice)\s*::\s*)"
                                          R"((?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b)");

// The removals of the os layer that say nothing of whose file they remove.
const QString rawOsRemovals = QStringLiteral(R"(\bos\s*::\s*(?:removeFile|removeTree|removeEmptyFolder)\b)");

const QList<Rule>& lineRules()
{
    static const QList<Rule> rules{
        {QRegularExpression(writeModes), QStringLiteral("a file opened for writing")},
        {QRegularExpression(QStringLiteral(R"(\b(?:QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QSettings)\b)")),
         QStringLiteral("a file made by Qt")},
        {QRegularExpression(QStringLiteral(R"(\bQFile\s*::\s*(?:remove|rename|link|copy|moveToTrash)\b|)"
                                           R"(\bQ(?:Dir|File)\s*)")
                            + arguments + QStringLiteral(R"(\s*\.\s*(?:remove|rename|link|copy|moveToTrash)\s*\()")),
         QStringLiteral("a file removed, renamed, linked or copied by Qt")},
        {QRegularExpression(QStringLiteral(R"(\.\s*(?:mkdir|mkpath|rmdir|rmpath|removeRecursively)\s*\()")),
         QStringLiteral("a folder made or removed by Qt")},
        {QRegularExpression(QStringLiteral(R"(\b(?:o?fstream|fopen|freopen|fdopen|creat|tmpfile|mkstemp|mkdtemp)\b)")),
         QStringLiteral("a file made or written by the C or C++ library")},
        {QRegularExpression(QStringLiteral(R"(\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b)")),
         QStringLiteral("a file opened for writing by the system")},
        {QRegularExpression(QStringLiteral(R"(\b(?:filesystem|fs)\s*::\s*(?:remove(?:_all)?|rename|create_\w+|)"
                                           R"(copy(?:_file|_symlink)?|resize_file|permissions)\b)")),
         QStringLiteral("a file made, renamed or removed by std::filesystem")},
        {QRegularExpression(QStringLiteral(
             R"((?<![\w.>:~])(?<!void\s)(?:::\s*)?\b(?:unlink|unlinkat|rename|renameat2?|link|linkat|)"
             R"(symlink|symlinkat|mkdir|mkdirat|rmdir|mkfifo|mkfifoat|mknod|truncate|remove)\s*\((?=\s*[^\s)]))")),
         QStringLiteral("a file made, renamed or removed by the system")},
        {QRegularExpression(rawOsRemovals), QStringLiteral("a raw removal of the os layer")},
        {QRegularExpression(QStringLiteral(R"(\bsqlite3_open\w*|\bsqlite3_backup_init\b)")),
         QStringLiteral("a database file made by SQLite"), Literals::Blanked, QStringLiteral("platform/jet/")},
        {QRegularExpression(QStringLiteral(R"(\bVACUUM\s+INTO\b|\bATTACH\s+(?:DATABASE\s+)?['"?:@$])"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("a database file made by SQLite"), Literals::Kept, QStringLiteral("platform/jet/")},
        {QRegularExpression(QStringLiteral(R"(\bsetOutputFileName\b|\bQPdfWriter\b(?=\s*>?\s*[({]|\s+\w+\s*[({]))")),
         QStringLiteral("a file written by Qt's printing")},
    };
    return rules;
}

const QRegularExpression listing(QStringLiteral(R"(\b(?:entryList|entryInfoList|plainFiles|filesNamedWithBackslash|)"
                                                R"(QDirIterator|directory_iterator|recursive_directory_iterator|)"
                                                R"(readdir|scandir)\b)"));

struct Block {
    qsizetype start;
    qsizetype end;
};

// The blocks at the outermost level of a function, a class or an initialiser: those not inside
// another but inside namespaces only.
QList<Block> outerBlocks(const QString& code)
{
    static const QRegularExpression namespaceHead(QStringLiteral(R"(\b(?:namespace\b[\w:\s]*|extern\s*"")\s*$)"));
    QList<Block> blocks;
    QList<bool> isNamespace;
    qsizetype statementStart = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'{') {
            const bool opensNamespace = !isNamespace.contains(false)
                && namespaceHead.match(code.mid(statementStart, i - statementStart)).hasMatch();
            if (!opensNamespace && !isNamespace.contains(false)) blocks.append({i, code.size()});
            isNamespace.append(opensNamespace);
        } else if (c == u'}' && !isNamespace.isEmpty()) {
            const bool closedNamespace = isNamespace.takeLast();
            if (!closedNamespace && !isNamespace.contains(false)) blocks.last().end = i;
        }
        if (c == u'{' || c == u'}' || c == u';') statementStart = i + 1;
    }
    return blocks;
}

// A function (or a lambda a variable holds) of a block: its name and the names of its parameters.
struct Function {
    QString name;
    QStringList parameters;
};

// The text between the parentheses of the call that opens at or after `from` (spaces between).
QString callArguments(const QString& code, qsizetype from)
{
    while (from < code.size() && code[from].isSpace()) ++from;
    if (from >= code.size() || code[from] != u'(') return {};
    int depth = 0;
    for (qsizetype i = from; i < code.size(); ++i) {
        if (code[i] == u'(') ++depth;
        if (code[i] == u')' && --depth == 0) return code.mid(from + 1, i - from - 1);
    }
    return {};
}

// The function whose body is the block; no name for a class or an initialiser.
Function functionOf(const QString& code, const Block& block)
{
    qsizetype headStart = block.start;
    while (headStart > 0 && code[headStart - 1] != u';' && code[headStart - 1] != u'}' && code[headStart - 1] != u'{')
        --headStart;
    const QString head = code.mid(headStart, block.start - headStart);
    // A name, its parameters, and what may stand between them and the body.
    static const QRegularExpression function(
        QStringLiteral(R"((\w+)\s*(?:=\s*\[[^\]]*\]\s*)?)") + arguments
        + QStringLiteral(R"(\s*(?:(?:const|override|final|noexcept|mutable)\b\s*)*)"
                         R"((?:->\s*[\w:<>,\s*&]+|:\s*[^;]*)?$)"));
    static const QRegularExpression parameterName(QStringLiteral(R"((\w+)\s*(?:=.*)?$)"));
    const auto named = function.match(head);
    if (!named.hasMatch()) return {};
    Function found{named.captured(1), {}};
    const QString parameters = callArguments(head, head.indexOf(u'(', named.capturedEnd(1)));
    for (const QString& parameter : parameters.split(u',', Qt::SkipEmptyParts))
        if (const auto name = parameterName.match(parameter.trimmed()); name.hasMatch())
            found.parameters << name.captured(1);
    return found;
}

// A found thing in a file: its line and its words.
QString finding(const QString& file, const QString& code, qsizetype at, const QString& what, const QString& matched)
{
    QString named = QString(matched).remove(QRegularExpression(QStringLiteral(R"(\s+)")));
    if (named.endsWith(u'(')) named.chop(1);
    return file + u':' + QString::number(lineAt(code, at)) + QStringLiteral(": ") + what + QStringLiteral(" (") + named
        + u')';
}

// The variables (parameters and members included) of a file declared as a file or a folder of Qt.
QStringList variablesOf(const QString& code, const QString& type)
{
    static QMap<QString, QRegularExpression> declarations;
    if (!declarations.contains(type))
        declarations[type] =
            QRegularExpression(QStringLiteral("\\b") + type + QStringLiteral(R"(\b\s*[*&]?\s*(\w+)\s*(?=[({;=,)\[]))"));
    QSet<QString> names;
    for (auto it = declarations[type].globalMatch(code); it.hasNext();) names << it.next().captured(1);
    names.remove(QStringLiteral("const"));
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted;
}

// A removal by any layer in the file's code: all but the os layer's removal of what a name form
// names, which proves each name its own.
QString removalsIn(const QString& code)
{
    QString removals =
        QStringLiteral(R"(\bQFile\s*::\s*remove\b|\.\s*(?:removeRecursively|rmdir)\s*\(|)"
                       R"((?<![\w.>:])(?<!void\s)(?:::\s*)?\b(?:unlink|unlinkat|rmdir|remove)\s*\((?=\s*[^\s)])|)"
                       R"(\b(?:filesystem|fs)\s*::\s*remove(?:_all)?\b|)"
                       R"(\bos\s*::\s*(?:removeFile|removeTree|removeEmptyFolder|)"
                       R"(removeChosenFile|removeChosenFolderWithFiles)\b|\bjet\s*::\s*remove\w*\s*\(|)"
                       R"(\bQ(?:Dir|File)\s*)")
        + arguments + QStringLiteral(R"(\s*\.\s*remove\s*\()");
    const QStringList receivers =
        variablesOf(code, QStringLiteral("QDir")) + variablesOf(code, QStringLiteral("QFile"));
    if (!receivers.isEmpty())
        removals +=
            QStringLiteral(R"(|\b(?:)") + receivers.join(u'|') + QStringLiteral(R"()\s*(?:\.|->)\s*remove\s*\()");
    return removals;
}

// A call of one of the functions.
QString callOf(const QSet<QString>& functions)
{
    QStringList names(functions.cbegin(), functions.cend());
    names.sort();
    return names.isEmpty() ? QString() : QStringLiteral(R"(|\b(?:)") + names.join(u'|') + QStringLiteral(R"()\s*\()");
}

// Calls of the members of the file's QFile and QDir variables: removals and renames, and opens
// of a file to read it (an open for writing is named by its mode already).
QStringList memberCalls(const QString& file, const QString& code)
{
    QStringList found;
    const QStringList folders = variablesOf(code, QStringLiteral("QDir")) + variablesOf(code, QStringLiteral("QFile"));
    if (!folders.isEmpty()) {
        const QRegularExpression changes(
            QStringLiteral("\\b(?:") + folders.join(u'|')
            + QStringLiteral(R"()\s*(?:\.|->)\s*(?:remove|rename|link|copy|moveToTrash)\s*\()"));
        for (auto it = changes.globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            found << finding(file, code, match.capturedStart(),
                             QStringLiteral("a file removed, renamed, linked or copied by Qt"), match.captured());
        }
    }
    const QStringList files = variablesOf(code, QStringLiteral("QFile"));
    const QRegularExpression opens(
        (files.isEmpty()
             ? QString()
             : QStringLiteral("\\b(?:") + files.join(u'|') + QStringLiteral(R"()\s*(?:\.|->)\s*open\s*\(|)"))
        + QStringLiteral(R"(\bQFile\s*)") + arguments + QStringLiteral(R"(\s*\.\s*open\s*\()"));
    static const QRegularExpression writing(writeModes);
    for (auto it = opens.globalMatch(code); it.hasNext();) {
        const auto match = it.next();
        const qsizetype close = code.indexOf(u')', match.capturedEnd());
        if (!writing.match(code.mid(match.capturedEnd(), close - match.capturedEnd())).hasMatch())
            found << finding(file, code, match.capturedStart(), QStringLiteral("a file opened by a plain open"),
                             match.captured());
    }
    return found;
}

bool checked(const QString& file)
{
    return !file.startsWith(QStringLiteral("platform/os/"));
}

// What the check finds in one file (relative to src/), one line each. `removers` are the functions
// of the tree that remove something.
QStringList findingsIn(const QString& file, const QString& text, const QSet<QString>& removers = {})
{
    QStringList findings;
    if (!checked(file)) return findings;
    const QString code = codeOnly(text);
    const QString withLiterals = codeOnly(text, Literals::Kept);
    for (const Rule& rule : lineRules()) {
        if (!rule.allowedIn.isEmpty() && file.startsWith(rule.allowedIn)) continue;
        const QString& searched = rule.literals == Literals::Kept ? withLiterals : code;
        for (auto it = rule.pattern.globalMatch(searched); it.hasNext();) {
            const auto match = it.next();
            findings << finding(file, code, match.capturedStart(), rule.what, match.captured());
        }
    }
    findings << memberCalls(file, code);
    const QRegularExpression removal(removalsIn(code) + callOf(removers));
    for (const Block& block : outerBlocks(code)) {
        const QString body = code.mid(block.start, block.end - block.start);
        if (!listing.match(body).hasMatch()) continue;
        for (auto it = removal.globalMatch(body); it.hasNext();) {
            const auto match = it.next();
            findings << finding(file, code, block.start + match.capturedStart(),
                                QStringLiteral("entries removed after a listing"), match.captured());
        }
    }
    findings.sort();
    return findings;
}

// The calls the pattern finds in the body that pass on what a parameter names: the removals, or the
// names of the functions called.
QStringList passingOn(const QString& body, const QRegularExpression& calls, const QStringList& parameters)
{
    QStringList found;
    if (parameters.isEmpty()) return found;
    const QRegularExpression named(QStringLiteral(R"(\b(?:)") + parameters.join(u'|') + QStringLiteral(R"()\b)"));
    for (auto it = calls.globalMatch(body); it.hasNext();) {
        const auto match = it.next();
        const qsizetype open = match.captured().endsWith(u'(') ? match.capturedEnd() - 1 : match.capturedEnd();
        if (named.match(callArguments(body, open)).hasMatch()) found << match.captured(match.lastCapturedIndex());
    }
    return found;
}

// The functions of the files that remove what their callers name: the program's own wrappers of a
// removal, through however many others.
QSet<QString> removersOf(const QMap<QString, QString>& codeByFile)
{
    struct Caller {
        QString name;
        bool removes;
        QStringList calls;  // the functions it passes a parameter on to
    };
    static const QRegularExpression call(QStringLiteral(R"(\b(\w+)\s*\()"));
    QList<Caller> callers;
    for (auto it = codeByFile.cbegin(); it != codeByFile.cend(); ++it) {
        if (!checked(it.key())) continue;
        const QRegularExpression removal(removalsIn(it.value()));
        for (const Block& block : outerBlocks(it.value())) {
            const Function function = functionOf(it.value(), block);
            if (function.name.isEmpty()) continue;
            const QString body = it.value().mid(block.start, block.end - block.start);
            callers.append({function.name, !passingOn(body, removal, function.parameters).isEmpty(),
                            passingOn(body, call, function.parameters)});
        }
    }
    QSet<QString> removers;
    for (qsizetype before = -1; before != removers.size();) {
        before = removers.size();
        for (const Caller& caller : callers)
            if (caller.removes || std::any_of(caller.calls.begin(), caller.calls.end(), [&](const QString& callee) {
                    return removers.contains(callee);
                }))
                removers << caller.name;
    }
    return removers;
}

QStringList findingsOf(const QMap<QString, QString>& textByFile)
{
    QMap<QString, QString> codeByFile;
    for (auto it = textByFile.cbegin(); it != textByFile.cend(); ++it) codeByFile[it.key()] = codeOnly(it.value());
    const QSet<QString> removers = removersOf(codeByFile);
    QStringList findings;
    for (auto it = textByFile.cbegin(); it != textByFile.cend(); ++it)
        findings << findingsIn(it.key(), it.value(), removers);
    return findings;
}

// A finding without its line number: what the lists name.
QString withoutLine(const QString& finding)
{
    return finding.section(u':', 0, 0) + QStringLiteral(": ") + finding.section(QStringLiteral(": "), 1);
}

bool excepted(const QString& finding)
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception& e) {
        return withoutLine(finding) == e.file + QStringLiteral(": ") + e.what;
    });
}

QMap<QString, QString> sourcesUnder(const QString& srcRoot)
{
    QMap<QString, QString> textByFile;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        textByFile[QDir(srcRoot).relativeFilePath(path)] = QString::fromUtf8(file.readAll());
    }
    return textByFile;
}

}  // namespace

// Every exception is still needed: one whose finding is gone is off the list.
TEST(OwnFiles, OnlyTheOsLayerMakesWritesRemovesOrOpensFiles)
{
    QStringList findings;
    QSet<QString> used;
    for (const QString& found : findingsOf(sourcesUnder(QStringLiteral(SOURCE_DIR)))) {
        if (excepted(found))
            used << withoutLine(found);
        else
            findings << found;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    for (const Exception& e : exceptions)
        EXPECT_TRUE(used.contains(e.file + QStringLiteral(": ") + e.what))
            << "no longer found: " << e.what.toStdString();
}

TEST(OwnFiles, CheckNamesEveryPlantedFault)
{
    const struct {
        const char* code;
        QStringList found;
    } cases[] = {
        // Writers
        {"void f() { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Append); }",
         {"x.cpp:1: a file opened for writing (QIODevice::Append)",
          "x.cpp:1: a file opened for writing (QIODevice::WriteOnly)"}},
        {"bool g()\n{\n    return f.open(QFile::ReadWrite);\n}",
         {"x.cpp:3: a file opened for writing (QFile::ReadWrite)"}},
        {"QSaveFile s(p);\nQTemporaryFile t;",
         {"x.cpp:1: a file made by Qt (QSaveFile)", "x.cpp:2: a file made by Qt (QTemporaryFile)"}},
        {"std::ofstream out(p);\nFILE* f = fopen(p, \"w\");",
         {"x.cpp:1: a file made or written by the C or C++ library (ofstream)",
          "x.cpp:2: a file made or written by the C or C++ library (fopen)"}},
        {"int fd = ::open(p, O_WRONLY | O_CREAT, 0600);",
         {"x.cpp:1: a file opened for writing by the system (O_CREAT)",
          "x.cpp:1: a file opened for writing by the system (O_WRONLY)"}},
        // Renames, links, copies and folders
        {"void f() { QFile::rename(a, b); QFile::copy(a, b); QFile::link(a, b); }",
         {"x.cpp:1: a file removed, renamed, linked or copied by Qt (QFile::copy)",
          "x.cpp:1: a file removed, renamed, linked or copied by Qt (QFile::link)",
          "x.cpp:1: a file removed, renamed, linked or copied by Qt (QFile::rename)"}},
        {"void f(QDir& kansio) { kansio.rename(a, b); QDir(d).remove(n); }",
         {"x.cpp:1: a file removed, renamed, linked or copied by Qt (QDir(d).remove)",
          "x.cpp:1: a file removed, renamed, linked or copied by Qt (kansio.rename)"}},
        {"void f() { QFile lasku(p); lasku.remove(); }",
         {"x.cpp:1: a file removed, renamed, linked or copied by Qt (lasku.remove)"}},
        {"void f() { QDir().mkpath(d); QDir(d).removeRecursively(); }",
         {"x.cpp:1: a folder made or removed by Qt (.mkpath)",
          "x.cpp:1: a folder made or removed by Qt (.removeRecursively)"}},
        {"void f() { std::filesystem::rename(a, b); fs::create_hard_link(a, b); }",
         {"x.cpp:1: a file made, renamed or removed by std::filesystem (filesystem::rename)",
          "x.cpp:1: a file made, renamed or removed by std::filesystem (fs::create_hard_link)"}},
        {"void f() { ::rename(a, b); symlink(a, b); unlink(c); }",
         {"x.cpp:1: a file made, renamed or removed by the system (::rename)",
          "x.cpp:1: a file made, renamed or removed by the system (symlink)",
          "x.cpp:1: a file made, renamed or removed by the system (unlink)"}},
        // Database files and printing
        {"void f() { sqlite3_open_v2(p, &db, f, nullptr); db.execute(\"vacuum into ?1\"); }",
         {"x.cpp:1: a database file made by SQLite (sqlite3_open_v2)",
          "x.cpp:1: a database file made by SQLite (vacuuminto)"}},
        {"void Tulostin::pdf(const QString& nimi) { printer_->setOutputFileName(nimi); }",
         {"x.cpp:1: a file written by Qt's printing (setOutputFileName)"}},
        {"void f() { QPdfWriter kirjoittaja(nimi); auto p = std::make_unique<QPdfWriter>(nimi); }",
         {"x.cpp:1: a file written by Qt's printing (QPdfWriter)",
          "x.cpp:1: a file written by Qt's printing (QPdfWriter)"}},
        // Raw removals and removals of what a listing found
        {"void f() { os::removeFile(p); }", {"x.cpp:1: a raw removal of the os layer (os::removeFile)"}},
        {"namespace a {\nvoid f()\n{\n    for (auto& n : QDir(d).entryList(QDir::Files))\n"
         "        if (n.endsWith(\"kvo\")) os::removeChosenFile(d + n);\n}\n}",
         {"x.cpp:5: entries removed after a listing (os::removeChosenFile)"}},
        {"void f()\n{\n    for (auto& n : os::plainFiles(d, mask)) os::removeOwnFile(d, form, n);\n}", {}},
        // Reads of the program's own files
        {"void lueSuunnitelma(const QString& p)\n{\n    QFile tiedosto(p);\n    if "
         "(!tiedosto.open(QIODevice::ReadOnly)) return;\n}",
         {"x.cpp:4: a file opened by a plain open (tiedosto.open)"}},
        {"bool f() { return QFile(p).open(QIODevice::ReadOnly); }",
         {"x.cpp:1: a file opened by a plain open (QFile(p).open)"}},
        // Nothing in comments, strings, other types' members or the os layer's own routines
        {"#include <QPdfWriter>\nstd::unique_ptr<QPdfWriter> pdf_;", {}},
        {"void f() { QFile f(p); os::openRegularFile(f, p); QString s; s.remove(0, 1); auto a = u'{'; int n = 1'000; }",
         {}},
        {"// f.open(QIODevice::WriteOnly)\n/* std::ofstream o; fopen */ auto t = \"QSaveFile O_WRONLY rename(\";\n"
         "auto r = R\"x(QFile::Append\")x\"; char c = '\"'; int Append = 0; std::remove(v.begin(), v.end(), 0);",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findingsOf({{QStringLiteral("x.cpp"), QString::fromUtf8(c.code)}}), c.found) << c.code;
    EXPECT_TRUE(
        findingsIn(QStringLiteral("platform/os/files.cpp"), QStringLiteral("std::ofstream o; QFile::remove(p);"))
            .isEmpty());
    EXPECT_TRUE(
        findingsIn(QStringLiteral("platform/jet/connection.cpp"), QStringLiteral("sqlite3_open_v2(p, &db, f, 0);"))
            .isEmpty());
}

// A routine of the program's own that removes is a removal wherever it is called, in another file
// and through another such routine too.
TEST(OwnFiles, CheckSeesARemovalThroughTheProgramsOwnWrappers)
{
    const QStringList found = findingsOf({
        {QStringLiteral("common/tiedostot.cpp"),
         QStringLiteral("void fe_PoistaTiedosto(const QString& p)\n{\n    os::removeChosenFile(p);\n}\n"
                        "auto poistaKaikki = [](const QString& p) { fe_PoistaTiedosto(p); };\n")},
        {QStringLiteral("backup/varmuus.cpp"),
         QStringLiteral(
             "void siivoa(const QString& d)\n{\n    for (const QString& n : os::plainFiles(d))\n"
             "        if (n.endsWith(QStringLiteral(\"oma\"), Qt::CaseInsensitive)) poistaKaikki(d + n);\n}\n")},
    });
    EXPECT_EQ(found,
              QStringList{QStringLiteral("backup/varmuus.cpp:4: entries removed after a listing (poistaKaikki)")});
}
