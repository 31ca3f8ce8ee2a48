// Everything the program writes goes through src/platform/os, where a writer follows no link out of
// its folder and opens no pipe, and where the only removers of leftovers prove a name their own.
// The check reads the code of src/ (comments and the insides of string literals blanked, so that
// neither hides nor invents a finding) and names every line elsewhere that opens a file for
// writing or appending, and every function elsewhere that lists a folder by a name pattern and
// removes entries.
#include "support/testenv.h"
#include "test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The few places outside the os layer that may do what the check looks for, each with its reason.
struct Exception {
    QString file;  // relative to src/
    QString what;  // the finding's text after the line number
    const char* reason;
};
const QList<Exception> exceptions{
    {QStringLiteral("ledger/ostolaskuntallennus.cpp"),
     QStringLiteral("entries removed after a listing by a name pattern"),
     "a save-in-progress marker is taken only under the exact name the saves make and with the "
     "evidence it holds itself: the program run it names has ended"},
};

// Whether the quote at `at` separates digits of a number (1'000, 0xFF'FF) rather than begins a
// character literal (with or without a prefix such as u or L).
bool inNumber(const QString& code, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && (code[start - 1].isLetterOrNumber() || code[start - 1] == u'\'')) --start;
    return start < at && code[start].isDigit();
}

// The code with comments and the insides of string and character literals replaced by spaces;
// line ends stay, so that line numbers hold.
QString codeOnly(const QString& text)
{
    QString code = text;
    enum { Code, Line, Block, String, Char, Raw } state = Code;
    QString rawEnd;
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
                blank(i);
                blank(++i);
            } else if (c == (state == String ? u'"' : u'\'')) {
                state = Code;
            } else {
                blank(i);
            }
            break;
        case Raw:
            if (code.mid(i, rawEnd.size()) == rawEnd) {
                i += rawEnd.size() - 1;
                state = Code;
            } else {
                blank(i);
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

// Opening a file for writing or appending, in any of the ways C, C++ and Qt offer.
const QList<QPair<QRegularExpression, QString>> writes{
    {QRegularExpression(QStringLiteral(R"(\b(?:QIODevice|QIODeviceBase|QFile|QFileDevice)\s*::\s*)"
                                       R"((?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b)")),
     QStringLiteral("a file opened for writing")},
    {QRegularExpression(QStringLiteral(R"(\b(?:QSaveFile|QTemporaryFile|QFile\s*::\s*copy)\b)")),
     QStringLiteral("a file written by Qt")},
    {QRegularExpression(QStringLiteral(R"(\b(?:o?fstream|fopen|freopen|fdopen|creat)\b)")),
     QStringLiteral("a file written by the C or C++ library")},
    {QRegularExpression(QStringLiteral(R"(\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b)")),
     QStringLiteral("a file opened for writing by the system")},
};

// A removal of a directory entry, by any layer; the os layer's removers of leftovers prove each
// name their own, and so are not among them.
const QRegularExpression removal(
    QStringLiteral(R"(\bQFile\s*::\s*remove\b|\.\s*(?:removeRecursively|rmdir)\s*\(|\bQDir\b[^;]*\.\s*remove\s*\(|)"
                   R"(\b(?:unlink|unlinkat|rmdir)\s*\(|\bstd\s*::\s*filesystem\s*::\s*remove(?:_all)?\b|)"
                   R"(\bos\s*::\s*(?:removeFile|removeTree|removeFolderWithFiles|removeEmptyFolder)\b|)"
                   R"(\bjet\s*::\s*remove\w*\s*\()"));

// The arguments of the call whose "(" is at `open`, split at the commas of its own level.
QStringList arguments(const QString& code, qsizetype open)
{
    QStringList found{QString()};
    int depth = 0;
    for (qsizetype i = open + 1; i < code.size(); ++i) {
        const QChar c = code[i];
        if (depth == 0 && c == u')') break;
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        if (c == u')' || c == u'}' || c == u']') --depth;
        if (depth == 0 && c == u',')
            found << QString();
        else
            found.last() += c;
    }
    if (found.size() == 1 && found[0].trimmed().isEmpty()) return {};
    return found;
}

// Whether the code lists a folder by the names of its entries: a name filter, a mask or a match.
bool listsByPattern(const QString& code)
{
    static const QRegularExpression listing(
        QStringLiteral(R"(\b(entryList|entryInfoList|plainFiles|filesNamedWithBackslash|QDirIterator)\s*\()"));
    static const QRegularExpression matching(QStringLiteral(R"(\b(?:matchesMask|setNameFilters)\s*\()"));
    if (matching.match(code).hasMatch()) return true;
    for (auto it = listing.globalMatch(code); it.hasNext();) {
        const auto call = it.next();
        const QStringList args = arguments(code, call.capturedEnd() - 1);
        const bool iterator = call.captured(1) == u"QDirIterator";
        const bool masked = call.captured(1) == u"plainFiles" || call.captured(1) == u"filesNamedWithBackslash";
        if (masked && args.size() >= 2) return true;
        if (!masked && args.size() > int(iterator) && !args[int(iterator)].trimmed().startsWith(QStringLiteral("QDir")))
            return true;
    }
    return false;
}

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

// What the check finds in one file (relative to src/), one line each.
QStringList findingsIn(const QString& file, const QString& text)
{
    QStringList findings;
    if (file.startsWith(QStringLiteral("platform/os/"))) return findings;
    const QString code = codeOnly(text);
    for (const auto& [pattern, what] : writes)
        for (auto it = pattern.globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            findings << file + u':' + QString::number(lineAt(code, match.capturedStart())) + QStringLiteral(": ") + what
                    + QStringLiteral(" (") + match.captured() + u')';
        }
    for (const Block& block : outerBlocks(code)) {
        const QString body = code.mid(block.start, block.end - block.start);
        const auto removed = removal.match(body);
        if (removed.hasMatch() && listsByPattern(body))
            findings << file + u':' + QString::number(lineAt(code, block.start + removed.capturedStart()))
                    + QStringLiteral(": entries removed after a listing by a name pattern");
    }
    return findings;
}

bool excepted(const QString& finding)
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception& e) {
        return finding.startsWith(e.file + u':') && finding.section(QStringLiteral(": "), 1) == e.what;
    });
}

QStringList checkTree(const QString& srcRoot)
{
    QStringList findings;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            findings << path + QStringLiteral(": cannot be read");
            continue;
        }
        for (const QString& finding :
             findingsIn(QDir(srcRoot).relativeFilePath(path), QString::fromUtf8(file.readAll())))
            if (!excepted(finding)) findings << finding;
    }
    findings.sort();
    return findings;
}

}  // namespace

TEST(OwnFiles, OnlyTheOsLayerWritesFilesOrRemovesByPattern)
{
    const QStringList findings = checkTree(QStringLiteral(SOURCE_DIR));
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
}

TEST(OwnFiles, CheckNamesEveryPlantedWriterAndIsNotFooledByCommentsOrStrings)
{
    const struct {
        const char* code;
        QStringList found;
    } cases[] = {
        {"void f() { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Append); }",
         {"x.cpp:1: a file opened for writing (QIODevice::WriteOnly)",
          "x.cpp:1: a file opened for writing (QIODevice::Append)"}},
        {"bool g()\n{\n    return f.open(QFile::ReadWrite);\n}",
         {"x.cpp:3: a file opened for writing (QFile::ReadWrite)"}},
        {"QSaveFile s(p);", {"x.cpp:1: a file written by Qt (QSaveFile)"}},
        {"void f() { QFile::copy(a, b); }", {"x.cpp:1: a file written by Qt (QFile::copy)"}},
        {"std::ofstream out(p);\nFILE* f = fopen(p, \"w\");",
         {"x.cpp:1: a file written by the C or C++ library (ofstream)",
          "x.cpp:2: a file written by the C or C++ library (fopen)"}},
        {"int fd = ::open(p, O_WRONLY | O_CREAT, 0600);",
         {"x.cpp:1: a file opened for writing by the system (O_WRONLY)",
          "x.cpp:1: a file opened for writing by the system (O_CREAT)"}},
        {"namespace a {\nvoid f()\n{\n    for (auto& n : QDir(d).entryList({QStringLiteral(\"*.tmp\")}, QDir::Files))\n"
         "        QFile::remove(d + n);\n}\n}",
         {"x.cpp:5: entries removed after a listing by a name pattern"}},
        {"void f()\n{\n    for (auto& n : os::plainFiles(d, mask)) os::removeFile(d + n);\n}",
         {"x.cpp:3: entries removed after a listing by a name pattern"}},
        {"void f() { for (auto& n : dir.entryInfoList(QDir::Files)) use(n); }\nvoid g() { QFile::remove(made); }", {}},
        {"void f() { if (n.startsWith(\"x\")) QFile::remove(exact); auto all = dir.entryList(QDir::Files); }", {}},
        {"void f() { QFile f(p); f.open(QIODevice::ReadOnly); os::appendToFile(p, b); }", {}},
        {"void f() { auto a = u'{'; int n = 1'000; }\nvoid g() { QFile::remove(made); }\n"
         "void h() { for (auto& n : os::plainFiles(d, m)) use(n); }",
         {}},
        {"// f.open(QIODevice::WriteOnly)\n/* std::ofstream o; fopen */ auto t = \"QSaveFile O_WRONLY\";\n"
         "auto r = R\"x(QFile::Append\")x\"; char c = '\"'; int Append = 0;",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findingsIn(QStringLiteral("x.cpp"), QString::fromUtf8(c.code)), c.found) << c.code;
    EXPECT_TRUE(findingsIn(QStringLiteral("platform/os/files.cpp"), QStringLiteral("std::ofstream o;")).isEmpty());
}
