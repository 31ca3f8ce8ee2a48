#include "platform/ui/handler_trap.h"

#include "test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// A click connected past the trap lets a handler's failure unwind through the toolkit's event
// handling; every button of the program is connected by the one routine that traps.
TEST(HandlerTrap, EveryButtonOfTheProgramRunsItsHandlerInsideTheTrap)
{
    static const QRegularExpression clickSignal(QStringLiteral(R"(::clicked\b)"));
    const QString srcRoot = QStringLiteral(SOURCE_DIR);
    QStringList untrapped;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(srcRoot).relativeFilePath(it.next());
        if (path == u"platform/ui/handler_trap.h") continue;
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (int line = 1; !file.atEnd(); ++line)
            if (clickSignal.match(QString::fromUtf8(file.readLine())).hasMatch())
                untrapped.append(path + u':' + QString::number(line));
    }
    EXPECT_TRUE(untrapped.isEmpty()) << untrapped.join(u'\n').toStdString();
}
