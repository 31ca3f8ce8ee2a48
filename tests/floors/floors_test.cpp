// The folders of src/ are floors: platform, core, common, the subsystem folders, shell, and the
// entry point on top. A file includes only its own floor and the floors below it, the folders
// include each other in no circle, a logic file includes no QtWidgets header (window files are
// named "frm…" or "…_ikkunat", or belong to platform/ui), and what the platform stands in for
// (SQLite, the clipboard) is included only by its own part of the platform. The check reads the
// include lines and names every offending one with its file and line.
#include "support/testenv.h"
#include "test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

namespace {

// These folders share one floor, so an include between two of them is no floor fault in itself;
// the circle check is what limits them.
const QStringList subsystemFolders{QStringLiteral("register"), QStringLiteral("ledger"),  QStringLiteral("payments"),
                                   QStringLiteral("einvoice"), QStringLiteral("reports"), QStringLiteral("backup"),
                                   QStringLiteral("dormant")};

// -1 for a folder that is no floor.
int floorOf(const QString& folder)
{
    // Only the first part of the path decides, so "platform/jet" and "platform/vb" are both on
    // floor 0.
    const QString top = folder.section(u'/', 0, 0);
    // An empty folder means a file directly under src/, such as main.cpp, which may include from
    // all the floors below.
    if (folder.isEmpty()) return 5;
    if (top == u"platform") return 0;
    if (top == u"core") return 1;
    if (top == u"common") return 2;
    if (subsystemFolders.contains(top)) return 3;
    if (top == u"shell") return 4;
    return -1;
}

// The system headers that only one part of the platform may include.
const QList<QPair<QString, QString>> platformOnlyHeaders{
    {QStringLiteral("sqlite3.h"), QStringLiteral("platform/jet/")},
    {QStringLiteral("QClipboard"), QStringLiteral("platform/ui/")},
};

// The prefix is tested on the file name and the suffix on the name without its extension, so
// "common/numbers_ikkunat.cpp" counts. main.cpp is compared as a whole path, so a main.cpp in a
// subfolder does not.
bool isWindowFile(const QString& path)
{
    const QFileInfo file(path);
    return file.fileName().startsWith(QStringLiteral("frm"))
        || file.completeBaseName().endsWith(QStringLiteral("_ikkunat"))
        || path.startsWith(QStringLiteral("platform/ui/")) || path == u"main.cpp";
}

// One include line of the tree. quoted separates the project's own headers, which are checked for
// floors and circles, from those in angle brackets, which are checked against the header rules.
struct Include {
    QString file;  // relative to src/
    int line;
    QString target;
    bool quoted;

    QString where() const
    {
        // Gives for example: core/trap.cpp:3: #include "shell/frame.h". The tests compare this
        // text exactly.
        return file + u':' + QString::number(line) + QStringLiteral(": #include ")
            + (quoted ? u'"' + target + u'"' : u'<' + target + u'>');
    }
};

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path without a slash gives an empty folder, which floorOf() puts on the top floor.
    return slash < 0 ? QString() : path.left(slash);
}

QList<Include> readIncludes(const QString& srcRoot)
{
    // Capture 1 is the opening mark, which tells quoted from angle-bracket includes, and capture 2
    // is the target. Only white space may come before the "#", so a line commented out with "//"
    // does not match.
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QList<Include> includes;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Qt gives the relative path with forward slashes, which the prefix tests on folders rely
        // on.
        const QString path = QDir(srcRoot).relativeFilePath(it.next());
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        int number = 0;
        while (!file.atEnd()) {
            // Counted before the line is read, so the first line is 1.
            ++number;
            const auto match = includeLine.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch()) includes.append({path, number, match.captured(2), match.captured(1) == u"\""});
        }
    }
    // The directory iterator promises no order. Sorting by file and then line gives the findings a
    // fixed order that can be compared as a list.
    std::sort(includes.begin(), includes.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return includes;
}

// Every folder of a circle: strongly connected components of the folder graph with more than one folder.
QList<QSet<QString>> circles(const QHash<QString, QSet<QString>>& edges)
{
    // This is Tarjan's algorithm: index is the order of the first visit, and low the smallest
    // index known to be reachable among folders still on the stack. From ledger (0) to register
    // (1) and back, register gets low 0, so both stay on the stack until ledger collects them.
    QHash<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QSet<QString>> found;
    int next = 0;
    std::function<void(const QString&)> visit = [&](const QString& v) {
        index[v] = low[v] = next++;
        stack.append(v);
        onStack.insert(v);
        for (const QString& w : edges.value(v)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                // A folder already visited but no longer on the stack belongs to a finished
                // component and must not lower the value.
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Not the first visited folder of its component: it stays on the stack for that one to
        // pop.
        if (low[v] != index[v]) return;
        QSet<QString> component;
        QString w;
        do {
            w = stack.takeLast();
            onStack.remove(w);
            component.insert(w);
        } while (w != v);
        // A component of one folder is no circle; checkFloors() records no edge from a folder to
        // itself.
        if (component.size() > 1) found.append(component);
    };
    QStringList folders = edges.keys();
    // The key order of a QHash can differ between runs, so the starting folders are taken in a
    // fixed order.
    folders.sort();
    for (const QString& v : folders)
        if (!index.contains(v)) visit(v);
    return found;
}

// The offending includes of the tree, one line each; none when the floors hold.
QStringList checkFloors(const QString& srcRoot, const std::function<bool(const QString&)>& isWidgetHeader)
{
    QStringList findings;
    QHash<QString, QSet<QString>> edges;
    // Keeps one include line for each pair of folders, to show where a circle comes from. A later
    // insert replaces an earlier one, so the last line in sorted order remains.
    QHash<QPair<QString, QString>, QString> edgeExample;
    for (const Include& inc : readIncludes(srcRoot)) {
        const QString from = folderOf(inc.file);
        if (floorOf(from) < 0) {
            findings << inc.where() + QStringLiteral("  (the folder '") + from + QStringLiteral("' is no floor)");
            // Such a file gets this one finding for each include, and its includes add no edges.
            continue;
        }
        if (!inc.quoted) {
            if (isWidgetHeader(inc.target) && !isWindowFile(inc.file))
                findings << inc.where() + QStringLiteral("  (a QtWidgets header in a logic file)");
            for (const auto& [header, part] : platformOnlyHeaders)
                if (inc.target == header && !inc.file.startsWith(part))
                    findings << inc.where() + QStringLiteral("  (only ") + part + QStringLiteral(" includes it)");
            // Angle-bracket includes name no folder of src/, so they take no part in the floor and
            // circle checks.
            continue;
        }
        // The target is read as a path from src/. A quoted name without a folder therefore counts
        // as the top floor and is a finding in any file below it.
        const QString to = folderOf(inc.target);
        if (floorOf(to) > floorOf(from)) findings << inc.where() + QStringLiteral("  (a higher floor)");
        if (to != from) {
            // The nodes are whole folder paths, not floors, so a circle between two subfolders of
            // platform is found too. An upward include is also recorded and can be part of a
            // circle.
            edges[from].insert(to);
            edgeExample.insert({from, to}, inc.where());
        }
    }
    for (const QSet<QString>& circle : circles(edges)) {
        QStringList folders(circle.begin(), circle.end());
        folders.sort();
        QString text = QStringLiteral("folders in a circle: ") + folders.join(QStringLiteral(", "));
        for (const QString& from : folders)
            for (const QString& to : folders)
                if (edgeExample.contains({from, to})) text += QStringLiteral("\n    ") + edgeExample.value({from, to});
        findings << text;
    }
    return findings;
}

bool isQtWidgetsHeader(const QString& header)
{
    static const QString folder = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets/");
    // A header counts if it is written with the QtWidgets/ prefix or if a file of that name is in
    // the installed QtWidgets folder: QLabel does, QString does not.
    return header.startsWith(QStringLiteral("QtWidgets/"))
        || (header.startsWith(u'Q') && QFileInfo::exists(folder + header));
}

}  // namespace

TEST(Floors, SourceTreeKeepsItsFloors)
{
    // If the header folder were not found, a plain QWidget would pass as an ordinary header and
    // the check would find no widget faults, so this is tested first.
    ASSERT_TRUE(isQtWidgetsHeader(QStringLiteral("QWidget"))) << "the QtWidgets headers are not where Qt says";
    const QStringList findings = checkFloors(QStringLiteral(SOURCE_DIR), isQtWidgetsHeader);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
}

TEST(Floors, CheckNamesEveryPlantedFault)
{
    QTemporaryDir src;
    ASSERT_TRUE(src.isValid());
    const auto plant = [&](const QString& path, const QByteArray& text) {
        // The folders must exist before the file can be written into them.
        QDir(src.path()).mkpath(QFileInfo(path).path());
        writeBytes(src.filePath(path), text);
    };
    plant(QStringLiteral("core/trap.h"), "#pragma once\n#include \"platform/vb/error.h\"\n#include <QString>\n");
    plant(QStringLiteral("core/trap.cpp"), "#include \"core/trap.h\"\n\n#include \"shell/frame.h\"\n");
    plant(QStringLiteral("common/numbers.cpp"), "#include \"core/trap.h\"\n#include <QWidget>\n#include <sqlite3.h>\n");
    // Allowed, as are the next two files and main.cpp: sqlite3.h is in its own part of the
    // platform, and the widget headers are in window files.
    plant(QStringLiteral("platform/jet/db.cpp"), "#include <sqlite3.h>\n");
    plant(QStringLiteral("common/frmnumbers.cpp"), "#include <QWidget>\n");
    plant(QStringLiteral("common/numbers_ikkunat.cpp"), "#include <QtWidgets/QLabel>\n");
    // Neither of these two includes goes up a floor; together they make the circle.
    plant(QStringLiteral("ledger/a.h"), "#include \"register/b.h\"\n");
    plant(QStringLiteral("register/b.cpp"), "#include \"ledger/a.h\"\n");
    plant(QStringLiteral("shell/frame.h"), "#include \"ledger/a.h\"\n");
    plant(QStringLiteral("tools/x.cpp"), "#include \"core/trap.h\"\n");
    plant(QStringLiteral("main.cpp"), "#include \"shell/frame.h\"\n#include <QApplication>\n");

    // The whole list is compared, so a finding for one of the permitted files would fail the test
    // as well. Findings for single includes come in file order, with circles after them.
    const QStringList expected{
        "common/numbers.cpp:2: #include <QWidget>  (a QtWidgets header in a logic file)",
        "common/numbers.cpp:3: #include <sqlite3.h>  (only platform/jet/ includes it)",
        "core/trap.cpp:3: #include \"shell/frame.h\"  (a higher floor)",
        "tools/x.cpp:1: #include \"core/trap.h\"  (the folder 'tools' is no floor)",
        "folders in a circle: ledger, register\n    ledger/a.h:1: #include \"register/b.h\"\n"
        "    register/b.cpp:1: #include \"ledger/a.h\"",
    };
    EXPECT_EQ(checkFloors(src.path(), isQtWidgetsHeader), expected);
}
